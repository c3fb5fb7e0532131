// The port editor of a function unit through its handlers: descriptions from
// the library, the default file and other ports; N, W and K of the wiring;
// Cancel back to the snapshot; deletion.
#include "EditorFixture.h"

#include "dialogs/EditPort.h"
#include "model/Deletion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace edtest;

// Runs the port editor on the first port of the first function unit. The port's Circuit holds
// either circuit lines or a reference to an equivalent file, and this decides the terminal count
// N. The cables on the port give W, the wires besides the reference, and K, the cable ends. The
// editor fits the wiring table to W by N by K before it passes a request to the CableConnection
// hook, which the tests use to record the request or to change the table. As in the junction
// tests, Show scripts the form before opening it.
class EditPortTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor = forms::Create<TEditPort>();
        editor->ZoneIndex = 0;
        editor->FunitIndex = 0;
        editor->PortIndex = 0;
    }
    void TearDown() override {
        delete editor;
        // Both hooks are static, and the lambdas put into them use this fixture. Left set, they
        // would call into a destroyed object during the next test.
        TEditPort::CableConnection = nullptr;
        TEditPort::ReadEquivalentTexts = nullptr;
        EditorTest::TearDown();
    }
    // Counts from 0, while the ports' names and the cables' port numbers count from 1: P(1) is
    // "P2".
    eport& P(int i = 0) { return Zone().FunctionUnits[0].Ports[size_t(i)]; }
    int Show(std::function<void(TEditPort&)> work, const char* button) {
        Script().ExpectForm<TEditPort>([&](TEditPort& d) {
            work(d);
            if (button)
                forms::Click(d, button);
        });
        return editor->ShowModal();
    }
    static QStringList InfoLines(TEditPort& d) { return d.Info->toPlainText().split('\n'); }
    // Records what the connection dialog is handed; answers `answer`.
    void RecordConnection(int answer = forms::mrCancel) {
        // The answer is captured by value because the hook is called long after this method has
        // returned.
        TEditPort::CableConnection = [this, answer](CableConnectionRequest& r) {
            seen = r;
            ++shown;
            return answer;
        };
    }

    TEditPort* editor = nullptr;
    CableConnectionRequest seen;
    int shown = 0;
};

TEST_F(EditPortTest, AnUndefinedPortShowsTwoInfoLinesAndNoWiring) {
    // With the hook in place, the greyed connection button can only come from the port's own
    // state.
    RecordConnection();
    Zone().Cables.push_back(PortToJunction("c", 3, 1, 0));
    Show(
        [](TEditPort& d) {
            // Without a circuit the third line, the number of connections, is left out.
            EXPECT_EQ(InfoLines(d),
                      (QStringList{"Belongs to F-unit: Radio", "Number of connected cables: 1"}));
            EXPECT_FALSE(d.ConnectionBtn->isEnabled()); // N = 1
            EXPECT_FALSE(d.copyfromother->isEnabled()); // no other port is described
            EXPECT_FALSE(d.egenskaper->isEnabled());
            EXPECT_FALSE(d.egenskaper->toolTip().isEmpty());
            EXPECT_TRUE(d.utseende->isEnabled());
        },
        "CancelBtn");
}

// A greyed "Define / inspect" says what stands in its way.
TEST_F(EditPortTest, AGreyedDefineButtonSaysWhy) {
    // Only a path: no file is written there.
    const std::string gone = Path("moved away.ekv");
    // Set so that the first case is refused for its missing file and not for want of a viewer.
    TEditPort::ShowEquivalent = [](const std::string&, const forms::Text&) { return forms::mrOk; };
    struct Case {
        const char* what;
        // "E" followed by a path refers to an equivalent file. Any other lines are the circuit
        // itself.
        TextList circuit;
        std::string hint;
    } const cases[] = {
        {"equivalent whose file has gone", {"E", gone},
         "The equivalent file does not exist: " + gone},
        {"circuit without the circuit editor", {"R 1 1 2 1 50 R1"}, "Not available yet"},
    };
    for (const Case& c : cases) {
        // Names the failing case, since both cases run through the same checks.
        SCOPED_TRACE(c.what);
        P().Circuit = c.circuit;
        Show(
            [&](TEditPort& d) {
                EXPECT_FALSE(d.egenskaper->isEnabled());
                EXPECT_EQ(d.egenskaper->toolTip().toStdString(), c.hint);
            },
            "CancelBtn");
    }
    // TearDown does not reset this hook, so the test does it itself.
    TEditPort::ShowEquivalent = nullptr;
}

