// The cable editor through its handlers: line data from a file, the default
// file, another cable and the line-matrix dialog; the length check; what OK
// does to the wiring at both ends and to the per-shield end loads; Cancel
// back to the snapshot; deletion.
#include "EditorFixture.h"

#include "cable/DefTra.h"
#include "cable/ParFile.h"
#include "cable/editor/BerTraParNew.h"
#include "common/NumEdit.h"
#include "dialogs/EditSe.h"
#include "model/CableTopology.h"
#include "model/Deletion.h"
#include "platform/base/Files.h"

#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

using namespace edtest;

// A geometry ".par" text with `wires` conductors besides the reference and
// `shields` shields.
std::string GeometryPar(int wires, int shields) {
    return "* Screened pair\n*  second note\nGeometridata\n0.001 2 1e9\n0 0 " +
           std::to_string(shields) + " " + std::to_string(wires) +
           "\n  1 0 0 0.002 1 2 3 4 5 6 7 8  \n\nTopologi\n" + std::to_string(wires) +
           "\n2 2\n1 0\n0 1\n";
}

class EditSeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor = forms::Create<TEditSe>();
        editor->ZoneIndex = 0;
        editor->CableIndex = 0;
        Zone().Cables.push_back(PortToJunction("Signal", 0, 1, 0));
        Zone().Cables[0].Length = 12.5;
        Zone().Cables[0].setConductorCount(3);
    }
    void TearDown() override {
        delete editor;
        EditorTest::TearDown();
    }
    senhet& S(int i = 0) { return Zone().Cables[size_t(i)]; }
    i3Darray& PortTable() { return Zone().FunctionUnits[0].Ports[0].OuterConnections; }
    i3Darray& JunctionTable() { return Zone().Junctions[0].Connections; }
    int Show(std::function<void(TEditSe&)> work, const char* button) {
        Script().ExpectForm<TEditSe>([&](TEditSe& d) {
            work(d);
            if (button)
                forms::Click(d, button);
        });
        return editor->ShowModal();
    }
    static QStringList InfoLines(TEditSe& d) { return d.Info->toPlainText().split('\n'); }
    // Line data as "Read file" stores them.
    TextList ReadAsFile(const std::string& text) {
        return NormalizedLineData(base::SplitLines(text));
    }

    TEditSe* editor = nullptr;
};

TEST_F(EditSeTest, ANewCableShowsNoWiresAndNothingToCopy) {
    Show(
        [](TEditSe& d) {
            EXPECT_EQ(InfoLines(d), (QStringList{"Belongs to zone: Outer zone",
                                                 "Number of wires excluding ref.: -"}));
            EXPECT_FALSE(d.copyfromother->isEnabled());
            EXPECT_EQ(d.Length->GetText(), "12.5");
            EXPECT_TRUE(d.DefGeoCheck->isChecked());
            EXPECT_TRUE(d.DefGeoBtn->isEnabled()); // the cross-section editor
            EXPECT_TRUE(d.UtseendeBtn->isEnabled());
        },
        "CancelBtn");
}

// The topology box of every editor shows its scroll bar only when its text
// runs longer than the box.
TEST_F(EditSeTest, TheTopologyBoxScrollsOnlyWhenItsTextIsLonger) {
    Show(
        [](TEditSe& d) {
            QApplication::processEvents();
            QScrollBar& bar = *d.Info->verticalScrollBar();
            EXPECT_FALSE(bar.isVisible()) << "two lines";
            std::string many;
            for (int line = 1; line <= 40; ++line)
                many += "line " + std::to_string(line) + "\n";
            d.Info->setPlainText(QString::fromStdString(many));
            QApplication::processEvents();
            EXPECT_TRUE(bar.isVisible()) << "40 lines";
        },
        "CancelBtn");
}

