#include "model/Project.h"
#include "platform/base/Files.h"
#include "platform/system/DataFiles.h"
#include "shell/core/FileCheck.h"

#include "tests/support/TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kNot = "Not defined";

class FileCheck : public testing::Test {
protected:
    void SetUp() override {
        dir = scratch / "filecheck";
        fs::remove_all(dir);
        fs::create_directories(dir);
        project.ZoneList.resize(2);
        for (zon& z : project.ZoneList) {
            z.EmpFile = z.RadioFile = z.LightningFile = z.RadioBackgroundFile = kNot;
            z.RadarFiles = {kNot};
        }
        project.ZoneList[0].Name = "Outer";
        project.ZoneList[1].Name = "Inner";
    }
    std::string Existing(const std::string& name) {
        const fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        EXPECT_EQ(base::WriteFileAtomic(p, "x"), "");
        return p.string();
    }
    static fenhet Unit(const char* name, std::string emission, std::string immunity,
                       std::string radio) {
        fenhet f;
        f.Name = name;
        f.Emission = {emission, "/later/line/ignored.ref"};
        f.Susceptibility = {immunity};
        f.RadioFile = radio;
        return f;
    }
    static eport Port(const char* name, std::string filter) {
        eport e;
        e.Name = name;
        e.FilterFile = filter;
        return e;
    }
    TempDir scratch;
    fs::path dir;
    Project project;
};

TEST_F(FileCheck, AllNotDefinedListsNothing) {
    project.ZoneList[1].FunctionUnits.push_back(Unit("F", kNot, kNot, kNot));
    project.ZoneList[1].Ports.push_back(Port("P", kNot));
    project.ZoneList[0].RadarFiles = {kNot, "/missing/second.rad"};
    EXPECT_TRUE(FindMissingFiles(project).empty());
    EXPECT_TRUE(FindMissingFiles(Project()).empty());
}

TEST_F(FileCheck, MissingFilesComeInTheCheckOrder) {
    zon& outer = project.ZoneList[0];
    outer.EmpFile = "/gone/a.emp";
    outer.RadioFile = Existing("here.sre");
    outer.LightningFile = "/gone/a.ask";
    outer.RadarFiles = {"/gone/a.rad"};
    outer.RadioBackgroundFile = dir.string(); // a folder is no file
    outer.Ports.push_back(Port("OP", "/gone/o.trm"));
    outer.FunctionUnits.push_back(Unit("F0", "/gone/f0.ref", kNot, kNot));
    zon& inner = project.ZoneList[1];
    inner.EmpFile = "/gone/inner-env-not-checked.emp";
    inner.FunctionUnits.push_back(Unit("F1", "/gone/f1.ref", "/gone/f1.rsf", "/gone/f1.rae"));
    inner.Ports.push_back(Port("IP", "/gone/i.trm"));

    struct Row {
        std::string object, kind;
        int zone, unit, port;
    } expected[] = {{"Outer", "EMP", 0, -1, -1},
                    {"Outer", "Åska", 0, -1, -1},
                    {"Outer", "Radar", 0, -1, -1},
                    {"Outer", "Radiobakgrund", 0, -1, -1},
                    {"F0", "Strålad emission", 0, 0, -1},
                    {"F1", "Strålad emission", 1, 0, -1},
                    {"F1", "Strålad tålighet", 1, 0, -1},
                    {"F1", "Radioegenskaper", 1, 0, -1},
                    {"OP", "Filter", 0, -1, 0},
                    {"IP", "Filter", 1, -1, 0}};
    const auto missing = FindMissingFiles(project);
    ASSERT_EQ(missing.size(), std::size(expected));
    for (size_t i = 0; i < missing.size(); ++i) {
        EXPECT_EQ(missing[i].ObjectName, expected[i].object) << i;
        EXPECT_EQ(missing[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(missing[i].Zone, expected[i].zone) << i;
        EXPECT_EQ(missing[i].Unit, expected[i].unit) << i;
        EXPECT_EQ(missing[i].Port, expected[i].port) << i;
    }
}

TEST_F(FileCheck, ReplacementFindsTheNameInTheKindsFolders) {
    DataLibraryFolders folders;
    folders.PathRadiotransGen = (dir / "gen/").string();
    folders.PathRadiotransMeas = (dir / "meas/").string();
    folders.PathEMP = (dir / "emp/").string();
    const std::string inMeas = Existing("meas/r.sre");
    const std::string inEmp = Existing("emp/x.emp");
    MissingFile radio{"Outer", "Radio", "/old/place/r.sre", 0, -1, -1};
    EXPECT_EQ(FindInKindFolders(radio, folders), inMeas);
    // Found in the first folder, the second is not looked at.
    const std::string inGen = Existing("gen/r.sre");
    EXPECT_EQ(FindInKindFolders(radio, folders), inGen);
    // A stored Windows path is searched under its name.
    MissingFile emp{"Outer", "EMP", "C:\\old\\x.emp", 0, -1, -1};
    EXPECT_EQ(FindInKindFolders(emp, folders), inEmp);
    // A path without a folder is searched under its whole text.
    emp.Path = "x.emp";
    EXPECT_EQ(FindInKindFolders(emp, folders), inEmp);
    // "Radiobakgrund" is searched in the general folder only.
    Existing("meas/b.itu");
    MissingFile background{"Outer", "Radiobakgrund", "/old/b.itu", 0, -1, -1};
    EXPECT_EQ(FindInKindFolders(background, folders), "");
}

TEST_F(FileCheck, ReplacementGoesIntoTheReferenceItCameFrom) {
    project.ZoneList[1].FunctionUnits.push_back(Unit("F", "/gone/e.ref", "/gone/s.rsf", kNot));
    project.ZoneList[0].RadarFiles = {"/gone/a.rad", "second.rad"};
    const auto missing = FindMissingFiles(project);
    ASSERT_EQ(missing.size(), 3u);
    for (const MissingFile& m : missing)
        EXPECT_TRUE(ReplaceReference(project, m, Existing(StoredFileName(m.Path))));
    EXPECT_EQ(project.ZoneList[0].RadarFiles[1], "second.rad");
    EXPECT_EQ(project.ZoneList[1].FunctionUnits[0].Emission[1], "/later/line/ignored.ref");
    EXPECT_TRUE(FindMissingFiles(project).empty());
    // An owner that has gone is not written.
    EXPECT_FALSE(ReplaceReference(project, {"F", "Filter", "/x", 5, -1, 0}, "/y"));
}

} // namespace
