// The test generator of a unit port through its two dialogs, opened from the
// canvas as the user does, and a run started at the generator.
#include "analysis/forms/SetSampl.h"
#include "analysis/run/AnslTestGen.h"
#include "analysis/run/DefTestGen.h"
#include "analysis/run/SystemAnalysis.h"
#include "canvas/Canvas.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "dialogs/CircuitEditing.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "tests/analysis/ContractChecker.h"
#include "tests/analysis/Models.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MouseInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace analysis::test {
namespace {

// Stands in for the simulation core: it computes nothing, but keeps the text of the input file it
// is handed, read during the call itself. A failed read goes unreported here and shows up in the
// run test as an empty network.
struct NetworkKeepingCore : SimulationCore {
    std::string network;
    void Compute(const fs::path& file, const fs::path&) override {
        std::string error;
        base::ReadFile(file, network, error);
    }
};

// A project of two units side by side, without cables, whose first port P1 carries the generator
// under test. The tests write generator files into a library folder of their own, reach the
// dialogs through the canvas and look at the port both while a dialog is open and after it has
// closed.
class TestGeneratorDialogsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddCanvasForms();
        // The hook is in place before MakeWithProject builds the form, so that the form gets its
        // computation part; the run test fetches that part with SystemAnalysisOf.
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        TMainForm& f = MakeWithProject();
        f.Model.View = CanvasView{};
        f.Model.View.PaintBoxHeight = 400;
        canvas = static_cast<TCanvas*>(f.Canvas);
        ListFiles = forms::Create<TListFiles>();
        lib = root / "Testgen";
        fs::create_directories(lib);
        // The path ends in a slash because file names are appended to a folder directly, as
        // ExpectChooser does with Folder + name.
        f.PathTestgen = lib.string() + "/";
        // Model (a) without its cable; U1's port P1 at (100, 300).
        Project a = ModelA();
        zon& room = a.ZoneList[0];
        room.Cables.clear();
        room.X = 0, room.Y = 390, room.Width = 580, room.Height = 380;
        // Units stand at X 50 and 300 and are 100 wide, so ports at 100 and 350 sit in the middle
        // of an edge; the ports share the units' Y of 300 and so lie on the outline.
        for (int k = 0; k < 2; ++k) {
            fenhet& u = room.FunctionUnits[size_t(k)];
            u.X = 50 + 250 * k, u.Y = 300, u.Width = u.Height = 100;
            u.Ports[0].X = 100 + 250 * k, u.Ports[0].Y = 300;
            u.Ports[0].SideCode = 1;
        }
        // A circuit with one terminal. With the reference that makes two port nodes, which is why
        // the connection tables below have two columns unless a test gives the port another
        // circuit.
        room.FunctionUnits[0].Ports[0].Circuit = LoadCircuit();
        f.Model.ZoneList = a.ZoneList;
    }
    // Puts back what SetUp left outside this class: the chooser is deleted and its pointer
    // cleared, and the hooks are emptied so that the next test's form does not start with them.
    void TearDown() override {
        delete ListFiles;
        ListFiles = nullptr;
        AttachCanvas = nullptr;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }

    // Looked up anew at each call. The tests also use it while a dialog is open, since choosing a
    // file changes the port at once and not only on OK.
    eport& Port() { return form->Model.ZoneList[0].FunctionUnits[0].Ports[0]; }
    // Returns the full path, the form in which the port stores its generator file; the dialog's
    // label shows the bare name. An empty result from WriteFileAtomic means success.
    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_EQ(base::WriteFileAtomic(lib / name, text), "");
        return (lib / name).string();
    }
    // Puts the generator on U1's port and gives a point on its symbol.
    QPoint Symbol() {
        eport& port = Port();
        port.HasTestGenerator = true;
        form->TestGeneratorMode = true;
        // Searches a square of 60 units round the port and takes the first point that hits the
        // symbol. A band of 10 units along both axes through the port is left out, so the click
        // stays clear of the port itself. For the port at (100, 300) the first point tried is (40,
        // 240).
        for (int dx = -60; dx <= 60; ++dx)
            for (int dy = -60; dy <= 60; ++dy)
                if (std::abs(dx) > 10 && std::abs(dy) > 10 &&
                    port.hitSymbol(form->Model, port.X + dx, port.Y + dy))
                    return {port.X + dx, port.Y + dy};
        // The function returns a value, so an ASSERT cannot be used to leave it; the failure is
        // recorded and the test goes on with the point (0, 0).
        ADD_FAILURE() << "no symbol";
        return {};
    }
    // The right click on the symbol with the dialog answered by `work`.
    void OpenFromCanvas(std::function<void(TDefTestGen&)> work) {
        // Symbol comes first because it also puts the generator on the port. The answer to the
        // dialog is registered before the click, since the dialog runs inside EditSelectedObject
        // and `work` must be ready by then. When the call returns the dialog has closed.
        const QPoint at = Symbol();
        Script().ExpectForm<TDefTestGen>(std::move(work));
        canvas->EditSelectedObject(at.x(), at.y(), false);
    }
    // Only registers the answer, so it must be called before the button that opens the chooser is
    // clicked. The name is captured by value because the answer runs after this function has
    // returned. If no row has the wanted path nothing is selected, and the caller's check of the
    // label or table fails.
    void ExpectChooser(const std::string& name) {
        Script().ExpectForm<TListFiles>([name](TListFiles& c) {
            c.EditExtension->setText("*.*");
            for (int r = 0; r < c.fillista->rowCount(); ++r)
                if (c.RowFile(r) == c.Folder + name)
                    c.fillista->selectRow(r);
            forms::Click(c, "OKBtn");
        });
    }
    // Nodes count from 1 and the reference is the last one: a generator with two terminals has
    // nodes 1, 2 and 3. The place is taken from the dialog's current layout, not from fixed
    // pixels.
    static QPoint GeneratorNode(const TAnslTestGen& d, int i) {
        const ConnectionLayout l = d.Layout();
        return {l.GeneratorX(), l.GeneratorY(i)};
    }
    static QPoint PortNode(const TAnslTestGen& d, int j) {
        const ConnectionLayout l = d.Layout();
        return {l.PortX(), l.PortY(j)};
    }
    // Clicks generator node i and then port node j in the connection dialog's
    // picture, the line following the pointer between the two.
    static void Join(TAnslTestGen& d, int i, int j) {
        const QPoint from = GeneratorNode(d, i), to = PortNode(d, j);
        testsupport::MouseClick(*d.PBox, from);
        testsupport::MouseMove(*d.PBox, (from + to) / 2, Qt::NoButton);
        EXPECT_TRUE(d.Picker.Dragging);
        EXPECT_EQ(QPoint(d.Picker.EndX, d.Picker.EndY), (from + to) / 2);
        testsupport::MouseClick(*d.PBox, to);
        EXPECT_FALSE(d.Picker.Dragging);
    }
    // The expected connection table, indexed from 1: a row for each generator node and a column
    // for each port node, the reference last in both. Cells not named are expected to be 0. In a 3
    // by 4 table the pair {3, 4} joins the two references.
    static i2Darray Table(int rows, int columns, std::vector<std::pair<int, int>> ones) {
        i2Darray t;
        t.resize(rows, columns);
        for (const auto& [i, j] : ones)
            t(i, j) = 1;
        return t;
    }

    TCanvas* canvas = nullptr;
    fs::path lib;
};

