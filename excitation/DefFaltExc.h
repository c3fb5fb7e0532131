#pragma once
// The plane wave of one coupling unit: the excited range and direction along
// its cable, the ground, the incidence and polarisation angles, the waveform
// (written into the unit at once) and whether the zone's shield damps it (the
// zone's shield lines, written into the zone at once). The coupling-unit
// editor fills the controls and reads them back after OK.
#include "platform/forms/Form.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TNumEdit;
class kenhet;
class zon;

class TDefFaltExc : public forms::Form {
    Q_OBJECT

public:
    explicit TDefFaltExc(QWidget* parent = nullptr);

    int ZoneIndex = -1, CableIndex = -1, UnitIndex = -1;

    QLabel *snamn = nullptr, *slength = nullptr, *startnamn = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label16 = nullptr;
    QLineEdit *start = nullptr, *stop = nullptr, *x = nullptr, *y = nullptr, *z = nullptr,
              *sigma = nullptr, *eps = nullptr;
    QRadioButton *alongx = nullptr, *notalongx = nullptr;
    QCheckBox* PEC = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TNumEdit *theta = nullptr, *phi = nullptr, *gamma = nullptr;
    QPushButton* Button2 = nullptr;
    QRadioButton *NoShieldRadio = nullptr, *ShieldRadio = nullptr;
    QPushButton* DefShieldProperties = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    void alongxClick();
    void PECClick();
    void ComboBox1Click();
    void NoShieldRadioClick();
    void Button2Click();
    void DefShieldPropertiesClick();
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    // The constructor's steps, in the order the widgets are made.
    QGroupBox* BuildGeometryBox();
    void BuildGroundFields(QGroupBox* geometry);
    QGroupBox* BuildAnglesBox();
    QGroupBox* BuildShieldBox();
    void BuildButtonColumn(QBoxLayout* column);
    void ConnectHandlers();

    kenhet* Unit() const;
};

extern TDefFaltExc* DefFaltExc;
