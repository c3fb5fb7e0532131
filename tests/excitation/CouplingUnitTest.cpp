// The coupling-unit editor and its plane wave, opened as the canvas and the
// object list open them: what OK keeps, what Cancel puts back, the shield
// code and the waveform.
#include "canvas/Canvas.h"
#include "common/NumEdit.h"
#include "dialogs/CouplingUnitEditor.h"
#include "excitation/DefFaltExc.h"
#include "excitation/DefWaveForm.h"
#include "excitation/EditKEonS.h"
#include "excitation/Forms.h"
#include "model/ObjectList.h"
#include "model/ProjectFile.h"
#include "shield/BerSkal.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/excitation/TypedConversion.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// Drives the coupling-unit editor and the dialogs under it against the live project model,
// checking the model both while the editor is open and after it ends. Each test goes through Open,
// which queues a handler for the editor and then has the object list open it. Handlers for nested
// dialogs run inside the click that opens them, so each must be queued before that click. Edits
// made in the plane-wave and shield dialogs reach the model at once, and the editor's own Cancel
// has to undo them.
class CouplingUnitTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        CreateExcitationForms();
        // The shield form lives in the global BerSkal and is created apart from the excitation
        // forms; TearDown deletes it and clears the pointer so the next test cannot reach a dead
        // form.
        BerSkal = forms::Create<TBerSkal>();
        // The length that the stop field shows as 1 and to which a longer unit is cut back.
        Cable().Length = 1;
    }
    void TearDown() override {
        DeleteExcitationForms();
        delete BerSkal, BerSkal = nullptr;
        DialogsTest::TearDown();
    }
    senhet& Cable() { return Model().ZoneList[1].Cables[0]; }
    // Looked up anew at each call, so it follows the model as the dialogs change it; not to be
    // called once the deletion test has emptied CouplingUnits.
    kenhet& Unit() { return Cable().CouplingUnits[0]; }
    // Comparing the whole project as text covers the unit and its zone in one check.
    std::string ProjectText() { return FormatProjectFile(Model()); }
    // Opens the unit from the object list; `work` runs in the editor.
    void Open(const std::function<void(TEditKEonS&)>& work) {
        // `work` is captured by reference, which holds because the editor runs and ends inside the
        // EditObject call below.
        Script().ExpectForm<TEditKEonS>([&](TEditKEonS& d) { work(d); });
        EditObject->EditObject(5, 0, false);
    }
};

TEST_F(CouplingUnitTest, CancelLeavesTheProjectAsItWasOkMarksIt) {
    // The first data line starts with 2, which gives shield code 0, so the mesh made below (code
    // 1) is a real change for Cancel to undo.
    Model().ZoneList[1].ShieldData = {"*z", "2 3.75", "5.76e+07 1", "0.001 0"};
    const std::string before = ProjectText();
    Open([this](TEditKEonS& d) {
        d.namned->setText("Renamed");
        Script().ExpectForm<TDefFaltExc>([this](TDefFaltExc& p) {
            p.theta->SetText("10");
            // DefShieldProperties is disabled until the shield choice is on, so this comes before
            // the click on it.
            p.ShieldRadio->setChecked(true);
            // The zone becomes a mesh shield of its new size.
            Script().ExpectForm<TBerSkal>([](TBerSkal& s) {
                s.length->setText("20");
                forms::Click(s, "RadioButton1");
                s.Edit7->SetText("2");
                forms::Click(s, "Button1");
            });
            forms::Click(p, "DefShieldProperties");
            forms::Click(p, "OkBtn");
        });
        forms::Click(d, "EgenskaperBtn");
        // The zone's new shield (a mesh) and the angle are in the model until Cancel.
        EXPECT_EQ(Unit().Theta, 10);
        EXPECT_EQ(Unit().ShieldType, 1);
        EXPECT_FALSE(Model().ZoneList[1].ShieldData.empty());
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(ProjectText(), before);
    EXPECT_FALSE(Modified());

    Open([](TEditKEonS& d) {
        d.namned->setText("Renamed");
        forms::Click(d, "OKBtn");
    });
    EXPECT_EQ(Unit().Name, "Renamed");
    // The flag was still false after the cancelled round, so it is this OK that set it.
    EXPECT_TRUE(Modified());
}

TEST_F(CouplingUnitTest, HelpOpensTheEditorsTopic) {
    std::vector<int> asked;
    forms::SetHelpHandler([&](int context) { asked.push_back(context); });
    Open([](TEditKEonS& d) {
        forms::Click(d, "HelpBtn");
        forms::Click(d, "CancelBtn");
    });
    // The handler refers to the local `asked`, so it is removed before that vector goes out of
    // scope.
    forms::SetHelpHandler(nullptr);
    EXPECT_EQ(asked, std::vector<int>{47});
}

// The conversions, left open by the waveform dialog, stay usable beside the
// plane-wave dialog that still waits under it.
TEST_F(CouplingUnitTest, ConversionsLeftOpenStayUsableBesideTheWindowThatStillWaits) {
    Open([this](TEditKEonS& d) {
        Script().ExpectForm<TDefFaltExc>([this](TDefFaltExc& p) {
            Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) {
                forms::Click(w, "ConvBtn");
                forms::Click(w, "CancelBtn");
            });
            forms::Click(p, "Button2");
            // Tried here while the plane-wave dialog waits, and again below when only the unit's
            // editor does.
            ExpectTypedHempConversion(*PulsParamConvert);
            forms::Click(p, "CancelBtn");
        });
        forms::Click(d, "EgenskaperBtn");
        ExpectTypedHempConversion(*PulsParamConvert);
        forms::Click(d, "CancelBtn");
    });
    // Lets queued events run first, so that a close or deletion still pending from the ended
    // dialogs would show in the checks below.
    forms::ProcessPendingEvents();
    EXPECT_TRUE(PulsParamConvert->isVisible());
    // Qt destroys child widgets with their parent, so a parent among the closed dialogs would take
    // this window with it.
    EXPECT_EQ(PulsParamConvert->parentWidget(), nullptr);
    PulsParamConvert->close();
}

