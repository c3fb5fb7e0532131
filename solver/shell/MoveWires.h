#pragma once
// "Move wires": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TMoveWires : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TMoveWires(QWidget* parent = nullptr);
    TNumEdit *dxt = nullptr, *dyt = nullptr, *dzt = nullptr;
    double d_[3] = {};

protected:
    bool ReadValues() override;
    bool Apply(const WireGroup& g) override;
};
