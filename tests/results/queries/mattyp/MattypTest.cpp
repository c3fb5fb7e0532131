/*
 * Checks the number that stands for each kind of MAT-file, first from the type text alone and then
 * through files on disk. Unknown kinds and unreadable files share the answer -1, so a caller
 * cannot tell them apart by the code.
 */
#include "results/queries/mattyp/Mattyp.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace mattyp {
namespace {

namespace fs = std::filesystem;

TEST(MattypTest, CodesOfTheKinds) {
    struct Case {
        const char* typ;
        int code;
    };
    // Upper and lower case give the same code for FDATA and fdata. FDTD shares 5 with Resultat,
    // while the shorter FD is unknown.
    const Case cases[] = {{"Ekvivalent", 0}, {"Equivalent", 0}, {"Filter", 1}, {"Tdata", 2},
                          {"FDATA", 3},      {"fdata", 3},      {"Zdata", 4},  {"Resultat", 5},
                          {"Krets", 6},      {"MoM", 7},        {"FDTD", 5},   {"FD", -1},
                          {"Xyz", -1},       {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TypeCode(c.typ), c.code) << c.typ;
}

TEST(MattypTest, FilesOfEveryKind) {
    const fs::path dir = fs::temp_directory_path() / ("mattyp-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    matrix::SaveMat(dir / "r.mat", {{"typ", matrix::MatValue::Text("Resultat")}},
                    matrix::MatSaveMode::Write);
    // A numeric typ is handed back as it is, without rounding: 7.9 stays 7.9.
    matrix::SaveMat(dir / "n.mat", {{"typ", matrix::MatValue::Scalar(7.9)}},
                    matrix::MatSaveMode::Write);
    matrix::SaveMat(dir / "none.mat", {{"x", matrix::MatValue::Scalar(1)}},
                    matrix::MatSaveMode::Write);
    // Asserted so that the -1 below comes from a file with wrong contents and not from a missing
    // one.
    ASSERT_EQ(base::WriteFileAtomic(dir / "text.mat", "not a matrix file"), "");
    EXPECT_EQ(mlfMattyp(dir / "r.mat"), 5);
    EXPECT_EQ(mlfMattyp(dir / "n.mat"), 7.9);
    EXPECT_EQ(mlfMattyp(dir / "none.mat"), -1);
    EXPECT_EQ(mlfMattyp(dir / "text.mat"), -1);
    EXPECT_EQ(mlfMattyp(dir / "missing.mat"), -1);
    fs::remove_all(dir);
}

} // namespace
} // namespace mattyp
