// The cable connection editor opened by its callers, the port and junction
// editors, with the mouse forwarded to its real handlers and the boxes
// answered by the script.
#include "EditorFixture.h"

#include "common/NumEdit.h"
#include "dialogs/EditAnslutNew.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditPort.h"
#include "shield/ShieldCon.h"
#include "tests/model/CableSamples.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using namespace edtest;
using cablesamples::ScreenedCable;

// Joins the real editors as the program does: the port or junction editor sends a request through
// the hook, and the shared connection editor answers it. A test scripts the outer editor and works
// in the inner one, then checks the tables of the port or junction and the load values of the
// cable.
class EditAnslutNewTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EditAnslutNew = forms::Create<TEditAnslutNew>();
        // The layout is worked out from the paint box's size, so a fixed window size gives the
        // rows and terminals room and steady places.
        EditAnslutNew->resize(700, 520);
        ShieldCon = forms::Create<TShieldCon>();
        // The hook is static and reaches the form through its global pointer, so TearDown has to
        // clear it again. The junction editor uses it too.
        TEditPort::CableConnection = [](CableConnectionRequest& r) {
            return EditAnslutNew->Open(r);
        };
        port = forms::Create<TEditPort>();
        port->ZoneIndex = 0, port->FunitIndex = 0, port->PortIndex = 0;
        junction = forms::Create<TEditKnut>();
        junction->ZoneIndex = 0, junction->JunctionIndex = 0;
        // The line with the star gives no terminal. The other three give In, Out and Sense, and
        // the editor adds Ref., which makes four.
        P().Circuit = {"* four terminals", "A 1 1 In", "a 2 1 Out", "B 3 1 Sense"};
        // "S" from P1 to the junction, "L" (one wire) with both ends on P1.
        senhet s = PortToJunction("S", 5, 1, 0);
        s.CableData = ScreenedCable();
        s.setConductorCount(1);
        Zone().Cables.push_back(s);
        senhet l = PortToJunction("L", 2, 1, 0);
        // Made as a port-to-junction cable and then turned round: without the junction flags its
        // second end lands on port 1 as well.
        l.OnZone2 = l.AtJunction2 = false;
        l.Junction2 = -1;
        l.Port2 = 1;
        l.CableData = cablesamples::OneWire();
        Zone().Cables.push_back(l);
        form->SetModified(false, false);
    }
    void TearDown() override {
        delete port;
        delete junction;
        delete EditAnslutNew, EditAnslutNew = nullptr;
        delete ShieldCon, ShieldCon = nullptr;
        TEditPort::CableConnection = nullptr;
        EditorTest::TearDown();
    }
    eport& P() { return Zone().FunctionUnits[0].Ports[0]; }
    senhet& S() { return Zone().Cables[0]; }

    // Opens the connection editor from the port editor, runs `work` in it and
    // closes it with `button`; the port editor then closes with `portButton`.
    void FromPort(std::function<void(TEditAnslutNew&)> work, const char* button,
                  const char* portButton = "OKBtn") {
        // The dialogs are scripted from the outside in: the port editor first, and from its
        // callback the box and the connection editor that its button brings up.
        Script().ExpectForm<TEditPort>([&](TEditPort& d) {
            const i3Darray& t = P().OuterConnections;
            // The port editor says that it refits the table when the sizes do not match: 4
            // conductors, 4 terminals and 3 cable ends, one of S and two of L. Once an OK has
            // stored a fitted table, a later call expects no box.
            if (t.sizeX() != 4 || t.sizeY() != 4 || t.sizeZ() != 3)
                Script().ExpectMessage().WithText(Msg(754));
            Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
                work(c);
                forms::Click(c, button);
            });
            forms::Click(d, "ConnectionBtn");
            // Runs after the connection editor has closed, since the click above returns only
            // then.
            forms::Click(d, portButton);
        });
        // The callbacks hold references to this function's arguments; they are used up before it
        // returns because the editor is modal.
        port->ShowModal();
    }
    // A press at the middle of row `row` or terminal `terminal`.
    static void PressRow(TEditAnslutNew& c, int row) {
        // Asked for again at each press, so the point follows the present size of the paint box
        // and the cable shown.
        const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
        c.PBoxMouseDown(Qt::LeftButton, l.LeftX(), l.RowY(row));
    }
    static void PressTerminal(TEditAnslutNew& c, int terminal) {
        const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
        c.PBoxMouseDown(Qt::LeftButton, l.RightX(), l.TerminalY(terminal));
    }
    // Two presses without a release between them: the first starts the line and the second ends
    // it.
    static void Join(TEditAnslutNew& c, int row, int terminal) {
        PressRow(c, row);
        PressTerminal(c, terminal);
    }
    // A press in the middle of the box on the line from `row` to `terminal`.
    static void PressShieldBox(TEditAnslutNew& c, int row, int terminal) {
        const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
        // The box's place comes from the two ends of the line, so it needs the same row and
        // terminal as the join it sits on.
        const ShieldBoxCorners b =
            ShieldBoxOn(l.LeftX(), l.RowY(row), l.RightX(), l.TerminalY(terminal));
        c.PBoxMouseDown(Qt::LeftButton, int((b.FromX + b.ToX) / 2), int((b.FromY + b.ToY) / 2));
    }

    TEditPort* port = nullptr;
    TEditKnut* junction = nullptr;
};

