/*
 * Checks saving, loading and updating of MAT-files, from the values down to the bytes. Values go
 * through SaveMat and LoadMat and are compared whole, while Python scripts and a libmatio writer
 * serve as independent readers and writers. Other tests build files by hand from raw elements, cut
 * or damage them, or make a save fail, and expect a ModuleError and an untouched old file. The
 * hand-made files are written with the machine's own byte order, which has to be little-endian.
 * Tests on files share a fixture that gives each its own temporary directory.
 */
#include "platform/matrix/MatFile.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatScan.h"
#include "platform/matrix/Module.h"
#include "tests/platform/matrix/MatioReference.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

namespace matrix {
// Readable values in failure messages.
void PrintTo(const MatValue& value, std::ostream* os) {
    *os << value.Describe();
}
} // namespace matrix

namespace {

namespace fs = std::filesystem;
using matrix::LoadMat;
using matrix::MatKind;
using matrix::MatSaveMode;
using matrix::MatValue;
using matrix::MatVariables;
using matrix::ModuleError;
using matrix::SaveMat;
using Names = std::vector<std::string>;

// YRLA_SOURCE_DIR has to be a string literal set by the build, since it is joined to the next
// literal at compile time.
const std::string kScriptDir = YRLA_SOURCE_DIR "/tests/platform/matrix/";

// Every test gets a fresh directory, so tests can reuse file names and count the files that a save
// leaves behind.
class MatFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "matfile-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so it needs a writable string, and the
        // real name is known only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A failed read is reported without ending the test: the fatal ASSERT macros need a function
    // that returns void, and this one returns the data.
    static std::string Bytes(const fs::path& path) {
        std::string data, error;
        EXPECT_TRUE(base::ReadFile(path, data, error)) << error;
        return data;
    }
    // Plain write without fsync: the damaged-file tests write thousands of files.
    static void PutBytes(const fs::path& path, std::string_view data) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), f), data.size());
        ASSERT_EQ(std::fclose(f), 0);
    }
    // Runs one of the Python scripts beside this test; true when it exits with 0.
    static bool Python(const std::string& script, const std::string& args) {
        // The script path is quoted here, but args goes to the shell as it is. Callers quote their
        // own paths, and can add options or a redirection.
        const std::string command = "/usr/bin/python3 '" + kScriptDir + script + "' " + args;
        const int status = std::system(command.c_str());
        // system returns -1 when no child could be started and a wait status otherwise, so the
        // exit code may be read only once WIFEXITED holds. A script killed by a signal counts as a
        // failure.
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Turns the expected exception into text that can be searched. Only ModuleError is caught, so
    // another exception type still fails the test, and the text for no error contains none of the
    // parts the tests look for.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const ModuleError& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path dir_;
};

// The variables of the round trip: each kind the modules write, with texts
// that are not ASCII and an array of three dimensions.
MatVariables RoundTripVariables() {
    Eigen::Matrix2cd base;
    // The comma form fills row by row: 1+i and 2-i above, 0.5i and -3 below.
    base << std::complex<double>(1, 1), std::complex<double>(2, -1), //
        std::complex<double>(0, 0.5), std::complex<double>(-3, 0);
    // The three 2 by 2 pages lie side by side, page k in columns 2k and 2k+1. That is already the
    // column order of a 2 by 2 by 3 array, so Reshaped only has to change the dimensions.
    Eigen::MatrixXcd z(2, 6);
    for (int k = 0; k < 3; ++k)
        z.block(0, 2 * k, 2, 2) = double(k + 1) * base;
    Eigen::Matrix2d zc;
    zc << 50, 10, 10, 50;
    Eigen::Array<bool, 3, 1> mask(true, false, true);
    return {
        {"typ", MatValue::Text("Resultatfil från simulering i YRLA")},
        {"Z", MatValue::Complex(z).Reshaped({2, 2, 3})},
        {"mask", MatValue::Logical(mask)},
        {"info", MatValue::CellRow({MatValue::Scalar(2.5), MatValue::Text("Åska"), MatValue(),
                                    MatValue::Double(Eigen::RowVector3d(1, 2, 3))})},
        {"rec", MatValue::Record(
                    {{"name", MatValue::Text("kabel")},
                     {"N", MatValue::Scalar(3)},
                     {"Zc", MatValue::Double(zc)},
                     {"notes", MatValue::CellRow({MatValue::Text("a"), MatValue::Text("bc")})}})},
        {"empty", MatValue()},
        {"rows", MatValue::CharMatrix({"ab", "cde"})},
    };
}

void ExpectSameVariables(const MatVariables& got, const MatVariables& want) {
    // The order of the names counts too. This is fatal because the loop below would otherwise ask
    // for variables that were not loaded.
    ASSERT_EQ(got.Names(), want.Names());
    for (const auto& [name, value] : want) {
        SCOPED_TRACE(name);
        EXPECT_EQ(got.Get(name), value);
    }
}

TEST_F(MatFileTest, RoundTripKeepsEveryKindExactly) {
    const fs::path path = dir_ / "round.mat";
    const MatVariables written = RoundTripVariables();
    SaveMat(path, written, MatSaveMode::Write);
    const MatVariables read = LoadMat(path);
    ExpectSameVariables(read, written);

    // Spot checks through the accessors, so that equality is not all we rely on.
    EXPECT_EQ(read.Get("typ").Text(), "Resultatfil från simulering i YRLA");
    // Columns count characters, not bytes: the text has 34 characters but takes 35 bytes in UTF-8,
    // where å needs two.
    EXPECT_EQ(read.Get("typ").Cols(), 34);
    const MatValue& z = read.Get("Z");
    EXPECT_EQ(z.Dimensions(), (MatValue::Dims{2, 2, 3}));
    // Column 2 * 2 + 0 is the first column of the third page, which holds three times the base
    // matrix: 3 · 0.5i = 1.5i.
    EXPECT_EQ(z.ComplexValues()(1, 2 * 2 + 0), 3.0 * std::complex<double>(0, 0.5)); // Z(2,1,3)
    EXPECT_EQ(read.Get("mask").Kind(), MatKind::Logical);
    EXPECT_EQ(read.Get("mask").Real().col(0), Eigen::Vector3d(1, 0, 1));
    EXPECT_EQ(read.Get("info").Item(1).Text(), "Åska");
    EXPECT_TRUE(read.Get("info").Item(2).IsEmpty());
    EXPECT_EQ(read.Get("rec").FieldNames(), (Names{"name", "N", "Zc", "notes"}));
    EXPECT_EQ(read.Get("rec").Field("N").ToScalar(), 3.0);
    // The rows of a char matrix share one width, so "ab" comes back padded with a blank to the
    // length of "cde".
    EXPECT_EQ(read.Get("rows").TextRows(), (Names{"ab ", "cde"}));
    EXPECT_EQ(read.Get("empty").Dimensions(), (MatValue::Dims{0, 0}));
}

