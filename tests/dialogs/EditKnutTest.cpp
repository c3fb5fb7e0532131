// The junction editor through its handlers: terminal count, wiring through the
// cable connection dialog, Cancel back to the snapshot, deletion.
#include "EditorFixture.h"

#include "dialogs/EditKnut.h"
#include "dialogs/EditPort.h"
#include "model/Deletion.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using namespace edtest;

// Runs the junction editor on the first junction of the first zone, with a new editor for each
// test. Show scripts the form, passes it to the test's own steps and closes it with the named
// button, so one test can open the same editor several times. Edits reach the model while the form
// is open, and the tests compare the junction before, during and after. The wiring dialog is
// replaced by the TEditPort::CableConnection hook, which receives the request and may change the
// junction's table itself.
class EditKnutTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor = forms::Create<TEditKnut>();
        editor->ZoneIndex = 0;
        editor->JunctionIndex = 0;
    }
    void TearDown() override {
        // The fixture owns the editor and deletes it before the base class takes down what the
        // editor was created on.
        delete editor;
        // The hook is static and outlives the test. The lambdas set below capture locals by
        // reference, which would dangle in the next test.
        TEditPort::CableConnection = nullptr;
        EditorTest::TearDown();
    }
    // Looks the junction up on each call, so no reference is kept across changes to the list. It
    // needs at least one junction, so it can't be used after the deletion at the end of the last
    // test.
    knut& J() { return Zone().Junctions[0]; }
    // Shows the editor, runs `work` in it and closes it with `button`.
    int Show(std::function<void(TEditKnut&)> work, const char* button) {
        Script().ExpectForm<TEditKnut>([&](TEditKnut& d) {
            work(d);
            // Null when the steps close the form themselves, as a confirmed deletion does.
            if (button)
                forms::Click(d, button);
        });
        return editor->ShowModal();
    }
    static QStringList InfoLines(TEditKnut& d) { return d.Info->toPlainText().split('\n'); }

    TEditKnut* editor = nullptr;
};

TEST_F(EditKnutTest, ANewJunctionGetsOneTerminalAndKeepsItAfterCancel) {
    ASSERT_EQ(J().Connections.sizeY(), 0);
    Show(
        [](TEditKnut& d) {
            EXPECT_EQ(InfoLines(d),
                      (QStringList{"Belongs to zone: Outer zone", "Number of connected cables: 0",
                                   "Number of connections: 1"}));
            EXPECT_FALSE(d.ConnectionBtn->isEnabled());
            EXPECT_EQ(d.namned->text(), "J1");
        },
        "CancelBtn");
    // The first terminal is added on opening and is not an edit, so Cancel does not take it away.
    EXPECT_EQ(J().Connections.sizeY(), 1);
}

TEST_F(EditKnutTest, CancelGivesBackTheSnapshotAndOkKeepsTheEdits) {
    // The table is indexed by wire, terminal and cable end: here 2 wires, 3 terminals and 1 end.
    J().Connections = Numbered(2, 3, 1);
    J().FontSize = 9;
    const knut before = J();
    // Cancel goes first: it restores the junction, so the OK pass starts from the same state and
    // before fits both passes.
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        redraws = 0;
        Show(
            [&](TEditKnut& d) {
                d.namned->setText("Terminal block");
                EXPECT_EQ(J().Name, "Terminal block"); // live on the canvas
                EXPECT_GT(redraws, 0);
                // Going from 3 terminals to 2 drops the third one's wiring for good. Going back to
                // 3 adds an empty terminal and does not bring the old cells back.
                d.PlintUpDown->setValue(2);
                EXPECT_EQ(d.PlintSize->text(), "2");
                EXPECT_EQ(InfoLines(d)[2], "Number of connections: 2");
                d.PlintUpDown->setValue(3);
                // Terminal 3 came back empty; terminals 1 and 2 kept their wiring.
                for (int i = 1; i <= 2; ++i) {
                    EXPECT_EQ(J().Connections(i, 3, 1), 0);
                    EXPECT_EQ(J().Connections(i, 2, 1), before.Connections(i, 2, 1));
                }
            },
            button);
        if (std::string(button) == "CancelBtn") {
            EXPECT_EQ(J(), before);
        } else {
            EXPECT_EQ(J().Name, "Terminal block");
            EXPECT_EQ(J().Connections(1, 3, 1), 0);
            EXPECT_EQ(J().FontSize, 9);
        }
    }
}

TEST_F(EditKnutTest, ConnectedCablesAndTheConnectionButton) {
    senhet loop = PortToJunction("loop", 4, 1, 0);
    // The cable already ends at this junction with its second end. Moving the first end there too
    // makes a loop that touches the junction twice.
    loop.OnZone1 = true;
    loop.AtJunction1 = true;
    loop.Junction1 = 0;
    Zone().Cables.push_back(loop);
    Show(
        [](TEditKnut& d) {
            EXPECT_EQ(InfoLines(d)[1], "Number of connected cables: 1"); // once, two ends
            EXPECT_FALSE(d.ConnectionBtn->isEnabled());                  // no connection dialog yet
            EXPECT_FALSE(d.ConnectionBtn->toolTip().isEmpty());
            EXPECT_TRUE(d.utseende->isEnabled());
        },
        "CancelBtn");
    // Set between two showings of the same editor: the button's state is worked out anew each time
    // the form opens.
    TEditPort::CableConnection = [](CableConnectionRequest&) { return int(forms::mrCancel); };
    Show([](TEditKnut& d) { EXPECT_TRUE(d.ConnectionBtn->isEnabled()); }, "CancelBtn");
}

