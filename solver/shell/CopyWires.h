/*
 * Adds a copy count and three offset fields to the shared dialog; ReadValues stores the offsets in
 * d_ for Apply to use.
 */
#pragma once
// "Copy wires": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TCopyWires : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TCopyWires(QWidget* parent = nullptr);
    QSpinBox* nocopiest = nullptr;
    TNumEdit *dxt = nullptr, *dyt = nullptr, *dzt = nullptr;
    double d_[3] = {};

protected:
    bool ReadValues() override;
    bool Apply(const WireGroup& g) override;
};
