/*
 * Sizes a coaxial cable and a single wire from wanted wave impedances, and adds these or a flat
 * cable to a cross-section. The Design functions return at the first failed check, with its
 * message and field in check and the sizes not complete, so a caller must test check.ok() before
 * handing the result to the matching Add function. The Add functions measure heights from
 * RefPlaneY.
 */
#include "cable/section/Templates.h"

#include <cmath>
#include <numbers>

namespace section {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A positive number, else 200 (no number) or `message`, both on `field`.
bool Positive(const std::optional<double>& v, int message, int field, TemplateCheck& check) {
    if (!v)
        check = {200, field};
    else if (!(*v > 0))
        check = {message, field};
    return check.ok();
}

cledare Wire(double x, double y, double r) {
    cledare c;
    c.x = x, c.y = y, c.r = r, c.t = 0, c.eps = 1, c.my = 1, c.sigma = 1e8;
    return c;
}

} // namespace

CoaxCable DesignCoax(const CoaxInput& in) {
    CoaxCable out;
    TemplateCheck& check = out.check;
    const int q = in.ComputedQuantity;
    // The quantity to be computed is not checked, as its field may be empty; the code below must
    // not dereference it.
    if (q != 1 && !Positive(in.skarmdia, 848, kSkarmdia, check))
        return out;
    if (q != 2 && !Positive(in.innerdia, 848, kInnerdia, check))
        return out;
    if (q != 3) {
        if (!in.releps)
            check = {200, kReleps};
        else if (!(*in.releps >= 1))
            check = {493, kReleps};
        if (!check.ok())
            return out;
    }
    // The || stops at the first bad field; checking on would overwrite its message and focus.
    if (!Positive(in.inreimpedans, 849, kInreimpedans, check) ||
        !Positive(in.yttreimpedans, 849, kYttreimpedans, check))
        return out;
    // Swapped diameters would otherwise pass unnoticed, because the squaring below removes the
    // sign of the negative logarithm.
    if (q == 3 && !(*in.skarmdia > *in.innerdia)) {
        check = {847, kSkarmdia};
        return out;
    }
    const double Zi = *in.inreimpedans, Zo = *in.yttreimpedans;
    if (q == 3) {
        out.InnerDiameter = *in.innerdia;
        out.ShieldDiameter = *in.skarmdia;
        // Solves Zi = Z0 · ln(D/d) / (2π√ε) for ε. A diameter ratio of 3.5 and 50 ohm give about
        // 2.26; a ratio of 2 gives 0.69, which is refused as below 1.
        out.FillEps = std::pow(
            kTemplateZ0 * std::log(out.ShieldDiameter / out.InnerDiameter) / (kTwoPi * Zi), 2);
        if (out.FillEps < 1) {
            check = {851, kSkarmdia};
            return out;
        }
    } else {
        out.FillEps = *in.releps;
        // E is the ratio of shield to inner diameter: permittivity 2.25 and 50 ohm give about
        // 3.49.
        const double E = std::exp(std::sqrt(out.FillEps) * kTwoPi * Zi / kTemplateZ0);
        if (q == 1) {
            out.InnerDiameter = *in.innerdia;
            out.ShieldDiameter = E * out.InnerDiameter;
        } else {
            out.ShieldDiameter = *in.skarmdia;
            out.InnerDiameter = out.ShieldDiameter / E;
        }
    }
    // For 50 ohm the cosh is about 1.37, so a 10 mm shield gets its centre 6.84 mm up.
    out.CentreHeight = std::cosh(kTwoPi * Zo / kTemplateZ0) * out.ShieldDiameter / 2;
    out.CentreX = in.xct;
    return out;
}

SingleWire DesignWire(const WireInput& in) {
    SingleWire out;
    TemplateCheck& check = out.check;
    if (in.ComputedQuantity != 1 && !Positive(in.dia, 848, kDia, check))
        return out;
    if (in.ComputedQuantity != 2 && !Positive(in.height, 852, kHeight, check))
        return out;
    if (!Positive(in.impedans, 849, kImpedans, check))
        return out;
    const double A = kTwoPi * *in.impedans / kTemplateZ0;
    if (in.ComputedQuantity == 1) {
        out.CentreHeight = *in.height;
        out.SingleWireRadius = out.CentreHeight / std::cosh(A);
    } else {
        out.SingleWireRadius = *in.dia / 2;
        out.CentreHeight = std::cosh(A) * out.SingleWireRadius;
    }
    out.CentreX = in.xct;
    return out;
}

void AddCoax(CrossSection& cs, const CoaxCable& c) {
    cs.MarkAll(false);
    skarmledare s;
    s.x = c.CentreX, s.y = cs.RefPlaneY + c.CentreHeight;
    s.ri = c.ShieldDiameter / 2, s.t = 0.001 * s.ri, s.ti = 0;
    s.epsfyllre = c.FillEps, s.epsfyllim = 0, s.epsisol = 1, s.my = 1, s.sigma = 1e8;
    s.namn = cs.NewShieldName();
    s.marked = true;
    cs.ShieldList.push_back(s);
    cledare w = Wire(s.x, s.y, c.InnerDiameter / 2);
    w.namn = cs.NewCircName();
    w.marked = true;
    cs.CircList.push_back(w);
    cs.MarkedCount = cs.CountMarked();
}

void AddSingleWire(CrossSection& cs, const SingleWire& sw) {
    cs.MarkAll(false);
    cledare w = Wire(sw.CentreX, cs.RefPlaneY + sw.CentreHeight, sw.SingleWireRadius);
    w.namn = cs.NewCircName();
    w.marked = true;
    cs.CircList.push_back(w);
    cs.MarkedCount = cs.CountMarked();
}

void AddFlatCable(CrossSection& cs, const FlatCable& f) {
    cs.MarkAll(false);
    const double x0 = cs.ScreenToWorld(0, 0).first;
    for (int k = 1; k <= f.antled; ++k) {
        cledare w;
        // With the default sizes the first two centres lie 0.63 and 1.90 mm right of the view's
        // edge.
        w.x = x0 + f.diam + f.t + (k - 1) * f.cc;
        w.y = cs.RefPlaneY + f.diam + 2 * f.t;
        w.r = f.diam / 2, w.t = f.t, w.eps = f.eps, w.my = f.my, w.sigma = f.sigma;
        // Each wire is added before the next name is asked for, so the names already given are in
        // the list by then.
        w.namn = cs.NewCircName();
        w.marked = true;
        cs.CircList.push_back(w);
    }
    cs.MarkedCount = cs.CountMarked();
}

} // namespace section