TEST_F(EditPortTest, ConnectionHandsNamesWiresAndCableEnds) {
    RecordConnection(forms::mrOk);
    // "a" in lower case and an indented "B" are connections; "Ref." follows.
    P().Circuit = {"* amplifier", "R 1 1 2 1 50 R1", "a 3 1 In", "   B 4 1 Out"};
    // Already right for W = 4 and N = 3, but with layers for 2 cable ends where the cables below
    // bring 3.
    P().OuterConnections = Numbered(4, 3, 2);
    Zone().Cables.push_back(PortToJunction("thin", 3, 1, 0));
    senhet loop = PortToJunction("loop", 5, 1, 0);
    // Takes the second end off the junction, so that the owner and port set next apply to it.
    loop.OnZone2 = loop.AtJunction2 = false;
    loop.Owner2 = 0;
    loop.Port2 = 1; // both ends on the port
    Zone().Cables.push_back(loop);
    // Ends at port 2 and must be left out. If it counted, its 9 wires would make W = 8.
    Zone().Cables.push_back(PortToJunction("elsewhere", 9, 2, 0));
    const i3Darray old = P().OuterConnections;
    Show(
        [&](TEditPort& d) {
            // Counts ends here: one for "thin" and two for "loop". The junction editor counts such
            // a loop once.
            EXPECT_EQ(InfoLines(d)[1], "Number of connected cables: 3");
            // The two connection lines plus the reference: 2 + 1 = 3.
            EXPECT_EQ(InfoLines(d)[2], "Connections in circuit: 3");
            Script().ExpectMessage().WithCaption(Msg(3)).WithText(Msg(754)).WithIcon(
                forms::Icon::Warning);
            forms::Click(d, "ConnectionBtn");
        },
        "OKBtn");
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(seen.TerminalNames, (std::vector<std::string>{"In", "Out", "Ref."}));
    EXPECT_EQ(seen.TerminalCount, 3);
    EXPECT_EQ(seen.SelCable, (std::vector<std::string>{"thin", "loop", "loop"}));
    // The loop takes two entries, told apart only by the end's name, so SelCable and CableEnd must
    // be read by the same index.
    EXPECT_EQ(seen.CableEnd, (std::vector<std::string>{"End1", "End1", "End2"}));
    EXPECT_EQ(seen.UnitIndex, 0);
    EXPECT_EQ(seen.PortIndex, 0);
    EXPECT_EQ(seen.JunctionIndex, -1);
    // W from 3 and 5 stored wires is 4; the new third end gets an empty layer.
    const i3Darray& t = P().OuterConnections;
    ASSERT_EQ(t.sizeX(), 4);
    ASSERT_EQ(t.sizeY(), 3);
    ASSERT_EQ(t.sizeZ(), 3);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            // The wiring of an existing cable end stays in its layer when the table grows.
            EXPECT_EQ(t(i, j, 2), old(i, j, 2));
            EXPECT_EQ(t(i, j, 3), 0);
        }
}

TEST_F(EditPortTest, ConnectionRefusals) {
    RecordConnection();
    Show(
        [&](TEditPort& d) {
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(173));
            d.ConnectionBtnClick();
        },
        "CancelBtn");
    // Carries the reference wire alone, so the wire check would refuse it too. The circuit check
    // comes first, and its message is the one shown.
    Zone().Cables.push_back(PortToJunction("c", 1, 1, 0));
    Show(
        [&](TEditPort& d) {
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(755));
            d.ConnectionBtnClick(); // no connections in the circuit
            // Written to the model while the form is open: the handler reads the circuit again on
            // each call, so the next one gets past the circuit check.
            P().Circuit = {"A 1 1 In"};
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(757));
            d.ConnectionBtnClick(); // only the reference wire
        },
        "CancelBtn");
    EXPECT_EQ(shown, 0);
}

