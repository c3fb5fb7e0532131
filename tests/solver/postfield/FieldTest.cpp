// Far and near fields from a saved current file against the closed forms of a
// Hertzian dipole, its images in PEC and PMC planes, and the files they make.
#include "solver/engine/ResultFiles.h"
#include "solver/postfield/FieldFiles.h"
#include "solver/project/ProjectFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace postfield;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kF = 299.8e6;                  // k = 2π with c = 2.998e8
constexpr double kIh = 5e-3;                    // one ampere over 5 mm
constexpr double kEta = 120 * std::numbers::pi; // the near field's η

void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct Line {
    int wire;
    double x, y, z, re, im;
};

// A current file: per block a frequency and its lines (element numbers from 0).
std::string CurrentText(const std::vector<std::pair<double, std::vector<Line>>>& blocks) {
    std::string text = std::string(engine::CurrentHeader) + "\n";
    for (const auto& [f, lines] : blocks) {
        text += "-1 -1 " + engine::ResultNumber(f, 17) + " 0 0 0 0 0 0\n";
        int n = 0;
        for (const Line& l : lines) {
            text += std::to_string(n++) + ' ' + std::to_string(l.wire);
            for (double v : {l.x, l.y, l.z, l.re, l.im, std::hypot(l.re, l.im), 0.0})
                text += ' ' + engine::ResultNumber(v, 17);
            text += '\n';
        }
    }
    return text;
}

// One wire of three lines at z0 - 5 mm, z0, z0 + 5 mm carrying 0, 1, 0 A.
std::vector<Line> Dipole(double z0 = 0) {
    return {{1, 0, 0, z0 - 5e-3, 0, 0}, {1, 0, 0, z0, 1, 0}, {1, 0, 0, z0 + 5e-3, 0, 0}};
}

FieldRun MakeRun(const std::filesystem::path& current, const std::filesystem::path& out,
                 Plane plane = Plane::None, int precision = 6) {
    FieldRun run;
    run.currentFile = current.string();
    run.outputFile = out.string();
    run.plane = plane;
    run.precision = precision;
    return run;
}

ElementTables Analysed(const std::filesystem::path& file) {
    ElementTables t;
    std::string error;
    EXPECT_TRUE(AnalyseCurrentFile(file.string(), t, error)) << error;
    return t;
}

// One element of 1 cm at the origin along u.
Elements OneElement(const Vec3& u) {
    Elements el;
    el.point = {{0, 0, 0}};
    el.dir = {u};
    el.weight = {1e-2};
    el.runs = {{0, 1}};
    return el;
}

double Omega() {
    return 2 * kPi * kF;
}
double K() {
    return Omega() / kLightSpeed;
}

// Closed-form fields of a z-directed moment m at the origin (time factor e^{jωt}),
// at R, θ: Er, Eθ and Hφ.
struct Spherical {
    Complex er, eth, hph;
};
Spherical DipoleClosedForm(Complex m, double r, double th) {
    const double k = K();
    const Complex g = std::exp(Complex(0, -k * r));
    const Complex jkr(0, k * r);
    Spherical s;
    s.er = kEta * m * std::cos(th) / (2 * kPi * r * r) * (1.0 + 1.0 / jkr) * g;
    s.eth = Complex(0, 1) * kEta * k * m * std::sin(th) / (4 * kPi * r) *
            (1.0 + 1.0 / jkr - 1.0 / (k * r * k * r)) * g;
    s.hph = Complex(0, 1) * k * m * std::sin(th) / (4 * kPi * r) * (1.0 + 1.0 / jkr) * g;
    return s;
}

