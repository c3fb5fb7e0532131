/*
 * Offers four ways to start as rows of a button and a label, and passes the choice on to MainForm.
 * The constructor builds the rows through AddEntry, which numbers them so that eventFilter can
 * find the label to highlight and the action to run. Each choice also sets the modal result, and
 * FormClose reads it to tell a choice made from a window merely closed.
 */
#include "shell/Welcome.h"
#include "platform/forms/Kit.h"

#include "platform/base/Messages.h"
#include "shell/MainForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

using forms::Tr;

TWelcome* Welcome = nullptr;

TWelcome::TWelcome(QWidget* parent) : Form(parent) {
    setObjectName("Welcome");
    SetCaption("YRLA");
    resize(485, 220);
    auto* layout = new QGridLayout(this);
    auto* title = new QLabel(
        Tr("Welcome to YRLA System Simulator", "Välkommen till YRLA Systemsimulator"), this);
    title->setObjectName("Label1");
    title->setStyleSheet("color: blue; font-weight: bold; font-style: italic; font-size: 14pt;");
    layout->addWidget(title, 0, 0, 1, 2);
    AddEntry(1, "SpeedButton1", "Label2",
             Tr("Open last used project", "Öppna senast använda projekt"),
             &TWelcome::SpeedButton1Click);
    AddEntry(2, "SpeedButton2", "Label3",
             Tr("Open project saved in file", "Öppna projekt sparat i fil"),
             &TWelcome::SpeedButton2Click);
    AddEntry(3, "SpeedButton3", "Label4", Tr("Create a new project", "Skapa nytt projekt"),
             &TWelcome::SpeedButton3Click);
    AddEntry(4, "SpeedButton6", "Label7", Tr("Exit", "Avsluta"), &TWelcome::SpeedButton6Click);
    notshow = new QCheckBox(Tr("Don't show this window again", "Visa inte denna ruta igen"), this);
    notshow->setObjectName("notshow");
    layout->addWidget(notshow, 5, 1, Qt::AlignRight);
    connect(notshow, &QCheckBox::clicked, this, &TWelcome::notshowClick);
    setMouseTracking(true);
}

// Rows are 1 to 4 while entries count from 0, so row 1 becomes entry 0. The order of the calls
// must match the actions table in eventFilter, and entryLabels_ has room for four.
void TWelcome::AddEntry(int row, const char* button, const char* label, const QString& text,
                        void (TWelcome::*action)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(button);
    b->setAutoRaise(true);
    b->setArrowType(Qt::RightArrow);
    auto* l = new QLabel(text, this);
    l->setObjectName(label);
    l->setStyleSheet("font-weight: bold; font-style: italic; color: black;");
    l->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its clicks are caught by the filter. The button is
    // filtered only for the hover colour.
    l->installEventFilter(this);
    b->installEventFilter(this);
    // The cast relies on the constructor having installed the grid before its first AddEntry call.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(b, row, 0);
    grid->addWidget(l, row, 1);
    connect(b, &QToolButton::clicked, this, action);
    l->setProperty("entry", entries_);
    b->setProperty("entry", entries_);
    entryLabels_[entries_++] = l;
    l->setProperty("action", row);
}

bool TWelcome::eventFilter(QObject* watched, QEvent* event) {
    const QVariant entry = watched->property("entry");
    if (entry.isValid()) {
        if (event->type() == QEvent::Enter) {
            // All labels go black before the entered one turns red, so at most one is highlighted.
            // The loop has no null check: the four slots must be filled by then.
            for (QLabel* l : entryLabels_)
                l->setStyleSheet("font-weight: bold; font-style: italic; color: black;");
            entryLabels_[entry.toInt()]->setStyleSheet(
                "font-weight: bold; font-style: italic; color: red;");
        } else if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
            // A label runs its entry like its button.
            static void (TWelcome::*const actions[])() = {
                &TWelcome::SpeedButton1Click, &TWelcome::SpeedButton2Click,
                &TWelcome::SpeedButton3Click, &TWelcome::SpeedButton6Click};
            (this->*actions[entry.toInt()])();
            return true;
        }
    } else if (watched == this && event->type() == QEvent::Enter) {
        for (QLabel* l : entryLabels_)
            l->setStyleSheet("font-weight: bold; font-style: italic; color: black;");
    }
    return Form::eventFilter(watched, event);
}

// Setting mrOk first tells FormClose that a choice was made, so it doesn't start a new project as
// well. With no recent file the user gets the open dialog instead, and a file that can't be read
// leads to a new project.
void TWelcome::SpeedButton1Click() {
    SetModalResult(forms::mrOk);
    // This is a copy, so it stays valid when AddRecentFile changes the list it came from.
    const std::string last =
        MainForm->RecentFiles.empty() ? std::string() : MainForm->RecentFiles[0];
    if (last.empty()) {
        MainForm->ppnaprojekt1Click();
        return;
    }
    MainForm->Model.CurrentProjectFile = last;
    if (MainForm->ReadProjectFile(last)) {
        MainForm->SetCaption(base::LoadStr(145) + last);
        MainForm->AddRecentFile(last);
    } else {
        MainForm->Nyttprojekt1Click();
    }
}

void TWelcome::SpeedButton2Click() {
    SetModalResult(forms::mrOk);
    MainForm->ppnaprojekt1Click();
}

void TWelcome::SpeedButton3Click() {
    SetModalResult(forms::mrOk);
    MainForm->Nyttprojekt1Click();
}

void TWelcome::SpeedButton6Click() {
    // The close request comes before the result, because FormClose answers mrCancel with a new
    // project unless MainForm->Closing is set.
    MainForm->close();
    SetModalResult(forms::mrCancel);
}

void TWelcome::notshowClick() {
    // The box says "don't show", so its state is inverted before it is stored and mirrored in the
    // menu's check mark.
    MainForm->ShowWelcome = !notshow->isChecked();
    if (QAction* a = MainForm->Action("Visavlkomstrutavidprogramstart1"))
        a->setChecked(MainForm->ShowWelcome);
}

void TWelcome::keyPressEvent(QKeyEvent* event) {
    // Escape counts as choosing a new project. Its mrOk keeps FormClose from creating a second
    // one.
    if (event->key() == Qt::Key_Escape) {
        SetModalResult(forms::mrOk);
        MainForm->Nyttprojekt1Click();
        return;
    }
    Form::keyPressEvent(event);
}

void TWelcome::FormClose() {
    // Reached without a choice, for example when the window is just closed, this still leaves the
    // user with a new project.
    if (ModalResult() != forms::mrOk && !MainForm->Closing)
        MainForm->Nyttprojekt1Click();
}
