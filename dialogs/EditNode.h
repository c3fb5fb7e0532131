#pragma once
// The route-point dialog of a cable: delete the route point under the
// pointer, or add one at the middle of the segment that ends there.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TEditNode : public forms::Form {
    Q_OBJECT

public:
    explicit TEditNode(QWidget* parent = nullptr);

    QLabel* seno = nullptr;               // the cable's name
    QLabel* Nodno = nullptr;              // the route point's index
    QRadioButton* RadioButton1 = nullptr; // delete
    QRadioButton* RadioButton2 = nullptr; // add
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button3 = nullptr; // help

protected:
    void FormShow() override;
    void FormActivate() override;
};

extern TEditNode* EditNode;
