/*
 * Turns a solver project into the text of its six files and back. Reading finishes any interrupted
 * save first, then takes the options from the ".wip" and adds the grids and notes from the
 * companions that exist. Writing makes every text in memory before the first file is touched, so a
 * value that does not convert stops the save early. The table of numeric fields drives both
 * directions: its order is the order of the numbers in the ".wip". The order of the six texts is
 * likewise shared, by position, between the code that makes them and the code that writes or
 * compares them.
 */
#include "solver/project/ProjectFile.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "solver/project/CompanionFiles.h"
#include "solver/project/TextCursor.h"

#include <algorithm>
#include <cctype>

namespace quill {

const std::vector<NumericField>& NumericFields() {
    using O = ProjectOptions;
    // Order matters here: ReadProjectText and ProjectText use positions, not names. Entries 0 to 2
    // form the frequency line, and the 18 after them are written three to a line, so a new field
    // changes the file format. Only "nofreq" is read and written as an integer.
    static const std::vector<NumericField> fields = {
        {"startfreq", &O::startfreq, false, "Error in start frequency: "},
        {"stopfreq", &O::stopfreq, false, "Error in stop frequency: "},
        {"nofreq", &O::nofreq, true, "Error in number of frequencies: "},
        {"thetastart", &O::thetastart, false, "Error in Theta start (far-field): "},
        {"thetastop", &O::thetastop, false, "Error in Theta stop (far-field): "},
        {"thetainc", &O::thetainc, false, "Error in Theta inc. (far-field): "},
        {"phistart", &O::phistart, false, "Error in Phi start (far-field): "},
        {"phistop", &O::phistop, false, "Error in Phi stop (far-field): "},
        {"phiinc", &O::phiinc, false, "Error in Phi inc. (far-field): "},
        {"planetheta", &O::planetheta, false, "Error in Theta (excitation): "},
        {"planephi", &O::planephi, false, "Error in Phi (excitation): "},
        {"planegamma", &O::planegamma, false, "Error in Gamma (excitation): "},
        {"xstart", &O::xstart, false, "Error in X-start (near-field): "},
        {"xstop", &O::xstop, false, "Error in X-stop (near-field): "},
        {"xstep", &O::xstep, false, "Error in X-step (near-field): "},
        {"ystart", &O::ystart, false, "Error in Y-start (near-field): "},
        {"ystop", &O::ystop, false, "Error in Y-stop (near-field): "},
        {"ystep", &O::ystep, false, "Error in Y-step (near-field): "},
        {"zstart", &O::zstart, false, "Error in Z-start (near-field): "},
        {"zstop", &O::zstop, false, "Error in Z-stop (near-field): "},
        {"zstep", &O::zstep, false, "Error in Z-step (near-field): "},
    };
    return fields;
}

void ResetToNew(SolverProject& project) {
    // The start values come from the member initialisers of ProjectOptions, so a new option is
    // reset here without further code. Only the two members copied below survive.
    ProjectOptions fresh;
    fresh.Greens = project.options.Greens;
    fresh.nearfieldpointfile = project.options.nearfieldpointfile;
    project.options = std::move(fresh);
    ClearAll(project.grids);
    project.grids.WireGridUnit = 1; // the grids are empty: nothing to convert
    project.grids.groundplane = project.grids.pmcplane = false;
    project.notes.clear();
}

namespace {

// Two and Intermediate share the layout up to the cavity line, which is shorter in Intermediate.
// Oldest has that shorter cavity line too, and also lacks two of the flags and the point file
// line.
enum class Version { Two, Intermediate, Oldest };

// Any non-zero integer counts as true, and the flag keeps its value when no integer can be read.
bool ReadFlag(TextCursor& in, bool& flag, std::string& error) {
    int v = 0;
    if (!in.Integer(v, error))
        return false;
    flag = v != 0;
    return true;
}

// Reads the numbers that follow the word "Cavity". All of them go into locals first, so g is
// untouched when one is missing. Version Two holds five reals, two flags and the tolerance; the
// older forms hold four reals, one flag and the tolerance. An older "10 8 3 1000 1 0.001" gives
// sides 10, 8 and 3, Q 1000, lossy true and tolerance 0.001, with sigma 1e-4 and constant Q true
// filled in.
bool ReadCavity(TextCursor& in, Version version, engine::GreensFunctionSettings& g,
                std::string& error) {
    double v[5];
    bool lossy = true, constantQ = true;
    const int reals = version == Version::Two ? 5 : 4;
    for (int i = 0; i < reals; ++i)
        if (!in.Number(v[i], error))
            return false;
    if (!ReadFlag(in, lossy, error) ||
        (version == Version::Two && !ReadFlag(in, constantQ, error)))
        return false;
    double tolerance = 0;
    if (!in.Number(tolerance, error))
        return false;
    g.GreenFreeSpace = false;
    g.CavityLx = v[0];
    g.CavityLy = v[1];
    g.CavityLz = v[2];
    g.CavityQ = v[3];
    // v[4] is only filled for version Two, so the older forms must not read it.
    g.CavitySigma = version == Version::Two ? v[4] : 1e-4;
    g.CavityLossy = lossy;
    g.CavityConstantQ = constantQ;
    g.CavityTolerance = tolerance;
    return true;
}

} // namespace

bool ReadProjectText(std::string_view text, ProjectOptions& out, char mark, std::string& error) {
    // Work on a copy: an error part way leaves the caller's options whole, and a setting the text
    // does not supply keeps the value the caller passed in.
    ProjectOptions o = out;
    TextCursor in(text);
    std::string_view line1 = in.Rest(), line2;
    if (!in.NextLine(line2)) {
        error = "The project file ends after its first line";
        return false;
    }
    // The header on line one decides first. The second line is looked at only without that header,
    // because in a version Two file it holds the date.
    const Version version = line1 == kProjectHeader       ? Version::Two
                            : line2 == kOldestSecondLine ? Version::Oldest
                                                         : Version::Intermediate;
    const auto& fields = NumericFields();
    // Reads field k as a number and stores it as text again, since the options hold text. An
    // integer field is normalised on the way: 007 becomes "7".
    const auto readField = [&](std::size_t k) {
        const NumericField& f = fields[k];
        if (f.integer) {
            int n = 0;
            if (!in.Integer(n, error))
                return false;
            o.*f.text = std::to_string(n);
            return true;
        }
        double v = 0;
        if (!in.Number(v, error))
            return false;
        o.*f.text = ExactCellText(v, mark);
        return true;
    };
    for (std::size_t k = 0; k < 3; ++k)
        if (!readField(k))
            return false;
    if (!ReadFlag(in, o.linfreq, error) || !ReadFlag(in, o.compfarfield, error) ||
        !ReadFlag(in, o.compnearfield, error))
        return false;
    // The oldest form has no places for these two flags. Trying to read them would take the
    // numbers that follow and shift every later value.
    if (version == Version::Oldest) {
        o.checknearfieldpointfile = o.compspar = false;
    } else if (!ReadFlag(in, o.checknearfieldpointfile, error) || !ReadFlag(in, o.compspar, error)) {
        return false;
    }
    if (!ReadFlag(in, o.excplanewave, error))
        return false;
    for (std::size_t k = 3; k < fields.size(); ++k)
        if (!readField(k))
            return false;
    int unit = 0;
    if (!in.Integer(unit, error))
        return false;
    // A unit outside 1 to 3 is not an error; the unit passed in stays.
    if (unit >= 1 && unit <= 3)
        o.nearUnit = unit;
    std::string_view cavityLine;
    if (version == Version::Oldest) {
        // With no point file line in this form, the cavity word is looked for directly after the
        // unit, and nearfieldpointfile keeps the caller's value.
        cavityLine = in.Rest();
    } else {
        // Drops what is left of the unit's line, so that NextLine gives the point file line.
        in.Rest();
        std::string_view point;
        if (!in.NextLine(point)) {
            error = "The project file ends before the near-field point file line";
            return false;
        }
        o.nearfieldpointfile = std::string(point);
        // The result is not tested, because a free-space project ends after the point file line:
        // ProjectText writes nothing more for it.
        in.NextLine(cavityLine);
    }
    // Letter case is ignored, as ProjectText writes "Cavity". Any other text here means free
    // space, and the cavity values already in Greens are then left alone.
    if (base::AsciiUpper(cavityLine) == "CAVITY") {
        if (!ReadCavity(in, version, o.Greens, error))
            return false;
        // A cavity has no ground plane, far field or incident wave.
        o.compfarfield = o.excplanewave = false;
    } else {
        o.Greens.GreenFreeSpace = true;
    }
    out = std::move(o);
    return true;
}

// The mark is captured by value, so the reader may outlive this call. An integer field also comes
// back as a double, because FieldReader has one result type for both kinds; ProjectText turns it
// back.
FieldReader PlainFieldReader(char mark) {
    return [mark](const NumericField& f, const std::string& text) -> std::optional<double> {
        if (f.integer) {
            if (const auto n = CellInteger(text))
                return *n;
            return std::nullopt;
        }
        return CellNumber(text, mark);
    };
}

std::optional<std::string> ProjectText(const ProjectOptions& o, const std::string& date,
                                       const FieldReader& read, SaveProblem& problem) {
    std::vector<std::string> v;
    for (const NumericField& f : NumericFields()) {
        const auto value = read(f, o.*f.text);
        if (!value) {
            // Stops at the first bad field. Its name lets the caller find the control, and the
            // message joins heading and reason: "Error in number of frequencies: Invalid integer
            // value".
            problem = {f.name,
                       std::string(f.heading) +
                           (f.integer ? "Invalid integer value" : "Invalid floating point value")};
            return std::nullopt;
        }
        // Going through long long writes plain digits, with no decimal point or exponent.
        v.push_back(f.integer ? std::to_string(static_cast<long long>(*value))
                              : base::FormatG(*value, 6));
    }
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    const std::string nl = "\r\n";
    // The date line is written even when the date is empty, since the reader counts on a second
    // line. ProjectSession passes an empty date for the texts it compares, so the date never makes
    // a project look modified.
    std::string s = std::string(kProjectHeader) + nl + date + nl;
    s += v[0] + ' ' + v[1] + ' ' + v[2] + nl;
    // Same order as the ReadFlag calls in ReadProjectText; the two must change together.
    for (bool b : {o.linfreq, o.compfarfield, o.compnearfield, o.checknearfieldpointfile,
                   o.compspar, o.excplanewave})
        s += flag(b) + nl;
    // Six lines of three, k running 3, 6, up to 18. The table's length must stay a multiple of
    // three, or v[k + 2] reads past the end.
    for (std::size_t k = 3; k < v.size(); k += 3)
        s += v[k] + ' ' + v[k + 1] + ' ' + v[k + 2] + nl;
    s += std::to_string(o.nearUnit) + nl;
    // Written even when empty, so that the cavity word keeps its place on the line after it.
    s += o.nearfieldpointfile + nl;
    if (!o.Greens.GreenFreeSpace) {
        const auto& g = o.Greens;
        s += "Cavity" + nl;
        // The order ReadCavity expects for version Two: five reals, two flags, then the tolerance.
        for (double x : {g.CavityLx, g.CavityLy, g.CavityLz, g.CavityQ, g.CavitySigma})
            s += base::FormatG(x, 6) + ' ';
        s += flag(g.CavityLossy) + ' ' + flag(g.CavityConstantQ) + ' ' +
             base::FormatG(g.CavityTolerance, 6) + nl;
    }
    return s;
}

// "dish.geo", "dish.wip" and plain "dish" all give "dish.wip", which is why callers may pass any
// file of the project.
std::filesystem::path ProjectPath(const std::filesystem::path& anyName) {
    std::filesystem::path p = anyName;
    return p.replace_extension(".wip");
}

std::filesystem::path CompanionPath(const std::filesystem::path& project, const char* extension) {
    std::filesystem::path p = project;
    return p.replace_extension(extension);
}

namespace {

// The order fixes positions: ProjectFileTexts appends these texts after the geometry, and
// WriteProject fetches them as texts[2 + k].
constexpr GridKind kSourceKinds[] = {GridKind::Volt, GridKind::CurrSource, GridKind::Imp};

} // namespace

std::string FinishProjectGroup(const std::filesystem::path& anyName) {
    const base::InterruptedWrite found = base::FinishInterruptedWrite(ProjectPath(anyName));
    if (found.why.empty())
        return {};
    return base::Msg(found.busy ? 994 : 991) + found.why;
}

ReadReport ReadProject(const std::filesystem::path& anyName, SolverProject& project, char mark) {
    ReadReport report;
    const std::filesystem::path wip = ProjectPath(anyName);
    // A save killed between its renames is finished first, so that the files
    // read are all of one version; a group that cannot be is not read.
    if (std::string why = FinishProjectGroup(wip); !why.empty()) {
        report.problems.push_back(std::move(why));
        // The project is left as it was passed in, unlike after an unreadable ".wip", which resets
        // it. In both cases projectRead stays false, so Complete() is false.
        return report;
    }
    std::string text, error;
    if (!base::ReadFile(wip, text, error) || !ReadProjectText(text, project.options, mark, error)) {
        ResetToNew(project);
        report.problems.push_back("Error reading project file " + wip.string() + "\n" + error);
        return report;
    }
    // Set before the companions are read: from here on, a damaged file shows only in problems,
    // which Complete() also checks.
    report.projectRead = true;
    const std::filesystem::path geo = CompanionPath(wip, ".geo");
    // A missing companion is no problem. Without a ".geo" the wire grid passed in is not cleared
    // here, so the caller should hand over an emptied project, as ProjectSession::Read does.
    if (base::PathExists(geo) && !ReadGeometryFile(geo, project.grids, true, mark, error))
        report.problems.push_back("Error reading file " + geo.string() + "\n" + error);
    // Must follow the geometry, so that no plane set while reading it remains in a cavity project.
    if (!project.options.Greens.GreenFreeSpace)
        project.grids.groundplane = project.grids.pmcplane = false;
    for (GridKind kind : kSourceKinds) {
        const std::filesystem::path p = CompanionPath(wip, CompanionExtension(kind));
        if (base::PathExists(p) && !ReadSourceFile(p, kind, project.grids, mark, error))
            report.problems.push_back("Error reading file " + p.string() + "\n" + error);
    }
    // Cleared first, so a missing or unreadable notes file leaves no notes of an earlier project.
    project.notes.clear();
    const std::filesystem::path notes = CompanionPath(wip, ".txt");
    if (base::PathExists(notes)) {
        if (base::ReadFile(notes, text, error))
            project.notes = base::SplitLines(text);
        else
            report.problems.push_back("Error reading file " + notes.string() + "\n" + error);
    }
    return report;
}

std::optional<std::vector<std::string>> ProjectFileTexts(const SolverProject& project, char mark,
                                                         const std::string& date,
                                                         const FieldReader& read,
                                                         SaveProblem& problem) {
    // An empty reader, the default argument of WriteProject, falls back to the plain one.
    const auto wipText =
        ProjectText(project.options, date, read ? read : PlainFieldReader(mark), problem);
    if (!wipText)
        return std::nullopt;
    std::vector<std::string> texts{*wipText};
    // A save first removes blank wire rows, which renumbers the sources' wires.
    std::optional<InputGrids> compacted;
    if (HasBlankWireRows(project.grids)) {
        // The project is const here, so the compaction works on a copy, made only when there are
        // blank rows to remove. WriteProject compacts the real grids later.
        compacted = project.grids;
        CompactWireGrid(*compacted);
    }
    const InputGrids& grids = compacted ? *compacted : project.grids;
    std::string text, error;
    if (!GeometryText(grids, mark, text, error)) {
        problem = SaveProblem{"", WriteErrorText(GridKind::Wire) + "\n" + error};
        return std::nullopt;
    }
    texts.push_back(text);
    for (GridKind kind : kSourceKinds) {
        if (!SourceText(grids, kind, mark, text, error)) {
            problem = SaveProblem{"", WriteErrorText(kind) + "\n" + error};
            return std::nullopt;
        }
        texts.push_back(text);
    }
    // The notes stay last and the ".wip" text first: ProjectSession::NoteChange compares them
    // through back() and front(), and WriteProject takes the notes from back().
    texts.push_back(NotesText(project.notes));
    return texts;
}

// The last line gets its CR LF too: the notes "a" and "b" give "a", CR LF, "b", CR LF. No notes
// give an empty text.
std::string NotesText(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& line : notes)
        text += line + "\r\n";
    return text;
}

