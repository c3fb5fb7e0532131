#pragma once
// The braided-shield dialog: a shield's braid (wire diameter, weave angle,
// carriers, wires in each carrier) checked and its transfer impedance plotted
// over a frequency range. The opener sets the shield's diameter and material
// and the braid fields, and reads the fields back after OK.
#include "cable/ztflat/ztflat.h"
#include "platform/forms/Form.h"

#include <QPointer>

#include <optional>

class QCheckBox;
class QPushButton;
class TMultiLineButton;
class TNumEdit;
class TVisaGraf;

class TDefFlatadSkrm : public forms::Form {
    Q_OBJECT

public:
    explicit TDefFlatadSkrm(QWidget* parent = nullptr);
    ~TDefFlatadSkrm() override;

    // Set by the opener: the shield diameter [mm] and its material.
    double OuterDiameter = 0;
    double Conductivity = 5.8e7;
    double RelPermeability = 1;

    TNumEdit *diam = nullptr, *vinkel = nullptr, *antcar = nullptr, *anttrad = nullptr;
    TNumEdit *flow = nullptr, *fhigh = nullptr, *nofreq = nullptr;
    QCheckBox* log = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    TMultiLineButton* CompBtn = nullptr;
    QPointer<TVisaGraf> PlotWindow;

    // The checked braid as the transfer-impedance module takes it; nullopt
    // after the first problem's message.
    std::optional<kabel::ShieldSpec> CheckBraid();
    void Button1Click();
    void CompBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

// Whether a braid of these values (wire diameter and shield diameter in mm,
// weave angle in degrees) covers more than its shield; the braid check and
// the shield dialog both refuse such a braid.
bool BraidCoversTooMuch(double shieldDiameterMm, double wireDiameterMm, double psi, int carriers,
                        int wires);
