// The overview tree against the model: its nodes after each change, details,
// rename, edit and delete through the object list, fonts.
#include "dialogs/VisaZonLista.h"
#include "platform/system/Registry.h"
#include "tests/dialogs/DialogsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTreeWidget>
#include <QImage>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

// Compares the overview's tree with one built independently from the model. ZoneNode gives the
// expected nodes, Walk checks a branch against them, and ExpectTreeIsModel does so for each outer
// zone. Find and Select go by node text.
class VisaZonListaTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        VisaZonLista = forms::Create<TVisaZonLista>();
        dock = AttachOverview(*form, *VisaZonLista);
        // The overview is rebuilt on project changes while it is shown, so the tests that edit the
        // project need the dock visible.
        dock->show();
        tree = VisaZonLista;
    }
    void TearDown() override {
        VisaZonLista = nullptr; // the main window owns it
        DialogsTest::TearDown();
    }

    // What one node must show and stand for. image is the number of its kind: 0 zone, 1 functional
    // unit, 2 port, 3 cable, 4 junction, 5 coupling unit. In node, an index that does not apply is
    // -1.
    struct Expected {
        std::string text;
        int image;
        bool marker;
        NodeData node;
        std::vector<Expected> children;
    };

    // The tree the model should give, built from the child lists of the zones.
    Expected ZoneNode(int zi) {
        const zon& z = Model().ZoneList[size_t(zi)];
        // The children follow in a fixed order, which Walk compares place by place: ports,
        // junctions, cables, functional units, then inner zones.
        Expected e{z.Name, 0, false, {zi, -1, -1, -1, -1, -1}, {}};
        // A zone port is marked as not defined when it has neither a circuit nor a filter file;
        // Msg(0) is the text that an unset filter holds.
        for (int k = 0; k < int(z.Ports.size()); ++k)
            e.children.push_back(
                {z.Ports[size_t(k)].Name,
                 2,
                 z.Ports[size_t(k)].Circuit.empty() && z.Ports[size_t(k)].FilterFile == Msg(0),
                 {zi, -1, k, -1, -1, -1},
                 {}});
        for (int k = 0; k < int(z.Junctions.size()); ++k)
            e.children.push_back(
                {z.Junctions[size_t(k)].Name, 4, false, {zi, -1, -1, -1, k, -1}, {}});
        for (int k = 0; k < int(z.Cables.size()); ++k) {
            const senhet& c = z.Cables[size_t(k)];
            // Fewer than two wires means that no cross-section is defined, so the cable is marked.
            Expected ce{c.Name, 3, c.WireCount < 2, {zi, -1, -1, k, -1, -1}, {}};
            for (int u = 0; u < int(c.CouplingUnits.size()); ++u)
                ce.children.push_back(
                    {c.CouplingUnits[size_t(u)].Name, 5, false, {zi, -1, -1, k, -1, u}, {}});
            e.children.push_back(ce);
        }
        for (int u = 0; u < int(z.FunctionUnits.size()); ++u) {
            const fenhet& f = z.FunctionUnits[size_t(u)];
            Expected fe{f.Name, 1, false, {zi, u, -1, -1, -1, -1}, {}};
            // A unit's port has no filter to look at: an empty circuit is enough to mark it.
            for (int k = 0; k < int(f.Ports.size()); ++k)
                fe.children.push_back({f.Ports[size_t(k)].Name,
                                       2,
                                       f.Ports[size_t(k)].Circuit.empty(),
                                       {zi, u, k, -1, -1, -1},
                                       {}});
            e.children.push_back(fe);
        }
        // Sorted in a copy: inner zones appear by zone index whatever the order of the child list,
        // and the model's list stays as it is.
        std::vector<int> children = z.ChildZones;
        std::sort(children.begin(), children.end());
        for (int c : children)
            e.children.push_back(ZoneNode(c));
        return e;
    }

    void Walk(const QTreeWidgetItem* item, const Expected& e, const std::string& where) {
        // The path in the trace tells which node failed, since the same checks run at all depths.
        SCOPED_TRACE(where + "/" + e.text);
        EXPECT_EQ(item->text(0).toStdString(), e.text);
        EXPECT_EQ(item->data(0, TVisaZonLista::kImageRole).toInt(), e.image);
        EXPECT_EQ(item->data(0, TVisaZonLista::kMarkerRole).toBool(), e.marker);
        // A rebuild must leave the tree unfolded; a node without children has nothing to expand.
        EXPECT_TRUE(item->isExpanded() || item->childCount() == 0);
        const auto n = TVisaZonLista::NodeOf(item);
        // NodeOf may give no value, so this stops before the value is read.
        ASSERT_TRUE(n);
        // Put into vectors so that a mismatch prints all six indices at once.
        EXPECT_EQ(std::vector<int>(
                      {n->Zone, n->FunctionUnit, n->Port, n->Cable, n->Junction, n->CouplingUnit}),
                  std::vector<int>({e.node.Zone, e.node.FunctionUnit, e.node.Port, e.node.Cable,
                                    e.node.Junction, e.node.CouplingUnit}));
        // Must stop on a mismatch, as the loop below would index past the end of the expected
        // children.
        ASSERT_EQ(item->childCount(), int(e.children.size()));
        for (int i = 0; i < item->childCount(); ++i)
            Walk(item->child(i), e.children[size_t(i)], where + "/" + e.text);
    }

    // The tree stands for the model: one top node per outer zone, all below it.
    void ExpectTreeIsModel() {
        std::vector<int> tops;
        for (int i = 0; i < int(Model().ZoneList.size()); ++i)
            if (Model().ZoneList[size_t(i)].ParentZone < 0)
                tops.push_back(i);
        // The count is settled first, so that topLevelItem below cannot return null.
        ASSERT_EQ(tree->Tree->topLevelItemCount(), int(tops.size()));
        for (size_t i = 0; i < tops.size(); ++i)
            Walk(tree->Tree->topLevelItem(int(i)), ZoneNode(tops[i]), "");
    }

    // Gives null for several matches as well as for none, so a test must choose nodes whose text
    // occurs once in the whole tree.
    QTreeWidgetItem* Find(const QString& text) {
        const auto found = tree->Tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found[0] : nullptr;
    }
    void Select(const QString& text) {
        QTreeWidgetItem* item = Find(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        tree->Tree->setCurrentItem(item);
    }

    QDockWidget* dock = nullptr;
    TVisaZonLista* tree = nullptr;
};

