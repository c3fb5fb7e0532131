// The record of a cable's parameter text. The topology section: rows, names,
// conductor numbers, shields paired from the bottom up, nested shields, and the
// sections that cannot be read; the geometry rows by name, the matrices, and
// the text given back byte for byte.
#include "cable/CableData.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "tests/cable/fuzz/CableDataCheck.h"
#include "tests/cable/fuzz/TopologyCheck.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/LastLineCases.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace cable;

// Reads a section that must be valid. On failure it records the error and hands back an empty
// topology instead of reading an empty optional, so callers check the row or shield count with
// ASSERT before they index.
CableTopology Read(const std::vector<std::string>& lines) {
    const TopologyRead read = ReadTopology(lines);
    EXPECT_TRUE(read.Found);
    EXPECT_EQ(read.Error, "");
    return read.Topology.value_or(CableTopology{});
}

TEST(CableTopology, MatrixCableHasOneShieldedConductorPerRow) {
    // The lines ahead of the keyword are passed over. After it come the conductor count, then the
    // size as rows and columns, then one line per row: five numbers and a name.
    const CableTopology t = Read({"*note", "Matrisdata", "LC", "2.5e-07", "1e-10", "Topologi", "2",
                                  "2 5", "3 1 1 3 0 L1", "3 2 2 3 1 L2"});
    EXPECT_EQ(t.Count, 2);
    EXPECT_EQ(t.Columns, 5);
    ASSERT_EQ(t.RowCount(), 2);
    // Rows are numbered from 1. In "3 2 2 3 1 L2" the first number is the type, the third the
    // conductor, and the fifth is found at index 4 of Values.
    EXPECT_EQ(t.Row(2).Type, ShieldedConductor);
    EXPECT_EQ(t.Row(2).Conductor, 2);
    EXPECT_EQ(t.Row(2).Name, "L2");
    EXPECT_EQ(t.Row(2).Values[4], 1.0);
    EXPECT_TRUE(t.Shields.empty());
    EXPECT_EQ(t.PlainConductorCount(), 0);
}

// Seven rows hold only five conductors, because the two closing rows add none: the 9 written in
// them is replaced by the number of the row that opened the shield.
TEST(CableTopology, ShieldsPairFromTheBottomAndClosingRowsTakeTheOpeningNumber) {
    // An outer shield (rows 1..6) around an inner one (rows 2..4), and a free
    // wire; the rows' names keep their inner blanks; numbers with decimals
    // are truncated.
    const CableTopology t = Read({"Topologi", "5", "7 5", "2 1 5 3 0 Outer shield",
                                  "2 1 4.7 3 0 Inner", "3 1 1 3 0 W 1", "4 1 9 3 0 Inner",
                                  "3 1 2 3 0 W2", "4 1 9 3 0 Outer shield", "1 1 3 3 0  Free  "});
    ASSERT_EQ(t.Shields.size(), 2u);
    // Shield 1 closes lowest.
    EXPECT_EQ(t.Shields[0].Opening, 1);
    EXPECT_EQ(t.Shields[0].Closing, 6);
    EXPECT_EQ(t.Shields[1].Opening, 2);
    EXPECT_EQ(t.Shields[1].Closing, 4);
    // Row 6 takes 5 from row 1, and row 4 takes 4 from row 2, where "4.7" was cut to 4 and not
    // rounded to 5.
    EXPECT_EQ(t.Row(6).Conductor, 5);
    EXPECT_EQ(t.Row(4).Conductor, 4);
    EXPECT_EQ(t.Row(3).Name, "W 1");
    // Blanks around a name are dropped, while the one inside "W 1" stays.
    EXPECT_EQ(t.Row(7).Name, "Free");
    // Gives the shield's number counted from 1, which leaves 0 free to mean that no shield closes
    // at the row.
    EXPECT_EQ(t.ShieldClosedAt(4), 2);
    EXPECT_EQ(t.ShieldClosedAt(3), 0);
    // IsNested takes a shield number and InsideShield a row number. Row 1 opens the outer shield
    // and does not count as inside it.
    EXPECT_FALSE(t.IsNested(1));
    EXPECT_TRUE(t.IsNested(2));
    EXPECT_TRUE(t.InsideShield(3));
    EXPECT_FALSE(t.InsideShield(1));
    EXPECT_FALSE(t.InsideShield(7));
    // One type-1 row: the shields' values sit at conductor - 1.
    EXPECT_EQ(t.PlainConductorCount(), 1);
    // The argument is a conductor number, not a row: 5 is the outer shield's conductor.
    EXPECT_EQ(t.ShieldIndex(5), 4);
}

