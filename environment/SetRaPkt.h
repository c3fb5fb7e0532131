#pragma once
// Asks for the number of break points of a point grid.
#include "platform/forms/Form.h"

#include <optional>

class QLineEdit;

class TSetRaPkt : public forms::Form {
    Q_OBJECT

public:
    explicit TSetRaPkt(QWidget* parent = nullptr);
    static TSetRaPkt& Instance();

    QLineEdit* Edit1 = nullptr;
};

namespace environment {
// Shows the dialog with the grid's `rows` data rows; after OK the new count
// (at least 1). A text that is no integer up to the most points a curve may
// have is refused with the conversion message, and nothing changes.
std::optional<int> AskPointCount(int rows);
} // namespace environment