TEST_F(EditSeTest, ReadFileStoresTrimmedLinesAndTheDefaultChoice) {
    const std::string par = Write("pair.par", GeometryPar(3, 1));
    Write("other.par", "* other\nMatrisdata\n");
    Show(
        [&](TEditSe& d) {
            Script().ExpectForm<TListFiles>([&](TListFiles& c) {
                EXPECT_EQ(c.Extension, "*.par");
                c.fillista->selectRow(0); // other.par
                forms::Click(c, "DefaultBtn");
                c.fillista->selectRow(1);
                ASSERT_EQ(c.RowFile(1), par);
                forms::Click(c, "OKBtn");
            });
            forms::Click(d, "ReadFileBtn");
            EXPECT_EQ(S().CableData, ReadAsFile(GeometryPar(3, 1)));
            EXPECT_EQ(S().CableData[5], "1 0 0 0.002 1 2 3 4 5 6 7 8");
            EXPECT_EQ(S().WireCount, 4);
            EXPECT_EQ(InfoLines(d)[1], "Number of wires excluding ref.: 3");
            EXPECT_TRUE(d.DefGeoCheck->isChecked());
        },
        "OKBtn");
    EXPECT_EQ(form->DefaultCableFile, (lib / "other.par").string());
}

// A file cut short, here at every place a cut leaves visible, is refused
// with the file, its last line and what shows the cut named; the cable keeps
// its wires.
TEST_F(EditSeTest, ReadFileRefusesACutFileAndKeepsTheCable) {
    const std::string whole = "*Induktans- och kapacitansmatris\nMatrisdata\nLC\n2.5e-07 \n"
                              "1e-10 \nTopologi\n1\n1 5\n3 1 1 3 0 L1\n";
    const std::string older = "* old\n1 2\n3 4\n5 6\n7 8\n";
    const std::string noData = "the file holds no line data";
    const std::string noTopology = "the file ends before its topology section";
    const std::string topologyCut = "the topology section is cut short";
    const struct {
        std::string text;
        size_t line; // 0: the message names no line
        std::string why;
    } cuts[] = {
        {"", 0, noData},
        {"  \n", 0, noData},
        {whole.substr(0, whole.find("Matrisdata")), 1, noData},        // the notes only
        {whole.substr(0, whole.find("LC")), 2, noTopology},            // the keyword only
        {whole.substr(0, whole.find("Topologi")), 5, noTopology},      // no topology
        {whole.substr(0, whole.find("Topologi") + 9), 6, topologyCut}, // its count missing
        {whole.substr(0, whole.find("1 5")), 7, topologyCut},          // its size missing
        {whole.substr(0, whole.find("3 1 1")), 8, topologyCut},        // its row missing
        {whole.substr(0, whole.find(" 0 L1")), 9, topologyCut},        // the row cut inside
        {older.substr(0, older.find("7 8")), 4,
         "the matrices are cut short: a wire takes two rows"}, // a row of an old matrix missing
        {older.substr(0, older.find(" 8")), 5,
         "the last matrix row has fewer numbers than the first"}, // the last row cut inside
    };
    const TextList kept = ReadAsFile(GeometryPar(2, 1));
    for (const auto& c : cuts) {
        S().CableData = kept;
        S().WireCount = 3;
        const std::string path = Write("cut.par", c.text);
        Show(
            [&](TEditSe& d) {
                ExpectChooser("cut.par");
                Script().ExpectMessage().WithCaption(Msg(1)).WithText(
                    Msg(36) + ": " + path + (c.line ? ", line " + std::to_string(c.line) : "") +
                    ": " + c.why);
                forms::Click(d, "ReadFileBtn");
                EXPECT_EQ(S().CableData, kept) << c.text;
                EXPECT_EQ(S().WireCount, 3) << c.text;
                EXPECT_EQ(InfoLines(d)[1], "Number of wires excluding ref.: 2") << c.text;
            },
            "OKBtn");
    }
    // Whole, both read.
    for (const std::string& text : {whole, older}) {
        Write("cut.par", text);
        Show(
            [&](TEditSe& d) {
                ExpectChooser("cut.par");
                forms::Click(d, "ReadFileBtn");
            },
            "OKBtn");
        EXPECT_EQ(S().CableData, ReadAsFile(text));
        EXPECT_EQ(S().WireCount, 2 + (text == older)) << text;
    }
}

TEST_F(EditSeTest, DefaultFileKeepsLinesAsReadAndOldDataCountsRows) {
    Show(
        [&](TEditSe& d) {
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606));
            d.CheckBox1->click();
            EXPECT_FALSE(d.CheckBox1->isChecked());
            form->DefaultCableFile = Write("old.par", "* old\n1 2\n3 4\n5 6\n7 8\n9 10\n11 12\n");
            d.CheckBox1->click();
            EXPECT_EQ(S().CableData.size(), 7u);
            EXPECT_EQ(S().WireCount, 4); // six old rows
            d.CheckBox1->click();
            EXPECT_TRUE(S().CableData.empty());
            EXPECT_EQ(S().WireCount, 1);
        },
        "OKBtn");
}

