#pragma once
// "Rotate wires": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TRotateWires : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TRotateWires(QWidget* parent = nullptr);
    std::array<TNumEdit*, 6> fields_{};
    double v_[6] = {};

protected:
    bool ReadValues() override;
    bool Apply(const WireGroup& g) override;
};
