#pragma once
// The EMP source dialog: a DEXP or QEXP field pulse by amplitude (or peak),
// delay and rates (or rise and half-value times), its notes, its ".emp" file
// and its plot. The file and the conversions are Qt-free
// (excitation/equivalent/EmpFile.h).
#include "excitation/equivalent/EmpFile.h"
#include "platform/forms/Form.h"

#include <QPointer>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TNumEdit;
class TVisaGraf;

class TSpecEmpNew : public forms::Form {
    Q_OBJECT

public:
    explicit TSpecEmpNew(QWidget* parent = nullptr);

    // The current file; empty or "Not defined": none.
    std::string EmpFile;
    QPointer<TVisaGraf> Graph;

    QRadioButton *dexp = nullptr, *qexp = nullptr;
    QLabel *exponent = nullptr, *invexponent = nullptr, *Label1 = nullptr;
    QLabel *LabelAmp = nullptr, *Label3 = nullptr, *LabelAlfa = nullptr, *LabelBeta = nullptr,
           *Label6 = nullptr;
    TNumEdit *e0t = nullptr, *delayt = nullptr, *alfat = nullptr, *betat = nullptr;
    QCheckBox *peakcheck = nullptr, *stigcheck = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *ReadBtn = nullptr,
                *Button1 = nullptr;

    // False after the message (fields unchanged).
    bool ReadEmpFile(const std::string& name);
    // False after the message (conversion text, or file and reason).
    bool WriteEmpFile(const std::string& name);
    bool IsChanged();

    void dexpClick();
    void peakcheckClick();
    void stigcheckClick();
    void ReadBtnClick();
    void Button1Click();
    void OkBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int Type() const { return dexp->isChecked() ? 1 : 2; }
    // The four fields; "Invalid float" at the first that holds no number.
    std::optional<excitation::EmpFields> ReadFields();
    std::vector<std::string> Notes() const;
    void SetPeakCheck(bool on);
    void SetStigCheck(bool on);
    bool SaveAs();
};

extern TSpecEmpNew* SpecEmpNew;