TEST_F(EditSeTest, CancelGivesBackTheSnapshot) {
    S().CableData = {"* x", "Matrisdata", "Topologi", "1"};
    S().WireCount = 2;
    S().FontSize = 7;
    Zone().Cables.push_back(PortToJunction("Donor", 5, 2, 0));
    S(1).CableData = ReadAsFile(GeometryPar(4, 2));
    const senhet before = S();
    Show(
        [&](TEditSe& d) {
            redraws = 0;
            d.namned->setText("Feeder");
            EXPECT_EQ(S().Name, "Feeder");
            EXPECT_GT(redraws, 0);
            d.Length->SetText("99");
            ExpectPick(Msg(857), {"Donor in Outer zone"}, 0);
            forms::Click(d, "copyfromother");
            EXPECT_EQ(S().CableData, S(1).CableData);
            EXPECT_EQ(S().WireCount, 5);
        },
        "CancelBtn");
    EXPECT_EQ(S(), before);
}

// Matrix line data of `n` conductors: topology rows "3 i i 3 i-1 Li".
std::string MatrixText(int n, double scale = 1) {
    cable::MatrixPar par;
    par.kind = cable::MatrixKind::LC;
    par.first = Eigen::MatrixXd::Identity(n, n) * 1e-6 * scale;
    par.second = Eigen::MatrixXd::Identity(n, n) * 5e-11;
    return cable::MatrixParText(par);
}

// Port P1 (terminals A1, A2, Ref.) and the junction at the ends of the edited
// cable also hold a 3-conductor cable.
class EditSeWiringTest : public EditSeTest {
protected:
    void SetUp() override {
        EditSeTest::SetUp();
        Zone().FunctionUnits[0].Ports[0].Circuit = {"* two inputs", "A 1 1 1 2 A1", "A 2 1 2 2 A2"};
        Zone().Cables.push_back(PortToJunction("Wide", 4, 1, 0));
    }
    // Layer 1 the edited cable (L1 on A1 / 1, L2 on A2 / 2), layer 2 the wide one.
    void Wire() {
        PortTable() = i3Darray(3, 3, 2);
        PortTable()(1, 1, 1) = 1, PortTable()(2, 2, 1) = 2;
        PortTable()(1, 1, 2) = 1, PortTable()(3, 3, 2) = 3;
        JunctionTable() = i3Darray(3, 2, 2);
        JunctionTable()(1, 1, 1) = 1, JunctionTable()(2, 2, 1) = 2;
        JunctionTable()(3, 1, 2) = 3;
    }
    void ExpectWiring(bool l2) {
        ASSERT_EQ(PortTable().sizeX(), 3);
        ASSERT_EQ(JunctionTable().sizeX(), 3);
        EXPECT_EQ(PortTable()(1, 1, 1), 1);
        EXPECT_EQ(PortTable()(2, 2, 1), l2 ? 2 : 0);
        EXPECT_EQ(JunctionTable()(1, 1, 1), 1);
        EXPECT_EQ(JunctionTable()(2, 2, 1), l2 ? 2 : 0);
        // The other cable's layer as it was.
        EXPECT_EQ(PortTable()(1, 1, 2), 1);
        EXPECT_EQ(PortTable()(3, 3, 2), 3);
        EXPECT_EQ(JunctionTable()(3, 1, 2), 3);
    }
    const TextList two = ReadAsFile(MatrixText(2));
};