// Follows two joins, one drawn from each side, from the editor's matrix into the port's table.
TEST_F(EditAnslutNewTest, PortOpensOnItsFirstCableAndOkStoresTheMouseWork) {
    FromPort(
        [](TEditAnslutNew& c) {
            EXPECT_EQ(c.Caption(), "Cable connections in port");
            EXPECT_EQ(c.PortLabel->text(), "Port");
            EXPECT_TRUE(c.EkvBtn->isVisibleTo(&c));
            EXPECT_FALSE(c.EkvBtn->isEnabled());
            // S has one end on the port and L has two, so L is listed twice, at index 1 and 2.
            ASSERT_EQ(c.SelCable->count(), 3);
            EXPECT_EQ(c.SelCable->itemText(2), "L");
            EXPECT_TRUE(c.Editor()->CanShow());
            EXPECT_EQ(c.Editor()->Request().TerminalNames,
                      (std::vector<std::string>{"In", "Out", "Sense", "Ref."}));
            Join(c, 1, 1);
            PressTerminal(c, 4); // from a terminal to a row works alike
            PressRow(c, 5);
            // A matrix cell is found by row and terminal and holds the conductor number: the
            // screen, in row 5, is conductor 3.
            EXPECT_EQ(c.Editor()->M(5, 4), 3);
        },
        "OkBtn");
    const i3Darray& t = P().OuterConnections;
    EXPECT_EQ(t(1, 1, 1), 1);
    // The stored table is the other way round: conductor 3 at terminal 4 of the first cable end
    // holds row 5.
    EXPECT_EQ(t(3, 4, 1), 5);
}

// What is drawn for one cable end is kept while another is shown, and a single OK stores them all.
TEST_F(EditAnslutNewTest, SwitchingCablesAndBackShowsWhatWasDrawnBeforeOk) {
    FromPort(
        [](TEditAnslutNew& c) {
            Join(c, 2, 3);
            c.SelCable->setCurrentIndex(2); // the loop's End2
            // L has a single wire, so its matrix has one row.
            EXPECT_EQ(c.Editor()->M.sizeX(), 1);
            Join(c, 1, 2);
            c.SelCable->setCurrentIndex(0);
            EXPECT_EQ(c.Editor()->M(2, 3), 2);
            c.SelCable->setCurrentIndex(2);
            EXPECT_EQ(c.Editor()->M(1, 2), 1);
        },
        "OkBtn");
    EXPECT_EQ(P().OuterConnections(2, 3, 1), 2);
    // The third index is the cable end in list order, counted from 1: list index 2, the loop's
    // End2, is layer 3. Layer 2, its End1, stays empty.
    EXPECT_EQ(P().OuterConnections(1, 2, 3), 1);
    EXPECT_EQ(P().OuterConnections(1, 2, 2), 0);
}

