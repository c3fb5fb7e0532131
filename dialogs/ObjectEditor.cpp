#include "dialogs/ObjectEditor.h"
#include "dialogs/CouplingUnitEditor.h"

#include "platform/forms/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
    Fields = new QVBoxLayout;
    Panel->addLayout(Fields);
    Label3 = Make<QLabel>(this, "Label3", Tr("Topology information:", "Topologisk information:"));
    Panel->addWidget(Label3);
    Info = Make<QPlainTextEdit>(this, "Info");
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Info->setMinimumHeight(90);
    Panel->addWidget(Info, 1);
    DeleteBtn = Make<QPushButton>(this, deleteName, Tr("Delete", "Ta bort"));
    HelpBtn = Make<QPushButton>(this, "HelpBtn", Tr("&Help", "&Hjälp"));
    Buttons->addWidget(DeleteBtn);
    Buttons->addWidget(HelpBtn);
}

void TObjectEditor::ShowInfoText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    Info->setPlainText(shown);
    Info->moveCursor(QTextCursor::Start);
    // Long file names are shown whole, not broken over lines: the box widens
    // to its widest line, up to a long line of text.
    int widest = 0;
    for (const QString& line : shown.split('\n'))
        widest = std::max(widest, Info->fontMetrics().horizontalAdvance(line));
    const int chrome = 2 * Info->frameWidth() +
                       2 * int(std::ceil(Info->document()->documentMargin())) +
                       Info->verticalScrollBar()->sizeHint().width() + 2;
    const int room = 120 * Info->fontMetrics().averageCharWidth();
    Info->setMinimumWidth(std::min(widest + chrome, room));
}

void TObjectEditor::AskDelete(const std::string& text) {
    if (!ConfirmDelete(QString::fromStdString(text)))
        DeleteRequested = false;
    OKBtn->setFocus();
}

void TObjectEditor::SetControlTopics() {
    const std::pair<QWidget*, int> topics[] = {
        {OKBtn, 1002}, {CancelBtn, 1001}, {HelpBtn, 1003}, {namned, 1009}, {DeleteBtn, 1010}};
    for (const auto& [control, context] : topics)
        forms::SetControlHelpContext(control, context);
}
