// The receiver grid, the background formula, distance and bandwidth scaling
// of emissions, and how dense and sparse curves combine.
#include "environment/yrlarad/Yrlarad.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace yrlarad;

Curve Flat(double f0, double f1, int rows, double v) {
    Curve c;
    c.f = Eigen::VectorXd::LinSpaced(rows, f0, f1);
    c.v = Eigen::VectorXd::Constant(rows, v);
    return c;
}

Reception Receiver(double B, double fmin, double fmax) {
    Reception d;
    d.B = B;
    d.fmin = fmin;
    d.fmax = fmax;
    d.maxlevel = 30;
    return d;
}

InterferingObject Object(std::vector<Curve> curves, double avst = 1) {
    InterferingObject o;
    o.emissions = std::move(curves);
    o.avst = avst;
    return o;
}

// Level [dBµV/m] of the result at frequency f.
double LevelAt(const Results& r, double f) {
    for (Eigen::Index i = 0; i < r.Y.rows(); ++i)
        if (std::abs(r.Y(i, 0) - f) <= 1e-9 * f)
            return r.Y(i, 1);
    ADD_FAILURE() << "no row at " << f;
    return NAN;
}

TEST(Reception, GridHasOnePointPerBandwidth) {
    const Grid g = MakeGrid(3e5, 1e6, 2e6);
    ASSERT_EQ(g.f.size(), 5);
    ASSERT_EQ(g.fREM.size(), 6);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(g.f[k], 1e6 + k * 3e5, 1e-6);
    EXPECT_NEAR(g.fREM[0], 0.85e6, 1e-6);
    EXPECT_NEAR(g.fREM[5], 2.35e6, 1e-6);
}

