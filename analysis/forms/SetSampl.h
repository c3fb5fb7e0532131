#pragma once
// The time points dialog of a transient computation: the number of points, the
// total time, and whether it is computed in the time domain or in the
// frequency domain followed by an inverse FFT. The caller proposes values that
// replace the fields on each showing unless "Use the same values next time" is
// ticked.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TSetSampl : public forms::Form {
    Q_OBJECT

public:
    explicit TSetSampl(QWidget* parent = nullptr);

    TNumEdit* AntSamp = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TNumEdit* SampInt = nullptr;
    QRadioButton* TimeDomain = nullptr;
    QRadioButton* FreqDomain = nullptr;
    QCheckBox* NoSuggestion = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    int ProposedPoints = 0;
    double ProposedTotalTime = 0;
    // The most points the computation's axis holds (0: no limit): the time
    // points, or the n / 2 + 1 frequencies of a frequency-domain run.
    int MostAxisPoints = 0;

    void Button1Click();
    void ComboBox1Click();
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    void TakeProposal();
};
