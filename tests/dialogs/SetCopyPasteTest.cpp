// The copy and paste dialogs through the main window's commands: copy, paste,
// the refusals that leave the model as it was, the size question, and the
// clipboard files.
#include "dialogs/SetCopy.h"
#include "dialogs/SetPaste.h"
#include "model/ObjectCopy.h"
#include "model/ProjectFile.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/CloseWays.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <fstream>
#include <sys/stat.h>

namespace {

// Drives copying and pasting of zones and units on a small model built in SetUp: an outer zone
// holding Box, which has a unit and a cable, and the smaller zone Small. Copying fills the text in
// SetCopy->Clipboard, and pasting reads that text and adds a renamed object to the chosen zone.
// Answers for dialogs, messages and file choosers are queued on the script before the menu action
// is triggered, as the action runs them to their end. Refusals and cancels are checked by
// comparing the whole project text before and after.
class SetCopyPasteTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        // Counting calls in place of drawing lets a test see that a paste asked for a new picture.
        form->CanvasRedraw = [this] { ++redraws; };
        // Zones and units get different folders so that the file test can tell which one a chooser
        // was opened in.
        form->PathModulesZone = (root / "zon").string() + "/";
        form->PathModulesFunit = (root / "fen").string() + "/";
        Project& p = form->Model;
        p.ZoneList.clear();
        p.ZoneList.emplace_back(p, 0, 0, 1000, 1000, 1000, -1);
        p.ZoneList[0].Name = "Outer";
        zon box(p, 0, 100, 300, 900, 300, 0);
        box.Name = "Box";
        box.addEport(p, 1, 400, 800);
        fenhet radio(p, 0, 150, 100, 850, 100, 1);
        radio.Name = "Radio";
        radio.addEport(p, 3, 250, 800);
        box.FunctionUnits.push_back(radio);
        // The cable runs from Radio's port at 250, 800 to Box's own port at 400, 800, the same two
        // points as its route. Owner2 is Box's index in ZoneList, 1, and so has to be renumbered
        // when Box is pasted at another index.
        senhet cable(p, 0, 0, 1, false);
        cable.Name = "Lead";
        cable.Owner2 = 1;
        cable.Port2 = 1;
        cable.OnZone2 = true;
        cable.LineColor = 255;
        cable.RoutePoints = {xypoint(250, 800), xypoint(400, 800)};
        box.Cables.push_back(cable);
        p.ZoneList.push_back(box);
        p.ZoneList.emplace_back(p, 0, 600, 100, 900, 100, 0);
        p.ZoneList[2].Name = "Small";
        // Parent and child links are both set by hand: Box and Small name zone 0 as their parent,
        // and zone 0 lists them as 1 and 2.
        p.ZoneList[0].ChildZones = {1, 2};
        // A known start value lets tests check which number a pasted port receives and that a
        // refused paste uses none.
        p.NodeCounter = 10;
        // Clearing the mark after the model is built makes Modified() report only what the tested
        // commands did.
        form->SetModified(false, false);

        SetCopy = forms::Create<TSetCopy>();
        SetPaste = forms::Create<TSetPaste>();
        AttachCopyAndPaste(*form);
    }
    void TearDown() override {
        // Both dialogs are deleted before the base fixture is torn down, and the pointers are
        // cleared so that no stale address reaches the next test.
        delete SetCopy, SetCopy = nullptr;
        delete SetPaste, SetPaste = nullptr;
        ShellTest::TearDown();
    }

    Project& Model() { return form->Model; }
    bool Modified() { return !Model().ProjectSaved; }
    static QStringList Rows(const QListWidget& list) {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i)
            rows << list.item(i)->text();
        return rows;
    }
    // Copies list row `row` of kind `kind` through "Copy..." and closes the dialog.
    void Copy(int kind, int row) {
        // The kind is set and the list refilled before the row is chosen, since a row means
        // something different for each kind: row 0 is Box for kind 0 and Radio for kind 1.
        Script().ExpectForm<TSetCopy>([=](TSetCopy& d) {
            d.Combo->setCurrentIndex(kind);
            d.ComboChange();
            d.ListBox1->setCurrentRow(row);
            forms::Click(d, "OKBtn");
            forms::Click(d, "Button2");
        });
        form->Action("Kopiera1")->trigger();
    }
    // Runs the paste dialog: chooses `target` (-1: none) and presses Paste;
    // `then` answers what follows inside the dialog.
    void ExpectPaste(int target, std::function<void(TSetPaste&)> then = {}) {
        // This only queues the handler; the caller still has to trigger the paste command. The
        // captures are by value because the handler runs after this function has returned and its
        // parameters are gone.
        Script().ExpectForm<TSetPaste>([=](TSetPaste& d) {
            d.ListBox1->setCurrentRow(target);
            forms::Click(d, "Button1");
            if (then)
                then(d);
        });
    }

    int redraws = 0;
};

