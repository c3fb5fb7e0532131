// Exported decks run in a standard SPICE simulator give the circuit module's
// waveforms and the closed forms of the circuits.
#include "SpiceFixture.h"

#include "circuit/somnaber/Circuit.h"
#include "platform/base/Numbers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace convert2spice::test {
namespace {

using ::testing::HasSubstr;

bool HaveNgspice() {
    return std::system("command -v ngspice > /dev/null 2>&1") == 0;
}

#define REQUIRE_NGSPICE()                                                                          \
    if (!HaveNgspice())                                                                            \
    GTEST_SKIP() << "ngspice is not installed (scripts/setup installs it)"

struct Waves {
    Eigen::VectorXd t;
    Eigen::MatrixXd v; // one column per point
};

double Interpolate(const Waves& w, Eigen::Index col, double t) {
    const Eigen::Index n = w.t.size();
    const Eigen::Index k = std::clamp<Eigen::Index>(
        std::lower_bound(w.t.data(), w.t.data() + n, t) - w.t.data(), 1, n - 1);
    const double t0 = w.t(k - 1), t1 = w.t(k);
    const double a = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0, 1.0) : 1.0;
    return (1 - a) * w.v(k - 1, col) + a * w.v(k, col);
}

class Simulator : public SpiceFolder {
protected:
    // The module's time run of the circuit: voltages of the named elements.
    Waves Module(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                 double T, double dt) {
        const Eigen::Index nt = Eigen::Index(std::llround(T / dt)) + 1;
        std::string text = "EN\ntid " + base::FormatShortest(T) + " " + std::to_string(nt) + "\n";
        for (const std::string& l : lines)
            text += l + "\n";
        for (const std::string& n : names)
            text += "v(" + n + ")\n";
        const somnaber::Circuit c = somnaber::in2Yber(Write("run.kt", text));
        std::vector<Eigen::Index> V(c.V.size()), I(c.I.size());
        for (size_t k = 0; k < V.size(); ++k)
            V[k] = Eigen::Index(k);
        for (size_t k = 0; k < I.size(); ++k)
            I[k] = Eigen::Index(k);
        Waves w;
        w.t = Eigen::VectorXd::LinSpaced(nt, 0, double(nt - 1) * dt);
        w.v = somnaber::TBer(c, dt, nt, V, I);
        return w;
    }

