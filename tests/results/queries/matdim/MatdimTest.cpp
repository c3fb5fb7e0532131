/*
 * Saves one small MAT-file per kind and compares the three sizes read from it: node count, number
 * of points, and the end of the time or frequency axis. Every case overwrites the same file, which
 * is removed at the end.
 */
#include "results/queries/matdim/Matdim.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace matdim {
namespace {

namespace fs = std::filesystem;
using matrix::MatValue;

TEST(MatdimTest, SizesByKind) {
    const fs::path f =
        fs::temp_directory_path() / ("matdim-" + std::to_string(::getpid()) + ".mat");
    Eigen::MatrixXd axis(1, 4);
    axis << 0, 1e6, 2e6, 5e6;
    struct Case {
        const char* what;
        matrix::MatVariables vars;
        std::array<double, 3> size;
    };
    // With an empty nf the sizes come from the axis f: its four points give 4 and its last value
    // gives 5e6. A result file has no such sizes and gives zeros.
    const Case cases[] = {
        {"equivalent with count and end",
         {{"typ", MatValue::Text("Ekvivalent")},
          {"nP", MatValue::Scalar(3)},
          {"nf", MatValue::Scalar(101)},
          {"fmax", MatValue::Scalar(1e8)}},
         {3, 101, 1e8}},
        {"frequency data with an axis",
         {{"typ", MatValue::Text("FDATA")},
          {"nP", MatValue::Scalar(1)},
          {"nf", MatValue::Double(Eigen::MatrixXd(0, 0))},
          {"f", MatValue::Double(axis)}},
         {1, 4, 5e6}},
        {"time data",
         {{"typ", MatValue::Text("Tdata")},
          {"nP", MatValue::Scalar(1)},
          {"nt", MatValue::Scalar(11)},
          {"tmax", MatValue::Scalar(1e-6)}},
         {1, 11, 1e-6}},
        {"a result", {{"typ", MatValue::Text("Resultat")}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        matrix::SaveMat(f, c.vars, matrix::MatSaveMode::Write);
        EXPECT_EQ(mlfMatdim(f), c.size) << c.what;
    }
    // Zdata without nf, fmax or f should have an axis but lacks one, so it throws where the result
    // file gave zeros.
    matrix::SaveMat(f, {{"typ", MatValue::Text("Zdata")}, {"nP", MatValue::Scalar(2)}},
                    matrix::MatSaveMode::Write);
    EXPECT_THROW(mlfMatdim(f), matrix::ModuleError);
    fs::remove(f);
}

} // namespace
} // namespace matdim
