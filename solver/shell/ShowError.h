#pragma once
// "Messages": the solver's one window for findings. Checks and runs fill its
// list, one message a line (an empty entry separates groups); callers show it
// modally, the start of a run with "Continue..." and "Abort" in place of "OK".
#include "platform/forms/Form.h"
#include "solver/project/InputChecks.h"

#include <string>

class QMenu;
class QPlainTextEdit;
class QPushButton;

class TShowError : public forms::Form {
    Q_OBJECT

public:
    explicit TShowError(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* ContButton = nullptr;
    QPushButton* AbortButton = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void Clear();
    void Add(const std::string& line);
    void SetLines(const quill::MessageList& lines);
    const quill::MessageList& Lines() const { return lines_; }

    // The project whose name the saved list proposes ("Not defined" or a path).
    std::string ProjectFile = "Not defined";
    std::string ProjectFolder;

    // Shows the list with "OK".
    int ShowList();
    // Shows the list with "Continue..." and "Abort"; true for "Continue...".
    bool AskContinue();

    // "Save in text file...": asks for a name, then writes one message a line.
    void Saveintextfile1Click();

private:
    quill::MessageList lines_;
};

// The proposed name of a saved list: the project's file name without its
// folder, its extension replaced by ".messages", then ".txt".
std::string MessagesFileName(const std::string& projectFile);
