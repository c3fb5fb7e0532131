#pragma once
// "About": the program's name, its version when the program knows it, and
// what it is for.
#include "platform/forms/Form.h"

class QLabel;

namespace quill {

class TAboutBox : public forms::Form {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;

protected:
    void FormShow() override;
};

} // namespace quill
