#pragma once
// The mail server settings of the error report: host and user id.
#include "platform/forms/Form.h"

class QLineEdit;

class TFelRapInst : public forms::Form {
    Q_OBJECT

public:
    explicit TFelRapInst(QWidget* parent = nullptr);

    QLineEdit* host = nullptr;
    QLineEdit* userid = nullptr;
};
