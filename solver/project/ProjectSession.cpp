#include "solver/project/ProjectSession.h"

#include "platform/base/Messages.h"

namespace quill {

ProjectSession::ProjectSession(SolverSettings& settings, SessionUi ui, char mark)
    : project(GridsFor(settings)), settings_(settings), ui_(std::move(ui)), mark_(mark) {
    Settle();
}

std::optional<std::vector<std::string>> ProjectSession::WrittenTexts() const {
    SaveProblem problem;
    return ProjectFileTexts(project, mark_, "", PlainFieldReader(mark_), problem);
}

void ProjectSession::Settle() {
    settled_ = WrittenTexts();
    settledGrids_ = project.grids;
    Modified = false;
}

namespace {

bool SameCells(const InputGrids& a, const InputGrids& b) {
    return a.WireGridUnit == b.WireGridUnit && a.groundplane == b.groundplane &&
           a.pmcplane == b.pmcplane && a.WireGrid == b.WireGrid && a.VoltGrid == b.VoltGrid &&
           a.CurrSourceGrid == b.CurrSourceGrid && a.ImpGrid == b.ImpGrid;
}

} // namespace

void ProjectSession::NoteChange() {
    // Grids cell for cell as they were write as they did: only the project
    // file and the notes need making (a large grid takes long to format).
    if (settled_ && SameCells(project.grids, settledGrids_)) {
        SaveProblem problem;
        const auto wip = ProjectText(project.options, "", PlainFieldReader(mark_), problem);
        Modified =
            !wip || *wip != settled_->front() || NotesText(project.notes) != settled_->back();
        return;
    }
    // A field or cell that does not convert could not be saved as it was read.
    const auto now = WrittenTexts();
    Modified = !now || !settled_ || *now != *settled_;
}

std::string ProjectSession::Caption() const {
    return ProjectFile == kNotDefined ? "Quillex" : "Quillex - " + ProjectFile;
}

bool ProjectSession::MayDiscard() {
    if (!Modified)
        return true;
    switch (ui_.askSave("Project has been changed, save changes?")) {
    case Answer::Yes: return Save();
    case Answer::No: return true;
    case Answer::Cancel: break;
    }
    return false;
}

bool ProjectSession::New() {
    if (!MayDiscard())
        return false;
    ResetToNew(project);
    ProjectFile = kNotDefined;
    Settle();
    return true;
}

bool ProjectSession::Open(const std::string& path) {
    return MayDiscard() && Read(path);
}

bool ProjectSession::Read(const std::string& path) {
    // Read every file into a project of its own first; it replaces the shown
    // one only when all of them were read.
    SolverProject read = project;
    ResetToNew(read);
    read.options.checknearfieldpointfile = false;
    const ReadReport report = ReadProject(path, read, mark_);
    if (!report.problems.empty() && ui_.readProblems)
        ui_.readProblems(report.problems);
    if (!report.Complete())
        return false;
    project = std::move(read);
    Settle();
    ProjectFile = ProjectPath(path).string();
    onDisk_ = StampsOnDisk();
    AddRecentProject(settings_, ProjectFile);
    return true;
}

namespace {

constexpr const char* kProjectExtensions[] = {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"};

} // namespace

std::vector<base::FileStamp> ProjectSession::StampsOnDisk() const {
    std::vector<base::FileStamp> stamps;
    for (const char* ext : kProjectExtensions)
        stamps.push_back(base::StampOf(CompanionPath(ProjectFile, ext)));
    return stamps;
}

bool ProjectSession::MayOverwrite() {
    const std::vector<base::FileStamp> now = StampsOnDisk();
    if (onDisk_.size() != now.size() || !ui_.confirmOverwrite)
        return true;
    std::string changed;
    for (std::size_t k = 0; k < now.size(); ++k)
        if (now[k].exists && now[k] != onDisk_[k])
            changed += (changed.empty() ? "" : ", ") +
                       CompanionPath(ProjectFile, kProjectExtensions[k]).filename().string();
    return changed.empty() || ui_.confirmOverwrite(base::Msg(992) + changed + base::Msg(993));
}

bool ProjectSession::Save() {
    if (ProjectFile == kNotDefined)
        return SaveAs();
    // Another copy's save killed between its renames is finished (or the
    // save refused) before the files are compared: the question then names
    // what that save changed, and No leaves its files whole.
    if (const auto problem = SaveOverUnfinishedGroup(ProjectFile)) {
        if (ui_.saveFailed)
            ui_.saveFailed(*problem);
        return false;
    }
    return MayOverwrite() && WriteTo(ProjectFile);
}

bool ProjectSession::SaveAs() {
    const std::optional<std::string> chosen = ui_.chooseSaveName();
    if (!chosen)
        return false;
    const std::vector<std::string> existing = ExistingProjectFiles(*chosen);
    if (!existing.empty()) {
        std::string question = "The following file(s) already exist";
        for (const std::string& name : existing)
            question += ", " + name;
        if (!ui_.confirmOverwrite(question + ", overwrite?"))
            return false;
    }
    return WriteTo(*chosen);
}

bool ProjectSession::WriteTo(const std::string& path) {
    if (const auto problem = WriteProject(path, project, mark_, ui_.date ? ui_.date() : ""); problem) {
        if (ui_.saveFailed)
            ui_.saveFailed(*problem);
        return false;
    }
    ProjectFile = ProjectPath(path).string();
    Settle();
    onDisk_ = StampsOnDisk();
    AddRecentProject(settings_, ProjectFile);
    return true;
}

} // namespace quill
