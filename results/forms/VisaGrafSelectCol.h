#pragma once
// The plot window's choice of the columns of a column file that become a
// curve. One shared instance, made on first use.
#include "platform/forms/Form.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TNumEdit;
class TVisaGraf;

class TVisaGrafSelectCol : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectCol(QWidget* parent = nullptr);

    QPointer<TVisaGraf> Graf;
    QString ColumnFileName;
    int ColumnCount = 3;

    QLabel* Label1;
    QLineEdit* Edit1; // y column, read-only: changed by UpDown1
    QSpinBox* UpDown1;
    QLineEdit* Edit2; // x column, read-only: changed by UpDown2
    QSpinBox* UpDown2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3 = nullptr; // help; none in the solver
    // The solver's header lines to skip (hidden in the main program).
    QLabel* Label4;
    TNumEdit* SkipLinest;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

// The shared instance, made on its first use.
TVisaGrafSelectCol& VisaGrafSelectCol();
