// Cable templates: sizes from the closed forms, checked against the
// computed line parameters, the dialogs' refusals, the flat cable's layout.
#include "cable/section/Templates.h"
#include "cable/section/Compute.h"
#include "tests/cable/section/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace section;
using namespace sectiontest;

// Designs coaxial and single-wire templates from typed-in values, adds the results to a
// cross-section and compares the computed impedances with the ones asked for. The design step
// returns sizes and a check, and the drawing changes only when the result is added, so refusals
// can be tested without a drawing. Tests start from one valid coaxial input and change a few
// fields. The flat cable has fixed sizes and takes its position from the view.
CoaxInput DefaultCoax() {
    CoaxInput in;
    in.skarmdia = 10, in.releps = 1, in.inreimpedans = 50, in.yttreimpedans = 50;
    return in;
}

TEST(SectionTemplates, CoaxDefaultsGiveFiftyOhmsInsideAndOut) {
    const CoaxCable c = DesignCoax(DefaultCoax());
    ASSERT_TRUE(c.check.ok());
    EXPECT_NEAR(c.InnerDiameter, 4.343, 5e-4);
    EXPECT_NEAR(c.CentreHeight, 6.842, 5e-4);
    CrossSection cs;
    // The plane is moved off zero so that a centre height measured from y = 0 instead of from the
    // plane would show up.
    cs.RefPlaneY = 2;
    AddCoax(cs, c);
    ASSERT_EQ(cs.ShieldList.size(), 1u);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].y, 2 + c.CentreHeight);
    EXPECT_DOUBLE_EQ(cs.ShieldList[0].t, 0.001 * 5);
    EXPECT_EQ(cs.MarkedCount, 2);
    ASSERT_TRUE(ComputeParameters(cs).ok());
    const Eigen::MatrixXd& Z = cs.Results.Z;
    // The inner line is the coax: 50 ohm; the shield over the plane sees its
    // wall's outer radius 1.001·ri: 60·acosh(h / 1.001 ri) = 49.91 ohm.
    EXPECT_NEAR(Z(1, 1) - Z(0, 0), 50, 50 * 1e-4);
    const double outer = kTemplateZ0 / (2 * M_PI) * std::acosh(c.CentreHeight / (1.001 * 5));
    EXPECT_NEAR(outer, 49.91, 0.005);
    EXPECT_NEAR(Z(0, 0), outer, outer * 1e-3);
}

TEST(SectionTemplates, CoaxComputesEachQuantity) {
    CoaxInput in = DefaultCoax();
    in.ComputedQuantity = 1;
    in.innerdia = 1;
    // The quantity to be computed is left without a value, which shows that the design does not
    // read it.
    in.skarmdia.reset();
    EXPECT_NEAR(DesignCoax(in).ShieldDiameter, std::exp(2 * M_PI * 50 / kTemplateZ0), 1e-12);
    in = DefaultCoax();
    in.ComputedQuantity = 3;
    in.skarmdia = 4.8, in.innerdia = 1, in.inreimpedans = 75;
    in.releps.reset();
    const CoaxCable c = DesignCoax(in);
    ASSERT_TRUE(c.check.ok());
    EXPECT_NEAR(c.FillEps, 1.57, 0.005);
    // At 75 ohm the filling comes out near 1.57. At 100 ohm it would need about 0.88, below 1, and
    // no size can be returned.
    in.inreimpedans = 100;
    EXPECT_EQ(DesignCoax(in).check.message, 851);
}

TEST(SectionTemplates, CoaxRefusalsInOrder) {
    // The field tells the dialog which input is at fault, and -1 means none. Equal diameters of 10
    // count as a shield not above its conductor.
    const struct {
        const char* what;
        void (*edit)(CoaxInput&);
        int message, field;
    } cases[] = {
        {"shield not a number", [](CoaxInput& i) { i.skarmdia.reset(); }, 200, kSkarmdia},
        {"shield zero", [](CoaxInput& i) { i.skarmdia = 0; }, 848, kSkarmdia},
        {"computed shield is not read",
         [](CoaxInput& i) { i.ComputedQuantity = 1, i.innerdia = 2, i.skarmdia.reset(); }, 0, -1},
        {"inner negative", [](CoaxInput& i) { i.ComputedQuantity = 1, i.innerdia = -1; }, 848,
         kInnerdia},
        {"permittivity below one", [](CoaxInput& i) { i.releps = 0.9; }, 493, kReleps},
        {"inner impedance", [](CoaxInput& i) { i.inreimpedans = 0; }, 849, kInreimpedans},
        {"outer impedance", [](CoaxInput& i) { i.yttreimpedans.reset(); }, 200, kYttreimpedans},
        {"shield not above conductor",
         [](CoaxInput& i) { i.ComputedQuantity = 3, i.innerdia = 10; }, 847, kSkarmdia},
    };
    for (const auto& k : cases) {
        CoaxInput in = DefaultCoax();
        k.edit(in);
        const CoaxCable c = DesignCoax(in);
        EXPECT_EQ(c.check.message, k.message) << k.what;
        EXPECT_EQ(c.check.field, k.field) << k.what;
    }
}

TEST(SectionTemplates, SingleWireOfFiftyOhms) {
    WireInput in;
    in.dia = 10, in.impedans = 50;
    const SingleWire w = DesignWire(in);
    ASSERT_TRUE(w.check.ok());
    EXPECT_NEAR(w.CentreHeight, 6.842, 5e-4);
    CrossSection cs;
    AddSingleWire(cs, w);
    ASSERT_TRUE(ComputeParameters(cs).ok());
    EXPECT_NEAR(cs.Results.Z(0, 0), 50, 50 * 1e-4);
    // Diameter from a height; refusals.
    in.ComputedQuantity = 1, in.height = w.CentreHeight, in.dia.reset();
    EXPECT_NEAR(DesignWire(in).SingleWireRadius, 5, 1e-12);
    in.height = 0;
    EXPECT_EQ(DesignWire(in).check.message, 852);
    in.height = 5, in.impedans = -1;
    EXPECT_EQ(DesignWire(in).check.field, kImpedans);
}

TEST(SectionTemplates, FlatCableFromTheViewsLeftEdge) {
    CrossSection cs;
    cs.view = TenByFive();
    cs.CircList = {Circle(8, 3, 0.1)};
    cs.CircList[0].marked = true;
    AddFlatCable(cs, FlatCable{});
    ASSERT_EQ(cs.CircList.size(), 6u);
    // Adding a template clears earlier marks, so the five new conductors can be moved as one
    // selection.
    EXPECT_FALSE(cs.CircList[0].marked);
    for (int k = 0; k < 5; ++k) {
        const cledare& c = cs.CircList[k + 1];
        EXPECT_NEAR(c.x, 0.63 + 1.27 * k, 1e-12) << k;
        EXPECT_NEAR(c.y, 0.88, 1e-12) << k;
        EXPECT_DOUBLE_EQ(c.r, 0.19);
        EXPECT_DOUBLE_EQ(c.eps, 3.5);
        EXPECT_TRUE(c.marked);
    }
    EXPECT_EQ(cs.CircList[1].namn, "L1");
    EXPECT_EQ(cs.MarkedCount, 5);
    // Whatever the origin: the left edge moved by a pan.
    cs.view.PanX = -20;
    AddFlatCable(cs, FlatCable{});
    // Twenty pixels of pan at 0.1 mm each move the left edge to x = -2. Index 6 is the second
    // cable's first conductor, after the old circle and the first five.
    EXPECT_NEAR(cs.CircList[6].x, -2 + 0.63, 1e-12);
}

} // namespace