// Cartesian E and H of that moment placed at height zs.
NearField DipoleCartesian(Complex m, double zs, const Vec3& p) {
    const double x = p[0], y = p[1], z = p[2] - zs;
    const double r = std::sqrt(x * x + y * y + z * z);
    const double th = std::acos(z / r), ph = std::atan2(y, x);
    const Spherical s = DipoleClosedForm(m, r, th);
    const Vec3 rh{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
    const Vec3 thh{std::cos(th) * std::cos(ph), std::cos(th) * std::sin(ph), -std::sin(th)};
    const Vec3 phh{-std::sin(ph), std::cos(ph), 0};
    NearField f{};
    for (int c = 0; c < 3; ++c) {
        f.e[c] = s.er * rh[c] + s.eth * thh[c];
        f.h[c] = s.hph * phh[c];
    }
    return f;
}

void ExpectNear(const NearField& got, const NearField& want, double rel, const std::string& at) {
    double scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max({scale, std::abs(want.e[c]), std::abs(want.h[c]) * kEta});
    for (int c = 0; c < 3; ++c) {
        EXPECT_LE(std::abs(got.e[c] - want.e[c]), rel * scale) << at << " E" << c;
        EXPECT_LE(std::abs(got.h[c] - want.h[c]) * kEta, rel * scale) << at << " H" << c;
    }
}

} // namespace

TEST(CurrentFileAnalysis, TablesComeFromTheFirstBlock) {
    TempDir dir;
    std::vector<Line> wire;
    for (int i = 0; i < 5; ++i)
        wire.push_back({1, 0, 0, 0.1 * i, 1, 0});
    wire.push_back({2, 1, 0, 0, 1, 0}); // a wire of one line
    Write(dir / "a.current.dat", CurrentText({{1e8, wire}, {2e8, wire}, {3e8, wire}}));
    const ElementTables t = Analysed(dir / "a.current.dat");
    EXPECT_EQ(t.noFrequencies, 3);
    EXPECT_EQ(t.noElements, 6);
    ASSERT_EQ(t.noWires, 2);
    EXPECT_EQ(t.wireElemCount, (std::vector<int>{5, 1}));
    EXPECT_NEAR(t.wireElemLength[0], 0.1, 1e-15);
    EXPECT_EQ(t.wireDir[0], (Vec3{0, 0, 1}));
    const double want[] = {0.025, 0.1, 0.2, 0.3, 0.375};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(t.elemPoint[i][2], want[i], 1e-15) << i;
    EXPECT_EQ(t.wireElemLength[1], 0);
    EXPECT_TRUE(t.allAboveGround);

    EXPECT_TRUE(IsCurrentFile((dir / "a.current.dat").string()));
    Write(dir / "b.dat", "n wire x y z re im abs\n");
    EXPECT_FALSE(IsCurrentFile((dir / "b.dat").string()));
    EXPECT_FALSE(IsCurrentFile((dir / "missing").string()));
    // Not opened: a fifo would wait for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo.current.dat").c_str(), 0600), 0);
    EXPECT_FALSE(IsCurrentFile((dir / "fifo.current.dat").string()));
    EXPECT_EQ(BaseName("/p/x.y/proj.current.dat"), "/p/x.y/proj");
    EXPECT_EQ(BaseName("/p/x.y/proj"), "/p/x.y/proj");
}

TEST(CurrentFileAnalysis, GroundPlaneCodeOfTheGeometryFile) {
    TempDir dir;
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"* one\n  * two\n1 0 0\n", 1}, {"2\n", 2},      {"*c\r\n0\r\n", 0},
        {"\n* late comment\n1\n", -1},  {"*only\n", -1}, {"x 1\n", -1},
    };
    for (const Case& c : cases) {
        Write(dir / "g.geo", c.text);
        EXPECT_EQ(ReadGroundPlaneType((dir / "g.geo").string()), c.code) << c.text;
    }
    EXPECT_EQ(ReadGroundPlaneType((dir / "none.geo").string()), -1);
}

