// The geometry file: layout, a round trip with awkward names and every shield
// kind, the reader's refusals, and saves that fail.
#include "cable/section/GeoFile.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "tests/cable/section/Fixtures.h"
#include "tests/support/LastLineCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace section;
using namespace sectiontest;
namespace fs = std::filesystem;

// Gives each test a directory of its own, named from the process id and the test name, so that
// tests run at the same time in several processes do not overwrite each other's files. TearDown
// removes it with all it holds, after a failed assertion too.
class GeoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("geofile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::string Text(const fs::path& p) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
    return text;
}

// Every kind, soil, groups, names empty and with blanks.
CrossSection Sample() {
    CrossSection cs;
    cs.Notes = {"Cable A", " second line"};
    cs.GroundIsSoil = true;
    cs.SoilEps = 10, cs.SoilMy = 1, cs.SoilSigma = 0.01, cs.RefPlaneY = -1;
    // Each circle lies at the centre of one shield: x = 0 in plain, 10 in braid, 30 in file,
    // though the shields are listed in another order.
    cs.CircList = {Circle(0, 5, 0.5, 0.2, 3), Circle(10, 5, 1.0 / 3, 0, 1), Circle(30, 5, 0.4)};
    cs.CircList[0].namn = "inner wire";
    cs.CircList[1].namn = "";
    cs.CircList[2].namn = "L3";
    // The wall 0.36 is already 4 × diam (4 × 0.09), the value a save gives a braid, so t and ti
    // come back as set here.
    skarmledare braid = Shield(10, 5, 2, 0.36, 0.5);
    braid.typ = 2, braid.diam = 0.09, braid.vinkel = 30, braid.antcar = 16, braid.anttrad = 7;
    braid.namn = "";
    skarmledare file = Shield(30, 5, 1.5, 0.1, 0.2);
    file.typ = 3, file.ztfil = "measured shield.ztr", file.namn = "S 2";
    skarmledare plain = Shield(0, 5, 2, 0.2, 0.3);
    plain.epsisol = 2.5, plain.epsfyllre = 2.1, plain.epsfyllim = 0.01, plain.namn = "S3";
    cs.ShieldList = {braid, file, plain};
    // The first strip covers x from -10 to -6 at y = 2, and V1 stands at x = -8 from y = 1 to 4,
    // so they meet at (-8, 2). The second strip meets nothing, stays ungrouped and is therefore
    // sorted ahead of the first.
    cs.HorList = {Hor(-10, 2, 4), Hor(40, 3, 2)};
    cs.HorList[0].namn = "ground strip";
    cs.VertList = {Vert(-8, 1, 3)}; // crosses the first horizontal: grouped on save
    cs.VertList[0].namn = "V1";
    return cs;
}

TEST_F(GeoFileTest, LayoutOfAFile) {
    CrossSection cs;
    cs.SoilSigma = 0.5; // a plane writes 1e9 whatever SoilSigma holds
    cs.RefPlaneY = 2;
    cs.ShieldList = {Shield(0, 10, 2, 0.5, 1)};
    cs.ShieldList[0].typ = 3;
    cs.ShieldList[0].ztfil = "zt.ztr";
    cs.ShieldList[0].namn = "S1";
    cs.CircList = {Circle(0, 10, 0.5)};
    cs.CircList[0].namn = "L1";
    cs.HorList = {Hor(3, 5, -2)};
    cs.HorList[0].namn = "H1";
    const fs::path p = dir_ / "a.geo";
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    // Millimetres become metres: RefPlaneY 2 is written as 0.002 and Hor(3, 5, -2) as 0.003 0.005
    // -0.002. The second line of numbers counts horizontal strips, vertical strips, shields and
    // circles. A shield of typ 3 takes one more line for ztfil. The last row has no line end.
    EXPECT_EQ(Text(p), "Geometridata\n"
                       "1 1 1e9 0.002\n"
                       "1 0 1 1\n"
                       "0.003 0.005 -0.002 0 1 1e+08 -1 H1\n"
                       "0 0.01 0.002 0.0005 0.001 1 0 1 1 1e+08 3 S1\n"
                       "zt.ztr\n"
                       "0 0.01 0.0005 0 1 1 1e+08 L1\n"
                       "Topologi\n"
                       "3\n"
                       "4 5\n"
                       "2 1 2 2 0 S1\n"
                       "3 2 3 3 0 L1\n"
                       "4 0 0 0 0\n"
                       "1 3 1 1 0 H1");
    // A strip keeps its signed extent; only merging normalises it.
    CrossSection back;
    ASSERT_TRUE(ReadParFile(back, p, false).ok);
    EXPECT_FALSE(back.GroundIsSoil);
    EXPECT_DOUBLE_EQ(back.SoilSigma, 1e9);
    EXPECT_DOUBLE_EQ(back.RefPlaneY, 2);
    EXPECT_EQ(back.ShieldList[0].ztfil, "zt.ztr");
    EXPECT_TRUE(back.Notes.empty());
}

