#pragma once
// The title dialog of the plot window. One shared instance, made on first use.
#include "platform/forms/Form.h"

#include <QFont>

class QLineEdit;
class QPushButton;

class TVisaGrafTitle : public forms::Form {
    Q_OBJECT
public:
    explicit TVisaGrafTitle(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    // The solver's only: the chart title's font, filled by the opener.
    QPushButton* Button3 = nullptr;
    QFont TitleFont;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void Button3Click();
};

// The shared instance, made on its first use.
TVisaGrafTitle& VisaGrafTitle();
