#pragma once
// Frequencies for computation defined as a linear or logarithmic sweep, a free
// list or a table of bands with a bandwidth each. OK checks the definition and
// writes it as a frequency file ("fsvp", "fpkt" or "rade"). No computation
// reads that file; the run takes its frequencies from its own dialogs.
#include "dialogs/OKRightDlg.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TNumEdit;

class TSetFreq : public TOKRightDlg {
    Q_OBJECT

public:
    explicit TSetFreq(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* linsweep = nullptr;
    QRadioButton* logsweep = nullptr;
    QRadioButton* listsweep = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    TNumEdit* startf = nullptr;
    TNumEdit* stopf = nullptr;
    TNumEdit* antalf = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Bandbredd = nullptr;
    QPushButton* RaderaTabell = nullptr;
    QPushButton* HelpBtn = nullptr;
    QTableWidget* StringGrid1 = nullptr;

    // The file OK writes; empty: nothing is written.
    QString FrequencyFile;

    void linsweepClick();
    void logsweepClick();
    void listsweepClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void BandbreddClick();
    void RaderaTabellClick();
    void OKBtnClick();
    void HelpBtnClick();

protected:
    void FormShow() override;

private:
    void ShowSweepView();
    void ShowTableView();
    void SweepFields(bool visible);
    bool TableText(QString& text);
    bool SweepText(QString& text);
    void Fail(int message, QWidget* focus);
    // A value that is no number, named by its field.
    void FailNumber(int message, const TNumEdit& field);
};