TEST_F(CouplingUnitTest, PlaneWaveFieldsInAndOut) {
    Unit().GroundSigma = 1e9;
    Open([this](TEditKEonS& d) {
        Script().ExpectForm<TDefFaltExc>([this](TDefFaltExc& p) {
            // A new unit: the whole cable, along x, over a perfect ground.
            EXPECT_EQ(p.start->text(), "0");
            EXPECT_EQ(p.stop->text(), "1");
            EXPECT_TRUE(p.alongx->isChecked());
            EXPECT_TRUE(p.PEC->isChecked());
            EXPECT_EQ(p.startnamn->text(), "U0.p1 on U0");
            p.theta->SetText("0");
            p.phi->SetText("0");
            p.gamma->SetText("0");
            Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) {
                forms::Click(w, "sinus");
                w.pvalue[0]->SetText("1");
                // The M suffix means mega: 1M ends up as 1e6 in WaveParams[1].
                w.pvalue[1]->SetText("1M");
                w.pvalue[2]->SetText("0");
                forms::Click(w, "OkBtn");
            });
            forms::Click(p, "Button2");
            forms::Click(p, "OkBtn");
        });
        forms::Click(d, "EgenskaperBtn");
        forms::Click(d, "OKBtn");
    });
    EXPECT_EQ(Unit().Stop, 1);
    // The unit went in with 1e9 and comes out with 1e8: with PEC checked, OK stores a fixed
    // conductivity instead of keeping the one it found.
    EXPECT_EQ(Unit().GroundSigma, 1e8);
    EXPECT_EQ(Unit().Theta, 0);
    EXPECT_EQ(Unit().Gamma, 0);
    EXPECT_EQ(Unit().WaveformType, 9);
    EXPECT_EQ(Unit().WaveParams, (std::array<double, 6>{1, 1e6, 0, 0, 0, 0}));
}