TEST(CableTopology, SizeMayRunAcrossLinesAndCrLfIsAccepted) {
    // The three numbers are read in sequence whatever the line breaks: "1 1" gives the conductor
    // count and the rows, "5" the columns. The name must come back without the carriage return.
    const TopologyRead read = ReadTopologyText("Topologi\r\n1 1\r\n5\r\n1 0 1 0 0 A\r\n");
    ASSERT_TRUE(read.Topology);
    EXPECT_EQ(read.Topology->Row(1).Name, "A");
    EXPECT_EQ(read.Topology->Columns, 5);
}

// A cable without the section is a normal case, so it has to differ from a broken one: Found is
// false and Error stays empty.
TEST(CableTopology, WithoutTopologyNothingIsFoundAndNothingIsWrong) {
    const TopologyRead read = ReadTopology({"Geometridata", "0 0 5.8e7"});
    EXPECT_FALSE(read.Found);
    EXPECT_FALSE(read.Topology);
    EXPECT_EQ(read.Error, "");
    EXPECT_FALSE(ReadCableData({}).Topology);
}

// Every case has the keyword, so Found stays true and only the topology is withheld, with a
// reason. Some fail on the numbers, such as 1e12, which does not fit an int. Others fail on
// pairing: type 2 opens a shield and type 4 closes one, and each needs its partner in that order.
TEST(CableTopology, UnreadableSectionsAreRefusedWithAReason) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"size missing", {"Topologi", "1", "1"}},
        {"size not a number", {"Topologi", "1", "1 x5"}},
        {"four columns", {"Topologi", "1", "1 4", "1 1 1 3 A"}},
        {"more rows than lines", {"Topologi", "1", "3 5", "1 1 1 3 0 A"}},
        {"negative rows", {"Topologi", "1", "-1 5"}},
        {"row with four numbers", {"Topologi", "1", "1 5", "1 1 1 3 A"}},
        {"conductor beyond int", {"Topologi", "1", "1 5", "1 1 1e12 3 0 A"}},
        {"closing row above its opening row",
         {"Topologi", "1", "2 5", "4 1 1 3 0 S", "2 1 1 3 0 S"}},
        {"closing row alone", {"Topologi", "1", "2 5", "1 1 1 3 0 A", "4 1 2 3 0 S"}},
        {"opening row alone", {"Topologi", "1", "2 5", "2 1 2 3 0 S", "1 1 1 3 0 A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TopologyRead read = ReadTopology(c.lines);
        EXPECT_TRUE(read.Found);
        EXPECT_FALSE(read.Topology);
        EXPECT_NE(read.Error, "");
    }
}

TEST(CableTopology, FuzzSeedsPassTheirCheck) {
    const auto files = fuzzseeds::Files("cable", "cable_topology");
    // Without a least number of files, an empty or moved seed folder would let the loop run zero
    // times and the test pass.
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(topologycheck::Check(fuzzseeds::Bytes(file)), "");
    }
}

namespace cabledata {

using namespace cable;

// Searches the subfolders too. The extension is compared exactly, so a file ending in ".PAR" is
// not collected, and the order of the result is whatever the directory iteration gives.
std::vector<std::filesystem::path> ParFilesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".par")
            files.push_back(entry.path());
    return files;
}

