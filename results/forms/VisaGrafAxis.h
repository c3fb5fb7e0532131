#pragma once
// The axis dialog of the plot window: limits, step, text format, title,
// logarithmic and automatic scale and the grid of one axis, edited in place
// on the chart by the window's opener. One shared instance, made on first use.
#include "platform/forms/Form.h"

#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TVisaGrafAxis : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafAxis(QWidget* parent = nullptr);

    TNumEdit* mint;
    TNumEdit* maxt;
    TNumEdit* stept;
    QLineEdit* Edit5;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPushButton* Button1;
    QPushButton* Button2;
    // The main program's help button; in the solver the axis title's font.
    QPushButton* Button3;
    // The solver's only: the font row and the fonts it edits, filled by the
    // opener.
    QLabel* Label6 = nullptr;
    QPushButton* Button4 = nullptr;
    QFont AxisTitleFont;
    QFont AxisLabelsFont;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void Button1Click();
    void CheckBox3Click();
    void CheckBox1Click();
    void Button3Click();
    void Button4Click();
};

// The shared instance, made on its first use.
TVisaGrafAxis& VisaGrafAxis();