// |rEθ| = ωμ0·Ih·sinθ/(4π) at 90°, Eφ = 0, through the written file.
TEST(FarFieldFromCurrents, HertzianDipoleMatchesTheClosedForm) {
    TempDir dir;
    Write(dir / "d.current.dat", CurrentText({{kF, Dipole()}}));
    const ElementTables t = Analysed(dir / "d.current.dat");
    FieldRun run = MakeRun(dir / "d.current.dat", dir / "d.farfield.dat");
    run.precision = 17;
    run.threads = 3;
    const RunOutcome out = ComputeFarFieldFile(t, run, {0, 180, 15}, {0, 360, 45});
    ASSERT_EQ(out.end, RunEnd::Done) << out.message;

    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile(run.outputFile, engine::ResultKind::FarField, data, error))
        << error;
    ASSERT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].marker, (std::vector<double>{-1, -1, kF, 0, 0, 0, 0, 0}));
    ASSERT_EQ(data.blocks[0].rows.size(), 13u * 9u);
    const double amplitude = Omega() * kMu0 * kIh / (4 * kPi);
    EXPECT_NEAR(amplitude, 0.941849478, 1e-9);
    for (const auto& row : data.blocks[0].rows) {
        const double s = std::sin(row[0] * kPi / 180);
        EXPECT_NEAR(row[2], amplitude * s, 1e-12) << row[0];
        if (s > 1e-9) {
            EXPECT_NEAR(row[3], 90, 1e-9);
            EXPECT_NEAR(row[7], 10 * std::log10(K() * K() / kPi * amplitude * amplitude * s * s),
                        1e-9);
        }
        EXPECT_EQ(row[4], 0);
        EXPECT_EQ(row[5], 0);
        EXPECT_EQ(row[6], -300);
    }
}

// A vertical dipole at h over PEC: 2cos(kh cosθ) times its own field; over
// PMC: 2j sin(kh cosθ). In the plane a horizontal element cancels over PEC,
// a vertical one over PMC.
TEST(FarFieldFromCurrents, ImagesInPecAndPmcPlanes) {
    TempDir dir;
    const double h = 0.1;
    Write(dir / "d.current.dat", CurrentText({{kF, Dipole(h)}}));
    const Elements el = WeightedElements(Analysed(dir / "d.current.dat"));
    const std::vector<Complex> I{0, 1, 0};
    for (double th : {0.0, 30.0, 60.0, 89.0}) {
        const double c = std::cos(th * kPi / 180);
        const Complex single =
            FarFieldAt(el, I, kF, Plane::None, th, 20).theta * std::exp(Complex(0, -K() * h * c));
        const Complex pec = FarFieldAt(el, I, kF, Plane::PEC, th, 20).theta;
        const Complex pmc = FarFieldAt(el, I, kF, Plane::PMC, th, 20).theta;
        EXPECT_LE(std::abs(pec - 2 * std::cos(K() * h * c) * single), 1e-12) << th;
        EXPECT_LE(std::abs(pmc - Complex(0, 2 * std::sin(K() * h * c)) * single), 1e-12) << th;
    }
    const Elements flat = OneElement({1, 0, 0});
    const Elements upright = OneElement({0, 0, 1});
    const FarField a = FarFieldAt(flat, {1}, kF, Plane::PEC, 40, 10);
    const FarField b = FarFieldAt(upright, {1}, kF, Plane::PMC, 40, 10);
    EXPECT_EQ(std::abs(a.theta) + std::abs(a.phi) + std::abs(b.theta) + std::abs(b.phi), 0);
    const Vec3 p{0.3, 0.2, 0.5};
    for (const NearField& f :
         {NearFieldAt(flat, {1}, kF, Plane::PEC, p), NearFieldAt(upright, {1}, kF, Plane::PMC, p)})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::abs(f.e[c]) + std::abs(f.h[c]), 0);
}