// Saves, reads into an empty cross section, compares, then saves what was read. The two saves must
// agree byte for byte, but cs and back need not agree in memory: a radius of 1/3 mm comes back as
// 0.333333, off by about 3.3e-7 and within the 1e-6 allowed.
TEST_F(GeoFileTest, RoundTripIsByteIdenticalAndUnchanged) {
    CrossSection cs = Sample();
    for (const char* ext : {".geo", ".par"}) {
        const fs::path p = dir_ / (std::string("cable") + ext);
        ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
        CrossSection back;
        ASSERT_TRUE(ReadParFile(back, p, false).ok) << ext;
        EXPECT_EQ(back.Notes, cs.Notes);
        ASSERT_EQ(back.CircList.size(), 3u);
        ASSERT_EQ(back.ShieldList.size(), 3u);
        ASSERT_EQ(back.HorList.size(), 2u);
        ASSERT_EQ(back.VertList.size(), 1u);
        // Names as they were, blanks and empty ones included.
        EXPECT_EQ(back.CircList[0].namn, "inner wire");
        EXPECT_EQ(back.CircList[1].namn, "");
        EXPECT_EQ(back.ShieldList[0].namn, "");
        EXPECT_EQ(back.ShieldList[1].namn, "S 2");
        EXPECT_EQ(back.ShieldList[1].ztfil, "measured shield.ztr");
        EXPECT_EQ(back.ShieldList[0].typ, 2);
        EXPECT_EQ(back.ShieldList[0].antcar, 16);
        EXPECT_EQ(back.ShieldList[0].anttrad, 7);
        EXPECT_DOUBLE_EQ(back.ShieldList[0].vinkel, 30);
        // Fields equal to 6 digits.
        EXPECT_NEAR(back.CircList[1].r, 1.0 / 3, 1e-6);
        EXPECT_NEAR(back.ShieldList[2].epsfyllim, 0.01, 1e-12);
        EXPECT_NEAR(back.ShieldList[0].t, 0.36, 1e-12);
        EXPECT_NEAR(back.ShieldList[0].ti, 0.5, 1e-12);
        EXPECT_TRUE(back.GroundIsSoil);
        EXPECT_DOUBLE_EQ(back.RefPlaneY, -1);
        // Sorted by group: the ungrouped strip first, then the crossing pair's group.
        EXPECT_EQ(back.HorList[0].grupp, -1);
        EXPECT_EQ(back.HorList[1].namn, "ground strip");
        EXPECT_EQ(back.HorList[1].grupp, back.VertList[0].grupp);
        EXPECT_GE(back.HorList[1].grupp, 1);
        EXPECT_FALSE(FileChanged(back, p.string())) << ext;
        // Taken before the next save overwrites the same file.
        const std::string first = Text(p);
        ASSERT_TRUE(WriteGeometryFile(back, p).ok());
        EXPECT_EQ(Text(p), first) << ext;
        // The file keeps six significant digits, so a change must be large enough to show: 30.001
        // mm is 0.030001 m, which fits. This alters back, so it comes after the second save has
        // been compared.
        back.CircList[2].x += 0.001;
        EXPECT_TRUE(FileChanged(back, p.string()));
    }
    EXPECT_EQ(Text(dir_ / "cable.geo"), Text(dir_ / "cable.par"));
    // With no file name, or a name that leads to no file, there is nothing to compare with, and
    // the cross section counts as changed.
    EXPECT_TRUE(FileChanged(cs, kNotDefined));
    EXPECT_TRUE(FileChanged(cs, (dir_ / "none.geo").string()));
}

