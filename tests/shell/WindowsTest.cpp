// The notes editor, the about window and the View and Settings switches.
#include "ShellFixture.h"

#include "platform/forms/Controls.h"
#include "shell/AboutBox.h"
#include "shell/Notes.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

class NotesTest : public ShellTest {
protected:
    void TearDown() override {
        delete Notes;
        Notes = nullptr;
        delete AboutBox;
        AboutBox = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(NotesTest, ConfirmingWithoutAChangeLeavesTheProjectAlone) {
    auto& f = MakeWithProject();
    f.Model.Header.Notes = {"one", "two"};
    f.Anteckningar1Click();
    EXPECT_EQ(Notes->Memo2->toPlainText(), "one\ntwo");
    forms::Click(*Notes, "OkBtn");
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(139));
}

TEST_F(NotesTest, AChangeMarksTheProjectOnceAndReplacesTheNotes) {
    auto& f = MakeWithProject();
    Change();
    const std::string marked = f.windowTitle().toStdString();
    f.Anteckningar1Click();
    Notes->Memo2->setPlainText("new line");
    forms::Click(*Notes, "AddDateBtn");
    forms::Click(*Notes, "AddDateBtn");
    forms::Click(*Notes, "OkBtn");
    EXPECT_EQ(f.windowTitle().toStdString(), marked); // no second "*"
    ASSERT_EQ(f.Model.Header.Notes.size(), 3u);
    EXPECT_EQ(f.Model.Header.Notes[0], "new line");
    EXPECT_EQ(f.Model.Header.Notes[1], f.Model.Header.Notes[2]);
}

TEST_F(NotesTest, CancelDropsTheEditsAtTheNextShowing) {
    auto& f = MakeWithProject();
    f.Model.Header.Notes = {"kept"};
    f.Anteckningar1Click();
    Notes->Memo2->setPlainText("dropped");
    forms::Click(*Notes, "CancelBtn");
    EXPECT_EQ(f.Model.Header.Notes, TextList{"kept"});
    EXPECT_TRUE(f.Model.ProjectSaved);
    f.Anteckningar1Click();
    EXPECT_EQ(Notes->Memo2->toPlainText(), "kept");
    forms::Click(*Notes, "OkBtn");
    EXPECT_TRUE(f.Model.ProjectSaved);
}

TEST_F(NotesTest, WordWrapItemFollowsAndSetsTheEditor) {
    MakeWithProject().Anteckningar1Click();
    emit Notes->PopupMenu1->aboutToShow();
    EXPECT_TRUE(Notes->WordWrap->isChecked()); // wraps at start
    Notes->WordWrap->trigger();
    EXPECT_EQ(Notes->Memo2->lineWrapMode(), QPlainTextEdit::NoWrap);
    emit Notes->PopupMenu1->aboutToShow();
    EXPECT_FALSE(Notes->WordWrap->isChecked());
    Notes->close();
}

TEST_F(NotesTest, AboutShowsTheVersionWithoutTheBuild) {
    auto& f = Make();
    Script().ExpectForm("AboutBox", [](forms::Form& about) {
        EXPECT_EQ(forms::Find<QLabel>(about, "Label2").text(), "Version: 3.2.17");
        forms::Click(about, "OKButton");
    });
    f.Om1Click();
}

TEST_F(NotesTest, AboutPictureNeedsAllThreeModifiers) {
    TAboutBox about;
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(about.Label1, &e);
    };
    press(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(about.Timer1->isActive());
    EXPECT_FALSE(about.Panel1->isHidden());
    press(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(about.Timer1->isActive());
    EXPECT_TRUE(about.Panel1->isHidden());
    EXPECT_FALSE(about.Image2->isHidden());
    about.Timer1Timer();
    EXPECT_FALSE(about.Panel1->isHidden());
    EXPECT_TRUE(about.Image2->isHidden());
    EXPECT_FALSE(about.Timer1->isActive());
}

TEST_F(ShellTest, ClockShowsDateAndTimeOnlyWhenNoDialogIsOpen) {
    auto& f = Make();
    FirstActivationPending = false;
    f.show();
    f.Timer1Timer();
    const QString text = f.StatusPanel[3]->text();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}; \\d{2}:\\d{2}$").match(text).hasMatch())
        << text.toStdString();
    f.StatusPanel[3]->setText("kept");
    StartingUp = true; // still starting: nothing
    f.Timer1Timer();
    EXPECT_EQ(f.StatusPanel[3]->text(), "kept");
}

TEST_F(ShellTest, SwitchesFlipTheirSettings) {
    auto& f = Make();
    f.Action("visavarning")->trigger();
    EXPECT_FALSE(f.ShowUnconWarn);
    f.Visavlkomstrutavidprogramstart1Click();
    EXPECT_FALSE(f.ShowWelcome);
    EXPECT_FALSE(f.Action("Visavlkomstrutavidprogramstart1")->isChecked());
    f.Visavlkomstrutavidprogramstart1Click();
    EXPECT_TRUE(f.ShowWelcome);
    f.Action("manuellnamn")->trigger();
    EXPECT_TRUE(f.Manuelltnamn);
}
