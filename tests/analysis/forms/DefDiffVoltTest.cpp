#include "analysis/forms/DefDiffVolt.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace analysis::test {
namespace {

using forms::CurrentScript;

QStringList Texts(const QListWidget* l) {
    QStringList out;
    for (int k = 0; k < l->count(); ++k)
        out << l->item(k)->text();
    return out;
}

void Select(QListWidget* l, std::initializer_list<int> rows) {
    l->clearSelection();
    for (int r : rows)
        l->item(r)->setSelected(true);
}

// Zone "Z" with the zone port "ZP" (inside: 3 terminals, outside: 2), unit "U"
// whose port "UP" has three terminals, two named by its circuit, and the
// junction "J" with two nodes.
Project DiffModel() {
    Project p;
    zon z = Zone("Z", -1);
    eport zp = Port("ZP");
    zp.InnerConnections = Table(1, 3, 1);
    zp.OuterConnections = Table(1, 2, 1);
    z.Ports.push_back(zp);
    eport up = Port("UP", {"* note", "a 1 1 1 2 In", "R 1 1 2 1 50 R1", "B 2 2 2 3 Out"});
    up.OuterConnections = Table(1, 3, 1);
    z.FunctionUnits.push_back(Unit("U", up));
    knut j;
    j.Name = "J";
    j.Connections = Table(1, 2, 1);
    z.Junctions.push_back(j);
    p.ZoneList.push_back(z);
    return p;
}

TEST(DefDiffVoltTest, AvailableVoltagesAndTitleByPoint) {
    Project p = DiffModel();
    const struct {
        int unit, port, junction;
        bool inside;
        const char* filterFile;
        TextList filterCircuit;
        const char* title;
        QStringList entries;
    } cases[] = {
        {-1, 0, -1, true, "eq.ekv", {}, "ZP in Z (inside)", {"A1", "A2", "Ref."}},
        {-1, 0, -1, true, "Not defined", {}, "ZP in Z (inside)", {"1", "2", "Ref."}},
        {-1, 0, -1, false, "eq.ekv", {}, "ZP in Z (outside)", {"B1", "Ref."}},
        // Circuit lines name the side's entries by position; a surplus line names nothing.
        {-1,
         0,
         -1,
         false,
         "Not defined",
         {"B 1 1 1 2 X", "A 1 1 1 3 Y", "b 2 2 2 2 Z", "B 3 3 3 3 W"},
         "ZP in Z (outside)",
         {"X", "Z"}},
        {0, 0, -1, true, "Not defined", {}, "UP on U in Z", {"In", "Out", "Ref."}},
        {-1, -1, 0, true, "Not defined", {}, "J in Z", {"node: 1", "node: 2"}},
        {0, 0, 0, true, "Not defined", {}, "?", {}},
        {-1, 5, -1, true, "Not defined", {}, "?", {}},
    };
    TDefDiffVolt f(p);
    for (const auto& c : cases) {
        p.ZoneList[0].Ports[0].FilterFile = c.filterFile;
        p.ZoneList[0].Ports[0].FilterCircuit = c.filterCircuit;
        f.ZoneIndex = 0;
        f.UnitIndex = c.unit, f.PortIndex = c.port, f.JunctionIndex = c.junction;
        f.Inside = c.inside;
        f.ShowPortName();
        f.FillAvailableList();
        EXPECT_EQ(f.PortName->text(), c.title);
        EXPECT_EQ(Texts(f.AvailList), c.entries) << c.title;
    }
}

TEST(DefDiffVoltTest, PairsBecomePositionsAndNames) {
    Project p = DiffModel();
    p.ZoneList[0].Ports[0].FilterFile = "eq.ekv";
    TDefDiffVolt dialog(p);
    dialog.EnsureCreated();
    dialog.ZoneIndex = 0, dialog.PortIndex = 0;
    CurrentScript().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        ASSERT_EQ(Texts(f.AvailList), QStringList({"A1", "A2", "Ref."}));
        // Nothing defined yet: the dialog stays open.
        CurrentScript().ExpectMessage().WithCaption("Error !").WithText(base::LoadStr(850));
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        Select(f.AvailList, {0, 1});
        f.Sp1ListDragDrop(f.AvailList, -1);
        Select(f.AvailList, {2});
        f.Sp2ListDragDrop(f.AvailList, -1);
        Select(f.AvailList, {0});
        f.Sp2ListDragDrop(f.AvailList, -1);
        Select(f.AvailList, {2});
        f.Sp2ListDragDrop(f.AvailList, -1); // a surplus minus row is ignored
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.PlusIndex.size(), 2);
    EXPECT_EQ(dialog.PlusIndex(1), 0);
    EXPECT_EQ(dialog.PlusIndex(2), 1);
    EXPECT_EQ(dialog.MinusIndex(1), 2);
    EXPECT_EQ(dialog.MinusIndex(2), 0);
    EXPECT_EQ(dialog.VoltageNames, (std::vector<std::string>{"A1 - Ref.", "A2 - A1"}));
    const DiffVoltDefinitions d = dialog.Definitions();
    EXPECT_EQ(d.PlusIndex, (std::vector<int>{0, 1}));
    EXPECT_EQ(d.MinusIndex, (std::vector<int>{2, 0}));
    EXPECT_EQ(d.AvailList.size(), 3u);

