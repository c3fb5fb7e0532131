// The editor's "Convert to Spice-file..." with scripted dialogs: what it
// writes, what it leaves behind and what it shows.
#include "circuit/editor/Forms.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Script.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>

#include <set>

namespace {

namespace fs = std::filesystem;

// The four numbers after the letter act as two points. In the deck the first test expects, 1 1
// becomes node 1, 2 1 becomes node 2, and 1 0 and 2 0 both become node 0.
const std::vector<std::string> kRc = {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1",
                                      "C 2 0 2 1 1E-6 0 C1"};

// Each test works under its own temporary root and compares the bin folder with the listing kept
// in before, so a working input that the export leaves behind shows up as an extra entry.
class SpiceExport : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path());
        CreateCircuitEditorForms();
        e = DefSpice;
        e->Mode = circuiteditor::Opening::StandAlone;
        e->CurrentFile = base::LoadStr(0);
        // directory_iterator throws on a folder that does not exist, so this has to come before
        // the first WorkingFiles() call.
        fs::create_directories(sys::WorkingFolders::BinFolder());
        before = WorkingFiles();
    }
    void TearDown() override {
        // The armed write failure is not part of the fixture, so it is cleared here; TearDown runs
        // even when an ASSERT ends a test early.
        base::FailNthAtomicWrite(0);
        DeleteCircuitEditorForms();
        sys::WorkingFolders::UseRoot({});
    }
    forms::Script& Script() { return forms::CurrentScript(); }
    // The iteration order of a directory is unspecified, so a set makes two listings comparable.
    // Only the paths directly in the folder count, not their contents.
    std::set<fs::path> WorkingFiles() const {
        std::set<fs::path> files;
        for (const auto& entry : fs::directory_iterator(sys::WorkingFolders::BinFolder()))
            files.insert(entry.path());
        return files;
    }
    std::string Read(const fs::path& p) const {
        std::string text, error;
        // ASSERT macros work only in functions returning void, so a failed read is recorded and
        // the test goes on with whatever text holds.
        EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
        return text;
    }
    void Use(const std::vector<std::string>& lines) { e->Circuit.Reset({{"a note"}, lines}); }

    TempDir dir;
    TDefSpice* e = nullptr;
    std::set<fs::path> before;
};

TEST_F(SpiceExport, TheCommandIsOfferedAndWritesTheDeck) {
    const QAction* item = e->findChild<QAction*>("KonverteratillSpicefil1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    Use(kRc);
    const fs::path cir = dir / "rc.cir";
    Script()
        .ExpectSaveFile()
        .WithCaption("Save Spice net-list in file...")
        .WithFilter("Spice net list (*.cir)|*.cir")
        .Answer(cir.string().c_str());
    e->KonverteratillSpicefil1Click();
    // The comparison is exact, number format included: 1E-6 comes out as 1e-06. The note passed to
    // Reset does not appear in the deck.
    EXPECT_EQ(Read(cir), "* Circuit\n"
                         "V1 1 0 PULSE(0 1 0 0 0)\n"
                         "R1 2 1 1000\n"
                         "C1 2 0 1e-06\n"
                         ".end\n");
    EXPECT_EQ(WorkingFiles(), before); // the working input is gone
}

TEST_F(SpiceExport, CancelAndAnEmptyCircuitWriteNothing) {
    Use(kRc);
    Script().ExpectSaveFile().Cancel();
    e->KonverteratillSpicefil1Click();
    EXPECT_EQ(WorkingFiles(), before);
    Use({});
    e->KonverteratillSpicefil1Click(); // no dialog: the script would refuse it
    EXPECT_EQ(WorkingFiles(), before);
}

TEST_F(SpiceExport, AModuleErrorShowsOneBoxAndKeepsTheOldNetlist) {
    std::vector<std::string> lines = kRc;
    lines.push_back("L 3 0 3 1 0.001 0 L1");
    lines.push_back("L 2 1 3 1 0.001 0 L2");
    // This coupling line is what the module rejects, so the box has to name M1.
    lines.push_back("M L1 L2 1.2 M1");
    Use(lines);
    const fs::path cir = dir / "old.cir";
    ASSERT_EQ(base::WriteFileAtomic(cir, "* kept\n.end\n"), "");
    Script().ExpectMessage().Containing("M1").Answer(forms::mrOk);
    EXPECT_FALSE(e->ExportSpiceNetlist(cir));
    EXPECT_EQ(Read(cir), "* kept\n.end\n");
    EXPECT_EQ(WorkingFiles(), before);
}

TEST_F(SpiceExport, AFailedWriteKeepsTheOldNetlist) {
    Use(kRc);
    const fs::path cir = dir / "old.cir";
    // This write must come before the failure is armed. Otherwise it would count as write 1, and
    // the failure would hit the working input instead of the netlist.
    ASSERT_EQ(base::WriteFileAtomic(cir, "* kept\n.end\n"), "");
    // The working input is written first, the netlist second.
    base::FailNthAtomicWrite(2);
    Script().ExpectMessage().Containing("Input/output error").Answer(forms::mrOk);
    EXPECT_FALSE(e->ExportSpiceNetlist(cir));
    EXPECT_EQ(Read(cir), "* kept\n.end\n");
    EXPECT_EQ(WorkingFiles(), before);
}

TEST_F(SpiceExport, AFailedSaveOfTheInputRunsNoModule) {
    Use(kRc);
    const fs::path cir = dir / "new.cir";
    base::FailNthAtomicWrite(1);
    Script().ExpectMessage().Containing("Input/output error").Answer(forms::mrOk);
    EXPECT_FALSE(e->ExportSpiceNetlist(cir));
    EXPECT_FALSE(fs::exists(cir));
    EXPECT_EQ(WorkingFiles(), before);
}

TEST_F(SpiceExport, ComponentsWithoutASpiceFormAreNamedAfterTheExport) {
    Use({"V 1 0 1 1 13 1 0 0 0 0 0 V1", "D 1 1 2 1 0.7 0 0.1 1E6 0 0 0 D1",
         "S 2 1 3 1 0 0 0 1 0 0 S1", "R 3 0 3 1 10 R1"});
    const fs::path cir = dir / "d.cir";
    Script().ExpectMessage().Containing("D1, S1").Answer(forms::mrOk);
    // Parts without a Spice form do not fail the export: it returns true, and a single box lists
    // them together.
    EXPECT_TRUE(e->ExportSpiceNetlist(cir));
    // The leading newline ties the match to the start of a line, so D1 must be commented out with
    // an asterisk.
    EXPECT_NE(Read(cir).find("\n*D1 1 2 "), std::string::npos);
    EXPECT_EQ(WorkingFiles(), before);
}

} // namespace
