#pragma once
// "Set tag": a wire edit dialog (see WireEditDialog.h).
#include "solver/shell/WireEditDialog.h"

#include <array>

class QSpinBox;

class TSetTag : public TWireEditDialog {
    Q_OBJECT

public:
    explicit TSetTag(QWidget* parent = nullptr);

protected:
    bool Apply(const WireGroup& g) override;
};
