#pragma once
// The six parameters a new generator of the circuit editor receives, kept in
// the settings (section "Circuit", "DefaultGenP1" … "DefaultGenP6").
#include "platform/forms/Form.h"

#include <array>

class QPushButton;
class TNumEdit;

class TSetDefaultGenPara : public forms::Form {
    Q_OBJECT

public:
    explicit TSetDefaultGenPara(QWidget* parent = nullptr);

    std::array<TNumEdit*, 6> NumEdit{};
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // After OK: the six values as read.
    std::array<double, 6> Values{};

    void OkBtnClick();

protected:
    void FormShow() override;
};

extern TSetDefaultGenPara* SetDefaultGenPara;
