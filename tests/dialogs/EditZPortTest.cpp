// The zone port editor through its handlers, with the file chooser, the
// pick-one list, the cable connection editor and the shield dialog answered by
// the script: the filter state it opens with, the terminals each side hands to
// the connection editor, copying another port's filter, and a shield's
// pigtail stored through it reaching its conductor in the network file.
#include "EditorFixture.h"

#include "analysis/NetworkWriter.h"
#include "common/MultiLineButton.h"
#include "common/NumEdit.h"
#include "dialogs/EditAnslutNew.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditZPort.h"
#include "dialogs/Forms.h"
#include "dialogs/ShowFilterInfo.h"
#include "platform/base/Files.h"
#include "shell/StartUp.h"
#include "shield/ShieldCon.h"
#include "tests/analysis/ContractChecker.h"
#include "tests/analysis/Models.h"
#include "tests/model/CableSamples.h"
#include "tests/model/FilterRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

namespace {

using namespace edtest;
using Names = std::vector<std::string>;

using filterrows::Row;

void OnZonePort(senhet& c, int end, int zone, int port) {
    (end == 1 ? c.OnZone1 : c.OnZone2) = true;
    (end == 1 ? c.Owner1 : c.Owner2) = zone;
    (end == 1 ? c.Port1 : c.Port2) = port;
}

// "Outer" holds "Inner" with zone ports "ZP" and "ZQ". Inside, the screened
// cable "in" runs from ZP to ZQ; outside, "loop" has both ends on ZP.
class EditZPortTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        form->PathFilter = lib.string() + "/";
        form->DefaultFilterFile = base::LoadStr(0);
        EditAnslutNew = forms::Create<TEditAnslutNew>();
        EditAnslutNew->resize(700, 520);
        ShieldCon = forms::Create<TShieldCon>();
        TEditPort::CableConnection = [](CableConnectionRequest& r) {
            return EditAnslutNew->Open(r);
        };
        editor = forms::Create<TEditZPort>();
        editor->ZoneIndex = 1;
        editor->PortIndex = 0;

        Project& p = Model();
        p.ZoneList.resize(1);
        zon inner(p, 1, 100, 600, 100, 600, 0);
        inner.Name = "Inner";
        for (const char* name : {"ZP", "ZQ"}) {
            eport e;
            e.Name = name;
            e.FilterFile = base::LoadStr(0);
            inner.Ports.push_back(e);
        }
        senhet in;
        in.Name = "in";
        in.WireCount = 5;
        in.CableData = cablesamples::ScreenedCable();
        in.setConductorCount(1);
        OnZonePort(in, 1, 1, 1);
        OnZonePort(in, 2, 1, 2);
        inner.Cables.push_back(in);
        p.ZoneList.push_back(inner);
        p.ZoneList[0].ChildZones = {1};
        senhet loop;
        loop.Name = "loop";
        loop.WireCount = 2;
        loop.CableData = cablesamples::OneWire();
        OnZonePort(loop, 1, 1, 1);
        OnZonePort(loop, 2, 1, 1);
        p.ZoneList[0].Cables.push_back(loop);
        form->SetModified(false, false);
    }
    void TearDown() override {
        delete editor;
        delete EditAnslutNew, EditAnslutNew = nullptr;
        delete ShieldCon, ShieldCon = nullptr;
        TEditPort::CableConnection = nullptr;
        TEditZPort::ShowFilterInfo = nullptr;
        EditorTest::TearDown();
    }
    eport& ZP() { return Model().ZoneList[1].Ports[0]; }
    int Show(std::function<void(TEditZPort&)> work, const char* button) {
        Script().ExpectForm<TEditZPort>([&](TEditZPort& d) {
            work(d);
            forms::Click(d, button);
        });
        return editor->ShowModal();
    }
    // Answers the file chooser with `name`, shown with every extension.
    void Choose(const std::string& name) {
        Script().ExpectForm<TListFiles>([name](TListFiles& c) {
            c.EditExtension->setText("*.*");
            for (int r = 0; r < c.fillista->rowCount(); ++r)
                if (c.RowFile(r) == c.Folder + name)
                    c.fillista->selectRow(r);
            forms::Click(c, "OKBtn");
        });
    }
    static QStringList InfoLines(const TEditZPort& d) { return d.Info->toPlainText().split('\n'); }

    // What one side hands the connection editor.
    struct Side {
        Names terminals;
        QString label;
        QStringList notes; // empty: the notes box is hidden
        QStringList cables;
    };
    Side OpenSide(TEditZPort& d, bool inside) {
        Side seen;
        Script().ExpectMessage().WithText(Msg(754)); // fitted to the cables
        Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
            seen.terminals = c.Editor()->Request().TerminalNames;
            seen.label = c.PortLabel->text();
            EXPECT_FALSE(c.EkvBtn->isVisibleTo(&c));
            if (c.NotesMemo->isVisibleTo(&c))
                seen.notes = c.NotesMemo->toPlainText().split('\n');
            for (int i = 0; i < c.SelCable->count(); ++i)
                seen.cables << c.SelCable->itemText(i);
            Script().ExpectMessage().WithText(Msg(614)).Answer(forms::mrYes);
            forms::Click(c, "Button2"); // connect all: the first wire to terminal 1
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, inside ? "ConnectionInBtn" : "ConnectionOutBtn");
        return seen;
    }

    TEditZPort* editor = nullptr;
};

