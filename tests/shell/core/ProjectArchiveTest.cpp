#include "model/Project.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "shell/core/ProjectArchive.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::string text, error;
    EXPECT_TRUE(base::ReadFile(file, text, error)) << file << ": " << error;
    return text;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_EQ(base::WriteFileAtomic(file, text), "");
}

// Everything below `folder`, relative, sorted.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::end(it); ++it)
        names.push_back(fs::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class ProjectArchive : public testing::Test {
protected:
    void SetUp() override {
        base = scratch / "archive";
        fs::remove_all(base);
        oldRoot = base / "old";
        newRoot = base / "new";
        fs::create_directories(newRoot / "Projects");
        cable = oldRoot / "Data library" / "Cables" / "Parameters" / "k.par";
        emp = oldRoot / "Data library" / "EMP" / "pulse.emp";
        outside = base / "elsewhere" / "filter.trm";
        Write(cable, "cable data\n");
        Write(cable.parent_path() / "k.txt", "notes\n");
        Write(cable.parent_path() / "k.geo", "Geometridata\n");
        Write(emp, std::string("emp\0bytes\n", 10));
        Write(outside, "filter\r\n");

        project.ZoneList.push_back(zon(project, 0, 0, 1000, 1000, 1000, -1));
        zon& z = project.ZoneList[0];
        z.Name = "Yttre";
        z.EmpFile = emp.string();
        z.addFenhet(project, 200, 100, 400, 100, 0);
        z.FunctionUnits[0].Emission = {cable.string()};
        z.addEport(project, 1, 1000, 750);
        z.Ports[0].FilterFile = outside.string();
        z.FunctionUnits[0].RadioFile = emp.string(); // a second reference to one file
        projectFile = oldRoot / "Projects" / "sys.pro";
        fs::create_directories(projectFile.parent_path());
        ASSERT_TRUE(project.WriteProjectFile(projectFile).ok()) << "project";
        project.CurrentProjectFile = projectFile.string();
    }
    ImportFolders NewFolders() const {
        return {newRoot, newRoot / "Projects", {"Data library", "DataBibliotek"}, "Unsorted"};
    }

    TempDir scratch;
    fs::path base, oldRoot, newRoot, cable, emp, outside, projectFile;
    Project project;
};

TEST_F(ProjectArchive, ListHoldsEachFileOnceWithItsCompanions) {
    const std::vector<std::string> expected = {
        projectFile.string(),
        (oldRoot / "Projects" / "sys.exp").string(),
        emp.string(),
        cable.string(),
        (cable.parent_path() / "k.txt").string(),
        (cable.parent_path() / "k.geo").string(),
        outside.string()};
    EXPECT_EQ(ArchiveList(project), expected);
}

TEST_F(ProjectArchive, ExportedAndImportedIntoAFreshDataRoot) {
    const fs::path folder = base / "filed";
    const auto list = ArchiveList(project);
    const CopyReport exported = ExportProjectArchive(list, folder);
    ASSERT_EQ(exported.Error, "");
    EXPECT_TRUE(exported.Failed.empty());
    EXPECT_EQ(Tree(folder), (std::vector<std::string>{"filter.trm", "k.geo", "k.par", "k.txt",
                                                      "pulse.emp", "sys.exp", "sys.pro"}));
    // The copied project names the copies.
    EXPECT_NE(Read(folder / "sys.pro").find((folder / "pulse.emp").string()), std::string::npos);
    EXPECT_EQ(Read(oldRoot / "Projects" / "sys.exp"), Read(folder / "sys.exp"));

    ImportPlan plan = PlanImport(folder / "sys.pro", NewFolders());
    EXPECT_TRUE(plan.Missing.empty());
    EXPECT_TRUE(plan.Unsorted);
    EXPECT_TRUE(Conflicts(plan).empty());
    const CopyReport imported = ImportProjectArchive(plan);
    ASSERT_EQ(imported.Error, "");
    EXPECT_TRUE(imported.Failed.empty());

    const fs::path lib = newRoot / "Data library";
    EXPECT_EQ(Read(lib / "EMP" / "pulse.emp"), Read(emp));
    EXPECT_EQ(Read(lib / "Cables" / "Parameters" / "k.par"), Read(cable));
    EXPECT_EQ(Read(lib / "Cables" / "Parameters" / "k.geo"), "Geometridata\n");
    EXPECT_EQ(Read(newRoot / "Unsorted" / "filter.trm"), "filter\r\n");

    Project back;
    ASSERT_TRUE(back.ReadProjectFile(newRoot / "Projects" / "sys.pro").ok());
    zon expected = project.ZoneList[0];
    expected.EmpFile = (lib / "EMP" / "pulse.emp").string();
    expected.FunctionUnits[0].RadioFile = expected.EmpFile;
    expected.FunctionUnits[0].Emission = {(lib / "Cables" / "Parameters" / "k.par").string()};
    expected.Ports[0].FilterFile = (newRoot / "Unsorted" / "filter.trm").string();
    ASSERT_EQ(back.ZoneList.size(), 1u);
    EXPECT_TRUE(back.ZoneList[0] == expected);
}

TEST_F(ProjectArchive, ExportRefusesTwoFilesOfOneNameAndTheProjectsFolder) {
    auto list = ArchiveList(project);
    EXPECT_NE(ExportRefusal(list, projectFile.parent_path()), "");
    const CopyReport own = ExportProjectArchive(list, projectFile.parent_path());
    EXPECT_NE(own.Error, "");
    list.push_back((base / "other" / "pulse.emp").string());
    const std::string why = ExportRefusal(list, base / "filed");
    EXPECT_NE(why.find(emp.string()), std::string::npos) << why;
    EXPECT_NE(why.find((base / "other" / "pulse.emp").string()), std::string::npos) << why;
    EXPECT_NE(ExportProjectArchive(list, base / "filed").Error, "");
    EXPECT_FALSE(fs::exists(base / "filed"));
}

TEST_F(ProjectArchive, MissingSourcesAreListedNotSilent) {
    project.ZoneList[0].LightningFile = (oldRoot / "gone.ask").string();
    const CopyReport r = ExportProjectArchive(ArchiveList(project), base / "filed");
    EXPECT_EQ(r.Error, "");
    ASSERT_EQ(r.Failed.size(), 1u);
    EXPECT_EQ(r.Failed[0].rfind((oldRoot / "gone.ask").string(), 0), 0u);

    ImportPlan plan = PlanImport(base / "filed" / "sys.pro", NewFolders());
    EXPECT_EQ(plan.Missing, (std::vector<std::string>{(base / "filed" / "gone.ask").string()}));
    const size_t before = plan.Archived.size();
    DropMissing(plan);
    EXPECT_EQ(plan.Archived.size(), before - 1);
    EXPECT_EQ(plan.Destinations.size(), plan.Archived.size());
}

// A copy into the archive folder that cannot be written (a full disk there)
// names the copy in that folder, not only the file it came from.
TEST_F(ProjectArchive, FailedCopyNamesTheArchiveFolder) {
    const std::vector<std::string> list = ArchiveList(project);
    ASSERT_GE(list.size(), 3u);
    base::FailNthAtomicWrite(3); // the list beside the project, its copy, then list[2]
    const CopyReport r = ExportProjectArchive(list, base / "filed");
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(r.Error, "");
    ASSERT_EQ(r.Failed.size(), 1u);
    EXPECT_EQ(r.Failed[0], list[2] + " to " + (base / "filed" / ArchiveFileName(list[2])).string() +
                               ": Input/output error");
    EXPECT_FALSE(fs::exists(base / "filed" / ArchiveFileName(list[2])));
}

TEST_F(ProjectArchive, AListWrittenOnWindowsFindsItsPlaces) {
    // Filed on Windows: paths with drive letters and "\\", the project naming them so.
    const fs::path folder = base / "filed-win";
    zon& z = project.ZoneList[0];
    z.EmpFile = "C:\\YRLA\\Data library\\EMP\\x.emp";
    z.FunctionUnits[0].RadioFile = z.EmpFile;
    z.FunctionUnits[0].Emission = {"Not defined"};
    z.Ports[0].FilterFile = "D:\\other\\y.trm";
    fs::create_directories(folder);
    ASSERT_TRUE(project.WriteProjectFile(folder / "a.pro").ok());
    Write(folder / "a.exp", "C:\\YRLA\\Projects\\a.pro\r\nC:\\YRLA\\Projects\\a.exp\r\n"
                            "C:\\YRLA\\Data library\\EMP\\x.emp\r\nD:\\other\\y.trm\r\n");
    Write(folder / "x.emp", "emp");
    Write(folder / "y.trm", "trm");

    ImportPlan plan = PlanImport(folder / "a.pro", NewFolders());
    const fs::path lib = newRoot / "Data library";
    // The list's own line is not imported.
    EXPECT_EQ(plan.Destinations, (std::vector<std::string>{
                                     (newRoot / "Projects" / "a.pro").string(),
                                     (lib / "EMP" / "x.emp").string(),
                                     (newRoot / "Unsorted" / "y.trm").string()}));
    EXPECT_TRUE(plan.Unsorted);
    ASSERT_EQ(ImportProjectArchive(plan).Error, "");
    Project back;
    ASSERT_TRUE(back.ReadProjectFile(newRoot / "Projects" / "a.pro").ok());
    EXPECT_EQ(back.ZoneList[0].EmpFile, (lib / "EMP" / "x.emp").string());
    EXPECT_EQ(back.ZoneList[0].FunctionUnits[0].RadioFile, (lib / "EMP" / "x.emp").string());
    EXPECT_EQ(back.ZoneList[0].Ports[0].FilterFile, (newRoot / "Unsorted" / "y.trm").string());
    EXPECT_EQ(Read(newRoot / "Unsorted" / "y.trm"), "trm");
}

TEST_F(ProjectArchive, ImportGoesOnPastACopyThatFailsAndListsIt) {
    const fs::path folder = base / "filed";
    ASSERT_EQ(ExportProjectArchive(ArchiveList(project), folder).Error, "");
    // A file where the EMP folder should be: that copy cannot be made.
    const fs::path lib = newRoot / "Data library";
    Write(lib / "EMP", "a file, not a folder");
    const ImportPlan plan = PlanImport(folder / "sys.pro", NewFolders());
    const CopyReport r = ImportProjectArchive(plan);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Failed.size(), 1u);
    // It names where the copy could not be written, not only what was copied.
    EXPECT_EQ(r.Failed[0].rfind((folder / "pulse.emp").string() + " to " +
                                    (lib / "EMP" / "pulse.emp").string() + ": Not a directory",
                                0),
              0u)
        << r.Failed[0];
    EXPECT_EQ(Read(lib / "EMP"), "a file, not a folder");
    // The others are in place and the project reads back.
    EXPECT_EQ(Read(lib / "Cables" / "Parameters" / "k.par"), Read(cable));
    EXPECT_EQ(Read(newRoot / "Unsorted" / "filter.trm"), "filter\r\n");
    Project back;
    EXPECT_TRUE(back.ReadProjectFile(newRoot / "Projects" / "sys.pro").ok());
}

