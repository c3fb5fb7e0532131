#pragma once
// "Select frequency": the block of a current file the structure view colours by.
#include "platform/forms/Form.h"

class QComboBox;

namespace quill {

class TSelectFreq : public forms::Form {
    Q_OBJECT
public:
    explicit TSelectFreq(QWidget* parent = nullptr);
    QComboBox* combocurrfreq = nullptr;
};

} // namespace quill