TEST(Reception, BandsThatCannotMakeAGrid) {
    const struct {
        double B, fmin, fmax;
        const char* says;
    } cases[] = {
        {0, 1e6, 2e6, "bandwidth 0 Hz"},
        {-1e3, 1e6, 2e6, "bandwidth -1000 Hz"},
        {1e3, 2e6, 2e6, "fmax 2e+06 Hz"},
        {1e3, 2e6, 1e6, "fmin 2e+06 Hz"},
        {1e3, 0, 1e6, "fmin 0 Hz"},
        {10, 30e6, 1e9, "grid points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            MakeGrid(c.B, c.fmin, c.fmax);
            ADD_FAILURE() << "accepted";
        } catch (const matrix::ModuleError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(MakeGrid(1, 1, 1e6).f.size(), 1000000);
}

TEST(Reception, BackgroundFollowsTheNoiseFormula) {
    // c + (20 − d)·log10(fMHz) − 95.5 dBµV/m in 1 Hz, plus 10·log10(B).
    Reception d = Receiver(1e4, 1e6, 1e7);
    d.background = Background{80, 30};
    Results r = ReceptionLevels(d);
    ASSERT_EQ(r.ITU.rows(), 901);
    EXPECT_NEAR(r.ITU(0, 1), 24.5, 1e-9);
    d.background = Background{76.8, 27.7}; // business area
    r = ReceptionLevels(d);
    EXPECT_NEAR(r.ITU(900, 0), 1e7, 1e-3);
    EXPECT_NEAR(r.ITU(900, 1), 13.6, 1e-9);
    // A 20 dB shell takes 20 dB off everywhere.
    Shell s;
    s.type = 3;
    s.table.f = Eigen::Vector2d(1e5, 1e8);
    s.table.v = Eigen::Vector2d(20, 20);
    d.shells = {s};
    EXPECT_NEAR(ReceptionLevels(d).ITU(900, 1), -6.4, 1e-9);
    EXPECT_EQ(r.Y.rows(), 0);
}

TEST(Reception, EmissionScaledToDistanceAndBandwidth) {
    // 1 W EIRP: E = √(30·P·G)/r, √30/3 V/m at 3 m; at 10 m 114.77 dBµV/m.
    Reception d = Receiver(1e4, 1e6, 2e6);
    Curve at3m = Flat(0.5e6, 3e6, 3, std::sqrt(30.0) / 3);
    at3m.v *= 3; // as the reader hands it: field × measuring distance
    d.objects = {Object({at3m}, 10)};
    const Results r = ReceptionLevels(d);
    EXPECT_NEAR(LevelAt(r, 1.5e6), 114.77, 5e-3);
    // Measured in 120 kHz, received in 10 kHz: √ scaling −10.79 dB, linear −21.58 dB.
    for (const auto& [b, delta] : {std::pair{1, -10.79}, std::pair{2, -21.58}}) {
        Reception c = d;
        c.b = b;
        Curve measured = at3m;
        measured.v /= b == 1 ? std::sqrt(120e3) : 120e3;
        c.objects = {Object({measured}, 10)};
        EXPECT_NEAR(LevelAt(ReceptionLevels(c), 1.5e6) - 114.77, delta, 5e-3) << b;
    }
}

TEST(Reception, DenseCurvesAddAsPowersSparseAsAnEnvelope) {
    const Reception base = Receiver(1e4, 1e6, 2e6);
    const struct {
        int rows;
        double gain;
    } cases[] = {{30, 20 * std::log10(std::sqrt(2.0))}, {29, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Reception d = base;
        const Curve curve = Flat(0.9e6, 2.1e6, c.rows, 1e-3);
        d.objects = {Object({curve}), Object({curve})};
        const Results two = ReceptionLevels(d);
        d.objects = {Object({curve})};
        const Results one = ReceptionLevels(d);
        ASSERT_EQ(two.Y.rows(), 101); // also above the last row below the top band edge
        EXPECT_NEAR(LevelAt(two, 1.5e6) - LevelAt(one, 1.5e6), c.gain, 1e-9);
        EXPECT_NEAR(c.gain, c.rows == 30 ? 3.0103 : 0, 1e-4);
        EXPECT_NEAR(*two.ymin, LevelAt(two, 1.5e6), 1e-9);
    }
}

TEST(Reception, BandValueCatchesPeaksBetweenGridPoints) {
    const Grid g = MakeGrid(1e4, 1e6, 1.1e6); // 11 points, edges every 10 kHz
    Curve c = Flat(0.99e6, 1.2e6, 43, 1);
    c.v[5] = 3; // 1.015 MHz: inside the band of 1.02 MHz, between grid points
    const Eigen::VectorXd v = bandmax(g, c);
    ASSERT_EQ(v.size(), 11);
    EXPECT_DOUBLE_EQ(v[2], 9);
    EXPECT_DOUBLE_EQ(v[1], 1); // a row on a band edge belongs to the band above
    EXPECT_DOUBLE_EQ(v[10], 1);
    // A curve that covers only part of the band leaves zeros elsewhere.
    const Eigen::VectorXd part = bandmax(g, Flat(1.031e6, 1.049e6, 30, 2));
    EXPECT_EQ(part[2], 0);
    EXPECT_DOUBLE_EQ(part[3], 4); // band 1.025–1.035 MHz holds rows
    EXPECT_DOUBLE_EQ(part[4], 4);
    EXPECT_EQ(part[6], 0);
}

TEST(Reception, SparseCurvesGapsAndSharedFrequencies) {
    Reception d = Receiver(1e5, 1e6, 2e6); // 1.0, 1.1, ..., 2.0 MHz
    Curve low, high;
    low.f = Eigen::Vector2d(1.2e6, 1.4e6);
    low.v = Eigen::Vector2d(1, 1);
    high.f = Eigen::Vector2d(1.6e6, 1.8e6);
    high.v = Eigen::Vector2d(3, 2);
    d.objects = {Object({low, high})};
    const Results r = ReceptionLevels(d);
    // 1.2 … 1.8 MHz only; 1.5 MHz halfway between 1 and 3 V/m.
    ASSERT_EQ(r.Y.rows(), 7);
    EXPECT_NEAR(r.Y(0, 0), 1.2e6, 1e-3);
    EXPECT_NEAR(LevelAt(r, 1.5e6), 20 * std::log10(2.0) + 120, 1e-9);
    // The same frequency in two curves: the stronger counts.
    Curve same;
    same.f = Eigen::Vector2d(1.4e6, 1.45e6);
    same.v = Eigen::Vector2d(5, 5);
    d.objects = {Object({low}), Object({same})};
    EXPECT_NEAR(LevelAt(ReceptionLevels(d), 1.4e6), 20 * std::log10(5.0) + 120, 1e-9);
    // One sparse row in all: only its own grid point.
    Curve single;
    single.f = Eigen::VectorXd::Constant(1, 1.3e6);
    single.v = Eigen::VectorXd::Constant(1, 1);
    d.objects = {Object({single})};
    EXPECT_EQ(ReceptionLevels(d).Y.rows(), 1);
}

TEST(Reception, DenseZerosLeaveNoCurve) {
    Reception d = Receiver(1e4, 1e6, 2e6);
    d.objects = {Object({Flat(1e6, 2e6, 40, 0)})};
    const Results r = ReceptionLevels(d);
    EXPECT_EQ(r.Y.rows(), 0);
    EXPECT_FALSE(r.ymin);
    const auto texts = FormatResults(r);
    EXPECT_FALSE(texts.frad);
    ASSERT_TRUE(texts.fkonst);
    EXPECT_EQ(texts.fkonst->substr(0, 35), "   2.00000000e+00   2.00000000e+00\n");
}

TEST(Reception, BackgroundStoppedByAThickWallIsLeftOut) {
    // 1 mm of copper is 500 skin depths from 1.0994 GHz on: no field there,
    // and no level (it would be −∞ dBµV/m).
    Reception d = Receiver(1e8, 5e8, 2e9);
    d.background = Background{80, 30};
    Shell copper;
    copper.type = 2;
    copper.radius = 5;
    copper.thickness = 1e-3;
    copper.sigma = 5.76e7;
    copper.mur = 1;
    d.shells = {copper};
    const Results r = ReceptionLevels(d);
    ASSERT_EQ(r.ITU.rows(), 6); // 0.5 … 1.0 GHz of the 16 grid points
    EXPECT_TRUE(r.ITU.allFinite());
    EXPECT_NEAR(r.ITU(5, 0), 1e9, 1);
}

} // namespace
