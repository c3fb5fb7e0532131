// Frequency data files: the reader, FDAT sources and resistors given as data.
#include "RunCircuit.h"

#include "circuit/somnaber/FrequencyData.h"
#include "tests/support/LastLineCases.h"

#include <complex>

namespace somnaber::test {
namespace {

using cd = std::complex<double>;

// Tests lasFDAT, which turns a data file into frequencies f and complex values z, first directly
// on text and MAT files and then through whole runs whose sources or resistors take their values
// from such files. Direct calls report trouble by throwing ModuleError, while runs return it as a
// string that is empty on success. A data file named in a circuit is found in the test's own
// folder, so it has to be written before Run. Expected voltages come from small dividers worked
// out by hand.
class FrequencyDataFiles : public CircuitRun {};

TEST_F(FrequencyDataFiles, TextWithHeaderCommasAndLaterComments) {
    // Comment and blank lines may stand between data rows, and commas count as separators just as
    // blanks do.
    const FrequencyData d = lasFDAT(Write("z.dat", "* impedance\n\n* f re im\n"
                                                   "0 1 0\n100, 2, -1\n\n* a note\n200 3 0.5\n"));
    ASSERT_EQ(d.f.size(), 3);
    EXPECT_EQ(d.f, Eigen::Vector3d(0, 100, 200));
    EXPECT_EQ(d.z(1, 0), cd(2, -1));
    EXPECT_EQ(d.z(2, 0), cd(3, 0.5));
    // A file with nothing but comments is no error: it gives zero frequencies.
    EXPECT_EQ(lasFDAT(Write("empty.dat", "* nothing\n*\n")).f.size(), 0);
}

// Without its last line end, as hand-made files end: whole, the file reads as
// the ended one; a number short or a field that is no number, it is refused
// naming the file and that line.
TEST_F(FrequencyDataFiles, LastLineWithoutItsLineEnd) {
    const std::string whole = "* f re im\n0 1 0\n100 2 -1\n200 3 0.5\n";
    // The reference must be read before the loop, because each case overwrites the same z.dat.
    const FrequencyData ended = lasFDAT(Write("z.dat", whole));
    for (const lastline::Case& c : lastline::Cases(whole)) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
        const fs::path file = Write("z.dat", c.text);
        std::string error;
        FrequencyData d;
        try {
            d = lasFDAT(file);
        } catch (const matrix::ModuleError& e) {
            error = e.what();
        }
        if (c.expect == lastline::Expect::Reads) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(d.f, ended.f);
            EXPECT_EQ(d.z, ended.z);
        } else {
            EXPECT_NE(error.find(file.string() + ", line 4: "), std::string::npos) << error;
        }
    }
}

TEST_F(FrequencyDataFiles, MatWithCountAndTopOrWithFrequencies) {
    const fs::path a = dir_ / "a.mat", b = dir_ / "b.dat";
    matrix::SaveMat(a, {{"z", matrix::MatValue::Complex(Eigen::Vector4cd(1, 2, cd(0, 1), 4))},
                        {"nf", matrix::MatValue::Scalar(4)}, {"fmax", matrix::MatValue::Scalar(300)}},
                    matrix::MatSaveMode::Write);
    const FrequencyData da = lasFDAT(a);
    // With a count and a top frequency the points are spread evenly from 0: 300/(4 − 1) gives
    // steps of 100 Hz.
    EXPECT_EQ(da.f, Eigen::Vector4d(0, 100, 200, 300));
    EXPECT_EQ(da.z(2, 0), cd(0, 1));
    // Any extension: the contents decide.
    matrix::SaveMat(b, {{"z", matrix::MatValue::Double(Eigen::Vector2d(5, 6))},
                        {"nf", matrix::MatValue()}, {"f", matrix::MatValue::Double(Eigen::Vector2d(10, 20))}},
                    matrix::MatSaveMode::Write);
    // Here nf is present but empty, and the frequencies are taken from f as listed.
    EXPECT_EQ(lasFDAT(b).f, Eigen::Vector2d(10, 20));
}

// The message is a fragment to be found in the error text, not the whole of it.
struct BadFile {
    const char* name;
    std::string text;
    std::string message;
};