// The phases along an evenly stepped wire go by one rotation; the sums stay
// those of the element-by-element evaluation.
TEST(FarFieldFromCurrents, EvenWiresSumAsElementByElement) {
    TempDir dir;
    std::vector<Line> wire;
    for (int i = 0; i < 9; ++i)
        wire.push_back({1, 0.3 + 0.07 * i, -0.2, 0.05 + 0.11 * i, std::cos(0.4 * i), 0.1 * i});
    wire.push_back({2, 0, 0, 0, 1, 0}); // too short to step
    Write(dir / "e.current.dat", CurrentText({{4e8, wire}}));
    Elements even = WeightedElements(Analysed(dir / "e.current.dat"));
    ASSERT_TRUE(even.runs.at(0).even);
    Elements plain = even;
    plain.runs[0].even = false;
    std::vector<Complex> I;
    for (const Line& l : wire)
        I.emplace_back(l.re, l.im);
    for (Plane plane : {Plane::None, Plane::PEC, Plane::PMC})
        for (double th : {0.0, 37.0, 90.0, 151.0})
            for (double ph : {0.0, 100.0, 359.0}) {
                const FarField a = FarFieldAt(even, I, 4e8, plane, th, ph);
                const FarField b = FarFieldAt(plain, I, 4e8, plane, th, ph);
                EXPECT_LE(std::abs(a.theta - b.theta) + std::abs(a.phi - b.phi),
                          1e-13 * (std::abs(b.theta) + std::abs(b.phi) + 1e-3));
            }
    // Unevenly stepped points are summed one by one.
    wire[4].z += 0.01;
    Write(dir / "u.current.dat", CurrentText({{4e8, wire}}));
    EXPECT_FALSE(WeightedElements(Analysed(dir / "u.current.dat")).runs.at(0).even);
}

// The near field of the one-segment dipole against the closed form, at 0.01 to
// 10 m; over a plane, dipole plus image.
TEST(NearFieldFromCurrents, HertzianDipoleMatchesTheClosedForm) {
    TempDir dir;
    Write(dir / "d.current.dat", CurrentText({{kF, Dipole()}}));
    const Elements el = WeightedElements(Analysed(dir / "d.current.dat"));
    const std::vector<Complex> I{0, 1, 0};
    for (double r : {0.01, 0.1, 1.0, 10.0})
        for (double th : {0.0, 45.0, 90.0}) {
            const double t = th * kPi / 180, ph = 0.5;
            const Vec3 p{r * std::sin(t) * std::cos(ph), r * std::sin(t) * std::sin(ph),
                         r * std::cos(t)};
            ExpectNear(NearFieldAt(el, I, kF, Plane::None, p), DipoleCartesian(kIh, 0, p), 1e-10,
                       "R " + std::to_string(r) + " theta " + std::to_string(th));
        }
    const NearField side = NearFieldAt(el, I, kF, Plane::None, {0.01, 0, 0});
    const NearField top = NearFieldAt(el, I, kF, Plane::None, {0, 0, 0.01});
    EXPECT_NEAR(std::abs(side.e[2]), 23826.3, 0.05);
    EXPECT_NEAR(std::abs(side.h[1]), 3.98672, 5e-6);
    EXPECT_NEAR(std::abs(top.e[2]), 47840.6, 0.05);
    // Close in, R³|Eθ| → ηIh/(4πk) and R²|Hφ| → Ih/(4π).
    const NearField close = NearFieldAt(el, I, kF, Plane::None, {1e-4, 0, 0});
    EXPECT_NEAR(1e-12 * std::abs(close.e[2]) / (kEta * kIh / (4 * kPi * K())), 1, 1e-6);
    EXPECT_NEAR(1e-8 * std::abs(close.h[1]) / (kIh / (4 * kPi)), 1, 1e-6);

    // At z = 0.1 m over the planes.
    Write(dir / "h.current.dat", CurrentText({{kF, Dipole(0.1)}}));
    const Elements high = WeightedElements(Analysed(dir / "h.current.dat"));
    for (const Vec3& p : {Vec3{0.3, 0.1, 0.2}, Vec3{0.05, 0, 0}, Vec3{1, -2, 0.7}}) {
        NearField pec = DipoleCartesian(kIh, 0.1, p), pmc = pec;
        const NearField image = DipoleCartesian(kIh, -0.1, p);
        for (int c = 0; c < 3; ++c) {
            pec.e[c] += image.e[c];
            pec.h[c] += image.h[c];
            pmc.e[c] -= image.e[c];
            pmc.h[c] -= image.h[c];
        }
        ExpectNear(NearFieldAt(high, I, kF, Plane::PEC, p), pec, 1e-10, "PEC");
        ExpectNear(NearFieldAt(high, I, kF, Plane::PMC, p), pmc, 1e-10, "PMC");
    }
    // In the plane over PEC, the tangential E of the vertical pair is zero.
    const NearField inPlane = NearFieldAt(high, I, kF, Plane::PEC, {0.2, 0.3, 0});
    EXPECT_LE(std::abs(inPlane.e[0]) + std::abs(inPlane.e[1]), 1e-9 * std::abs(inPlane.e[2]));
}