TEST_F(EditPortTest, CancelGivesBackTheSnapshotAfterRenameReadAndWiring) {
    P().Circuit = {"A 1 1 In", "B 2 1 Out"};
    P().OuterConnections = Numbered(2, 3, 1);
    P().FontSize = 7;
    Zone().Cables.push_back(PortToJunction("c", 3, 1, 0));
    // Three connection lines, two of them starting with A, give N = 3 + 1 = 4.
    Write("amp.ckt", "* amplifier\nA 1 1 X\nA 2 1 Y\nB 3 1 Z\n");
    TEditPort::CableConnection = [this](CableConnectionRequest&) {
        // Written by the hook behind the editor's back and accepted with mrOk. Cancel in the port
        // editor must still undo it.
        P().OuterConnections(1, 1, 1) = 99;
        return int(forms::mrOk);
    };
    // Valid for both passes, because the Cancel pass runs first and puts the port back.
    const eport before = P();
    for (const char* button : {"CancelBtn", "OKBtn"}) {
        Show(
            [&](TEditPort& d) {
                d.namned->setText("Antenna");
                EXPECT_EQ(P().Name, "Antenna");
                ExpectChooser("amp.ckt");
                forms::Click(d, "ReadFileBtn");
                // The file ends with a line break, which is kept as an empty last line.
                EXPECT_EQ(P().Circuit,
                          (TextList{"* amplifier", "A 1 1 X", "A 2 1 Y", "B 3 1 Z", ""}));
                EXPECT_EQ(P().OuterConnections.sizeY(), 4); // fitted to N
                // Needs no size warning: one cable end with 3 wires gives W = 2 and K = 1, and
                // reading the file has already fitted the table to N = 4.
                forms::Click(d, "ConnectionBtn");
            },
            button);
        if (std::string(button) == "CancelBtn") {
            EXPECT_EQ(P(), before);
        }
    }
    EXPECT_EQ(P().Name, "Antenna");
    EXPECT_EQ(P().OuterConnections(1, 1, 1), 99);
    EXPECT_EQ(P().FontSize, 7);
}

TEST_F(EditPortTest, ReadingWithoutConnectionNodesWarnsAndStillFits) {
    // No line starts with A or B, so only the reference counts and N = 1.
    Write("passive.ckt", "R 1 1 2 1 50 R1");
    const std::string lib = Write("set.ckt", "A 1 1 In");
    P().OuterConnections = Numbered(2, 3, 1);
    Show(
        [&](TEditPort& d) {
            ExpectChooser("passive.ckt", false); // cancelled: nothing changes
            forms::Click(d, "ReadFileBtn");
            EXPECT_TRUE(P().Circuit.empty());
            // The chooser's new default becomes the default equivalent file.
            Script().ExpectForm<TListFiles>([&](TListFiles& c) {
                // The default is taken from one row and the file to read from the other, which
                // shows that the two choices do not affect each other.
                c.fillista->selectRow(1);
                ASSERT_EQ(c.RowFile(1), lib);
                forms::Click(c, "DefaultBtn");
                c.fillista->selectRow(0);
                forms::Click(c, "OKBtn");
            });
            // Only a notice: the circuit is still stored, and the table shrinks from 3 terminals
            // to 1.
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(721)).WithIcon(
                forms::Icon::Information);
            forms::Click(d, "ReadFileBtn");
            EXPECT_EQ(P().Circuit, TextList{"R 1 1 2 1 50 R1"});
            EXPECT_EQ(P().OuterConnections.sizeY(), 1);
        },
        "OKBtn");
    EXPECT_EQ(form->DefaultEquivalentFile, lib);
}

// A generator time its panel refuses refuses the file as it is read, naming
// the file and its line; the port keeps its circuit.
TEST_F(EditPortTest, ReadFileRefusesAGeneratorTimeThePanelRefuses) {
    // The third line holds a negative time, -2E-9. The message must give that line's number, with
    // the comment line counted, and the element's name V1.
    const std::string bad =
        Write("neg.ckt", "*a filter\r\nA 1 1 In\r\nV 0 0 0 1 0 1 1E-9 1E-9 -2E-9 0 0 V1");
    Write("good.ckt", "A 1 1 In");
    P().Circuit = {"A 2 1 Old"};
    Show(
        [&](TEditPort& d) {
            ExpectChooser("neg.ckt");
            Script()
                .ExpectMessage()
                .WithText(Msg(35) + "\n" + bad + ", line 3: V1: " + Msg(694))
                .WithIcon(forms::Icon::Warning);
            forms::Click(d, "ReadFileBtn");
            EXPECT_EQ(P().Circuit, TextList{"A 2 1 Old"});
            // After a refusal the form stays usable, and the next file is read as normal.
            ExpectChooser("good.ckt");
            forms::Click(d, "ReadFileBtn");
            EXPECT_EQ(P().Circuit, TextList{"A 1 1 In"});
        },
        "OKBtn");
}

