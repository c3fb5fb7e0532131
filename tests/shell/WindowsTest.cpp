// The notes editor, the about window and the View and Settings switches.
#include "ShellFixture.h"

#include "platform/forms/Controls.h"
#include "shell/AboutBox.h"
#include "shell/Notes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

// Fixture for the tests that open the notes editor or the about window. Both windows are reached
// through shared pointers that the tests read after a menu handler has run, so each test has to
// leave them null for the next one.
class NotesTest : public ShellTest {
protected:
    // Both windows go before ShellTest::TearDown() runs, and the pointers are reset so that a
    // later test cannot meet a dangling one. Deleting a null pointer does nothing, so a test that
    // opened just one of the windows, or neither, ends the same way.
    void TearDown() override {
        delete Notes;
        Notes = nullptr;
        delete AboutBox;
        AboutBox = nullptr;
        ShellTest::TearDown();
    }
};

// The notes are put straight into the model, which leaves ProjectSaved true. The editor joins the
// list with line breaks, so {"one", "two"} shows as "one\ntwo", and OK with that same text must
// change neither the saved flag nor the title.
TEST_F(NotesTest, ConfirmingWithoutAChangeLeavesTheProjectAlone) {
    auto& f = MakeWithProject();
    f.Model.Header.Notes = {"one", "two"};
    f.Anteckningar1Click();
    EXPECT_EQ(Notes->Memo2->toPlainText(), "one\ntwo");
    forms::Click(*Notes, "OkBtn");
    EXPECT_TRUE(f.Model.ProjectSaved);
    EXPECT_EQ(f.windowTitle().toStdString(), Msg(139));
}

// Change() marks the project before the editor opens, and the title is kept from that moment. The
// title after OK is compared with this copy, so a second mark would show as a difference.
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
    // One typed line plus two clicks on the date button give 1 + 2 = 3 entries. The two date lines
    // are compared with each other, so the test does not depend on the day it runs or on the
    // date's format.
    ASSERT_EQ(f.Model.Header.Notes.size(), 3u);
    EXPECT_EQ(f.Model.Header.Notes[0], "new line");
    EXPECT_EQ(f.Model.Header.Notes[1], f.Model.Header.Notes[2]);
}

// Cancel must leave both the model's list and the saved flag alone. The second showing has to fill
// the editor from the model again: if it kept the old text, "dropped" would reappear, and the OK
// that follows would store it.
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
    // The tick is brought in line with the editor when the menu is about to show. The test emits
    // that signal itself, so no menu has to be opened on screen.
    emit Notes->PopupMenu1->aboutToShow();
    EXPECT_TRUE(Notes->WordWrap->isChecked()); // wraps at start
    Notes->WordWrap->trigger();
    EXPECT_EQ(Notes->Memo2->lineWrapMode(), QPlainTextEdit::NoWrap);
    // A second emission after the switch checks the refresh in the other direction: the editor no
    // longer wraps, so the tick must be off.
    emit Notes->PopupMenu1->aboutToShow();
    EXPECT_FALSE(Notes->WordWrap->isChecked());
    Notes->close();
}

TEST_F(NotesTest, AboutShowsTheVersionWithoutTheBuild) {
    auto& f = Make();
    // The expectation is set before Om1Click() opens the window. Its callback compares the whole
    // label, so a fourth number after 3.2.17 would fail, and then it presses OK to close the
    // window.
    Script().ExpectForm("AboutBox", [](forms::Form& about) {
        EXPECT_EQ(forms::Find<QLabel>(about, "Label2").text(), "Version: 3.2.17");
        forms::Click(about, "OKButton");
    });
    f.Om1Click();
}