// Wires 2 and 5 of five saved alone give the field of the full file whose
// other wires carry nothing.
TEST(FieldFromCurrents, SelectedWiresGiveTheFullFilesField) {
    TempDir dir;
    auto wires = [](bool all) {
        std::vector<Line> lines;
        for (int w = 1; w <= 5; ++w) {
            const bool saved = w == 2 || w == 5;
            if (!all && !saved)
                continue;
            for (int i = 0; i < 4; ++i)
                lines.push_back({w, 0.1 * w, 0.05 * i * (w % 2), 0.2 + 0.1 * i,
                                 saved ? 0.3 * w + i : 0.0, saved ? -0.1 * i : 0.0});
        }
        return lines;
    };
    Write(dir / "full.current.dat", CurrentText({{1e8, wires(true)}}));
    Write(dir / "sel.current.dat", CurrentText({{1e8, wires(false)}}));
    const ElementTables full = Analysed(dir / "full.current.dat"),
                        sel = Analysed(dir / "sel.current.dat");
    EXPECT_EQ(full.noWires, 5);
    EXPECT_EQ(sel.noWires, 2);
    for (Plane plane : {Plane::None, Plane::PEC}) {
        const auto name = [&](const char* f) { return (dir / f).string(); };
        FieldRun a = MakeRun(name("full.current.dat"), name("a.dat"), plane, 17);
        FieldRun b = MakeRun(name("sel.current.dat"), name("b.dat"), plane, 17);
        ASSERT_EQ(ComputeFarFieldFile(full, a, {0, 90, 10}, {0, 350, 50}).end, RunEnd::Done);
        ASSERT_EQ(ComputeFarFieldFile(sel, b, {0, 90, 10}, {0, 350, 50}).end, RunEnd::Done);
        engine::ResultData da, db;
        std::string error;
        ASSERT_TRUE(engine::ReadResultFile(a.outputFile, engine::ResultKind::FarField, da, error));
        ASSERT_TRUE(engine::ReadResultFile(b.outputFile, engine::ResultKind::FarField, db, error));
        const auto& ra = da.blocks.at(0).rows;
        const auto& rb = db.blocks.at(0).rows;
        ASSERT_EQ(ra.size(), rb.size());
        for (std::size_t i = 0; i < ra.size(); ++i) {
            EXPECT_NEAR(ra[i][2], rb[i][2], 1e-12 * (1 + ra[i][2]));
            EXPECT_NEAR(ra[i][4], rb[i][4], 1e-12 * (1 + ra[i][4]));
        }
        ASSERT_EQ(ComputeNearFieldFile(full, a, {0, 1, 0.5}, {0, 0, 1}, {0.05, 0.45, 0.2}).end,
                  RunEnd::Done);
        ASSERT_EQ(ComputeNearFieldFile(sel, b, {0, 1, 0.5}, {0, 0, 1}, {0.05, 0.45, 0.2}).end,
                  RunEnd::Done);
        ASSERT_TRUE(engine::ReadResultFile(a.outputFile, engine::ResultKind::NearField, da, error));
        ASSERT_TRUE(engine::ReadResultFile(b.outputFile, engine::ResultKind::NearField, db, error));
        const auto& na = da.blocks.at(0).rows;
        const auto& nb = db.blocks.at(0).rows;
        ASSERT_EQ(na.size(), 9u);
        for (std::size_t i = 0; i < na.size(); ++i)
            for (std::size_t c = 3; c < 15; ++c)
                EXPECT_NEAR(na[i][c], nb[i][c], 1e-12 * (1 + std::abs(na[i][c]))) << i << c;
    }
}

