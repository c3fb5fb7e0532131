#pragma once
// The plot window's choice of the curves to delete. One shared instance,
// made on first use.
#include "platform/forms/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

class TVisaGrafSelectDelete : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafSelectDelete(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* ListBox1; // multi-select, a curve per entry
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3 = nullptr; // none in the solver

protected:
    void FormShow() override;

private:
    void Button1Click();
};

// The shared instance, made on its first use.
TVisaGrafSelectDelete& VisaGrafSelectDelete();
