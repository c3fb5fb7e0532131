#pragma once
// The about window: product name and the program's version.
#include "platform/forms/Form.h"

class QLabel;

class TAboutBox : public forms::Form {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* Label2 = nullptr; // the version line
    void VersionBtnClick();

protected:
    void FormShow() override;
};

extern TAboutBox* AboutBox;
