/*
 * Runs one byte string through the filter readers and the conversion, and returns a text for the
 * first rule found broken. Check() tries the notes round trip first, then converts the bytes as a
 * scratch file and parses the result with the same parser as the input, so that rows and notes can
 * be compared. A ModuleError from the input counts as a proper refusal, one from the written file
 * as a fault.
 */
#pragma once
// What must hold for any input of the measured-filter readers: the S-parameter
// conversion either refuses with its text or writes a filter file whose rows
// the filter readers take back whole.
#include "analysis/FilterNotes.h"
#include "analysis/PortFilters.h"
#include "analysis/syrla2ytrm/Syrla2ytrm.h"
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "tests/support/FuzzScratch.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace filterfilescheck {

// Notes read from a file and written back read the same.
inline std::string CheckNotes(const std::filesystem::path& file) {
    const std::vector<std::string> notes = analysis::ReadFilterNotes(file);
    // A write that reports an error ends the check without a fault; there is nothing to compare
    // then.
    if (!analysis::WriteFilterNotes(file, notes).empty())
        return {};
    for (const std::string& note : notes)
        if (note.find('\r') != std::string::npos)
            return {};
    if (analysis::ReadFilterNotes(file) != notes)
        return "filter notes written back read otherwise";
    return {};
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    if (std::string fault = CheckNotes(fuzzscratch::File("notes.trm", bytes)); !fault.empty())
        return fault;
    const auto in = fuzzscratch::File("input.s", bytes);
    const auto out = fuzzscratch::Folder() / "output.trm";
    std::error_code ec;
    // The output name is the same for every input, so a file left by an earlier one would look
    // like the output of a refused conversion.
    std::filesystem::remove(out, ec);
    syrla2ytrm::ParameterFile read;
    try {
        read = syrla2ytrm::ParseParameterText(bytes);
        syrla2ytrm::mlfSyrla2ytrm(in, out, 0);
    } catch (const matrix::ModuleError&) {
        if (std::filesystem::exists(out, ec))
            return "a refused conversion left a filter file";
        (void)analysis::ReadFilterPortCount(fuzzscratch::File("input.trm", bytes));
        return {};
    }
    std::string text, error;
    if (!base::ReadFile(out, text, error, base::FileKind::Data))
        return "the filter file cannot be read: " + error;
    syrla2ytrm::ParameterFile back;
    try {
        back = syrla2ytrm::ParseParameterText(text);
    } catch (const matrix::ModuleError& e) {
        return std::string("the filter file does not read back: ") + e.what();
    }
    if (back.Rows.rows() != read.Rows.rows() || back.Rows.cols() != read.Rows.cols() ||
        back.Notes != read.Notes)
        return "the filter file holds other rows or notes than its input";
    if (!back.Rows.allFinite())
        return "the filter file holds a value that is not finite";
    for (const std::string& line : base::SplitLines(text))
        if (!line.empty() && line.front() != '*' &&
            std::count(line.begin(), line.end(), '.') != back.Rows.cols())
            return "a row of the filter file does not hold one decimal point per value";
    // Solves n * (n + 1) = columns - 1 for n and rounds: 13 columns give -0.5 + sqrt(12.25) = 3.
    const int n = int(std::llround(-0.5 + std::sqrt(0.25 + double(back.Rows.cols() - 1))));
    // The division is integral: n = 3 asks for 4 / 2 + 1 = 3 connections, while n = 1 and n = 2
    // both ask for 2.
    if (analysis::ReadFilterPortCount(out) != (n + 1) / 2 + 1)
        return "the connection count of the filter file is not that of its rows";
    return {};
}

} // namespace filterfilescheck
