/*
 * Checks the dialog in which computation points and their terminals are picked from two lists.
 * CheckListBox1 holds the entries and CheckListBox2 the terminals of its current row, so a handler
 * selects a row before it touches terminals. After mrOk the choice is read from dialog.Points, one
 * element per chosen entry, marked AllTerminals or described by a Mask. The tests share the model
 * built by Points() and rely on its row order: 0 and 1 are the two sides of ZP, 2 is Q1, 3 is Q2
 * and 4 is J.
 */
#include "analysis/forms/SetMultiBerNod.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/analysis/Models.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace analysis::test {
namespace {

using forms::CurrentScript;

// One zone with a boundary port "ZP" (3 terminals each side, no circuit), a
// unit with ports "Q1" (4 terminals, two named lines) and "Q2", and a junction.
Project Points() {
    Project p;
    zon z = Zone("Room", -1);
    eport zp = Port("ZP");
    zp.InnerConnections = Table(1, 3, 1);
    zp.OuterConnections = Table(1, 3, 1);
    z.Ports.push_back(zp);
    // The second line starts with a blank and a small letter and must still name a terminal: In
    // and Out are the names expected for this port, while the R line gives none.
    eport q1 = Port("Q1", {"R 1 0 1 1 50 R1", " a 1 1 In", "B 1 2 Out"});
    q1.OuterConnections = Table(1, 4, 1);
    fenhet u = Unit("U", q1);
    eport q2 = Port("Q2");
    q2.OuterConnections = Table(1, 2, 1);
    u.Ports.push_back(q2);
    z.FunctionUnits.push_back(u);
    knut j;
    j.Name = "J";
    j.Connections = Table(1, 2, 1);
    z.Junctions.push_back(j);
    p.ZoneList.push_back(z);
    return p;
}

// Collects the row texts in list order, so that one comparison covers their number, order and
// wording.
QStringList Texts(const QListWidget& list) {
    QStringList out;
    for (int k = 0; k < list.count(); ++k)
        out << list.item(k)->text();
    return out;
}

void Select(TSetMultiBerNod& f, int row) {
    f.CheckListBox1->setCurrentRow(row);
}

TEST(SetMultiBerNodTest, EntriesAndTerminalNames) {
    const Project p = Points();
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        EXPECT_EQ(Texts(*f.CheckListBox1),
                  QStringList({"ZP in Room (inside)", "ZP in Room (outside)", "Q1 on U in Room",
                               "Q2 on U in Room", "J in Room"}));
        Select(f, 0);
        // With neither circuit nor filter the terminals are numbered, and the last of the three is
        // the reference.
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"1", "2", "Ref."}));
        Select(f, 2);
        // Two names for four terminals: the two left over both read as references.
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"In", "Out", "Ref.", "Ref."}));
        Select(f, 4);
        // A junction shows no reference; both of its terminals are listed as nodes.
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"node: 1", "node: 2"}));
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(dialog.ShowModal(), forms::mrCancel);
    EXPECT_TRUE(dialog.Points.empty());
}

TEST(SetMultiBerNodTest, FilterFileNamesTheSides) {
    Project p = Points();
    p.ZoneList[0].Ports[0].FilterFile = "f.trm";
    // With a filter file the terminals are named by filter side. A lies outside here, so row 0,
    // the inside, must read B1 and B2, and row 1 must read A1 and A2.
    p.ZoneList[0].Ports[0].AInside = false;
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        Select(f, 0);
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"B1", "B2", "Ref."}));
        Select(f, 1);
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"A1", "A2", "Ref."}));
        forms::Click(f, "CancelBtn");
    });
    dialog.ShowModal();
}

TEST(SetMultiBerNodTest, FilterCircuitNamesTheSides) {
    Project p = Points();
    // The circuit list of a zone port belongs to the circuit editor, not the filter.
    p.ZoneList[0].Ports[0].Circuit = {"A 1 1 1 2 Wrong"};
    // The A lines, capital or small, name the inside and the B line the outside. Over three
    // terminals that leaves one reference inside and two outside.
    p.ZoneList[0].Ports[0].FilterCircuit = {"A 1 1 1 2 In1", "B 2 2 2 3 Out1", "a 3 3 3 4 In2"};
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        Select(f, 0);
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"In1", "In2", "Ref."}));
        Select(f, 1);
        EXPECT_EQ(Texts(*f.CheckListBox2), QStringList({"Out1", "Ref.", "Ref."}));
        forms::Click(f, "CancelBtn");
    });
    dialog.ShowModal();
}

