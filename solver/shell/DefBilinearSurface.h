/*
 * Holds the plate's fields, indexed in corners_ by corner and then by x, y, z; Generate reads them
 * into a mesh.
 */
#pragma once
// "Bilinear surface (plate)": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QLabel;
class QSpinBox;

class TDefBilinearSurface : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefBilinearSurface(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    std::array<std::array<TNumEdit*, 3>, 4> corners_{};
    TNumEdit *npt = nullptr, *nst = nullptr;
};
