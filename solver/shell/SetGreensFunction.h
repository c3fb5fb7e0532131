#pragma once
// "Green's function": free space, or a perfectly conducting rectangular cavity
// with its sizes, losses and tolerance. The dialog holds the program's choice;
// it stores a new one only when OK finds every value good.
#include "platform/forms/Form.h"
#include "solver/engine/Simulation.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TSetGreensFunction : public forms::Form {
    Q_OBJECT

public:
    explicit TSetGreensFunction(QWidget* parent = nullptr);

    engine::GreensFunctionSettings Settings;

    QRadioButton* FreeSpace = nullptr;
    QRadioButton* Cavity = nullptr;
    QGroupBox* Bevel1 = nullptr;
    TNumEdit *Lxt = nullptr, *Lyt = nullptr, *Lzt = nullptr;
    TNumEdit *Qt = nullptr, *Sigmat = nullptr, *Tolt = nullptr;
    QLabel *QLabel1 = nullptr, *SigmaLabel = nullptr;
    QCheckBox* Losses = nullptr;
    QCheckBox* ConstantQ = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Fills the fields from Settings (each time the dialog comes up).
    void FormActivate();
    void FreeSpaceClick();
    void LossesClick();
    void ConstantQClick();
    void OkBtnClick();
};
