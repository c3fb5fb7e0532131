#pragma once
// "Delete wires": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TRemoveWires : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TRemoveWires(QWidget* parent = nullptr);

protected:
    bool Apply(const WireGroup& g) override;
};
