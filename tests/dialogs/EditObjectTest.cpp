// The object list: its lines per kind, the editor a list number opens, and the
// deletions it makes through the model's deletion service.
#include "tests/dialogs/DialogsFixture.h"

#include <QComboBox>
#include <QListWidget>

namespace {

using EditObjectTest = DialogsTest;

QStringList Lines(const TEditObject& d) {
    QStringList out;
    for (int i = 0; i < d.ListBox1->count(); ++i)
        out << d.ListBox1->item(i)->text();
    return out;
}

TEST_F(EditObjectTest, ListsEveryKindInModelOrder) {
    const struct {
        int kind;
        QStringList lines;
    } cases[] = {
        {0, {"Outer", "Z1"}},
        {1, {"U0 in Z1", "U1 in Z1"}},
        {2, {"C0 in Z1", "C1 in Z1"}},
        {3,
         {"zp in Z1", "U0.p1 in U0 in Z1", "U0.p2 in U0 in Z1", "U1.p1 in U1 in Z1",
          "U1.p2 in U1 in Z1"}},
        {4, {"J0 in Z1"}},
        {5, {"K0 on C0"}},
    };
    Script().ExpectForm<TEditObject>([&](TEditObject& d) {
        EXPECT_TRUE(Lines(d).isEmpty()); // no kind chosen yet
        for (const auto& c : cases) {
            d.Combo->setCurrentIndex(c.kind);
            EXPECT_EQ(Lines(d), c.lines) << c.kind;
        }
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(EditObject->ShowModal(), forms::mrCancel);
}

TEST_F(EditObjectTest, EditKeepsTheListOpenAndOpensTheChosenEditor) {
    EditObject->Combo->setCurrentIndex(3);
    Script().ExpectForm<TEditObject>([&](TEditObject& d) {
        forms::Click(d, "OKBtn");     // nothing selected: nothing happens
        d.ListBox1->setCurrentRow(1); // the first port of a unit
        Script().ExpectForm<TEditPort>([&](TEditPort& e) {
            EXPECT_EQ(e.ZoneIndex, 1);
            EXPECT_EQ(e.FunitIndex, 0);
            EXPECT_EQ(e.PortIndex, 0);
            forms::Click(e, "CancelBtn");
        });
        forms::Click(d, "OKBtn");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(Modified()); // a port editor marks even when cancelled
        form->SetModified(false, false);

        d.Combo->setCurrentIndex(1);
        d.ListBox1->setCurrentRow(1);
        Script().ExpectForm<TEditFE>([&](TEditFE& e) {
            EXPECT_EQ(e.FunitIndex, 1);
            forms::Click(e, "CancelBtn");
        });
        forms::Click(d, "OKBtn");
        EXPECT_FALSE(Modified());

        // The editor's confirmed deletion: the unit goes and the list follows.
        d.ListBox1->setCurrentRow(0);
        Script().ExpectForm<TEditFE>([&](TEditFE& e) {
            Script().ExpectMessage().WithCaption(Msg(6)).Answer(forms::mrYes);
            forms::Click(e, "tabort");
        });
        forms::Click(d, "OKBtn");
        EXPECT_EQ(Lines(d), QStringList{"U1 in Z1"});
        EXPECT_TRUE(Modified());
        forms::Click(d, "CancelBtn");
    });
    EditObject->ShowModal();
    const zon& z = Model().ZoneList[1];
    ASSERT_EQ(z.Cables.size(), 1u); // C0 touched U0
    EXPECT_EQ(z.Cables[0].Name, "C1");
    EXPECT_EQ(z.Cables[0].Owner1, 0); // U1 is now unit 0
}

TEST_F(EditObjectTest, DeletionsWithoutAnEditor) {
    zon& z = Model().ZoneList[1];
    z.FunctionUnits[1].Notes = {"J 1 1 -1 -1 0 a", "J 3 1 -1 -1 1 b"};
    z.Notes = {"J 1 1 -1 -1 0 zp"};
    // Port list number 4 is U1's second port: C1 ends there.
    EditObject->EditObject(3, 4, true);
    ASSERT_EQ(z.Cables.size(), 1u);
    EXPECT_EQ(z.Cables[0].Name, "C0");
    EXPECT_EQ(z.FunctionUnits[1].Ports.size(), 1u);
    EXPECT_EQ(z.FunctionUnits[1].Notes, TextList{"J 1 1 -1 -1 0 a"});
    EXPECT_EQ(z.Notes, TextList{"J 1 1 -1 -1 0 zp"}); // the zone's list untouched
    EXPECT_TRUE(Modified());

    z.Cables[0].AtJunction2 = z.Cables[0].OnZone2 = true;
    z.Cables[0].Junction2 = -1; // an end not at a junction keeps -1
    z.Junctions.resize(2);
    senhet c = z.Cables[0];
    c.Name = "C2";
    c.Junction2 = 1;
    z.Cables.push_back(c);
    EditObject->EditObject(4, 0, true);
    ASSERT_EQ(z.Junctions.size(), 1u);
    ASSERT_EQ(z.Cables.size(), 2u);
    EXPECT_EQ(z.Cables[0].Junction2, -1);
    EXPECT_EQ(z.Cables[1].Junction2, 0);

    EditObject->EditObject(2, 1, true);
    ASSERT_EQ(z.Cables.size(), 1u);
    EXPECT_EQ(z.Cables[0].Name, "C0");

    EditObject->EditObject(5, 0, true);
    EXPECT_TRUE(z.Cables[0].CouplingUnits.empty());
    EditObject->EditObject(3, 0, true);
    EXPECT_TRUE(z.Ports.empty());
    EXPECT_TRUE(z.Notes.empty());
    EditObject->EditObject(2, 5, true); // no such cable
    EXPECT_EQ(z.Cables.size(), 1u);
}

TEST_F(EditObjectTest, ReadOnlyZoneAndEditorsOfLaterDialogs) {
    Model().ZoneList[1].Locked = true;
    EditObject->EditObject(0, 1, true);
    EditObject->EditObject(0, 1, false);
    EXPECT_EQ(Model().ZoneList.size(), 2u);
    EXPECT_FALSE(Modified());

    // A coupling unit can go but not be edited yet.
    Script().ExpectMessage().WithCaption(Msg(3)).WithText("Not available yet");
    EditObject->EditObject(5, 0, false);
    EXPECT_EQ(Model().ZoneList[1].Cables[0].CouplingUnits.size(), 1u);
    EXPECT_FALSE(Modified());
    // A zone port opens its editor; Cancel leaves the port, and the list
    // finishes whatever the editor answered.
    Script().ExpectForm<TEditZPort>([](TEditZPort& d) {
        EXPECT_EQ(d.ZoneIndex, 1);
        EXPECT_EQ(d.PortIndex, 0);
        forms::Click(d, "CancelBtn");
    });
    EditObject->EditObject(3, 0, false);
    EXPECT_EQ(Model().ZoneList[1].Ports.size(), 1u);
    EXPECT_TRUE(Modified());

    Model().ZoneList[1].Locked = false;
    EditObject->EditObject(0, 1, true);
    EXPECT_EQ(Model().ZoneList.size(), 1u);
    EXPECT_TRUE(Model().ZoneList[0].ChildZones.empty());
}

} // namespace
