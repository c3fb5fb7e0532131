/*
 * Declares the tetrahedron form; corners_ is indexed by corner, then by x, y, z.
 */
#pragma once
// "Tetrahedron": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QLabel;
class QSpinBox;

class TDefTetraHedron : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefTetraHedron(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;
    // Neighbouring faces share an edge, so equal wires can arise.
    bool RemovesDuplicates() const override { return true; }

public:
    std::array<std::array<TNumEdit*, 3>, 4> corners_{};
    QSpinBox* nstt = nullptr;
};