TEST_F(VisaZonListaTest, TreeFollowsTheModelThroughEditsAndDeletes) {
    // An inner zone is recorded twice, as the zone's parent and in the parent's ChildZones; a test
    // that builds one by hand must set both.
    Model().ZoneList.push_back(zon(Model(), 2, 700, 200, 800, 200, 0));
    Model().ZoneList[2].Name = "Z2";
    Model().ZoneList[0].ChildZones = {1, 2};
    // The filter and the circuit in the next line take the marker off these two ports, so the
    // comparison sees ports with and without it.
    Model().ZoneList[1].Ports[0].FilterFile = DataFile("filter.trm");
    Model().ZoneList[1].FunctionUnits[0].Ports[0].Circuit = {"R 1 1 2 1 50"};
    // These changes went straight into the model without marking the project, so the rebuild is
    // asked for by the button.
    tree->Button1->click();
    ExpectTreeIsModel();
    // A rebuild leaves no node chosen, so each edit or delete after it needs a Select first.
    EXPECT_EQ(tree->Tree->currentItem(), nullptr);

    // A deletion through the tree asks, goes through the object list and the
    // rebuild that marking the project brings.
    Select("U0");
    Script()
        .ExpectMessage()
        .WithText("Delete functional unit 'U0' and connected cables?")
        .Answer(forms::mrNo);
    // True asks for deletion, false opens the editor. The No leaves the model as it was and the
    // node chosen, so the next call can ask again without a Select.
    tree->EditSelected(true);
    EXPECT_EQ(Model().ZoneList[1].FunctionUnits.size(), 2u);
    Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
    tree->EditSelected(true);
    EXPECT_EQ(Model().ZoneList[1].FunctionUnits.size(), 1u);
    ExpectTreeIsModel();

    Select("J0");
    Script().ExpectMessage().WithText("Delete junction 'J0' ?").Answer(forms::mrYes);
    tree->EditSelected(true);
    EXPECT_TRUE(Model().ZoneList[1].Junctions.empty());
    ExpectTreeIsModel();

    // An edit through the editor, then the zone itself.
    Select("Z2");
    // The editor is scripted before EditSelected, which returns only after the editor has closed.
    Script().ExpectForm<TEditZon>([](TEditZon& d) {
        SetName(d, "Z2 renamed");
        forms::Click(d, "OKBtn");
    });
    tree->EditSelected(false);
    ExpectTreeIsModel();
    // Finding the node by its new name shows that the rename came through the rebuild.
    Select("Z2 renamed");
    Script()
        .ExpectMessage()
        .WithText("Delete zone 'Z2 renamed' and connected cables?")
        .Answer(forms::mrYes);
    tree->EditSelected(true);
    EXPECT_EQ(Model().ZoneList.size(), 2u);
    ExpectTreeIsModel();
}

