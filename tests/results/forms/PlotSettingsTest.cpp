/*
 * Checks the plot settings dialog against a store in a temporary folder: its first choices, which
 * controls enable others, and what OK and Cancel leave behind. A dialog run is scripted: the
 * handler is queued before ShowModal and works the controls while the dialog is open. Stored
 * values are read back through a separate store, so that the stored text is tested and not just
 * the controls.
 */
#include "results/forms/PlotSettings.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PlotSettings : public ::testing::Test {
protected:
    void SetUp() override { sys::WorkingFolders::UseRoot(dir.path().toStdString()); }
    void TearDown() override { sys::WorkingFolders::UseRoot({}); }
    QTemporaryDir dir;
};

// Nothing has been stored in the new folder, so these states come from the dialog itself.
TEST_F(PlotSettings, DefaultsOfAFreshInstallation) {
    TPlotSettings d;
    for (QCheckBox* on : {d.TVolt, d.TCurr, d.FVolt, d.FCurr, d.VTab, d.ITab, d.FVoltOM, d.FCurrOM,
                          d.VTabOM, d.ITabOM, d.PlotAsLog, d.PhysSpectrum, d.ShortNames})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (QCheckBox* off : {d.TVoltOM, d.TCurrOM, d.DeleteCurves})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    EXPECT_EQ(d.ComboFormat->currentIndex(), 0);
}

TEST_F(PlotSettings, FormatRuleAndMinimisedBoxes) {
    TPlotSettings d;
    struct Case {
        bool fvolt, fcurr;
        int format;
        bool combo, log, phys;
    };
    // The format list works when either frequency box is on. With index 0 both spectrum boxes
    // work, with 1 neither does, and with 2 the physical one does alone.
    const Case cases[] = {
        {false, false, 0, false, false, false},
        {true, false, 0, true, true, true},
        {false, true, 1, true, false, false},
        {true, true, 2, true, false, true},
    };
    for (const Case& c : cases) {
        d.ComboFormat->setCurrentIndex(c.format);
        d.FVolt->setChecked(c.fvolt);
        d.FCurr->setChecked(c.fcurr);
        EXPECT_EQ(d.ComboFormat->isEnabled(), c.combo);
        EXPECT_EQ(d.PlotAsLog->isEnabled(), c.log);
        EXPECT_EQ(d.PhysSpectrum->isEnabled(), c.phys);
    }
    d.TVolt->setChecked(false);
    EXPECT_FALSE(d.TVoltOM->isEnabled());
    EXPECT_FALSE(d.TVoltOM->isChecked());
}

TEST_F(PlotSettings, OkStoresAndCancelKeepsTheStoredChoices) {
    TPlotSettings d;
    forms::CurrentScript().ExpectForm<TPlotSettings>([](TPlotSettings& f) {
        f.ComboFormat->setCurrentIndex(2);
        f.TVolt->setChecked(false);
        forms::Click(f, "OkBtn");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrOk);
    {
        // The inner scope closes this store before the dialog runs again; a new one is opened
        // below to read afresh.
        sys::Registry store;
        // The format is stored counted from 1, so index 2 becomes "3".
        EXPECT_EQ(store.ReadString("Settings", "FreqCurveFormat"), "3");
        EXPECT_EQ(store.ReadString("Settings", "TransVTime_Show"), "0");
        EXPECT_EQ(store.ReadString("Settings", "TransVTime_CreateAsMinimized"), "0");
    }
    forms::CurrentScript().ExpectForm<TPlotSettings>([](TPlotSettings& f) {
        f.ComboFormat->setCurrentIndex(1);
        f.DeleteCurves->setChecked(true);
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    forms::CurrentScript().VerifyAllConsumed();
    // Cancel goes back to the 2 accepted with OK, not to the first default 0 and not to the 1 just
    // picked.
    EXPECT_EQ(d.ComboFormat->currentIndex(), 2);
    EXPECT_FALSE(d.DeleteCurves->isChecked());
    sys::Registry store;
    EXPECT_EQ(store.ReadString("Settings", "DeleteOldCurves"), "0");
}

} // namespace
