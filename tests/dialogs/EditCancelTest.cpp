// Cancel, Esc and the close box of every object editor: whatever the editor and
// the dialogs behind it changed, the project text written afterwards is the
// text of before and the project stays unmarked. The comparison goes through
// the project writer, so a field added to an object later is covered too.
#include "common/ListFEZonPort.h"
#include "model/EditSession.h"
#include "model/ProjectFile.h"
#include "tests/dialogs/DialogsFixture.h"

#include <QListWidget>
#include <QSpinBox>

#include "tests/support/CloseWays.h"

#include <functional>

namespace {

using testsupport::CloseWay;
const std::vector<CloseWay> kCloseWays = testsupport::CancelWays();

// Every own field of `object` away from what it held: the defaults of its kind,
// standing in for the dialogs behind the editor (appearance, real size, shield).
template <class T> void ChangeEveryField(T& object) {
    EditSnapshot<T>(T{}).Restore(object);
}

class EditCancelTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        zon& z = Model().ZoneList[1];
        z.ShieldData = {"* mesh", "1 0.01 0.002"};
        z.Notes = {"R 1 1 3 1 50 R1"};
        z.FunctionUnits[0].Emission = {DataFile("e.emi")};
        z.FunctionUnits[0].Ports[0].Circuit = {"R 1 1 2 1 50 R1", "A 1 1 A1"};
        z.FunctionUnits[1].Ports[0].Circuit = {"R 1 1 2 1 50 R1", "A 1 1 A1", "A 1 2 A2"};
        z.Junctions[0].Connections = SmallTable();
        z.Cables[0].CableData = {"* x", "Matrisdata", "Topologi", "1"};
        z.Cables[1].CableData = {"* y", "Geometridata"};
        z.Cables[0].Length = 12.5;
        z.Cables[0].setConductorCount(1);
        z.Cables[0].LoadR1(1) = 50;
        form->SetModified(false, false);
        TEditPort::CableConnection = [](CableConnectionRequest&) { return int(forms::mrOk); };
        ListFEZonPort = forms::Create<TListFEZonPort>();
    }
    void TearDown() override {
        delete ListFEZonPort;
        ListFEZonPort = nullptr;
        TEditPort::CableConnection = nullptr;
        DialogsTest::TearDown();
    }

public:
    static i3Darray SmallTable() {
        i3Darray t(2, 2, 1);
        t(1, 1, 1) = 1, t(2, 2, 1) = 2;
        return t;
    }
    zon& Z() { return Model().ZoneList[1]; }
};

struct EditorCase {
    const char* name;
    // Sets the object's indexes and shows the editor.
    std::function<int(EditCancelTest&)> show;
    // Changes, in the shown editor, every field its commands can change.
    std::function<void(EditCancelTest&, forms::Form&)> change;
};

TEST_F(EditCancelTest, EveryWayOfCancellingGivesBackTheProjectText) {
    const EditorCase editors[] = {
        {"zone",
         [](EditCancelTest& t) {
             EditZon->ZoneIndex = 1;
             return EditZon->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditZon&>(f);
             SetName(d, "Renamed");
             forms::Click(d, "skarm");
             d.GroundingSyncOnly = true;
             d.jordegenskaperClick();
             ChangeEveryField(t.Z());
         }},
        {"unit",
         [](EditCancelTest&) {
             EditFE->ZoneIndex = 1;
             EditFE->FunitIndex = 0;
             return EditFE->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditFE&>(f);
             SetName(d, "Renamed");
             forms::Click(d, "emission");
             forms::Click(d, "radio");
             d.GroundingSyncOnly = true;
             d.jordegenskaperClick();
             ChangeEveryField(t.Z().FunctionUnits[0]);
         }},
        {"port",
         [](EditCancelTest&) {
             EditPort->ZoneIndex = 1;
             EditPort->FunitIndex = 0;
             EditPort->PortIndex = 0;
             return EditPort->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditPort&>(f);
             SetName(d, "Renamed");
             forms::CurrentScript().ExpectForm<TListFEZonPort>([](TListFEZonPort& l) {
                 l.ListBox1->setCurrentRow(0);
                 forms::Click(l, "OkBtn");
             });
             forms::Click(d, "copyfromother");
             forms::CurrentScript().ExpectMessage(); // the table is fitted to the cables
             forms::Click(d, "ConnectionBtn");
             ChangeEveryField(t.Z().FunctionUnits[0].Ports[0]);
         }},
        {"zone port",
         [](EditCancelTest&) {
             EditZPort->ZoneIndex = 1;
             EditZPort->PortIndex = 0;
             return EditZPort->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditZPort&>(f);
             SetName(d, "Renamed");
             forms::Click(d, "FilterCheck");
             forms::Click(d, "FilterCheck");
             d.PlintUpDown->setValue(5); // both tables get six terminals
             ChangeEveryField(t.Z().Ports[0]);
         }},
        {"junction",
         [](EditCancelTest&) {
             EditKnut->ZoneIndex = 1;
             EditKnut->JunctionIndex = 0;
             return EditKnut->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditKnut&>(f);
             SetName(d, "Renamed");
             d.PlintUpDown->setValue(5); // fits the table to the cable: no message
             forms::Click(d, "ConnectionBtn");
             ChangeEveryField(t.Z().Junctions[0]);
         }},
        {"cable",
         [](EditCancelTest&) {
             EditSe->ZoneIndex = 1;
             EditSe->CableIndex = 0;
             return EditSe->ShowModal();
         },
         [](EditCancelTest& t, forms::Form& f) {
             auto& d = static_cast<TEditSe&>(f);
             SetName(d, "Renamed");
             forms::CurrentScript().ExpectForm<TListFEZonPort>([](TListFEZonPort& l) {
                 l.ListBox1->setCurrentRow(0);
                 forms::Click(l, "OkBtn");
             });
             forms::Click(d, "copyfromother");
             ChangeEveryField(t.Z().Cables[0]);
         }},
    };
    for (const EditorCase& editor : editors)
        for (const CloseWay& way : kCloseWays) {
            SCOPED_TRACE(std::string(editor.name) + " " + way.name);
            const std::string before = FormatProjectFile(Model());
            std::string changed;
            Script().ExpectForm<forms::Form>([&](forms::Form& d) {
                editor.change(*this, d);
                changed = FormatProjectFile(Model());
                way.close(d);
            });
            EXPECT_EQ(editor.show(*this), forms::mrCancel);
            EXPECT_NE(changed, before); // the change reached the project text
            EXPECT_EQ(FormatProjectFile(Model()), before);
            EXPECT_FALSE(Modified());
            Script().VerifyAllConsumed();
        }
}