TEST_F(VisaZonListaTest, AChildListedBeforeItsParentKeepsItsSubtree) {
    // Zone 0 lies in zone 2 and zone 1 in zone 0; zone 2 is the outer zone.
    Project& p = Model();
    // In the list, child 0 comes before its parent 2. A build in one pass that needs the parent's
    // node to be there already would lose zone 0 and, with it, zone 1.
    p.ZoneList[0].ParentZone = 2;
    p.ZoneList[0].ChildZones = {1};
    p.ZoneList[1].ParentZone = 0;
    p.ZoneList.push_back(zon(p, 2, 0, 2000, 2000, 2000, -1));
    p.ZoneList[2].Name = "Top";
    p.ZoneList[2].ChildZones = {0};
    tree->Button1->click();
    ASSERT_EQ(tree->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->Tree->topLevelItem(0)->text(0), "Top");
    ExpectTreeIsModel();
}

TEST_F(VisaZonListaTest, ThreeNotDefinedMarkersAndSiblingOrder) {
    Project& p = Model();
    // Leaves the outer zone alone; its old child list is then cleared, as the index in it would
    // point past the end.
    p.ZoneList.resize(1);
    zon& z = p.ZoneList[0];
    z.ChildZones.clear();
    z.Ports.resize(1); // no filter
    z.Ports[0].FilterFile = Msg(0);
    z.Cables.resize(1); // no cross-section
    z.FunctionUnits.resize(1);
    z.FunctionUnits[0].Ports.resize(1); // no description
    // Two inner zones, entered in the child list in index order.
    for (int k = 1; k <= 2; ++k) {
        p.ZoneList.push_back(zon(p, k, 100 * k, 50, 500, 50, 0));
        p.ZoneList.back().Name = "S" + std::to_string(k);
        p.ZoneList[0].ChildZones.push_back(k);
    }
    tree->Button1->click();
    int markers = 0;
    for (QTreeWidgetItemIterator it(tree->Tree); *it; ++it)
        markers += (*it)->data(0, TVisaZonLista::kMarkerRole).toBool();
    // One each for the zone's port, the cable and the unit's port; zones and units carry no
    // marker.
    EXPECT_EQ(markers, 3);
    const QTreeWidgetItem* top = tree->Tree->topLevelItem(0);
    // One port, one cable, one unit and two inner zones make five. The unit's port lies a level
    // deeper and does not count here.
    ASSERT_EQ(top->childCount(), 5);
    EXPECT_EQ(top->child(3)->text(0), "S1");
    EXPECT_EQ(top->child(4)->text(0), "S2");
    ExpectTreeIsModel();
}