// Reading must keep the text as it stands, with its notes, blanks, number spellings and line ends.
// A reader that rebuilt lines from parsed values would fail here on the first number written
// differently.
TEST(CableData, EveryParFileOfTheTestsAndTheLibraryWritesBackByteForByte) {
    const std::filesystem::path root(YRLA_SOURCE_DIR);
    std::vector<std::filesystem::path> files = ParFilesUnder(root / "tests");
    const std::vector<std::filesystem::path> library = ParFilesUnder(root / "data");
    // Checked before the lists are merged, because the files under tests could otherwise hide that
    // none was found under data.
    ASSERT_FALSE(library.empty());
    files.insert(files.end(), library.begin(), library.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = fuzzseeds::Bytes(file);
        EXPECT_EQ(ReadCableDataText(bytes).Text(), bytes);
        // The route through a cable's stored lines gives the same text when
        // the file ends each line with LF.
        if (bytes.find('\r') == std::string::npos && !bytes.empty() && bytes.back() == '\n') {
            // Separate lines no longer say how they ended, so this route can only be held to files
            // in which every line, the last included, ends in a plain LF.
            EXPECT_EQ(ReadCableData(base::SplitLines(bytes)).Text(), bytes);
        }
    }
}

TEST(CableData, GeometryRowsAreReadByName) {
    const CableData d = ReadCableDataText(
        fuzzseeds::Bytes(std::filesystem::path(YRLA_SOURCE_DIR) /
                         "tests/cable/fuzz/seeds/cable_data/geometry-all-kinds.par"));
    EXPECT_EQ(d.Flavour, ParFlavour::Geometry);
    EXPECT_EQ(d.LastKeyword, "Geometridata");
    // Geometry is optional; the check must stop the test before the reference below is taken from
    // it.
    ASSERT_TRUE(d.Geometry);
    const CableGeometry& g = *d.Geometry;
    EXPECT_EQ(g.Error, "");
    EXPECT_EQ(g.Ground.SoilSigma.Value, 1e9);
    EXPECT_EQ(g.Ground.RefPlaneY.Value, 0.01);
    ASSERT_EQ(g.Horizontal.size(), 1u);
    EXPECT_EQ(g.Horizontal[0].grupp.Value, -1.0);
    EXPECT_EQ(g.Horizontal[0].sigma.Value, 1e9);
    EXPECT_EQ(g.Horizontal[0].namn, "Platta");
    ASSERT_EQ(g.Shields.size(), 3u);
    const ShieldConductor& braid = g.Shields[0];
    EXPECT_EQ(braid.typ.Value, 2.0);
    EXPECT_EQ(braid.epsfyllim.Value, 0.1);
    EXPECT_EQ(braid.sigma.Value, 5.8e7);
    EXPECT_EQ(braid.diam.Value, 1e-4);
    EXPECT_EQ(braid.vinkel.Value, 30.0);
    EXPECT_EQ(braid.antcar.Value, 16.0);
    EXPECT_EQ(braid.anttrad.Value, 8.0);
    EXPECT_EQ(braid.namn, "Fläta");
    EXPECT_FALSE(braid.HasFile());
    const ShieldConductor& zt = g.Shields[1];
    EXPECT_TRUE(zt.HasFile());
    EXPECT_EQ(zt.ztfil, "zt/skarm.dat");
    // The transfer-impedance file name takes a line of its own, and IsFileNameLine must agree with
    // the number stored here for that line and reject its neighbour.
    EXPECT_EQ(zt.FileLine, 7u);
    EXPECT_TRUE(d.IsFileNameLine(7));
    EXPECT_FALSE(d.IsFileNameLine(6));
    EXPECT_EQ(zt.namn, "Zt-skärm");
    EXPECT_EQ(g.Shields[2].namn, "Solid");
    ASSERT_EQ(g.Round.size(), 1u);
    EXPECT_EQ(g.Round[0].eps.Value, 2.5);
    EXPECT_EQ(g.Round[0].sigma.Value, 5.8e7);
    EXPECT_EQ(g.Round[0].namn, "Ledare 1");
    EXPECT_EQ(d.TopologyCount, 4);
    ASSERT_TRUE(d.Topology);
    // The geometry block has three shields, but the topology section has one pair: the two lists
    // are read separately and need not be of equal length.
    EXPECT_EQ(d.Topology->Shields.size(), 1u);
}

