/*
 * Extends the shell fixture for the shield tests. SetUp needs the main window and project first;
 * it then points the zone shield path at a folder under the test's root, appends the zone and only
 * then creates the forms. The form pointers are declared outside this class, so TearDown clears
 * each one before the shell's own teardown runs.
 */
#pragma once
// A main window with a project whose zone 1 is 10 × 10 × 5 m, the zone shield
// library in the test's folder, and the shielding forms made once.
#include "common/ListFiles.h"
#include "model/Objects.h"
#include "platform/forms/Controls.h"
#include "shield/BerKabelTr.h"
#include "shield/BerSkal.h"
#include "shield/ShieldCon.h"
#include "tests/shell/ShellFixture.h"

#include <QLineEdit>

#include <filesystem>
#include <fstream>

class ShieldTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        library = root / "zoneshield";
        std::filesystem::create_directories(library);
        form->PathZoneshield = library.string() + "/";
        Project& p = form->Model;
        // The new zone lands at index 1 only if the project starts with a single zone at index 0;
        // Zone() relies on that too.
        p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
        p.ZoneList[0].ChildZones = {1};
        zon& z = p.ZoneList[1];
        z.RealSizeX = 10, z.RealSizeY = 10, z.RealSizeZ = 5;
        BerSkal = forms::Create<TBerSkal>();
        BerKabelTr = forms::Create<TBerKabelTr>();
        ShieldCon = forms::Create<TShieldCon>();
        ListFiles = forms::Create<TListFiles>();
    }
    void TearDown() override {
        // The comma deletes first and then clears, so no pointer to a dead form outlives the test.
        delete BerSkal, BerSkal = nullptr;
        delete BerKabelTr, BerKabelTr = nullptr;
        delete ShieldCon, ShieldCon = nullptr;
        delete ListFiles, ListFiles = nullptr;
        ShellTest::TearDown();
    }
    zon& Zone() { return form->Model.ZoneList[1]; }
    std::string Library(const std::string& name) const { return (library / name).string(); }
    void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void SetText(QLineEdit* e, const char* text) { e->setText(text); }

    std::filesystem::path library;
};