// Notes, names and file names far beyond any fixed line buffer.
TEST_F(GeoFileTest, LongLinesRoundTripWhole) {
    CrossSection cs;
    // The empty last note must come back too, or Notes would have one entry instead of two.
    cs.Notes = {std::string(3000, 'n'), ""};
    skarmledare s = Shield(0, 10, 3);
    s.typ = 3;
    s.ztfil = "/data/" + std::string(400, 'z') + " shield.ztr";
    s.namn = std::string(300, 's');
    cs.ShieldList = {s};
    cs.CircList = {Circle(0, 10, 1)};
    cs.CircList[0].namn = std::string(2100, 'w') + " end";
    const fs::path p = dir_ / "long.geo";
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    CrossSection back;
    ASSERT_TRUE(ReadParFile(back, p, false).ok);
    EXPECT_EQ(back.Notes, cs.Notes);
    ASSERT_EQ(back.ShieldList.size(), 1u);
    EXPECT_EQ(back.ShieldList[0].ztfil, s.ztfil);
    EXPECT_EQ(back.ShieldList[0].namn, s.namn);
    ASSERT_EQ(back.CircList.size(), 1u);
    EXPECT_EQ(back.CircList[0].namn, cs.CircList[0].namn);
    EXPECT_FALSE(FileChanged(back, p.string()));
}

// Files written on another system end their lines with CR LF: names, file
// names and notes must not keep the CR.
TEST_F(GeoFileTest, CarriageReturnLineEndsReadAlike) {
    CrossSection cs = Sample();
    const fs::path p = dir_ / "unix.par";
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    std::string crlf;
    for (char c : Text(p))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const fs::path q = dir_ / "dos.par";
    ASSERT_EQ(base::WriteFileAtomic(q, crlf), "");
    CrossSection a, b;
    ASSERT_TRUE(ReadParFile(a, p, false).ok);
    ASSERT_TRUE(ReadParFile(b, q, false).ok);
    EXPECT_EQ(b.Notes, a.Notes);
    ASSERT_EQ(b.ShieldList.size(), a.ShieldList.size());
    for (std::size_t i = 0; i < a.ShieldList.size(); ++i) {
        EXPECT_EQ(b.ShieldList[i].namn, a.ShieldList[i].namn) << i;
        EXPECT_EQ(b.ShieldList[i].ztfil, a.ShieldList[i].ztfil) << i;
    }
    ASSERT_EQ(b.CircList.size(), a.CircList.size());
    for (std::size_t i = 0; i < a.CircList.size(); ++i)
        EXPECT_EQ(b.CircList[i].namn, a.CircList[i].namn) << i;
    EXPECT_EQ(b.HorList[1].namn, "ground strip");
}

// The wall is rebuilt as 4 × diam, 4 × 0.09 = 0.36 mm, and ti takes up the difference: 0.5 + 1 =
// 0.36 + 1.14 = 1.5 mm, so the total thickness is kept.
TEST_F(GeoFileTest, BraidWallBecomesFourWireRadii) {
    CrossSection cs;
    skarmledare s = Shield(0, 10, 3, 0.5, 1);
    s.typ = 2; // diam 0.09 mm by default
    cs.ShieldList = {s};
    cs.CircList = {Circle(0, 10, 1)};
    const fs::path p = dir_ / "braid.par";
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    CrossSection back;
    ASSERT_TRUE(ReadParFile(back, p, false).ok);
    EXPECT_NEAR(back.ShieldList[0].t, 0.36, 1e-12);
    EXPECT_NEAR(back.ShieldList[0].ti, 1.14, 1e-12);
    // A soil of 1e8 S/m reads back as a perfect plane.
    cs.GroundIsSoil = true;
    // The header carries the conductivity but no separate soil flag, so the reader has to judge by
    // the value: 0.01 S/m in Sample() comes back as soil, 1e8 as a plane.
    cs.SoilSigma = 1e8;
    cs.RefPlaneY = 0;
    ASSERT_TRUE(WriteGeometryFile(cs, p).ok());
    ASSERT_TRUE(ReadParFile(back, p, false).ok);
    EXPECT_FALSE(back.GroundIsSoil);
}

