#pragma once
// Plots the bit-error probability of MSK, DPSK or BPSK over the SNR in dB, or
// the SNR over the BEP, each click adding a curve to the dialog's own plot
// window, which closes with the dialog.
#include "platform/forms/Form.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;
class TVisaGraf;

class TVolgaIn : public forms::Form {
    Q_OBJECT

public:
    explicit TVolgaIn(QWidget* parent = nullptr);
    static TVolgaIn& Instance();

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    TNumEdit *min = nullptr, *max = nullptr, *antal = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QPushButton *Button1 = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QPointer<TVisaGraf> PlotWindow;

    void Button1Click(); // show plot

protected:
    void FormClose() override;
};