TEST_F(EditZPortTest, OpensWithTheFilterStateAndCancelKeepsAMissingFilesPath) {
    const std::string four = Write("four.trm", "* Filter A\n" + Row(4) + "\n" + Row(4) + "\n");
    struct Case {
        const char* what;
        std::string file;
        TextList circuit;
        bool filter;
        bool counterEnabled;
        bool directionEnabled;
        QString filterLine;
    };
    const Case cases[] = {
        {"through wires only", "Not defined", {}, false, true, false, "Filter: Not defined"},
        {"filter file deleted from disk",
         (lib / "gone.trm").string(),
         {},
         false,
         true,
         false,
         "Filter: Not defined"},
        {"measured filter", four, {}, true, false, true, "Filter: four"},
        {"circuit of 3 A and 2 B lines",
         "Not defined",
         {"A 1 1 a1", "A 1 2 a2", "A 1 3 a3", "B 2 1 b1", "B 2 2 b2"},
         true,
         false,
         false,
         "Filter: Defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZP().FilterFile = c.file;
        ZP().FilterCircuit = c.circuit;
        ZP().AInside = false;
        const eport before = ZP();
        Show(
            [&](TEditZPort& d) {
                EXPECT_EQ(d.FilterCheck->isChecked(), c.filter);
                EXPECT_EQ(d.PlintUpDown->isEnabled(), c.counterEnabled);
                EXPECT_EQ(d.ReadFile->isEnabled(), c.filter);
                EXPECT_EQ(d.inout->isEnabled(), c.directionEnabled);
                EXPECT_FALSE(d.copyfromother->isEnabled()); // no other port has a filter
                EXPECT_FALSE(d.DefCircuit->isEnabled());    // no filter dialog here
                // Its hint says why: no filter, or no filter dialog.
                EXPECT_EQ(d.DefCircuit->toolTip().toStdString(),
                          c.filter ? "Not available yet" : "Tick Filter to define the port's filter");
                // "loop" counts twice outside; ZQ's end of "in" not at all.
                EXPECT_EQ(InfoLines(d),
                          (QStringList{"Belongs to zone: Inner",
                                       "Number of connected cables on inside: 1",
                                       "Number of connected cables on outside: 2", c.filterLine}));
                EXPECT_TRUE(d.ConnectionInBtn->isEnabled());
                EXPECT_TRUE(d.ConnectionOutBtn->isEnabled());
            },
            "CancelBtn");
        EXPECT_EQ(ZP(), before);
        EXPECT_TRUE(Model().ProjectSaved);
    }
    // 3 A and 2 B lines fix the A nodes inside.
    Show([](TEditZPort& d) { EXPECT_TRUE(d.inout->isChecked()); }, "OKBtn");
    EXPECT_TRUE(ZP().AInside);
}

TEST_F(EditZPortTest, BothSidesHandTheirTerminalsToTheConnectionEditor) {
    Write("lp.ckt", "* low pass\nA 1 1 a1\nA 1 2 a2\nA 1 3 a3\nB 2 1 b1\nB 2 2 b2\n");
    Write("four.trm", "* Filter A\n*  10 kHz\n" + Row(4) + "\n" + Row(4) + "\n");
    Write("one.trm", "* one row\n" + Row(4) + "\n");
    struct Case {
        const char* what;
        const char* file; // chosen with "Read file"; none: two through wires
        int counter;
        Names inside, outside;
        QStringList notes;
    };
    const Case cases[] = {
        {"two through wires", nullptr, 2, {"1", "2", "Ref."}, {"1", "2", "Ref."}, {}},
        {"circuit of 3 A and 2 B lines",
         "lp.ckt",
         1,
         {"a1", "a2", "a3", "Ref."},
         {"b1", "b2", "Ref."},
         {}},
        {"measured filter of 4 connections",
         "four.trm",
         2,
         {"1", "2", "Ref."},
         {"1", "2", "Ref."},
         {" Filter A", "  10 kHz"}},
        {"measured filter of one data row",
         "one.trm",
         2,
         {"1", "2", "Ref."},
         {"1", "2", "Ref."},
         {" one row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eport before = ZP();
        Show(
            [&](TEditZPort& d) {
                if (c.file) {
                    forms::Click(d, "FilterCheck");
                    Choose(c.file);
                    forms::Click(d, "ReadFile");
                } else {
                    d.PlintUpDown->setValue(2);
                }
                EXPECT_EQ(d.PlintUpDown->value(), c.counter);
                const Side in = OpenSide(d, true);
                EXPECT_EQ(in.terminals, c.inside);
                EXPECT_EQ(in.label, "Port - Inside");
                EXPECT_EQ(in.cables, QStringList{"in"});
                EXPECT_EQ(in.notes, c.notes);
                const Side out = OpenSide(d, false);
                EXPECT_EQ(out.terminals, c.outside);
                EXPECT_EQ(out.label, "Port - Outside");
                EXPECT_EQ(out.cables, (QStringList{"loop", "loop"}));
                EXPECT_EQ(out.notes, c.notes);
                // Both tables: widest cable less the reference, the side's terminals, its ends.
                EXPECT_EQ(ZP().InnerConnections.sizeX(), 4);
                EXPECT_EQ(ZP().InnerConnections.sizeY(), int(c.inside.size()));
                EXPECT_EQ(ZP().InnerConnections.sizeZ(), 1);
                EXPECT_EQ(ZP().OuterConnections.sizeX(), 1);
                EXPECT_EQ(ZP().OuterConnections.sizeY(), int(c.outside.size()));
                EXPECT_EQ(ZP().OuterConnections.sizeZ(), 2);
                EXPECT_EQ(ZP().InnerConnections(1, 1, 1), 1);
                EXPECT_EQ(ZP().OuterConnections(1, 1, 1), 1);
            },
            "CancelBtn");
        // Cancel after wiring, a new filter and a new counter: the port as it was.
        EXPECT_EQ(ZP(), before);
        // The label is the port's again for the next caller.
        EXPECT_EQ(EditAnslutNew->PortLabel->text(), "Port");
    }
}

TEST_F(EditZPortTest, FilterUntickedAndTickedAgainAndAnotherPortsFilter) {
    ZP().FilterCircuit = {"A 1 1 x", "B 2 1 y"};
    const std::string four = Write("four.trm", Row(4) + "\n");
    Model().ZoneList[1].Ports[1].FilterFile = four;
    Show(
        [&](TEditZPort& d) {
            EXPECT_TRUE(d.copyfromother->isEnabled());
            forms::Click(d, "FilterCheck");
            EXPECT_TRUE(ZP().FilterCircuit.empty());
            EXPECT_FALSE(d.copyfromother->isEnabled());
            EXPECT_FALSE(d.ReadFile->isEnabled());
            EXPECT_TRUE(d.PlintUpDown->isEnabled());
            forms::Click(d, "FilterCheck");
            EXPECT_EQ(ZP().FilterCircuit, (TextList{"A 1 1 x", "B 2 1 y"}));
            ExpectPick("Select filter in port", {"ZQ on Inner (filter file)"}, 0);
            forms::Click(d, "copyfromother");
            EXPECT_EQ(ZP().FilterFile, four);
            EXPECT_TRUE(ZP().FilterCircuit.empty());
            EXPECT_EQ(InfoLines(d).back(), "Filter: four");
        },
        "OKBtn");
    EXPECT_EQ(ZP().InnerConnections.sizeY(), 3);
    EXPECT_EQ(ZP().OuterConnections.sizeY(), 3);
}

// "Define / inspect" on a measured filter opens the filter information dialog
// the program makes at start-up, with the file and its terminal count; a
// circuit or plain through wires leave it disabled (the circuit editor is
// not here yet, nor is the dialog's "Create new filter").
TEST_F(EditZPortTest, DefineOnAMeasuredFilterShowsItsInformation) {
    AddDialogForms();
    for (const StartUpForm& f : StartUpForms())
        if (std::string(f.Name) == "TShowFilterInfo")
            f.Create();
    ASSERT_TRUE(ShowFilterInfo);
    ASSERT_TRUE(TEditZPort::ShowFilterInfo);
    const std::string notes = "* Filter A\n*  10 kHz\n";
    const std::string four = Write("four.trm", notes + Row(4) + "\n" + Row(4) + "\n");
    struct Case {
        const char* what;
        std::string file;
        TextList circuit;
        bool enabled;
    };
    const Case cases[] = {
        {"measured filter of 4 connections", four, {}, true},
        {"filter circuit", "Not defined", {"A 1 1 a1", "B 2 1 b1"}, false},
        {"through wires only", "Not defined", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZP().FilterFile = c.file;
        ZP().FilterCircuit = c.circuit;
        const eport before = ZP();
        int shown = 0;
        Show(
            [&](TEditZPort& d) {
                EXPECT_EQ(d.DefCircuit->isEnabled(), c.enabled);
                if (!c.enabled)
                    return;
                for (const char* button : {"Button2", "Button1"}) {
                    Script().ExpectForm<TShowFilterInfo>([&](TShowFilterInfo& f) {
                        ++shown;
                        EXPECT_EQ(f.FilterFile, four);
                        // 4 connections: 2 terminals a side and the reference.
                        EXPECT_EQ(f.LabelAntal->text(), "3 x 2");
                        EXPECT_EQ(f.Anteckningar->toPlainText(), " Filter A\n  10 kHz");
                        EXPECT_TRUE(f.CreateNewBtn->isVisibleTo(&f));
                        EXPECT_FALSE(f.CreateNewBtn->isEnabled());
                        forms::Click(f, button);
                    });
                    forms::Click(d, "DefCircuit");
                }
                EXPECT_EQ(ZP().FilterFile, four);
                EXPECT_EQ(InfoLines(d).back(), "Filter: four");
            },
            "CancelBtn");
        EXPECT_EQ(shown, c.enabled ? 2 : 0);
        EXPECT_EQ(ZP(), before);
        EXPECT_TRUE(ShowFilterInfo->CreateNewBtn->isEnabled());
    }
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(four, text, error)) << error;
    EXPECT_EQ(text, notes + Row(4) + "\n" + Row(4) + "\n");
    delete ShowFilterInfo, ShowFilterInfo = nullptr;
}

TEST_F(EditZPortTest, ReadFileMessagesAndTheMissingDefault) {
    Write("passive.ckt", "R 1 1 2 1 50 R\n");
    Write("half.ckt", "A 1 1 x\n");
    Write("f.dat", Row(2) + "\n");
    const std::string neg = Write("neg.ckt", "A 1 1 x\nB 2 1 y\nI 1 0 1 1 0 1 0 -1e-8 0 0 0 I1");
    ZP().FilterCircuit = {"A 1 1 x", "B 2 1 y"};
    Show(
        [&](TEditZPort& d) {
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606)).WithIcon(
                forms::Icon::Warning);
            forms::Click(d, "DefaultCheck");
            EXPECT_FALSE(d.DefaultCheck->isChecked());
            EXPECT_EQ(ZP().FilterCircuit.size(), 2u); // the opening filter
            struct Case {
                const char* file;
                int message;
                size_t lines;
            } const cases[] = {{"f.dat", 50, 2}, {"half.ckt", 756, 0}, {"passive.ckt", 723, 0}};
            for (const Case& c : cases) {
                Choose(c.file);
                Script()
                    .ExpectMessage()
                    .WithCaption(Msg(1))
                    .WithText(Msg(c.message))
                    .WithIcon(forms::Icon::Information);
                forms::Click(d, "ReadFile");
                EXPECT_EQ(ZP().FilterCircuit.size(), c.lines) << c.file;
            }
            // A generator time its panel refuses: where, and the filter stays.
            ZP().FilterCircuit = {"A 1 1 x", "B 2 1 y"};
            Choose("neg.ckt");
            Script()
                .ExpectMessage()
                .WithText(Msg(35) + "\n" + neg + ", line 3: I1: " + Msg(693))
                .WithIcon(forms::Icon::Warning);
            forms::Click(d, "ReadFile");
            EXPECT_EQ(ZP().FilterCircuit, (TextList{"A 1 1 x", "B 2 1 y"}));
        },
        "CancelBtn");
    EXPECT_EQ(ZP().FilterCircuit.size(), 2u);
}

// The network file of a frequency run at U1's port P1 of model (b), checked
// against the writer/reader contract; empty when the writer fails.
std::string NetworkFile(Project& p) {
    analysis::NetworkWriter w(p);
    analysis::NetworkRun run;
    run.AnalysisLine = "flin";
    run.AnalysisData = "0 1000 11";
    run.PointZone = 0, run.PointUnit = 0, run.PointPort = 0;
    run.PointLabel = "L", run.PointName = "N";
    std::string text;
    EXPECT_TRUE(w.BuildNetwork(run, text)) << ::testing::PrintToString(w.Numbers.ErrorMemo);
    EXPECT_EQ(analysis::test::CheckContract(text), "");
    return text;
}

// A cable of one flat conductor and one shield ends at the zone port from
// outside. Its shield is conductor 2 and the first shield, so the connection
// editor stores its pigtail at index 2 - 1 = 1 and records conductor 2 there;
// the network file's end block loads conductor 2, not conductor 1.
TEST_F(EditZPortTest, APigtailStoredThroughTheEditorReachesTheShieldsConductor) {
    Model() = analysis::test::ModelB();
    Project& p = Model();
    senhet& s = p.ZoneList[0].Cables[0]; // from U1 (end 1) to ZP (end 2)
    s.CableData[9] = "1 1 1 3 0 F";
    s.CableData[10] = "2 1 2 3 0 S";
    s.CableData[11] = "4 1 2 3 0 S";
    s.LoadL1(1) = 0;
    s.ConductorCodes(1) = 0;
    eport& p1 = p.ZoneList[0].FunctionUnits[0].Ports[0];
    p1.OuterConnections(2, 1, 1) = 0;
    p1.OuterConnections(1, 2, 1) = 0;
    p1.OuterConnections(1, 1, 1) = 1; // the flat conductor to A1
    p1.OuterConnections(2, 2, 1) = 3; // the shield (closing row 3) to Ref.
    Show(
        [&](TEditZPort& d) {
            EXPECT_EQ(d.PlintUpDown->value(), 1);
            Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
                EXPECT_EQ(c.SelCable->itemText(0), "S1");
                const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
                auto press = [&](int x, int y) { c.PBoxMouseDown(Qt::LeftButton, x, y); };
                Script().ExpectMessage().WithText(Msg(614)).Answer(
                    forms::mrYes); // the flat conductor to "1", the shield to "Ref."
                forms::Click(c, "Button2");
                EXPECT_EQ(c.Editor()->M(3, 2), 2);
                Script().ExpectForm<TShieldCon>([](TShieldCon& sc) {
                    sc.pigtailClick();
                    sc.lengtht->SetText("10m");
                    forms::Click(sc, "OkBtn");
                });
                const ShieldBoxCorners b =
                    ShieldBoxOn(l.LeftX(), l.RowY(3), l.RightX(), l.TerminalY(2));
                press(int((b.FromX + b.ToX) / 2), int((b.FromY + b.ToY) / 2));
                forms::Click(c, "OkBtn");
            });
            forms::Click(d, "ConnectionOutBtn");
        },
        "OKBtn");
    ASSERT_EQ(s.LoadL2.size(), 1);
    EXPECT_DOUBLE_EQ(s.LoadL2(1), 4e-7 * M_PI * 0.01); // mu0 times 10 mm
    EXPECT_EQ(s.ConductorCodes(1), 2);
    EXPECT_EQ(p.ZoneList[1].Ports[0].OuterConnections(2, 2, 1), 3);

    const std::string text = NetworkFile(p);
    // Conductor c of a cable of N wires has the nodes NodeBase + c - 1 at end 1
    // and NodeBase + N + c - 2 at end 2; the loaded shield is c = 2 (N = 3).
    const std::string block = "\r\nKO S1\r\n";
    const size_t at = text.find(block);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> lines;
    for (size_t pos = at + block.size(); lines.size() < 18;) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    const std::vector<std::string> nodes = analysis::test::Words(lines[15]);
    ASSERT_EQ(nodes.size(), 5u); // one loaded index: 4m + 1
    EXPECT_EQ(nodes[1], std::to_string(s.NodeBase + 1));
    EXPECT_EQ(nodes[2], std::to_string(s.NodeBase + 3 + 2 - 2));
    EXPECT_NE(nodes[4], "0"); // end 2 meets the zone port's reference
}

