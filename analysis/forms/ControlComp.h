#pragma once
// The error list of a system computation: the problems the numbering and the
// network writer found, one a line. Captioned "Error !" it only closes; captioned
// "Warning !" it asks whether the run goes on.
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TControlComp : public forms::Form {
    Q_OBJECT

public:
    explicit TControlComp(QWidget* parent = nullptr);

    QPlainTextEdit* ErrorMemo = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* ContBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    void SetLines(const std::vector<std::string>& lines);

protected:
    void FormShow() override;
};