TEST_F(SetCopyPasteTest, CopyEnablesPasteAndPasteAddsTheZoneToTheTarget) {
    // Paste starts disabled and becomes available only after something was copied.
    EXPECT_TRUE(form->Action("Kopiera1")->isEnabled());
    EXPECT_FALSE(form->Action("Klistrain1")->isEnabled());
    Script().ExpectForm<TSetCopy>([](TSetCopy& d) {
        // The outermost zone cannot be copied; units are listed with their zone.
        EXPECT_EQ(Rows(*d.ListBox1), (QStringList{"Box", "Small"}));
        EXPECT_EQ(d.Label3->text(), "No object in clipboard");
        EXPECT_FALSE(d.Label4->isVisibleTo(&d));
        forms::Click(d, "OKBtn"); // nothing selected: nothing copied
        EXPECT_TRUE(d.Clipboard.empty());
        d.Combo->setCurrentIndex(1);
        d.ComboChange();
        EXPECT_EQ(Rows(*d.ListBox1), (QStringList{"Radio in Box"}));
        d.Combo->setCurrentIndex(0);
        d.ComboChange();
        d.ListBox1->setCurrentRow(0);
        forms::Click(d, "OKBtn");
        EXPECT_TRUE(d.isVisible()); // copying leaves the dialog open
        EXPECT_EQ(d.Label3->text(), "Clipboard contains: Zone");
        EXPECT_EQ(d.Label4->text(), "Original name: Box");
        EXPECT_TRUE(d.Label4->isVisibleTo(&d));
        forms::Click(d, "Button2");
    });
    form->Action("Kopiera1")->trigger();
    EXPECT_TRUE(form->Action("Klistrain1")->isEnabled());
    // Eight characters cover two lines of three each, line ends included, and the first two
    // letters of the name.
    EXPECT_EQ(SetCopy->Clipboard.substr(0, 8), "0\r\n1\r\nBo");
    EXPECT_FALSE(Modified());

    // The target list includes the outer zone, unlike the copy list, so here a row equals the
    // index in ZoneList and 2 is Small. These checks run after Paste was clicked and the size
    // question answered.
    ExpectPaste(2, [](TSetPaste& d) {
        EXPECT_EQ(Rows(*d.ListBox1), (QStringList{"Outer", "Box", "Small"}));
        EXPECT_EQ(d.Label3->text(), "Clipboard contains: Zone");
        EXPECT_EQ(d.Label4->text(), "Original name: Box");
    });
    // Box (300 wide) does not fit in Small (100): Yes grows Small to 315.
    Script()
        .ExpectMessage()
        .WithCaption("Confirm paste")
        .Containing("too large")
        .Answer(forms::mrYes);
    // Earlier steps may have redrawn too, so the count is taken right before the command.
    const int before = redraws;
    form->Action("Klistrain1")->trigger();
    ASSERT_EQ(Model().ZoneList.size(), 4u);
    // The copy is appended, so it has index 3 and the existing indices stay valid. Its cable's
    // Owner2 must follow from 1 to 3, or the copy's cable would end on the original Box.
    const zon& pasted = Model().ZoneList[3];
    EXPECT_EQ(pasted.Name, "Copy of Box");
    EXPECT_EQ(pasted.ParentZone, 2);
    EXPECT_EQ(pasted.Cables[0].LineColor, 255);
    EXPECT_EQ(pasted.Cables[0].Owner2, 3);
    EXPECT_EQ(Model().ZoneList[2].Width, 315);
    EXPECT_EQ(Model().ZoneList[2].ChildZones, (std::vector<int>{3}));
    EXPECT_TRUE(Modified());
    EXPECT_GT(redraws, before);
}

