#pragma once
// "Edit number of basis functions": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TEditBas : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TEditBas(QWidget* parent = nullptr);
    TNumEdit* nobast = nullptr;
    int count_ = 1;

protected:
    bool ReadValues() override;
    bool Apply(const WireGroup& g) override;
};
