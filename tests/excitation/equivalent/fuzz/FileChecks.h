#pragma once
// What must hold for any ".ekv" or ".emp" text: the reader returns a value or
// a message naming the file, never both; a value is within its bounds and is
// written back as a text that reads as the same value (a fixed point).
#include "excitation/equivalent/EkvFile.h"
#include "excitation/equivalent/EmpFile.h"

#include <string>
#include <string_view>

namespace equivalentcheck {

inline std::string CheckEkv(std::string_view bytes) {
    const excitation::EkvRead r = excitation::ReadEkvText(bytes, "f.ekv");
    if (r.equivalent.has_value() == !r.error.empty())
        return "a value and a message, or neither";
    if (!r.equivalent)
        return r.error.rfind("f.ekv", 0) == 0 ? "" : "a message without the file's name";
    const excitation::Equivalent& e = *r.equivalent;
    if (e.N < 1 || e.N > 100 || e.Size() != e.N + 1)
        return "a wire count outside 1 to 100";
    const std::string text = excitation::EkvText(e);
    const excitation::EkvRead again = excitation::ReadEkvText(text, "g.ekv");
    if (!again.equivalent)
        return "the written text does not read: " + again.error;
    if (excitation::EkvText(*again.equivalent) != text)
        return "writing what was read is no fixed point";
    return {};
}

inline std::string CheckEmp(std::string_view bytes) {
    const excitation::EmpRead r = excitation::ReadEmpText(bytes, "f.emp");
    if (r.pulse.has_value() == !r.error.empty())
        return "a value and a message, or neither";
    if (!r.pulse)
        return r.error.rfind("f.emp", 0) == 0 ? "" : "a message without the file's name";
    const std::string text = excitation::EmpText(*r.pulse);
    const excitation::EmpRead again = excitation::ReadEmpText(text, "g.emp");
    if (!again.pulse)
        return "the written text does not read: " + again.error;
    if (excitation::EmpText(*again.pulse) != text)
        return "writing what was read is no fixed point";
    return {};
}

} // namespace equivalentcheck
