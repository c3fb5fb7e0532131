/*
 * Declares the helix form; axis_ and base_ each hold three edit fields in x, y, z order, and
 * Generate returns nullopt if a value is refused.
 */
#pragma once
// "Helix": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TDefHelix : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefHelix(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    std::array<TNumEdit*, 3> axis_{}, base_{};
    TNumEdit *helixrt = nullptr, *helixnot = nullptr, *helixspt = nullptr, *nwt = nullptr;
    QRadioButton *cw = nullptr, *ccw = nullptr;
};