TEST_F(CouplingUnitTest, ShieldCodeFromTheZonesFirstDataLine) {
    struct Case {
        TextList shield;
        int code;
        const char* warning; // nullptr: none
    };
    // Lines starting with * are passed over and the first number of the next line decides: 2 gives
    // 0, 1 gives 1 and 3 gives 2. A blank line counts as that next line, so the third case gives
    // -1 although "1 1.5" follows. The last case warns about its frequency points and still gets
    // its code.
    const Case cases[] = {
        {{"* note", "2 1.5 1e7 1", "0.001 0"}, 0, nullptr},
        {{"1 1.5 1e7 1", "0.01 0.001"}, 1, nullptr},
        {{"* note", "", "1 1.5"}, -1, "Shield is selected but not defined for zone"},
        {{"3 1", "1e6 20"}, 2, "frequency points"},
    };
    for (const Case& c : cases) {
        // The same unit serves all the cases. Neighbouring cases expect different codes, so from
        // the second case on a code left from the pass before would fail.
        Model().ZoneList[1].ShieldData = c.shield;
        Open([&, this](TEditKEonS& d) {
            Script().ExpectForm<TDefFaltExc>([](TDefFaltExc& p) {
                forms::Click(p, "ShieldRadio");
                forms::Click(p, "OkBtn");
            });
            if (c.warning)
                Script().ExpectMessage().Containing(c.warning);
            forms::Click(d, "EgenskaperBtn");
            forms::Click(d, "OKBtn");
        });
        EXPECT_EQ(Unit().ShieldType, c.code) << c.shield.back();
    }
}

TEST_F(CouplingUnitTest, PlaneWaveDialogEdgeCases) {
    // A unit reaching beyond its shortened cable is cut back when its plane wave
    // is opened, and stays so only when the unit's editor ends with OK.
    Unit().Stop = 5;
    zon& z = Model().ZoneList[1];
    const double width = z.RealSizeX;
    Open([this, &z](TEditKEonS& d) {
        Script().ExpectForm<TDefFaltExc>([this, &z](TDefFaltExc& p) {
            EXPECT_EQ(p.stop->text(), "1");
            EXPECT_FALSE(p.DefShieldProperties->isEnabled());
            forms::Click(p, "ShieldRadio");
            EXPECT_TRUE(p.DefShieldProperties->isEnabled());
            // The ground list fills conductivity and permittivity.
            p.PEC->setChecked(false);
            p.ComboBox1->setCurrentIndex(3);
            // Called directly after the index is set; it copies the chosen row, here 0.1 and 20,
            // into the two fields.
            p.ComboBox1Click();
            EXPECT_EQ(p.sigma->text(), "0.1");
            EXPECT_EQ(p.eps->text(), "20");
            // A shield dialog cancelled after a change of the zone's size puts it back.
            Script().ExpectForm<TBerSkal>([&z](TBerSkal& s) {
                z.RealSizeX = 3;
                forms::Click(s, "Button5");
            });
            forms::Click(p, "DefShieldProperties");
            // A non-numeric angle is reported before the ranges.
            p.start->setText("-1");
            p.theta->setText("abc");
            Script().ExpectMessage().WithText("Invalid float");
            forms::Click(p, "OkBtn");
            // With the angle readable, the next OK gets as far as the -1 still standing in the
            // start field. Both refusals leave the dialog open, so Cancel can still be clicked.
            p.theta->SetText("90");
            Script().ExpectMessage().WithText("First coordinate must be larger or equal to zero");
            forms::Click(p, "OkBtn");
            forms::Click(p, "CancelBtn");
        });
        forms::Click(d, "EgenskaperBtn");
        // The plane-wave dialog was cancelled, yet the cut from 5 to 1 stands: it was made on
        // opening, and only the Cancel of the unit's editor brings back 5.
        EXPECT_EQ(Unit().Stop, 1);
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(z.RealSizeX, width);
    EXPECT_EQ(Unit().Stop, 5);
}

TEST_F(CouplingUnitTest, OtherKindsAndDeletion) {
    Unit().CouplingType = 3;
    Open([this](TEditKEonS& d) {
        EXPECT_TRUE(d.Kinds[3]->isChecked());
        // No plane-wave dialog is queued, since for this kind the properties button answers with a
        // message only.
        Script().ExpectMessage().WithText(
            "Excitation through inductive coupling is not implemented in this version of YRLA");
        forms::Click(d, "EgenskaperBtn");
        forms::Click(d, "OKBtn");
    });
    EXPECT_EQ(Unit().CouplingType, 3);
    Open([this](TEditKEonS& d) {
        Script().ExpectMessage().Containing("Delete excitation 'K0' ?").Answer(forms::mrYes);
        // Answering yes also ends the editor, so neither OK nor Cancel follows.
        forms::Click(d, "DeleteBtn");
    });
    EXPECT_TRUE(Cable().CouplingUnits.empty());
}

} // namespace