    // The exported deck of the lines run by ngspice with `.tran tstep T 0 tmax`
    // put before ".end": the voltage across each named element, from the end
    // the deck writes first to the other (the module's node 2 to node 1).
    Waves Spice(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                double tstep, double T, double tmax, const std::string& options = "") {
        const Netlist n = Deck(lines);
        EXPECT_TRUE(n.unexported.empty());
        std::map<std::string, std::array<std::string, 2>> ends;
        for (const std::string& l : Lines(n.text)) {
            const std::vector<std::string> w = Words(l);
            if (w.size() >= 3)
                ends[w[0]] = {w[1], w[2]};
        }
        std::vector<std::string> nodes;
        std::map<std::string, size_t> column;
        for (const std::string& name : names) {
            EXPECT_TRUE(ends.count(name)) << name << " is not in\n" << n.text;
            for (const std::string& node : ends[name])
                if (node != "0" && !column.count(node)) {
                    column[node] = nodes.size();
                    nodes.push_back(node);
                }
        }
        std::string run = ".tran " + base::FormatShortest(tstep) + " " + base::FormatShortest(T) +
                          " 0 " + base::FormatShortest(tmax) + options +
                          "\n.control\nrun\nwrdata " + (dir_ / "out.txt").string();
        for (const std::string& node : nodes)
            run += " v(" + node + ")";
        run += "\n.endc\n";
        std::string deck = n.text;
        deck.insert(deck.rfind(".end"), run);
        const fs::path cir = Write("deck.cir", deck);
        const std::string command = "cd '" + dir_.string() + "' && ngspice -b '" + cir.string() +
                                    "' > '" + (dir_ / "log.txt").string() + "' 2>&1";
        // ngspice ends with 1 when a deck prints nothing itself; the rows tell.
        std::system(command.c_str());
        Waves out;
        std::vector<std::vector<double>> rows;
        for (const std::string& l : Lines(Read(dir_ / "out.txt"))) {
            std::vector<double> r;
            for (const std::string& word : Words(l))
                r.push_back(base::ParseDouble(word).value_or(NAN));
            if (r.size() == 2 * nodes.size() && !r.empty())
                rows.push_back(r);
        }
        EXPECT_GT(rows.size(), 2u) << Read(dir_ / "log.txt");
        out.t.resize(Eigen::Index(rows.size()));
        out.v.resize(Eigen::Index(rows.size()), Eigen::Index(names.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            out.t(Eigen::Index(i)) = rows[i][0];
            for (size_t k = 0; k < names.size(); ++k) {
                double v = 0;
                for (int e = 0; e < 2; ++e) {
                    const std::string& node = ends[names[k]][size_t(e)];
                    if (node != "0")
                        v += (e == 0 ? 1 : -1) * rows[i][2 * column[node] + 1];
                }
                out.v(Eigen::Index(i), Eigen::Index(k)) = v;
            }
        }
        return out;
    }
};

// The largest difference between the module's first point and a function of time.
template <class F> double MaxDiff(const Waves& m, F&& f) {
    double d = 0;
    for (Eigen::Index k = 0; k < m.t.size(); ++k)
        d = std::max(d, std::fabs(m.v(k, 0) - f(m.t(k))));
    return d;
}

struct StepCase {
    std::string title;
    std::vector<std::string> lines;
    std::string point;
    double T, dt;
    std::function<double(double)> exact;
    double bound = 1e-3; // the largest difference at dt
};

StepCase Rc() {
    return {"RC 1 kOhm 1 uF",
            {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "C 2 0 2 1 1E-6 0 C1"},
            "C1",
            5e-3,
            1e-6,
            [](double t) { return 1 - std::exp(-t / 1e-3); }};
}

StepCase Rlc() {
    // Series 10 Ohm, 1 mH, 1 uF: underdamped, alpha 5000 1/s.
    const double R = 10, L = 1e-3, C = 1e-6, a = R / (2 * L);
    const double wd = std::sqrt(1 / (L * C) - a * a);
    return {"series RLC",
            {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 10 R1", "L 2 1 3 1 0.001 0 L1",
             "C 3 0 3 1 1E-6 0 C1"},
            "C1",
            1.2e-4, // past the first overshoot
            1e-8,
            [=](double t) {
                return 1 - std::exp(-a * t) * (std::cos(wd * t) + a / wd * std::sin(wd * t));
            }};
}

StepCase Pair() {
    // Rs 1 Ohm into L1 1 mH; L2 4 mH into RL 100 Ohm; k 0.9. The currents
    // i' = A i + b solve in closed form through the eigenvalues of A.
    const double Rs = 1, RL = 100, L1 = 1e-3, L2 = 4e-3, M = 0.9 * std::sqrt(L1 * L2);
    Eigen::Matrix2d Lm;
    Lm << L1, M, M, L2;
    const Eigen::Matrix2d A = -Lm.inverse() * Eigen::Vector2d(Rs, RL).asDiagonal();
    const Eigen::Vector2d b = Lm.inverse() * Eigen::Vector2d(1, 0);
    Eigen::EigenSolver<Eigen::Matrix2d> es(A);
    const Eigen::Matrix2d S = es.eigenvectors().real(), Si = S.inverse();
    const Eigen::Vector2d lam = es.eigenvalues().real();
    const Eigen::Vector2d c = Si * A.inverse() * b;
    return {"coupled pair",
            {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1 Rs", "L 2 0 2 1 0.001 0 L1",
             "L 3 0 3 1 0.004 0 L2", "R 3 1 4 1 100 RL", "X 4 1 4 0 1", "M L1 L2 0.9 M1"},
            "RL",
            3e-5, // four time constants of the fast mode
            2.5e-9,
            [=](double t) {
                // i(t) = S (e^(Λt) − 1) S⁻¹ A⁻¹ b; RL's voltage from its right end to its left
                const Eigen::Vector2d e((std::exp(lam(0) * t) - 1) * c(0),
                                        (std::exp(lam(1) * t) - 1) * c(1));
                const Eigen::Vector2d i = S * e;
                return RL * i(1);
            }};
}

class StepResponses : public Simulator, public ::testing::WithParamInterface<StepCase (*)()> {};

TEST_P(StepResponses, SpiceModuleAndClosedFormAgree) {
    REQUIRE_NGSPICE();
    const StepCase c = GetParam()();
    SCOPED_TRACE(c.title);
    const Waves m = Module(c.lines, {c.point}, c.T, c.dt);
    const Waves half = Module(c.lines, {c.point}, c.T, c.dt / 2);
    const double err = MaxDiff(m, c.exact), errHalf = MaxDiff(half, c.exact);
    EXPECT_LT(err, c.bound);
    EXPECT_NEAR(err / errHalf, 2, 0.2); // first order: the difference halves with the step
    // The simulator at a fine step is the closed form; at the module's times
    // it is as close to the module as the closed form.
    const Waves s = Spice(c.lines, {c.point}, c.dt / 1000, c.T, c.dt);
    double spiceErr = 0;
    for (Eigen::Index k = 0; k < s.t.size(); ++k)
        spiceErr = std::max(spiceErr, std::fabs(s.v(k, 0) - c.exact(s.t(k))));
    EXPECT_LT(spiceErr, 2e-5);
    const double moduleSpice = MaxDiff(m, [&](double t) { return Interpolate(s, 0, t); });
    EXPECT_LT(moduleSpice, c.bound);
    EXPECT_NEAR(moduleSpice, err, 2e-5);
}

INSTANTIATE_TEST_SUITE_P(Circuits, StepResponses, ::testing::Values(&Rc, &Rlc, &Pair));

// Resistive circuits with DC sources: the load voltage of each source kind.
struct SourceCase {
    std::string title;
    std::vector<std::string> lines;
    double expected; // v(R4), the module's sign rule worked by hand
};

// V1 2 V feeds R1 and R2 (1 kOhm each): 1 V across R2, 1 mA down through it.
// The controlled source's output sits on (3,0)-(3,1) and feeds R3 and R4
// (50 Ohm each) in series to ground; its control points are R2's ends. A
// voltage output U gives v(R4) = U/2, a current output I gives 50 Ohm · I.
std::vector<std::string> WithControlled(const std::string& y) {
    return {"V 1 0 1 1 13 2 0 0 0 0 0 V1",
            "R 1 1 2 1 1000 R1",
            "R 2 0 2 1 1000 R2",
            y,
            "R 3 1 4 1 50 R3",
            "R 4 0 4 1 50 R4"};
}

class SourceKinds : public Simulator {};

TEST_F(SourceKinds, SignAndValueOfEachKindMatch) {
    REQUIRE_NGSPICE();
    const SourceCase cases[] = {
        // a current source feeds its right (node 2) end
        {"current source",
         {"I 1 1 2 1 13 0.002 0 0 0 0 0 I1", "R 1 0 1 1 1000 R0", "R 2 0 2 1 500 R1",
          "R 2 1 3 1 250 R3", "R 3 0 3 1 250 R4"},
         0.25}, // 2 mA into 500 Ohm || 500 Ohm, halved by R3 and R4
        {"voltage controlled voltage source, gain 3", WithControlled("Y 3 0 3 1 2 0 2 1 1 3 Y1"),
         1.5},
        {"current controlled voltage source, 1000 Ohm",
         WithControlled("Y 3 0 3 1 2 0 2 1 2 1000 Y1"), 0.5},
        {"voltage controlled current source, 0.01 S", WithControlled("Y 3 0 3 1 2 0 2 1 3 0.01 Y1"),
         0.5},
        {"current controlled current source, gain 5", WithControlled("Y 3 0 3 1 2 0 2 1 4 5 Y1"),
         0.25},
        // controlled by the source's own current, which flows up through it: −1 mA
        {"current controlled voltage source on a voltage source",
         WithControlled("Y 3 0 3 1 1 0 1 1 2 1000 Y1"), -0.5},
        // control points in the other order turn the sign
        {"voltage control reversed", WithControlled("Y 3 0 3 1 2 1 2 0 1 3 Y1"), -1.5},
        // the control is the current of a lead, sensed by a 0 V source
        {"current controlled current source through a lead",
         {"V 1 0 1 1 13 2 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "X 2 1 2 2 1", "R 2 0 2 2 1000 R2",
          "Y 3 0 3 1 2 1 2 2 4 5 Y1", "R 3 1 4 1 50 R3", "R 4 0 4 1 50 R4"},
         -0.25}, // 1 mA runs from the lead's first end to its second: −1 mA
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.title);
        const Waves m = Module(c.lines, {"R4"}, 1e-6, 1e-7);
        EXPECT_NEAR(m.v(m.v.rows() - 1, 0), c.expected, 1e-9);
        const Waves s = Spice(c.lines, {"R4"}, 1e-7, 1e-6, 1e-7);
        EXPECT_NEAR(s.v(s.v.rows() - 1, 0), c.expected, 1e-6);
    }
}