// OK after the line data changed keeps the connections of the conductors
// whose topology rows stay, at both ends, and never those of the other cable
// there; what it would drop it names first, and Cancel there keeps all.
TEST_F(EditSeWiringTest, OkKeepsTheConnectionsOfTheConductorsThatStay) {
    Write("same.par", MatrixText(2, 2));
    Write("more.par", MatrixText(3));
    Write("fewer.par", MatrixText(1));
    Write("noted.par", "* measured 2024\n" + MatrixText(2));
    const struct {
        const char* what;
        const char* file;
        bool l2;
    } cases[] = {
        {"nothing changed", nullptr, true},
        {"the same conductors, other values", "same.par", true},
        {"one conductor more", "more.par", true},
        {"a note line more", "noted.par", true},
        {"one conductor fewer", "fewer.par", false},
    };
    const std::string dropsL2 = Msg(962) + "\nP1 (Radio), terminal A2: conductor 2 (L2)" +
                                "\nJ1, terminal 2: conductor 2 (L2)\n" + Msg(965);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        S().CableData = two;
        S().WireCount = 3;
        Wire();
        const int result = Show(
            [&](TEditSe& d) {
                if (c.file) {
                    ExpectChooser(c.file);
                    forms::Click(d, "ReadFileBtn");
                }
                if (c.l2)
                    return;
                // Told first; Cancel there changes nothing and leaves the editor open.
                Script().ExpectMessage().WithCaption(Msg(2)).WithText(dropsL2).Answer(
                    forms::mrCancel);
                forms::Click(d, "OKBtn");
                EXPECT_TRUE(d.isVisible());
                ExpectWiring(true);
                Script().ExpectMessage().WithText(dropsL2).Answer(forms::mrOk);
            },
            "OKBtn");
        EXPECT_EQ(result, forms::mrOk);
        ExpectWiring(c.l2);
    }
    // Cancel after a change gives back the line data and leaves every table.
    S().CableData = two;
    Wire();
    Show(
        [&](TEditSe& d) {
            ExpectChooser("fewer.par");
            forms::Click(d, "ReadFileBtn");
        },
        "CancelBtn");
    EXPECT_EQ(S().CableData, two);
    ExpectWiring(true);
}

TEST_F(EditSeWiringTest, AConductorAddedInTheCrossSectionEditorKeepsTheOthers) {
    const auto addWire = [&](double x, const char* name) {
        Show(
            [&](TEditSe& d) {
                Script().ExpectForm<TBerTraParNew>([&](TBerTraParNew& e) {
                    section::cledare w;
                    w.x = x, w.y = 5, w.r = 0.5, w.namn = name;
                    e.X.CircList.push_back(w);
                    forms::Click(e, "OkBtn");
                });
                forms::Click(d, "DefGeoBtn");
            },
            "OKBtn");
    };
    addWire(0, "L1");
    addWire(3, "L2");
    ASSERT_EQ(S().WireCount, 3);
    Wire();
    addWire(6, "L3");
    EXPECT_EQ(S().WireCount, 4);
    ExpectWiring(true);
}

// Three circles L1, L2, L3, each joined at both ends: on port P1 to A1, A2,
// A3 and at the junction to terminals 1, 2, 3. A change in the cross-section
// editor keeps every connection with its conductor, whatever number the
// conductor gets; only those of a conductor that is gone go, named first.
class EditSeRenumberTest : public EditSeTest {
protected:
    void SetUp() override {
        EditSeTest::SetUp();
        Zone().FunctionUnits[0].Ports[0].Circuit = {"A 1 1 1 2 A1", "A 2 1 2 2 A2",
                                                    "A 3 1 3 2 A3"};
        Edit([](section::CrossSection& x) {
            for (const char* name : {"L1", "L2", "L3"})
                x.CircList.push_back(Circle(3.0 * double(x.CircList.size()), name));
        });
        three = S().CableData;
        ASSERT_EQ(S().WireCount, 4);
    }
    static section::cledare Circle(double x, const char* name) {
        section::cledare c;
        c.x = x, c.y = 5, c.r = 0.5, c.namn = name;
        return c;
    }
    // The drawing changed in the cross-section editor, then OK in both
    // editors, pressed as the user does; `told` the text of the question
    // about dropped connections (empty: none is asked), answered OK.
    void Edit(const std::function<void(section::CrossSection&)>& change,
              const std::string& told = {}) {
        Show(
            [&](TEditSe& d) {
                Script().ExpectForm<TBerTraParNew>([&](TBerTraParNew& e) {
                    change(e.X);
                    testsupport::UserClick(*e.findChild<QAbstractButton*>("OkBtn"));
                });
                testsupport::UserClick(*d.findChild<QAbstractButton*>("DefGeoBtn"));
                if (!told.empty())
                    Script().ExpectMessage().WithCaption(Msg(2)).WithText(told).Answer(
                        forms::mrOk);
                testsupport::UserClick(*d.findChild<QAbstractButton*>("OKBtn"));
            },
            nullptr);
        EXPECT_EQ(Script().Pending(), 0);
    }
    // Every end of each conductor on the terminal of its number.
    void Wire() {
        const cable::TopologyRead t = cable::ReadTopology(S().CableData);
        ASSERT_TRUE(t.Topology);
        PortTable() = i3Darray(3, 4, 1);
        JunctionTable() = i3Darray(3, 3, 1);
        for (int r = 1; r <= t.Topology->RowCount(); ++r) {
            const int n = t.Topology->Row(r).Conductor;
            const int terminal = t.Topology->Row(r).Name.back() - '0';
            PortTable()(n, terminal, 1) = r;
            JunctionTable()(n, terminal, 1) = r;
        }
    }
    // The name of the conductor on each terminal of the port, then of the
    // junction, by the cable's data now ("-": none).
    std::string Joined() {
        const cable::TopologyRead t = cable::ReadTopology(S().CableData);
        std::string out;
        for (const i3Darray* table : {&PortTable(), &JunctionTable()}) {
            out += out.empty() ? "" : " |";
            for (int j = 1; j <= table->sizeY(); ++j) {
                std::string name = "-";
                for (int n = 1; n <= table->sizeX(); ++n)
                    if (const int r = (*table)(n, j, 1); r > 0) {
                        name = t.Topology && r <= t.Topology->RowCount() &&
                                       t.Topology->Row(r).Conductor == n
                                   ? t.Topology->Row(r).Name
                                   : "?";
                    }
                out += " " + name;
            }
        }
        return out;
    }
    TextList three;
};

