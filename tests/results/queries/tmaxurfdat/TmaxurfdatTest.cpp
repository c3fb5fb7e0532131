/*
 * Checks the time window derived from frequency data, for MAT-files and for column text files. A
 * spectrum with evenly spaced points is judged by its time signal, while a stored axis is judged
 * by the spacing of its frequencies. Data that allow no window give 0, whereas unreadable files,
 * uneven rows and files of another kind throw ModuleError. Each test writes its inputs to a folder
 * that is removed afterwards.
 */
#include "results/queries/tmaxurfdat/Tmaxurfdat.h"
#include "platform/base/Files.h"
#include "platform/matrix/Fft.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tmaxurfdat {
namespace {

namespace fs = std::filesystem;

class TmaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps parallel test processes apart; within one process the tests
        // share the name, one after another.
        dir_ = fs::temp_directory_path() / ("tmaxurfdat-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// One-sided spectrum of 65 points of a 128-sample signal: 1 at sample 1,
// -0.3 at sample 40 and 0.03 at sample 80 (0-based).
Eigen::MatrixXcd Spectrum(double sign) {
    // The signal is real, so its 128-point spectrum is conjugate symmetric and the first 128/2 + 1
    // = 65 points hold all of it.
    Eigen::VectorXd x = Eigen::VectorXd::Zero(128);
    x(1) = sign;
    x(40) = -0.3 * sign;
    x(80) = 0.03 * sign;
    const Eigen::VectorXcd X = matrix::fft(x);
    // Stored as a row of 65 values, to match the nf of 65 that the test saves beside it.
    return X.head(65).transpose();
}

TEST_F(TmaxTest, SpectrumWindowIgnoresTheSign) {
    // Limit 1/20: the last sample reaching it is sample 40, so a = 40 and
    // tmax = 3·t(40) = 3·39·dt with dt = 1 µs / 127.
    const double want = 3 * 39 * (1e-6 / 127);
    // The limit follows the size of the peak: 1/20 of 1 is 0.05, which 0.3 reaches and 0.03 does
    // not, whichever sign the signal has.
    for (double sign : {1.0, -1.0}) {
        const fs::path f = dir_ / "fd.mat";
        matrix::SaveMat(f,
                        {{"typ", matrix::MatValue::Text("FDATA")},
                         {"U0", matrix::MatValue::Complex(Spectrum(sign))},
                         {"nf", matrix::MatValue::Scalar(65)},
                         {"fmax", matrix::MatValue::Scalar(64e6)}},
                        matrix::MatSaveMode::Write);
        EXPECT_NEAR(mlfTmaxurfdat(f), want, want * 1e-9) << sign;
    }
}

TEST_F(TmaxTest, DataWithoutAWindowGiveZero) {
    const fs::path f = dir_ / "fd.mat";
    // A single frequency has no step to take an inverse of.
    matrix::SaveMat(f,
                    {{"typ", matrix::MatValue::Text("FDATA")},
                     {"U0", matrix::MatValue::Complex(Eigen::MatrixXcd::Ones(1, 1))},
                     {"nf", matrix::MatValue::Scalar(1)},
                     {"fmax", matrix::MatValue::Scalar(1e6)}},
                    matrix::MatSaveMode::Write);
    EXPECT_EQ(mlfTmaxurfdat(f), 0.0);
    Eigen::MatrixXd axis(1, 3);
    // The axis falls from 3 to 2 MHz at its end, so it has no usable spacing and gives 0 instead
    // of an error.
    axis << 1e6, 3e6, 2e6;
    matrix::SaveMat(f,
                    {{"typ", matrix::MatValue::Text("FDATA")},
                     {"U0", matrix::MatValue::Double(axis)},
                     {"f", matrix::MatValue::Double(axis)}},
                    matrix::MatSaveMode::Write);
    EXPECT_EQ(mlfTmaxurfdat(f), 0.0);
    // Now the axis rises, with steps of 2 and 0.5 MHz; the smaller gives 1 / 0.5 MHz = 2 µs.
    axis << 1e6, 3e6, 3.5e6;
    matrix::SaveMat(f,
                    {{"typ", matrix::MatValue::Text("FDATA")},
                     {"U0", matrix::MatValue::Double(axis)},
                     {"f", matrix::MatValue::Double(axis)}},
                    matrix::MatSaveMode::Write);
    EXPECT_NEAR(mlfTmaxurfdat(f), 2e-6, 1e-18);
}

TEST_F(TmaxTest, TextFilesAndTheirFaults) {
    const fs::path f = dir_ / "data.txt";
    // The starred line and the blank lines, even those between rows, do not count, and both spaces
    // and commas separate values. The steps are 1 and 2 MHz, so the smaller gives 1 µs; the last
    // step would have given 0.5 µs.
    ASSERT_EQ(base::WriteFileAtomic(f, "* notes\n\n1e6 0 0\n2e6,1,0\n\n4e6 1 1\n"), "");
    EXPECT_NEAR(mlfTmaxurfdat(f), 1e-6, 1e-18);
    // The second row has two values where the first has three.
    ASSERT_EQ(base::WriteFileAtomic(f, "1e6 0 0\n2e6 1\n"), "");
    EXPECT_THROW(mlfTmaxurfdat(f), matrix::ModuleError);
    // A file that cannot be read, or is no regular file, is named with the reason.
    const std::pair<fs::path, std::string> unreadable[] = {
        {dir_ / "missing.txt", "No such file or directory"},
        {"/dev/zero", "it is not a regular file"},
    };
    // /dev/zero never ends, so it must be refused by its kind before any attempt to read it whole.
    // The cases use try and catch because the message is compared too.
    for (const auto& [file, reason] : unreadable) {
        try {
            mlfTmaxurfdat(file);
            // Reached only when nothing was thrown, which would otherwise pass in silence.
            ADD_FAILURE() << file;
        } catch (const matrix::ModuleError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Filen " + file.string() + " kunde inte öppnas: " + reason);
        }
    }
    // Time data are a valid kind elsewhere, but they are no frequency data and are refused here.
    matrix::SaveMat(dir_ / "t.mat", {{"typ", matrix::MatValue::Text("Tdata")}},
                    matrix::MatSaveMode::Write);
    EXPECT_THROW(mlfTmaxurfdat(dir_ / "t.mat"), matrix::ModuleError);
}

} // namespace
} // namespace tmaxurfdat
