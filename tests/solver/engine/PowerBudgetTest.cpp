// Power budget of a run: input power = dissipated power + the power of the
// run's own far-field file, gain integrating to 4 pi, and the distributed
// load's resistance in both of its regimes.
#include "SimulSupport.h"

#include "solver/engine/Steps.h"

namespace enginetest {
namespace {

using engine::ResultKind;

// Runs wire antennas through the solver, integrates the far-field file numerically over its
// direction grid and compares the result with the budget the observer received. The fixture builds
// the input and does the quadrature, so the angle step set in the input and the step used in the
// integral have to agree. The two PowerBudgetLine tests start no run: one fills the shared engine
// state by hand and calls ComputePowerBudget, the other formats budgets given as literals.
class PowerBudget : public SimulationTest {
protected:
    // Dipole fed with 1 V at the centre, far field on a 2 degree grid.
    engine::SimulationInput Budget(const std::vector<engine::WireRow>& wires, double thetaStop) {
        engine::SimulationInput in = Input(wires, 300);
        // A first wire that starts at z = 0 stands on the plane and is fed at that end; otherwise
        // the source sits halfway along.
        in.VoltGrid = {SourceCells(1, wires[0].z1 == 0 ? 0 : 0.5, 1.0)};
        in.SaveAll = false;
        in.compeff = true;
        in.compfarfield = true;
        in.thetastart = 0;
        in.thetastop = thetaStop;
        in.thetainc = 2;
        in.phistart = 0;
        // Stops at 358, since 360 would count phi = 0 twice in the rectangle rule.
        in.phistop = 358;
        in.phiinc = 2;
        in.FilePrecision = 17;
        return in;
    }

    // Trapezoid rule in theta (sin-weighted), rectangle rule in phi, of
    // f(row) over the directions of the block.
    template <class F> double SphereIntegral(const engine::ResultData& d, F f) const {
        double sum = 0;
        const double h = 2 * engine::Pi / 180;
        for (const auto& row : d.blocks[0].rows) {
            const double theta = row[0] * engine::Pi / 180;
            // The ends of the theta range get half weight. At the poles the sine is zero anyway;
            // the weight matters at 90, which is an end for a grid over the upper half space but
            // an inner point when theta runs on to 180.
            const bool edge =
                row[0] == 0 || row[0] == 180 || (row[0] == 90 && d.blocks[0].rows.back()[0] == 90);
            sum += (edge ? 0.5 : 1.0) * std::sin(theta) * h * h * f(row);
        }
        return sum;
    }