TEST_F(SetCopyPasteTest, DoubleClickCopiesOrPastesAndClosesWithOk) {
    // The handler is called directly and the dialog shown without the menu, so that the result of
    // ShowModal can be checked.
    Script().ExpectForm<TSetCopy>([](TSetCopy& d) {
        d.ListBox1->setCurrentRow(1);
        d.ListBox1DblClick();
    });
    EXPECT_EQ(SetCopy->ShowModal(), forms::mrOk);
    EXPECT_EQ(DescribeClipboard(SetCopy->Clipboard).Name, "Small");
    EXPECT_TRUE(form->Action("Klistrain1")->isEnabled());

    Script().ExpectForm<TSetPaste>([](TSetPaste& d) {
        // Row 1 is Box in this list, although the same row meant Small in the copy list. Small is
        // 100 wide and Box 300, so it fits and no size question is queued.
        d.ListBox1->setCurrentRow(1);
        d.ListBox1DblClick();
    });
    EXPECT_EQ(SetPaste->ShowModal(), forms::mrOk);
    ASSERT_EQ(Model().ZoneList.size(), 4u);
    EXPECT_EQ(Model().ZoneList[3].Name, "Copy of Small");
    EXPECT_EQ(Model().ZoneList[3].ParentZone, 1);

    // Also after a refusal the double click closes the dialog.
    SetCopy->Clipboard = "1\r\n";
    // The form and the message are both queued before ShowModal; the message comes up while the
    // double click is being handled.
    Script().ExpectForm<TSetPaste>([](TSetPaste& d) {
        d.ListBox1->setCurrentRow(0);
        d.ListBox1DblClick();
    });
    Script().ExpectMessage().WithCaption("Error !").WithText("Clipboard contains no valid object");
    EXPECT_EQ(SetPaste->ShowModal(), forms::mrOk);
    EXPECT_EQ(Model().ZoneList.size(), 4u);
}

TEST_F(SetCopyPasteTest, RefusedPastesLeaveModelAndTargetUnchanged) {
    Copy(0, 0);
    const std::string valid = SetCopy->Clipboard;
    // The formatted text serves as a snapshot of the model, so a change to anything it holds shows
    // up in one comparison.
    const std::string model = FormatProjectFile(Model());

    // No target chosen: message 333, the dialog stays open.
    ExpectPaste(-1, [](TSetPaste& d) {
        EXPECT_TRUE(d.isVisible());
        // A refused paste leaves the dialog up, so the handler has to close it or the command
        // would not return.
        forms::Click(d, "Button2");
    });
    Script().ExpectMessage().WithCaption("Error !").WithText(
        "You have to select a target zone before paste can be done");
    form->Action("Klistrain1")->trigger();

    // Texts the whole-text check refuses with message 554, the dialog open.
    const std::string cut = valid.substr(0, valid.size() / 2);
    // The texts fail in different ways: a unit that stops after its name, a zone cut off halfway,
    // and a first line that is not a number. The valid zone starts correctly, so the cut one is
    // caught only by checking past the beginning.
    for (const std::string& text : {std::string("1\r\nRadio\r\n"), cut, std::string("x\r\n")}) {
        // Twelve characters are enough to tell the rounds apart without printing half a zone on
        // failure.
        SCOPED_TRACE(text.substr(0, 12));
        SetCopy->Clipboard = text;
        ExpectPaste(0, [](TSetPaste& d) {
            EXPECT_TRUE(d.isVisible());
            forms::Click(d, "Button2");
        });
        Script().ExpectMessage().WithCaption("Error !").WithText(
            "Clipboard contains no valid object");
        form->Action("Klistrain1")->trigger();
        EXPECT_EQ(FormatProjectFile(Model()), model);
        EXPECT_FALSE(Modified());
    }

    // No to the size question: nothing added, the target keeps its size.
    SetCopy->Clipboard = valid;
    // Box is too wide for Small, which is what brings up the question; no further click is queued
    // after No.
    ExpectPaste(2);
    Script().ExpectMessage().WithCaption("Confirm paste").Answer(forms::mrNo);
    form->Action("Klistrain1")->trigger();
    EXPECT_EQ(FormatProjectFile(Model()), model);
    // The counter is compared by itself as well: a paste that handed out node numbers before
    // asking would have moved it past 10.
    EXPECT_EQ(Model().NodeCounter, 10);
    EXPECT_FALSE(Modified());
}