TEST_F(EditAnslutNewTest, CancelRestoresTheTableKeepsShieldValuesAndMarksTheProject) {
    // Gives the port a fitted table with the screen on terminal 4, so that the later runs have
    // something to restore.
    FromPort([](TEditAnslutNew& c) { Join(c, 5, 4); }, "OkBtn");
    // A copy, not a reference, since the editor works on the port's own table.
    const i3Darray before = P().OuterConnections;
    S().LoadR1(1) = 50;
    // The OK above has marked the project; without this the check after Cancel would prove
    // nothing.
    form->SetModified(false, false);
    // Joining the screen elsewhere clears its End1 values at once; Cancel
    // keeps that, so the project is marked.
    FromPort(
        [](TEditAnslutNew& c) {
            Join(c, 5, 3);
            Join(c, 1, 2);
        },
        "CancelBtn", "OKBtn");
    EXPECT_EQ(P().OuterConnections, before);
    // The 50 set above is gone although the join that cleared it was undone.
    EXPECT_EQ(S().LoadR1(1), 0);
    EXPECT_TRUE(!Model().ProjectSaved);
    // Without a shield change Cancel leaves the project as it was.
    form->SetModified(false, false);
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        // No box is scripted because the table has fitted since the first OK. Joining row 1
        // touches a wire and not the screen, so no load value changes.
        Script().ExpectForm<TEditAnslutNew>([](TEditAnslutNew& c) {
            Join(c, 1, 2);
            forms::Click(c, "CancelBtn");
        });
        forms::Click(d, "ConnectionBtn");
        forms::Click(d, "CancelBtn");
    });
    port->ShowModal();
    EXPECT_EQ(P().OuterConnections, before);
    EXPECT_TRUE(Model().ProjectSaved);
}

// Connecting all and deleting all each put a question first. Answering No to the deletion leaves
// the matrix as it was, which the middle check shows.
TEST_F(EditAnslutNewTest, DeleteAndConnectAllAskFirst) {
    FromPort(
        [&](TEditAnslutNew& c) {
            Script()
                .ExpectMessage()
                .WithCaption(Msg(4))
                .WithText(Msg(614))
                .WithIcon(forms::Icon::Question)
                .Answer(forms::mrYes);
            forms::Click(c, "Button2");
            // Wires in row order, then the screen: four terminals, four joins.
            EXPECT_EQ(c.Editor()->M(1, 1), 1);
            EXPECT_EQ(c.Editor()->M(2, 2), 2);
            // Row 3 is passed over: rows 1, 2 and 4 take terminals 1 to 3, and the screen in row 5
            // takes the last.
            EXPECT_EQ(c.Editor()->M(4, 3), 4);
            EXPECT_EQ(c.Editor()->M(5, 4), 3);
            Script().ExpectMessage().WithText(Msg(613)).Answer(forms::mrNo);
            forms::Click(c, "Button1");
            EXPECT_EQ(c.Editor()->M(1, 1), 1);
            Script().ExpectMessage().WithText(Msg(613)).Answer(forms::mrYes);
            forms::Click(c, "Button1");
            // Compared as a whole with a new matrix of the same size, so a join left in any cell
            // would show.
            EXPECT_EQ(c.Editor()->M, i2Darray(5, 4));
        },
        "OkBtn");
}

