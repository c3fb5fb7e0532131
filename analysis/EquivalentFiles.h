#pragma once
// Saving a computed equivalent under a chosen name with edited notes and node
// names, and the node-name rules of the equivalent dialog.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

// The grid lists the names last first: row r shows line size - 1 - r.
std::vector<std::string> GridRowsOf(const std::vector<std::string>& fileLines, size_t rows);
// Back to file order, each name without leading and trailing blanks and
// control characters.
std::vector<std::string> FileLinesOf(const std::vector<std::string>& gridRows);
// True when some row differs from the line it was filled from (exactly).
bool NodeNamesChanged(const std::vector<std::string>& gridRows,
                      const std::vector<std::string>& fileLines);
// The first row that is blank once trimmed; -1 when every name is given.
int FirstBlankNodeName(const std::vector<std::string>& gridRows);

struct EquivalentSave {
    std::filesystem::path Source; // the equivalent shown
    std::filesystem::path Target; // the name chosen for it
    std::vector<std::string> Notes;
    std::optional<std::vector<std::string>> NodeNames; // file order; unset: as in Source
    // The exchange files of the working folder and the computation's
    // temporary equivalent, which a save removes.
    std::filesystem::path NotesFile, InfoFile, NodeNamesFile, TemporaryEquivalent;
    double sveng = 1;
};

// Writes Target as a copy of Source with the notes and node names; Target is
// replaced only when the whole copy succeeded, and saving onto Source itself
// only stores the texts. Afterwards the exchange files and the temporary
// equivalent (unless it is Target) are deleted. On failure nothing is deleted,
// Target is as before, and the result names the file and the reason; on
// success it is empty.
std::string SaveEquivalentAs(const EquivalentSave& save);

} // namespace analysis
