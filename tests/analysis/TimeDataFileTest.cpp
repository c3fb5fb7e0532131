/*
 * Feeds small text files to LoadTimeFile and checks its result, the points, the note lines and the
 * last time, then takes data through SaveTimeFile and back again. The files stand in the temporary
 * folder under names made from the process id or by mkdtemp, so runs side by side do not meet. The
 * last test hands the save call to the shared check for failing saves.
 */
#include "analysis/TimeDataFile.h"
#include "platform/base/Files.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

using Points = std::vector<std::pair<double, double>>;

TEST(TimeDataFileTest, ReadingCases) {
    const fs::path dir = fs::temp_directory_path() / ("timedata-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        std::string text;
        int result;
        Points points;
        TextList notes;
    };
    // Where the result is 0 no points are expected, but notes read before the stop stay. In
    // accepted data a repeat of the point directly before is dropped, while 0 0, 1 1, 0 0 keeps
    // its three points. A negative time drops its pair and reading goes on.
    const Case cases[] = {
        {"notes only", "* a\n* b\n", 0, {}, {" a", " b"}},
        {"three numbers on the first line", "0 0 1\n", 0, {}, {}},
        {"first line split by ';'", "0;0\n1 1\n", 0, {}, {}},
        {"repeat of the last point", "0 0\n0 0\n1 1\n", 1, {{0, 0}, {1, 1}}, {}},
        {"repeat of an earlier point", "0 0\n1 1\n0 0\n", 1, {{0, 0}, {1, 1}, {0, 0}}, {}},
        {"negative time", "-1 0\n0 0\n1 1\n", 1, {{0, 0}, {1, 1}}, {}},
        {"several pairs on a line", "0 0\r\n1 1 2 2\r\n", 1, {{0, 0}, {1, 1}, {2, 2}}, {}},
        {"no line end after the last pair", "*n\n0 0\n3 1", 1, {{0, 0}, {3, 1}}, {"n"}},
        {"unordered times", "0 0\n3 1\n2 5\n", 1, {{0, 0}, {3, 1}, {2, 5}}, {}},
        {"a word ends the data", "* \n*\n0 0\n1 1\nend\n2 2\n", 1, {{0, 0}, {1, 1}}, {" ", ""}},
        {"empty line above the data", "* a\n\n0 0\n", 0, {}, {" a"}},
        {"note line too long", "*" + std::string(300, 'x') + "\n0 0\n", 0, {}, {}},
    };
    for (const Case& c : cases) {
        const fs::path f = dir / "t.dat";
        ASSERT_EQ(base::WriteFileAtomic(f, c.text), "");
        TimeData data;
        EXPECT_EQ(LoadTimeFile(f, data), c.result) << c.what;
        EXPECT_EQ(data.Points, c.points) << c.what;
        EXPECT_EQ(data.Notes, c.notes) << c.what;
        // LastTime is the time of the last point kept, not the largest one: the times 0, 3, 2 give
        // 2.
        if (c.result == 1) {
            EXPECT_EQ(data.LastTime, c.points.back().first) << c.what;
        }
    }
    // A missing file gives 0 as well, here with an object that already holds notes from the load
    // before.
    TimeData data;
    ASSERT_EQ(base::WriteFileAtomic(dir / "notes.dat", "* a\n* b\n"), "");
    EXPECT_EQ(LoadTimeFile(dir / "notes.dat", data), 0);
    EXPECT_EQ(data.Notes, (TextList{" a", " b"}));
    EXPECT_EQ(LoadTimeFile(dir / "missing.dat", data), 0);
    fs::remove_all(dir);
}

TEST(TimeDataFileTest, SavedFileReadsBackWithSixDigits) {
    const fs::path f =
        fs::temp_directory_path() / ("timedata-" + std::to_string(::getpid()) + ".dat");
    TimeData data;
    data.Notes = {" pulse", ""};
    // The value 1234567 has seven digits: it is written as 1.23457e+06 and reads back as 1234570,
    // so the points expected below differ from those saved.
    data.Points = {{0, 0}, {0.001, 1234567}, {1e-05, -2.5}};
    ASSERT_EQ(SaveTimeFile(f, data), "");
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(f, text, error));
    EXPECT_EQ(text, "* pulse\r\n*\r\n0 0\r\n0.001 1.23457e+06\r\n1e-05 -2.5\r\n");
    TimeData back;
    ASSERT_EQ(LoadTimeFile(f, back), 1);
    EXPECT_EQ(back.Notes, data.Notes);
    EXPECT_EQ(back.Points, (Points{{0, 0}, {0.001, 1234570}, {1e-05, -2.5}}));
    EXPECT_NE(SaveTimeFile(fs::path("/no/such/folder/t.dat"), data), "");
    fs::remove(f);
}

TEST(TimeDataFileTest, SaveFaultsKeepTheOldFile) {
    // mkdtemp writes the chosen name over the X's in the string itself, so from here on pattern is
    // the folder's path.
    std::string pattern = (fs::temp_directory_path() / "timedata-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    TimeData data;
    data.Points = {{0, 0}, {1e-6, 1}};
    savefaults::ExpectSaveFaultsKeepOldFile(fs::path(pattern) / "pulse.dat",
                                            [&](const fs::path& path) {
                                                return SaveTimeFile(path, data);
                                            });
    fs::remove_all(pattern);
}

} // namespace
} // namespace analysis::test
