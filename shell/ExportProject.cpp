/*
 * Shows which files belong to the open project and copies them to a folder the user picks. Showing
 * the form builds List from the main window's model, and the OK handler passes that same List to
 * the refusal check, the overwrite question and the copying, so the form must have been shown
 * first. A refusal, a declined overwrite or an error of the export as a whole leaves the form
 * open. Single files that failed are reported, and the form still closes with OK.
 */
#include "shell/ExportProject.h"

#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shell/MainForm.h"
#include "shell/core/ProjectArchive.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using forms::Q;
using forms::S;
using forms::Tr;

TExportProject* ExportProject = nullptr;

// One box for every copy that failed, so none goes unnoticed.
void ReportFailedCopies(const std::vector<std::string>& failed) {
    if (failed.empty())
        return;
    std::string text = "These files could not be copied:";
    // Each name gets its own line under the heading: two failed files give a text of three lines.
    for (const std::string& f : failed)
        text += "\n" + f;
    forms::WarningBox(Q(text));
}

TExportProject::TExportProject(QWidget* parent) : Form(parent) {
    setObjectName("ExportProject");
    SetCaption(Tr("File project", "Arkivera projekt"));
    SetHelpContext(56);
    setMinimumSize(388, 212);
    resize(575, 283);
    auto* grid = new QGridLayout;
    grid->addWidget(forms::Make<QLabel>(this, "Label1",
                                        Tr("The following files will be copied:",
                                           "Följande filer kommer att kopieras:")),
                    0, 0, 1, 3);
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(Memo1, 1, 0, 1, 3);
    grid->addWidget(forms::Separator(this, "Bevel1"), 2, 0, 1, 3);
    grid->addWidget(forms::Make<QLabel>(this, "Label2", Tr("Target folder:", "Målmapp:")), 3, 0);
    destfolder = forms::Make<QLineEdit>(this, "destfolder", forms::Str(0));
    grid->addWidget(destfolder, 3, 1);
    auto* browse = forms::Make<QPushButton>(this, "Button4", Tr("Browse...", "Bläddra..."));
    grid->addWidget(browse, 3, 2);
    // Row 1 holds the list and column 1 the folder field, so these two take the extra room when
    // the window grows.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    QBoxLayout* row = forms::LayOutBeside(*this, grid);
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons, "Button1");
    Button1 = b.Ok;
    forms::SetButtonResult(Button1, forms::mrNone); // OK closes only when the copies are made
    connect(Button1, &QPushButton::clicked, this, &TExportProject::Button1Click);
    connect(browse, &QPushButton::clicked, this, &TExportProject::Button4Click);
}

// Made on the main window, it goes with it: no one may find it afterwards.
TExportProject::~TExportProject() {
    if (ExportProject == this)
        ExportProject = nullptr;
}

void TExportProject::FormShow() {
    forms::BusyCursor busy;
    // The constructor put string 0 in the field; while it still stands there, the data root is
    // offered instead. Other text, such as a folder from an earlier showing, is kept.
    if (S(destfolder->text()) == base::LoadStr(0))
        destfolder->setText(Q(MainForm->DataRoot.string()));
    // Built anew at each showing, because the model may have changed since the last one.
    List = ArchiveList(MainForm->Model);
    QStringList lines;
    for (const std::string& line : List)
        lines << Q(line);
    Memo1->setPlainText(lines.join('\n'));
}

void TExportProject::Button4Click() {
    if (const auto folder = forms::ChooseFolder(
            Tr("Select destination folder for project", "Välj målmapp för projektet"),
            destfolder->text()))
        destfolder->setText(*folder);
    Button1->setFocus();
}

void TExportProject::Button1Click() {
    const std::string folder = S(destfolder->text());
    // Comes before the overwrite question, so nobody is asked about a folder that is refused
    // anyway.
    if (const std::string why = ExportRefusal(List, folder); !why.empty()) {
        forms::ErrorBox(Q(why));
        return;
    }
    // With no target present the question is skipped; an answer other than Yes returns before
    // anything is copied.
    if (!ExistingTargets(List, folder).empty() &&
        forms::MessageBox(Tr("One or several of the files to be copied alreday exist in "
                             "destination folder. Overwrite?",
                             "En eller flera av filerna som skall kopieras finns redan i "
                             "målmappen. Skriva över?"),
                          Tr("Confirm", "Bekräfta"), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    CopyReport report;
    {
        // The inner block ends the busy cursor's life before a message box can open.
        forms::BusyCursor busy;
        report = ExportProjectArchive(List, folder);
    }
    if (!report.Error.empty()) {
        forms::ErrorBox(Q(report.Error));
        return;
    }
    ReportFailedCopies(report.Failed);
    SetModalResult(forms::mrOk);
}
