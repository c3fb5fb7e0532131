/*
 * Maps the "typ" variable of a matrix file to a numeric code, either by text prefix or by passing
 * a number through. mlfMattyp turns every failure into -1, and WhyKindUnread repeats the load to
 * recover the message that was dropped there.
 */
#include "results/queries/mattyp/Mattyp.h"

#include "platform/base/AsciiCase.h"
#include "platform/matrix/MatFile.h"

#include <algorithm>
#include <cctype>

namespace mattyp {

int TypeCode(const std::string& typ) {
    std::string u = typ;
    u = base::AsciiUpper(u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // No prefix below begins with another, so their order does not matter; a bare "FD" matches
    // none.
    auto starts = [&](const char* p) { return u.rfind(p, 0) == 0; };
    if (starts("E"))
        return 0;
    if (starts("FI"))
        return 1;
    if (starts("T"))
        return 2;
    if (starts("FDA"))
        return 3;
    if (starts("Z"))
        return 4;
    if (starts("R"))
        return 5;
    if (starts("K"))
        return 6;
    if (starts("M"))
        return 7;
    if (starts("FDT"))
        return 5;
    return -1;
}

std::string WhyKindUnread(const std::filesystem::path& matfilnamn) {
    std::error_code ec;
    if (!std::filesystem::exists(matfilnamn, ec))
        return {};
    try {
        (void)matrix::LoadMat(matfilnamn, {"typ"});
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

double mlfMattyp(const std::filesystem::path& matfilnamn) {
    try {
        const matrix::MatVariables v = matrix::LoadMat(matfilnamn, {"typ"});
        const matrix::MatValue& typ = v.Get("typ");
        if (typ.Kind() == matrix::MatKind::Char)
            return TypeCode(typ.Text());
        // A stored number is returned unchecked, so callers can see values outside the listed
        // codes.
        if (typ.IsNumeric() && !typ.IsEmpty())
            return typ.Kind() == matrix::MatKind::Complex ? typ.ComplexValues()(0).real()
                                                          : typ.Real()(0);
    } catch (const std::exception&) {
        // Not a matrix file or no "typ": not recognised.
    }
    return -1;
}

} // namespace mattyp