// Each node shows the picture of its kind and marker, rebuild after rebuild:
// nodes alike show one picture, nodes of another kind or marker another.
TEST_F(VisaZonListaTest, NodePicturesFollowKindAndMarker) {
    Project& p = Model();
    p.ZoneList.resize(1);
    zon& z = p.ZoneList[0];
    z.ChildZones.clear();
    z.Ports.resize(2);
    z.Ports[0].FilterFile = Msg(0); // not defined: marked
    z.Ports[1].Circuit = {"R 1 1 2 1 50"};
    z.Cables.resize(2);
    z.Cables[0].WireCount = 1; // marked
    z.Cables[1].WireCount = 3;
    z.Junctions.resize(1);
    z.FunctionUnits.resize(1);
    z.FunctionUnits[0].Ports.resize(1);
    // Holds the first picture met for each pair of kind and marker.
    std::map<std::pair<int, bool>, QImage> seen;
    // The second rebuild is held against pictures kept from the first, so a picture that changes
    // between rebuilds fails too.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        tree->Button1->click();
        for (QTreeWidgetItemIterator it(tree->Tree); *it; ++it) {
            const std::pair<int, bool> key{(*it)->data(0, TVisaZonLista::kImageRole).toInt(),
                                           (*it)->data(0, TVisaZonLista::kMarkerRole).toBool()};
            // Icons cannot be compared directly, so each is drawn at 16 by 16 and compared by its
            // pixels.
            const QImage picture = (*it)->icon(0).pixmap(16, 16).toImage();
            ASSERT_FALSE(picture.isNull());
            // emplace keeps an entry that is already there and returns false for first; in that
            // case the new picture must equal the stored one.
            const auto [at, first] = seen.emplace(key, picture);
            EXPECT_TRUE(first || at->second == picture)
                << "image " << key.first << " marker " << key.second;
        }
    }
    // Makes sure that both states of ports and cables were met; without this the comparison below
    // could pass for want of pictures.
    EXPECT_TRUE(seen.count({2, true}) && seen.count({2, false}));
    EXPECT_TRUE(seen.count({3, true}) && seen.count({3, false}));
    // Starting b after a compares each pair once and never a picture with itself.
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b)
            EXPECT_NE(a->second, b->second) << "images " << a->first.first << "/"
                                            << a->first.second << " and " << b->first.first
                                            << "/" << b->first.second;
}

// A rebuild (every change of the project while the overview is shown) hands
// every node of a kind the one picture of that kind: a picture of its own
// for each node left new entries in the view's picture cache at every
// rebuild, and the program grew at each Open and New.
TEST_F(VisaZonListaTest, RebuildsReuseOnePictureForEachKindOfNode) {
    // Two nodes of each kind, with and without the marker.
    Project& p = Model();
    p.ZoneList[0].Ports.resize(2);
    p.ZoneList[0].Cables.resize(2);
    // Three wires leave the marker off, so that cables appear in both states.
    p.ZoneList[0].Cables[0].WireCount = 3;
    const auto pictures = [&] {
        std::set<qint64> keys;
        std::set<std::pair<int, bool>> kinds;
        for (QTreeWidgetItemIterator it(tree->Tree); *it; ++it) {
            // Copies of one icon share a cache key, while icons built separately differ even if
            // they look alike. Equal pixels would therefore not be enough here.
            keys.insert((*it)->icon(0).cacheKey());
            kinds.insert({(*it)->data(0, TVisaZonLista::kImageRole).toInt(),
                          (*it)->data(0, TVisaZonLista::kMarkerRole).toBool()});
        }
        // As many keys as kinds means that nodes alike share one icon and nodes unlike do not.
        EXPECT_EQ(keys.size(), kinds.size());
        return keys;
    };
    tree->Button1->click();
    const std::set<qint64> first = pictures();
    for (int i = 0; i < 3; ++i)
        tree->Button1->click();
    // The same set after three more rebuilds shows that the icons are kept from one rebuild to the
    // next and not just shared within one.
    EXPECT_EQ(pictures(), first);
}

