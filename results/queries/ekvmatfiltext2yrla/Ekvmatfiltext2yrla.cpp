/*
 * Copies the texts and figures of a matrix file into three text files and returns the figures with
 * a flag for the kind. TextLines flattens the stored forms of a text list into plain lines, Scalar
 * checks the figures, and WriteLines replaces one file at a time. The figures and both lists are
 * checked before the first write, so an error in them leaves the text files as they were.
 */
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"

#include "core/yrlapro/Equivalents.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <cctype>

namespace ekvmatfiltext2yrla {

namespace {

// Ends the last line as well, so {"A", "", "B"} becomes "A\n\nB\n" and an empty list gives an
// empty file.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    if (const std::string why = base::WriteFileAtomic(file, text); !why.empty())
        matrix::mlfError("Filen " + file.string() + " kunde inte skrivas (" + why + ")");
}

// Accepts exactly one real number; an empty value, a longer vector or a complex number is an error
// and is not cut down to its first element.
double Scalar(const matrix::MatVariables& v, const char* name) {
    const matrix::MatValue& value = v.Get(name);
    if (!value.IsNumeric() || value.Kind() == matrix::MatKind::Complex || value.Numel() != 1)
        matrix::mlfError(std::string(name) + " är inget reellt tal");
    return value.Real()(0);
}

} // namespace

std::vector<std::string> TextLines(const matrix::MatValue& list, const std::string& name) {
    using matrix::MatKind;
    std::vector<std::string> lines;
    // A character matrix adds one line per row, also inside a cell. An empty value of another
    // kind, such as [] in a cell, still adds one empty line, so later lines keep their positions.
    auto add = [&](const matrix::MatValue& v) {
        if (v.Kind() == MatKind::Char)
            for (const std::string& row : v.TextRows())
                lines.push_back(row);
        else if (v.IsEmpty())
            lines.emplace_back();
        else
            matrix::mlfError(name + " innehåller annat än text");
    };
    if (list.Kind() == MatKind::Cell) {
        for (const matrix::MatValue& item : list.Items()) {
            // An empty text is a line too.
            if (item.Kind() == MatKind::Char && item.Rows() == 0)
                lines.emplace_back();
            else
                add(item);
        }
    } else if (list.Kind() == MatKind::Char) {
        // Here a character matrix without rows adds nothing, whereas the same value as an item of
        // a cell counts as one line.
        add(list);
    } else if (!list.IsEmpty()) {
        matrix::mlfError(name + " innehåller annat än text");
    }
    return lines;
}

Eigen::RowVector4d mlfEkvmatfiltext2yrla(const std::filesystem::path& matfilnamn,
                                         const std::filesystem::path& textfilnamnant,
                                         const std::filesystem::path& textfilnamndat,
                                         const std::filesystem::path& textfilnodnamn,
                                         double sveng) {
    const matrix::MatVariables v =
        matrix::LoadMat(matfilnamn, {"typ", "txt", "nP", "nf", "fmax", "Nodnamn"});
    const double nP = Scalar(v, "nP"), nf = Scalar(v, "nf"), fmax = Scalar(v, "fmax");
    const std::vector<std::string> notes = TextLines(v.Get("txt"), "txt");
    const std::vector<std::string> names = TextLines(v.Get("Nodnamn"), "Nodnamn");
    WriteLines(textfilnamnant, notes);
    WriteLines(textfilnodnamn, names);
    WriteLines(textfilnamndat, yrlapro::EquivalentInfo(nP, nf, fmax, sveng));
    const matrix::MatValue& typ = v.Get("typ");
    // The emptiness test must come first, since the first character of the first row is read
    // without any further check.
    const bool equivalent = typ.Kind() == matrix::MatKind::Char && !typ.IsEmpty() &&
                            base::AsciiUpper(typ.TextRows()[0][0]) == 'E';
    return {equivalent ? 0.0 : -1.0, nP, nf, fmax};
}

// Uses the same strict checks as the full export but loads only the three figures, so a file
// without texts or node names still works.
Eigen::RowVector3d EquivalentFigures(const std::filesystem::path& matfilnamn) {
    const matrix::MatVariables v = matrix::LoadMat(matfilnamn, {"nP", "nf", "fmax"});
    return {Scalar(v, "nP"), Scalar(v, "nf"), Scalar(v, "fmax")};
}

} // namespace ekvmatfiltext2yrla
