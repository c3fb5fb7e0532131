#pragma once
// The mail server's password, asked for at each send and never kept.
#include "platform/forms/Form.h"

class QLineEdit;

class TFelRapPassword : public forms::Form {
    Q_OBJECT

public:
    explicit TFelRapPassword(QWidget* parent = nullptr);

    QLineEdit* password = nullptr;
};
