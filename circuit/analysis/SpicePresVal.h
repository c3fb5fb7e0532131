#pragma once
// The choices for presenting circuit results: transient and periodic time
// plots, a table, bars and a curve over frequency. A caller names the result
// files and proposes the plot time; choices for absent files are disabled.
// No command opens it yet.
#include "circuit/run/Presentation.h"
#include "platform/forms/Form.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TNumEdit;

class TSpicePresVal : public forms::Form {
    Q_OBJECT

public:
    explicit TSpicePresVal(QWidget* parent = nullptr);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QCheckBox *transtime = nullptr, *permtime = nullptr;
    TNumEdit *maxtt = nullptr, *nopt = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QCheckBox *tabell = nullptr, *barfrek = nullptr, *kurvfrek = nullptr;
    QCheckBox *ShortNames = nullptr, *ShowVoltage = nullptr, *ShowCurrent = nullptr;
    QCheckBox* NoSuggestion = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr, *SuggestBtn = nullptr;

    // Set by the caller before the dialog is shown.
    QString TransFileName, PermFileName;
    double SuggestedMaxTime = 0;
    bool TransPlotAllowed = true;
    bool CurveDisabled = false;

    void permtimeClick();
    void OkBtnClick();
    void SuggestBtnClick();

protected:
    void FormShow() override;

private:
    circuitrun::PresentationChoices Choices() const;
    void ShowChoices(const circuitrun::PresentationChoices& c);
};