class BadFrequencyData : public CircuitRun, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFrequencyData, NamesFileAndLine) {
    const fs::path p = Write("bad.dat", GetParam().text);
    try {
        lasFDAT(p);
        // Without this line the test would pass when the reader accepts the bad file and throws
        // nothing.
        FAIL() << "read";
    } catch (const matrix::ModuleError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFrequencyData,
    ::testing::Values(BadFile{"TwoNumbers", "*\n0 1 0\n100 2\n", "bad.dat, line 3: 2 numbers"},
                      BadFile{"Expression", "0 1 0\n1e2 2*1 0\n", "line 2: \"2*1\" is not a number"},
                      BadFile{"MatWithoutValues", std::string("MATLAB 5.0 MAT-file") + std::string(120, ' '),
                              "bad.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrequencyDataFiles, MissingFileIsNamed) {
    try {
        lasFDAT(dir_ / "none.dat");
        FAIL() << "read";
    } catch (const matrix::ModuleError& e) {
        EXPECT_EQ(std::string(e.what()), "Filen " + (dir_ / "none.dat").string() + " kunde inte öppnas");
    }
}

TEST_F(FrequencyDataFiles, ResistorFromDataInASweep) {
    // Z(f) = 50 + j·f/100 is linear in f, so interpolation is exact: v(R2) = 10/(10 + Z).
    Write("z data.dat", "* Z\n0 50 0\n1000 50 10\n2000 50 20\n");
    // The impedance comes wholly from the file; the −50 on R1's row has no part in the expected
    // voltage. Of the five frequencies, 500 and 1500 Hz lie between data points and test the
    // interpolation.
    ASSERT_EQ(Run("EN\nflin 0 2000 5\nV 0 0 0 1 7 1 0 0 0 0 0 V1\nR 0 1 1 1 -50 R1 'z data.dat'\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    for (Index k = 0; k < 5; ++k) {
        // A sweep starting at 0 is solved at a millionth of its step instead, here 5e-4 Hz, and
        // the expected value has to use the same frequency.
        const double f = k == 0 ? 1e-6 * 500 : 500.0 * double(k);
        EXPECT_NEAR(std::abs(v(k, 0) - 10.0 / (10.0 + cd(50, f / 100))), 0, 1e-12) << k;
    }
}

TEST_F(FrequencyDataFiles, FdatAnalysisTakesTheFirstFileAsItStandsAndInterpolatesOthers) {
    Write("v.dat", "100 1 0\n200 2 1\n300 0.5 -1\n");
    Write("i.dat", "0 0 0\n1000 0.01 0\n"); // 1e-5·f A, linear
    // V1's file sets the frequencies of the run. The current file has points only at 0 and 1000
    // Hz, so its values at 100, 200 and 300 Hz are interpolated.
    ASSERT_EQ(Run("EN\nfdat\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'v.dat'\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nI 1 0 1 1 16 1 0 0 0 0 0 I1 'i.dat'\nv(R2)\n"),
              "");
    EXPECT_EQ(Real("f"), Eigen::Vector3d(100, 200, 300));
    EXPECT_EQ(Result().Get("Svep").ToScalar(), 1);
    const Eigen::MatrixXcd v = Cplx("VIf");
    const cd V[] = {1, cd(2, 1), cd(0.5, -1)};
    for (Index k = 0; k < 3; ++k) {
        const double I = 1e-5 * 100 * double(k + 1);
        EXPECT_NEAR(std::abs(v(k, 0) - (0.5 * V[k] + 5.0 * I)), 0, 1e-12) << k;
    }
}

TEST_F(FrequencyDataFiles, SourceAboveItsDataFallsToZeroAtTheTopFrequency) {
    // 1 V flat to 1 kHz, then a straight line to 0 at the highest analysis
    // frequency (2 kHz): 0.5 V at 1.5 kHz, halved by the divider.
    Write("v.dat", "0 1 0\n1000 1 0\n");
    ASSERT_EQ(Run("EN\nflist 500 1000 1500 2000\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'v.dat'\n"
                  "R 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n"),
              "");
    const Eigen::MatrixXcd v = Cplx("VIf");
    // The slope hangs on the highest listed frequency: with 3000 Hz added, the source at 1500 Hz
    // would be 0.75 V and the wanted value 0.375.
    const double want[] = {0.5, 0.5, 0.25, 0};
    for (Index k = 0; k < 4; ++k)
        EXPECT_NEAR(std::abs(v(k, 0) - want[k]), 0, 1e-12) << k;
}

TEST_F(FrequencyDataFiles, SourceOfFrequencyDataHasNoWaveform) {
    Write("v.dat", "0 1 0\n1000 1 0\n");
    // The same source and divider solve in a frequency run; only the tid line differs, and it asks
    // for values over time that the data cannot give.
    EXPECT_EQ(Run("EN\ntid 1e-3 11\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'v.dat'\n"
                  "R 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n"),
              "Function not implemented");
}

TEST_F(FrequencyDataFiles, SweepBelowTheDataIsRefused) {
    Write("v.dat", "10 1 0\n200 2 0\n300 3 0\n");
    // Only 5 Hz lies outside the data, which starts at 10 Hz. Unlike a frequency above the data,
    // one below it stops the run, and the error names both file and frequency.
    const std::string error = Run("EN\nflist 5 100\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'v.dat'\n"
                                  "R 0 1 1 1 10 R1\nR 1 0 1 1 10 R2\nv(R2)\n");
    EXPECT_NE(error.find("v.dat"), std::string::npos) << error;
    EXPECT_NE(error.find(" 5 Hz"), std::string::npos) << error;
}

TEST_F(FrequencyDataFiles, WindowsLineEndsAndBackslashesInTheDataPath) {
    fs::create_directories(dir_ / "sub dir");
    Write("sub dir/v.dat", "* V\r\n100 1 0\r\n200 2 1\r\n");
    // The carriage returns must not cling to the last field of a line, and the backslash must lead
    // to the file written above with a forward slash.
    ASSERT_EQ(Run("EN\r\nfdat\r\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'sub dir\\v.dat'\r\nR 0 1 1 1 10 R1\r\n"
                  "R 1 0 1 1 10 R2\r\nv(R2)\r\n"),
              "");
    EXPECT_EQ(Real("f"), Eigen::Vector2d(100, 200));
    const Eigen::MatrixXcd v = Cplx("VIf");
    EXPECT_NEAR(std::abs(v(0, 0) - 0.5), 0, 1e-12);
    EXPECT_NEAR(std::abs(v(1, 0) - cd(1, 0.5)), 0, 1e-12);
}

TEST_F(FrequencyDataFiles, SwedishRunNamesTheDataLineInSwedish) {
    Write("v.dat", "* V\n100 1 0\n200 2\n");
    // The SV line selects the language of the reader's error too. The whole text is compared,
    // including the full path and the line number, in which the comment line counts.
    EXPECT_EQ(Run("SV\nfdat\nV 0 0 0 1 16 1 0 0 0 0 0 V1 'v.dat'\nR 0 1 1 1 10 R1\n"
                  "R 1 0 1 1 10 R2\nv(R2)\n"),
              "Frekvensdata " + (dir_ / "v.dat").string() +
                  ", rad 3: 2 tal där frekvens, realdel och imaginärdel hör hemma");
}

} // namespace
} // namespace somnaber::test
