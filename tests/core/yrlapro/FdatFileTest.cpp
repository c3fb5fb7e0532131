// Frequency-data files in all their forms, the wire-solver two-port written
// into its file, and runs that take their frequencies or impedances from them.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "core/yrlapro/FdatFile.h"

#include <Eigen/LU>

#include <complex>
#include <numbers>

namespace yrlapro::test {
namespace {

using cd = std::complex<double>;
using matrix::MatValue;

// Shared by the reader tests and by the network runs further down; the files they need are written
// into dir_ first.
class FdatFileTest : public RunFixture {
protected:
    // Gives the ModuleError text, or an empty string when the file reads without one, so a damaged
    // file that is accepted fails the comparison with its expected message.
    std::string Error(const std::string& file) {
        try {
            // The bare name goes along with the full path because the messages quote it; the
            // expected texts then hold whatever directory the test runs in.
            lasFDAT(dir_ / file, file);
        } catch (const matrix::ModuleError& e) {
            return e.what();
        }
        return "";
    }
};

// The expected frequency lists differ in length, so they need a column of run-time size rather
// than a fixed Eigen vector.
Eigen::VectorXd Col(std::initializer_list<double> v) {
    Eigen::VectorXd x(Eigen::Index(v.size()));
    Eigen::Index i = 0;
    for (double d : v)
        x(i++) = d;
    return x;
}

TEST_F(FdatFileTest, EveryFormReadsItsFrequenciesAndValues) {
    // Row r is (r + j, −jr), row 3 for instance (3 + j, −3j): rows and columns all differ, so a
    // swapped row, a swapped column or a lost sign shows up.
    Eigen::MatrixXcd two(5, 2);
    for (Eigen::Index r = 0; r < 5; ++r)
        two.row(r) << cd(double(r), 1), cd(0, -double(r));
    // No f is stored, so the frequencies must come from nf and fmax: steps of 100/(5 − 1) = 25
    // from 0 to 100.
    matrix::SaveMat(dir_ / "ekv.mat",
                    {{"U0", MatValue::Complex(two)},
                     {"nf", MatValue::Scalar(5)},
                     {"fmax", MatValue::Scalar(100)},
                     {"typ", MatValue::Text("Ekvivalent")}},
                    matrix::MatSaveMode::Write);
    // I0 has three rows and U0 five, so the expected three-row result shows that this kind takes
    // I0. The row vector f must come back as a column.
    matrix::SaveMat(dir_ / "mom.mat",
                    {{"typ", MatValue::Text("MoMberäkningsresultat")},
                     {"f", MatValue::Double(Eigen::RowVector3d(1, 2, 4))},
                     {"I0", MatValue::Complex(two.topRows(3))},
                     {"U0", MatValue::Complex(two)}},
                    matrix::MatSaveMode::Write);
    matrix::SaveMat(dir_ / "z.mat",
                    {{"typ", MatValue::Text("impedans")},
                     {"f", MatValue::Double(Eigen::Vector2d(3, 7))},
                     {"z", MatValue::Complex(two.topRows(2).leftCols(1))}},
                    matrix::MatSaveMode::Write);
    // Holds both an f and the pair nf, fmax, and the pair must win: 0, 5, 10 in steps of 10/(3 −
    // 1). The two values of f would not even fit the three rows of z.
    matrix::SaveMat(dir_ / "zn.mat",
                    {{"typ", MatValue::Text("impedans")},
                     {"nf", MatValue::Scalar(3)},
                     {"fmax", MatValue::Scalar(10)},
                     {"f", MatValue::Double(Eigen::Vector2d(3, 7))},
                     {"z", MatValue::Complex(two.topRows(3).leftCols(1))}},
                    matrix::MatSaveMode::Write);
    // The note, the blank lines and the words between the rows are passed over without ending the
    // data: the row after them still counts, which makes three.
    Write("gen.txt", "* measured\n\n1e6 50 0\n2e6 50 10\nend of data\n\n3e6 40 -1\n");
    const struct {
        const char* file;
        char kind;
        Eigen::VectorXd f;
        Eigen::MatrixXcd z;
    } cases[] = {
        {"ekv.mat", 'E', Col({0, 25, 50, 75, 100}), two},
        {"mom.mat", 'M', Col({1, 2, 4}), two.topRows(3)},
        {"z.mat", 'i', Col({3, 7}), two.topRows(2).leftCols(1)},
        {"zn.mat", 'i', Col({0, 5, 10}), two.topRows(3).leftCols(1)},
        {"gen.txt", 0, Col({1e6, 2e6, 3e6}), Eigen::Vector3cd(50, cd(50, 10), cd(40, -1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const FdatTable d = lasFDAT(dir_ / c.file, c.file);
        EXPECT_EQ(d.kind, c.kind);
        // Compared exactly, without a tolerance: the expected numbers are small enough and simple
        // enough for a double to hold them without rounding.
        EXPECT_EQ(d.f, c.f);
        EXPECT_EQ(d.z, c.z);
    }
}

TEST_F(FdatFileTest, DamagedFilesNameFileAndVariable) {
    auto mat = [&](const char* name, matrix::MatVariables v) {
        matrix::SaveMat(dir_ / name, v, matrix::MatSaveMode::Write);
    };
    // The English typ must select U0 just as the Swedish one does; its 4 rows against nf = 5 are
    // refused, not read short.
    mat("rows.mat", {{"typ", MatValue::Text("Equivalent")},
                     {"U0", MatValue::Complex(Eigen::MatrixXcd::Ones(4, 1))},
                     {"nf", MatValue::Scalar(5)},
                     {"fmax", MatValue::Scalar(100)}});
    // The count is whole and finite but absurd. The message names nf and not the rows of U0, so
    // the count has to be judged before it is compared with anything.
    mat("huge.mat", {{"typ", MatValue::Text("Equivalent")},
                     {"U0", MatValue::Complex(Eigen::MatrixXcd::Ones(4, 1))},
                     {"nf", MatValue::Scalar(1e15)},
                     {"fmax", MatValue::Scalar(100)}});
    mat("noI0.mat", {{"typ", MatValue::Text("MoM")}, {"f", MatValue::Scalar(1)}});
    mat("nan.mat", {{"typ", MatValue::Text("z")},
                    {"f", MatValue::Double(Eigen::Vector2d(1, NAN))},
                    {"z", MatValue::Double(Eigen::Vector2d(1, 2))}});
    // A file with notes alone opens but yields no rows, and must be told apart from none.txt,
    // which is not written at all.
    Write("notes.txt", "* nothing but notes\n\n");
    // A missing third number is an error; the imaginary part is not taken as zero.
    Write("two.txt", "1e6 50\n2e6 50\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"rows.mat",
         "The frequency-data file rows.mat: the variable U0 has 4 rows where 5 frequencies are "
         "stored"},
        {"huge.mat", "The frequency-data file huge.mat: the variable nf is not a count of "
                     "frequencies (1e+15)"},
        {"noI0.mat", "The frequency-data file noI0.mat lacks the variable I0"},
        {"nan.mat", "The frequency-data file nan.mat: the variable f holds a value that is not "
                    "finite"},
        {"notes.txt", "The frequency-data file notes.txt holds no data rows"},
        {"two.txt", "The frequency-data file two.txt needs a frequency, a real and an imaginary "
                    "part on every line"},
        {"none.txt", "Filen none.txt kunde inte öppnas"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.file), c.message);
}

// A wire-solver result whose currents come from a known Norton admittance Y of
// the two ends and resistance R: with R at end 1 (end 2 shorted) the currents
// are I = Isc − Y·V with V = (R·I3, 0), and the same at end 2.
class WireSolverTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // The off-diagonal terms are equal, as in a reciprocal cable, while the diagonal ones
        // differ, so exchanged ends are noticed. The determinant is not zero, which the expected
        // inverse relies on.
        Y_ << cd(0.03, 0.01), -0.01, -0.01, cd(0.02, -0.005);
        Eigen::MatrixXcd I(3, 6);
        for (Eigen::Index k = 0; k < 3; ++k) {
            const cd s = double(k + 1); // each frequency its own scale
            const cd I3 = s, I6 = 2.0 * s;
            // The first row of I = Isc − Y·V with V = R·I3 gives Isc = I3·(1 + R·y11), and end 2
            // likewise. For k = 0: I1 = 1 + 50·(0.03 + 0.01j) = 2.5 + 0.5j and I2 = 2·(2 − 0.25j)
            // = 4 − 0.5j.
            const cd I1 = I3 * (1.0 + kR * Y_(0, 0)), I2 = I6 * (1.0 + kR * Y_(1, 1));
            // Column order: the two short-circuit currents, then ends 1 and 2 with R at end 1,
            // then ends 1 and 2 with R at end 2. For k = 0 the fourth is 4 − 0.5j + 0.5 = 4.5 −
            // 0.5j.
            I.row(k) << I1, I2, I3, I2 - kR * Y_(1, 0) * I3, I1 - kR * Y_(0, 1) * I6, I6;
        }
        I_ = I;
        file_ = dir_ / "mom.mat";
        // I0 and Z are absent at the start, so finding them later proves that MoMekvber wrote
        // them; "kept" shows whether its update spares other variables.
        matrix::SaveMat(file_,
                        {{"typ", MatValue::Text("MoMberäkningsresultat")},
                         {"f", MatValue::Double(Eigen::Vector3d(10, 20, 30))},
                         {"Ifr", MatValue::Complex(I)},
                         {"Ohm", MatValue::Scalar(kR)},
                         {"kept", MatValue::Text("other data")}},
                        matrix::MatSaveMode::Write);
    }
    static constexpr double kR = 50;
    Eigen::Matrix2cd Y_;
    Eigen::MatrixXcd I_;
    fs::path file_;
};

TEST_F(WireSolverTest, ImpedanceIsTheInverseAdmittanceAndASecondCallChangesNothing) {
    const struct {
        const char* genfun;
        double f1, s;
    } cases[] = {{"14 2 0 0 0 0 0", 10 * 0.999999, 2}, {"7 3 0 0 0 0 0", 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genfun);
        // Writes the file afresh, because the previous case has changed f and added I0 and Z.
        SetUp();
        for (int call = 0; call < 2; ++call) {
            MoMekvber(file_, c.genfun, "mom.mat");
            const matrix::MatVariables v = matrix::LoadMat(file_);
            EXPECT_EQ(v.Get("kept").Text(), "other data");
            // Code 14 moves the first frequency a millionth down, code 7 to 0. The exact
            // comparison also catches a second call that lowers it again.
            EXPECT_EQ(v.Get("f").Real()(0), c.f1);
            EXPECT_EQ(v.Get("f").Real()(2), 30);
            const Eigen::MatrixXcd I0 = v.Get("I0").ComplexValues();
            // The factor is the second number of the waveform row. Applied twice it would give 4
            // instead of 2, so the second call must start from the untouched Ifr.
            EXPECT_LT((I0 - c.s * I_.leftCols(2)).norm(), 1e-12);
            const MatValue& Z = v.Get("Z");
            // Stops here on a wrong shape, since the loop below would otherwise reach past the
            // columns.
            ASSERT_EQ(Z.Dimensions(), (MatValue::Dims{2, 2, 3}));
            const Eigen::Matrix2cd Zinv = Y_.inverse();
            // The three 2x2 pages lie side by side, page k in columns 2k and 2k + 1. One inverse
            // serves them all, as the scale of each frequency cancels in the current ratios that
            // give Y.
            for (Eigen::Index k = 0; k < 3; ++k)
                EXPECT_LT((Z.ComplexValues().middleCols(2 * k, 2) - Zinv).norm(),
                          1e-12 * Zinv.norm());
            // Read back as a frequency-data file of kind M.
            const FdatTable d = lasFDAT(file_, "mom.mat");
            EXPECT_EQ(d.kind, 'M');
            EXPECT_EQ(d.f(0), c.f1);
        }
    }
}

TEST_F(WireSolverTest, WhatCannotBeFormedStopsAndLeavesTheFile) {
    auto error = [&](const std::string& genfun) {
        try {
            MoMekvber(file_, genfun, "mom.mat");
        } catch (const matrix::ModuleError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(error("9 1 50 0 0 0 0"),
              "The wire-solver cable mom.mat: waveform code 9 has no spectrum for a wire-solver "
              "equivalent (codes 0 to 8 and 14 have)");
    // Far beyond the range of an int, so the code must be checked as a floating-point number; the
    // message quotes it as given.
    EXPECT_EQ(error("1e300 1"),
              "The wire-solver cable mom.mat: waveform code 1e+300 has no spectrum for a "
              "wire-solver equivalent (codes 0 to 8 and 14 have)");
    // Update replaces Ifr alone; typ, f and Ohm stay valid, so the column count is the one thing
    // left to object to.
    matrix::SaveMat(file_, {{"Ifr", MatValue::Complex(I_.leftCols(5))}},
                    matrix::MatSaveMode::Update);
    EXPECT_EQ(error("14 1"), "The frequency-data file mom.mat: the variable Ifr is 3x5 complex "
                             "where 3x6 currents are needed");
    // Port 2 open to port 1 and shorted to itself: y11·y22 = y12², singular.
    Eigen::MatrixXcd I = Eigen::MatrixXcd::Ones(3, 6);
    // With all currents 1, I1/I3 − 1 = 0 makes y11 zero and I2 − I4 = 0 makes y21 zero. End 2
    // gives the same, so Y is the zero matrix.
    matrix::SaveMat(file_, {{"Ifr", MatValue::Complex(I)}}, matrix::MatSaveMode::Update);
    // The message gives the stored 10 Hz, not the frequency lowered by a millionth.
    EXPECT_EQ(error("14 1"),
              "The wire-solver file mom.mat: the admittance of the cable ends is singular at 10 Hz");
    // Checked after all the refused calls: none of them may leave a partial result behind.
    EXPECT_FALSE(matrix::LoadMat(file_).Contains("I0"));
}

// A wire-solver cable in a network: its ends are Norton sources I0 behind the
// two-port admittance Y, here loaded by 50 and 70 Ω, so the end voltages are
// (Y + diag(1/50, 1/70))⁻¹·I0.
TEST_F(WireSolverTest, CableDrivesItsLoadedEnds) {
    // Kept without the cable block, so that the two runs differ in the waveform row alone. The
    // three sweep points, 10, 20 and 30 Hz, are those of the stored currents.
    const std::string net =
        ComputationFile("flin", "10 30 3", 3, {"1 0 0", "2 0 0"}, "0 1 2",
                        {"R 1 1 1 0 50 RL1", "R 2 1 2 0 70 RL2", "A 1 1 A1", "A 2 1 A2"});
    ASSERT_EQ(Run(net + "KM W1\r\n0 1 2\r\nmom.mat\r\n14 2 0 0 0 0 0\r\n"), "");
    // A swept sine: the voltages are amplitudes, so the file says sweep and
    // the presentation does not scale them as a spectrum.
    EXPECT_EQ(Result().Get("Svep").ToScalar(), 1);
    const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
    ASSERT_EQ(v.rows(), 3);
    ASSERT_EQ(v.cols(), 2);
    Eigen::Matrix2cd G = Y_;
    // Each load joins its own end to ground and so adds to the diagonal only: 0.03 + 1/50 makes
    // the first term 0.05 + 0.01j.
    G(0, 0) += 1.0 / 50;
    G(1, 1) += 1.0 / 70;
    for (Eigen::Index k = 0; k < 3; ++k) {
        // The data are interpolated between the stored frequencies; the
        // file's first point lies a millionth below 10 Hz.
        const Eigen::Vector2cd I0 = 2.0 * I_.row(k).head(2).transpose();
        const Eigen::Vector2cd want = G.inverse() * I0;
        // The currents double from 10 to 20 Hz, so the shift of 1e-5 Hz in the first point changes
        // them by about one part in a million, well inside the tolerance.
        EXPECT_LT((v.row(k).transpose() - want).norm(), 1e-5 * want.norm()) << k;
    }
    // A transient waveform (code below 9) gives a spectrum: no sweep.
    ASSERT_EQ(Run(net + "KM W1\r\n0 1 2\r\nmom.mat\r\n7 3 0 0 0 0 0\r\n"), "");
    EXPECT_EQ(Result().Get("Svep").ToScalar(), 0);
}

// A run over the frequencies of its generator's file: one row per data point,
// the stored values as they stand, through a divider.
TEST_F(FdatFileTest, FdatRunTakesTheFileFrequencies) {
    // Unevenly spaced on purpose: no evenly stepped axis could give these three frequencies. The
    // axis row of the run holds a mere word, which must not matter.
    Write("gen.txt", "* spectrum\n100 2 0\n250 0 4\n1000 1 1\n");
    ASSERT_EQ(Run(ComputationFile("fdat", "anything", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 16 1 0 0 0 0 0 V1 gen.txt", "R 1 1 2 1 50 R1",
                                   "R 2 1 2 0 50 R2", "A 2 1 A1"})),
              "");
    const matrix::MatVariables r = Result();
    EXPECT_LT((r.Get("f").Real() - Eigen::Vector3d(100, 250, 1000)).norm(), 1e-12);
    EXPECT_EQ(r.Get("Svep").ToScalar(), 1);
    const Eigen::MatrixXcd v = r.Get("Vf").ComplexValues();
    // Two equal resistors halve the stored values: 2 becomes 1, 4j becomes 2j, 1 + j becomes 0.5 +
    // 0.5j.
    EXPECT_LT((v - Eigen::Vector3cd(1, cd(0, 2), cd(0.5, 0.5))).norm(), 1e-12);
    EXPECT_EQ(Run(ComputationFile("fdat", "x", 2, {"1 0 0"}, "0 1",
                                  {"V 1 0 1 1 13 1 0 0 0 0 0 V1", "R 1 1 2 1 50 R1",
                                   "R 2 1 2 0 50 R2", "A 2 1 A1"})),
              "An \"fdat\" analysis needs a generator of type FDAT");
}

// A resistor given by data: 1/z interpolated, 0 Hz from the first real part,
// held above the data.
TEST_F(FdatFileTest, FrequencyDataResistor) {
    // With 1 A into the resistor the voltage is its impedance. At 200 Hz the mean of 0.01 and 0.01
    // − 0.01j is 0.01 − 0.005j, hence 80 + 40j Ω; averaging z itself would give 75 + 25j.
    Write("r.txt", "100 100 0\n300 50 50\n");
    // From 0 Hz the sweep starts a millionth of a step (1e-4 Hz) above it.
    ASSERT_EQ(Run(ComputationFile("flin", "0 400 5", 2, {"1 0 0"}, "0 1",
                                  {"I 1 0 1 1 7 1 0 0 0 0 0 I1", "R 1 1 1 0 -1 Rz r.txt",
                                   "A 1 1 A1"})),
              "");
    const Eigen::MatrixXcd v = Result().Get("Vf").ComplexValues();
    const cd y100 = 0.01, y300 = 1.0 / cd(50, 50);
    const Eigen::VectorXcd want =
        (Eigen::VectorXcd(5) << 1.0 / y100, 1.0 / y100, 2.0 / (y100 + y300), 1.0 / y300,
         1.0 / y300)
            .finished();
    // The tight tolerance holds at the shifted first point too, because the value at 0 Hz and the
    // one at 100 Hz are both 100 Ω.
    EXPECT_LT((v.col(0) - want).norm(), 1e-9);
}

} // namespace
} // namespace yrlapro::test
