#pragma once
// The choices of the plot window's FFT and IFFT commands: the source curves
// and the format of the spectrum. One shared instance of each, made on first
// use; their radio buttons and check boxes keep their state between uses.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TVisaGrafSelectFFT : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectFFT(QWidget* parent = nullptr);

    QGroupBox *GroupBox1, *GroupBox2;
    QComboBox* ComboBox1;
    QRadioButton *Amplitude, *Complex;
    QCheckBox *dB, *Rad;
    QPushButton *Button1, *Button2, *Button3; // Button3: help, none in the solver

    // dB and Rad apply to amplitude and phase only.
    void AmplitudeClick();

protected:
    void FormShow() override;
};

class TVisaGrafSelectIFFT : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectIFFT(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton *Amplitude, *Complex, *RadioButton1;
    QCheckBox *dB, *Rad;
    QLabel *Label1, *Label2;
    QComboBox *ComboBox1, *ComboBox2;
    QPushButton *Button1, *Button2, *Button3; // Button3: help, none in the solver

    // Also names the two lists after the chosen format.
    void AmplitudeClick();

protected:
    void FormShow() override;
};

TVisaGrafSelectFFT& VisaGrafSelectFFT();
TVisaGrafSelectIFFT& VisaGrafSelectIFFT();
