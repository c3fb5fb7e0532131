#pragma once
// Which side of a port on a zone boundary a computation point means. The
// answer is taken however the dialog closes, and stays for the next showing.
#include "dialogs/OKRightDlg.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TSetInOut : public TOKRightDlg {
    Q_OBJECT

public:
    explicit TSetInOut(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* inside = nullptr;
    QRadioButton* outside = nullptr;
    QPushButton* HelpBtn = nullptr;

    void HelpBtnClick();

protected:
    void FormShow() override;
};