TEST_F(VisaZonListaTest, DetailsOfTheChosenNode) {
    zon& z = Model().ZoneList[1];
    // Source lines with V or v are listed before those with I, and R is left out: "V 1 1 1 2 13 5"
    // gives "DC, 5 V", "v 3 1 3 2 14 1 1e6 2e6" gives "SSIN, 1 V, f=1e6 - 2e6 Hz", and "I 2 1 2 2
    // 8 2" gives "Step, 2 A".
    z.FunctionUnits[0].Ports[0].Circuit = {"V 1 1 1 2 13 5", "I 2 1 2 2 8 2", "R 1 1 2 1 50",
                                           "v 3 1 3 2 14 1 1e6 2e6"};
    // Folders are cut off with either kind of separator, leaving "a.emi, b.emi".
    z.FunctionUnits[0].Emission = {"C:\\lib\\a.emi", "/lib/b.emi"};
    z.Cables[1].WireCount = 1;
    z.Cables[0].Length = 12.5;
    // The second dimension, 4, is the plint size in the details.
    z.Junctions[0].Connections = i3Darray(2, 4, 1);
    z.RealSizeX = 2.5, z.RealSizeY = 40, z.RealSizeZ = 1e-3;
    Model().ZoneList[0].RealSizeX = Model().ZoneList[0].RealSizeY = 200;
    // Has no exact decimal form, so it shows the precision of the details: 15 digits.
    Model().ZoneList[0].RealSizeZ = 1.0 / 3;
    tree->Button1->click();
    const struct {
        const char* node;
        QString details;
    } cases[] = {
        {"Z1", "Zone: Z1\nSize: (2.5,40,0.001) m\nShield: Not defined"},
        {"Outer", "Zone: Outer\nSize: (200,200,0.333333333333333) m\nRadio: Not defined\n"
                  "Radio background: Not defined"},
        {"U0.p1", "Port: U0.p1\nCircuit: Active\nDC, 5 V\nSSIN, 1 V, f=1e6 - 2e6 Hz\nStep, 2 A"},
        {"U0.p2", "Port: U0.p2\nCircuit: Not defined"},
        {"U0", "Functional unit: U0\nEmission: a.emi, b.emi\nSusceptibility: Not defined\n"
               "Radio parameters: Not defined"},
        {"C0", "Cable: C0\nLength: 12.5 m\nNumber of wires excluding ref.: 2"},
        {"C1", "Cable: C1\nLength: 0 m\nNumber of wires excluding ref.: Not defined"},
        {"J0", "Junction: J0\nPlint size: 4"},
        {"K0", "Excitation unit: K0"},
        {"zp", "Port: zp\nFilter: Not defined"},
    };
    for (const auto& c : cases) {
        // Choosing a node is enough to fill the details pane; no rebuild happens between the
        // cases.
        Select(c.node);
        EXPECT_EQ(tree->Memo1->toPlainText(), c.details) << c.node;
    }
}

TEST_F(VisaZonListaTest, RenameMarksModifiedAndDeleteWaitsForTheEditToEnd) {
    tree->Button1->click();
    QTreeWidgetItem* unit = Find("U1");
    ASSERT_NE(unit, nullptr);
    tree->Tree->setCurrentItem(unit);
    // Begins the edit of a node's name, and Editing stays true until the text has been changed.
    tree->TreeEditing();
    EXPECT_TRUE(tree->Editing);
    // No message is scripted for this key press, so a question here would fail the test.
    forms::PressKey(*tree->Tree, Qt::Key_Delete); // no question while editing
    // Setting the text fires the tree's change signal, as typing would. That ends the edit, stores
    // the name in the model and marks the project.
    unit->setText(0, "Renamed unit");
    EXPECT_FALSE(tree->Editing);
    EXPECT_EQ(Model().ZoneList[1].FunctionUnits[1].Name, "Renamed unit");
    EXPECT_TRUE(Modified());
    ExpectTreeIsModel();

    // The question carries the new name, so the renamed node is still the chosen one and its name
    // is read afresh.
    Script()
        .ExpectMessage()
        .WithText("Delete functional unit 'Renamed unit' and connected cables?")
        .Answer(forms::mrNo);
    forms::PressKey(*tree->Tree, Qt::Key_Delete);
    EXPECT_EQ(Model().ZoneList[1].FunctionUnits.size(), 2u);
}

