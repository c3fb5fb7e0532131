#pragma once
// A solver project: the options of the main window as typed, the four grids
// and the notes, and the six files that hold them (".wip" with the options,
// ".geo", ".exc", ".cxc", ".imp" and the notes ".txt").
#include "solver/project/InputGrids.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

inline constexpr const char* kProjectHeader = "Quillex project file v2";
inline constexpr const char* kOldestSecondLine = "By Tovar Brisk, Nolde";

// The options of the main window; numeric fields hold their text as typed.
struct ProjectOptions {
    std::string startfreq = "300", stopfreq = "300", nofreq = "1"; // MHz, MHz, count
    bool linfreq = true; // else logarithmic
    bool compfarfield = false, compnearfield = false, checknearfieldpointfile = false;
    bool compspar = false, excplanewave = false;
    std::string thetastart = "0", thetastop = "90", thetainc = "3";
    std::string phistart = "0", phistop = "360", phiinc = "3";
    std::string planetheta = "45", planephi = "0", planegamma = "90";
    std::string xstart = "0", xstop = "1", xstep = "1";
    std::string ystart = "0", ystop = "1", ystep = "1";
    std::string zstart = "0", zstop = "1", zstep = "1";
    int nearUnit = 1; // 1 metres, 2 centimetres, 3 millimetres
    std::string nearfieldpointfile;
    engine::GreensFunctionSettings Greens;
};

// The numeric fields in the order of the project file.
struct NumericField {
    const char* name; // the control's name
    std::string ProjectOptions::*text;
    bool integer;
    const char* heading; // what a message about the field starts with
};
const std::vector<NumericField>& NumericFields();

struct SolverProject {
    ProjectOptions options;
    InputGrids grids;
    std::vector<std::string> notes;

    explicit SolverProject(InputGrids g = InputGrids()) : grids(std::move(g)) {}
};

// What "New..." does to a project: the options to their start values (the
// Green's function and the point-file name stay), the grids and notes empty,
// the wire unit metres and no ground plane.
void ResetToNew(SolverProject& project);

// Reads the options of a project file's text; false with the reason when the
// text ends early or a value is not what its place asks for. `out` is
// changed only on success.
bool ReadProjectText(std::string_view text, ProjectOptions& out, char mark, std::string& error);

// How a numeric field's text is read (the windows pass their own field
// reader); the default takes either decimal mark.
using FieldReader = std::function<std::optional<double>(const NumericField&, const std::string&)>;
FieldReader PlainFieldReader(char mark);

// A save that did not happen: the field in error (empty when the failure
// belongs to no field) and the message.
struct SaveProblem {
    std::string field;
    std::string message;
};

// The project file's text; nullopt with the problem when a numeric field does
// not hold a number.
std::optional<std::string> ProjectText(const ProjectOptions& options, const std::string& date,
                                       const FieldReader& read, SaveProblem& problem);

// The ".wip" path of a project named by any of its files.
std::filesystem::path ProjectPath(const std::filesystem::path& anyName);
// The companion `extension` (".geo"...) of a project path.
std::filesystem::path CompanionPath(const std::filesystem::path& project, const char* extension);

struct ReadReport {
    bool projectRead = false;          // the ".wip" was read
    std::vector<std::string> problems; // each a message naming the file
    // Every file of the project was read: a damaged companion leaves the
    // project without some of its wires, sources or loads.
    bool Complete() const { return projectRead && problems.empty(); }
};

// Finishes what a save of the project killed between its renames left
// (base::FinishInterruptedWrite): empty when the project's files are of one
// version now, otherwise the message why they are not (991 a list that
// cannot be followed, 994 another copy still saving), nothing renamed.
std::string FinishProjectGroup(const std::filesystem::path& anyName);

// A save over a group that cannot be finished is refused: the problem, or
// nullopt when the group is whole (finished now) and may be compared and
// written over.
std::optional<SaveProblem> SaveOverUnfinishedGroup(const std::filesystem::path& anyName);

// Reads a whole project named by any of its files. A group that cannot be
// finished is not read (FinishProjectGroup's message, nothing read). When the ".wip" cannot be
// read, the project becomes a new one and nothing else is read; a companion
// that cannot be read is reported and the others are still read.
ReadReport ReadProject(const std::filesystem::path& anyName, SolverProject& project, char mark);

// The notes file's text: each line ended by CR LF.
std::string NotesText(const std::vector<std::string>& notes);

// The texts of the six files a save writes, in the order ".wip" (with
// `date`), ".geo", ".exc", ".cxc", ".imp", ".txt"; nullopt with the problem
// when a field or cell does not convert.
std::optional<std::vector<std::string>> ProjectFileTexts(const SolverProject& project, char mark,
                                                         const std::string& date,
                                                         const FieldReader& read,
                                                         SaveProblem& problem);

// Writes the six files of a project together: the wire grid is first
// compacted (blank rows before filled ones removed). Nothing is written when a
// field or cell does not convert; a failed file write names file and reason
// and leaves every file of the project as it was (all are written to
// temporary files first, the ".wip" is put in place last).
std::optional<SaveProblem> WriteProject(const std::filesystem::path& anyName,
                                        SolverProject& project, char mark,
                                        const std::string& date,
                                        const FieldReader& read = {});

// The names of the project files of `project` that exist, in the order
// ".wip", ".geo", ".exc", ".cxc", ".imp", ".txt".
std::vector<std::string> ExistingProjectFiles(const std::filesystem::path& project);

} // namespace quill