TEST_F(MatFileTest, EmptyAndUnusualValuesRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    // Shapes matter here as much as contents: arrays with no elements in one direction only, a
    // record without fields and a struct without records must not all collapse to the same empty
    // value. For "special" to pass, the comparison of values has to accept NaN as equal to NaN.
    const MatVariables written = {
        {"noFields", MatValue::Record({})},
        {"records", MatValue::Struct({"a", "b"}, {{MatValue::Scalar(1), MatValue::Text("x")},
                                                  {MatValue(), MatValue::CellRow({})}})},
        {"noRecords", MatValue::Struct({"a"}, {})},
        {"emptyCell", MatValue::Cell(2, 0, {})},
        {"emptyMask", MatValue::Logical(Eigen::MatrixXd(0, 3))},
        {"emptyComplex", MatValue::Complex(Eigen::MatrixXcd(3, 0))},
        {"blankRows", MatValue::CharMatrix({"", ""})},
        {"nested", MatValue::CellRow({MatValue::Record(
                       {{"q", MatValue::CellRow({MatValue::Text("ÅÄÖ \U0001D400")})}})})},
        {"special", MatValue::Double(Eigen::RowVector4d(std::nan(""), inf, -inf, -0.0))},
    };
    const fs::path path = dir_ / "edge.mat";
    SaveMat(path, written, MatSaveMode::Write);
    const MatVariables read = LoadMat(path);
    ExpectSameVariables(read, written);
    // Two blank rows stay two rows of width 0 and do not become a 0 by 0 array.
    EXPECT_EQ(read.Get("blankRows").Dimensions(), (MatValue::Dims{2, 0}));
    // -0.0 == 0.0 is true, so the comparison above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(read.Get("special").Real()(0, 3)));
    // A character outside the 16-bit range takes two columns and comes back whole.
    const MatValue& inner = read.Get("nested").Item(0).Field("q").Item(0);
    // Three letters and a blank take one column each, the last character two: 4 + 2 = 6.
    EXPECT_EQ(inner.Cols(), 6);
    EXPECT_EQ(inner.Text(), "ÅÄÖ \U0001D400");
}

// One data element of a level 5 file (little-endian), padded to 8 bytes.
std::string Element(uint32_t type, std::string_view data) {
    // The size in the tag is that of the data alone; the padding added below is not counted. Data
    // of 13 bytes get 3 bytes of padding, and data of 16 or 0 bytes get none.
    const uint32_t tag[2] = {type, uint32_t(data.size())};
    std::string out(reinterpret_cast<const char*>(tag), 8);
    out += data;
    out.append((8 - data.size() % 8) % 8, '\0');
    return out;
}

// Copies each word as it lies in memory, without a tag, so it can serve both as contents for
// Element and as a tag written by hand.
std::string Words(std::initializer_list<int32_t> words) {
    std::string out;
    for (int32_t w : words)
        out.append(reinterpret_cast<const char*>(&w), 4);
    return out;
}

TEST_F(MatFileTest, ElementsStoredWithoutContentsReadAsEmpty) {
    // Writers may store [] inside a cell or struct as a bare matrix tag.
    const std::string bare = Words({14, 0});
    // A cell named "c" with two items: first the bare tag, then a complete matrix element holding
    // a single zero. The second item shows that the reader steps over just the 8 bytes of the bare
    // tag and finds what follows.
    const std::string cell = Element(6, Words({1, 0})) + Element(5, Words({1, 2})) +
                             Element(1, "c") + bare +
                             Element(14, Element(6, Words({6, 0})) + Element(5, Words({1, 1})) +
                                             Element(1, "") + Element(9, Words({0, 0})));
    // A struct named "s" with one field. The word 0x00040005 is a tag in short form, with the
    // length 4 in its upper half and the type 5 in its lower half, followed at once by the value
    // 8: the width of each stored field name. The name "f" is therefore filled up to 8 bytes.
    const std::string record = Element(6, Words({2, 0})) + Element(5, Words({1, 1})) +
                               Element(1, "s") + Words({0x00040005, 8}) +
                               Element(1, std::string("f\0\0\0\0\0\0\0", 8)) + bare;
    std::string header(116, ' ');
    // In memory the word reads 00 01 'I' 'M', the version and byte order mark that end the header:
    // 116 + 8 + 4 = 128 bytes.
    header += std::string(8, ' ') + Words({0x4D490100}).substr(0, 4);
    const fs::path path = dir_ / "bare.mat";
    PutBytes(path, header + Element(14, cell) + Element(14, record));

    const MatVariables read = LoadMat(path);
    // The bare tags come back as the ordinary 0 by 0 value, the same as an empty array written in
    // full.
    EXPECT_EQ(read.Get("c"), MatValue::CellRow({MatValue(), MatValue::Scalar(0)}));
    EXPECT_EQ(read.Get("s"), MatValue::Record({{"f", MatValue()}}));
}

TEST_F(MatFileTest, ScipyReadsWhatWeWrite) {
    const fs::path path = dir_ / "ours.mat";
    SaveMat(path, RoundTripVariables(), MatSaveMode::Write);
    // The script holds its own expectation of these variables, so a change to RoundTripVariables
    // needs a matching change there.
    EXPECT_TRUE(Python("check_saved_mat.py", "'" + path.string() + "'"));
}

TEST_F(MatFileTest, CheckScriptCatchesAMismatch) {
    // The script must really compare: a changed text makes it fail.
    MatVariables changed = RoundTripVariables();
    changed.Set("typ", MatValue::Text("Result File from Simuation in YRLA"));
    const fs::path path = dir_ / "changed.mat";
    SaveMat(path, changed, MatSaveMode::Write);
    // The failure is expected, so the script's complaint is kept out of the test log.
    EXPECT_FALSE(Python("check_saved_mat.py", "'" + path.string() + "' 2>/dev/null"));
}

