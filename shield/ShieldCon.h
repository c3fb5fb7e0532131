#pragma once
// How one end of a cable shield is connected to ground: ideal, a pigtail of a
// given length (a pure inductance) or R, L and C. The opener sets the three
// fields, shows the dialog and reads them back after OK.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TNumEdit;

class TShieldCon : public forms::Form {
    Q_OBJECT

public:
    explicit TShieldCon(QWidget* parent = nullptr);

    // ohm, −1 for infinite; H; F. All three 0: the ideal connection.
    double Resistance = 0;
    double Inductance = 0;
    double Capacitance = 0;

    QRadioButton *ideal = nullptr, *pigtail = nullptr, *impedans = nullptr;
    QLabel* Label4 = nullptr;
    QWidget *PanelPig1 = nullptr, *PanelRLC1 = nullptr;
    TNumEdit *lengtht = nullptr, *r1t = nullptr, *l1t = nullptr, *c1t = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel *ImageIdeal = nullptr, *ImagePig = nullptr, *ImageImp = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    void idealClick();
    void pigtailClick();
    void impedansClick();
    void Button5Click();
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    void ShowKind(QRadioButton* kind);
};

extern TShieldCon* ShieldCon;