TEST_F(EditKnutTest, ConnectionFitsTheTableAndACancelledDialogKeepsOnlyTheFit) {
    Zone().Cables.push_back(PortToJunction("a", 2, 1, 0));
    Zone().Cables.push_back(PortToJunction("b", 4, 2, 0));
    // Too small on purpose: 1 wire by 2 terminals by 1 end, where the two cables need 3 by 2 by 2.
    J().Connections = Numbered(1, 2, 1);
    CableConnectionRequest seen;
    // Captured by reference, so the steps below can switch the dialog's answer between two clicks.
    int answer = forms::mrCancel;
    TEditPort::CableConnection = [&](CableConnectionRequest& r) {
        seen = r;
        // This is the last cell of the fitted table. It exists only because the editor resizes the
        // table before it calls the hook.
        Zone().Junctions[0].Connections(3, 2, 2) = 7;
        return answer;
    };
    Show(
        [&](TEditKnut& d) {
            d.PlintUpDown->setValue(2);
            // The warning appears because the click changes the table's size, and it must be
            // queued before that click.
            Script().ExpectMessage().WithCaption(Msg(3)).WithText(Msg(754)).WithIcon(
                forms::Icon::Warning);
            forms::Click(d, "ConnectionBtn");
            // W = 4 - 1 from the wider cable, T = 2, K = 2 cable ends.
            ASSERT_EQ(J().Connections.sizeX(), 3);
            EXPECT_EQ(J().Connections.sizeZ(), 2);
            EXPECT_EQ(J().Connections(1, 2, 1), 2); // old entry kept
            EXPECT_EQ(J().Connections(3, 2, 2), 0); // the dialog's change undone
            answer = forms::mrOk;
            forms::Click(d, "ConnectionBtn"); // the size fits now: no message
            EXPECT_EQ(J().Connections(3, 2, 2), 7);
        },
        "OKBtn");
    // One entry per cable end, in cable order. Both are End2 because PortToJunction puts the
    // second end at the junction.
    EXPECT_EQ(seen.SelCable, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen.CableEnd, (std::vector<std::string>{"End2", "End2"}));
    EXPECT_EQ(seen.TerminalNames, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(seen.TerminalCount, 2);
    EXPECT_EQ(seen.JunctionIndex, 0);
    // A unit and port index of -1 mark the request as one for a junction.
    EXPECT_EQ(seen.UnitIndex, -1);
    EXPECT_EQ(seen.PortIndex, -1);
}

TEST_F(EditKnutTest, ConnectionRefusesWithoutCablesOrWires) {
    int shown = 0;
    TEditPort::CableConnection = [&](CableConnectionRequest&) {
        ++shown;
        return int(forms::mrOk);
    };
    Show(
        [&](TEditKnut& d) {
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(173));
            // Calls the handler directly, so the refusal is reached whether or not the button is
            // enabled.
            d.ConnectionBtnClick();
        },
        "CancelBtn");
    // One stored wire is only the reference, which leaves 1 - 1 = 0 wires to connect.
    Zone().Cables.push_back(PortToJunction("bare", 1, 1, 0));
    Show(
        [&](TEditKnut& d) {
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(757));
            forms::Click(d, "ConnectionBtn");
        },
        "CancelBtn");
    // Both refusals come before the hook is called.
    EXPECT_EQ(shown, 0);
}

TEST_F(EditKnutTest, DeleteAsksAndOnlyYesClosesWithTheRequest) {
    Zone().Cables.push_back(PortToJunction("a", 3, 1, 0));
    EXPECT_EQ(Show(
                  [&](TEditKnut& d) {
                      // Renamed first, so the question must quote the name as edited, not the one
                      // the form opened with.
                      d.namned->setText("Block 7");
                      Script()
                          .ExpectMessage()
                          .WithCaption(Msg(6))
                          .WithText("Delete junction 'Block 7' ?")
                          .WithIcon(forms::Icon::Question)
                          .Answer(forms::mrNo);
                      forms::Click(d, "DeleteBtn");
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_FALSE(d.DeleteRequested);
                      Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
                      forms::Click(d, "DeleteBtn");
                  },
                  nullptr),
              forms::mrOk);
    EXPECT_TRUE(editor->DeleteRequested);
    // The caller deletes through the deletion service: the cable goes with it.
    DeleteJunction(Model(), 0, 0);
    EXPECT_TRUE(Zone().Junctions.empty());
    EXPECT_TRUE(Zone().Cables.empty());
}

} // namespace
