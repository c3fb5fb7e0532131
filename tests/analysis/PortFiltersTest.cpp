/*
 * Checks how many terminals a port filter provides, read either from a filter file or from the A
 * and B lines of a filter circuit. RefreshPortFilterCounts then brings a port's connection tables
 * into line with that count. The files are written to the temporary directory under names holding
 * the process id, so parallel runs do not collide.
 */
#include "analysis/PortFilters.h"
#include "model/Project.h"
#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace analysis::test {
namespace {

namespace fs = std::filesystem;

// A data row of 1 + n(n + 1) numbers.
std::string Row(int n) {
    std::string row = "1.0";
    for (int k = 0; k < n * (n + 1); ++k)
        row += " 0.5";
    return row;
}

// The count follows from the length of the first data row: 21 numbers are 1 + 4 * 5, so n = 4 and
// the result is n / 2 + 1 = 3. The extension may be in either case and lines may end with CR LF.
// Another extension, no data row or no file gives -1.
TEST(PortFilterTest, TerminalsFromTheFirstDataRow) {
    const fs::path dir = fs::temp_directory_path() / ("portfilter-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::string text;
        int count;
    };
    const Case cases[] = {
        {"four.trm", "* notes\n* more\n" + Row(4) + "\n" + Row(4) + "\n", 3},
        {"one_row.trm", "* notes\n" + Row(4) + "\n", 3},
        {"two.TRM", Row(2) + "\r\n", 2},
        {"twelve.trm", Row(12) + "\n", 7},
        {"notes_only.trm", "* notes\n", -1},
        {"four.dat", Row(4) + "\n", -1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(base::WriteFileAtomic(dir / c.name, c.text), "");
        EXPECT_EQ(ReadFilterPortCount(dir / c.name), c.count) << c.name;
    }
    EXPECT_EQ(ReadFilterPortCount(dir / "missing.trm"), -1);
    fs::remove_all(dir);
}

TEST(PortFilterTest, CircuitTerminalLinesInEitherCase) {
    // A lines are counted first and B lines second, and a leading blank does not matter.
    EXPECT_EQ(CountCircuitNodes({"A 1 1 A1", " a 1 2 A2", "A 1 3 A3", "B 3 1 B1", "b 3 2 B2",
                                 "R 1 1 3 1 50 R1", ""}),
              std::make_pair(3, 2));
}

TEST(PortFilterTest, RefreshMatchesTheTablesToWhatThePortHolds) {
    const fs::path trm =
        fs::temp_directory_path() / ("refresh-" + std::to_string(::getpid()) + ".trm");
    ASSERT_EQ(base::WriteFileAtomic(trm, "* filter\n" + Row(4) + "\n"), "");
    Project p;
    p.ZoneList.resize(1);
    std::vector<eport>& ports = p.ZoneList[0].Ports;
    ports.resize(3);
    for (eport& port : ports) {
        port.FilterFile = "Not defined";
        port.InnerConnections.resize(1, 3, 1);
        port.OuterConnections.resize(1, 3, 1);
        // Marks with distinct values show which cells survive a resize.
        port.InnerConnections(1, 2, 1) = 7;
        port.OuterConnections(1, 3, 1) = 9;
    }
    // Two A lines plus the reference make 3 terminals inside, and one B line plus the reference
    // makes 2 outside. The outer table shrinks accordingly, and AInside is set back to true.
    ports[0].FilterCircuit = {"A 1 1 A1", "a 1 2 A2", "B 3 1 B1"};
    ports[0].AInside = false;
    // A file that cannot be found is reset to "Not defined", and the tables with their marks stay
    // as they were.
    ports[1].FilterFile = "/no/such/filter.trm";
    ports[2].FilterFile = trm.string();
    // A readable filter file wins over a filter circuit: the circuit is dropped and both sides get
    // the file's 3 terminals.
    ports[2].FilterCircuit = {"A 1 1 A1"};
    RefreshPortFilterCounts(p);
    EXPECT_EQ(ports[0].InnerConnections.sizeY(), 3);
    EXPECT_EQ(ports[0].OuterConnections.sizeY(), 2);
    EXPECT_TRUE(ports[0].AInside);
    EXPECT_EQ(ports[0].InnerConnections(1, 2, 1), 7);
    EXPECT_EQ(ports[1].FilterFile, "Not defined");
    EXPECT_EQ(ports[1].InnerConnections.sizeY(), 3);
    EXPECT_EQ(ports[1].OuterConnections(1, 3, 1), 9);
    EXPECT_TRUE(ports[2].FilterCircuit.empty());
    EXPECT_EQ(ports[2].InnerConnections.sizeY(), 3);
    EXPECT_EQ(ports[2].OuterConnections.sizeY(), 3);
    fs::remove(trm);
}

} // namespace
} // namespace analysis::test