TEST_F(ProjectArchive, UnsafeListsAreRefusedBeforeAnythingIsWritten) {
    const fs::path folder = base / "filed";
    ASSERT_EQ(ExportProjectArchive(ArchiveList(project), folder).Error, "");
    const std::string head = projectFile.string() + "\nsys.exp\n";
    const std::string unsafe[] = {
        head + "/x/Data library/../../x\n",
        head + "C:\\y\\Data library\\..\\..\\x\n",
        head + "/x/Data library//EMP/x\n",
        head + "/x/Data library/./x\n",
        head + "/x/Data library/EMP/\n",
        "/p/..\nsys.exp\n",
        "/p/\nsys.exp\n",
        "only one line\n",
    };
    for (const std::string& list : unsafe) {
        Write(folder / "sys.exp", list);
        EXPECT_THROW(PlanImport(folder / "sys.pro", NewFolders()), base::Exception) << list;
        EXPECT_EQ(Tree(newRoot), std::vector<std::string>{"Projects"});
    }
    fs::remove(folder / "sys.exp");
    try {
        PlanImport(folder / "sys.pro", NewFolders());
        ADD_FAILURE() << "no list, no import";
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), "Files are missing (*.exp), import is not possible");
    }
}

TEST_F(ProjectArchive, ALinkOutOfTheDataRootIsRefused) {
    const fs::path folder = base / "filed";
    ASSERT_EQ(ExportProjectArchive(ArchiveList(project), folder).Error, "");
    fs::create_directories(base / "outside");
    fs::create_directory_symlink(base / "outside", newRoot / "Data library");
    EXPECT_THROW(PlanImport(folder / "sys.pro", NewFolders()), base::Exception);
}

