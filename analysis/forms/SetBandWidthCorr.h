#pragma once
// How the disturbances of a radio-reception assessment are corrected for the
// receiver's bandwidth. The field-exposure run shows it before each such
// assessment and writes the chosen code; the choice stays between showings.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TSetBandWidthCorr : public forms::Form {
    Q_OBJECT

public:
    explicit TSetBandWidthCorr(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* NoCorr = nullptr;
    QRadioButton* SquareRootCorr = nullptr;
    QRadioButton* PropCorr = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // 0 no correction, 1 by the square root of the bandwidth, 2 by the bandwidth.
    int CorrectionCode() const;

protected:
    void FormShow() override;
};

// The one instance, made at start-up.
extern TSetBandWidthCorr* SetBandWidthCorr;
