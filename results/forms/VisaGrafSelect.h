#pragma once
// The plot window's choices: which columns of a column file become a curve,
// which curves are saved together, which curves are deleted. One shared
// instance each, made on first use.
#include "platform/forms/Form.h"

#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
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
    QPushButton* Button3;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

class TVisaGrafSelectCurve : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectCurve(QWidget* parent = nullptr);

    QPointer<TVisaGraf> Graf;
    QLabel* Label1;
    QListWidget* CheckListBox1; // a tick box per curve, in curve order
    QPushButton* Button1;
    QPushButton* Button2;

    // The ticked entries in list order.
    std::vector<int> Ticked() const;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

class TVisaGrafSelectDelete : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectDelete(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* ListBox1; // multi-select, a curve per entry
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

protected:
    void FormShow() override;

private:
    void Button1Click();
};

TVisaGrafSelectCol& VisaGrafSelectCol();
TVisaGrafSelectCurve& VisaGrafSelectCurve();
TVisaGrafSelectDelete& VisaGrafSelectDelete();