TEST_F(GeoFileTest, RefusedContentEmptiesTheDrawingAndKeepsTheReference) {
    // Lengths are multiplied by 1000 on reading, so the overflow cases hold numbers that parse:
    // 9e305 m becomes 9e308, above the double limit of about 1.8e308. In the braid wall case diam
    // gives a finite 1e308 and only the wall, 4 × 1e308, overflows, so the derived value needs a
    // check as well. Group 2147483647 fits an int but leaves no higher number for a new group.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"matrix flavour", "*note\nMatrisdata\nLe\n2\n1 0\n0 1\n"},
        {"no keyword", ""},
        {"short header", "Geometridata\n1 1 1e9\n0 0 0 1\n"},
        {"bad number", "Geometridata\n1 1 1e9 0\n0 0 0 1\n0 0.01 0.0005 0 1 1 1,5e8 L1\n"},
        {"not finite", "Geometridata\n1 1 1e9 0\n0 0 0 1\n0 0.01 nan 0 1 1 1e8 L1\n"},
        {"counts beyond the file", "Geometridata\n1 1 1e9 0\n0 0 0 2000000000\n"},
        {"negative count", "Geometridata\n1 1 1e9 0\n-1 0 0 0\n"},
        {"fractional group", "Geometridata\n1 1 1e9 0\n1 0 0 0\n0 0.01 0.001 0 1 1e8 1.5 H1\n"},
        {"huge group", "Geometridata\n1 1 1e9 0\n1 0 0 0\n0 0.01 0.001 0 1 1e8 2147483647 H1\n"},
        // Finite in metres, beyond a double in millimetres.
        {"reference plane overflows", "Geometridata\n1 1 1e9 -9e305\n0 0 0 0\n"},
        {"strip overflows", "Geometridata\n1 1 1e9 0\n1 0 0 0\n0 0.01 9e305 0 1 1e8 -1 H1\n"},
        {"shield overflows",
         "Geometridata\n1 1 1e9 0\n0 0 1 0\n0 0.01 0.002 0 -9e305 1 0 1 1 1e8 1 S1\n"},
        {"braid wall overflows", "Geometridata\n1 1 1e9 0\n0 0 1 0\n"
                                 "0 0.01 0.002 0 0 1 0 1 1 1e8 2 1e305 30 16 7 S1\n"},
        {"circle overflows", "Geometridata\n1 1 1e9 0\n0 0 0 1\n0 0.01 0.0005 1e306 1 1 1e8 L1\n"},
        {"braid without its data",
         "Geometridata\n1 1 1e9 0\n0 0 1 0\n0 0.01 0.002 0 0 1 0 1 1 1e8 2 S1\n"},
        {"file shield without its file line",
         "Geometridata\n1 1 1e9 0\n0 0 1 0\n0 0.01 0.002 0 0 1 0 1 1 1e8 3 S1\n"},
    };
    for (const auto& k : cases) {
        const fs::path p = dir_ / "bad.par";
        ASSERT_EQ(base::WriteFileAtomic(p, k.text), "");
        // Each case starts from a full Sample(), so an empty drawing afterwards is the work of the
        // refused read. GroundIsSoil stays true although the complete headers give 1e9, a plane:
        // nothing of a refused header is taken over.
        CrossSection cs = Sample();
        cs.ParFileName = p.string();
        const ReadResult r = ReadParFile(cs, p, false);
        EXPECT_FALSE(r.ok) << k.what;
        EXPECT_EQ(r.message, kErrorReadingFile) << k.what;
        EXPECT_TRUE(cs.Empty()) << k.what;
        EXPECT_TRUE(cs.GroundIsSoil) << k.what;
        EXPECT_EQ(cs.ParFileName, kNotDefined) << k.what;
        // The cable dialog's working file keeps its name.
        cs.ParFileName = p.string();
        // cs is empty by now, so only the name is under test: with true as the third argument a
        // refusal leaves ParFileName alone, where false resets it to kNotDefined.
        ReadParFile(cs, p, true);
        EXPECT_EQ(cs.ParFileName, p.string()) << k.what;
    }
    CrossSection cs = Sample();
    // A missing file is not a refusal: missing is set, message stays 0 and the conductors remain,
    // but the notes are cleared.
    const ReadResult r = ReadParFile(cs, dir_ / "missing.par", false);
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(cs.CircList.size(), 3u);
    EXPECT_TRUE(cs.Notes.empty());
}

