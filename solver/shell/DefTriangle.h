/*
 * Declares the triangle form; corners_ is indexed by corner first and coordinate second, and
 * Generate reads it that way.
 */
#pragma once
// "Triangle": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QSpinBox;

class TDefTriangle : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefTriangle(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    std::array<std::array<TNumEdit*, 3>, 3> corners_{};
    QSpinBox* nstt = nullptr;
};
