#pragma once
// "Add or modify...": whether a CAN-bus set-up goes below the existing
// structure or over rows of it from given ids.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TNumEdit;

class TKavlo_HowToAdd : public forms::Form {
    Q_OBJECT

public:
    explicit TKavlo_HowToAdd(QWidget* parent = nullptr);

    QRadioButton *AddRadioBtn = nullptr, *ModifyRadioBtn = nullptr;
    TNumEdit *widt = nullptr, *voltidt = nullptr, *impidt = nullptr;
    QWidget* Ids = nullptr;
    QPushButton* OkBtn = nullptr;

    void AddRadioBtnClick();
    void OkBtnClick();
};
