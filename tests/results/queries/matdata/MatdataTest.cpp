/*
 * Turns MAT-files into plain number tables and compares the column count and the exact text. Each
 * case is saved to one MAT path, converted to one text path and read back before the next case
 * overwrites it. The tests separate three outcomes: a table with its column count, a return of 0
 * for files that give no table, and a ModuleError for data that contradict themselves. In the last
 * two no text file may appear.
 */
#include "results/queries/matdata/Matdata.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <complex>
#include <unistd.h>

namespace matdata {
namespace {

namespace fs = std::filesystem;
using matrix::MatValue;

// GoogleTest builds a new fixture for each test, and TearDown clears both files, so no test sees a
// table left by another.
class MatdataTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time from sharing files.
        const std::string tag = std::to_string(::getpid());
        mat_ = fs::temp_directory_path() / ("matdata-" + tag + ".mat");
        txt_ = fs::temp_directory_path() / ("matdata-" + tag + ".txt");
    }
    void TearDown() override {
        // Removing a file that does not exist is no error, which matters because the tests of
        // refused input leave no text file.
        fs::remove(mat_);
        fs::remove(txt_);
    }
    std::string Text() {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(txt_, text, error)) << error;
        return text;
    }
    // Gives a 1 x n matrix, the counterpart of ComplexColumn's n x 1, so that the cases can mix
    // orientations of axis and values.
    static MatValue Row(std::initializer_list<double> values) {
        Eigen::MatrixXd m(1, values.size());
        int i = 0;
        for (double x : values)
            m(0, i++) = x;
        return MatValue::Double(m);
    }
    static MatValue ComplexColumn(std::initializer_list<std::complex<double>> values) {
        Eigen::MatrixXcd m(values.size(), 1);
        int i = 0;
        for (auto x : values)
            m(i++, 0) = x;
        return MatValue::Complex(m);
    }
    fs::path mat_, txt_;
};

// Each value is "%13.4e": 13 characters, nothing between columns, no final line end.
TEST_F(MatdataTest, TablesByKindOfFile) {
    struct Case {
        const char* what;
        matrix::MatVariables vars;
        int kol;
        const char* text;
    };
    // The form of the axis decides the columns for frequency data: with a stored f the value 3+4i
    // becomes its magnitude 5, while with nf and fmax it is kept as 3 and 4. Impedance keeps both
    // parts even with a stored axis. An axis made from count and end includes both ends: nt 3 and
    // tmax 2e-6 give 0, 1e-6 and 2e-6.
    const Case cases[] = {
        {"time data with its axis (row or column alike)",
         {{"typ", MatValue::Text("Tdata")},
          {"t", Row({0, 1e-6})},
          {"U0", ComplexColumn({1, -2.5})}},
         2,
         "   0.0000e+00   1.0000e+00\n"
         "   1.0000e-06  -2.5000e+00"},
        {"time data from count and end",
         {{"typ", MatValue::Text("tid")},
          {"nt", MatValue::Scalar(3)},
          {"tmax", MatValue::Scalar(2e-6)},
          {"U0", Row({0, 5, 0})}},
         2,
         "   0.0000e+00   0.0000e+00\n"
         "   1.0000e-06   5.0000e+00\n"
         "   2.0000e-06   0.0000e+00"},
        {"frequency data with a stored axis give the magnitude",
         {{"typ", MatValue::Text("FDAT")},
          {"f", Row({0, 1e6})},
          {"U0", ComplexColumn({{3, 4}, {0, -2}})}},
         2,
         "   0.0000e+00   5.0000e+00\n"
         "   1.0000e+06   2.0000e+00"},
        {"frequency data from count and end give real and imaginary parts",
         {{"typ", MatValue::Text("fdata")},
          {"nf", MatValue::Scalar(2)},
          {"fmax", MatValue::Scalar(1e8)},
          {"U0", ComplexColumn({{3, 4}, {0, -2}})}},
         3,
         "   0.0000e+00   3.0000e+00   4.0000e+00\n"
         "   1.0000e+08   0.0000e+00  -2.0000e+00"},
        {"impedance with a stored axis keeps three columns",
         {{"typ", MatValue::Text("Zdata")}, {"f", Row({50})}, {"Z", ComplexColumn({{50, -12.5}})}},
         3,
         "   5.0000e+01   5.0000e+01  -1.2500e+01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        matrix::SaveMat(mat_, c.vars, matrix::MatSaveMode::Write);
        // The return value is the number of columns, the axis included.
        EXPECT_EQ(mlfMatdata(mat_, txt_), c.kol);
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(MatdataTest, OtherKindsAndMissingAxesWriteNothing) {
    // The first two are kinds without a table. The last two have values but no complete axis: nt
    // without tmax, and neither f nor nf with fmax.
    const matrix::MatVariables cases[] = {
        {{"typ", MatValue::Text("Ekvivalent")}, {"nP", MatValue::Scalar(2)}},
        {{"typ", MatValue::Text("Resultat")}},
        {{"typ", MatValue::Text("Tdata")}, {"U0", Row({1, 2})}, {"nt", MatValue::Scalar(2)}},
        {{"typ", MatValue::Text("FDAT")}, {"U0", Row({1, 2})}},
    };
    for (const auto& vars : cases) {
        matrix::SaveMat(mat_, vars, matrix::MatSaveMode::Write);
        EXPECT_EQ(mlfMatdata(mat_, txt_), 0);
        // Meaningful only because no case in this test writes a table; one that did would leave
        // its file for the cases after it.
        EXPECT_FALSE(fs::exists(txt_));
    }
}

TEST_F(MatdataTest, MissingValuesAndUnequalLengthsAreErrors) {
    // In order: an axis without values, an impedance file with U0 but no Z, three frequencies for
    // two values, a negative count, and a count of 1e12 for a single value.
    const matrix::MatVariables cases[] = {
        {{"typ", MatValue::Text("Tdata")}, {"t", Row({0, 1})}},
        {{"typ", MatValue::Text("Zdata")}, {"f", Row({0, 1})}, {"U0", Row({1, 2})}},
        {{"typ", MatValue::Text("FDAT")}, {"f", Row({0, 1, 2})}, {"U0", Row({1, 2})}},
        {{"typ", MatValue::Text("Tdata")},
         {"nt", MatValue::Scalar(-4)},
         {"tmax", MatValue::Scalar(1)},
         {"U0", Row({1})}},
        {{"typ", MatValue::Text("FDAT")},
         {"nf", MatValue::Scalar(1e12)},
         {"fmax", MatValue::Scalar(1)},
         {"U0", Row({1})}},
    };
    for (const auto& vars : cases) {
        matrix::SaveMat(mat_, vars, matrix::MatSaveMode::Write);
        EXPECT_THROW(mlfMatdata(mat_, txt_), matrix::ModuleError);
        // The refusal must come before the output is opened, or an empty or half-written table
        // would remain.
        EXPECT_FALSE(fs::exists(txt_));
    }
}

} // namespace
} // namespace matdata