// A later block that differs is refused with the file when it is analysed,
// and stops a computation from a file changed since then with a message
// naming it, keeping no file and leaving an earlier one as it was; an abort
// before a block leaves the earlier blocks; the near field's grid point on
// an element leaves that term out.
TEST(FieldFromCurrents, StopsKeepCompleteBlocks) {
    TempDir dir;
    std::vector<Line> shorter = Dipole(), otherWire = Dipole();
    shorter.pop_back();
    otherWire[1].wire = 2;
    const std::string path = (dir / "c.current.dat").string();
    const std::string block3 = "Block 3 of \"" + path + "\" (frequency 3e+08 Hz): ";
    const struct {
        std::vector<Line> last;
        std::string why;
    } changes[] = {
        {shorter, "2 current lines, 3 in the first block"},
        {otherWire, "the wires differ from the first block's"},
    };
    Write(path, CurrentText({{1e8, Dipole()}, {2e8, Dipole()}, {3e8, Dipole()}}));
    const ElementTables t = Analysed(path);
    EXPECT_EQ(t.noFrequencies, 3);
    FieldRun run = MakeRun(path, dir / "c.nearfield.dat");
    ASSERT_EQ(ComputeNearFieldFile(t, run, {0, 0, 1}, {0, 0, 1}, {0, 0.01, 0.01}).end,
              RunEnd::Done);
    engine::ResultData data;
    std::string error;
    ASSERT_TRUE(engine::ReadResultFile(run.outputFile, engine::ResultKind::NearField, data, error));
    ASSERT_EQ(data.blocks.size(), 3u);
    // The point (0, 0, 0) is the middle element's own: only finite numbers.
    for (const auto& row : data.blocks[0].rows)
        for (double v : row)
            EXPECT_TRUE(std::isfinite(v));
    std::ifstream in(run.outputFile, std::ios::binary);
    const std::string earlier((std::istreambuf_iterator<char>(in)), {});
    for (const auto& c : changes) {
        Write(path, CurrentText({{1e8, Dipole()}, {2e8, Dipole()}, {3e8, c.last}}));
        ElementTables refused;
        EXPECT_FALSE(AnalyseCurrentFile(path, refused, error));
        EXPECT_EQ(error, block3 + c.why);
        EXPECT_EQ(refused.noFrequencies, 0);
        const RunOutcome out = ComputeNearFieldFile(t, run, {0, 0, 1}, {0, 0, 1}, {0, 0.01, 0.01});
        EXPECT_EQ(out.end, RunEnd::Failed);
        EXPECT_EQ(out.message, block3 + c.why + "\nThe file \"" + run.outputFile +
                                   "\" was not written; the earlier file of that name is left "
                                   "as it was.");
        std::ifstream again(run.outputFile, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), earlier) << c.why;
    }

    Write(path, CurrentText({{1e8, Dipole()}, {2e8, Dipole()}, {3e8, Dipole()}}));
    run.keepGoing = [](int block) { return block < 2; };
    const RunOutcome out = ComputeFarFieldFile(t, run, {0, 90, 45}, {0, 0, 1});
    EXPECT_EQ(out.end, RunEnd::Aborted);
    ASSERT_TRUE(engine::ReadResultFile(run.outputFile, engine::ResultKind::FarField, data, error));
    EXPECT_EQ(data.blocks.size(), 1u);
    EXPECT_EQ(data.blocks[0].rows.size(), 3u);
}

// The near-field file as it was written before it was streamed: each block
// built whole, its lines in x, y, z order.
std::string WholeBlockNearFieldFile(const ElementTables& tables, const FieldRun& run,
                                    const AxisRange& x, const AxisRange& y, const AxisRange& z) {
    const Elements el = WeightedElements(tables);
    std::string text = std::string(engine::NearFieldHeader) + "\n";
    engine::ResultData file;
    std::string error;
    EXPECT_TRUE(engine::ReadResultFile(run.currentFile, engine::ResultKind::Current, file, error));
    for (const engine::ResultBlock& block : file.blocks) {
        std::vector<Complex> currents;
        EXPECT_TRUE(BlockCurrents(tables, block, currents, error)) << error;
        text += engine::BlockMarker(engine::ResultKind::NearField, block.value, run.precision);
        for (double xv : AxisValues(x))
            for (double yv : AxisValues(y))
                for (double zv : AxisValues(z)) {
                    const Vec3 r{xv, yv, zv};
                    const NearField f = NearFieldAt(el, currents, block.value, run.plane, r);
                    std::string line;
                    for (double v : r)
                        line += engine::ResultNumber(v, run.precision) + ' ';
                    for (const auto* part : {&f.e, &f.h})
                        for (const Complex& c : *part)
                            for (double v : {c.real(), c.imag()})
                                line += engine::ResultNumber(v, run.precision) + ' ';
                    line.back() = '\n';
                    text += line;
                }
    }
    return text;
}

