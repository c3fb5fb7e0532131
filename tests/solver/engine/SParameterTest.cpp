// S-parameters of a run against the port impedances of the same and of
// single-source runs, reciprocity, passivity, a lossless cavity two-port,
// one factorisation per frequency, and a frequency without S-parameters.
#include "SimulSupport.h"

#include "CavitySupport.h"

#include <Eigen/Eigenvalues>

namespace enginetest {
namespace {

using engine::CMatrix;
using engine::ResultKind;

// Row of a block of the current file holding basis function `position` of
// wire `wire` (from 0), all wires saved.
std::size_t CurrentRow(const std::vector<engine::WireRow>& wires, int wire, double position) {
    // A wire takes basisCount + 2 rows, as its two ends are saved too.
    std::size_t first = 0;
    for (int v = 0; v < wire; ++v)
        first += wires[v].basisCount + 2;
    // The fraction is cut down to a whole index and must pick the basis function the source sits
    // on. For wires of 11, 9 and 9 functions, wire 2 at 0.4 starts at row 13 + 11 = 24; 8 * 0.4 =
    // 3.2 gives function 3, and the start row of the wire adds 1, so the result is 28.
    return first + static_cast<std::size_t>((wires[wire].basisCount - 1) * position) + 1;
}

Complex CurrentAt(const engine::ResultData& d, std::size_t block, std::size_t row) {
    // Columns 5 and 6 are the real and imaginary parts.
    return {d.blocks[block].rows[row][5], d.blocks[block].rows[row][6]};
}

CMatrix SFromFile(const engine::ResultData& d, std::size_t block) {
    const int p = d.ports;
    CMatrix s(p, p);
    // The row holds the frequency and then the matrix row by row as pairs of real and imaginary
    // part. With 3 ports, s(1, 0) is at 1 + 2 * 3 = 7 and 8.
    const auto& v = d.blocks[block].rows[0];
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            s(i, j) = Complex(v[1 + 2 * (i * p + j)], v[2 + 2 * (i * p + j)]);
    return s;
}

class SParameters : public SimulationTest {
protected:
    engine::SimulationInput PortInput(const std::vector<engine::WireRow>& wires, double mhz) {
        engine::SimulationInput in = Input(wires, mhz);
        in.compspar = true;
        // The tests compare to 1e-10 and closer, so the file must not round the values.
        in.FilePrecision = 17;
        return in;
    }
};

TEST_F(SParameters, OnePortFollowsTheFeedImpedance) {
    const std::vector<engine::WireRow> wires = {Dipole(0.5, 1e-3, 11)};
    engine::SimulationInput in = PortInput(wires, 300);
    in.VoltGrid = {SourceCells(1, 0.5, 1.0)};
    // The complex reference shows that the formula below takes zref as it is, without a conjugate.
    for (Complex zref : {Complex(50, 0), Complex(75, 10)}) {
        in.ReferenceImpedance = zref;
        ASSERT_EQ(Run(in).status, RunStatus::Completed);
        // The source is 1 V, so the feed impedance is one over the current at the feed.
        const Complex z = 1.0 / CurrentAt(Read(in.currentfile, ResultKind::Current), 0,
                                          CurrentRow(wires, 0, 0.5));
        const Complex s11 = SFromFile(Read(in.sparfile, ResultKind::SParameters), 0)(0, 0);
        EXPECT_LT(std::abs(s11 - (z - zref) / (z + zref)), 1e-10) << zref;
        // Matched: no reflection.
        in.ReferenceImpedance = z;
        // With the reference equal to the feed impedance the numerator z - zref vanishes.
        ASSERT_EQ(Run(in).status, RunStatus::Completed);
        EXPECT_LT(std::abs(SFromFile(Read(in.sparfile, ResultKind::SParameters), 0)(0, 0)), 1e-12);
    }
}

TEST_F(SParameters, ThreePortsFromOneRunMatchSingleSourceRuns) {
    const std::vector<engine::WireRow> wires = {Dipole(0.5, 1e-3, 11),
                                                {0.3, 0, -0.2, 0.3, 0, 0.3, 1e-3, 9},
                                                {0.6, 0, -0.2, 0.7, 0.1, 0.25, 1.5e-3, 9}};
    const double positions[] = {0.3, 0.7, 0.4};
    const Complex zref(50, 0);
    engine::SimulationInput in = PortInput(wires, 280);
    in.ReferenceImpedance = zref;
    for (int p = 0; p < 3; ++p)
        in.VoltGrid.push_back(SourceCells(p + 1, positions[p], 1.0));
    // The counter runs on over earlier runs and tests, so the difference is what counts.
    const long before = engine::Engine().Simul.Factorisations;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    EXPECT_EQ(engine::Engine().Simul.Factorisations - before, 1);
    const CMatrix s = SFromFile(Read(in.sparfile, ResultKind::SParameters), 0);

    // Y column by column, one source at a time, the other ports shorted.
    CMatrix y(3, 3);
    // A port without a source is a gap at 0 V, in effect a short. With 1 V at port p alone, the
    // current at port q is therefore Y(q, p) itself.
    for (int p = 0; p < 3; ++p) {
        engine::SimulationInput single = PortInput(wires, 280);
        single.compspar = false;
        single.VoltGrid = {SourceCells(p + 1, positions[p], 1.0)};
        ASSERT_EQ(Run(single).status, RunStatus::Completed);
        const engine::ResultData d = Read(single.currentfile, ResultKind::Current);
        for (int q = 0; q < 3; ++q)
            y(q, p) = CurrentAt(d, 0, CurrentRow(wires, q, positions[q]));
    }
    const CMatrix z = y.inverse();
    const CMatrix u = CMatrix::Identity(3, 3);
    // The same formula as for one port, in matrix form.
    const CMatrix reference = (z - zref * u) * (z + zref * u).inverse();
    EXPECT_LT((s - reference).cwiseAbs().maxCoeff(), 1e-10);
    EXPECT_LT((s - s.transpose()).cwiseAbs().maxCoeff(), 1e-10); // reciprocity
    // Passive: I - S^H S has no negative eigenvalue.
    const Eigen::SelfAdjointEigenSolver<CMatrix> e(u - s.adjoint() * s);
    // Rounding can push a zero eigenvalue slightly below zero, hence the small negative bound.
    EXPECT_GT(e.eigenvalues().minCoeff(), -1e-12);
}

TEST_F(SParameters, OneFactorisationPerFrequencyWhateverThePorts) {
    const std::vector<engine::WireRow> wires = {Dipole(0.5, 1e-3, 11), Dipole(0.4, 1e-3, 9, 0.6)};
    engine::SimulationInput in = PortInput(wires, 250);
    in.stopfreq = 300;
    in.nofreq = 4;
    in.VoltGrid = {SourceCells(1, 0.5, 1.0), SourceCells(1, 0.2, 1.0), SourceCells(2, 0.5, 1.0),
                   SourceCells(2, 0.9, 1.0)};
    const long before = engine::Engine().Simul.Factorisations;
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    // Four frequencies and four ports: a factorisation per port would count 16. The matrix does
    // not depend on the sources, so one serves all right-hand sides of a frequency.
    EXPECT_EQ(engine::Engine().Simul.Factorisations - before, 4);
    const engine::ResultData d = Read(in.sparfile, ResultKind::SParameters);
    EXPECT_EQ(d.ports, 4);
    EXPECT_EQ(d.blocks.size(), 4u);
}

TEST_F(SParameters, AFrequencyWithoutSParametersGetsNoLine) {
    const std::vector<engine::WireRow> wires = {Dipole(0.5, 1e-3, 11)};
    engine::SimulationInput in = PortInput(wires, 290);
    in.VoltGrid = {SourceCells(1, 0.5, 1.0)};
    ASSERT_EQ(Run(in).status, RunStatus::Completed);
    // Taken from a first run at 290 MHz with the same wire and source, so that the zero lands on
    // the middle frequency of the second run: 280, 290, 300.
    const Complex y290 =
        CurrentAt(Read(in.currentfile, ResultKind::Current), 0, CurrentRow(wires, 0, 0.5));
    // Zref = -1/Y makes U + Zref Y vanish at 290 MHz only.
    in.startfreq = 280;
    in.stopfreq = 300;
    in.nofreq = 3;
    in.ReferenceImpedance = -1.0 / y290;
    ScriptedObserver obs;
    const RunResult r = Run(in, obs);
    // The singular frequency does not fail the run; it is listed in the result and reported in one
    // message.
    ASSERT_EQ(r.status, RunStatus::Completed) << r.message;
    ASSERT_EQ(r.missingSParameters, std::vector<double>{290e6});
    const engine::ResultData d = Read(in.sparfile, ResultKind::SParameters);
    // The file leaves the frequency out instead of writing a placeholder, so the second block is
    // already 300 MHz and block index and frequency index part here.
    ASSERT_EQ(d.blocks.size(), 2u);
    EXPECT_EQ(d.blocks[0].value, 280e6);
    EXPECT_EQ(d.blocks[1].value, 300e6);
    // The currents were solved at 290 MHz as well; the S-parameters alone are missing.
    EXPECT_EQ(Read(in.currentfile, ResultKind::Current).blocks.size(), 3u);
    ASSERT_EQ(obs.messages.size(), 1u);
    EXPECT_NE(obs.messages[0].find("290000000"), std::string::npos) << obs.messages[0];
}

class CavitySParameters : public SParameters {
protected:
    // The base set-up comes first, then the cavity library is loaded into the engine.
    void SetUp() override {
        SParameters::SetUp();
        engine::LoadGreensLibrary();
    }
    void TearDown() override {
        SParameters::TearDown();
        // The engine state outlives the fixture, so free space is switched back on for the tests
        // that follow.
        engine::Engine().UseFreeSpace = 1;
    }
};

TEST_F(CavitySParameters, LosslessTwoPortIsUnitaryAndSymmetric) {
    // Without the library the function pointer is null and the cavity run cannot be made, so the
    // test is skipped, not failed.
    if (!engine::Engine().Simul.DyadicGreensFn)
        GTEST_SKIP() << "no cavity library beside the test";
    // Both wires rise 0.1 from the floor z = 0 and lie inside the 1.0 by 0.6 by 0.8 box set below;
    // position 0 feeds them at the floor.
    const std::vector<engine::WireRow> wires = {{0.3, 0.2, 0, 0.3, 0.2, 0.1, 1e-3, 5},
                                                {0.7, 0.35, 0, 0.7, 0.35, 0.1, 1e-3, 5}};
    engine::SimulationInput in = PortInput(wires, 250);
    in.Greens.GreenFreeSpace = false;
    in.Greens.CavityLossy = false;
    in.Greens.CavityLx = 1.0;
    in.Greens.CavityLy = 0.6;
    in.Greens.CavityLz = 0.8;
    in.VoltGrid = {SourceCells(1, 0, 1.0), SourceCells(2, 0, 1.0)};
    const RunResult r = Run(in);
    ASSERT_EQ(r.status, RunStatus::Completed) << r.message;
    const CMatrix s = SFromFile(Read(in.sparfile, ResultKind::SParameters), 0);
    const CMatrix u = CMatrix::Identity(2, 2);
    // A closed cavity without loss gives back through the ports the power that enters it, which
    // makes S^H S the identity.
    EXPECT_LT((s.adjoint() * s - u).cwiseAbs().maxCoeff(), 1e-10) << s;
    EXPECT_LT((s - s.transpose()).cwiseAbs().maxCoeff(), 1e-10) << s;
}

} // namespace
} // namespace enginetest
