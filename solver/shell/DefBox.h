/*
 * Holds the box's eight corners and three wire counts, which Generate reads into a mesh.
 */
#pragma once
// "Box": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QLabel;
class QSpinBox;

class TDefBox : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefBox(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;
    // Neighbouring faces of a box share an edge.
    bool RemovesDuplicates() const override { return true; }

public:
    std::array<std::array<TNumEdit*, 3>, 8> corners_{};
    TNumEdit *npt = nullptr, *nst = nullptr, *ntt = nullptr;
};
