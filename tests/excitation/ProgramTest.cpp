// The excitation forms as the program starts them: the Tools menu's pulse
// conversions and the solver coupling's waveform.
#include "canvas/Canvas.h"
#include "excitation/DefEkvNew.h"
#include "excitation/DefWaveForm.h"
#include "excitation/Forms.h"
#include "excitation/PulsParamConvert.h"
#include "platform/forms/StartUpForms.h"
#include "shell/CreateQuillexFile.h"
#include "shell/StartUp.h"
#include "tests/shell/ShellFixture.h"
#include "tests/excitation/TypedConversion.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <functional>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class ExcitationProgramTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        AddCanvasForms();
        // As start-up does: the excitation forms made once, commands attached.
        for (const StartUpForm& f : StartUpForms())
            if (std::string(f.Name) == "TDefWaveForm")
                f.Create();
    }
    void TearDown() override {
        DeleteExcitationForms();
        EditWireSolverWaveform = nullptr;
        AttachCanvas = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(ExcitationProgramTest, ToolsMenuConvertsPulses) {
    QAction* a = form->Action("Omvandlingarfrpulser1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    Script().ExpectForm<TPulsParamConvert>([](TPulsParamConvert& d) {
        EXPECT_EQ(d.Caption(), "Conversions for DEXP, QEXP and DSIN");
        forms::Click(d, "CloseBtn");
    });
    a->trigger();
    forms::ProcessPendingEvents();
}

TEST_F(ExcitationProgramTest, SimulationMenuOpensTheEquivalentEditor) {
    QAction* a = form->Action("Definieraelmiljekvivalentattjmframed1");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    ASSERT_TRUE(a->isEnabled());
    TempDir dir;
    const std::string file = (dir / "two.ekv").string();
    Script().ExpectForm<TDefEkvNew>([&](TDefEkvNew& d) {
        EXPECT_EQ(d.EkvFileName, "");
        d.NoTradUpDown->setValue(2);
        d.PBoxMouseDown(45, 112); // Z(2,2)
        d.rt->SetText("150");
        Script().ExpectSaveFile().Answer(QString::fromStdString(file));
        forms::Click(*d.OkBtn);
    });
    a->trigger();
    forms::ProcessPendingEvents();
    ASSERT_TRUE(base::FileExists(file));
    // Opened again (on no file), the saved file reads back equal.
    Script().ExpectForm<TDefEkvNew>([&](TDefEkvNew& d) {
        ASSERT_TRUE(d.ReadEkvFile(file));
        d.EkvFileName = file;
        EXPECT_EQ(d.Ekv.N, 2);
        EXPECT_EQ(d.Ekv.ImpR(2, 2), 150);
        EXPECT_FALSE(d.IsModified());
        forms::Click(*d.CancelBtn);
    });
    a->trigger();
    forms::ProcessPendingEvents();
}

TEST_F(ExcitationProgramTest, SolverCouplingHandsItsWaveformInAndOut) {
    TCreateQuillexFile dialog(form.get());
    dialog.EnsureCreated();
    dialog.WaveformType = 1;
    dialog.WaveformParams = {1, 1e-9, 1e-8, 0, 0, 0};
    dialog.show();
    forms::Click(dialog, "RadioButton1"); // the time domain shows the waveform
    ASSERT_TRUE(dialog.DefPulsBtn->isEnabled());
    Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) {
        EXPECT_TRUE(w.Buttons[1]->isChecked());
        EXPECT_FALSE(w.ssin->isVisible()); // no sweep for the wire solver
        forms::Click(w, "dsin");
        w.pvalue[1]->SetText("10M");
        w.pvalue[2]->SetText("5");
        forms::Click(w, "OkBtn");
    });
    forms::Click(*dialog.DefPulsBtn);
    EXPECT_EQ(dialog.WaveformType, 3);
    EXPECT_EQ(dialog.WaveformParams, (std::array<double, 6>{1, 10e6, 5, 0, 0, 0}));
    EXPECT_EQ(dialog.WaveFormLabel->text(), "DSIN");
    EXPECT_FALSE(DefWaveForm->ssin->isHidden());
    // Cancel keeps the waveform.
    Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) { forms::Click(w, "CancelBtn"); });
    forms::Click(*dialog.DefPulsBtn);
    EXPECT_EQ(dialog.WaveformType, 3);
}

// The conversions window opened from a window that waits (shown modally)
// takes what the user types; the waveform dialog leaves it open after it,
// the equivalent editor closes it with itself.
TEST_F(ExcitationProgramTest, ConversionsBesideAWaitingWindowTakeTypedInput) {
    struct Case {
        const char* opener;
        std::function<void()> show;
        bool staysOpen;
    } const cases[] = {
        {"waveform dialog",
         [this] {
             Script().ExpectForm<TDefWaveForm>([](TDefWaveForm& w) {
                 forms::Click(w, "ConvBtn");
                 ExpectTypedHempConversion(*PulsParamConvert);
                 forms::Click(w, "CancelBtn");
             });
             DefWaveForm->ShowModal();
         },
         true},
        {"equivalent editor",
         [this] {
             Script().ExpectForm<TDefEkvNew>([](TDefEkvNew& d) {
                 forms::Click(*d.ConvBtn);
                 ExpectTypedHempConversion(*PulsParamConvert);
                 forms::Click(*d.CancelBtn);
             });
             DefEkvNew->EkvFileName.clear();
             DefEkvNew->ShowModal();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        c.show();
        forms::ProcessPendingEvents();
        EXPECT_EQ(PulsParamConvert->isVisible(), c.staysOpen);
        EXPECT_EQ(PulsParamConvert->parentWidget(), nullptr); // it outlives its opener
        PulsParamConvert->close();
    }
    // The main window's Tools menu still shows it on its own.
    Script().ExpectForm<TPulsParamConvert>([](TPulsParamConvert& d) { forms::Click(d, "CloseBtn"); });
    form->Action("Omvandlingarfrpulser1")->trigger();
    forms::ProcessPendingEvents();
}

} // namespace