TEST(CableData, RowsSkipBlankAndNoteLinesAndCountsRunAcrossLines) {
    // The four counts are gathered from "0 0", "1" and "0" across the blank and the note line; the
    // third is the number of shields. The line "x 1 2" comes after the one row they call for, so
    // it causes no error.
    const CableData d = ReadCableData({"Geometridata", "1 1 5,8e7", "", "0 0", "1", "*n", "0",
                                       "1 2 3,5 4 5 6 0 8 9 1e9 1 S", "x 1 2"});
    ASSERT_TRUE(d.Geometry);
    EXPECT_EQ(d.Geometry->Error, "");
    EXPECT_EQ(d.Geometry->ShieldCount, 1);
    ASSERT_EQ(d.Geometry->Shields.size(), 1u);
    // The third field, "3,5", is read with a decimal comma as 3.5.
    EXPECT_EQ(d.Geometry->Shields[0].ri.Value, 3.5);
    EXPECT_EQ(d.Geometry->Ground.SoilSigma.Value, 5.8e7);
    // A field beyond the last gives the last one.
    EXPECT_EQ(d.Geometry->Ground.RefPlaneY.Text, "5.8e7");
}

// The expected number of shields is what was read before the block broke off. A row whose eleventh
// number is 3 needs a file line after it, and the row is kept even when that line is missing; with
// 1 there, reading goes on to the second shield row and fails on that.
TEST(CableData, ShortOrBrokenBlocksSayWhyAndKeepTheRowsBefore) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        size_t shields;
        const char* error;
    } cases[] = {
        {"no ground line", {"Geometridata"}, 0, "ground line is missing"},
        {"counts cut short", {"Geometridata", "1 1 1e9", "0 0"}, 0, "count line is missing"},
        {"count not a count", {"Geometridata", "1 1 1e9", "0 0 1,5 0"}, 0, "'1,5' is not"},
        {"file line missing",
         {"Geometridata", "1 1 1e9", "0 0 2 0", "0 0 1 0 0 0 0 0 0 0 3"},
         1,
         "transfer-impedance file line is missing"},
        {"shield rows missing",
         {"Geometridata", "1 1 1e9", "0 0 2 0", "0 0 1 0 0 0 0 0 0 0 1"},
         1,
         "shield line is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CableData d = ReadCableData(c.lines);
        ASSERT_TRUE(d.Geometry);
        EXPECT_NE(d.Geometry->Error.find(c.error), std::string::npos) << d.Geometry->Error;
        EXPECT_EQ(d.Geometry->Shields.size(), c.shields);
    }
    // A field that is no number is kept with its text; reading it says so.
    const CableData d = ReadCableData({"Geometridata", "1 1 abc", "0 0 0 0"});
    // A bad field does not make the block fail: Value is empty, and the exception comes only when
    // Real is called for the number.
    EXPECT_FALSE(d.Geometry->Ground.SoilSigma.Value);
    EXPECT_THROW(d.Geometry->Ground.SoilSigma.Real(), base::Exception);
}

TEST(CableData, MatrixTextGivesItsKindAndMatrices) {
    // The first row's two numbers make the matrices 2 by 2, so the first two rows fill First and
    // the next two Second.
    const CableData lc = ReadCableData(
        {"*n", "Matrisdata", "LC", "2.5e-07 1e-8", "1e-8 2.5e-07", "1e-10 -2e-11", "-2e-11 1e-10"});
    ASSERT_TRUE(lc.Matrices);
    EXPECT_EQ(lc.Matrices->Kind, MatrixKind::LC);
    ASSERT_EQ(lc.Matrices->First.rows(), 2);
    EXPECT_EQ(lc.Matrices->First(0, 1), 1e-8);
    EXPECT_EQ(lc.Matrices->Second(1, 0), -2e-11);
    EXPECT_FALSE(lc.Geometry);

    // The kind word is accepted with blanks around it. For this kind a single value comes before
    // the matrix and is kept as text, so 4e-7 and not 2.25 is the first element.
    const CableData le = ReadCableData({"Matrisdata", " Le ", "2.25", "4e-7"});
    ASSERT_TRUE(le.Matrices);
    EXPECT_EQ(le.Matrices->EpsText, "2.25");
    EXPECT_EQ(le.Matrices->First(0, 0), 4e-7);

    // An unknown kind word gives no matrices at all, and the word's case matters: "CC" is known,
    // "cc" is not.
    EXPECT_FALSE(ReadCableData({"Matrisdata", "LX", "1e-7"}).Matrices);
    EXPECT_EQ(KindFromWord("CC"), MatrixKind::CC);
    EXPECT_FALSE(KindFromWord("cc"));
}