// The window is built on the stack and not shown. That is why the checks use isHidden(), which
// tells whether a widget was hidden explicitly; isVisible() would be false for the children of an
// unshown window in any case.
TEST_F(NotesTest, AboutPictureNeedsAllThreeModifiers) {
    TAboutBox about;
    // Sends a left button press with the given modifiers to Label1. sendEvent() delivers at once,
    // so the result can be read on the next line without an event loop.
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
    // The timer's handler is called directly, so the test does not wait for the interval. It must
    // bring the panel back, hide the picture and stop the timer.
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
    // The pattern is anchored at both ends, so the panel must hold just the date and time:
    // "2026-01-31; 09:05" matches, while a text with seconds does not.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}; \\d{2}:\\d{2}$").match(text).hasMatch())
        << text.toStdString();
    // A marker text replaces the clock. If the handler wrote to the panel while StartingUp is set,
    // "kept" would be gone.
    f.StatusPanel[3]->setText("kept");
    StartingUp = true; // still starting: nothing
    f.Timer1Timer();
    EXPECT_EQ(f.StatusPanel[3]->text(), "kept");
}

// The expected values also fix the starting ones: ShowUnconWarn and ShowWelcome begin true and
// turn false at the first flip, while Manuelltnamn begins false. The welcome switch is called as a
// method, and the tick of its menu item must still follow.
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
    // The hidden grid item: on at start, each click flips the flag and its tick.
    QAction* grid = f.Action("visagrid");
    EXPECT_TRUE(f.ShowGridWhileMoving);
    EXPECT_TRUE(grid->isChecked());
    grid->setVisible(true);
    grid->trigger();
    EXPECT_FALSE(f.ShowGridWhileMoving);
    EXPECT_FALSE(grid->isChecked());
    grid->trigger();
    EXPECT_TRUE(f.ShowGridWhileMoving);
    EXPECT_TRUE(grid->isChecked());
}