TEST_F(VisaZonListaTest, LaterEditorsAndAStaleNode) {
    tree->Button1->click();
    Select("K0");
    // A coupling unit has no editor to open; the user gets this message instead.
    Script().ExpectMessage().WithText("Not available yet");
    tree->EditSelected(false);
    // A zone port opens its editor.
    Select("zp");
    Script().ExpectForm<TEditZPort>([](TEditZPort& d) {
        // The indices kept in the node must reach the editor: zone 1, port 0.
        EXPECT_EQ(d.ZoneIndex, 1);
        EXPECT_EQ(d.PortIndex, 0);
        forms::Click(d, "CancelBtn");
    });
    tree->EditSelected(false);
    Select("zp");
    Script()
        .ExpectMessage()
        .WithText("Delete port 'zp' and connected cables?")
        .Answer(forms::mrYes);
    tree->EditSelected(true);
    EXPECT_TRUE(Model().ZoneList[1].Ports.empty());

    // A node whose object has gone does nothing.
    dock->hide();
    form->SetModified(false, false);
    Select("J0");
    Model().ZoneList[1].Junctions.clear();
    // No question is scripted: the index is checked against the model before anything is asked or
    // changed.
    tree->EditSelected(true);
    EXPECT_FALSE(Modified());
}

TEST_F(VisaZonListaTest, StoredFontFlagsGoToTheirOwnPane) {
    {
        // The block ends the store before the second overview is made.
        sys::Registry store;
        // The names ending in 2 belong to the tree and those ending in 1 to the details pane. Each
        // pane gets a different style, so swapped names would show.
        store.WriteBool("Settings", "ZonList_FontBold2", true);
        store.WriteBool("Settings", "ZonList_FontItalic1", true);
        store.WriteInteger("Settings", "ZonList_FontSize1", 13);
    }
    // Made here because the overview from SetUp read its fonts before these values were stored.
    TVisaZonLista other;
    EXPECT_TRUE(other.Tree->font().bold());
    EXPECT_FALSE(other.Tree->font().italic());
    EXPECT_TRUE(other.Memo1->font().italic());
    EXPECT_FALSE(other.Memo1->font().bold());
    EXPECT_EQ(other.Memo1->font().pointSize(), 13);
}

} // namespace

namespace {

TEST_F(VisaZonListaTest, PrintsTheWindowAndCopiesTheChosenText) {
    tree->Button1->click();
    const std::string pdf = Path("overview.pdf");
    // Accepting the print setup turns the output into a PDF file, so the test needs no printer.
    Script().ExpectPrintSetup().WithCaption("Print - Overview").Accept([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    tree->Skrivut1Click();
    EXPECT_GT(fs::file_size(pdf), 0u);
    // After a cancelled setup the second call must return without asking for anything more.
    Script().ExpectPrintSetup().Cancel();
    tree->Skrivut1Click();

    Select("C0");
    // A known text, so that a copy of an empty selection would be seen to wipe it.
    QApplication::clipboard()->setText("before");
    tree->Kopieratext1Click(); // nothing selected: the clipboard keeps its text
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // Selects positions 0 to 5 of "Cable: C0", which is the word "Cable" without the colon.
    QTextCursor c = tree->Memo1->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    tree->Memo1->setTextCursor(c);
    tree->Kopieratext1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Cable");
}

} // namespace
