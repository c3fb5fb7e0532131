/*
 * Checks the text report that DetailsReportLines() builds from a project's zones, and the two
 * formats in which SaveDetailsReport() writes such lines. The report tests fill a Project in
 * memory and compare whole lines, so wording, indent, order and the empty lines between blocks all
 * count. A zone's block comes first, followed by its ports, functional units, cables and
 * junctions. The save test needs no project: it writes two lines of its own and reads the files
 * back.
 */
#include "model/Project.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "shell/core/DetailsReport.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Five blanks, the indent of the lines below a "Zone:" heading. It is spelled out here, so a
// change of indent in the report fails the tests.
const std::string kIndent = "     ";

// The zone without a parent: ParentZone is -1, which the report prints as "None (outer zone)". A
// zone with ParentZone 0 belongs to the first entry of ZoneList.
zon OuterZone() {
    zon z;
    z.Name = "Yttre";
    z.ParentZone = -1;
    z.RadioFile = "Not defined";
    z.RadioBackgroundFile = "Not defined";
    return z;
}

// The block is ten lines and a closing empty one, 11 entries in all. The next test relies on that
// number to skip the outer zone.
TEST(DetailsReport, NewProjectGivesTheOuterZoneAlone) {
    Project p;
    p.ZoneList.push_back(OuterZone());
    const std::vector<std::string> expected = {
        "Zone: Yttre",
        kIndent + "Belongs to: None (outer zone)",
        kIndent + "Shield: Not defined",
        kIndent + "Radio transmitter: Not defined",
        kIndent + "Radio background: Not defined",
        kIndent + "Number of child zones: 0",
        kIndent + "Number of ports: 0",
        kIndent + "Number of functional units: 0",
        kIndent + "Number of cables: 0",
        kIndent + "Number of junctions: 0",
        ""};
    EXPECT_EQ(DetailsReportLines(p), expected);
}

TEST(DetailsReport, PortsUnitsCablesAndJunctions) {
    TempDir scratch;
    const fs::path filter = scratch / "details-f.trm";
    // WriteFileAtomic() returns an error text, so the empty string means success. The file must
    // really exist, since the report treats a filter file that is missing as not defined.
    ASSERT_EQ(base::WriteFileAtomic(filter, "x"), "");
    Project p;
    p.ZoneList.push_back(OuterZone());
    zon inner;
    inner.Name = "Z2";
    inner.ParentZone = 0;
    inner.ShieldData = {"s"};
    eport missingFilter;
    missingFilter.Name = "P1";
    // The three ports cover the filter line. P1 names a file that does not exist and gives "Not
    // defined"; P2 has a circuit, which wins over its existing file and gives "Defined circuit";
    // P3 has the file alone and gives its path.
    missingFilter.FilterFile = "/no/such.trm";
    // The outward node is the inward one plus one: 7 gives 8, and the ports left at 0 give 0 and
    // 1.
    missingFilter.NodeNumber = 7;
    eport circuitFilter;
    circuitFilter.Name = "P2";
    circuitFilter.FilterFile = filter.string();
    circuitFilter.FilterCircuit = {"R 1 1 2 1 50 R1"};
    eport existingFilter = circuitFilter;
    existingFilter.Name = "P3";
    existingFilter.FilterCircuit.clear();
    inner.Ports = {missingFilter, circuitFilter, existingFilter};
    fenhet unit;
    unit.Name = "F";
    unit.Emission = {"e.ref"};
    unit.Susceptibility = {};
    unit.RadioFile = "r.rae";
    eport passive;
    passive.Name = "FP1";
    // A circuit with no generator in it, here a single R line, is reported as passive. The port
    // without a circuit becomes "Not defined" and keeps its node number line.
    passive.Circuit = {"R 1 1 2 1 50 R1"};
    passive.NodeNumber = 3;
    eport unset;
    unset.Name = "FP2";
    unit.Ports = {passive, unset};
    inner.FunctionUnits = {unit};
    senhet cable;
    cable.Name = "C";
    cable.WireCount = 3;
    kenhet k1, k2;
    k1.Name = "K1";
    // Type 5 is reported as "Injection". Type 9 has no text, so K2 gets its name line and no line
    // for the type.
    k1.CouplingType = 5;
    k2.Name = "K2";
    k2.CouplingType = 9;
    cable.CouplingUnits = {k1, k2};
    inner.Cables = {cable};
    knut j;
    j.Name = "J";
    // The number of connection points is the array's second size, so (2, 4, 1) gives 4.
    j.Connections = i3Darray(2, 4, 1);
    j.NodeNumber = 11;
    inner.Junctions = {j};
    p.ZoneList.push_back(inner);

    const auto lines = DetailsReportLines(p);
    // Skips the 11 entries of the outer zone, so just the block for Z2 is compared. That block has
    // no radio lines, unlike the outer zone's.
    const std::vector<std::string> zone2(lines.begin() + 11, lines.end());
    const std::vector<std::string> expected = {
        "Zone: Z2",
        kIndent + "Belongs to: Yttre",
        kIndent + "Shield: Defined",
        kIndent + "Number of child zones: 0",
        kIndent + "Number of ports: 3",
        kIndent + "Number of functional units: 1",
        kIndent + "Number of cables: 1",
        kIndent + "Number of junctions: 1",
        "",
        kIndent + "Port: P1",
        kIndent + "Filter: Not defined",
        kIndent + "Node number inwards: 7",
        kIndent + "Node number outward: 8",
        "",
        kIndent + "Port: P2",
        kIndent + "Filter: Defined circuit",
        kIndent + "Node number inwards: 0",
        kIndent + "Node number outward: 1",
        "",
        kIndent + "Port: P3",
        kIndent + "Filter: " + filter.string(),
        kIndent + "Node number inwards: 0",
        kIndent + "Node number outward: 1",
        "",
        kIndent + "Functional unit: F",
        kIndent + "Radiated emission: e.ref",
        kIndent + "Radiated susceptibility: Not defined",
        kIndent + "Radio properties: r.rae",
        kIndent + "Port: FP1",
        kIndent + "Circuit: Passive",
        kIndent + "Node number: 3",
        kIndent + "Port: FP2",
        kIndent + "Circuit: Not defined",
        kIndent + "Node number: 0",
        "",
        kIndent + "Cable: C",
        kIndent + "Parameters: Not defined",
        kIndent + "Number of wires including reference: 3",
        kIndent + "Excitation unit: K1",
        kIndent + "Type of excitation: Injection",
        kIndent + "Excitation unit: K2",
        "",
        kIndent + "Junction: J",
        kIndent + "Number of connection points: 4",
        kIndent + "Node number: 11",
        ""};
    EXPECT_EQ(zone2, expected);
}

