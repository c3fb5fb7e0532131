#include "platform/base/Files.h"
#include "platform/base/MessageTable.h"
#include "platform/base/Messages.h"
#include "tests/platform/base/fuzz/PendingRenamesCheck.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/SaveFaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(Messages, TableIsSortedWithoutDuplicates) {
    const auto table = base::MessageTable();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].number, table[i].number) << "after " << table[i - 1].number;
}

TEST(Messages, LookupAndLanguage) {
    EXPECT_EQ(base::LoadStr(0), "Not defined");
    EXPECT_EQ(base::LoadStr(1), "Error !");
    EXPECT_EQ(base::LoadStr(9990), "Invalid floating point value");
    EXPECT_EQ(base::LoadStr(-5), "");
    EXPECT_FALSE(base::HasMessage(-5));

    base::SwedishUI = true;
    EXPECT_EQ(base::Msg(0), "Ej definierad");
    EXPECT_EQ(base::Msg(1), "Error !"); // no Swedish text: the English one
    base::SwedishUI = false;
    EXPECT_EQ(base::Msg(0), "Not defined");
}

// True when s is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0 || i + len > s.size())
            return false;
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

TEST(Messages, EveryTextIsNonEmptyUtf8InTheNumberRanges) {
    for (const auto& e : base::MessageTable()) {
        SCOPED_TRACE(e.number);
        EXPECT_FALSE(e.text.empty());
        EXPECT_TRUE(IsUtf8(e.text));
        // English below 1000, Swedish at n + 1000, number-edit texts from 9990.
        EXPECT_TRUE((e.number >= 0 && e.number < 2000) || (e.number >= 9990 && e.number < 10000));
    }
    EXPECT_TRUE(IsUtf8("\xC3\xA4"));
    EXPECT_FALSE(IsUtf8("\xE4")); // Latin-1 "ä"
    EXPECT_FALSE(IsUtf8("\xC0\xAF"));
}

TEST(Messages, NamePrefixesEndInABlank) {
    // New objects are named prefix + number, so the blank belongs to the text.
    for (int n : {14, 15, 16, 17, 18, 19})
        EXPECT_EQ(base::LoadStr(n).back(), ' ') << n;
    EXPECT_EQ(base::LoadStr(16), "Port ");
}

