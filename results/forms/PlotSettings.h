#pragma once
// "Presentation of computed results": which result windows a computation
// fills, which open minimised, the format of frequency curves, logarithmic
// axes, the physical spectrum, short names and removal of old curves. The
// choices live in the settings store (section "Settings"); OK stores them,
// Cancel and closing reload the stored ones.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TPlotSettings : public forms::Form {
    Q_OBJECT
public:
    explicit TPlotSettings(QWidget* parent = nullptr);

    QCheckBox *TVolt, *TCurr, *FVolt, *FCurr, *VTab, *ITab;
    QCheckBox *TVoltOM, *TCurrOM, *FVoltOM, *FCurrOM, *VTabOM, *ITabOM;
    QCheckBox *PhysSpectrum, *PlotAsLog, *ShortNames, *DeleteCurves;
    QComboBox* ComboFormat;
    QPushButton *OkBtn, *CancelBtn, *HelpBtn;

    void LoadSettings();
    void OkBtnClick();

protected:
    void FormShow() override { LoadSettings(); }
    void FormClose() override { LoadSettings(); }

private:
    void ApplyFormatRule();
};