// A ".par" written by hand and read into a cable, without its last line end:
// whole, it is no cut file; its last row a number short, cut inside a number
// or with a word in a number's place, it was cut at that line.
TEST(CableData, LastLineWithoutItsLineEnd) {
    const std::string wholes[] = {
        "*line\nMatrisdata\nLC\n2.5e-07\n1e-10\nTopologi\n1\n1 5\n3 1 1 3 0 L1\n",
        "*pair\nGeometridata\n1 1 1e+09 -0.01\n0 0 0 2\n0 0.01 0.0005 0 1 1 1e+08 L1\n"
        "0.01 0.01 0.0005 0 1 1 1e+08 L2\nTopologi\n2\n2 5\n1 1 1 3 0 L1\n2 2 2 3 0 L2\n",
    };
    for (const std::string& whole : wholes) {
        // The complete text must not count as cut, or the cases made from it below would prove
        // nothing.
        ASSERT_EQ(CutLine(ReadCableDataText(whole)), std::nullopt) << whole;
        for (const lastline::Case& c : lastline::Cases(whole, ' ', 1)) {
            SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
            const CableData d = ReadCableDataText(c.text);
            if (c.expect == lastline::Expect::Reads) {
                EXPECT_EQ(CutLine(d), std::nullopt);
                const CableData ended = ReadCableDataText(whole);
                // The result is compared with that of the complete text and not with fixed values,
                // so the check also holds for a text whose topology is refused for another reason.
                EXPECT_EQ(d.TopologyCount, ended.TopologyCount);
                EXPECT_EQ(d.TopologyError, ended.TopologyError);
            } else {
                // The cut must be reported at the last line itself, not at the start of the
                // section or at the row before.
                EXPECT_EQ(CutLine(d), lastline::LastLine(whole));
            }
        }
    }
}

// A file cut inside its "Topologi" keyword is cut there, with or without a
// keyword before its data; the keyword whole, or a word that only begins
// like it on a line of its own that ends, is not.
TEST(CableData, CutInsideTheTopologyKeyword) {
    const std::string why = "the file ends inside its \"Topologi\" keyword: it was cut short";
    const struct {
        std::string text;
        // Lines count from 1: in the first text "Topo" stands on the sixth line, and in the one
        // without a keyword "Topol" stands on the third.
        size_t line; // 0: no cut here
    } cases[] = {
        {"*line\nMatrisdata\nLC\n2.5e-07\n1e-10\nTopo", 6},
        {"*line\nMatrisdata\nLC\n2.5e-07\n1e-10\nT", 6},
        {"*pair\nGeometridata\n1 1 1e+09 -0.01\n0 0 0 2\n0 0.01 0.0005 0 1 1 1e+08 L1\nTopolog", 6},
        {"1e-06 0\n0 3e-11\nTopol", 3},
        {"*line\nMatrisdata\nLC\n2.5e-07\n1e-10\nTopologi\n1\n1 5\n3 1 1 3 0 L1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FileCut> cut = FindCut(ReadCableDataText(c.text));
        // Compares both ways, so a cut that is missed and a cut reported for the whole keyword
        // both fail here.
        ASSERT_EQ(cut.has_value(), c.line != 0);
        if (cut) {
            EXPECT_EQ(cut->Line, c.line);
            EXPECT_EQ(cut->Why, why);
        }
    }
}

TEST(CableData, FuzzSeedsPassTheirCheck) {
    // The seeds of all three folders go through the one check for a complete cable text, so the
    // topology seeds are tried here as well as in their own test above.
    for (const char* folder : {"cable_data", "cable_topology", "cable_par"}) {
        const auto files = fuzzseeds::Files("cable", folder);
        ASSERT_GE(files.size(), 5u);
        for (const auto& file : files) {
            SCOPED_TRACE(file.filename().string());
            EXPECT_EQ(cabledatacheck::Check(fuzzseeds::Bytes(file)), "");
        }
    }
}

} // namespace cabledata

} // namespace