// The reference file's values, written down independently of the script.
MatVariables ReferenceVariables() {
    Eigen::Matrix<double, 2, 3> d;
    // Filled row by row, so the first row is 1.5, -2, 3.25.
    d << 1.5, -2.0, 3.25, 0.0, 1e-300, 6.02214076e23;
    Eigen::Vector2cd c(std::complex<double>(1, 2), std::complex<double>(3, -4));
    // Integer and single precision arrays are expected back as doubles. 2147483647, the largest
    // 32-bit integer, fits a double exactly, and so do 0.5 and -0.25 from single precision.
    Eigen::Matrix2d i32;
    i32 << 1, -2, 3, 2147483647;
    Eigen::MatrixXd cube(2, 4); // element (i,j,k) of arange(8) in C order is 4i+2j+k
    // Page k goes to columns 2k and 2k+1. Element (1,0,1), for example, is 4 + 1 = 5 and lands in
    // row 1, column 2.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                cube(i, j + 2 * k) = 4 * i + 2 * j + k;
    return {
        {"d", MatValue::Double(d)},
        {"c", MatValue::Complex(c)},
        {"t", MatValue::Text("Åska från")},
        {"cell", MatValue::CellRow({MatValue::Double(Eigen::RowVector2d(7, 8)),
                                    MatValue::Text("ab"), MatValue()})},
        {"s", MatValue::Record({{"a", MatValue::Scalar(1)}, {"name", MatValue::Text("kabel")}})},
        {"mask", MatValue::Logical(Eigen::RowVector3d(1, 0, 1))},
        {"i32", MatValue::Double(i32)},
        {"f32", MatValue::Double(Eigen::RowVector2d(0.5, -0.25))},
        {"cube", MatValue::Double(cube).Reshaped({2, 2, 2})},
    };
}

TEST_F(MatFileTest, ReadsWhatScipyWritesAndUpdatesItKeepingTheRest) {
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        // Each round has its own file, so the second cannot pass on what the first one left.
        const fs::path path = dir_ / (compressed ? "ref-z.mat" : "ref.mat");
        ASSERT_TRUE(Python("write_reference_mat.py",
                           "'" + path.string() + "'" + (compressed ? " --compress" : "")));

        // The sparse matrix has no value of ours: left out of a full load.
        ExpectSameVariables(LoadMat(path), ReferenceVariables());
        // The names are asked for as t, c and come back as c, t: the request selects variables but
        // does not order them.
        EXPECT_EQ(LoadMat(path, {"t", "c"}).Names(), (Names{"c", "t"})); // file order

        // The new d has another shape than the old one, 1 by 2 instead of 2 by 3, so its element
        // changes size and the variables after it have to move.
        SaveMat(path,
                {{"d", MatValue::Double(Eigen::RowVector2d(10, 20))},
                 {"added", MatValue::Text("över")}},
                MatSaveMode::Update);
        EXPECT_TRUE(Python("check_saved_mat.py", "'" + path.string() + "' --updated"));
        // The expected set is built by the same rule as the file: d keeps its place and "added"
        // comes last. ExpectSameVariables would reject another order.
        MatVariables expected = ReferenceVariables();
        expected.Set("d", MatValue::Double(Eigen::RowVector2d(10, 20)));
        expected.Set("added", MatValue::Text("över"));
        ExpectSameVariables(LoadMat(path), expected);
    }
}

TEST_F(MatFileTest, WriteReplacesUpdateReplacesInPlaceAndAppends) {
    const fs::path path = dir_ / "u.mat";
    SaveMat(path, {{"old", MatValue::Scalar(9)}}, MatSaveMode::Write);
    SaveMat(path,
            {{"a", MatValue::Scalar(1)}, {"b", MatValue::Scalar(2)}, {"c", MatValue::Text("c")}},
            MatSaveMode::Write);
    EXPECT_EQ(LoadMat(path).Names(), (Names{"a", "b", "c"})); // "w" dropped "old"

    // The new variable is listed before the replaced one on purpose: b must still stay second,
    // between a and c, and d go to the end. b also changes from a number to a text.
    SaveMat(path, {{"d", MatValue::Scalar(4)}, {"b", MatValue::Text("två")}}, MatSaveMode::Update);
    ExpectSameVariables(LoadMat(path), {{"a", MatValue::Scalar(1)},
                                        {"b", MatValue::Text("två")},
                                        {"c", MatValue::Text("c")},
                                        {"d", MatValue::Scalar(4)}});

    // "u" on a file that does not exist yet creates it.
    const fs::path fresh = dir_ / "fresh.mat";
    SaveMat(fresh, {{"x", MatValue::Scalar(1)}}, MatSaveMode::Update);
    ExpectSameVariables(LoadMat(fresh), {{"x", MatValue::Scalar(1)}});
}

TEST_F(MatFileTest, ResultFileWrittenAsSkeletonThenFilled) {
    // A frequency-domain run: fifteen variables with "w", five with "u", then
    // the results filled in with further "u" writes.
    const Names first = {"typ",    "Svep",   "t",      "Vt",   "It",   "f",    "Vf",  "Ifr",
                         "fsinus", "Vsinus", "Isinus", "fper", "Vper", "Iper", "V_DC"};
    const Names second = {"I_DC", "nollber", "logIber", "Nodnamn", "TimeName"};
    const fs::path path = dir_ / "result.mat";
    // Every variable starts out as an empty value, so that the full list of names is in the file
    // from the start; a few get their real contents before the first save.
    MatVariables skeleton, rest;
    for (const auto& name : first)
        skeleton.Set(name, MatValue());
    skeleton.Set("typ", MatValue::Text("Result File from Simuation in YRLA"));
    skeleton.Set("Svep", MatValue::Scalar(0));
    for (const auto& name : second)
        rest.Set(name, MatValue());
    rest.Set("nollber", MatValue::Logical(Eigen::Vector2d(0, 1)));
    SaveMat(path, skeleton, MatSaveMode::Write);
    SaveMat(path, rest, MatSaveMode::Update);

    const Eigen::Vector3d f(1e3, 1e4, 1e5);
    const Eigen::Vector3cd vf(std::complex<double>(1, -1), 2, std::complex<double>(0, 3));
    SaveMat(path, {{"f", MatValue::Double(f)}, {"Vf", MatValue::Complex(vf)}}, MatSaveMode::Update);

    const MatVariables read = LoadMat(path);
    // Filling in f and Vf must not move them: the order is still that of the fifteen first names
    // followed by the five later ones.
    Names all = first;
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_EQ(read.Names(), all);
    EXPECT_EQ(read.Get("f").Real(), Eigen::MatrixXd(f));
    EXPECT_EQ(read.Get("Vf").ComplexValues(), Eigen::MatrixXcd(vf));
    EXPECT_EQ(read.Get("typ").Text().front(), 'R');
    EXPECT_EQ(read.Get("nollber"), MatValue::Logical(Eigen::Vector2d(0, 1)));
    // A variable that no update touched keeps its empty placeholder.
    EXPECT_TRUE(read.Get("Vt").IsEmpty());
}

