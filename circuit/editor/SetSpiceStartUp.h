#pragma once
// The circuit editor's default settings: values of new components, the grid,
// the view and result options, the default generator.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TSetSpiceStartUp : public forms::Form {
    Q_OBJECT

public:
    explicit TSetSpiceStartUp(QWidget* parent = nullptr);

    QLineEdit *rest = nullptr, *indt = nullptr, *capt = nullptr, *mutualt = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QCheckBox *showgrid = nullptr, *shownodlist = nullptr, *shownames = nullptr,
              *showvalues = nullptr, *showtimedomainresults = nullptr,
              *showfrequencydomainresults = nullptr, *dblclickforstaydown = nullptr;
    QComboBox *ComboFormat = nullptr, *GenTypeCombo = nullptr;
    QPushButton *SetPara = nullptr, *OkBtn = nullptr;
    // The checked values after OK.
    double Res = 0, Ind = 0, Cap = 0, Mutual = 0;
    // Set by "Parameters..." when its dialog ends with OK.
    std::function<void()> ParametersChanged;

    void OkBtnClick();

protected:
    void FormShow() override;
};