TEST_F(EditAnslutNewTest, ShieldBoxEditsTheShownEndsValuesAndOkAloneStoresThem) {
    // The same steps are run with both ways of leaving the shield dialog. The connection and port
    // editors are cancelled each time, so what is left in the cable was written by the shield
    // dialog alone.
    struct Case {
        const char* what;
        const char* button;
        // In the order resistance, inductance, capacitance.
        std::array<double, 3> stored; // End1 afterwards
        int code;                     // the shield's recorded conductor number
    } const cases[] = {
        {"OK: a 10 mm pigtail", "OkBtn", {0, 1.2566370614359173e-8, 0}, 3},
        {"Cancel", "CancelBtn", {50, 2e-6, 1e-9}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        form->SetModified(false, false);
        FromPort(
            [&](TEditAnslutNew& c) {
                Join(c, 5, 2); // joining the screen clears its End1 values
                // Must follow the join, which would clear these values again.
                S().LoadR1(1) = 50, S().LoadL1(1) = 2e-6, S().LoadC1(1) = 1e-9;
                // End2 gets values of its own, so a write to the wrong end is noticed.
                S().LoadR2(1) = 7, S().LoadL2(1) = 7, S().LoadC2(1) = 7;
                // Starts at 0 so that the 3 recorded by OK, the screen's conductor number, can be
                // told from an old value.
                S().ConductorCodes(1) = 0;
                // Kept to show that a press on the box opens the dialog without joining or parting
                // anything.
                const i2Darray m = c.Editor()->M;
                Script().ExpectForm<TShieldCon>([&](TShieldCon& d) {
                    EXPECT_EQ(d.Resistance, 50);
                    EXPECT_EQ(d.Inductance, 2e-6);
                    EXPECT_EQ(d.Capacitance, 1e-9);
                    EXPECT_TRUE(d.impedans->isChecked());
                    d.pigtailClick();
                    // The suffix stands for milli, so the length is 0.01 m. At 4π·10⁻⁷ H/m that
                    // gives the 1.2566e-8 H expected after OK, with no resistance or capacitance.
                    d.lengtht->SetText("10m");
                    forms::Click(d, k.button);
                });
                PressShieldBox(c, 5, 2);
                EXPECT_EQ(c.Editor()->M, m);
            },
            "CancelBtn", "CancelBtn");
        // The values are written into the cable at once and survive Cancel.
        EXPECT_EQ(S().LoadR1(1), k.stored[0]);
        EXPECT_EQ(S().LoadL1(1), k.stored[1]);
        EXPECT_EQ(S().LoadC1(1), k.stored[2]);
        EXPECT_EQ(S().LoadR2(1), 7);
        EXPECT_EQ(S().LoadL2(1), 7);
        EXPECT_EQ(S().ConductorCodes(1), k.code);
        // Holds for the Cancel case as well: the End1 values differ from those at opening, and
        // cancelling the editors does not bring them back.
        EXPECT_FALSE(Model().ProjectSaved);
    }
}

// The junction holds End2 of the screened cable, so the same press on the box must now show and
// change the other set of values.
TEST_F(EditAnslutNewTest, JunctionEditsTheShieldAtEnd2) {
    Script().ExpectForm<TEditKnut>([&](TEditKnut& d) {
        // Three terminals do not match the table the junction has, hence the box about refitting
        // when the connections are opened.
        d.PlintUpDown->setValue(3);
        Script().ExpectMessage().WithText(Msg(754));
        Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
            Join(c, 5, 1);
            // Different values at the two ends tell which one the dialog was given: it must show
            // 5, not 50.
            S().LoadR1(1) = 50, S().LoadR2(1) = 5;
            Script().ExpectForm<TShieldCon>([](TShieldCon& d) {
                EXPECT_EQ(d.Resistance, 5);
                d.impedansClick();
                d.Button5Click();
                forms::Click(d, "OkBtn");
            });
            PressShieldBox(c, 5, 1);
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, "ConnectionBtn");
        forms::Click(d, "OKBtn");
    });
    junction->ShowModal();
    // The -1 is what Button5Click leaves as resistance; End1 keeps its 50.
    EXPECT_EQ(S().LoadR2(1), -1);
    EXPECT_EQ(S().LoadR1(1), 50);
}

TEST_F(EditAnslutNewTest, RightButtonEndsADrag) {
    FromPort(
        [](TEditAnslutNew& c) {
            PressRow(c, 1);
            // The move stands for a line being pulled; the right press then drops it without a
            // terminal being reached.
            c.PBoxMouseMove(300, 100);
            EXPECT_TRUE(c.Editor()->Drag.Active);
            c.PBoxMouseDown(Qt::RightButton, 0, 0);
            EXPECT_FALSE(c.Editor()->Drag.Active);
        },
        "CancelBtn", "CancelBtn");
}