// The cable connection dialog writes shield connection values into the cable at
// once; they survive the Cancel of the port or junction editor, which leaves the
// project marked.
TEST_F(EditCancelTest, ShieldConnectionValuesSurviveCancelAndMarkTheProject) {
    // Cable 1 runs from unit 1 port 2 to the junction.
    TEditPort::CableConnection = [this](CableConnectionRequest&) {
        senhet& c = Z().Cables[1];
        c.setConductorCount(1);
        c.LoadR1(1) = 75;
        return int(forms::mrCancel);
    };
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        Z().Cables[1].setConductorCount(0);
        form->SetModified(false, false);
        const knut junction = Z().Junctions[0];
        Script().ExpectForm<TEditKnut>([&](TEditKnut& d) {
            SetName(d, "Renamed");
            forms::Click(d, "ConnectionBtn"); // the table fits: no message
            way.close(d);
        });
        EditKnut->ZoneIndex = 1;
        EditKnut->JunctionIndex = 0;
        EXPECT_EQ(EditKnut->ShowModal(), forms::mrCancel);
        EXPECT_EQ(Z().Junctions[0], junction);
        ASSERT_EQ(Z().Cables[1].LoadR1.size(), 1);
        EXPECT_EQ(Z().Cables[1].LoadR1(1), 75);
        EXPECT_TRUE(Modified());
        Script().VerifyAllConsumed();
    }
}

// The same for a zone port: the cable connection editor's shield values stay
// after the zone port editor's Cancel, Esc or close box, and the project is marked.
TEST_F(EditCancelTest, ZonePortShieldValuesSurviveCancelAndMarkTheProject) {
    // Cable 0 ends at the zone port from inside the zone.
    Z().Cables[0].OnZone2 = true, Z().Cables[0].Owner2 = 1, Z().Cables[0].Port2 = 1;
    TEditPort::CableConnection = [this](CableConnectionRequest& r) {
        EXPECT_TRUE(r.UseInsideTable);
        senhet& c = Z().Cables[0];
        c.LoadL2(1) = 1e-8;
        return int(forms::mrCancel);
    };
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        Z().Cables[0].LoadL2(1) = 0;
        form->SetModified(false, false);
        const eport port = Z().Ports[0];
        Script().ExpectForm<TEditZPort>([&](TEditZPort& d) {
            SetName(d, "Renamed");
            forms::CurrentScript().ExpectMessage().WithText(Msg(754));
            forms::Click(d, "ConnectionInBtn");
            way.close(d);
        });
        EditZPort->ZoneIndex = 1;
        EditZPort->PortIndex = 0;
        EXPECT_EQ(EditZPort->ShowModal(), forms::mrCancel);
        EXPECT_EQ(Z().Ports[0], port);
        EXPECT_EQ(Z().Cables[0].LoadL2(1), 1e-8);
        EXPECT_TRUE(Modified());
        Script().VerifyAllConsumed();
    }
}

} // namespace
