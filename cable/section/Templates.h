#pragma once
// Ready-made cable geometries: a coaxial cable and a single wire above the
// reference plane, dimensioned from wanted wave impedances by the closed
// forms of a coaxial line and of a wire over a perfect plane, and a flat
// ribbon cable. The dialogs read their fields; these check them, compute and
// add the conductors. Lengths in millimetres. No Qt.
#include "cable/section/CrossSection.h"

#include <optional>

namespace section {

// The wave impedance of free space used by the templates, ohm.
inline constexpr double kTemplateZ0 = 376.730367;

// A failed check: the string number and the field to give the focus to.
struct TemplateCheck {
    int message = 0;
    int field = -1;
    bool ok() const { return message == 0; }
};

// ---- Coaxial cable over the plane --------------------------------------------

enum CoaxField { kSkarmdia, kInnerdia, kReleps, kInreimpedans, kYttreimpedans };

// The dialog's numbers; nullopt for a text that is no number.
struct CoaxInput {
    int ComputedQuantity = 2; // 1 shield diameter, 2 inner diameter, 3 permittivity
    std::optional<double> skarmdia, innerdia, releps, inreimpedans, yttreimpedans;
    double xct = 0;
};

struct CoaxCable {
    TemplateCheck check;
    double InnerDiameter = 0, ShieldDiameter = 0, FillEps = 1;
    double CentreHeight = 0; // of the centre above the reference
    double CentreX = 0;
};

// The checks in their order (200, 848, 493, 849, 847, 851) and the sizes.
CoaxCable DesignCoax(const CoaxInput& in);

// ---- Single wire over the plane --------------------------------------------------

enum WireField { kDia, kHeight, kImpedans };

struct WireInput {
    int ComputedQuantity = 2; // 1 diameter, 2 height
    std::optional<double> dia, height, impedans;
    double xct = 0;
};

struct SingleWire {
    TemplateCheck check;
    double SingleWireRadius = 0, CentreHeight = 0, CentreX = 0;
};

// The checks in their order (200, 848, 852, 849) and the sizes.
SingleWire DesignWire(const WireInput& in);

// ---- Flat ribbon cable ----------------------------------------------------------

struct FlatCable {
    int antled = 5;
    double diam = 0.38, t = 0.25, eps = 3.5, cc = 1.27, sigma = 1e8, my = 1;
};

// Each adds its conductors marked (all else unmarked) with new names at the
// end of their lists and sets MarkedCount; the window then fits the view.
void AddCoax(CrossSection& cs, const CoaxCable& c);
void AddSingleWire(CrossSection& cs, const SingleWire& w);
// The wires start one diameter and one insulation right of the view's left
// edge and lie one diameter and two insulations above the reference.
void AddFlatCable(CrossSection& cs, const FlatCable& f);

} // namespace section
