#pragma once
// "Power budget": one line per frequency of a run, written by the driver.
#include "platform/forms/Form.h"

#include "solver/engine/Simulation.h"

class QTextEdit;

class TShowPower : public forms::Form {
    Q_OBJECT

public:
    explicit TShowPower(QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;

    // Empties the window and writes the bold heading and an empty line.
    void Heading();
    // One line in the user's decimal mark.
    void AddLine(const engine::PowerBudget& budget);
};
