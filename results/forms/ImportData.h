#pragma once
// The preview of a column data file: proposes the lines to skip and the
// columns to read, reads the rows into a grid and offers the x and y columns.
// No command opens it yet, and adding a curve from it only checks the choice.
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;

// The raw text of the previewed file.
class TImportText : public forms::Form {
    Q_OBJECT
public:
    explicit TImportText(QWidget* parent = nullptr);
    QTextEdit* RichEdit1;
};

class TImportData : public forms::Form {
    Q_OBJECT
public:
    explicit TImportData(QWidget* parent = nullptr);

    QLabel* FileName;
    QPushButton* Button4;
    QPushButton* view;
    QLabel *Label2, *Label3, *Label4, *Label5;
    QLineEdit* skiplines;
    QLineEdit* nocolst;
    QPushButton* readdata;
    QTableWidget* StringGrid1;
    QLineEdit* Edit1; // x column, read-only: changed by UpDown1
    QSpinBox* UpDown1;
    QLineEdit* Edit2; // y column, read-only: changed by UpDown2
    QSpinBox* UpDown2;
    QCheckBox* complexvalues;
    QPushButton* Plot;
    QPushButton* Button1;
    QPushButton* Button3;

    void Button4Click();
    void viewClick();
    void readdataClick();
    void PlotClick();

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void ResetGrid();
};