// A ".par" written by hand, without its last line end: whole, it reads as
// the ended file does; its last row a number short, cut inside a number or
// with a word in a number's place, it is refused at that line.
TEST_F(GeoFileTest, LastLineWithoutItsLineEnd) {
    const std::string wholes[] = {
        // Rows end in their names.
        "*pair\nGeometridata\n1 1 1e+09 -0.01\n0 0 0 2\n0 0.01 0.0005 0 1 1 1e+08 L1\n"
        "0.01 0.01 0.0005 0 1 1 1e+08 L2\n",
        // The topology section's last row too.
        "*pair\nGeometridata\n1 1 1e+09 -0.01\n0 0 0 2\n0 0.01 0.0005 0 1 1 1e+08 L1\n"
        "0.01 0.01 0.0005 0 1 1 1e+08 L2\nTopologi\n2\n2 5\n1 1 1 3 0 L1\n2 2 2 3 0 L2\n",
    };
    for (const std::string& whole : wholes) {
        CrossSection ended;
        ASSERT_TRUE(ReadGeometryText(whole, ended).ok) << whole;
        for (const lastline::Case& c : lastline::Cases(whole, ' ', 1)) {
            SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
            CrossSection cs;
            const ReadResult r = ReadGeometryText(c.text, cs);
            EXPECT_EQ(r.ok, c.expect == lastline::Expect::Reads) << r.reason;
            if (r.ok) {
                ASSERT_EQ(cs.CircList.size(), ended.CircList.size());
                EXPECT_EQ(cs.CircList.back().namn, "L2");
                // Shortening 1e+08 to 1e+0 would still leave a number, 1, so the count of circles
                // would not reveal the loss; comparing sigma does.
                EXPECT_EQ(cs.CircList.back().sigma, ended.CircList.back().sigma);
            } else {
                EXPECT_EQ(r.line, lastline::LastLine(whole));
            }
        }
    }
}

// Cut inside its "Topologi" keyword, the file is refused at that line: the
// cross section keeps what it had.
TEST_F(GeoFileTest, CutInsideTheTopologyKeywordIsRefused) {
    const std::string geometry =
        "*pair\nGeometridata\n1 1 1e+09 -0.01\n0 0 0 2\n0 0.01 0.0005 0 1 1 1e+08 L1\n"
        "0.01 0.01 0.0005 0 1 1 1e+08 L2\n";
    for (const char* cut : {"T", "Topo", "Topolog"}) {
        SCOPED_TRACE(cut);
        CrossSection cs;
        const ReadResult r = ReadGeometryText(geometry + cut, cs);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, 7u);
        EXPECT_NE(r.reason.find("inside its \"Topologi\" keyword"), std::string::npos) << r.reason;
        // Two good circles stand before the cut, yet neither may reach cs.
        EXPECT_TRUE(cs.CircList.empty());
    }
}

// The three saves fail at different steps: writing, the read-back check and the geometry check.
// writeError tells of the first two, checkError of the third, and p must keep "old" throughout.
TEST_F(GeoFileTest, FailedSavesWriteNothing) {
    const fs::path p = dir_ / "keep.par";
    ASSERT_EQ(base::WriteFileAtomic(p, "old"), "");
    CrossSection cs = Sample();
    // Makes the next atomic write fail; the 0 after the save switches this off again for later
    // writes in the same process.
    base::FailNthAtomicWrite(1);
    const SaveResult r = WriteGeometryFile(cs, p);
    base::FailNthAtomicWrite(0);
    EXPECT_FALSE(r.writeError.empty());
    EXPECT_EQ(Text(p), "old");
    // A text that would not read back (a line break in a name shifts every
    // line after it) is refused before anything is written.
    cs = Sample();
    // The break splits the last shield row in two, so "split" stands where the first circle row is
    // expected.
    cs.ShieldList[2].namn = "S3\nsplit";
    const SaveResult unreadable = WriteGeometryFile(cs, p);
    EXPECT_TRUE(unreadable.checkError.empty()) << unreadable.checkError;
    EXPECT_EQ(unreadable.writeError.rfind(base::Msg(974), 0), 0u) << unreadable.writeError;
    EXPECT_EQ(Text(p), "old");
    // Shields overlapping without nesting fail the geometry check: no file,
    // no topology left over from before.
    cs.ShieldList = {Shield(0, 10, 5), Shield(1, 10, 2), Shield(2, 10, 5)};
    // The first and third shields have inner radius 5 and centres 2 mm apart: they overlap, but
    // neither fits in the other, as 2 + 5 > 5. The small one lies within both and so has no single
    // parent.
    EXPECT_FALSE(WriteGeometryFile(cs, p).checkError.empty());
    EXPECT_EQ(Text(p), "old");
    EXPECT_EQ(cs.TopologyMatrix.rows(), 0);
}

} // namespace