// Written a piece at a time, on one thread or several, the file is the one
// the whole blocks made, to the byte: grids whose lines fill the pieces
// exactly, leave a short last piece, or fit in one.
TEST(FieldFromCurrents, NearFieldWrittenInPiecesIsTheWholeBlocksFile) {
    TempDir dir;
    Write(dir / "p.current.dat", CurrentText({{1e8, Dipole()}, {3e8, Dipole(0.01)}}));
    const ElementTables t = Analysed(dir / "p.current.dat");
    const struct {
        AxisRange x, y, z;
    } grids[] = {
        {{-0.1, 0.1, 0.05}, {0, 0.02, 0.01}, {0.02, 0.04, 0.01}}, // 5 x 3 x 3
        {{0, 0, 1}, {0, 0, 1}, {0, 0.01, 0.01}},                  // a point on the element
        {{0.5, 0.5, 1}, {0, 0, 1}, {0, 0, 1}},                    // one point
    };
    for (const auto& g : grids)
        for (const int threads : {1, 3})
            for (const int piece : {1, 4, 5, 16384}) {
                FieldRun run = MakeRun(dir / "p.current.dat", dir / "p.nearfield.dat", Plane::PEC);
                run.threads = threads;
                run.pieceLines = piece;
                ASSERT_EQ(ComputeNearFieldFile(t, run, g.x, g.y, g.z).end, RunEnd::Done);
                std::ifstream in(dir / "p.nearfield.dat", std::ios::binary);
                const std::string written((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(written, WholeBlockNearFieldFile(t, run, g.x, g.y, g.z))
                    << "threads " << threads << ", pieces of " << piece;
            }
}

// A block that fails part-way is taken out again: the file ends with the
// blocks before it, whatever was written of the failed one.
TEST(FieldFromCurrents, BlockFailingPartWayIsCutOff) {
    TempDir dir;
    const std::string path = (dir / "r.dat").string();
    ASSERT_EQ(engine::WriteResultText(path, "header\nblock 1\n", true), "");
    int pieces = 0;
    EXPECT_THROW(engine::AppendResultBlock(path,
                                           [&](std::string& piece) {
                                               if (++pieces == 3)
                                                   throw std::runtime_error("stopped");
                                               piece = "line " + std::to_string(pieces) + "\n";
                                               return true;
                                           }),
                 std::runtime_error);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "header\nblock 1\n");
    // A whole block goes on the end.
    pieces = 0;
    ASSERT_EQ(engine::AppendResultBlock(path,
                                        [&](std::string& piece) {
                                            piece = "line " + std::to_string(++pieces) + "\n";
                                            return pieces < 2;
                                        }),
              "");
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}),
              "header\nblock 1\nline 1\nline 2\n");
}

