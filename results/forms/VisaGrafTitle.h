#pragma once
// The title dialog of the plot window. One shared instance, made on first use.
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

class TVisaGrafTitle : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafTitle(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void FormShow() override;
    void FormActivate() override;
};

// The shared instance, made on its first use.
TVisaGrafTitle& VisaGrafTitle();