TEST(SetMultiBerNodTest, PartialChoicesStoreTheirMask) {
    const Project p = Points();
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        Select(f, 2);
        for (int k = 0; k < 3; ++k)
            f.CheckListBox2->item(k)->setCheckState(Qt::Checked);
        // Three of the four terminals are checked, so the entry's own box must show the partial
        // state.
        EXPECT_EQ(f.CheckListBox1->item(2)->checkState(), Qt::PartiallyChecked);
        // A junction checked whole; one terminal of Q2 checked then unchecked.
        f.CheckListBox1->item(4)->setCheckState(Qt::Checked);
        Select(f, 3);
        f.CheckListBox2->item(0)->setCheckState(Qt::Checked);
        // Taking back the only checked terminal must clear the entry as well, which keeps Q2 out
        // of the two points expected after OK.
        f.CheckListBox2->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(f.CheckListBox1->item(3)->checkState(), Qt::Unchecked);
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.Points.size(), 2u);
    EXPECT_EQ(dialog.Points[0].Label, "Q1 on U in Room");
    EXPECT_FALSE(dialog.Points[0].AllTerminals);
    // One flag per terminal in list order, the unchecked fourth being false.
    EXPECT_EQ(dialog.Points[0].Mask, std::vector<bool>({true, true, true, false}));
    // Points come in list order, so J at row 4 follows Q1 at row 2; 0 is its place among the
    // zone's junctions.
    EXPECT_EQ(dialog.Points[1].Junction, 0);
    EXPECT_TRUE(dialog.Points[1].AllTerminals);

    // Unchanged model: the checks are shown again; the fourth terminal completes Q1.
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        EXPECT_EQ(f.CheckListBox1->item(2)->checkState(), Qt::PartiallyChecked);
        Select(f, 2);
        f.CheckListBox2->item(3)->setCheckState(Qt::Checked);
        EXPECT_EQ(f.CheckListBox1->item(2)->checkState(), Qt::Checked);
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.Points.size(), 2u);
    EXPECT_TRUE(dialog.Points[0].AllTerminals);
}

TEST(SetMultiBerNodTest, WideEntriesKeepEveryTerminal) {
    Project p = Points();
    // Forty terminals are more than a 32-bit word has bits: a mask kept in one would lose item 38,
    // which is checked below.
    p.ZoneList[0].Junctions[0].Connections = Table(1, 40, 1);
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        Select(f, 4);
        // A failed ASSERT leaves only this handler, but that is enough to keep item(38) from being
        // used as a null pointer when the list is too short.
        ASSERT_EQ(f.CheckListBox2->count(), 40);
        f.CheckListBox2->item(0)->setCheckState(Qt::Checked);
        f.CheckListBox2->item(38)->setCheckState(Qt::Checked);
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.Points.size(), 1u);
    std::vector<bool> expected(40, false);
    expected[0] = expected[38] = true;
    EXPECT_EQ(dialog.Points[0].Mask, expected);
}

TEST(SetMultiBerNodTest, CheckAllAndPreselection) {
    const Project p = Points();
    TSetMultiBerNod dialog(p);
    dialog.EnsureCreated();
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        forms::Click(f, "MarkAllBtn");
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.Points.size(), 5u);
    for (const ComputationPoint& pt : dialog.Points)
        EXPECT_TRUE(pt.AllTerminals) << pt.Label;

    // The outside of the zone port, fixed; only its terminals can be chosen.
    dialog.Preselect = true;
    // Zone 0, no unit and port 0 address ZP; together with the outside chosen below, that is row 1
    // of the list.
    dialog.PreselectZone = 0, dialog.PreselectUnit = -1, dialog.PreselectPort = 0;
    dialog.PreselectInside = false;
    // The showing before this one checked all five entries, yet the next must open with entry 0
    // unchecked and give a single point.
    dialog.RebuildList = true;
    CurrentScript().ExpectForm<TSetMultiBerNod>([](TSetMultiBerNod& f) {
        EXPECT_FALSE(f.CheckListBox1->isEnabled());
        EXPECT_FALSE(f.MarkAllBtn->isVisibleTo(&f));
        EXPECT_FALSE(f.UnmarkAllBtn->isVisibleTo(&f));
        EXPECT_EQ(f.CheckListBox1->currentRow(), 1);
        EXPECT_EQ(f.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
        ASSERT_EQ(f.CheckListBox2->count(), 3);
        EXPECT_EQ(f.CheckListBox2->item(2)->checkState(), Qt::Checked);
        // The reference is checked but disabled, so the user cannot take it out of the choice.
        EXPECT_FALSE(f.CheckListBox2->item(2)->flags() & Qt::ItemIsEnabled);
        f.CheckListBox2->item(0)->setCheckState(Qt::Unchecked);
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    ASSERT_EQ(dialog.Points.size(), 1u);
    EXPECT_FALSE(dialog.Points[0].Inside);
    // The first terminal was unchecked by the handler, the second kept the check it opened with,
    // and the reference stays in.
    EXPECT_EQ(dialog.Points[0].Mask, std::vector<bool>({false, true, true}));
}

} // namespace
} // namespace analysis::test