TEST_F(EditPortTest, AMatFileInAnyCaseIsAnEquivalentNeverText) {
    // The length is given because the text contains a zero byte, where a plain conversion from the
    // literal would stop.
    const std::string mat = Write("X.MAT", std::string("MATLAB 5.0 MAT-file\0\x01\x02", 23));
    Show(
        [&](TEditPort& d) {
            ExpectChooser("X.MAT");
            // Its nodes cannot be read yet: N = 1.
            Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(721));
            forms::Click(d, "ReadEkvBtn");
            // Only the marker and the path are stored, never the file's bytes.
            EXPECT_EQ(P().Circuit, (TextList{"E", mat}));
            EXPECT_EQ(d.ConnectionCount(), 1);
        },
        "OKBtn");
    // With a reader: N is its node count, the names come last first.
    TEditPort::ReadEquivalentTexts = [&](const std::string& path, EquivalentTexts& t) {
        EXPECT_EQ(path, mat);
        // Three nodes give N = 3. The reference is not added on top, as it is for circuit lines.
        t = {"e", 3, {"n0", "n1", "n2"}};
        return true;
    };
    RecordConnection();
    Zone().Cables.push_back(PortToJunction("c", 2, 1, 0));
    // Already fits W = 2 - 1 = 1, N = 3 and K = 1, so the click shows no size warning that would
    // need scripting.
    P().OuterConnections = i3Darray(1, 3, 1);
    Show(
        [&](TEditPort& d) {
            EXPECT_EQ(InfoLines(d)[2], "Connections in circuit: 3");
            forms::Click(d, "ConnectionBtn");
        },
        "OKBtn");
    EXPECT_EQ(seen.TerminalNames, (std::vector<std::string>{"n2", "n1", "n0"}));
}

TEST_F(EditPortTest, DefaultFileAndCopyFromAnotherPort) {
    P().Circuit = {"A 1 1 Mine"};
    P(1).Circuit = {"A 1 1 P", "B 1 1 Q"};
    Show(
        [&](TEditPort& d) {
            // No default file is set yet, so the tick is refused: the box goes back and the
            // circuit stays.
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606));
            d.CheckBox1->click();
            EXPECT_FALSE(d.CheckBox1->isChecked());
            EXPECT_EQ(P().Circuit, TextList{"A 1 1 Mine"});
            // Written with CRLF line ends, which must not show up in the circuit's lines.
            form->DefaultEquivalentFile = Write("default.ckt", "A 1 1 D\r\nB 2 1 E");
            d.CheckBox1->click();
            EXPECT_EQ(P().Circuit, (TextList{"A 1 1 D", "B 2 1 E"}));
            // Unticking brings back the circuit the port had before the tick, so the editor has to
            // remember it.
            d.CheckBox1->click();
            EXPECT_EQ(P().Circuit, TextList{"A 1 1 Mine"});

            ASSERT_TRUE(d.copyfromother->isEnabled());
            // Offers the other port because it has a circuit. The last argument picks the first
            // entry.
            ExpectPick(Msg(855), {"P2 on Radio in Outer zone"}, 0);
            forms::Click(d, "copyfromother");
            EXPECT_EQ(P().Circuit, P(1).Circuit);
        },
        "OKBtn");
}

TEST_F(EditPortTest, DeleteAsksAndOnlyYesClosesWithTheRequest) {
    Show(
        [&](TEditPort& d) {
            // The question must be queued before each click, since the click waits for the answer.
            // No leaves the form open, so the same button can be clicked again.
            Script()
                .ExpectMessage()
                .WithCaption(Msg(6))
                .WithText("Delete port 'P1' and connected cables?")
                .Answer(forms::mrNo);
            forms::Click(d, "DeleteBtn");
            EXPECT_TRUE(d.isVisible());
            Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
            forms::Click(d, "DeleteBtn");
        },
        nullptr);
    // The editor only reports the request. Deleting the port and its cables is up to whoever
    // opened it.
    EXPECT_TRUE(editor->DeleteRequested);
}

} // namespace