TEST(Messages, EveryDataLibraryFolderHasCaptionAndSubFolder) {
    // Captions 870..889, 911, 914, 916 pair with sub-folders 890..910, 913, 915;
    // a default folder is the program folder followed by the sub-folder.
    std::vector<int> captions, folders;
    for (int n = 870; n <= 889; ++n)
        captions.push_back(n);
    captions.insert(captions.end(), {911, 914, 916});
    for (int n = 890; n <= 910; ++n)
        folders.push_back(n);
    folders.insert(folders.end(), {913, 915});
    ASSERT_EQ(captions.size(), 23u);
    ASSERT_EQ(folders.size(), 23u);
    for (size_t i = 0; i < 23; ++i) {
        EXPECT_TRUE(base::HasMessage(captions[i])) << captions[i];
        const std::string dir = base::LoadStr(folders[i]);
        ASSERT_GE(dir.size(), 2u) << folders[i];
        EXPECT_EQ(dir.front(), '\\') << folders[i];
        EXPECT_EQ(dir.back(), '\\') << folders[i];
    }
    EXPECT_EQ(base::LoadStr(915), "\\Tools\\Quillex\\");
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("yrla-base-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

using AtomicWrite = TempDir;

// The writers of whole files: the one for kept files, flushed to disk, and
// the one for working files, which is not; both go in place by a rename.
using WholeFileWrite = std::string (*)(const fs::path&, std::string_view);
const std::pair<const char*, WholeFileWrite> kWholeFileWrites[] = {
    {"kept", base::WriteFileAtomic}, {"working", base::WriteWorkingFile}};

TEST_F(AtomicWrite, ReplacesContentsAndKeepsMode) {
    for (const auto& [kind, write] : kWholeFileWrites) {
        SCOPED_TRACE(kind);
        fs::create_directory(dir / kind);
        const fs::path file = dir / kind / "a.txt";
        ASSERT_EQ(write(file, "first"), "");
        ::chmod(file.c_str(), 0640);
        ASSERT_EQ(write(file, "second\r\n"), "");
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(file, text, error));
        EXPECT_EQ(text, "second\r\n");
        struct stat st {};
        ::stat(file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // No temporary file is left beside it.
        EXPECT_EQ(savefaults::Names(dir / kind), std::set<std::string>{"a.txt"});
    }
}

// A working file made piece by piece: the pieces one after another; when
// the maker of the pieces throws, the old file stays and no temporary file.
TEST_F(AtomicWrite, WorkingFileInPieces) {
    const fs::path file = dir / "w.dat";
    const std::vector<std::string> pieces = {"1 2\n", "", "3 4"};
    size_t next = 0;
    const auto piecewise = [&](std::string& piece) {
        piece = pieces[next++];
        return next < pieces.size();
    };
    ASSERT_EQ(base::WriteWorkingFile(file, piecewise), "");
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(file, text, error));
    EXPECT_EQ(text, "1 2\n3 4");
    next = 0;
    EXPECT_THROW(base::WriteWorkingFile(file,
                                        [&](std::string& piece) {
                                            if (next++ == 1)
                                                throw std::runtime_error("stopped");
                                            piece = "lost";
                                            return true;
                                        }),
                 std::runtime_error);
    ASSERT_TRUE(base::ReadFile(file, text, error));
    EXPECT_EQ(text, "1 2\n3 4");
    EXPECT_EQ(savefaults::Names(dir), std::set<std::string>{"w.dat"});
}

TEST_F(AtomicWrite, FailureGivesReasonAndLeavesNothing) {
    // A target under a regular file fails for root too.
    const fs::path blocker = dir / "plain";
    std::ofstream(blocker) << "x";
    const std::string reason = base::WriteFileAtomic(blocker / "a.txt", "data");
    EXPECT_FALSE(reason.empty());
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(blocker, text, error));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(base::ReadFile(dir / "missing", text, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicWrite, NewFileTakesTheUsualMode) {
    const mode_t old = ::umask(027);
    const std::string reason = base::WriteFileAtomic(dir / "new.txt", "x");
    ::umask(old);
    ASSERT_EQ(reason, "");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicWrite, HookFailsTheNthWriteOnly) {
    const fs::path file = dir / "a.txt";
    ASSERT_EQ(base::WriteFileAtomic(file, "first"), "");
    base::FailNthAtomicWrite(2);
    EXPECT_EQ(base::WriteFileAtomic(file, "second"), "");
    EXPECT_EQ(base::WriteFileAtomic(file, "third"), "Input/output error");
    EXPECT_EQ(base::WriteFileAtomic(file, "fourth"), "");
    EXPECT_EQ(savefaults::Bytes(file), "fourth");
    EXPECT_EQ(savefaults::Names(dir), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicWrite, FaultChecksOfThePrimitive) {
    for (const auto& [kind, writer] : kWholeFileWrites) {
        SCOPED_TRACE(kind);
        fs::create_directory(dir / kind);
        const WholeFileWrite write = writer;
        savefaults::ExpectSaveFaultsKeepOldFile(dir / kind / "a.txt", [write](const fs::path& path) {
            const std::string why = write(path, "new");
            return why.empty() ? why : path.string() + ": " + why;
        });
    }
}

// A group is written whole or not at all: a failure while the temporary
// files are written leaves every old file; the renames go backwards, so a
// rename that fails leaves the files before it (the first, which names the
// group, above all) as they were.
TEST_F(AtomicWrite, GroupIsWrittenWholeOrNotAtAll) {
    const std::vector<fs::path> files{dir / "p.wip", dir / "p.exc", dir / "p.geo"};
    for (const fs::path& f : files)
        std::ofstream(f) << "old";
    const std::vector<base::FileText> group{
        {files[0], "new wip"}, {files[1], "new exc"}, {files[2], "new geo"}};
    const std::set<std::string> names = savefaults::Names(dir);
    for (int nth : {1, 2, 3}) {
        std::size_t failed = 99;
        base::FailNthAtomicWrite(nth);
        EXPECT_EQ(base::WriteFilesAtomic(group, &failed), "Input/output error");
        base::FailNthAtomicWrite(0);
        EXPECT_EQ(failed, std::size_t(nth - 1));
        for (const fs::path& f : files)
            EXPECT_EQ(savefaults::Bytes(f), "old") << nth << " " << f;
        EXPECT_EQ(savefaults::Names(dir), names);
    }

    fs::remove(files[1]);
    fs::create_directory(files[1]); // its rename fails
    std::ofstream(files[1] / "x") << "x";
    std::size_t failed = 99;
    EXPECT_NE(base::WriteFilesAtomic(group, &failed), "");
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(savefaults::Bytes(files[2]), "new geo");
    EXPECT_EQ(savefaults::Bytes(files[0]), "old");
    EXPECT_EQ(savefaults::Names(dir), names);

    fs::remove_all(files[1]);
    EXPECT_EQ(base::WriteFilesAtomic(group), "");
    for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(savefaults::Bytes(files[k]), group[k].data);
}

// A group write killed at any point between its renames (the hook stops it
// there) leaves either the old group with leftovers that the next write
// removes, or a list of its renames that the group's next reader finishes:
// then every file is new. No temporary file and no list remains.
TEST_F(AtomicWrite, GroupKilledBetweenRenamesReadsWholeAfterwards) {
    const std::vector<fs::path> files{dir / "p.wip", dir / "p.exc", dir / "p.geo"};
    const std::vector<base::FileText> group{
        {files[0], "new wip"}, {files[1], "new exc"}, {files[2], "new geo"}};
    const auto contents = [&] {
        std::vector<std::string> c;
        for (const fs::path& f : files)
            c.push_back(savefaults::Bytes(f));
        return c;
    };
    const std::vector<std::string> olds{"old wip", "old exc", "old geo"};
    const std::vector<std::string> news{"new wip", "new exc", "new geo"};
    const std::set<std::string> names{"p.exc", "p.geo", "p.wip"};
    // Steps: 1 before the list goes in place, 2 to 4 before each of the
    // three renames, 5 before the list is removed.
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        for (std::size_t k = 0; k < files.size(); ++k) {
            std::ofstream(files[k]) << olds[k];
            fs::permissions(files[k], fs::perms(0644));
        }
        base::StopNextGroupWriteAt(step);
        ASSERT_EQ(base::WriteFilesAtomic(group), "stopped");
        base::StopNextGroupWriteAt(0);
        EXPECT_NE(savefaults::Names(dir), names) << "a kill leaves something";
        EXPECT_EQ(base::FinishInterruptedWrite(files[0]).why, "");
        if (step == 1) {
            EXPECT_EQ(contents(), olds);
            // Minutes later the next write takes the leftovers, which had
            // the files' mode already.
            for (const fs::path& p : fs::directory_iterator(dir))
                fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
            ASSERT_EQ(base::WriteFilesAtomic(group), "");
        }
        EXPECT_EQ(contents(), news);
        EXPECT_EQ(savefaults::Names(dir), names);
        struct stat st {};
        ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// Targets whose names leave no room for ".tmp" and six (up to the folder's
// 255 characters) are written through short temporary names, whole, and a
// write killed between its renames is finished as any other; the list of
// renames of a first file of 255 characters fits too. Nothing else stays.
TEST_F(AtomicWrite, LongestNamesAreWrittenWholeAndFinishedAfterAKill) {
    for (const std::size_t base : {241u, 242u, 246u, 251u}) {
        SCOPED_TRACE(base);
        const std::string stem(base, 'p');
        const std::vector<fs::path> files{dir / (stem + ".wip"), dir / (stem + ".geo"),
                                          dir / "p.txt"};
        const std::set<std::string> names{files[0].filename(), files[1].filename(), "p.txt"};
        const auto group = [&](const char* version) {
            return std::vector<base::FileText>{
                {files[0], version}, {files[1], version}, {files[2], version}};
        };
        ASSERT_EQ(base::WriteFilesAtomic(group("old")), "");
        EXPECT_EQ(savefaults::Names(dir), names);
        // A short temporary left by a killed write goes with the next such write.
        const fs::path leftover = dir / ".q.tmpZz9Zz9";
        std::ofstream(leftover) << "half a geometry";
        fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        ASSERT_EQ(base::WriteFileAtomic(files[1], "alone"), "");
        EXPECT_EQ(savefaults::Bytes(files[1]), "alone");
        EXPECT_EQ(fs::exists(leftover), base < 242) << "only a write of a long name looks";
        fs::remove(leftover);
        for (int step = 2; step <= 5; ++step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(base::WriteFilesAtomic(group("old")), "");
            base::StopNextGroupWriteAt(step);
            ASSERT_EQ(base::WriteFilesAtomic(group("new")), "stopped");
            base::StopNextGroupWriteAt(0);
            EXPECT_NE(savefaults::Names(dir), names) << "a kill leaves something";
            EXPECT_EQ(base::FinishInterruptedWrite(files[0]).why, "");
            for (const fs::path& f : files)
                EXPECT_EQ(savefaults::Bytes(f), "new") << f.filename();
            EXPECT_EQ(savefaults::Names(dir), names);
        }
        for (const fs::path& f : files)
            fs::remove(f);
    }
}

// The list of renames of the temporary files `names` of `dir`, as a group
// write makes it: each name with its file's inode, then the count.
std::string ListOf(const fs::path& dir, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        struct stat st {};
        EXPECT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
        text += std::to_string(st.st_ino) + " " + name + "\n";
    }
    return text + "end " + std::to_string(names.size()) + "\n";
}

// A list of renames that a running copy holds locked is its own to finish:
// it is waited for and, while it stays locked, refused as busy, nothing
// renamed; a damaged one, or one naming a file of someone else's, is refused
// with the file named and nothing renamed.
TEST_F(AtomicWrite, InterruptedGroupIsFinishedOnlyWhenSurelyOurs) {
    const fs::path first = dir / "p.wip", list = dir / "p.wip.renames";
    std::ofstream(first) << "old wip";
    std::ofstream(dir / "p.wip.tmpAbc123") << "new wip";
    const std::string whole = ListOf(dir, {"p.wip.tmpAbc123"});
    std::ofstream(list) << whole;
    const auto busy = base::InterruptedWrite{
        list.string() + ": another copy of the program is saving the project", true};
    for (const fs::path& locked : {list, dir / "p.wip.tmpAbc123"}) {
        SCOPED_TRACE(locked);
        const int held = ::open(locked.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const base::InterruptedWrite found =
            base::FinishInterruptedWrite(first, std::chrono::milliseconds(60));
        EXPECT_EQ(found.why, busy.why);
        EXPECT_TRUE(found.busy);
        EXPECT_EQ(savefaults::Bytes(first), "old wip");
        EXPECT_EQ(savefaults::Bytes(list), whole);
        ::close(held);
    }
    std::ofstream(list) << whole.substr(0, whole.size() - 1); // cut short
    EXPECT_EQ(base::FinishInterruptedWrite(first).why,
              list.string() + ": not a list of renames of this program");
    fs::create_directory(dir / "p.geo.tmpFolder");
    std::ofstream(list) << "1 p.geo.tmpFolder\n" << whole.substr(0, whole.find("end")) << "end 2\n";
    EXPECT_EQ(base::FinishInterruptedWrite(first).why,
              (dir / "p.geo.tmpFolder").string() + ": not a temporary file of this program");
    EXPECT_EQ(savefaults::Bytes(first), "old wip");
    std::ofstream(list) << whole;
    EXPECT_EQ(base::FinishInterruptedWrite(first).why, "");
    EXPECT_EQ(savefaults::Bytes(first), "new wip");
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(base::FinishInterruptedWrite(first).why, "") << "nothing left to do";
}

// A list that cannot show it is whole, or that names a temporary file which
// is neither there nor in place, is refused before anything is renamed: the
// files, the list and the temporaries stay as the kill left them, also
// across the next write of the group, which is refused too. Each list here
// is one a group write killed after its first rename left, then damaged.
TEST_F(AtomicWrite, DamagedListOfRenamesMovesNothing) {
    const std::vector<fs::path> files{dir / "p.wip", dir / "p.exc", dir / "p.geo"};
    const fs::path list = dir / "p.wip.renames";
    const std::vector<base::FileText> group{
        {files[0], "new wip"}, {files[1], "new exc"}, {files[2], "new geo"}};
    // The list's lines: the three renames, the last file's first, then its end.
    const auto lines = [](const std::string& text) { return base::SplitLines(text); };
    const auto join = [](const std::vector<std::string>& l, std::size_t n) {
        std::string text;
        for (std::size_t k = 0; k < n; ++k)
            text += l[k] + "\n";
        return text;
    };
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        std::function<std::string(const std::vector<std::string>&)> why;
    } cases[] = {
        {"cut at a line end", [&](const std::string& t) { return join(lines(t), 2); },
         [&](const auto&) { return list.string() + ": not a list of renames of this program"; }},
        {"cut inside a name", [&](const std::string& t) { return t.substr(0, t.find(".tmp") + 2); },
         [&](const auto&) { return list.string() + ": not a list of renames of this program"; }},
        {"one line gone",
         [&](const std::string& t) {
             const auto l = lines(t);
             return l[0] + "\n" + l[2] + "\n" + l[3] + "\n";
         },
         [&](const auto&) { return list.string() + ": not a list of renames of this program"; }},
        {"as the previous version wrote it",
         [&](const std::string& t) {
             std::string text;
             for (const std::string& line : lines(t))
                 if (!line.starts_with("end "))
                     text += line.substr(line.find(' ') + 1) + "\n";
             return text;
         },
         [&](const auto&) { return list.string() + ": not a list of renames of this program"; }},
        {"naming a missing temporary", [](const std::string& t) { return t; },
         [&](const std::vector<std::string>& left) {
             return (dir / left.back()).string() +
                    ": the list of renames names it, but it is not there";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : fs::directory_iterator(dir))
            fs::remove_all(p);
        for (const fs::path& f : files)
            std::ofstream(f) << "old " << f.extension().string().substr(1);
        base::StopNextGroupWriteAt(3); // after the first rename
        ASSERT_EQ(base::WriteFilesAtomic(group), "stopped");
        const std::string written = savefaults::Bytes(list);
        std::vector<std::string> temporaries;
        for (const std::string& line : lines(written))
            if (!line.starts_with("end "))
                temporaries.push_back(line.substr(line.find(' ') + 1));
        ASSERT_EQ(temporaries.size(), 3u);
        std::ofstream(list, std::ios::trunc) << c.damage(written);
        if (std::string_view(c.what) == "naming a missing temporary")
            fs::remove(dir / temporaries.back());
        const std::set<std::string> names = savefaults::Names(dir);
        std::vector<std::string> before;
        for (const std::string& n : names)
            before.push_back(savefaults::Bytes(dir / n));
        const auto unchanged = [&] {
            EXPECT_EQ(savefaults::Names(dir), names);
            std::vector<std::string> now;
            for (const std::string& n : names)
                now.push_back(savefaults::Bytes(dir / n));
            EXPECT_EQ(now, before);
        };
        const base::InterruptedWrite found = base::FinishInterruptedWrite(files[0]);
        EXPECT_EQ(found.why, c.why(temporaries));
        EXPECT_FALSE(found.busy);
        unchanged();
        // Minutes later a write of the group, or of one of its files alone,
        // still takes nothing of it.
        for (const auto& e : fs::directory_iterator(dir))
            fs::last_write_time(e.path(),
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
        EXPECT_EQ(base::WriteFilesAtomic(group), c.why(temporaries));
        base::RemoveLeftoverTemporaries((dir / "p.exc.tmp").string());
        unchanged();
    }
}

TEST(PendingRenames, OnlyWholeListsOfTemporaryNames) {
    using Renames = std::vector<base::PendingRename>;
    const struct {
        std::string text;
        std::optional<Renames> renames;
    } cases[] = {
        {"12 a.wip.tmpAbc123\n3 b c.geo.tmp000000\nend 2\n",
         Renames{{"a.wip.tmpAbc123", 12, ""}, {"b c.geo.tmp000000", 3, ""}}},
        {"12 a.wip.tmpAbc123\nend 1", std::nullopt},   // cut inside its end line
        {"12 a.wip.tmpAbc123\n", std::nullopt},        // cut at a line end
        {"12 a.wip.tmpAbc123\nend 2\n", std::nullopt}, // a line short
        {"12 a.wip.tmpAbc123\nend 01\n", std::nullopt},
        {"a.wip.tmpAbc123\nend 1\n", std::nullopt}, // no inode
        {"a.wip.tmpAbc123\n", std::nullopt},        // as the previous version wrote it
        {"end 0\n", std::nullopt},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"1 .tmpAbc123\nend 1\n", std::nullopt}, // no target
        {"1 a.wip.tmpAbc12\nend 1\n", std::nullopt},
        {"1 a.wip.tmpAb-123\nend 1\n", std::nullopt},
        {"-1 a.wip.tmpAbc123\nend 1\n", std::nullopt},
        {"99999999999999999999 a.wip.tmpAbc123\nend 1\n", std::nullopt},
        {"1 ../a.wip.tmpAbc123\nend 1\n", std::nullopt}, // another folder
        {std::string("1 a\0.wip.tmpAbc123\nend 1\n", 25), std::nullopt},
        // A short temporary name with its target after a slash.
        {"7 .q.tmpAbc123/a b.wip\nend 1\n", Renames{{".q.tmpAbc123", 7, "a b.wip"}}},
        {"7 .q.tmpAbc123/\nend 1\n", std::nullopt},
        {"7 .q.tmpAbc123/..\nend 1\n", std::nullopt},
        {"7 .q.tmpAbc123/../a.wip\nend 1\n", std::nullopt},
        {"7 .q.tmpAbc123/" + std::string(256, 'a') + "\nend 1\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::ParsePendingRenames(c.text), c.renames) << c.text;
}

TEST(PendingRenames, FuzzSeedsPassTheirCheck) {
    const auto files = fuzzseeds::Files("platform/base", "pending_renames");
    EXPECT_FALSE(files.empty());
    for (const auto& file : files)
        EXPECT_EQ(pendingrenamescheck::Check(fuzzseeds::Bytes(file)), "") << file;
}

// What a killed write leaves is removed by the next write of the same
// target, also when the write had given it the target's mode; anything that
// is not surely such a leftover stays: another target's, another name, one
// changed just now or locked by a write under way, a link, a folder.
TEST_F(AtomicWrite, NextWriteRemovesOnlyItsOwnLeftovers) {
    const fs::path target = dir / "a.pro";
    const auto make = [&](const std::string& name, bool aged = true, mode_t mode = 0600) {
        const fs::path p = dir / name;
        std::ofstream(p) << "half a project";
        fs::permissions(p, fs::perms(mode));
        if (aged)
            fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        return p;
    };
    make("a.pro.tmpAb3xYz");
    make("a.pro.tmp000000");
    make("a.pro.tmpPublic", true, 0644); // killed after its mode was set
    make("a.pro.tmpRdOnly", true, 0444);
    // What a write of a temporary file itself leaves beside it: its own
    // temporary file, Qt's temporary file and lock.
    make("a.pro.tmpAb3xYz.tmpQw3rty", true, 0644);
    make("a.pro.tmpGone00.Zx9Yw8", true, 0644);
    make("a.pro.tmpGone00.lock", true, 0644);
    const std::set<std::string> kept{make("a.pro.tmpAb3xYz.tmpQw").filename(),
                                     make("a.pro.tmpAb3xYz.locks").filename(),
                                     make("a.pro.tmpAb3xYz.notes12").filename(),
                                     make("a.pro.tmpAb3xYz.Zx9-w8").filename(),
                                     make("b.pro.tmpAb3xYz").filename(),
                                     make("a.pro.tmpAb3xY").filename(),
                                     make("a.pro.tmpAb3xYz1").filename(),
                                     make("a.pro.tmpAb-xYz").filename(),
                                     make("xa.pro.tmpAb3xYz").filename(),
                                     make("a.pro.tmpFresh1", false, 0644).filename(),
                                     make("a.pro.tmpLocked", true, 0644).filename(),
                                     "a.pro.tmpLinkto",
                                     "a.pro.tmpFolder"};
    const int lock = ::open((dir / "a.pro.tmpLocked").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    fs::create_symlink(dir / "a.pro.tmpAb3xYz", dir / "a.pro.tmpLinkto");
    fs::create_directory(dir / "a.pro.tmpFolder");

    ASSERT_EQ(base::WriteFileAtomic(target, "whole"), "");
    ::close(lock);
    std::set<std::string> expected = kept;
    expected.insert("a.pro");
    EXPECT_EQ(savefaults::Names(dir), expected);

    // A writer that fills its temporary file itself cleans up the same way.
    make("b.pro.tmpQ1w2e3");
    std::string error;
    const fs::path fresh = base::NewTemporaryFile((dir / "b.pro.tmp").string(), error);
    ASSERT_FALSE(fresh.empty()) << error;
    EXPECT_FALSE(fs::exists(dir / "b.pro.tmpQ1w2e3"));
    EXPECT_FALSE(fs::exists(dir / "b.pro.tmpAb3xYz")) << "aged, private, unlocked";
    EXPECT_TRUE(fs::exists(fresh));
}

// Outside files are bounded before anything is allocated: a device never
// ends, a fifo would block, and a file above its kind's bound is refused by
// its size.
TEST_F(AtomicWrite, ReadRefusesWhatIsNoBoundedRegularFile) {
    std::string text = "stale", error;
    EXPECT_FALSE(base::ReadFile("/dev/zero", text, error));
    EXPECT_EQ(error, "it is not a regular file");
    EXPECT_EQ(text, "");
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(base::ReadFile(fifo, text, error));
    EXPECT_EQ(error, "it is not a regular file");

    const fs::path big = dir / "big.txt";
    { std::ofstream(big) << "x"; }
    fs::resize_file(big, base::MaxFileBytes(base::FileKind::Description) + 1); // sparse
    EXPECT_FALSE(base::ReadFile(big, text, error));
    EXPECT_EQ(error, "it has 67108865 bytes, more than the 67108864 bytes a description file "
                     "may have");
    fs::resize_file(big, base::MaxFileBytes(base::FileKind::Data) + 1);
    EXPECT_FALSE(base::ReadFile(big, text, error, base::FileKind::Data));
    EXPECT_EQ(error, "it has 1073741825 bytes, more than the 1073741824 bytes a data file may have");
    fs::resize_file(big, 3);
    EXPECT_TRUE(base::ReadFile(big, text, error));
    EXPECT_EQ(text, std::string("x\0\0", 3));
}

using FileQuestions = TempDir;

// The three questions: anything there, a regular file there, a regular file
// under a stored name whose "\" separators read as "/".
TEST_F(FileQuestions, PathFileAndStoredName) {
    fs::create_directories(dir / "sub");
    ASSERT_TRUE(base::WriteFileAtomic(dir / "sub" / "a.txt", "x").empty());
    // On this system "\" is a character of a name like any other.
    fs::create_directories(dir / "back\\slash");
    ASSERT_TRUE(base::WriteFileAtomic(dir / "back\\slash" / "b.txt", "x").empty());
    const std::string d = dir.string();
    struct Case {
        std::string path;
        bool anything, file, stored;
    } cases[] = {
        {d + "/sub/a.txt", true, true, true},
        {d + "/sub", true, false, false},
        {d + "/sub/none.txt", false, false, false},
        {d + "/sub/a.txt/below", false, false, false}, // through a file
        {"", false, false, false},
        {d + "\\sub\\a.txt", false, false, true},
        {d + "/sub\\a.txt", false, false, true},
        {d + "\\sub", false, false, false}, // a folder is no file, whichever separator
        {d + "/back\\slash/b.txt", true, true, true},
        {d + "/back/slash/b.txt", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::PathExists(c.path), c.anything) << c.path;
        EXPECT_EQ(base::FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(base::FileExistsAnySeparator(c.path), c.stored) << c.path;
    }
    EXPECT_EQ(base::FromWindowsPath("C:\\x\\y.par"), "C:/x/y.par"); // a drive letter stays text
}

TEST(SplitLines, AcceptsLfAndCrLf) {
    using V = std::vector<std::string>;
    EXPECT_EQ(base::SplitLines(""), V{});
    EXPECT_EQ(base::SplitLines("a"), V{"a"});
    EXPECT_EQ(base::SplitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(base::SplitLines("a\n\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(base::SplitLines("\r\n"), V{""});
}

} // namespace