TEST_F(TestGeneratorDialogsTest, TwoTerminalsToAThreeTerminalPort) {
    // The port gets three terminals. The second line has a leading blank and a small letter and
    // must still count as a terminal, while the resistor line must not; the names are each
    // terminal line's last word.
    Port().Circuit = {"R 1 0 1 1 50 R1", "A 1 1 in", " a 2 1 mid", "B 3 1 out"};
    Write("two.ckt", "* two terminals\nV 1 0 1 1 8 1 1e-08 0 0 0 0 V1\nA 1 1 plus\nB 2 1 minus\n");
    OpenFromCanvas([this](TDefTestGen& d) {
        EXPECT_EQ(d.Caption().toStdString(), Msg(659) + "P1");
        EXPECT_EQ(d.FileNameLabel->text().toStdString(), Msg(0));
        EXPECT_FALSE(d.AnslBtn->isEnabled());
        EXPECT_FALSE(d.InspectGenBtn->isEnabled());
        ExpectChooser("two.ckt");
        forms::Click(d, "TestGenBtn");
        EXPECT_EQ(d.FileNameLabel->text(), "two.ckt");
        // The table is resized in the port as soon as the file is chosen, before any OK: two
        // generator terminals and the reference give 3 rows, three port terminals and the
        // reference give 4 columns.
        EXPECT_EQ(Port().TestGeneratorConnections.sizeX(), 3);
        EXPECT_EQ(Port().TestGeneratorConnections.sizeY(), 4);
        // First showing: clearing answered No keeps, Yes clears, and Cancel
        // drops what was joined since.
        Script().ExpectForm<TAnslTestGen>([this](TAnslTestGen& c) {
            EXPECT_EQ(c.GeneratorNodeNames, (std::vector<std::string>{"plus", "minus", "Ref."}));
            EXPECT_EQ(c.PortNodeNames, (std::vector<std::string>{"in", "mid", "out", "Ref."}));
            Join(c, 1, 2);
            // The question comes up inside the click, so its answer is scripted first. Node 1 is
            // already joined to node 2 here, so that a No which cleared anyway would be seen.
            Script().ExpectMessage().WithCaption("Confirm").WithText(Msg(615)).Answer(forms::mrNo);
            forms::Click(c, "DelAnslBtn");
            EXPECT_EQ(c.ConnectionTable, Table(3, 4, {{1, 2}}));
            Join(c, 3, 4);
            Script().ExpectMessage().WithCaption("Confirm").WithText(Msg(615)).Answer(forms::mrYes);
            forms::Click(c, "DelAnslBtn");
            EXPECT_EQ(c.ConnectionTable, Table(3, 4, {}));
            Join(c, 2, 1);
            forms::Click(c, "CancelBtn");
        });
        forms::Click(d, "AnslBtn");
        // The port's table was empty when the connection dialog opened, so an empty one now shows
        // that the joined pair (2, 1) stayed in the dialog's own ConnectionTable and never reached
        // the port.
        EXPECT_EQ(Port().TestGeneratorConnections, Table(3, 4, {}));
        // Second: one generator node to two port nodes, references joined.
        Script().ExpectForm<TAnslTestGen>([](TAnslTestGen& c) {
            EXPECT_EQ(c.ConnectionTable, Table(3, 4, {}));
            // A right click drops the node picked; a click beside every node
            // keeps it; a second node of the same side joins nothing.
            const QPoint away(c.PBox->width() / 2, 2);
            testsupport::MouseClick(*c.PBox, GeneratorNode(c, 2));
            testsupport::MouseClick(*c.PBox, away, Qt::RightButton);
            EXPECT_FALSE(c.Picker.Dragging);
            testsupport::MouseClick(*c.PBox, GeneratorNode(c, 2));
            testsupport::MouseClick(*c.PBox, away);
            EXPECT_TRUE(c.Picker.Dragging);
            testsupport::MouseClick(*c.PBox, GeneratorNode(c, 3));
            EXPECT_FALSE(c.Picker.Dragging);
            EXPECT_EQ(c.ConnectionTable, Table(3, 4, {}));
            Join(c, 1, 1);
            // A second line from the same generator node adds to the first one and does not
            // replace it, so both (1, 1) and (1, 3) are in the final table.
            Join(c, 1, 3);
            Join(c, 3, 4);
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, "AnslBtn");
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(Port().TestGeneratorFile, (lib / "two.ckt").string());
    EXPECT_EQ(Port().TestGeneratorConnections, Table(3, 4, {{1, 1}, {1, 3}, {3, 4}}));
}

// With the circuit editor there, Inspect opens the generator's circuit: it is
// enabled only while a generator file is chosen, never on "Not defined".
TEST_F(TestGeneratorDialogsTest, InspectNeedsAGeneratorFile) {
    Write("two.ckt", "A 1 1 a\nB 2 1 b\n");
    int inspected = 0;
    // The hook takes the editor's place, counts its calls and answers with the file it was given.
    circuitediting::EditFile = [&](const std::string& file, const std::string&) {
        ++inspected;
        return std::optional<std::string>(file);
    };
    // A port without a generator file stores the text Msg(0) itself in place of a path, and the
    // dialog must not take that text for a file it can open.
    Port().TestGeneratorFile = Msg(0);
    OpenFromCanvas([&](TDefTestGen& d) {
        EXPECT_EQ(d.FileNameLabel->text().toStdString(), Msg(0));
        EXPECT_FALSE(d.InspectGenBtn->isEnabled());
        ExpectChooser("two.ckt");
        forms::Click(d, "TestGenBtn");
        EXPECT_TRUE(d.InspectGenBtn->isEnabled());
        forms::Click(d, "InspectGenBtn");
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(inspected, 1);
    // The hook refers to `inspected`, which ends with this test, so it must be emptied before the
    // test returns.
    circuitediting::EditFile = nullptr;
}

TEST_F(TestGeneratorDialogsTest, CancelAndCloseBoxGiveTheFieldsBack) {
    Write("three.ckt", "A 1 1 a\nA 2 1 b\nA 3 1 c\n");
    Write("two.ckt", "A 1 1 a\nB 2 1 b\n");
    // The first round leaves with the Cancel button, the second by closing the window. The port is
    // set up afresh in each round, so the second does not lean on what the first restored.
    for (const bool closeBox : {false, true}) {
        Port().TestGeneratorFile = (lib / "three.ckt").string();
        // Three terminals and the reference give 4 rows. After the change to two.ckt 3 rows
        // remain: (1, 1) and (3, 1) stay in place and (4, 2) falls away with its row.
        Port().TestGeneratorConnections = Table(4, 2, {{1, 1}, {3, 1}, {4, 2}});
        Port().HasTestGenerator = true;
        // A copy taken before the dialog opens. The dialog changes the port while it is open, as
        // the check inside shows, so leaving it has to restore the old values actively.
        const eport before = Port();
        OpenFromCanvas([&](TDefTestGen& d) {
            ExpectChooser("two.ckt");
            forms::Click(d, "TestGenBtn");
            // Rows are kept by place: the old third terminal's row is the new reference.
            EXPECT_EQ(Port().TestGeneratorConnections, Table(3, 2, {{1, 1}, {3, 1}}));
            if (closeBox)
                d.close();
            else
                forms::Click(d, "CancelBtn");
        });
        EXPECT_EQ(Port().TestGeneratorFile, before.TestGeneratorFile) << closeBox;
        EXPECT_EQ(Port().TestGeneratorConnections, before.TestGeneratorConnections) << closeBox;
        EXPECT_EQ(Port().HasTestGenerator, before.HasTestGenerator) << closeBox;
    }
}

TEST_F(TestGeneratorDialogsTest, GeneratorsWithoutTerminalsOrFile) {
    Write("none.ckt", "* no terminal\nV 1 0 1 1 8 1 1e-08 0 0 0 0 V1\n");
    Write("one.ckt", "A 1 1 a\n");
    // A chosen file without terminals is kept, and OK then clears the connections.
    Port().TestGeneratorFile = (lib / "one.ckt").string();
    Port().TestGeneratorConnections = Table(2, 2, {{1, 1}, {2, 2}});
    OpenFromCanvas([&](TDefTestGen& d) {
        EXPECT_TRUE(d.AnslBtn->isEnabled());
        ExpectChooser("none.ckt");
        // One click on the button brings up the chooser and then the warning, so both answers are
        // registered before it, in that order.
        Script().ExpectMessage().WithCaption("Warning !").WithText(Msg(722));
        forms::Click(d, "TestGenBtn");
        EXPECT_FALSE(d.AnslBtn->isEnabled());
        EXPECT_EQ(d.FileNameLabel->text(), "none.ckt");
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(Port().TestGeneratorFile, (lib / "none.ckt").string());
    // The table keeps its earlier size of 2 by 2, one terminal and the reference on each side;
    // only its contents are cleared.
    EXPECT_EQ(Port().TestGeneratorConnections, Table(2, 2, {}));

    // A file gone since it was chosen opens as not defined; OK stores that.
    Port().TestGeneratorFile = (lib / "gone.ckt").string();
    Port().TestGeneratorConnections = Table(2, 2, {{1, 1}});
    OpenFromCanvas([](TDefTestGen& d) {
        EXPECT_EQ(d.FileNameLabel->text().toStdString(), Msg(0));
        EXPECT_FALSE(d.AnslBtn->isEnabled());
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(Port().TestGeneratorFile, Msg(0));
    EXPECT_EQ(Port().TestGeneratorConnections, Table(2, 2, {}));
}

TEST_F(TestGeneratorDialogsTest, CaptionStaysEnglishInSwedish) {
    // The switch is on only while the dialog is made, which is when its button texts are set;
    // "Definiera" therefore remains after the switch is off again. The caption is set when the
    // dialog opens. The switch is global and would reach the tests that follow if left on.
    base::SwedishUI = true;
    auto* d = forms::Create<TDefTestGen>();
    base::SwedishUI = false;
    Script().ExpectForm<TDefTestGen>([](TDefTestGen& f) {
        EXPECT_EQ(f.TestGenBtn->text(), "Definiera");
        EXPECT_EQ(f.Caption().toStdString(), Msg(659) + "P1");
        forms::Click(f, "CancelBtn");
    });
    // Called directly and not through the canvas, so that the dialog made above is the one shown.
    // The three zeros choose the first room, its first unit and that unit's first port, P1.
    EditTestGenerator(*d, form->Model, 0, 0, 0);
    delete d;
}

TEST_F(TestGeneratorDialogsTest, RunAtTheGeneratorWritesAFileTheCoreCanRead) {
    NetworkKeepingCore core;
    SystemAnalysisOf(*form)->SetCore(&core);
    form->ShowUnconWarn = false;
    // Three rows carry circuit data: the source, the resistor and the terminal. Two notes, an
    // empty line and a line of blanks are mixed in to show that they do not reach the core's
    // input.
    Write("step.ckt", "* step behind 50 ohm\n*\nV 1 0 1 1 8 1 1e-08 0 0 0 0 V1\n\n"
                      "R 1 1 1 2 50 R1\n   \nA 1 2 A1\n");
    OpenFromCanvas([this](TDefTestGen& d) {
        ExpectChooser("step.ckt");
        forms::Click(d, "TestGenBtn");
        Script().ExpectForm<TAnslTestGen>([](TAnslTestGen& c) {
            Join(c, 1, 1);
            Join(c, 2, 2);
            forms::Click(c, "OkBtn");
        });
        forms::Click(d, "AnslBtn");
        forms::Click(d, "OkBtn");
    });
    // Starting the run asks for the sampling, so this answer must be waiting before the double
    // click below.
    Script().ExpectForm<TSetSampl>([](TSetSampl& f) {
        forms::Click(f, "TimeDomain");
        f.AntSamp->setText("1001");
        f.SampInt->setText("100n");
        forms::Click(f, "OkBtn");
    });
    const QPoint at = Symbol();
    int sx = 0, sy = 0;
    // PBoxMouseDown takes screen pixels, whereas the symbol's point is in the model's own
    // coordinates, which EditSelectedObject accepts as they are.
    form->Model.View.WorldToScreen(at.x(), at.y(), sx, sy);
    // The double click handler gets no position; the press that follows supplies it. The two calls
    // must therefore come in this order.
    canvas->PBoxDblClick();
    canvas->PBoxMouseDown(Qt::LeftButton, {}, sx, sy);

    const std::string& text = core.network;
    // Empty when the run never reached the core or its file could not be read. The searches below
    // would then find nothing, so the test stops here.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(CheckContract(text), "");
    std::vector<std::string> lines;
    for (std::string& l : base::SplitLines(text))
        lines.push_back(std::move(l));
    // The computation points are the port's own nodes (its reference and its
    // terminal), as its record's node list names them.
    const auto pp = std::find(lines.begin(), lines.end(), "PP P1");
    ASSERT_NE(pp, lines.end());
    // The line after the record's name lists the port's nodes.
    const std::vector<std::string> portNodes = Words(*(pp + 1));
    const auto points = std::find(lines.begin(), lines.end(), "Beräkningsnoder");
    ASSERT_NE(points, lines.end());
    std::vector<std::string> pointNodes;
    // The block has no count: it ends at the first line that is not three whole numbers. The first
    // number of each line is the node, and the comparison below covers the order as well.
    for (auto l = points + 1; l != lines.end() && AllInts(*l, 3); ++l)
        pointNodes.push_back(Words(*l)[0]);
    EXPECT_EQ(pointNodes, portNodes);
    // The generator's rows: as many as counted, none empty, no note.
    const auto pt = std::find(lines.begin(), lines.end(), "PT");
    // The number of rows stands two lines below the heading, so that line must exist before it is
    // read.
    ASSERT_LT(pt + 2, lines.end());
    const int count = std::stoi(*(pt + 2));
    // The source, the resistor and the terminal of step.ckt; counting the notes or the blank lines
    // would give more.
    EXPECT_EQ(count, 3);
    // Equality is allowed because the last generator row may also be the last line of the file.
    ASSERT_LE(pt + 3 + count, lines.end());
    for (auto l = pt + 3; l != pt + 3 + count; ++l)
        EXPECT_TRUE(!base::TrimBlanks(*l).empty() && (*l)[0] != '*') << *l;
}

} // namespace
} // namespace analysis::test
