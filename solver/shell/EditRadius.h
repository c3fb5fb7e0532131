#pragma once
// "Edit radius": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TEditRadius : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TEditRadius(QWidget* parent = nullptr);
    TNumEdit* radiust = nullptr;
    double radius_ = 0;

protected:
    bool ReadValues() override;
    bool Apply(const WireGroup& g) override;
};