TEST_F(ProjectArchive, ConflictsTakeNewNamesOrOverwrite) {
    const fs::path folder = base / "filed";
    ASSERT_EQ(ExportProjectArchive(ArchiveList(project), folder).Error, "");
    const fs::path lib = newRoot / "Data library";
    Write(lib / "EMP" / "pulse.emp", "older");
    Write(lib / "EMP" / "taken.emp", "taken");
    Write(newRoot / "Projects" / "sys.pro", "older project");

    ImportPlan plan = PlanImport(folder / "sys.pro", NewFolders());
    auto conflicts = Conflicts(plan);
    ASSERT_EQ(conflicts.size(), 2u);
    EXPECT_EQ(conflicts[0].Folder, (newRoot / "Projects").string() + "/");
    EXPECT_EQ(conflicts[0].Name, "sys.pro");
    EXPECT_EQ(conflicts[1].Name, "pulse.emp");

    for (const char* bad : {"taken.emp", "../x.emp", "a/b.emp", ".."}) {
        conflicts[1].NewName = bad;
        EXPECT_NE(NewNameRefusal(conflicts), "") << bad;
    }
    conflicts[1].NewName = "renamed.emp";
    EXPECT_EQ(NewNameRefusal(conflicts), "");
    ApplyNewNames(plan, conflicts);
    ASSERT_EQ(ImportProjectArchive(plan).Error, "");
    EXPECT_EQ(Read(lib / "EMP" / "pulse.emp"), "older");
    EXPECT_EQ(Read(lib / "EMP" / "renamed.emp"), Read(emp));
    // The project was overwritten (no new name) and names the renamed file.
    Project back;
    ASSERT_TRUE(back.ReadProjectFile(newRoot / "Projects" / "sys.pro").ok());
    EXPECT_EQ(back.ZoneList[0].EmpFile, (lib / "EMP" / "renamed.emp").string());
}

} // namespace