// Initial values, each across or through an element between two nodes, so
// that their sign shows: the module's start is SPICE's start with UIC.
TEST_F(SourceKinds, InitialValuesKeepTheirSign) {
    REQUIRE_NGSPICE();
    const struct {
        std::string title, element;
        double T, dt, tau, v0; // v(R2) = v0 e^(−t/tau)
    } cases[] = {
        // 5 V from C1's left end to its right one, discharged through 2 kOhm
        {"capacitor", "C 1 1 2 1 1E-6 5 C1", 5e-3, 1e-6, 2e-3, 2.5},
        // 1 mA from L1's right end through it to its left one, into R1
        {"inductor", "L 1 1 2 1 0.001 0.001 L1", 5e-6, 1e-9, 0.5e-6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> lines = {c.element, "R 1 0 1 1 1000 R1",
                                                "R 2 0 2 1 1000 R2"};
        auto exact = [&](double t) { return c.v0 * std::exp(-t / c.tau); };
        const Waves m = Module(lines, {"R2"}, c.T, c.dt);
        EXPECT_LT(MaxDiff(m, exact), 3e-3 * std::fabs(c.v0));
        const Waves s = Spice(lines, {"R2"}, c.dt / 1000, c.T, c.dt, " UIC");
        for (Eigen::Index k = 0; k < s.t.size(); k += 50)
            ASSERT_NEAR(s.v(k, 0), exact(s.t(k)), 1e-4 * std::fabs(c.v0)) << s.t(k);
    }
    EXPECT_THAT(Deck({"C 1 1 2 1 1E-6 5 C1", "R 1 0 1 1 1000 R1", "R 2 0 2 1 1000 R2"}).text,
                HasSubstr("C1 2 1 1e-06 IC=5\n"));
}

// Every element kind in every direction it can be drawn: its circuit lines
// run by the module and its exported deck by the simulator agree at t = 0
// and at three later times. "@" stands for the element's two ends.
struct Polarity {
    std::string title;
    std::string element;
    std::vector<std::string> driver = {}; // lines a controlled source senses
};

// The element horizontal between (1,1) and (2,1) with 100 Ohm from each end to
// ground, or vertical from ground up to (1,1) with 100 Ohm joined by a lead;
// each with its ends written in both orders. A variant is shifted 10 grid
// steps right of the one before and its names end in its number, so that
// all of them are one circuit, run once.
struct Placement {
    const char* name;
    const char* ends;
    bool vertical;
};
constexpr Placement kPlacements[] = {{"left to right", "1 1 2 1", false},
                                     {"right to left", "2 1 1 1", false},
                                     {"ground up", "1 0 1 1", true},
                                     {"down to ground", "1 1 1 0", true}};

// The line with its grid x moved by dx and its name (not a lead's group) given
// the suffix; a data-file part stays last.
std::string Moved(const std::string& line, int dx, const std::string& suffix) {
    std::string body = line, file;
    if (const size_t q = line.find(" '"); q != std::string::npos)
        body = line.substr(0, q), file = line.substr(q);
    std::vector<std::string> w = Words(body);
    const size_t coordinates = w[0] == "Y" ? 8 : w[0] == "M" ? 0 : 4;
    for (size_t k = 1; k <= coordinates; k += 2)
        w[k] = std::to_string(std::stoi(w[k]) + dx);
    if (w[0] == "M")
        w[1] += suffix, w[2] += suffix;
    if (w[0] != "X")
        w.back() += suffix;
    std::string out;
    for (const std::string& x : w)
        out += (out.empty() ? "" : " ") + x;
    return out + file;
}

class Polarities : public Simulator, public ::testing::WithParamInterface<Polarity> {};

TEST_P(Polarities, ModuleAndSimulatorAgreeInEveryDirection) {
    REQUIRE_NGSPICE();
    const Polarity& c = GetParam();
    Write("wave.tdat", "0 0\n1E-6 1\n2E-6 -0.5\n4E-6 -0.5\n");
    std::vector<std::string> lines, points, labels;
    for (size_t v = 0; v < std::size(kPlacements); ++v) {
        const Placement& p = kPlacements[v];
        const int dx = 10 * int(v);
        const std::string n = "_" + std::to_string(v);
        std::string element = c.element;
        element.replace(element.find('@'), 1, p.ends);
        lines.push_back(Moved(element, dx, n));
        if (p.vertical) {
            lines.push_back(Moved("X 1 1 2 1 1", dx, n));
        } else {
            lines.push_back(Moved("R 1 0 1 1 100 Ra", dx, n));
            points.push_back("Ra" + n);
            labels.push_back(std::string(p.name) + ", Ra");
        }
        lines.push_back(Moved("R 2 0 2 1 100 Rb", dx, n));
        points.push_back("Rb" + n);
        labels.push_back(std::string(p.name) + ", Rb");
        for (const std::string& d : c.driver)
            lines.push_back(Moved(d, dx, n));
    }
    const double T = 4e-6, dt = 2e-9;
    const Waves m = Module(lines, points, T, dt);
    const Waves s = Spice(lines, points, dt / 20, T, dt / 4, " UIC");
    for (size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(c.title + ", " + labels[k]);
        const Eigen::Index col = Eigen::Index(k);
        const double scale = std::max(s.v.col(col).cwiseAbs().maxCoeff(), 1e-3);
        std::string row = c.title + " | " + labels[k];
        for (const double t : {0.0, T / 4, T / 2, 3 * T / 4}) {
            const double a = Interpolate(m, col, t), b = Interpolate(s, col, t);
            // Backward Euler is first order: 2 ns on time constants of 0.5 us.
            EXPECT_NEAR(a, b, 5e-3 * scale) << "t = " << t;
            row += " | " + base::FormatG(a, 5) + " | " + base::FormatG(b, 5);
        }
        if (std::getenv("YRLA_POLARITY_TABLE"))
            std::printf("| %s |\n", row.c_str());
    }
}

// The sources' waveforms: DC, a step and a trapezoid after 0.5 us, a cosine
// of 500 kHz, a double exponential, time data.
INSTANTIATE_TEST_SUITE_P(
    Elements, Polarities,
    ::testing::Values(
        Polarity{"R 50 Ohm fed by 10 mA", "R @ 50 R1",
                 {"I 1 0 1 1 13 0.01 0 0 0 0 0 I1"}},
        Polarity{"L 0.1 mH from 10 mA", "L @ 0.0001 0.01 L1"},
        Polarity{"C 5 nF from 1 V", "C @ 5E-9 1 C1"},
        Polarity{"V DC", "V @ 13 1 0 0 0 0 0 V1"},
        Polarity{"V step", "V @ 8 1 5E-7 0 0 0 0 V1"},
        Polarity{"V trapezoid", "V @ 0 1 2E-7 1E-6 2E-7 5E-7 0 V1"},
        Polarity{"V cosine", "V @ 9 1 500000 0 0 0 0 V1"},
        Polarity{"V double exponential", "V @ 1 1 1E-7 5E-7 0 0 0 V1"},
        Polarity{"V time data", "V @ 15 1 0 0 0 0 0 V1 'wave.tdat'"},
        Polarity{"I DC", "I @ 13 0.01 0 0 0 0 0 I1"},
        Polarity{"I step", "I @ 8 0.01 5E-7 0 0 0 0 I1"},
        Polarity{"I trapezoid", "I @ 0 0.01 2E-7 1E-6 2E-7 5E-7 0 I1"},
        Polarity{"I cosine", "I @ 9 0.01 500000 0 0 0 0 I1"},
        Polarity{"I double exponential", "I @ 1 0.01 1E-7 5E-7 0 0 0 I1"},
        Polarity{"I time data", "I @ 15 0.01 0 0 0 0 0 I1 'wave.tdat'"},
        // Controlled by Rd's voltage (3,1)-(4,1) or current, which a step
        // into Rd and Cd makes fall from 10 mA as Cd charges.
        Polarity{"voltage controlled voltage source, 2", "Y @ 3 1 4 1 1 2 Y1",
                 {"V 3 0 3 1 8 1 5E-7 0 0 0 0 Vd", "R 3 1 4 1 100 Rd", "C 4 0 4 1 5E-9 0 Cd"}},
        Polarity{"current controlled voltage source, 100 Ohm", "Y @ 3 1 4 1 2 100 Y1",
                 {"V 3 0 3 1 8 1 5E-7 0 0 0 0 Vd", "R 3 1 4 1 100 Rd", "C 4 0 4 1 5E-9 0 Cd"}},
        Polarity{"voltage controlled current source, 0.01 S", "Y @ 3 1 4 1 3 0.01 Y1",
                 {"V 3 0 3 1 8 1 5E-7 0 0 0 0 Vd", "R 3 1 4 1 100 Rd", "C 4 0 4 1 5E-9 0 Cd"}},
        Polarity{"current controlled current source, 2", "Y @ 3 1 4 1 4 2 Y1",
                 {"V 3 0 3 1 8 1 5E-7 0 0 0 0 Vd", "R 3 1 4 1 100 Rd", "C 4 0 4 1 5E-9 0 Cd"}}),
    [](const ::testing::TestParamInfo<Polarity>& info) {
        std::string name;
        for (char ch : info.param.title)
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        return name;
    });

TEST_F(SourceKinds, ADeckWhoseFirstElementIsR1KeepsR1) {
    REQUIRE_NGSPICE();
    // Without a title line SPICE takes the first line as the title and loses R1.
    const std::vector<std::string> lines = {"R 1 1 2 1 3000 R1", "V 1 0 1 1 13 4 0 0 0 0 0 V1",
                                            "R 2 0 2 1 1000 R2"};
    ASSERT_EQ(Lines(Deck(lines).text)[1].substr(0, 3), "R1 ");
    const Waves s = Spice(lines, {"R2"}, 1e-7, 1e-6, 1e-7);
    EXPECT_NEAR(s.v(s.v.rows() - 1, 0), 1.0, 1e-6);
}

} // namespace
} // namespace convert2spice::test
