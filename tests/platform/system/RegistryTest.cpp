#include "platform/system/Registry.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/SaveFaults.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("yrla-registry-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        sys::WorkingFolders::UseRoot(root);
        // What an earlier test told or left untold is no part of this one.
        sys::Registry::ForgetStartNotices();
    }
    void TearDown() override {
        sys::WorkingFolders::UseRoot({});
        fs::remove_all(root);
    }

    fs::path IniOf(std::string_view program) const {
        return root / "config" / program / (std::string(program) + ".ini");
    }
    std::string Text(const fs::path& file) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
        return text;
    }
    void Put(std::string_view program, std::string_view text) const {
        fs::create_directories(IniOf(program).parent_path());
        ASSERT_EQ(base::WriteFileAtomic(IniOf(program), text), "");
    }
    // A copy of the YRLA file under another program name: reading it goes to
    // the disk, not to what QSettings holds in memory for the original.
    void CopyTo(std::string_view program) const {
        fs::create_directories(IniOf(program).parent_path());
        fs::copy_file(IniOf("YRLA"), IniOf(program));
    }
    // The names beside the settings file of `program` that start as its
    // temporary files' do.
    std::set<std::string> Temporaries(std::string_view program) const {
        std::set<std::string> names;
        for (const std::string& n : savefaults::Names(IniOf(program).parent_path()))
            if (n.starts_with(IniOf(program).filename().string() + ".tmp"))
                names.insert(n);
        return names;
    }
    // Untouched for minutes, as a killed run's file is found later.
    static void Age(const fs::path& p) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    fs::path root;
};

