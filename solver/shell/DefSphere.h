/*
 * Declares the sphere form; besides the shared ellipse fields it adds two counts, which Generate
 * reads to make the mesh.
 */
#pragma once
// "Sphere/Ellipsoid": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TDefSphere : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefSphere(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    EllipseFields axes_;
    TNumEdit *net = nullptr, *nwt = nullptr;
};
