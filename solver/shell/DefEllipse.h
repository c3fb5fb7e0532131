/*
 * Declares the ellipse form, whose constructor fills the public widget pointers and whose Generate
 * override reads them back into a mesh, or nullopt when refused.
 */
#pragma once
// "Ellipse": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TDefEllipse : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefEllipse(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    EllipseFields axes_;
    TNumEdit *arcanglet = nullptr, *nwt = nullptr;
    QCheckBox *arc = nullptr, *connect_ = nullptr;
    QSpinBox* noel = nullptr;
};
