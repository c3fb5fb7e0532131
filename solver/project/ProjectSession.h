#pragma once
// The project of the main window with its file name and modified mark, and
// the File menu's New, Open, Save and Save as. A save question answered Yes
// goes on only when the project was saved; a failed save keeps the mark.
#include "platform/base/Files.h"
#include "solver/project/CallerRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

inline constexpr const char* kNotDefined = "Not defined";

enum class Answer { Yes, No, Cancel };

// What the session asks the user and tells them; a test scripts it. The
// overwrite question (Yes saves) is also asked before a save over files that
// another window or program changed since this session read or wrote them.
struct SessionUi {
    std::function<Answer(const std::string& question)> askSave;
    std::function<std::optional<std::string>()> chooseSaveName;
    std::function<bool(const std::string& question)> confirmOverwrite;
    std::function<void(const SaveProblem&)> saveFailed;
    std::function<void(const std::vector<std::string>&)> readProblems;
    std::function<std::string()> date;
};

class ProjectSession {
public:
    ProjectSession(SolverSettings& settings, SessionUi ui, char mark);

    SolverProject project;
    std::string ProjectFile = kNotDefined;
    bool Modified = false;

    // "Quillex" or "Quillex - " and the project file.
    std::string Caption() const;
    ResultNames Results() const { return ResultNamesFor(ProjectFile); }

    // The save question when the project is modified; true when the caller
    // may go on (saved, or "No").
    bool MayDiscard();
    bool New();
    // Reads `path` after the save question.
    bool Open(const std::string& path);
    // Reads `path` without asking. A project whose files cannot all be read
    // leaves the session as it was (project, name and modified mark), so
    // nothing of the project shown is lost and no save can overwrite the
    // unread files with what was half read.
    bool Read(const std::string& path);
    bool Save();
    bool SaveAs();
    // After a change: Modified exactly when a save would write something
    // else than the project last read, saved or made new (the date aside).
    void NoteChange();

private:
    bool WriteTo(const std::string& path);
    std::optional<std::vector<std::string>> WrittenTexts() const;
    // The project is as read, saved or made new: not modified.
    void Settle();
    // The project's files on disk now, in the order of ExistingProjectFiles.
    std::vector<base::FileStamp> StampsOnDisk() const;
    // True unless the files changed since this session read or wrote them
    // and the user keeps them.
    bool MayOverwrite();

    SolverSettings& settings_;
    SessionUi ui_;
    char mark_;
    std::optional<std::vector<std::string>> settled_;
    InputGrids settledGrids_; // the grids the settled texts were made from
    std::vector<base::FileStamp> onDisk_; // the files as this session last read or wrote them
};

} // namespace quill
