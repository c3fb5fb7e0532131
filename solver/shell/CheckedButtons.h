#pragma once
// The OK/Cancel row at the foot of a solver dialog whose OK first checks what
// was typed: `ok` closes the dialog only when the values pass.
#include "platform/forms/Kit.h"

#include <functional>

class QVBoxLayout;

// Adds the row to `column` (which then keeps the dialog at its fitting size);
// OK is named "OkBtn" and Cancel "CancelBtn".
forms::DialogButtons AddCheckedOkCancel(forms::Form& form, QVBoxLayout* column, std::function<void()> ok);