TEST(DetailsReport, ActiveCircuitListsVoltageGeneratorsFirst) {
    Project p;
    zon z = OuterZone();
    fenhet unit;
    unit.Name = "F";
    unit.Emission = {"Not defined"};
    unit.Susceptibility = {"Not defined"};
    eport port;
    port.Name = "P";
    // The generators are mixed on purpose: I, V, R, V in the circuit must come out as V, V, I. The
    // R line is not listed, and one generator is enough to make the circuit active.
    port.Circuit = {"I 1 0 1 DC 1", "V 1 0 1 DC 5", "R 1 1 2 1 50 R1", "V 2 0 1 DC 2"};
    unit.Ports = {port};
    z.FunctionUnits = {unit};
    p.ZoneList.push_back(z);
    const auto lines = DetailsReportLines(p);
    auto at = std::find(lines.begin(), lines.end(), kIndent + "Circuit: Active");
    ASSERT_NE(at, lines.end());
    const std::string gen(24, ' ');
    // The checks read at[0] to at[4], so five entries must remain from the found line on.
    ASSERT_GE(lines.end() - at, 5);
    // rfind(text, 0) looks at position 0 alone, so a result of 0 means that the line starts with
    // the text. What follows the colon is left open.
    EXPECT_EQ(at[1].rfind(gen + "Voltage generator: ", 0), 0u) << at[1];
    EXPECT_EQ(at[2].rfind(gen + "Voltage generator: ", 0), 0u) << at[2];
    EXPECT_EQ(at[3].rfind(gen + "Current generator: ", 0), 0u) << at[3];
    EXPECT_EQ(at[4], kIndent + "Node number: 0");
}

TEST(DetailsReport, SavedAsPlainTextOrRichText) {
    const std::vector<std::string> lines = {"Zone: Ö {x}\\", "     a"};
    TempDir scratch;
    const fs::path dir = scratch.path();
    ASSERT_EQ(SaveDetailsReport(dir / "d.txt", lines, false), "");
    ASSERT_EQ(SaveDetailsReport(dir / "d.rtf", lines, true), "");
    std::string text, rtf, error;
    ASSERT_TRUE(base::ReadFile(dir / "d.txt", text, error));
    ASSERT_TRUE(base::ReadFile(dir / "d.rtf", rtf, error));
    EXPECT_EQ(text, "Zone: Ö {x}\\\n     a\n");
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Zone: \\u214? \\{x\\}\\\\\\par\n     a\\par\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.back(), '\n');
    // Braces balance, so readers see one group.
    int depth = 0;
    // Counts group depth over the file. The character after a backslash is skipped, so the escaped
    // braces from the text do not count; the depth may never fall below 0 and must end at 0.
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