// ProjectSession::Save asks this before it compares the files on disk. WriteProject asks again,
// which covers SaveAs, where no earlier call is made.
std::optional<SaveProblem> SaveOverUnfinishedGroup(const std::filesystem::path& anyName) {
    if (std::string why = FinishProjectGroup(anyName); !why.empty())
        return SaveProblem{"", why + "\nThe project was not saved; its files are as they were."};
    return std::nullopt;
}

std::optional<SaveProblem> WriteProject(const std::filesystem::path& anyName,
                                        SolverProject& project, char mark,
                                        const std::string& date, const FieldReader& read) {
    const std::filesystem::path wip = ProjectPath(anyName);
    if (auto unfinished = SaveOverUnfinishedGroup(wip))
        return unfinished;
    SaveProblem problem;
    const auto texts = ProjectFileTexts(project, mark, date, read, problem);
    if (!texts)
        return problem;
    // Done only once every text was made, so a field or cell that does not convert leaves the
    // grids in memory alone. Afterwards they match the texts, which came from compacted grids;
    // they stay compacted even if the file write below fails.
    CompactWireGrid(project.grids);
    // The ".wip" names the project: it goes in place last, after every
    // companion, and none goes in place unless all of them were written.
    std::vector<base::FileText> files;
    files.push_back({wip, (*texts)[0]});
    files.push_back({CompanionPath(wip, ".geo"), (*texts)[1]});
    for (std::size_t k = 0; k < std::size(kSourceKinds); ++k)
        files.push_back({CompanionPath(wip, CompanionExtension(kSourceKinds[k])), (*texts)[2 + k]});
    // The notes go to the name chosen when it ends in ".txt".
    files.push_back({CompanionPath(wip, ".txt"), texts->back()});
    // An index into files, used to name the file that could not be written.
    std::size_t failed = 0;
    if (const std::string why = base::WriteFilesAtomic(files, &failed); !why.empty())
        return SaveProblem{"", "Error writing file " + files[failed].path.string() + "\n" + why +
                                   "\nThe project was not saved; its files are as they were."};
    return std::nullopt;
}

// Gives bare file names without the folder, for the overwrite question of SaveAs. The extensions
// repeat kProjectExtensions in ProjectSession.cpp, in the same order; keep both lists alike.
std::vector<std::string> ExistingProjectFiles(const std::filesystem::path& project) {
    std::vector<std::string> names;
    for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"}) {
        const std::filesystem::path p = CompanionPath(ProjectPath(project), ext);
        if (base::PathExists(p))
            names.push_back(p.filename().string());
    }
    return names;
}

} // namespace quill