TEST_F(EditSeRenumberTest, ConnectionsFollowTheirConductor) {
    const std::string all = " L1 L2 L3 - | L1 L2 L3";
    const auto told = [](const char* name, int conductor, int terminal) {
        const std::string c = std::to_string(conductor), n = std::to_string(terminal);
        return Msg(962) + "\nP1 (Radio), terminal A" + n + ": conductor " + c + " (" + name +
               ")\nJ1, terminal " + n + ": conductor " + c + " (" + name + ")\n" + Msg(965);
    };
    const struct {
        const char* what;
        std::function<void(section::CrossSection&)> change;
        std::string told;
        int wires;
        std::string joined;
    } cases[] = {
        {"a circle moved", [](section::CrossSection& x) { x.CircList[1].y = 6; }, "", 4, all},
        {"a note line", [](section::CrossSection& x) { x.Notes.push_back("measured 2026"); }, "",
         4, all},
        {"a conductor added",
         [](section::CrossSection& x) { x.CircList.push_back(Circle(9, "L4")); }, "", 5, all},
        {"conductor 2 removed",
         [](section::CrossSection& x) { x.CircList.erase(x.CircList.begin() + 1); },
         told("L2", 2, 2), 3, " L1 - L3 - | L1 - L3"},
        {"conductor 3 of another type: a strip in its place",
         [](section::CrossSection& x) {
             x.CircList.pop_back();
             section::horledare h;
             h.x = 6, h.y = 5, h.wh = 1, h.t = 0.1, h.namn = "L3";
             x.HorList.push_back(h);
         },
         told("L3", 3, 3), 4, " L1 L2 - - | L1 L2 -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        S().CableData = three;
        S().WireCount = 4;
        Wire();
        ASSERT_EQ(Joined(), all);
        Edit(c.change, c.told);
        EXPECT_EQ(S().WireCount, c.wires);
        EXPECT_EQ(Joined(), c.joined);
    }
}

// A junction's table grows to the widest cable there with its connections;
// it never shrinks.
TEST_F(EditSeTest, AJunctionTableGrowsWithItsConnections) {
    S().CableData = ReadAsFile(MatrixText(1));
    S().WireCount = 2;
    JunctionTable() = i3Darray(1, 1, 1);
    JunctionTable()(1, 1, 1) = 1;
    for (const int conductors : {3, 1}) {
        SCOPED_TRACE(conductors);
        Write("read.par", MatrixText(conductors));
        Show(
            [&](TEditSe& d) {
                ExpectChooser("read.par");
                forms::Click(d, "ReadFileBtn");
            },
            "OKBtn");
        ASSERT_EQ(JunctionTable().sizeX(), 3);
        EXPECT_EQ(JunctionTable()(1, 1, 1), 1);
    }
}

TEST_F(EditSeTest, OkSizesTheEndLoadsByTheShieldsOfGeometryData) {
    S().LoadR1(1) = 50;
    S().CableData = ReadAsFile(GeometryPar(3, 2));
    Show([](TEditSe&) {}, "OKBtn");
    ASSERT_EQ(S().LoadR1.size(), 2);
    EXPECT_EQ(S().LoadR1(1), 50);
    EXPECT_EQ(S().ConductorCodes.size(), 2);
    S().CableData = {"* m", "Matrisdata", "Le", "2", "1", "Topologi", "1"};
    Show([](TEditSe&) {}, "OKBtn");
    EXPECT_EQ(S().LoadR1.size(), 2);
}

TEST_F(EditSeTest, LengthIsCheckedAndDeleteNeedsNoValidLength) {
    const int result = Show(
        [&](TEditSe& d) {
            struct Bad {
                const char* text;
                std::string message;
            };
            for (const Bad& b :
                 {Bad{"abc", "Invalid float: Length \"abc\""}, Bad{"-1", Msg(360)}}) {
                d.Length->SetText(b.text);
                Script().ExpectMessage().WithCaption(Msg(1)).WithText(b.message).WithIcon(
                    forms::Icon::Warning);
                forms::Click(d, "OKBtn");
                EXPECT_TRUE(d.isVisible()) << b.text;
                EXPECT_EQ(S().Length, 12.5);
            }
            d.Length->SetText("3k");
        },
        "OKBtn");
    EXPECT_EQ(result, forms::mrOk);
    EXPECT_EQ(S().Length, 3000);

    EXPECT_EQ(Show(
                  [&](TEditSe& d) {
                      d.Length->SetText("abc");
                      Script()
                          .ExpectMessage()
                          .WithCaption(Msg(6))
                          .WithText("Delete cable 'Signal' ?")
                          .Answer(forms::mrNo);
                      forms::Click(d, "DeleteBtn");
                      EXPECT_TRUE(d.isVisible());
                      Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
                      forms::Click(d, "DeleteBtn");
                  },
                  nullptr),
              forms::mrOk);
    EXPECT_TRUE(editor->DeleteRequested);
    EXPECT_EQ(S().Length, 3000);
}

TEST_F(EditSeTest, DeletingACableFitsThePortButNeverShrinksTheJunction) {
    S().WireCount = 6;
    Zone().Cables.push_back(PortToJunction("Thin", 4, 1, 0));
    PortTable() = Numbered(5, 2, 2);
    JunctionTable() = Numbered(5, 1, 2);
    // What the caller does after Delete: the deletion service fits the tables.
    DeleteCable(Model(), 0, 0);
    ASSERT_EQ(PortTable().sizeX(), 3);
    EXPECT_EQ(PortTable().sizeZ(), 1);
    EXPECT_EQ(PortTable()(3, 2, 1), Numbered(5, 2, 2)(3, 2, 2)); // the remaining cable's layer
    EXPECT_EQ(JunctionTable().sizeX(), 5);
}

TEST_F(EditSeTest, MatrixDataGoThroughTheLineMatrixDialog) {
    cable::MatrixPar par;
    par.kind = cable::MatrixKind::LC;
    par.first = Eigen::MatrixXd{{1e-6, 2e-7}, {2e-7, 1e-6}};
    par.second = Eigen::MatrixXd{{5e-11, -1e-11}, {-1e-11, 5e-11}};
    S().CableData = base::SplitLines(cable::MatrixParText(par));
    S().WireCount = 3;
    const TextList data = S().CableData;
    const fs::path handOver = lib / "~temp.~";
    Show(
        [&](TEditSe& d) {
            ASSERT_TRUE(d.DefParaCheck->isChecked());
            Script().ExpectForm<TDefTra>([&](TDefTra& t) {
                EXPECT_TRUE(fs::exists(handOver)); // handed over through the working file
                forms::Click(t, "OKBtn");
            });
            forms::Click(d, "DefGeoBtn");
            EXPECT_EQ(S().CableData, data);
            EXPECT_EQ(S().WireCount, 3);
            EXPECT_FALSE(fs::exists(handOver));
            // Geometry data start the dialog empty; OK without input leaves none.
            S().CableData = ReadAsFile(GeometryPar(2, 1));
            Script().ExpectForm<TDefTra>([&](TDefTra& t) {
                EXPECT_FALSE(fs::exists(handOver));
                forms::Click(t, "OKBtn");
            });
            forms::Click(d, "DefGeoBtn");
            EXPECT_TRUE(S().CableData.empty());
            EXPECT_EQ(S().WireCount, 0);
            d.DefGeoCheck->click();
            EXPECT_TRUE(d.DefGeoBtn->isEnabled());
        },
        "CancelBtn");
    EXPECT_EQ(S().CableData, data);
}

TEST_F(EditSeTest, TypedMatricesSavedUnderANameStayTheCables) {
    // A drawn cross-section first: the matrix dialog starts empty.
    S().CableData = ReadAsFile(GeometryPar(2, 1));
    S().WireCount = 3;
    const fs::path saved = lib / "typed.par";
    Show(
        [&](TEditSe& d) {
            forms::Click(*d.DefParaCheck);
            Script().ExpectForm<TDefTra>([&](TDefTra& t) {
                forms::Click(t, "RadioButton3"); // both inductance and capacitance
                auto& grid = forms::Find<QTableWidget>(t, "StringGrid1");
                grid.item(0, 0)->setText("0.25");
                forms::Click(t, "Button1"); // the capacitance matrix
                forms::Find<QTableWidget>(t, "StringGrid2").item(0, 0)->setText("100");
                Script().ExpectSaveFile().Answer(QString::fromStdString(saved.string()));
                forms::Click(t, "SaveAsBtn");
                forms::Click(t, "OKBtn");
            });
            forms::Click(d, "DefGeoBtn");
            EXPECT_EQ(InfoLines(d)[1], "Number of wires excluding ref.: 1");
            // A default file that is not there takes nothing away.
            Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606));
            forms::Click(*d.CheckBox1);
            EXPECT_FALSE(d.CheckBox1->isChecked());
            EXPECT_EQ(InfoLines(d)[1], "Number of wires excluding ref.: 1");
        },
        "OKBtn");
    const cable::MatrixParRead read = cable::ReadMatrixPar(saved);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.kind, cable::MatrixKind::LC);
    EXPECT_DOUBLE_EQ(read.first(0, 0), 0.25e-6);
    EXPECT_DOUBLE_EQ(read.second(0, 0), 100e-12);
    // The cable holds the saved file's lines.
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(saved, text, error)) << error;
    TextList lines;
    for (std::string& line : base::SplitLines(text))
        if (!line.empty())
            lines.push_back(std::move(line));
    EXPECT_EQ(S().CableData, lines);
    EXPECT_EQ(LineDataKind(S().CableData), "Matrisdata");
    EXPECT_EQ(S().WireCount, 2);
}

