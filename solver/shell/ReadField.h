#pragma once
// Reads a numeric field of a tool window: on an error its own text in a box
// captioned "Error !" and the focus to the field.
#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"

#include <type_traits>

template <class T> bool ReadField(TNumEdit* field, T& value) {
    if constexpr (std::is_integral_v<T>)
        value = field->GetIntValue();
    else
        value = field->GetFloatValue();
    if (!field->ErrorFlag)
        return true;
    forms::ErrorBox(forms::Text(field->ErrorText));
    field->setFocus();
    return false;
}
