#pragma once
// The cable-shield transfer-impedance calculator: a braided or homogeneous
// shield described, its transfer impedance plotted against frequency; each
// plot adds a curve to the dialog's plot window, so shields can be compared.
#include "cable/ztflat/ztflat.h"
#include "platform/forms/Form.h"

#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TNumEdit;
class TVisaGraf;

class TBerKabelTr : public forms::Form {
    Q_OBJECT

public:
    explicit TBerKabelTr(QWidget* parent = nullptr);
    ~TBerKabelTr() override;

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QGroupBox *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    TNumEdit *NumEdit1 = nullptr, *NumEdit2 = nullptr, *NumEdit3 = nullptr, *NumEdit4 = nullptr,
             *NumEdit9 = nullptr, *NumEdit10 = nullptr, *NumEdit14 = nullptr;
    TNumEdit *NumEdit5 = nullptr, *NumEdit6 = nullptr, *NumEdit7 = nullptr, *NumEdit8 = nullptr;
    TNumEdit *NumEdit11 = nullptr, *NumEdit12 = nullptr, *NumEdit13 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr,
              *ComboBox4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton *ShowPlotBtn = nullptr, *HelpBtn = nullptr, *CloseBtn = nullptr;
    QPointer<TVisaGraf> PlotWindow;

    // The checked shield as the transfer-impedance module takes it; nullopt
    // after the first problem's message.
    std::optional<kabel::ShieldSpec> CheckInput();
    void RadioButton1Click();
    void RadioButton2Click();
    void ShowPlotBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TBerKabelTr* BerKabelTr;