TEST_F(MatFileTest, LoadErrorsNameTheFileOrVariable) {
    const fs::path path = dir_ / "e.mat";
    SaveMat(path, {{"a", MatValue::Scalar(1)}}, MatSaveMode::Write);
    const fs::path text = dir_ / "notes.txt";
    PutBytes(text, "Antal noder: 3\n");
    const fs::path sparse = dir_ / "sparse.mat";
    // The script's file holds a sparse matrix "sp". A full load leaves it out silently, but asking
    // for it by name is an error.
    ASSERT_TRUE(Python("write_reference_mat.py", "'" + sparse.string() + "'"));

    struct Case {
        const char* what;
        // The actions run later, inside ErrorOf, so a case can also create its own file just
        // before loading it.
        std::function<void()> action;
        std::vector<std::string> parts; // each must be in the text
    } cases[] = {
        {"missing file",
         [&] { LoadMat(dir_ / "nothing.mat"); },
         {(dir_ / "nothing.mat").string(), "No such file or directory"}},
        {"missing variable",
         [&] {
             // "a" exists, so the message has to pick out the one name that is missing.
             LoadMat(path, {"a", "Vt"});
         },
         {"'Vt'", "not found", path.string()}},
        {"not a MAT-file", [&] { LoadMat(text); }, {text.string(), "not a valid MAT-file"}},
        {"a class we cannot hold", [&] { LoadMat(sparse, {"sp"}); }, {"'sp'", "sparse"}},
        {"empty file",
         [&] {
             PutBytes(dir_ / "zero.mat", "");
             LoadMat(dir_ / "zero.mat");
         },
         {"zero.mat", "too short"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorOf(c.action);
        for (const auto& part : c.parts)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    // Callers that set only what the file has.
    EXPECT_EQ(matrix::LoadMatIfPresent(path, {"Vt", "a"}).Names(), (Names{"a"}));
}

TEST_F(MatFileTest, FailedSaveLeavesWhatWasThere) {
    const fs::path plain = dir_ / "plain.txt";
    PutBytes(plain, "in the way");
    // The target lies below a plain file instead of a directory, so the system refuses the path
    // whatever the rights of the user, and the system's own reason must reach the message.
    const std::string error = ErrorOf([&] {
        SaveMat(plain / "r.mat", {{"a", MatValue::Scalar(1)}}, MatSaveMode::Write);
    });
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_NE(error.find("r.mat"), std::string::npos) << error;
    EXPECT_EQ(Bytes(plain), "in the way");

    // A save refused for its contents, or an update of a damaged file, keeps
    // the old file byte for byte and leaves no temporary file behind.
    const fs::path path = dir_ / "keep.mat";
    SaveMat(path, {{"a", MatValue::Scalar(1)}}, MatSaveMode::Write);
    // Kept as bytes rather than values, so that even a harmless rewrite of the old file would show
    // up.
    const std::string before = Bytes(path);
    struct Case {
        const char* what;
        MatVariables variables;
        const char* part;
    } refused[] = {
        {"bad variable name", {{"1a", MatValue::Scalar(1)}}, "'1a'"},
        {"bad field name", {{"r", MatValue::Record({{"no space", MatValue()}})}}, "'no space'"},
        {"field twice",
         {{"r", MatValue::Struct({"x", "x"}, {{MatValue(), MatValue()}})}},
         "'x' twice"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const std::string e = ErrorOf([&] { SaveMat(path, c.variables, MatSaveMode::Write); });
        EXPECT_NE(e.find(c.part), std::string::npos) << e;
        EXPECT_EQ(Bytes(path), before);
    }
    const fs::path damaged = dir_ / "damaged.mat";
    // Three bytes short, the last element no longer holds what its tag promises. An update has to
    // read the old file first, so it must refuse here rather than write a new file from what is
    // left.
    PutBytes(damaged, before.substr(0, before.size() - 3));
    EXPECT_NE(ErrorOf([&] {
                  SaveMat(damaged, {{"b", MatValue::Scalar(2)}}, MatSaveMode::Update);
              }).find("not a valid MAT-file"),
              std::string::npos);
    EXPECT_EQ(Bytes(damaged), before.substr(0, before.size() - 3));
    // The three entries are plain.txt, keep.mat and damaged.mat; a forgotten temporary file would
    // be a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// The same file with every variable stored compressed, as other writers do.
std::string Compressed(const std::string& file) {
    // The 128 bytes of header are never compressed and are taken over as they stand.
    std::string out = file.substr(0, 128);
    size_t pos = 128;
    // Walks from tag to tag. The size follows the type in each tag and leaves out the tag's own 8
    // bytes, so an element of size 48 takes 56 bytes and moves pos from 128 to 184.
    while (pos + 8 <= file.size()) {
        uint32_t size;
        std::memcpy(&size, file.data() + pos + 4, 4);
        const std::string element = file.substr(pos, 8 + size_t(size));
        // packedSize serves twice: it goes in as the room available, the worst case for this
        // input, and comes out as the length really used. Only that many bytes are appended below.
        uLongf packedSize = compressBound(uLong(element.size()));
        std::string packed(packedSize, '\0');
        EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                           reinterpret_cast<const Bytef*>(element.data()), uLong(element.size())),
                  Z_OK);
        // The compressed data hold the old element with its own tag, wrapped in a new element of
        // type 15. No padding follows, so the next tag may start at an address that is not a
        // multiple of 8.
        const uint32_t tag[2] = {15, uint32_t(packedSize)};
        out.append(reinterpret_cast<const char*>(tag), 8);
        out.append(packed.data(), packedSize);
        pos += 8 + size_t(size);
    }
    return out;
}

TEST_F(MatFileTest, DamagedFilesGiveModuleErrorsNeverCrashes) {
    const fs::path good = dir_ / "good.mat";
    const MatVariables written = RoundTripVariables();
    SaveMat(good, written, MatSaveMode::Write);
    const std::string plain = Bytes(good);
    const std::string packed = Compressed(plain);
    const fs::path bad = dir_ / "bad.mat";
    PutBytes(bad, packed);
    ExpectSameVariables(LoadMat(bad), written); // the compressed form reads the same

    for (const std::string* file : {&plain, &packed}) {
        SCOPED_TRACE(file == &plain ? "plain" : "compressed");
        // Cut short anywhere: an error, or the variables that were complete.
        for (size_t length = 0; length < file->size(); ++length) {
            PutBytes(bad, std::string_view(*file).substr(0, length));
            try {
                const MatVariables read = LoadMat(bad);
                const Names all = written.Names();
                // Even one missing byte has to cost at least the last variable.
                ASSERT_LT(read.size(), all.size()) << "length " << length;
                // What does load must be the first variables in file order, each of them whole.
                for (size_t i = 0; i < read.size(); ++i) {
                    const auto& [name, value] = *(read.begin() + ptrdiff_t(i));
                    EXPECT_EQ(name, all[i]);
                    EXPECT_EQ(value, written.Get(name));
                }
            } catch (const ModuleError&) {
            }
        }
        // Damaged bytes and absurd sizes anywhere after the header's free text:
        // loads or a ModuleError, and the sanitizer build checks that nothing
        // reads out of bounds.
        std::mt19937 random(7);
        // The first 116 bytes are free text, where a changed byte has no meaning for the reader.
        for (size_t at = 116; at < file->size(); ++at) {
            // The two small words flip one bit or all bits of a single byte, at every position.
            // The two large ones overwrite a whole 32-bit word with the largest signed and the
            // largest unsigned value, the sizes most likely to overflow a sum.
            for (const uint32_t word : {0x01u, 0xFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                std::string damaged = *file;
                if (word <= 0xFF) {
                    damaged[at] = char(damaged[at] ^ char(word));
                } else {
                    // Whole words are replaced only at multiples of 4 and only where all four
                    // bytes fit, since the copy below does not check the end of the string.
                    if (at % 4 != 0 || at + 4 > damaged.size())
                        continue;
                    std::memcpy(damaged.data() + at, &word, 4);
                }
                PutBytes(bad, damaged);
                try {
                    // The result is ignored, as some changes only alter a value and still leave a
                    // readable file.
                    LoadMat(bad);
                } catch (const ModuleError&) {
                }
            }
        }
        for (int trial = 0; trial < 50; ++trial) { // garbage after a sound header
            std::string garbage = file->substr(0, 128);
            for (int i = 0; i < 600; ++i)
                garbage.push_back(char(random() & 0xFF));
            PutBytes(bad, garbage);
            // Unlike the single changes above, random bytes in place of the elements must be
            // refused. The generator has a fixed seed, so each run tries the same 50 files.
            EXPECT_THROW(LoadMat(bad), ModuleError);
        }
    }
}

// A little-endian level 5 file of raw elements.
std::string MatHeader() {
    std::string header(116, ' ');
    header += std::string(8, '\0');
    // The length is given because the literal starts with a zero byte, where the string would
    // otherwise end.
    header += std::string("\x00\x01IM", 4);
    return header;
}
void Put32(std::string& out, uint32_t value) {
    // Appends the bytes in the machine's order and adds no padding; callers keep the 8-byte layout
    // themselves.
    out.append(reinterpret_cast<const char*>(&value), 4);
}
// A char array of the given dimensions, named "s", without characters.
std::string EmptyCharElement(uint32_t rows, uint32_t cols) {
    std::string e;
    Put32(e, 14);
    // The size of the four parts that follow: 16 for the flags, 16 for the dimensions, 8 for the
    // name and 8 for the empty character data. The dimensions passed in do not change it, so a
    // file can claim any number of rows in the same 56 bytes, tag included.
    Put32(e, 48);
    Put32(e, 6), Put32(e, 8), Put32(e, 4), Put32(e, 0);       // flags: char
    Put32(e, 5), Put32(e, 8), Put32(e, rows), Put32(e, cols); // dimensions
    // Short form of an element: the length 1 in the upper half of the word, the type 1 in the
    // lower, and the single byte padded to 4 behind it.
    Put32(e, (1u << 16) | 1), e += std::string("s\0\0\0", 4);  // name in its tag
    Put32(e, 4), Put32(e, 0);                                 // no characters
    return e;
}
std::string Deflated(const std::string& data) {
    // Packs the data as given, without checking that they form a complete element, so a test can
    // compress a tag that promises more than it has. It returns the element alone; the caller puts
    // a header in front.
    uLongf size = compressBound(uLong(data.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())),
              Z_OK);
    // compress has set size to the length really used; without the cut the unused room would end
    // up in the file.
    packed.resize(size);
    std::string e;
    Put32(e, 15);
    Put32(e, uint32_t(size));
    return e + packed;
}

// Every variable is bounded by the bytes that hold it before anything is
// allocated for it: rows of an empty char array, the size a compressed
// variable claims, and all compressed variables together.
TEST_F(MatFileTest, VariablesAreBoundedByTheirBytes) {
    const fs::path path = dir_ / "hostile.mat";
    // With 0 columns the product of the dimensions is 0 and agrees with the missing characters, so
    // only a limit on the rows themselves can stop the reader from creating two billion empty
    // texts.
    PutBytes(path, MatHeader() + EmptyCharElement(2147483647, 0));
    std::string error = ErrorOf([&] { LoadMat(path); });
    EXPECT_EQ(error, "File " + path.string() +
                         " is not a valid MAT-file: a char array has 2147483647 rows, more than "
                         "the 48 bytes that hold it");
    // The same element inside a compressed one must meet the same limit once it is unpacked.
    PutBytes(path, Compressed(MatHeader() + EmptyCharElement(2147483647, 0)));
    EXPECT_NE(ErrorOf([&] { LoadMat(path); }).find("2147483647 rows"), std::string::npos);
    // As many rows as bytes is a sound (if odd) empty text array.
    PutBytes(path, MatHeader() + EmptyCharElement(3, 0));
    // Three rows are fewer than the 48 bytes of the element, so this one is accepted.
    EXPECT_EQ(LoadMat(path).Get("s").Rows(), 3);

    // A struct without fields of 2^31 - 1 by 2^17 elements, all in no bytes.
    const std::string found = fuzzseeds::Bytes(
        fs::path(YRLA_SOURCE_DIR) /
        "tests/platform/matrix/fuzz/seeds/mat_file/found-struct-without-fields.mat");
    // The input is read from the fuzz seeds instead of being built here, so the seed file must
    // stay in place for this test.
    PutBytes(path, found);
    EXPECT_NE(ErrorOf([&] { LoadMat(path); }).find("a struct without fields has "),
              std::string::npos);

    // A compressed variable that claims 2 GiB from a few bytes.
    std::string claim;
    Put32(claim, 14);
    // 0x7FFFFFF8 is 2147483640, the size the message must repeat. Only these 8 bytes of tag are
    // compressed, with no contents behind them.
    Put32(claim, 0x7FFFFFF8u);
    const std::string bomb = Deflated(claim);
    PutBytes(path, MatHeader() + bomb);
    error = ErrorOf([&] { LoadMat(path); });
    // bomb.size() - 8 is the length of the compressed data without its tag. The claim is held
    // against 1100 times that length, so it can be refused before memory of the claimed size is
    // set aside.
    EXPECT_NE(error.find("a compressed variable of " + std::to_string(bomb.size() - 8) +
                         " bytes claims 2147483640 bytes, more than the " +
                         std::to_string(1100 * (bomb.size() - 8)) + " bytes it can unpack to"),
              std::string::npos)
        << error;

    // Two variables that each fit, but not together.
    const std::string one = MatHeader() + Deflated(EmptyCharElement(3, 0));
    const std::string two = one + Deflated(EmptyCharElement(4, 0));
    const auto none = [](const std::string&) { return false; };
    // Each variable unpacks to 56 bytes, 8 of tag and 48 of contents, so the two need exactly 112.
    // That limit is still allowed and 111 is not. The callback answers false for both names, and
    // their bytes count all the same.
    EXPECT_NO_THROW(matrix::detail::ScanMat5(two, none, 112));
    try {
        matrix::detail::ScanMat5(two, none, 111);
        ADD_FAILURE() << "no error";
    } catch (const matrix::detail::MatFormatError& e) {
        // ScanMat5 reports its own exception type, whose text does not name the file; ErrorOf
        // would not be able to catch it.
        EXPECT_STREQ(e.what(), "its compressed variables unpack to 112 bytes, more than the 111 "
                               "bytes a MAT-file may hold");
    }
}

TEST_F(MatFileTest, SaveFaultsKeepTheOldFile) {
    const fs::path sound = dir_ / "sound.mat";
    SaveMat(sound, {{"a", MatValue::Scalar(1)}}, MatSaveMode::Write);
    for (const MatSaveMode mode : {MatSaveMode::Write, MatSaveMode::Update}) {
        SCOPED_TRACE(mode == MatSaveMode::Write ? "write" : "update");
        // Each mode works in a folder of its own, apart from sound.mat and from the other mode's
        // files.
        const fs::path path = dir_ / (mode == MatSaveMode::Write ? "w" : "u") / "r.mat";
        fs::create_directories(path.parent_path());
        savefaults::ExpectSaveFaultsKeepOldFile(
            path,
            [&](const fs::path& target) {
                // The save is handed over as a function that returns its error text, so one helper
                // can run it under different faults; "(no error)" tells it that the save went
                // through.
                return ErrorOf([&] { SaveMat(target, {{"b", MatValue::Scalar(2)}}, mode); });
            },
            Bytes(sound));
    }
}

// The header's text holds the time it was written: every byte but that date.
void ExpectSameFile(const std::string& got, const std::string& want) {
    // Fatal, because the comparisons below index both strings with the same positions.
    ASSERT_EQ(got.size(), want.size());
    ASSERT_GE(want.size(), 128u);
    // The date is taken to be 24 characters long, as in "Thu Jan  1 00:00:00 1970", and to follow
    // the first " on " of the header text. The next check makes sure that it ends inside the
    // text's 116 bytes.
    const size_t date = want.find(" on ") + 4, dateLength = 24;
    ASSERT_LT(date + dateLength, 116u);
    EXPECT_EQ(got.substr(0, date), want.substr(0, date));
    // Covers the rest of the text and also the last 12 bytes of the header, with the version and
    // the byte order mark.
    EXPECT_EQ(got.substr(date + dateLength, 128 - date - dateLength),
              want.substr(date + dateLength, 128 - date - dateLength));
    if (got.compare(128, std::string::npos, want, 128) == 0)
        return;
    // The sizes are equal and the contents are known to differ, so this search stops before the
    // end. Reporting a position avoids printing two large binary strings.
    size_t at = 128;
    while (got[at] == want[at])
        ++at;
    ADD_FAILURE() << "the files differ first at byte " << at << " of " << want.size();
}

// Values whose layout differs in the file: every kind, empty and not, names
// and field names on either side of the lengths stored in a tag or padded,
// dimensions beyond two, and large columns.
std::vector<std::pair<std::string, MatVariables>> LayoutCases() {
    // 120000 doubles, or 960000 bytes in one array.
    Eigen::MatrixXd big(40000, 3);
    for (Eigen::Index i = 0; i < big.size(); ++i)
        big.data()[i] = std::sin(0.001 * double(i)) * 1e3;
    // 60002 complex values, with real and imaginary parts that differ so that mixing them up would
    // show.
    Eigen::MatrixXcd bigComplex(30001, 2);
    for (Eigen::Index i = 0; i < bigComplex.size(); ++i)
        bigComplex.data()[i] = std::complex<double>(double(i), -0.5 * double(i));
    // 20005 is not a multiple of 8, so the large mask also tests the padding after a long array.
    Eigen::VectorXd mask(20005);
    for (Eigen::Index i = 0; i < mask.size(); ++i)
        mask(i) = i % 3 == 0;
    const std::string longName(63, 'x');
    // The names step over two borders: up to four bytes fit in the tag itself, so "abcd" and
    // "abcde" are laid out differently, while "abcdefgh" fills its 8 bytes exactly and "abcdefghi"
    // needs padding again. The struct cases do the same for the widths of the field names.
    return {
        {"every kind", RoundTripVariables()},
        {"names by length",
         {{"a", MatValue::Scalar(1)},
          {"abcd", MatValue::Scalar(2)},
          {"abcde", MatValue::Scalar(3)},
          {"abcdefgh", MatValue::Scalar(4)},
          {"abcdefghi", MatValue::Scalar(5)},
          {longName, MatValue::Scalar(6)}}},
        {"empty values",
         {{"e", MatValue()},
          {"ec", MatValue::Complex(Eigen::MatrixXcd(3, 0))},
          {"el", MatValue::Logical(Eigen::MatrixXd(0, 3))},
          {"et", MatValue::Text("")},
          {"blank", MatValue::CharMatrix({"", ""})},
          {"cell0", MatValue::Cell(2, 0, {})},
          {"s0", MatValue::Struct({"a"}, {})},
          {"noFields", MatValue::Record({})}}},
        {"odd lengths",
         {{"l1", MatValue::Logical(Eigen::Matrix<double, 1, 1>(1))},
          {"l9", MatValue::Logical(Eigen::VectorXd::Ones(9))},
          {"t3", MatValue::Text("ab\u00e5")},
          {"t5", MatValue::Text("\U0001D400abc")},
          {"rows", MatValue::CharMatrix({"ab", "cde", "f"})}}},
        {"structs",
         {{"f1", MatValue::Record({{"a", MatValue::Scalar(1)}})},
          {"f7", MatValue::Record({{"abcdefg", MatValue::Scalar(1)}})},
          {"f8", MatValue::Record({{"abcdefgh", MatValue::Scalar(1)}, {"b", MatValue()}})},
          {"three", MatValue::Record({{"a", MatValue()}, {"bb", MatValue()}, {"ccc", MatValue()}})},
          {"long", MatValue::Record({{longName, MatValue::Text("x")}})},
          {"array", MatValue::Struct({"x", "y"}, {{MatValue::Scalar(1), MatValue::Text("a")},
                                                  {MatValue::CellRow({}), MatValue()}})},
          {"deep", MatValue::CellRow({MatValue::CellRow(
                       {MatValue::Record({{"q", MatValue::CellRow({MatValue::Scalar(1)})}})})})}}},
        {"more dimensions",
         {{"d3", MatValue::Double(Eigen::MatrixXd::Ones(2, 12)).Reshaped({2, 3, 4})},
          {"d4", MatValue::Complex(Eigen::MatrixXcd::Ones(1, 6)).Reshaped({1, 2, 1, 3})},
          {"c3", MatValue::Cell(1, 2, {MatValue(), MatValue()}).Reshaped({1, 1, 2})}}},
        {"large columns",
         {{"Vt", MatValue::Double(big)},
          {"Vf", MatValue::Complex(bigComplex)},
          {"mask", MatValue::Logical(mask)}}},
    };
}

// Our elements are the ones libmatio writes, so files keep their bytes.
TEST_F(MatFileTest, SavedFilesAreTheBytesLibmatioWrites) {
    // Collects the variables of all cases for one last file, where each element must also start at
    // the right place after very different neighbours.
    MatVariables all;
    for (const auto& [what, variables] : LayoutCases()) {
        SCOPED_TRACE(what);
        const fs::path ours = dir_ / "ours.mat", reference = dir_ / "reference.mat";
        SaveMat(ours, variables, MatSaveMode::Write);
        matioref::Write(reference, variables);
        ExpectSameFile(Bytes(ours), Bytes(reference));
        ExpectSameVariables(LoadMat(ours), variables);
        // The first letter of the case goes in front, because names such as "rows" and "mask"
        // occur in two cases: they become "erows" and "orows", "emask" and "lmask". Cutting the
        // name to 62 characters keeps the longest at 63.
        for (const auto& [name, value] : variables)
            all.Set(what[0] + name.substr(0, 62), value);
    }
    SaveMat(dir_ / "all.mat", all, MatSaveMode::Write);
    matioref::Write(dir_ / "all-reference.mat", all);
    ExpectSameFile(Bytes(dir_ / "all.mat"), Bytes(dir_ / "all-reference.mat"));
}

// An update copies the variables it does not replace as their bytes stand
// (compressed ones too, and the header), replaces the others where they
// stand and appends the new ones: the file is the old one's pieces and the
// new variables' elements, nothing else.
TEST_F(MatFileTest, UpdateKeepsTheOtherVariablesByteForByte) {
    Eigen::MatrixXd big(50000, 2);
    for (Eigen::Index i = 0; i < big.size(); ++i)
        big.data()[i] = double(i) * 0.25;
    const MatVariables old = {{"first", MatValue::Text("bevaras")},
                              {"Vt", MatValue::Double(big)},
                              {"b", MatValue::Scalar(1)},
                              {"rec", MatValue::Record({{"n", MatValue::Scalar(3)}})}};
    // The new variable comes first and the replacement second, the reverse of where they end up in
    // the updated file.
    const MatVariables update = {{"new", MatValue::CellRow({MatValue::Scalar(5)})},
                                 {"b", MatValue::Complex(Eigen::Vector2cd(1, 2))}};
    const fs::path fresh = dir_ / "fresh.mat";
    // Saving the update as a file of its own yields the exact bytes its two elements should have,
    // without building them by hand.
    SaveMat(fresh, update, MatSaveMode::Write);
    const std::string freshBytes = Bytes(fresh);
    const auto none = [](const std::string&) { return false; };
    const matrix::detail::MatScan added = matrix::detail::ScanMat5(freshBytes, none);
    // Cuts out a variable with its tag, so that slices can be joined directly to a header or to
    // each other.
    auto slice = [](const std::string& bytes, const matrix::detail::MatScanVariable& v) {
        return bytes.substr(v.offset, v.size);
    };

    const fs::path path = dir_ / "old.mat";
    SaveMat(path, old, MatSaveMode::Write);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // The first round sets the original aside as plain.mat before it updates path. The second
        // round starts over from that copy, since path has been changed by then, and so the order
        // of the rounds matters.
        if (compressed)
            PutBytes(path, Compressed(Bytes(dir_ / "plain.mat")));
        else
            fs::copy_file(path, dir_ / "plain.mat");
        const std::string before = Bytes(path);
        const matrix::detail::MatScan was = matrix::detail::ScanMat5(before, none);
        // Fatal, because the expected bytes below are cut out by index up to 3.
        ASSERT_EQ(was.variables.size(), 4u);

        SaveMat(path, update, MatSaveMode::Update);
        // Header, first, Vt, the new b in the place of the old one, rec, and the new cell at the
        // end. In the second round the three kept variables stay compressed while the two saved
        // ones are plain, so the file mixes both forms.
        const std::string expected =
            before.substr(0, 128) + slice(before, was.variables[0]) +
            slice(before, was.variables[1]) + slice(freshBytes, added.variables[1]) +
            slice(before, was.variables[3]) + slice(freshBytes, added.variables[0]);
        // A plain true or false: EXPECT_EQ would print two strings of up to 800 kB when they
        // differ.
        EXPECT_TRUE(Bytes(path) == expected);
        MatVariables values = old;
        values.Set("b", update.Get("b"));
        values.Set("new", update.Get("new"));
        ExpectSameVariables(LoadMat(path), values);
    }
}

// A save that fails half way through its file (a full disk: here the limit
// on the size of the files this process writes) reports it, keeps the old
// file as it was and leaves no temporary file: whether it fails on a new
// large array or while copying an old one in an update.
TEST_F(MatFileTest, SaveFailingHalfWayKeepsTheOldFile) {
    // 200000 doubles take 1600000 bytes, about three times the limit set below, while the small
    // set stays far under it. A save with this array therefore fails after part of the file has
    // been written.
    Eigen::MatrixXd big(100000, 2);
    big.setConstant(1.5);
    const MatVariables small = {{"a", MatValue::Scalar(1)}, {"t", MatValue::Text("kvar")}};
    const MatVariables large = {{"a", MatValue::Scalar(2)}, {"Vt", MatValue::Double(big)}};
    struct Case {
        const char* what;
        MatVariables old, saved;
        MatSaveMode mode;
    } cases[] = {
        {"write of a large array", small, large, MatSaveMode::Write},
        {"update adding a large array", small, large, MatSaveMode::Update},
        {"update copying a large array", large, small, MatSaveMode::Update},
    };
    const fs::path folder = dir_ / "full";
    fs::create_directories(folder);
    const fs::path path = folder / "result.mat";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved before the limit is lowered, since the third case starts from a file that is
        // itself too large for it.
        SaveMat(path, c.old, MatSaveMode::Write);
        const std::string before = Bytes(path);

        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the limit
        // again afterwards without special rights.
        limit.rlim_cur = 512 * 1024;
        // By default this signal ends the process when a write passes the limit. With the signal
        // ignored the write fails with an error instead, which is what the save has to handle.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // ErrorOf catches the expected exception, so the lines that put back the limit and the
        // signal handler are reached. The next round needs them, as it may have to save a large
        // file first.
        const std::string error = ErrorOf([&] { SaveMat(path, c.saved, c.mode); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_EQ(error, "Unable to write MAT-file " + path.string() + ": File too large");
        EXPECT_TRUE(Bytes(path) == before);
        // result.mat must be alone in the folder, which shows that the unfinished temporary file
        // is gone.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

// What a killed save left (its temporary file, private and a minute old) goes
// with the next save of the same file; another file's leftover stays.
TEST_F(MatFileTest, NextSaveRemovesTheLeftoverOfAKilledSave) {
    const fs::path path = dir_ / "result.mat";
    for (const char* name : {"result.mat.tmpK1ll3d", "other.mat.tmpK1ll3d"}) {
        PutBytes(dir_ / name, "half a MAT-file");
        // A leftover is recognised by its rights and its age as well as its name, so the test
        // gives the files owner-only access and sets them back an hour, far beyond the minute
        // required.
        fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::owner_write);
        fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    SaveMat(path, {{"a", MatValue::Scalar(1)}}, MatSaveMode::Write);
    // Only the leftover that carries the name of the saved file goes. The other one could belong
    // to a save still running for other.mat.
    EXPECT_FALSE(fs::exists(dir_ / "result.mat.tmpK1ll3d"));
    EXPECT_TRUE(fs::exists(dir_ / "other.mat.tmpK1ll3d"));
    EXPECT_TRUE(fs::exists(path));
}

TEST(MatValue, BuildersCheckTheirShapes) {
    // The padding counts characters: "från" is 4 wide though it has 5 bytes, so "a" gets three
    // blanks.
    EXPECT_EQ(MatValue::CharMatrix({"från", "a"}).TextRows(), (Names{"från", "a   "}));
    EXPECT_EQ(MatValue::Text("").Dimensions(), (MatValue::Dims{0, 0}));
    // The characters in column order are a d b e c f; three rows of two take them column by column.
    const MatValue reshaped = MatValue::CharMatrix({"abc", "def"}).Reshaped({3, 2});
    EXPECT_EQ(reshaped.TextRows(), (Names{"ae", "dc", "bf"}));
    // Whatever is not zero becomes 1, negative numbers and fractions included.
    EXPECT_EQ(MatValue::Logical(Eigen::Vector3d(0, 2.5, -1)).Real(),
              Eigen::MatrixXd(Eigen::Vector3d(0, 1, 1)));

    // Each builder refuses a count that does not fit its shape: one value for two places, one item
    // for four cells, one value for two fields.
    EXPECT_THROW(MatValue::Scalar(1).Reshaped({2, 1}), ModuleError);
    EXPECT_THROW(MatValue::Cell(2, 2, {MatValue()}), ModuleError);
    EXPECT_THROW(MatValue::Struct({"a", "b"}, {{MatValue()}}), ModuleError);
    // The accessors do not convert or guess either: two rows are not one text, a text is not a
    // number, and a missing field, item or variable is an error instead of an empty value.
    EXPECT_THROW(MatValue::CharMatrix({"ab", "cd"}).Text(), ModuleError);
    EXPECT_THROW(MatValue::Text("x").Real(), ModuleError);
    EXPECT_THROW(MatValue::Record({{"a", MatValue()}}).Field("b"), ModuleError);
    EXPECT_THROW(MatValue::CellRow({}).Item(0), ModuleError);
    EXPECT_THROW(MatVariables{}.Get("Vt"), ModuleError);
}

} // namespace
