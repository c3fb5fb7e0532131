#include "Fixture.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "tests/support/SaveFaults.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace modeltest;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    return base::SplitLines(text);
}

TEST(ProjectWriter, FixtureRoundTripIsByteIdenticalAndExact) {
    const Project original = MakeFixture();
    const std::string first = FormatProjectFile(original);
    Project read;
    const Result r = ParseProjectFile(first, read);
    ASSERT_TRUE(r.ok()) << r.Text;
    EXPECT_EQ(FormatProjectFile(read), first);
    EXPECT_EQ(read.Header, original.Header);
    EXPECT_EQ(read.NodeCounter, original.NodeCounter);
    ASSERT_EQ(read.ZoneList.size(), original.ZoneList.size());
    for (size_t i = 0; i < original.ZoneList.size(); ++i)
        EXPECT_TRUE(read.ZoneList[i] == original.ZoneList[i]) << "zone " << i;
}

TEST(ProjectWriter, HeaderLinesEndInCrLf) {
    const std::string text = FormatProjectFile(MakeFixture());
    const auto lines = Lines(text);
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[0], "*Project notes");
    EXPECT_EQ(lines[1], "*");
    EXPECT_EQ(lines[2], "*  indented");
    EXPECT_EQ(lines[3], "*Åska");
    const std::vector<std::string> header = {
        "3 2", "1",           "-2147483633", "Liberation Serif", "11", "-16777201", "fsBold",
        "-",   "fsUnderline", "4",           "Outer zone",       "1"};
    for (size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(lines[4 + i], header[i]) << i;
    // Every line ends in CR LF, none holds a lone CR.
    size_t crlf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], '\r');
            ++crlf;
        }
    EXPECT_EQ(crlf, lines.size());
}

