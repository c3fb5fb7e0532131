#pragma once
// Asks for the name of an object just made while manual naming is on. There
// is no Cancel: whichever way it closes, the field's text is the name.
#include "platform/forms/Form.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TSetObjNamn : public forms::Form {
    Q_OBJECT

public:
    explicit TSetObjNamn(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* namn = nullptr;
    QPushButton* OKBtn = nullptr;

    // Shows the dialog with `name` and puts the text back into it.
    void AskName(std::string& name);

protected:
    void FormActivate() override;
};
