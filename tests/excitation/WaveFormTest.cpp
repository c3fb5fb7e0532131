// The waveform dialog: what it shows for a code, what OK checks and hands back.
#include "common/NumEdit.h"
#include "excitation/DefWaveForm.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

namespace {

using forms::CurrentScript;

class WaveFormTest : public ::testing::Test {
protected:
    void SetUp() override { dialog = forms::Create<TDefWaveForm>(); }
    void TearDown() override { delete dialog; }
    // Shows the dialog with `type` and `p`, types `texts` into the fields
    // (nullptr: as shown) and presses OK; `message` 0 expects it to close.
    int Run(int type, std::array<double, 6> p, std::array<const char*, 6> texts,
            const char* message = nullptr) {
        dialog->WaveType = type;
        dialog->Params = p;
        CurrentScript().ExpectForm<TDefWaveForm>([&](TDefWaveForm& d) {
            for (size_t k = 0; k < 6; ++k)
                if (texts[k])
                    d.pvalue[k]->setText(texts[k]);
            if (message)
                CurrentScript().ExpectMessage().WithText(message);
            forms::Click(d, "OkBtn");
            if (message)
                forms::Click(d, "CancelBtn");
        });
        return dialog->ShowModal();
    }
    TDefWaveForm* dialog = nullptr;
};

TEST_F(WaveFormTest, OkHandsBackTheCheckedCodeAndOnlyUsedParameters) {
    // Zero amplitude: accepted whatever the rest; unused parameters come back 0.
    ASSERT_EQ(Run(1, {0, -1, -1, -1, -1, -1}, {}), forms::mrOk);
    EXPECT_EQ(dialog->WaveType, 1);
    EXPECT_EQ(dialog->Params, (std::array<double, 6>{0, -1, -1, -1, 0, -1}));
    // A hidden field is never read: its text does not stop OK.
    ASSERT_EQ(Run(8, {2, 1e-6, 0, 0, 0, 0}, {nullptr, nullptr, "abc", "x", "y", "z"}), forms::mrOk);
    EXPECT_EQ(dialog->Params, (std::array<double, 6>{2, 1e-6, 0, 0, 0, 0}));
    // A hidden code (AM) shows its labels and comes back unchanged.
    dialog->WaveType = 11;
    dialog->Params = {1, 1e6, 0.5, 1e3, 0, 0};
    CurrentScript().ExpectForm<TDefWaveForm>([](TDefWaveForm& d) {
        EXPECT_TRUE(d.Buttons[11]->isChecked());
        EXPECT_FALSE(d.Buttons[11]->isVisible());
        EXPECT_EQ(d.Labelp[2]->text(), "Modul. depth");
        EXPECT_FALSE(d.pvalue[4]->isVisible());
        forms::Click(d, "OkBtn");
    });
    ASSERT_EQ(dialog->ShowModal(), forms::mrOk);
    EXPECT_EQ(dialog->WaveType, 11);
    EXPECT_EQ(dialog->Params, (std::array<double, 6>{1, 1e6, 0.5, 1e3, 0, 0}));
    // A code outside 0 … 14 leaves the last choice checked.
    ASSERT_EQ(Run(40, {1, 1e6, 0.5, 1e3, 0, 0}, {}), forms::mrOk);
    EXPECT_EQ(dialog->WaveType, 11);
}

TEST_F(WaveFormTest, RefusalsKeepTheDialogOpen) {
    struct Case {
        int type;
        std::array<double, 6> p;
        const char* message;
    };
    const Case cases[] = {
        {0, {1, 0, 0, 0, 0, 0}, "The sum ta+tb+tc must be larger than zero"},
        {1, {1, 1e-9, 1e-9, 0, 0, 0}, "Half width time must be larger than rise time"},
        {11, {1, 1e6, 0, 1e3, 0, 0}, "Modulation depth must be in the interval zero to unity"},
        {11, {1, 1e6, 1, 1e3, 0, 0}, "Modulation depth must be in the interval zero to unity"},
        {14, {1, 1e6, 1e6, 0, 0, 0}, "Stop frequency must be larger than start frequency"},
        {0, {1, 1e-6, 1e-6, 1e-6, 1e-6, 3e5}, "Repetition must be larger than total pulse time"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.p, {}, c.message), forms::mrCancel) << c.message;
    EXPECT_EQ(Run(2, {1, 1e-9, 1e-8, 0, 0, 0}, {nullptr, "1n", "abc"}, "Invalid float"),
              forms::mrCancel);
    // SSIN from 0 Hz is a sweep like any other.
    EXPECT_EQ(Run(14, {1, 0, 1e6, 0, 0, 0}, {}), forms::mrOk);
}

} // namespace
