/*
 * Edits the project's notes in a text box that holds a working copy. FormShow joins the model's
 * lines into the editor and marks the text unmodified; OK splits it back into lines if it has been
 * modified since, and Cancel closes without touching the model. The date and time buttons both add
 * their text through AppendLine. Font and line wrapping belong to the editor widget alone and are
 * not written to the project.
 */
#include "shell/Notes.h"
#include "platform/forms/Kit.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Printing.h"
#include "shell/MainForm.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Tr;

TNotes* Notes = nullptr;

TNotes::TNotes(QWidget* parent) : Form(parent) {
    setObjectName("Notes");
    SetCaption(Tr("Project notes", "Projektanteckningar"));
    resize(390, 240); // a starting size: the layout keeps every text whole
    // Set before the window is first shown, because changing a window flag hides a visible widget.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QHBoxLayout(this);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName("Memo2");
    // Tab types a tab character into the notes instead of moving to the next button.
    Memo2->setTabChangesFocus(false);
    Memo2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(Memo2, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    // Buttons stack downwards in the order of the calls. The button is returned so that OK and
    // Cancel can also be given their keyboard roles.
    const auto add = [&](const char* name, const char* en, const char* svText,
                         void (TNotes::*h)()) {
        auto* b = new QPushButton(Tr(en, svText), this);
        b->setObjectName(name);
        b->setMinimumWidth(111);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, h);
        return b;
    };
    SetDefaultButton(add("OkBtn", "OK", "OK", &TNotes::OkBtnClick));
    SetCancelButton(add("CancelBtn", "Cancel", "Avbryt", &TNotes::CancelBtnClick));
    add("AddDateBtn", "Add date", "Lägg till datum", &TNotes::AddDateBtnClick);
    add("AddTimeBtn", "Add time", "Lägg till tid", &TNotes::AddTimeBtnClick);
    add("FontBtn", "Font...", "Teckensnitt...", &TNotes::FontBtnClick);
    add("PrintBtn", "Print", "Skriv ut", &TNotes::PrintBtnClick);
    buttons->addStretch();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const auto item = [&](const char* name, const char* en, const char* svText, const char* keys) {
        QAction* a = PopupMenu1->addAction(Tr(en, svText));
        a->setObjectName(name);
        // An empty key text means no shortcut, as for WordWrap.
        if (*keys)
            a->setShortcut(QKeySequence(QString::fromUtf8(keys)));
        return a;
    };
    connect(item("Kopiera1", "Copy", "Kopiera", "Ctrl+C"), &QAction::triggered, Memo2,
            &QPlainTextEdit::copy);
    connect(item("Klistrain1", "Paste", "Klistra in", "Ctrl+V"), &QAction::triggered, Memo2,
            &QPlainTextEdit::paste);
    connect(item("Skrivut1", "Print...", "Skriv ut...", "Ctrl+P"), &QAction::triggered, this,
            &TNotes::PrintBtnClick);
    PopupMenu1->addSeparator();
    WordWrap = item("WordWrap", "Wordwrap", "Automatiskt radbyte", "");
    WordWrap->setCheckable(true);
    // QAction::triggered comes from the user's choice and not from setChecked, so refreshing the
    // tick below does not run this handler.
    connect(WordWrap, &QAction::triggered, this, [this](bool wrap) {
        Memo2->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    // The tick is taken from the editor each time the menu opens, so it is right the first time
    // too, when the editor wraps but the action has not yet been checked.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { WordWrap->setChecked(Memo2->lineWrapMode() != QPlainTextEdit::NoWrap); });
    // The custom policy replaces the editor's built-in menu. The requested position is relative to
    // the editor, while popup needs screen coordinates.
    Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo2->mapToGlobal(p)); });
}

void TNotes::FormShow() {
    QStringList lines;
    for (const std::string& l : MainForm->Model.Header.Notes)
        lines << QString::fromStdString(l);
    Memo2->setPlainText(lines.join('\n'));
    // The modified flag is what OkBtnClick goes by, so loading the text must not count as an edit.
    Memo2->document()->setModified(false);
    Memo2->setFocus();
}

void TNotes::OkBtnClick() {
    if (Memo2->document()->isModified()) {
        Project& p = MainForm->Model;
        // The star is added once: "Plan" becomes "Plan*", and a caption already ending in a star
        // is left as it is.
        if (p.Caption.empty() || p.Caption.back() != '*') {
            MainForm->SetCaption(p.Caption + "*");
            p.ProjectSaved = false;
        }
        p.Header.Notes.clear();
        const QString text = Memo2->toPlainText();
        // Splitting an empty text would give one empty line, so cleared notes are stored as no
        // lines at all. Blank lines inside or at the end of other texts are kept.
        if (!text.isEmpty())
            for (const QString& line : text.split('\n'))
                p.Header.Notes.push_back(line.toStdString());
    }
    close();
}

void TNotes::CancelBtnClick() {
    close();
}

// Puts the line last, whatever the cursor position: "a" becomes "a", newline, line, while an empty
// editor gets no leading newline. The whole text is replaced, which also resets the undo history.
void TNotes::AppendLine(const QString& line) {
    QString text = Memo2->toPlainText();
    if (!text.isEmpty())
        text += '\n';
    Memo2->setPlainText(text + line);
    // setPlainText leaves the document unmodified, and without this OK would drop the added line.
    Memo2->document()->setModified(true);
    Memo2->setFocus();
}

void TNotes::AddDateBtnClick() {
    AppendLine(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void TNotes::AddTimeBtnClick() {
    AppendLine(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
}

void TNotes::FontBtnClick() {
    // The dialog works on a copy, so the editor keeps its font unless the choice is accepted.
    QFont font = Memo2->font();
    if (forms::FontBox(font))
        Memo2->setFont(font);
}

void TNotes::PrintBtnClick() {
    QPrinter printer;
    printer.setDocName(MainForm->windowTitle());
    // The document reports no failure; a file printout is checked whole.
    if (forms::PrintSetup(printer, base::LoadStr(73), true))
        forms::PrintReported(printer, [this](QPrinter& p) {
            Memo2->print(&p);
            return true;
        });
    // The focus returns to the editor whether or not anything was printed.
    Memo2->setFocus();
}