// The mouse as the window system delivers it: press on a conductor, drag to a
// terminal, release.
TEST_F(EditAnslutNewTest, PressDragReleaseJoinsAndAReleaseElsewhereDropsTheLine) {
    FromPort(
        [](TEditAnslutNew& c) {
            EXPECT_FALSE(c.StatusLine->text().isEmpty());
            EXPECT_TRUE(c.StatusLine->text().contains("drag between them"));
            const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
            auto send = [&](QEvent::Type type, int x, int y) {
                // As Qt delivers them, a release no longer lists its button among those held, and
                // a move names no button of its own while the left one is still held.
                const Qt::MouseButtons held =
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                const Qt::MouseButton button =
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
                const QPointF at(x, y);
                QMouseEvent e(type, at, c.PBox->mapToGlobal(at), button, held, Qt::NoModifier);
                // Delivered at once, so the matrix can be checked on the next line, and the event
                // may live on the stack because sendEvent does not take it over.
                QApplication::sendEvent(c.PBox, &e);
            };
            // One move halfway and one at the goal, so the editor sees the pointer travel before
            // the release.
            auto drag = [&](int fromX, int fromY, int toX, int toY) {
                send(QEvent::MouseButtonPress, fromX, fromY);
                send(QEvent::MouseMove, (fromX + toX) / 2, (fromY + toY) / 2);
                send(QEvent::MouseMove, toX, toY);
                send(QEvent::MouseButtonRelease, toX, toY);
            };
            drag(l.LeftX(), l.RowY(1), l.RightX(), l.TerminalY(2));
            EXPECT_EQ(c.Editor()->M(1, 2), 1);
            EXPECT_FALSE(c.Editor()->Drag.Active);
            // The same gesture from the terminal's side. Row 1 keeps its join to terminal 2 and
            // gains one to terminal 3.
            drag(l.RightX(), l.TerminalY(3), l.LeftX(), l.RowY(1));
            EXPECT_EQ(c.Editor()->M(1, 3), 1);
            // Released over nothing: no line left behind, nothing joined.
            drag(l.LeftX(), l.RowY(1), l.Width / 2, 5);
            EXPECT_FALSE(c.Editor()->Drag.Active);
            EXPECT_EQ(c.Editor()->M(1, 1), 0);
            // Click, then click, as before.
            drag(l.LeftX(), l.RowY(1), l.LeftX(), l.RowY(1));
            // A release where the press was is a click, so the line stays on the pointer; the
            // second click, on the terminal, ends it.
            EXPECT_TRUE(c.Editor()->Drag.Active);
            drag(l.RightX(), l.TerminalY(1), l.RightX(), l.TerminalY(1));
            EXPECT_EQ(c.Editor()->M(1, 1), 1);
            EXPECT_FALSE(c.Editor()->Drag.Active);
        },
        "OkBtn");
    const i3Darray& t = P().OuterConnections;
    // One conductor may go to several terminals: all three joins of row 1 are stored side by side.
    EXPECT_EQ(t(1, 1, 1), 1);
    EXPECT_EQ(t(1, 2, 1), 1);
    EXPECT_EQ(t(1, 3, 1), 1);
}

TEST_F(EditAnslutNewTest, JunctionNamesItsTerminalsAndCaptionsTheEditor) {
    Script().ExpectForm<TEditKnut>([&](TEditKnut& d) {
        d.PlintUpDown->setValue(3);
        Script().ExpectMessage().WithText(Msg(754));
        Script().ExpectForm<TEditAnslutNew>([](TEditAnslutNew& c) {
            EXPECT_EQ(c.Caption().toStdString(), Msg(44));
            EXPECT_EQ(c.PortLabel->text(), "Junction");
            EXPECT_FALSE(c.EkvBtn->isVisibleTo(&c));
            // A junction's terminals are plain numbers with no reference added, so there are
            // exactly as many as the spin box says.
            EXPECT_EQ(c.Editor()->Request().TerminalNames,
                      (std::vector<std::string>{"1", "2", "3"}));
            // The junction holds the screened cable's End2.
            EXPECT_FALSE(c.Editor()->ShownEndIsEnd1());
            Join(c, 4, 3);
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, "ConnectionBtn");
        forms::Click(d, "OKBtn");
    });
    junction->ShowModal();
    // The screened cable is the junction's first cable end, hence layer 1; row 4 is conductor 4.
    EXPECT_EQ(Zone().Junctions[0].Connections(4, 3, 1), 4);
    // One form serves both kinds of caller, so the junction's caption and label must be gone once
    // it closes.
    EXPECT_EQ(EditAnslutNew->Caption().toStdString(), Msg(45));
    EXPECT_EQ(EditAnslutNew->PortLabel->text(), "Port");
}

// Picking a cable that cannot be drawn must not disturb the work already done on another.
TEST_F(EditAnslutNewTest, CableWithoutTopologyShowsTheMessageAndKeepsThePreviousMatrix) {
    Zone().Cables[1].CableData = {"Matrisdata", "LC"};
    FromPort(
        [](TEditAnslutNew& c) {
            Join(c, 1, 1);
            // L's first end. Its data was replaced above, so there are no rows to show.
            c.SelCable->setCurrentIndex(1);
            EXPECT_FALSE(c.Editor()->CanShow());
            // Still on S, so the OK below stores the matrix that was drawn for it.
            EXPECT_EQ(c.Editor()->CurrentCable, 0);
            // Paints at once, so the painting code is run while the chosen cable cannot be shown.
            c.PBox->repaint();
        },
        "OkBtn");
    EXPECT_EQ(P().OuterConnections(1, 1, 1), 1);
}

} // namespace