// Cancel, Esc and the close box of both dialogs with a row chosen: nothing is
// copied or pasted, the project text stays byte for byte and unmarked.
TEST_F(SetCopyPasteTest, EveryWayOfClosingLeavesProjectAndClipboard) {
    const std::string model = FormatProjectFile(Model());
    for (const testsupport::CloseWay& way : testsupport::CancelWays("Button2")) {
        SCOPED_TRACE(way.name);
        Script().ExpectForm<TSetCopy>([&way](TSetCopy& d) {
            // A row is chosen first, so that closing is the only reason why nothing gets copied.
            d.ListBox1->setCurrentRow(0);
            way.close(d);
        });
        form->Action("Kopiera1")->trigger();
        EXPECT_TRUE(SetCopy->Clipboard.empty());
        EXPECT_FALSE(form->Action("Klistrain1")->isEnabled());
    }
    // The second half needs a filled clipboard, as the paste command was disabled until now.
    Copy(0, 0);
    const std::string clipboard = SetCopy->Clipboard;
    for (const testsupport::CloseWay& way : testsupport::CancelWays("Button2")) {
        SCOPED_TRACE(way.name);
        Script().ExpectForm<TSetPaste>([&way](TSetPaste& d) {
            d.ListBox1->setCurrentRow(0);
            way.close(d);
        });
        form->Action("Klistrain1")->trigger();
        EXPECT_EQ(FormatProjectFile(Model()), model);
        EXPECT_FALSE(Modified());
        EXPECT_EQ(SetCopy->Clipboard, clipboard);
        // A dialog that never opened would also leave the model unchanged, so each round must
        // prove that its handler ran.
        Script().VerifyAllConsumed();
    }
}

TEST_F(SetCopyPasteTest, ClipboardSavedToAFileAndPastedFromIt) {
    // Nothing to save yet.
    Script().ExpectForm<TSetCopy>([](TSetCopy& d) {
        // The clipboard is still empty, so this press must end in the error message and not in a
        // file chooser.
        forms::Click(d, "Button1");
        forms::Click(d, "CancelBtn");
    });
    Script().ExpectMessage().WithCaption("Error !").WithText("There is no object in clipboard");
    form->Action("Kopiera1")->trigger();

    // A unit copy is offered as a ".fen" named after the unit, in the unit folder.
    const std::string file = Path("radio.zon"); // the extension does not decide the kind
    Script().ExpectForm<TSetCopy>([](TSetCopy& d) {
        d.Combo->setCurrentIndex(1);
        d.ComboChange();
        d.ListBox1->setCurrentRow(0);
        forms::Click(d, "OKBtn");
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    Script()
        .ExpectSaveFile()
        .InFolder(form->PathModulesFunit)
        .WithFileName("Radio")
        .WithFilter("Zone (*.zon)|*.zon|Functional unit (*.fen)|*.fen")
        .Answer(file);
    form->Action("Kopiera1")->trigger();
    std::string saved, error;
    ASSERT_TRUE(base::ReadFile(file, saved, error)) << error;
    // The file holds exactly the clipboard text, with nothing added or converted, which lets
    // loading put it straight back.
    EXPECT_EQ(saved, SetCopy->Clipboard);

    // Loaded through "Paste zone from file...": a unit, pasted into Small.
    SetCopy->Clipboard.clear();
    Script()
        .ExpectOpenFile()
        .InFolder(form->PathModulesZone)
        .WithFilter("Zone (*.zon)|*.zon|Functional unit (*.fen)|*.fen|All files (*.*)|*.*")
        .Answer(file);
    ExpectPaste(2, [](TSetPaste& d) {
        EXPECT_EQ(d.Label3->text(), "Clipboard contains: Functional unit");
        // The kind is 1, a unit, although both the menu command and the file's extension speak of
        // a zone; the content decides.
        EXPECT_EQ(d.PasteKind, 1);
    });
    form->Action("Klistrainfrnfil1")->trigger();
    EXPECT_EQ(SetCopy->Clipboard, saved);
    ASSERT_EQ(Model().ZoneList[2].FunctionUnits.size(), 1u);
    const fenhet& unit = Model().ZoneList[2].FunctionUnits[0];
    EXPECT_EQ(unit.Name, "Copy of Radio");
    // The unit lands 10 from each of Small's own coordinates, 600 + 10 and 900 - 10. Its port
    // takes 10, the counter's value from SetUp.
    EXPECT_EQ(unit.X, 610);
    EXPECT_EQ(unit.Y, 890);
    EXPECT_EQ(unit.Ports[0].NodeNumber, 10);
    EXPECT_TRUE(form->Action("Klistrain1")->isEnabled());

    // A file that cannot be read (a pipe) says so and keeps the clipboard.
    ASSERT_EQ(::mkfifo(Path("pipe.fen").c_str(), 0600), 0);
    // No paste dialog is queued, because a failed load has to stop before one is shown.
    Script().ExpectOpenFile().Answer(Path("pipe.fen"));
    Script().ExpectMessage().WithCaption("Error !").Containing(
        "pipe.fen: it is not a regular file");
    form->Action("KlistrainFenhetfrnfil1")->trigger();
    EXPECT_EQ(SetCopy->Clipboard, saved);
}

} // namespace