    // The same point keeps the pairs; a point that lacks one of their entries empties them;
    // Cancel keeps the last OK's results.
    CurrentScript().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        EXPECT_EQ(Texts(f.Sp1List), QStringList({"A1", "A2"}));
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
    dialog.PortIndex = -1, dialog.JunctionIndex = 0;
    CurrentScript().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        EXPECT_EQ(f.Sp1List->count(), 0);
        EXPECT_EQ(f.Sp2List->count(), 0);
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
    EXPECT_EQ(dialog.PlusIndex.size(), 2);
}

TEST(DefDiffVoltTest, EditingThePairLists) {
    Project p = DiffModel();
    TDefDiffVolt f(p);
    f.ZoneIndex = 0, f.UnitIndex = 0, f.PortIndex = 0;
    f.FillAvailableList();
    for (const char* s : {"a", "b", "c", "d", "e"})
        f.Sp1List->addItem(s);
    // Moving down: the block ends at the drop entry; moving up: it starts there.
    Select(f.Sp1List, {0, 1});
    f.Sp1ListDragDrop(f.Sp1List, 3);
    EXPECT_EQ(Texts(f.Sp1List), QStringList({"c", "d", "a", "b", "e"}));
    EXPECT_TRUE(f.Sp1List->item(2)->isSelected() && f.Sp1List->item(3)->isSelected());
    Select(f.Sp1List, {4});
    f.Sp1ListDragDrop(f.Sp1List, 1);
    EXPECT_EQ(Texts(f.Sp1List), QStringList({"c", "e", "d", "a", "b"}));
    Select(f.Sp1List, {0});
    f.Sp1ListDragDrop(f.Sp1List, -1); // below the end: to the last entry
    EXPECT_EQ(Texts(f.Sp1List), QStringList({"e", "d", "a", "b", "c"}));

    // Between the pair lists entries move; the source loses them.
    Select(f.Sp1List, {1, 3});
    f.Sp2ListDragDrop(f.Sp1List, -1);
    EXPECT_EQ(Texts(f.Sp1List), QStringList({"e", "a", "c"}));
    EXPECT_EQ(Texts(f.Sp2List), QStringList({"d", "b"}));
    EXPECT_TRUE(f.Sp1List->selectedItems().isEmpty());

    // Delete removes the selection; Delete all empties both lists.
    Select(f.Sp1List, {0, 2});
    forms::PressKey(*f.Sp1List, Qt::Key_Delete);
    EXPECT_EQ(Texts(f.Sp1List), QStringList({"a"}));
    forms::Click(f, "DeleteBtn");
    EXPECT_EQ(f.Sp1List->count() + f.Sp2List->count(), 0);
    EXPECT_EQ(f.AvailList->count(), 3);
}

} // namespace
} // namespace analysis::test
