#pragma once
// The checks the solver's file readers' fuzz targets and their seed replay
// share. Each returns an empty text when the input passes: a text a reader
// accepts must come back unchanged through its writer and reader.
#include "solver/project/CompanionFiles.h"
#include "solver/project/FrequencyFiles.h"
#include "solver/project/ProjectFile.h"

#include <string>
#include <string_view>

namespace projectfuzz {

// The first byte picks the file kind; small grids so that overflow is tried.
inline std::string CheckCompanions(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const auto kind = static_cast<quill::GridKind>(static_cast<unsigned char>(bytes[0]) % 4);
    const std::string_view text = bytes.substr(1);
    std::string error, written;
    if (kind == quill::GridKind::Wire) {
        // Adding a file's wires overwrites none of the wires there, also
        // with a blank row between them and whatever the file holds.
        quill::InputGrids held(8, 8, 8, 8);
        held.WireGrid[0][1] = "1";
        held.WireGrid[2][1] = "2";
        const quill::CellTable before = held.WireGrid;
        quill::ReadGeometryText(text, held, false, '.', error);
        for (std::size_t r = 0; r < 3; ++r)
            if (held.WireGrid[r] != before[r])
                return "adding wires changed row " + std::to_string(r + 1);
        error.clear();
    }
    quill::InputGrids g(8, 8, 8, 8);
    const bool ok = kind == quill::GridKind::Wire
                        ? quill::ReadGeometryText(text, g, true, '.', error)
                        : quill::ReadSourceText(text, kind, g, '.', error);
    if (!ok)
        return error.empty() ? "a failed read gave no reason" : "";
    for (auto k : {quill::GridKind::Wire, quill::GridKind::Volt, quill::GridKind::CurrSource,
                   quill::GridKind::Imp})
        if (g.Grid(k).size() != 8)
            return "the grid changed its row count";
    const bool wrote = kind == quill::GridKind::Wire ? quill::GeometryText(g, '.', written, error)
                                                     : quill::SourceText(g, kind, '.', written, error);
    if (!wrote)
        return "a grid read from a file could not be written: " + error;
    // Values a named data file replaces are written as 0: from the second
    // write on the text stays as it is.
    std::string again;
    for (int round = 0; round < 2; ++round) {
        quill::InputGrids back(8, 8, 8, 8);
        const bool reread = kind == quill::GridKind::Wire
                                ? quill::ReadGeometryText(written, back, true, '.', error)
                                : quill::ReadSourceText(written, kind, back, '.', error);
        if (!reread)
            return "a written file could not be read: " + error;
        const bool rewrote = kind == quill::GridKind::Wire
                                 ? quill::GeometryText(back, '.', again, error)
                                 : quill::SourceText(back, kind, '.', again, error);
        if (!rewrote)
            return "a file read back could not be written: " + error;
        if (round == 1 && again != written)
            return "the file changed on reading and writing back";
        written = again;
    }
    return {};
}

inline std::string CheckProject(std::string_view text) {
    quill::ProjectOptions o;
    std::string error;
    if (!quill::ReadProjectText(text, o, '.', error))
        return error.empty() ? "a failed read gave no reason" : "";
    quill::SaveProblem problem;
    const auto written = quill::ProjectText(o, "date", quill::PlainFieldReader('.'), problem);
    if (!written)
        return "options read from a file could not be written: " + problem.message;
    quill::ProjectOptions again;
    if (!quill::ReadProjectText(*written, again, '.', error))
        return "a written project could not be read: " + error;
    const auto rewritten = quill::ProjectText(again, "date", quill::PlainFieldReader('.'), problem);
    return rewritten == written ? "" : "the project changed on writing and reading back";
}

inline std::string CheckFrequencyFile(std::string_view text) {
    for (bool csv : {false, true}) {
        const quill::FrequencyRange r = quill::FrequencyTextRange(text, csv);
        if (r.valid && (r.dataLines < 2 || r.lowest < 0 || !(r.lowest < r.highest)))
            return "a valid file without a rising range";
    }
    return {};
}

} // namespace projectfuzz