TEST_F(RegistryTest, EveryKindRoundTripsThroughTheFile) {
    const double floats[] = {
        0.1, 1.0 / 3.0, -2.5e10, 1e-300,   6.02214076e23,
        0.0, -0.0,      1e308,   4.9e-324, std::numeric_limits<double>::infinity()};
    const int ints[] = {
        0,          1, -1, 12, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
        -2147483633};
    {
        sys::Registry reg;
        for (size_t i = 0; i < std::size(floats); ++i)
            reg.WriteFloat("Circuit", "F" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i)
            reg.WriteInteger("Settings", "I" + std::to_string(i), ints[i]);
        reg.WriteBool("Settings", "On", true);
        reg.WriteBool("Settings", "Off", false);
        reg.WriteString("Settings", "ZoneName", "Zone ");
        reg.WriteString("Settings", "Empty", "");
        reg.WriteString("Settings", "Utf8", "Sökvägar – Ω");
        EXPECT_EQ(reg.Sync(), "");
    }
    CopyTo("Copy");
    sys::Registry reg("Copy");
    for (size_t i = 0; i < std::size(floats); ++i) {
        const double back = reg.ReadFloat("Circuit", "F" + std::to_string(i), 99.0);
        EXPECT_EQ(back, floats[i]) << i;
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(reg.ReadInteger("Settings", "I" + std::to_string(i), 99), ints[i]) << i;
    EXPECT_TRUE(reg.ReadBool("Settings", "On", false));
    EXPECT_FALSE(reg.ReadBool("Settings", "Off", true));
    EXPECT_EQ(reg.ReadString("Settings", "ZoneName", "x"), "Zone ");
    EXPECT_EQ(reg.ReadString("Settings", "Empty", "x"), "");
    EXPECT_TRUE(reg.ValueExists("Settings", "Empty"));
    EXPECT_EQ(reg.ReadString("Settings", "Utf8"), "Sökvägar – Ω");
}

TEST_F(RegistryTest, FileKeepsSectionAndValueNamesAsReadableText) {
    {
        sys::Registry reg;
        reg.WriteBool("Settings", "ShowGrid", true);
        reg.WriteInteger("Settings", "GridSize", 10);
        reg.WriteFloat("Circuit", "DefaultRes", 150.5);
        reg.WriteString("Paths", "RE-meas", "/data/RE/");
        reg.WriteString("LastProject", "mru1", "");
        reg.WriteInteger("Settings\\Colours", "Back", 5);
        EXPECT_EQ(reg.FilePath(), IniOf("YRLA").string());
    }
    const std::string text = Text(IniOf("YRLA"));
    for (const char* expected :
         {"[Settings]", "ShowGrid=1", "GridSize=10", "[Circuit]", "DefaultRes=150.5", "[Paths]",
          "RE-meas=/data/RE/", "[LastProject]", "mru1=", "Colours\\Back=5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(RegistryTest, ReadingFollowsTheOldWrapperRules) {
    // Written by hand, as a user or an older version might leave it.
    Put("YRLA", "[S]\n"
                "two=2\n"
                "minus=-1\n"
                "zero=0\n"
                "x=x\n"
                "blank=\n"
                "padded=\" 7 \"\n"
                "real=2.0\n"
                "exp=1e3\n"
                "comma=150,5\n"
                "quotedComma=\"0,25\"\n"
                "dot=150.5\n"
                "big=99999999999\n");
    sys::Registry reg;
    struct Case {
        const char* name;
        int asInt;     // default 42
        bool asBool;   // default true unless stated otherwise below
        double asReal; // default -7
    };
    const Case cases[] = {
        {"two", 2, true, 2.0},       {"minus", -1, true, -1.0},
        {"zero", 0, false, 0.0},     {"x", 42, true, -7.0},
        {"blank", 42, true, -7.0},   {"padded", 7, true, 7.0},
        {"real", 42, true, 2.0},     {"exp", 42, true, 1000.0},
        {"comma", 42, true, 150.5},  {"quotedComma", 42, true, 0.25},
        {"dot", 42, true, 150.5},    {"big", 42, true, 99999999999.0},
        {"missing", 42, true, -7.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reg.ReadInteger("S", c.name, 42), c.asInt) << c.name;
        EXPECT_EQ(reg.ReadBool("S", c.name, true), c.asBool) << c.name;
        EXPECT_EQ(reg.ReadFloat("S", c.name, -7.0), c.asReal) << c.name;
    }
    // A non-number keeps a false default too; any non-zero number is true.
    EXPECT_FALSE(reg.ReadBool("S", "x", false));
    EXPECT_TRUE(reg.ReadBool("S", "two", false));
    EXPECT_EQ(reg.ReadString("S", "comma"), "150,5");
    EXPECT_EQ(reg.ReadString("Nowhere", "two", "def"), "def");
    EXPECT_FALSE(reg.SectionExists("Nowhere"));
    EXPECT_FALSE(reg.ValueExists("S", "missing"));
}

TEST_F(RegistryTest, WindowsPathsAndAwkwardTextsRoundTrip) {
    const std::string texts[] = {
        "C:\\Program Files\\YRLA\\Data library\\Cables\\Parameters\\RG 58.par",
        "\\Bin\\stsp.pkt",
        "\\\\server\\share\\",
        "a, b,c",
        "@ByteArray(x)",
        "  leading and trailing  ",
        "quote \" semicolon ; equals = [brackets]",
        "line\nbreak",
    };
    {
        sys::Registry reg;
        for (size_t i = 0; i < std::size(texts); ++i)
            reg.WriteString("DefaultFiles", "T" + std::to_string(i), texts[i]);
    }
    CopyTo("Copy");
    sys::Registry reg("Copy");
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(reg.ReadString("DefaultFiles", "T" + std::to_string(i)), texts[i]) << i;
}

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
    sys::Registry reg("Quillex");
    reg.WriteString("LastProject", "mru1", "/p/a.wip");
    EXPECT_EQ(reg.ReadString("Lastproject", "MRU1"), "/p/a.wip");
    reg.WriteString("lastproject", "Mru1", "/p/b.wip");
    EXPECT_EQ(reg.SectionNames(), std::vector<std::string>{"LastProject"});
    EXPECT_EQ(reg.ValueNames("LASTPROJECT"), std::vector<std::string>{"mru1"});
    EXPECT_EQ(reg.ReadString("LastProject", "mru1"), "/p/b.wip");
    reg.Sync();
    const std::string text = Text(IniOf("Quillex"));
    EXPECT_NE(text.find("[LastProject]\nmru1=/p/b.wip"), std::string::npos) << text;
}

TEST_F(RegistryTest, DeleteValueAndEraseSectionTakeOnlyWhatTheyName) {
    sys::Registry reg;
    auto settings = reg.OpenKey("Settings");
    settings.WriteInteger("Colours", 1); // a value and a sub-section of one name
    settings.WriteInteger("Keep", 2);
    reg.WriteInteger("Settings\\Colours", "Back", 3);
    reg.WriteInteger("Settings\\Colours\\Deep", "Pen", 4);
    reg.WriteInteger("Paths", "Keep", 5);

    settings.DeleteValue("Colours");
    EXPECT_FALSE(settings.ValueExists("Colours"));
    EXPECT_EQ(settings.ReadInteger("Keep", 0), 2);
    EXPECT_EQ(reg.ReadInteger("Settings/Colours", "Back", 0), 3);
    settings.DeleteValue("NotThere"); // nothing happens

    settings.WriteInteger("Colours", 1);
    reg.EraseSection("Settings\\Colours");
    EXPECT_FALSE(reg.SectionExists("Settings\\Colours"));
    EXPECT_FALSE(reg.ValueExists("Settings\\Colours\\Deep", "Pen"));
    EXPECT_EQ(settings.ReadInteger("Colours", 0), 1);
    EXPECT_EQ(settings.ValueNames(), (std::vector<std::string>{"Colours", "Keep"}));

    reg.EraseSection(""); // refused: would clear everything
    reg.EraseSection("Settings");
    EXPECT_FALSE(settings.Exists());
    EXPECT_EQ(settings.ReadInteger("Keep", -1), -1);
    EXPECT_EQ(reg.ReadInteger("Paths", "Keep", 0), 5);
}

TEST_F(RegistryTest, TwoProgramsKeepTwoFiles) {
    {
        sys::Registry yrla(sys::kMainProgramKey);
        sys::Registry solver(sys::kSolverKey);
        yrla.WriteString("Settings", "Who", "main");
        solver.WriteString("Settings", "Who", "solver");
        EXPECT_EQ(yrla.ReadString("Settings", "Who"), "main");
        EXPECT_EQ(solver.ReadString("Settings", "Who"), "solver");
    }
    EXPECT_NE(Text(IniOf("YRLA")).find("Who=main"), std::string::npos);
    EXPECT_NE(Text(IniOf("Quillex")).find("Who=solver"), std::string::npos);
    EXPECT_EQ(Text(IniOf("Quillex")).find("main"), std::string::npos);
}

TEST_F(RegistryTest, DamagedFileIsKeptAndNeverCrashes) {
    const std::string damaged = "[Settings\nShowGrid=1\n[Paths]\nProject=/p/\n\x01\xff\xfe\n";
    Put("YRLA", damaged);
    {
        sys::Registry reg;
        EXPECT_TRUE(reg.Damaged());
        EXPECT_EQ(reg.ReadString("Paths", "Project", "def"), "/p/");
        EXPECT_EQ(reg.ReadInteger("Settings", "GridSize", 10), 10);
        reg.WriteInteger("Settings", "GridSize", 20);
        EXPECT_EQ(reg.Sync(), "");
    }
    EXPECT_EQ(Text(IniOf("YRLA").string() + ".damaged"), damaged);
    // The program tells of the kept copy once.
    EXPECT_EQ(sys::Registry::UntoldDamagedCopy(), IniOf("YRLA").string() + ".damaged");
    EXPECT_EQ(sys::Registry::UntoldDamagedCopy(), "");
    sys::Registry again;
    EXPECT_FALSE(again.Damaged());
    EXPECT_EQ(again.ReadInteger("Settings", "GridSize", 10), 20);
}

// Damage that the INI reader takes without a word: a NUL, a value cut short,
// garbage at the end, a NUL inside a section's name. Each is kept as the
// damaged copy (which the program says at start); the sound values are read, what was damaged
// takes its default (a damaged section with its values, which would else
// land in another section), and the next write leaves no trace of it.
TEST_F(RegistryTest, DamageTheIniReaderTakesIsKeptAndSaid) {
    using namespace std::string_literals;
    const std::string sound = "[Paths]\nProject=/p/\n";
    struct Case {
        const char* what;
        std::string text;
        int gridSize; // as read; 10 is the default
    };
    const Case cases[] = {
        {"a NUL in a value", sound + "[Settings]\nGridSize=2\0" "0\nShowGrid=1\n"s, 10},
        {"a value cut short", sound + "[Settings]\nShowGrid=1\nGridSize=2", 10},
        {"garbage at the end", sound + "[Settings]\nGridSize=20\n\x89PNG\x1a\n\xff\xd8\n"s, 20},
        {"a NUL inside a section's name", "[Sett\0ings]\nGridSize=20\n"s + sound, 10},
        {"bytes that are no UTF-8", sound + "[Settings]\nGridSize=20\nName=\xc3\n"s, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(IniOf("YRLA").string() + ".damaged");
        Put("YRLA", c.text);
        // A store that only reads leaves the file clean, and the next
        // store keeps the kept copy as the damaged file was.
        { EXPECT_TRUE(sys::Registry().Damaged()); }
        {
            sys::Registry reg;
            EXPECT_FALSE(reg.Damaged());
            EXPECT_EQ(Text(IniOf("YRLA").string() + ".damaged"), c.text);
            EXPECT_EQ(reg.ReadInteger("Settings", "GridSize", 10), c.gridSize);
            EXPECT_EQ(reg.ReadString("Paths", "Project", "def"), "/p/");
            for (const std::string& name : reg.SectionNames())
                EXPECT_EQ(name.find('\0'), std::string::npos);
            reg.WriteInteger("Settings", "Columns", 3);
            EXPECT_EQ(reg.Sync(), "");
        }
        EXPECT_EQ(Text(IniOf("YRLA").string() + ".damaged"), c.text);
        const std::string after = Text(IniOf("YRLA"));
        EXPECT_EQ(after.find('\0'), std::string::npos) << after;
        EXPECT_EQ(after.find("Sett\0"s), std::string::npos);
        EXPECT_EQ(after.find("\xff"), std::string::npos);
        EXPECT_EQ(after.back(), '\n');
        sys::Registry again;
        EXPECT_FALSE(again.Damaged());
        EXPECT_EQ(Text(IniOf("YRLA").string() + ".damaged"), c.text);
        EXPECT_EQ(again.ReadInteger("Settings", "Columns", 0), 3);
        EXPECT_EQ(again.ReadInteger("Settings", "GridSize", 10), c.gridSize);
        EXPECT_EQ(again.ReadString("Paths", "Project", "def"), "/p/");
    }
}

// The working copy lies beside the settings file under the name of its
// temporary files: one that a killed run left is removed by the next write
// of the file, with what the copy's own writes left beside it (its
// temporary file, Qt's temporary file and lock, whatever their mode), while
// a live store's copy, however old, is kept, also after its own saves have
// rewritten it; none is made in the system's temporary folder.
TEST_F(RegistryTest, WorkingCopyIsBesideTheFileAndItsLeftoverGoes) {
    Put("YRLA", "[Settings]\nGridSize=10\n");
    const fs::path folder = IniOf("YRLA").parent_path();
    const auto temporaries = [&] { return Temporaries("YRLA"); };
    // A temporary folder of the test's own.
    const fs::path tmp = root / "tmp";
    fs::create_directory(tmp);
    const char* const oldTmp = std::getenv("TMPDIR");
    const std::string kept = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    struct Restore {
        const char* old;
        std::string text;
        ~Restore() { old ? ::setenv("TMPDIR", text.c_str(), 1) : ::unsetenv("TMPDIR"); }
    } restore{oldTmp, kept};
    const auto inTmp = [&] { return savefaults::Names(tmp).size(); };
    const fs::path left = folder / "YRLA.ini.tmpK1lled";
    std::ofstream(left) << "[Settings]\nGridSize=77\n";
    fs::permissions(left, fs::perms(0644));
    const auto age = Age;
    age(left);
    for (const char* beside : {".tmpHa1fWr", ".Qt0Tmp", ".lock"}) {
        const fs::path p = left.string() + beside;
        std::ofstream(p) << "[Settings]\nGridSize=78\n";
        fs::permissions(p, fs::perms(0644));
        age(p);
    }
    {
        sys::Registry live;
        const std::set<std::string> copies = temporaries();
        ASSERT_EQ(copies.size(), 1u) << "the killed run's copy went, this store's is there";
        EXPECT_FALSE(copies.contains(left.filename().string()));
        EXPECT_EQ(inTmp(), 0u);
        // Another store saves while the live one's copy is old: first as
        // the live store read it, then after the live store's own save.
        for (const auto& [name, value] : {std::pair("GridSize", 20), std::pair("Language", 1)}) {
            SCOPED_TRACE(name);
            age(folder / *copies.begin());
            {
                sys::Registry other;
                other.WriteInteger("Settings", name, value);
                EXPECT_EQ(other.Sync(), "");
            }
            EXPECT_EQ(temporaries(), copies) << "a live store's copy is kept";
            live.WriteInteger("Settings", "Zoom", value + 2);
            EXPECT_EQ(live.Sync(), "");
        }
    }
    EXPECT_EQ(temporaries(), std::set<std::string>{});
    sys::Registry again;
    EXPECT_EQ(again.ReadInteger("Settings", "GridSize", 0), 20);
    EXPECT_EQ(again.ReadInteger("Settings", "Zoom", 0), 3);
    EXPECT_EQ(again.ReadInteger("Settings", "Language", 0), 1);
}

// A full disk leaves the working copy empty: the store must not publish it
// over the user's file (which once emptied a 9 kB file).
TEST_F(RegistryTest, FailedWorkingCopyNeverTouchesTheFile) {
    std::string user = "[Settings]\nGridSize=10\n[Paths]\n";
    for (int i = 0; i < 300; ++i)
        user += "Folder" + std::to_string(i) + "=/data/projects/" + std::to_string(i) + "/\n";
    Put("YRLA", user);
    const auto before = savefaults::Names(IniOf("YRLA").parent_path());
    // The message names the folder the working copy is written in.
    const std::string why = "its working copy couldn't be written in its folder " +
                            IniOf("YRLA").parent_path().string() + ": Input/output error";
    const std::string expected = base::Msg(972) + IniOf("YRLA").string() + ": " + why;
    // What a save then says: the settings were not written, and why.
    const std::string unwritten =
        "The settings file \"" + IniOf("YRLA").string() + "\" could not be written: " + why;
    {
        base::FailNthAtomicWrite(1); // the working copy's write
        sys::Registry reg;
        base::FailNthAtomicWrite(0);
        EXPECT_EQ(reg.OpenFailure(), expected);
        EXPECT_EQ(reg.ReadInteger("Settings", "GridSize", 99), 99); // the defaults
        reg.WriteInteger("Settings", "GridSize", 20);
        EXPECT_EQ(reg.ReadInteger("Settings", "GridSize", 99), 20);
        EXPECT_EQ(reg.Sync(), unwritten);
        EXPECT_FALSE(reg.Damaged());
    } // and the destructor's sync writes nothing either
    EXPECT_EQ(Text(IniOf("YRLA")), user);
    EXPECT_EQ(savefaults::Names(IniOf("YRLA").parent_path()), before);
    // With room again a later store of this run still writes nothing: the
    // program runs on the defaults it read, which would replace the file.
    {
        sys::Registry again;
        EXPECT_EQ(again.OpenFailure(), expected);
        EXPECT_EQ(again.ReadInteger("Settings", "GridSize", 99), 99);
        again.WriteInteger("Settings", "GridSize", 30);
        EXPECT_EQ(again.Sync(), unwritten);
    }
    EXPECT_EQ(Text(IniOf("YRLA")), user);
    // Told once in the process, however many stores fail.
    EXPECT_EQ(sys::Registry::UntoldOpenFailure(), expected);
    EXPECT_EQ(sys::Registry::UntoldOpenFailure(), "");
    // Another program's file is not affected.
    EXPECT_EQ(sys::Registry("Other").OpenFailure(), "");
}

// A file that is there but cannot be read is never replaced by the defaults.
TEST_F(RegistryTest, UnreadableFileIsNeverReplaced) {
    // A fifo is refused by the reader, for root too.
    fs::create_directories(IniOf("YRLA").parent_path());
    ASSERT_EQ(::mkfifo(IniOf("YRLA").c_str(), 0600), 0);
    {
        sys::Registry reg;
        EXPECT_NE(reg.OpenFailure().find("not a regular file"), std::string::npos)
            << reg.OpenFailure();
        reg.WriteInteger("Settings", "GridSize", 20);
        EXPECT_EQ(
            reg.Sync(),
            "The settings file \"" + IniOf("YRLA").string() + "\" could not be written: " +
                reg.OpenFailure().substr((base::Msg(972) + IniOf("YRLA").string() + ": ").size()));
    }
    EXPECT_TRUE(fs::is_fifo(IniOf("YRLA")));
    EXPECT_FALSE(fs::exists(IniOf("YRLA").string() + ".damaged"));
}

// The damaged file is copied under a new name before the old copy goes; when
// the copy fails the store keeps both files as they were and never writes.
TEST_F(RegistryTest, DamagedCopyThatFailsKeepsEverything) {
    const std::string damaged = "[Settings\nShowGrid=1\n\x01\xff\xfe\n";
    const std::string earlier = "an earlier damaged file\n";
    Put("YRLA", damaged);
    ASSERT_EQ(base::WriteFileAtomic(IniOf("YRLA").string() + ".damaged", earlier), "");
    const auto before = savefaults::Names(IniOf("YRLA").parent_path());
    {
        base::FailNthAtomicWrite(2); // the working copy succeeds, the damaged copy fails
        sys::Registry reg;
        base::FailNthAtomicWrite(0);
        EXPECT_FALSE(reg.Damaged());
        EXPECT_NE(reg.OpenFailure().find("Input/output error"), std::string::npos);
        reg.WriteInteger("Settings", "GridSize", 20);
        EXPECT_EQ(
            reg.Sync(),
            "The settings file \"" + IniOf("YRLA").string() + "\" could not be written: " +
                reg.OpenFailure().substr((base::Msg(972) + IniOf("YRLA").string() + ": ").size()));
    }
    EXPECT_EQ(Text(IniOf("YRLA")), damaged);
    EXPECT_EQ(Text(IniOf("YRLA").string() + ".damaged"), earlier);
    EXPECT_EQ(savefaults::Names(IniOf("YRLA").parent_path()), before);
}

TEST_F(RegistryTest, SaveFaultsKeepTheOldFile) {
    const std::string old = "[Settings]\nGridSize=10\n";
    Put("YRLA", old);
    {
        sys::Registry reg;
        // The store's working copy among them.
        const auto before = savefaults::Names(IniOf("YRLA").parent_path());
        reg.WriteInteger("Settings", "GridSize", 20);
        base::FailNthAtomicWrite(1);
        const std::string reason = reg.Sync();
        base::FailNthAtomicWrite(0);
        EXPECT_EQ(reason, "The settings file \"" + IniOf("YRLA").string() +
                              "\" could not be written: Input/output error");
        EXPECT_EQ(Text(IniOf("YRLA")), old);
        EXPECT_EQ(savefaults::Names(IniOf("YRLA").parent_path()), before);
        // The change is still pending and goes out with the next sync.
        EXPECT_EQ(reg.Sync(), "");
    }
    EXPECT_EQ(sys::Registry().ReadInteger("Settings", "GridSize", 0), 20);

    // The program's settings folder is a regular file: nothing can be written
    // under it, for root too.
    sys::WorkingFolders::UseRoot(root / "other");
    fs::create_directories(root / "other" / "config");
    { std::ofstream(root / "other" / "config" / "YRLA") << old; }
    sys::Registry reg;
    reg.WriteInteger("Settings", "GridSize", 30);
    const std::string reason = reg.Sync();
    EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
    EXPECT_EQ(Text(root / "other" / "config" / "YRLA"), old);
}

TEST_F(RegistryTest, UnwritableFileIsReported) {
    // A folder where the file should be blocks the write, for root too.
    fs::create_directories(IniOf("YRLA"));
    sys::Registry reg;
    reg.WriteInteger("Settings", "GridSize", 20);
    const std::string reason = reg.Sync();
    EXPECT_NE(reason.find(IniOf("YRLA").string()), std::string::npos) << reason;
}

// Some folders refuse hard links (EPERM), which QSettings's own save needs:
// the store's tests run again in a child whose hard links all fail, and
// every write still reaches the file and reads back.
TEST(RegistryWithoutHardLinks, EveryWriteStillReachesTheFile) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", YRLA_NO_HARD_LINKS);
    // The child's hard links do fail.
    const fs::path dir = fs::temp_directory_path() / ("yrla-nolinks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "a") << "a"; }
    QProcess ln;
    ln.setProcessEnvironment(env);
    ln.start("ln", {QString::fromStdString((dir / "a").string()),
                    QString::fromStdString((dir / "b").string())});
    ASSERT_TRUE(ln.waitForFinished(30000));
    EXPECT_NE(ln.exitCode(), 0);
    EXPECT_FALSE(fs::exists(dir / "b"));
    fs::remove_all(dir);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFile::symLinkTarget("/proc/self/exe"), {"--gtest_filter=RegistryTest.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string out = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ]"), std::string::npos) << out;
}

} // namespace
