/*
 * Keeps a list of message lines, shows it in a read-only box and can write it to a text file. Add
 * puts each line into both lines_ and the box, and the file is written from lines_, so text put
 * straight into Memo1 would not be saved. One window serves two kinds of modal showing:
 * AskContinue swaps the buttons for its own run and puts them back afterwards, so that ShowList
 * finds just "OK".
 */
#include "solver/shell/ShowError.h"

#include "platform/base/Files.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

std::string MessagesFileName(const std::string& projectFile) {
    // "/work/array.prj" becomes "array.messages.txt", and "a.b.prj" becomes "a.b.messages.txt",
    // since only the last extension is replaced. "Not defined" has none and gives "Not
    // defined.messages.txt".
    std::filesystem::path name = std::filesystem::path(projectFile).filename();
    return name.replace_extension(".messages").string() + ".txt";
}

TShowError::TShowError(QWidget* parent) : Form(parent) {
    setObjectName("ShowError");
    SetCaption(forms::Tr("Messages", "Meddelanden"));
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Replaces the text box's built-in menu with a signal, which opens PopupMenu1 below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* save = PopupMenu1->addAction(forms::Tr("Save in text file...", "Spara i textfil..."));
    save->setObjectName("Saveintextfile1");
    connect(save, &QAction::triggered, this, [this] { Saveintextfile1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // This button and "OK" both close with mrOk, so AskContinue can tell "Continue..." from every
    // other way out by that one result.
    ContButton = forms::AddButton(*this, row, "ContButton", forms::Tr("Continue...", "Fortsätt..."),
                                  forms::mrOk);
    OkButton = forms::AddButton(*this, row, "OkButton", "OK", forms::mrOk);
    AbortButton =
        forms::AddButton(*this, row, "AbortButton", forms::Tr("Abort", "Avbryt"), forms::mrCancel);
    row->addStretch();
    column->addLayout(row);
    ContButton->hide();
    AbortButton->hide();
    SetDefaultButton(OkButton);
    resize(512, 253);
}

void TShowError::Clear() {
    lines_.clear();
    Memo1->clear();
}

void TShowError::Add(const std::string& line) {
    lines_.push_back(line);
    Memo1->appendPlainText(forms::Q(line));
}

// `lines` must not be this window's own Lines(), because Clear empties that list before the loop
// reads it.
void TShowError::SetLines(const quill::MessageList& lines) {
    Clear();
    for (const std::string& line : lines)
        Add(line);
}

int TShowError::ShowList() {
    return ShowModal();
}

bool TShowError::AskContinue() {
    OkButton->hide();
    ContButton->show();
    AbortButton->show();
    SetDefaultButton(ContButton);
    SetCancelButton(AbortButton);
    // Returns once the window is closed; the result is kept while the buttons go back to the state
    // the constructor left them in.
    const int result = ShowModal();
    ContButton->hide();
    AbortButton->hide();
    OkButton->show();
    SetDefaultButton(OkButton);
    SetCancelButton(nullptr);
    return result == forms::mrOk;
}

void TShowError::Saveintextfile1Click() {
    const auto choice = forms::SaveFile({.caption = forms::Tr("Save messages", "Spara meddelanden"),
                                         .filter = "Text file (*.txt)|*.txt",
                                         .folder = forms::Q(ProjectFolder),
                                         .fileName = forms::Q(MessagesFileName(ProjectFile)),
                                         .defaultExt = "txt"});
    if (!choice)
        return;
    std::string text;
    // Every line gets a line break, the last one too; empty entries become blank lines, and an
    // empty list gives an empty file.
    for (const std::string& line : lines_)
        text += line + "\n";
    // An empty string means success; otherwise it holds the reason, shown below the path.
    const std::string why = base::WriteFileAtomic(forms::S(choice->path()), text);
    if (!why.empty())
        forms::MessageBox(forms::Q("Error writing file " + forms::S(choice->path()) + "\n" + why),
                          "Error", forms::Icon::Warning);
}
