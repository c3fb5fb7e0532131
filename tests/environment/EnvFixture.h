/*
 * Gives each editor test a headless program with a tiny model and its own data folder. SetUp
 * points the library folders at the temporary folder, fills the model through Zone and Unit, then
 * installs the program globally. A test sets fields on an editor singleton, queues answers in
 * Script() and calls ShowModal. F, Write and Read build their paths from that same folder, so file
 * names stored in the model compare as plain strings. TearDown deletes the editors while the
 * program is still installed, and the global chooser hook is cleared at both ends.
 */
#pragma once
// The environment editors on a small model: the outer zone O, zone Z1 in it
// holding unit U0, the data library in the test's folder, no default files.
// Each test starts with fresh editors.
#include "environment/BerRadioLevel.h"
#include "environment/DefAska.h"
#include "environment/DefRadEg.h"
#include "environment/DefRadar.h"
#include "environment/DefRadio.h"
#include "environment/DefRadioBakgr.h"
#include "environment/DefReRs.h"
#include "environment/Forms.h"
#include "environment/SetFaltAvst.h"
#include "environment/SetFaltPkt.h"
#include "environment/SetMil.h"
#include "environment/SetRaPkt.h"
#include "environment/ValRadelTal.h"
#include "environment/VolgaIn.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Program.h"
#include "platform/forms/Script.h"
#include "platform/system/DataFiles.h"
#include "tests/support/TempFolder.h"

#include "tests/support/StubProgram.h"

#include <gtest/gtest.h>

// The working folder is the test's folder itself (`bin`).
struct EnvProgram : testsupport::StubProgram {
    std::filesystem::path& bin = workingFolder;
    DefaultDataFiles& defaults = StubProgram::defaults;
};

// The comma fold deletes the editors in the order of the type list. An empty slot costs nothing,
// since deleting a null pointer does nothing.
template <class... T> void DiscardEditors() {
    (delete environment::InstanceSlot<T>().data(), ...);
}

class EnvForms : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash is part of the stored folder; DefRadio's save test compares it
        // literally.
        const std::string lib = dir.path().string() + "/";
        program.bin = dir.path();
        for (std::string* f : {&program.folders.PathRE, &program.folders.PathRS,
                               &program.folders.PathRadio, &program.folders.PathRadiotransGen,
                               &program.folders.PathLightning, &program.folders.PathRadar})
            *f = lib;
        for (std::string* f :
             {&program.defaults.DefaultRadioTransmitterFile,
              &program.defaults.DefaultRadioBackgroundFile,
              &program.defaults.DefaultRadioPropertiesFile, &program.defaults.DefaultEmissionFile,
              &program.defaults.DefaultImmunityFile, &program.defaults.DefaultLightningFile,
              &program.defaults.DefaultRadarFile})
            *f = "Not defined";
        // This order fixes the indices the tests use: O is zone 0, Z1 is zone 1 with parent 0, and
        // U0 is unit 0 of zone 1.
        Zone("O", -1);
        Zone("Z1", 0);
        Unit(1, "U0");
        forms::SetProgram(&program);
        environment::ChooseLibraryFile = nullptr;
    }
    void TearDown() override {
        DiscardEditors<TDefRadio, TSetRaPkt, TDefRadEg, TBerRadioLevel, TDefReRs, TDefAska,
                       TDefRadar, TDefRadioBakgr, TSetMil, TVolgaIn, TSetFaltPkt, TSetFaltAvst,
                       TValRadelTal>();
        forms::SetProgram(nullptr);
        environment::ChooseLibraryFile = nullptr;
    }
    zon& Zone(const std::string& name, int parent) {
        zon z;
        z.Name = name;
        z.ParentZone = parent;
        z.RadioFile = z.RadioBackgroundFile = z.LightningFile = "Not defined";
        z.RadarFiles = {"Not defined"};
        program.project.ZoneList.push_back(std::move(z));
        return program.project.ZoneList.back();
    }
    // The zone must have been added before, because its index is used directly on ZoneList.
    fenhet& Unit(int zone, const std::string& name, const std::string& emission = "Not defined") {
        fenhet u;
        u.Name = name;
        u.ParentZone = zone;
        u.Emission = {emission};
        u.Susceptibility = {"Not defined"};
        u.RadioFile = "Not defined";
        auto& list = program.project.ZoneList[size_t(zone)].FunctionUnits;
        list.push_back(std::move(u));
        return list.back();
    }
    Project& P() { return program.project; }
    fenhet& U0() { return P().ZoneList[1].FunctionUnits[0]; }
    std::string F(const std::string& name) const { return (dir.path() / name).string(); }
    std::string Write(const std::string& name, const std::string& text) {
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(envfiles::WriteText(F(name), text), "");
        return F(name);
    }
    static std::string Read(const std::string& path) {
        // A missing file becomes a readable mismatch in the test's output.
        return envfiles::ReadText(path).value_or("<missing>");
    }
    static forms::Script& Script() { return forms::CurrentScript(); }
    // Error box of message n.
    static void ExpectError(int n) {
        // Queues the expectation, so call it before the press that raises the box.
        Script().ExpectMessage().WithCaption("Error !").WithText(base::LoadStr(n));
    }

    TempDir dir;
    EnvProgram program;
};
