/*
 * Declares a form whose Generate override hands back a mesh or, when there is none to give,
 * nullopt; the field pointers are public and null until something assigns them.
 */
#pragma once
// "Cylinder/Cone": a shape generator (see ShapeDialog.h).
#include "solver/shell/ShapeDialog.h"

#include <array>

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TDefCylinder : public TShapeDialog {
    Q_OBJECT

public:
    explicit TDefCylinder(QWidget* parent = nullptr);

protected:
    std::optional<geo::Mesh> Generate() override;

public:
    EllipseFields axes_;
    TNumEdit *arcanglet = nullptr, *sizet = nullptr, *lengtht = nullptr, *nwt = nullptr;
    QCheckBox *arc = nullptr, *endcap1 = nullptr, *endcap2 = nullptr;
    QSpinBox *noel1t = nullptr, *noel2t = nullptr, *lengthdivt = nullptr;
};
