#pragma once
// The waveform of an excitation: one of the generator codes 0 … 14 and its
// six parameters. A caller copies a code and parameters in, shows the dialog
// and on OK copies them back; the dialog owns no model data.
#include "platform/forms/Form.h"

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TMultiLineButton;
class TNumEdit;

class TDefWaveForm : public forms::Form {
    Q_OBJECT

public:
    explicit TDefWaveForm(QWidget* parent = nullptr);

    std::array<double, 6> Params{};
    int WaveType = 0;

    std::array<QLabel*, 6> Labelp{};
    std::array<TNumEdit*, 6> pvalue{};
    // The radio button of each code 0 … 14 (pm, am, fm and dc hidden).
    std::array<QRadioButton*, 15> Buttons{};
    QRadioButton* ssin = nullptr;
    QWidget* PictureBackground = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    TMultiLineButton* ConvBtn = nullptr;

    // Shows the pulse conversions beside this dialog; set by the program.
    std::function<void()> ShowConversions;

    // Labels, fields and picture of code `code`.
    void ShowWaveform(int code);
    bool ValidateParameters();
    void OkBtnClick();
    void ConvBtnClick();

protected:
    void FormShow() override;

private:
    int CheckedCode() const;
    std::array<QLabel*, 6> pictures_{};
};

extern TDefWaveForm* DefWaveForm;