TEST_F(EditSeTest, GeometryGoesThroughTheCrossSectionEditor) {
    const fs::path handOver = lib / "~temp.~";
    Show(
        [&](TEditSe& d) {
            ASSERT_TRUE(d.DefGeoCheck->isChecked());
            // A cable without data opens an empty drawing; OK brings the wire back.
            Script().ExpectForm<TBerTraParNew>([&](TBerTraParNew& e) {
                EXPECT_TRUE(e.X.Empty());
                EXPECT_EQ(e.X.ParFileName, handOver.string());
                section::cledare c;
                c.x = 0, c.y = 5, c.r = 0.5, c.namn = "wire";
                e.X.CircList.push_back(c);
                forms::Click(e, "OkBtn");
            });
            forms::Click(d, "DefGeoBtn");
            ASSERT_FALSE(S().CableData.empty());
            EXPECT_EQ(LineDataKind(S().CableData), "Geometridata");
            EXPECT_EQ(S().WireCount, 2); // the wire and the reference
            EXPECT_FALSE(fs::exists(handOver));
            // Opened again: the cross-section comes back; Cancel keeps the data.
            const TextList data = S().CableData;
            Script().ExpectForm<TBerTraParNew>([&](TBerTraParNew& e) {
                ASSERT_EQ(e.X.CircList.size(), 1u);
                EXPECT_EQ(e.X.CircList[0].namn, "wire");
                forms::Click(e, "CancelBtn");
            });
            forms::Click(d, "DefGeoBtn");
            EXPECT_EQ(S().CableData, data);
        },
        "CancelBtn");
}

} // namespace