TEST(ProjectWriter, NumberTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // Six digits wherever they read back exactly; more only where they would lose the value.
    const Case cases[] = {{200.0, "200"},
                          {0.1, "0.1"},
                          {1e9, "1e+09"},
                          {-0.5, "-0.5"},
                          {123.4567, "123.4567"},
                          {1.0 / 3, "0.3333333333333333"},
                          {1e-300, "1e-300"},
                          {0.0, "0"},
                          {-0.0, "-0"},
                          {1e-7, "1e-07"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {-2147483648.0, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_EQ(FileDouble(c.value), c.text) << c.text;
    // For any value: the text of the smallest precision from 6 that reads back exactly.
    std::mt19937_64 random(17);
    for (int i = 0; i < 3000; ++i) {
        const uint64_t bits = random();
        double v = std::bit_cast<double>(bits);
        if (i % 3 == 1)
            v = double(bits % 100000000) / 1000;
        if (i % 3 == 2)
            v = std::ldexp(double(bits % 1000), int(bits % 64) - 32);
        if (!std::isfinite(v))
            continue;
        int precision = 6;
        for (; precision < 17; ++precision) {
            const auto back = base::ParseDouble(base::FormatG(v, precision));
            if (back && std::bit_cast<uint64_t>(*back) == std::bit_cast<uint64_t>(v))
                break;
        }
        ASSERT_EQ(FileDouble(v), base::FormatG(v, precision)) << v;
    }
    EXPECT_EQ(FileInt(-2147483633), "-2147483633");
    EXPECT_EQ(FileBool(true), "1");
    EXPECT_EQ(FileBool(false), "0");
}

TEST(ProjectWriter, NumbersIgnoreTheLocale) {
    if (!std::setlocale(LC_ALL, "sv_SE.UTF-8"))
        GTEST_SKIP() << "no sv_SE locale";
    const std::string text = FormatProjectFile(MakeFixture());
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, FormatProjectFile(MakeFixture()));
    EXPECT_NE(text.find("0.3333333333333333"), std::string::npos);
}

TEST(ProjectWriter, RecordShapes) {
    Project p;
    p.ZoneList.emplace_back(p, 1, 0, 400, 400, 400, -1);
    eport port(p, 1, 1, 0, 100);
    p.ZoneList[0].Ports.push_back(port);
    const auto lines = Lines(FormatProjectFile(p));
    // No notes: the version line is the first line.
    EXPECT_EQ(lines[0], "3 2");
    // Zone name, locked, empty shield list, four file texts and a radar list.
    EXPECT_EQ(lines[10], "Zone 1");
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[12], "0");
    EXPECT_EQ(lines[13], "Not defined");
    EXPECT_EQ(lines[16], "1");
    EXPECT_EQ(lines[17], "Not defined");
    EXPECT_EQ(lines[20], "-1");
    EXPECT_EQ(lines[21], "0 400 400 400");
    EXPECT_EQ(lines[22], "200 200 200");
    EXPECT_EQ(lines[23], "-100 -100 -100");
    // Four count lines: one port, nothing else.
    EXPECT_EQ(lines[32], "1");
    EXPECT_EQ(lines[33], "0");
    EXPECT_EQ(lines[34], "0");
    EXPECT_EQ(lines[35], "0");
    // A new port's two tables are one line of three zeros each.
    EXPECT_EQ(lines[lines.size() - 2], "0 0 0");
    EXPECT_EQ(lines.back(), "0 0 0");

    // A 2 x 3 x 1 table: its header, then two rows, each value followed by a blank.
    LineWriter w;
    w.Table(Table(2, 3, 1, 1));
    EXPECT_EQ(w.Data(), "2 3 1\r\n1 2 3 \r\n4 5 6 \r\n");
    LineWriter noColumns;
    noColumns.Table(i3Darray(2, 0, 1));
    EXPECT_EQ(noColumns.Data(), "2 0 1\r\n\r\n\r\n");
}

TEST(ProjectWriter, LineBreaksInTextsBecomeBlanks) {
    Project p = MakeFixture();
    p.ZoneList[0].Name = "two\r\nlines";
    p.ZoneList[0].Notes = {"a\nb"};
    const std::string text = FormatProjectFile(p);
    EXPECT_NE(text.find("\r\ntwo  lines\r\n"), std::string::npos);
    Project read;
    ASSERT_TRUE(ParseProjectFile(text, read).ok());
    EXPECT_EQ(read.ZoneList[0].Name, "two  lines");
    EXPECT_EQ(read.ZoneList[0].Notes, TextList{"a b"});
    EXPECT_EQ(read.ZoneList[0].Cables.size(), 2u); // later records unshifted
}

// Copy form: P with children Q and S, Q with child T.
TEST(ProjectWriter, CopyFormNumbersZonesInPreOrder) {
    Project p;
    for (const char* name : {"P", "Q", "S", "T"}) {
        p.ZoneList.emplace_back(p, 0, 0, 100, 100, 100, -1);
        p.ZoneList.back().Name = name;
    }
    p.ZoneList[1].ParentZone = 0;
    p.ZoneList[2].ParentZone = 0;
    p.ZoneList[3].ParentZone = 1;
    p.ZoneList[0].ChildZones = {1, 2};
    p.ZoneList[1].ChildZones = {3};
    for (int i = 0; i < 4; ++i)
        p.ZoneList[size_t(i)].Number = i;

    LineWriter out;
    int counter = 0;
    p.ZoneList[0].saveTree(p, out, counter, -1);
    LineSource in(out.Data());
    int dummy = 0;
    ZoneRecordContext context{p, false, dummy};
    struct Expected {
        const char* name;
        int seq, parent, number;
    };
    for (const Expected& e : {Expected{"P", 0, -1, 0}, Expected{"Q", 1, 0, 1},
                              Expected{"T", 2, 1, 3}, Expected{"S", 3, 0, 2}}) {
        int seq = -9, parent = -9;
        const zon z = ReadZoneRecord(in, context, true, &seq, &parent);
        EXPECT_EQ(z.Name, e.name);
        EXPECT_EQ(seq, e.seq) << e.name;
        EXPECT_EQ(parent, e.parent) << e.name;
        EXPECT_EQ(z.Number, e.number) << e.name;
    }
    EXPECT_TRUE(in.AtEnd());

    // A zone without children: one record, sequence 0 and parent -1.
    LineWriter single;
    counter = 0;
    p.ZoneList[2].saveTree(p, single, counter, -1);
    EXPECT_NE(single.Data().find("\r\n0 -1 2\r\n"), std::string::npos);
}

TEST(ProjectWriter, FailedWriteLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    const Project p = MakeFixture();
    // A target under a regular file cannot be created, whoever runs the test.
    WriteBytes(dir / "plain", "x");
    const Result r = p.WriteProjectFile(dir / "plain" / "a.pro");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.Text.find("Not a directory"), std::string::npos) << r.Text;

    // The real atomic write stopped by the file size limit after n bytes.
    const fs::path target = dir / "a.pro";
    WriteBytes(target, "old contents");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result limited = p.WriteProjectFile(target);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(limited.ok());
    EXPECT_NE(limited.Text.find("File too large"), std::string::npos) << limited.Text;
    EXPECT_EQ(ReadBytes(target), "old contents");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

// What a killed save left beside the project goes with the next save, also
// when it was left a moment ago; one that another copy's save under way
// holds locked stays, and so do another project's.
TEST(ProjectWriter, NextSaveRemovesWhatAKilledSaveLeftJustNow) {
    TempDir dir;
    Project p = MakeFixture();
    const fs::path target = dir / "a.pro";
    for (const char* name : {"a.pro.tmpK1ll3d", "a.pro.tmpHe1d00", "b.pro.tmpK1ll3d"})
        WriteBytes(dir / name, "half a project");
    const int held = ::open((dir / "a.pro.tmpHe1d00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const Result r = p.SaveProjectFile(target);
    ::close(held);
    ASSERT_TRUE(r.ok()) << r.Text;
    EXPECT_EQ(savefaults::Names(dir.path()),
              (std::set<std::string>{"a.pro", "a.pro.tmpHe1d00", "b.pro.tmpK1ll3d"}));
}

TEST(ProjectWriter, SaveFaultsKeepTheOldFile) {
    TempDir dir;
    const Project p = MakeFixture();
    savefaults::ExpectSaveFaultsKeepOldFile(dir / "a.pro", [&](const fs::path& path) {
        const Result r = p.WriteProjectFile(path);
        EXPECT_NE(r.Text.find(path.string()), std::string::npos) << r.Text;
        return r.Text;
    });
}

} // namespace