// A field file whose write fails part-way (the file size limit stops it in
// its second block, as a full disk would) is not kept, and an earlier file of
// the name is left as it was: nothing cut short stands under the name.
TEST(FieldFromCurrents, FileCutShortByAFailedWriteIsNotKept) {
    TempDir dir;
    Write(dir / "c.current.dat", CurrentText({{1e8, Dipole()}, {2e8, Dipole()}, {3e8, Dipole()}}));
    const ElementTables t = Analysed(dir / "c.current.dat");
    const FieldRun run = MakeRun(dir / "c.current.dat", dir / "c.farfield.dat");
    ASSERT_EQ(ComputeFarFieldFile(t, run, {0, 90, 3}, {0, 360, 3}).end, RunEnd::Done);
    const std::uintmax_t whole = std::filesystem::file_size(run.outputFile);
    std::ifstream in(run.outputFile, std::ios::binary);
    const std::string earlier((std::istreambuf_iterator<char>(in)), {});
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = whole / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RunOutcome r = ComputeFarFieldFile(t, run, {0, 90, 3}, {0, 360, 3});
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.end, RunEnd::Failed);
    EXPECT_NE(r.message.find("\"" + run.outputFile + "\": File too large"), std::string::npos)
        << r.message;
    EXPECT_EQ(r.blocksWritten, 1);
    std::ifstream again(run.outputFile, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), earlier);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(FieldFromCurrents, UnwritableOutputIsSaid) {
    TempDir dir;
    Write(dir / "d.current.dat", CurrentText({{kF, Dipole()}}));
    const ElementTables t = Analysed(dir / "d.current.dat");
    for (const std::string& out :
         {(dir / "d.current.dat" / "x.dat").string(), std::string("/dev/full")}) {
        FieldRun run = MakeRun(dir / "d.current.dat", out);
        const RunOutcome r = ComputeFarFieldFile(t, run, {0, 90, 3}, {0, 360, 3});
        EXPECT_EQ(r.end, RunEnd::Failed) << out;
        EXPECT_NE(r.message.find(out), std::string::npos) << r.message;
        const RunOutcome n = ComputeNearFieldFile(t, run, {0, 1, 1}, {0, 1, 1}, {0, 1, 1});
        EXPECT_EQ(n.end, RunEnd::Failed) << out;
    }
}

TEST(FieldFromCurrents, AnglesReachTheirStop) {
    EXPECT_EQ(AngleValues({0, 0.3, 0.1}).size(), 4u);
    EXPECT_EQ(AngleValues({0, 90, 3}).size(), 31u);
    EXPECT_EQ(AngleValues({0, 360, 3}).size(), 121u);
    EXPECT_EQ(AngleValues({30, 30, 3}).size(), 1u);
    EXPECT_DOUBLE_EQ(AngleValues({0, 0.3, 0.1}).back(), 0.3);
    EXPECT_EQ(AxisValues({0, 1, 0.3}).size(), 4u);
    EXPECT_EQ(AxisValues({0, 1, 0.1}).size(), 11u);
    // A step too fine for memory gives nothing, and the computation says so.
    EXPECT_TRUE(AngleValues({0, 90, 1e-9}).empty());
    TempDir dir;
    Write(dir / "d.current.dat", CurrentText({{kF, Dipole()}}));
    const FieldRun run = MakeRun(dir / "d.current.dat", dir / "d.farfield.dat");
    const RunOutcome out =
        ComputeFarFieldFile(Analysed(dir / "d.current.dat"), run, {0, 90, 0.01}, {0, 360, 0.01});
    EXPECT_EQ(out.end, RunEnd::Failed);
    EXPECT_NE(out.message.find("Too many directions"), std::string::npos) << out.message;
    EXPECT_FALSE(std::filesystem::exists(dir / "d.farfield.dat"));
}

// RCS only when the project beside the file was plane-wave excited alone.
TEST(FieldFromCurrents, RcsFollowsTheProjectsExcitation) {
    TempDir dir;
    const std::string current = (dir / "p.current.dat").string();
    EXPECT_TRUE(RcsAvailable(current)); // no project
    quill::SolverProject p(quill::InputGrids(5, 3, 3, 3));
    p.options.excplanewave = true;
    ASSERT_FALSE(quill::WriteProject(dir / "p.wip", p, '.', "d"));
    EXPECT_TRUE(RcsAvailable(current));
    p.grids.VoltGrid[1] = {"1", "0.5", "1", "0", "", ""};
    ASSERT_FALSE(quill::WriteProject(dir / "p.wip", p, '.', "d"));
    EXPECT_FALSE(RcsAvailable(current));
    p.grids.VoltGrid[1] = {"", "", "", "", "", ""};
    p.options.excplanewave = false;
    ASSERT_FALSE(quill::WriteProject(dir / "p.wip", p, '.', "d"));
    EXPECT_FALSE(RcsAvailable(current));
}
