// A half-wave dipole run by the engine at 280, 290 and 300 MHz, read back
// through the result pages: the lists, the curves against the files' own
// numbers, 1/I at the feed against S11, and the far-field cut against the
// dipole's closed-form pattern.
#include "tests/solver/engine/SimulSupport.h"

#include "solver/results/ResultPages.h"

#include <cmath>
#include <complex>

namespace {

using namespace solres;

class DipoleRun : public enginetest::SimulationTest {};

TEST_F(DipoleRun, PagesShowTheFilesNumbers) {
    engine::SimulationInput in = Input({enginetest::Dipole(0.5, 1e-3, 21)}, 280);
    in.stopfreq = 300;
    in.nofreq = 3;
    in.VoltGrid = {enginetest::SourceCells(1, 0.5, 1.0)};
    in.compfarfield = true;
    in.thetastart = 0;
    in.thetastop = 180;
    in.thetainc = 15;
    in.phistart = 0;
    in.phistop = 360;
    in.phiinc = 90;
    in.compnearfield = true;
    in.xstart = in.zstart = -0.5;
    in.xstop = in.zstop = 0.5;
    in.xstep = in.zstep = 0.1;
    in.ystart = in.ystop = 0.1;
    in.ystep = 1;
    in.compspar = true;
    in.FilePrecision = 15;
    ASSERT_EQ(Run(in).status, engine::RunStatus::Completed);

    ResultData cur, far, near, spar;
    ASSERT_EQ(LoadResultFile(in.currentfile, ResultKind::Current, cur, {}).status,
              LoadStatus::Loaded);
    ASSERT_EQ(LoadResultFile(in.farfieldfile, ResultKind::FarField, far, {}).status,
              LoadStatus::Loaded);
    ASSERT_EQ(LoadResultFile(in.nearfieldfile, ResultKind::NearField, near, {}).status,
              LoadStatus::Loaded);
    ASSERT_EQ(LoadResultFile(in.sparfile, ResultKind::SParameters, spar, {}).status,
              LoadStatus::Loaded);
    for (const ResultData* d : {&cur, &far, &near}) {
        const auto items = FrequencyItems(*d);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, "280");
        EXPECT_EQ(items[1].text, "290");
        EXPECT_EQ(items[2].text, "300");
    }
    EXPECT_EQ(WireNumbers(cur), (std::vector<int>{1}));

    // The feed is the basis function nearest the middle of the wire.
    const auto rows = CurrentRows(cur, 1, 1);
    std::size_t feed = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (std::abs(rows[r][4]) < std::abs(rows[feed][4]))
            feed = r;
    const int feedId = static_cast<int>(rows[feed][0]);
    const Curve zRe = CurrentAgainstFrequency(cur, feedId, CurrentPart::Re, true);
    const Curve zIm = CurrentAgainstFrequency(cur, feedId, CurrentPart::Im, true);
    const Curve sRe = SParameterCurve(spar, 0, CurrentPart::Re, false);
    const Curve sIm = SParameterCurve(spar, 0, CurrentPart::Im, false);
    ASSERT_EQ(zRe.size(), 3u);
    ASSERT_EQ(sRe.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(zRe.x[k], sRe.x[k]);
        const std::complex<double> z(zRe.y[k], zIm.y[k]);
        const std::complex<double> s = (z - 50.0) / (z + 50.0);
        EXPECT_NEAR(s.real(), sRe.y[k], 1e-4);
        EXPECT_NEAR(s.imag(), sIm.y[k], 1e-4);
    }
    // Near its resonance the dipole's resistance is some 70 ohms.
    EXPECT_GT(zRe.y[1], 50);
    EXPECT_LT(zRe.y[1], 110);

    // The phi = 0 cut of |Etot|: 13 points that follow the half-wave dipole's
    // cos(pi/2 cos theta)/sin theta within 3 % from 30 to 150 degrees.
    const auto cuts = FarFieldCuts(far);
    EXPECT_EQ(cuts.theta.size(), 13u);
    EXPECT_EQ(cuts.phi, (std::vector<double>{0, 90, 180, 270, 360}));
    const Curve cut = FarFieldCut(far, 2, FarQuantity::EtotAbs, true, 0, "300");
    ASSERT_EQ(cut.size(), 13u);
    const double peak = cut.y[6];
    for (std::size_t k = 2; k <= 10; ++k) {
        const double t = cut.x[k] * M_PI / 180;
        EXPECT_NEAR(cut.y[k] / peak, std::cos(M_PI / 2 * std::cos(t)) / std::sin(t), 0.03)
            << cut.x[k];
    }

    // Near field: only the xz-plane, 121 lattice points, an E(x) line of 11.
    const auto lists = CoordinateLists(near.blocks[2].rows);
    EXPECT_EQ(MapPlanes(lists), (std::array<bool, 3>{false, true, false}));
    NearMap map;
    ASSERT_TRUE(BuildNearMap(near, 2, {}, 1, lists, 0.1, "300", map));
    EXPECT_EQ(map.title, "abs(Ex), xz-plane, y=0.1, 300 MHz");
    EXPECT_EQ(map.value.size(), 121u);
    EXPECT_EQ(map.bottomTitle, "x-position (-0.5 - 0.5)");
    const Curve line = NearAlongLine(near, 1, {}, 0, {0, 0.1, lists[2][5]}, "290");
    EXPECT_EQ(line.size(), 11u);
}

} // namespace
