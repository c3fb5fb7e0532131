#pragma once
// The three ways a user cancels a dialog: its Cancel button, Esc and the
// window's close box. Tests of Cancel run each of them.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct CloseWay {
    const char* name;
    std::function<void(forms::Form&)> close;
};

// The cancel button is found by `cancelButton` (its objectName).
inline std::vector<CloseWay> CancelWays(std::string cancelButton = "CancelBtn") {
    return {
        {"Cancel", [cancelButton](forms::Form& d) { forms::Click(d, cancelButton); }},
        {"Esc", [](forms::Form& d) { forms::PressKey(d, Qt::Key_Escape); }},
        {"CloseBox", [](forms::Form& d) { d.close(); }},
    };
}

} // namespace testsupport
