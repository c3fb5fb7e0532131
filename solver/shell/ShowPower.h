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
    // One line in the user's decimal mark. The text stays where it is
    // scrolled to: the heading shows until the user scrolls away from it.
    void AddLine(const engine::PowerBudget& budget);
    // Shows the window without waiting; a hidden one comes up centred on its screen.
    void ShowCentred();

    // Wide enough for the heading and its five columns, tall enough for the
    // heading and ten lines (within the screen).
    QSize sizeHint() const override;
};
