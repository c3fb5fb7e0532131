/*
 * Builds the frame that object editors share and gives them common handlers for topology text,
 * deletion and help topics. The constructor fills the base dialog's Panel and Buttons; a derived
 * editor then adds its own controls to Fields. Deletion runs through the base's ConfirmDelete, and
 * the answer reaches the caller in DeleteRequested.
 */
#include "dialogs/ObjectEditor.h"
#include "dialogs/CouplingUnitEditor.h"

#include "platform/forms/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Empty until some code assigns it; calling an empty std::function throws std::bad_function_call,
// so test it first.
std::function<TOKRightDlg*(int zone, int cable, int unit)> CouplingUnitEditor;

using forms::Make;
using forms::Tr;

TObjectEditor::TObjectEditor(QWidget* parent, const char* deleteName) : TOKRightDlg(parent) {
    CancelBtn->setText(Tr("Cancel", "Avbryt"));
    auto* nameRow = new QHBoxLayout;
    Label1 = Make<QLabel>(this, "Label1", Tr("Name:", "Namn:"));
    namned = Make<QLineEdit>(this, "namned");
    namned->setMinimumWidth(260);
    nameRow->addWidget(Label1);
    nameRow->addWidget(namned, 1);
    Panel->addLayout(nameRow);
    // Placed while still empty, because a box layout keeps insertion order: controls added later
    // still land above the topology text.
    Fields = new QVBoxLayout;
    Panel->addLayout(Fields);
    Label3 = Make<QLabel>(this, "Label3", Tr("Topology information:", "Topologisk information:"));
    Panel->addWidget(Label3);
    Info = Make<QPlainTextEdit>(this, "Info");
    Info->setReadOnly(true);
    Info->setMinimumHeight(90);
    Panel->addWidget(Info, 1);
    DeleteBtn = Make<QPushButton>(this, deleteName, Tr("Delete", "Ta bort"));
    HelpBtn = Make<QPushButton>(this, "HelpBtn", Tr("&Help", "&Hjälp"));
    Buttons->addWidget(DeleteBtn);
    Buttons->addWidget(HelpBtn);
}

void TObjectEditor::ShowInfoText(const std::string& text) {
    Info->setPlainText(QString::fromStdString(text));
    Info->moveCursor(QTextCursor::Start);
    // Long file names are shown whole, not broken over lines.
    forms::WidenToLines(*Info, 120);
}

void TObjectEditor::AskDelete(const std::string& text) {
    if (!ConfirmDelete(QString::fromStdString(text)))
        DeleteRequested = false;
    // Back to OK, so that Enter after a refused deletion does not press Delete again.
    OKBtn->setFocus();
}

void TObjectEditor::SetControlTopics() {
    const std::pair<QWidget*, int> topics[] = {
        {OKBtn, 1002}, {CancelBtn, 1001}, {HelpBtn, 1003}, {namned, 1009}, {DeleteBtn, 1010}};
    for (const auto& [control, context] : topics)
        forms::SetControlHelpContext(control, context);
}