// Two coaxial pairs (S1 #1, in1 #2, S2 #3, in2 #4) end at the zone port from
// outside. "Connect all" over three wires and "Ref." puts in1, in2 on 1, 2 and
// the screens S1, S2 on 3 and "Ref."; a pigtail entered on each screen's box
// is kept, the second one at the index no screen uses, and both reach their
// own conductors in the network file.
TEST_F(EditZPortTest, PigtailsOfBothScreensOfTwoCoaxPairsReachTheirConductors) {
    Model() = analysis::test::ModelB();
    Project& p = Model();
    senhet& s = p.ZoneList[0].Cables[0]; // from U1 (end 1) to ZP (end 2)
    s.WireCount = 5;
    s.CableData = {"Matrisdata", "LC", "5e-07 1e-07 0 0", "1e-07 5e-07 0 0", "0 0 5e-07 1e-07",
                   "0 0 1e-07 5e-07", "1e-10 -2e-11 0 0", "-2e-11 1e-10 0 0", "0 0 1e-10 -2e-11",
                   "0 0 -2e-11 1e-10"};
    for (const std::string& line : cablesamples::TwoCoaxPairs())
        s.CableData.push_back(line);
    s.setConductorCount(0);
    eport& p1 = p.ZoneList[0].FunctionUnits[0].Ports[0];
    p1.OuterConnections = analysis::test::Table(4, 2, 1);
    p1.OuterConnections(2, 1, 1) = 2; // in1 to A1
    p1.OuterConnections(1, 2, 1) = 3; // S1 (closing row 3) to Ref.; S2 open
    struct Screen {
        int row, terminal;
        const char* length;
    };
    const Screen screens[] = {{3, 3, "10m"}, {6, 4, "20m"}};
    Show(
        [&](TEditZPort& d) {
            d.PlintUpDown->setValue(3);
            Script().ExpectMessage().WithText(Msg(754));
            Script().ExpectForm<TEditAnslutNew>([&](TEditAnslutNew& c) {
                const ConnectionLayout l = c.Editor()->Layout(c.PBox->width(), c.PBox->height());
                Script().ExpectMessage().WithText(Msg(614)).Answer(forms::mrYes);
                forms::Click(c, "Button2");
                for (const Screen& sc : screens) {
                    ASSERT_NE(c.Editor()->M(sc.row, sc.terminal), 0);
                    Script().ExpectForm<TShieldCon>([&sc](TShieldCon& dlg) {
                        dlg.pigtailClick();
                        dlg.lengtht->SetText(sc.length);
                        forms::Click(dlg, "OkBtn");
                    });
                    const ShieldBoxCorners b = ShieldBoxOn(l.LeftX(), l.RowY(sc.row), l.RightX(),
                                                           l.TerminalY(sc.terminal));
                    c.PBoxMouseDown(Qt::LeftButton, int((b.FromX + b.ToX) / 2),
                                    int((b.FromY + b.ToY) / 2));
                }
                forms::Click(c, "OkBtn");
            });
            forms::Click(d, "ConnectionOutBtn");
        },
        "OKBtn");
    const double mu0 = 4e-7 * M_PI;
    ASSERT_EQ(s.LoadL2.size(), 2);
    EXPECT_DOUBLE_EQ(s.LoadL2(1), mu0 * 0.01);
    EXPECT_DOUBLE_EQ(s.LoadL2(2), mu0 * 0.02);
    EXPECT_EQ(s.ConductorCodes(1), 1);
    EXPECT_EQ(s.ConductorCodes(2), 3);

    const std::string text = NetworkFile(p);
    // The end block follows the topology's last row: 4m + 1 nodes for m = 2,
    // End1 of c = 1, 3 at NodeBase + c - 1, End2 at NodeBase + N + c - 2 (N = 5).
    const std::string last = "\r\n4 1 3 3 0 S2\r\n";
    const size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + last.size();
    const std::vector<std::string> nodes =
        analysis::test::Words(text.substr(from, text.find("\r\n", from) - from));
    ASSERT_EQ(nodes.size(), 9u);
    const int b = s.NodeBase;
    EXPECT_EQ(std::vector<std::string>(nodes.begin() + 1, nodes.begin() + 5),
              (Names{std::to_string(b), std::to_string(b + 2), std::to_string(b + 4),
                     std::to_string(b + 6)}));
    EXPECT_NE(nodes[5], "0"); // S1 at P1's reference
    EXPECT_EQ(nodes[6], "0"); // S2 open at P1
    EXPECT_NE(nodes[7], "0"); // S1 at ZP's terminal 3
    EXPECT_NE(nodes[8], "0"); // S2 at ZP's reference
    EXPECT_NE(nodes[7], nodes[8]);
}

} // namespace
