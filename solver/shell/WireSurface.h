#pragma once
// "Compute wire surface": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TWireSurface : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TWireSurface(QWidget* parent = nullptr);
    QLabel* arealabel = nullptr;

protected:
    bool Apply(const WireGroup& g) override;
};
