#pragma once
// The reference of a cable cross-section: a perfectly conducting plane or
// soil, its height, and the soil's permittivity, permeability and
// conductivity. The editor fills the fields and reads them back after OK.
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TRefPlane : public forms::Form {
    Q_OBJECT

public:
    explicit TRefPlane(QWidget* parent = nullptr);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    QRadioButton *plan = nullptr, *mark = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit *pos = nullptr, *eps = nullptr, *my = nullptr, *sigma = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    void planClick();
    void markClick();
    void Button1Click();

protected:
    void FormShow() override;
};
