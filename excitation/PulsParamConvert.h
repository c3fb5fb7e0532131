#pragma once
// The calculator "Conversions for DEXP, QEXP and DSIN": rise and half-value
// times to the rates α, β and back (DEXP, QEXP), and a pulse's peak value to
// its amplitude factor A and back (DEXP, QEXP, DSIN).
#include "excitation/core/PulseConversion.h"
#include "platform/forms/Form.h"

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TPulsParamConvert : public forms::Form {
    Q_OBJECT

public:
    explicit TPulsParamConvert(QWidget* parent = nullptr);

    QRadioButton* dexp = nullptr;
    QRadioButton* qexp = nullptr;
    QRadioButton* dsin = nullptr;
    QLabel* dexpbild = nullptr;
    QLabel* qexpbild = nullptr;
    QLabel* dsinbild = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr;
    TNumEdit *stigt = nullptr, *halvt = nullptr, *alfat = nullptr, *betat = nullptr,
             *toppt = nullptr, *at = nullptr;
    QPushButton *timetoalfa = nullptr, *alfatotime = nullptr, *topptoa = nullptr,
                *atotopp = nullptr, *CloseBtn = nullptr, *HlpBtn = nullptr;

    // The module's conversions for the checked pulse; an error is shown.
    excitation::Conversion TimesToAlfaBeta(double riseTime, double halfWidth);
    excitation::Conversion AlfaBetaToTimes(double alfa, double beta);

    void timetoalfaClick();
    void alfatotimeClick();
    void topptoaClick();
    void atotoppClick();
    void PulseClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    excitation::PulseKind Kind() const;
    void PeakConversion(TNumEdit* from, TNumEdit* to, bool toA);
    // stigt and halvt (and `source` into `value`) read and checked as rise and
    // half-value time; nothing after a message.
    std::optional<std::pair<double, double>> CheckedTimes(TNumEdit* source, double* value);
    // The rates of these times, written into alfat and betat; false (with "?"
    // in both, the reason shown) when there are no real ones.
    bool RatesOfTimes(double tr, double t50, double& alfa, double& beta);
};

extern TPulsParamConvert* PulsParamConvert;