// Four user plot windows and a result table: the Window menu's items reach them all.
class WindowMenuTest : public ShellTest {
protected:
    // Makes a shown window owned by the form, so the form must exist first. Qt::Window makes it a
    // window of its own; without the flag, a widget with a parent would be placed inside the form.
    QWidget* NewWindow(const char* name) {
        auto* w = new QWidget(form.get(), Qt::Window);
        w->setObjectName(name);
        w->show();
        return w;
    }
    // Triggers a menu item by name. QAction::trigger() does nothing on a disabled action, so the
    // enabled check keeps a disabled item from passing as one without effect. A failed ASSERT
    // leaves this helper, not the test that called it.
    void Trigger(const char* item) {
        QAction* a = form->Action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
};

TEST_F(WindowMenuTest, MinimiseRestoreAndCloseAllThroughTheMenu) {
    auto& f = MakeWithProject();
    // A QPointer turns null when its widget is destroyed. The checks after closing use this to
    // tell a deleted window from a hidden one.
    QPointer<QWidget> table = NewWindow("FrekvensVTabell");
    f.ResultWindows.emplace_back(table);
    std::vector<QPointer<QWidget>> plots;
    // emplace_back() returns the new element, so each window enters both lists in one step. The
    // local list still watches the windows after PlotWindows has been emptied.
    for (const char* name : {"Plot1", "Plot2", "Plot3", "Plot4"})
        f.PlotWindows.emplace_back(plots.emplace_back(NewWindow(name)));
    plots[3]->hide(); // closed by the user earlier: left alive, dropped from the list
    // A closed spectrum window keeps the minimised state it is created with.
    QPointer<QWidget> spectrum = NewWindow("TransVFreq");
    spectrum->setWindowState(Qt::WindowMinimized);
    spectrum->hide();
    f.ResultWindows.emplace_back(spectrum);

    Trigger("Minimeraallaresultatochplottfnster1");
    EXPECT_TRUE(table->windowState() & Qt::WindowMinimized);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(plots[i]->windowState() & Qt::WindowMinimized) << i;
    // A closed window is left alone: a change of its state would bring it back.
    EXPECT_EQ(plots[3]->windowState(), Qt::WindowNoState);

    Trigger("terstllallaresultatochplottfnster1");
    EXPECT_FALSE(table->windowState() & Qt::WindowMinimized);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(plots[i]->windowState() & Qt::WindowMinimized) << i;
    // Restoring acts on the open windows alone. The hidden spectrum window keeps its minimised
    // state, and neither it nor the hidden plot may come back on screen.
    EXPECT_EQ(spectrum->windowState(), Qt::WindowMinimized);
    EXPECT_FALSE(spectrum->isVisible());
    EXPECT_FALSE(plots[3]->isVisible());

    Trigger("Stngallaplotfnster1");
    // Deletions posted by deleteLater() wait for an event loop, and none runs here. They are
    // delivered by hand, for all receivers, before the pointers are tested for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(table.isNull()); // a result window is only hidden
    EXPECT_FALSE(table->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(plots[i].isNull()) << i;
    // The plot that was already hidden is not deleted, yet it leaves the list with the other
    // three. ResultWindows keeps both its entries, the table and the spectrum.
    EXPECT_FALSE(plots[3].isNull());
    EXPECT_TRUE(f.PlotWindows.empty());
    EXPECT_EQ(f.ResultWindows.size(), 2u);
    EXPECT_FALSE(spectrum->isVisible());
}

TEST_F(WindowMenuTest, WithoutWindowsTheItemsDoNothing) {
    auto& f = MakeWithProject();
    // Counted once the form and project are there, so a difference at the end can come from the
    // three items alone. Nothing may be created, and the main window itself must not be minimised.
    const int windows = QApplication::topLevelWidgets().size();
    for (const char* item : {"Minimeraallaresultatochplottfnster1",
                             "terstllallaresultatochplottfnster1", "Stngallaplotfnster1"})
        Trigger(item);
    EXPECT_TRUE(f.PlotWindows.empty());
    EXPECT_TRUE(f.ResultWindows.empty());
    EXPECT_FALSE(f.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// Pictures and prints start where the user keeps files: the project's folder,
// else the documents folder; never the program's or the private working folder.
TEST_F(ShellTest, UserFilesStartInTheProjectFolderElseTheDocuments) {
    // An untitled project has no folder of its own, so the fallback must be an existing folder,
    // and the print file gets the fixed name drawing.pdf.
    auto& f = MakeWithProject();
    const fs::path untitled = f.UserFilesFolder();
    EXPECT_TRUE(fs::is_directory(untitled)) << untitled;
    EXPECT_NE(untitled, f.ProgramFolder);
    EXPECT_NE(untitled, f.BinFolder);
    EXPECT_EQ(f.PrintFile(), untitled / "drawing.pdf");

    fs::create_directories(root / "work");
    // Once the project has a file, both answers derive from its path: work/mast.pro gives the
    // folder work and the print file work/mast.pdf.
    f.Model.CurrentProjectFile = (root / "work" / "mast.pro").string();
    f.Model.ProjectUntitled = false;
    EXPECT_EQ(f.UserFilesFolder(), root / "work");
    EXPECT_EQ(f.PrintFile(), root / "work" / "mast.pdf");

    // The recovery copy lies in the working folder: not offered.
    f.Model.CurrentProjectFile = (f.BinFolder / "backup.pro").string();
    // ProjectUntitled is still false here, so it is the file's place in BinFolder that brings back
    // the fallback folder.
    EXPECT_EQ(f.UserFilesFolder(), untitled);

    // Without a printer the set-up shows the PDF writer printing uses.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // The path is set back to the user's project, since the step above left it in the working
        // folder. This part runs just where no printer is installed.
        f.Model.CurrentProjectFile = (root / "work" / "mast.pro").string();
        Script().ExpectPrintSetup().Accept([&](QPrinter& p) {
            EXPECT_EQ(p.outputFormat(), QPrinter::PdfFormat);
            EXPECT_EQ(p.outputFileName().toStdString(), (root / "work" / "mast.pdf").string());
        });
        f.Action("Skrivarinstllningar1")->trigger();
    }
}