    double RadiatedPower(const engine::ResultData& d) const {
        // No factor 1/2 on |E|^2 / z0: the dissipated power is R |I|^2 without one too, so the two
        // can be added.
        const double z0 = std::sqrt(engine::Mu0 / engine::Eps0);
        return SphereIntegral(
            d, [&](const std::vector<double>& r) { return (r[2] * r[2] + r[4] * r[4]) / z0; });
    }
};

struct LossCase {
    const char* name;
    engine::CellTable loads;
};

TEST_F(PowerBudget, InputPowerIsDissipatedPlusRadiated) {
    const LossCase cases[] = {
        {"two 50 ohm loads",
         {{"1", "0.25", "50", "0", "0", ""}, {"1", "0.75", "50", "0", "0", ""}}},
        {"distributed 1e5 S/m", {{"1", "-1", "1e5", "0", "0", ""}}},
    };
    for (const LossCase& c : cases) {
        engine::SimulationInput in = Budget({Dipole(0.5, 1e-3, 21)}, 180);
        in.ImpGrid = c.loads;
        ScriptedObserver obs;
        ASSERT_EQ(Run(in, obs).status, RunStatus::Completed) << c.name;
        ASSERT_EQ(obs.power.size(), 1u);
        const engine::PowerBudget& b = obs.power[0];
        const engine::ResultData far = Read(in.farfieldfile, ResultKind::FarField);
        EXPECT_EQ(far.blocks[0].marker[3], b.pin) << c.name;
        // The loss has to be well above the 0.5 % tolerance of the next check, or the balance
        // would hold even with the dissipated term left out.
        EXPECT_GT(b.pdiss, 0.05 * b.pin) << c.name;
        EXPECT_NEAR(b.pdiss + RadiatedPower(far), b.pin, 0.005 * b.pin) << c.name;
    }
}

TEST_F(PowerBudget, LosslessAntennasGainIntegratesToFourPi) {
    struct Case {
        const char* name;
        engine::WireRow wire;
        bool pec;
        double thetaStop;
    };
    // Over the plane the whole input power goes into the upper half space, so theta from 0 to 90
    // already gives the full 4 pi.
    const Case cases[] = {{"dipole", Dipole(0.5, 1e-3, 21), false, 180},
                          {"monopole over PEC", {0, 0, 0, 0, 0, 0.25, 1e-3, 11}, true, 90}};
    for (const Case& c : cases) {
        engine::SimulationInput in = Budget({c.wire}, c.thetaStop);
        in.groundplane = c.pec;
        ScriptedObserver obs;
        ASSERT_EQ(Run(in, obs).status, RunStatus::Completed) << c.name;
        ASSERT_EQ(obs.power.size(), 1u);
        EXPECT_EQ(obs.power[0].pdiss, 0) << c.name;
        const std::string line = engine::FormatPowerLine(obs.power[0], ',');
        EXPECT_EQ(line.substr(line.size() - 6), "100,00") << line;
        const double g =
            SphereIntegral(Read(in.farfieldfile, ResultKind::FarField),
                           [](const std::vector<double>& r) { return std::pow(10.0, r[6] / 10); });
        EXPECT_NEAR(g / (4 * engine::Pi), 1.0, 0.005) << c.name;
    }
}

TEST(PowerBudgetLine, DistributedLoadInBothRegimes) {
    // 1 m of wire, radius 1 mm, 9 basis functions, copper.
    engine::ClearLists();
    engine::BuildWires({{0, 0, 0, 0, 0, 1, 1e-3, 9}});
    engine::SizeRunState(engine::PrepareJunctions(false, false));
    engine::EngineState& s = engine::Engine();
    s.LoadsFromFiles = 0;
    s.SweepLoadsFromFiles = 0;
    const double sigma = 5.8e7, a = 1e-3;
    for (int k = 0; k < 9; ++k) {
        s.LoadR[k] = sigma;
        // An inductance of -1 marks the load as distributed; LoadR then holds a conductivity in
        // S/m, not a resistance.
        s.LoadL[k] = -1;
        s.CurrentVector[k] = Complex(0.1 * (k + 1), -0.05 * k);
    }
    double i2 = 0;
    for (int k = 0; k < 9; ++k)
        i2 += std::norm(s.CurrentVector[k]);
    // For a piece of 1/9 m this is 6.1e-4 ohm. The skin formula below gives 4.6e-4 ohm at 10 kHz
    // and 4.6e-3 ohm at 1 MHz, so the larger of the two is expected at both frequencies.
    const double dc = (1.0 / 9) / (engine::Pi * a * a * sigma);
    for (double f : {1e4, 1e6}) {
        s.Omega = engine::TwoPi * f;
        const double skin =
            (1.0 / 9) * std::sqrt(s.Omega * engine::Mu0 / (2 * sigma)) / (2 * engine::Pi * a);
        const double expected = (f == 1e4 ? dc : skin) * i2;
        EXPECT_NEAR(engine::ComputePowerBudget(f).pdiss, expected, 1e-12 * expected) << f;
    }
    engine::ClearLists();
}

TEST(PowerBudgetLine, ColumnsAndNoInputPower) {
    // The literals agree with each other: 1e-3 + 1.5e-3 = 2.5e-3, and 1.5 / 2.5 is 60 %.
    engine::PowerBudget b{1234567, 2.5e-3, 1e-3, 1.5e-3, 60};
    EXPECT_EQ(engine::FormatPowerLine(b, '.'),
              "  1.2346E+06        2.5000E-03           1.0000E-03              1.5000E-03"
              "           60.00");
    // No input power: a number, never "nan".
    engine::PowerBudget zero{1e6, 0, 0, 0, 0};
    EXPECT_EQ(engine::FormatPowerLine(zero, ',').find("nan"), std::string::npos);
    EXPECT_NE(engine::FormatPowerLine(zero, ',').find("0,00"), std::string::npos);
}

} // namespace
} // namespace enginetest
