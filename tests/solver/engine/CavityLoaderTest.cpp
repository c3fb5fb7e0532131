/*
 * Exercises how the solver finds and loads its cavity Green's function library, and what cavity
 * calculations do when it is absent or its series fails to converge. Loading sets shared engine
 * state: a library handle and a function pointer that the cavity fill and near field depend on.
 * The tests therefore load first, then set up the cavity, prepare a run and fill.
 */
#include "CavitySupport.h"

#include "platform/base/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace enginetest;

// A fresh temporary folder, removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "cavity-loader-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

// The base fixture loads the library before each test and again afterwards, so a null pointer left
// by one test doesn't carry into the next.
class CavityLoader : public CavityTest {};

TEST_F(CavityLoader, FindsTheLibraryBesideTheProgram) {
    ASSERT_TRUE(engine::LoadGreensLibrary());
    EXPECT_NE(engine::Engine().Simul.GreensLibrary, nullptr);
    EXPECT_NE(engine::Engine().Simul.DyadicGreensFn, nullptr);
    EXPECT_EQ(engine::GreensLibraryPath(), engine::ProgramFolder() + "/libVamoral.so");
}

// A missing file, a file without the entry point, or no absolute folder:
// both members null, a cavity run refused naming the file, free space fine.
TEST_F(CavityLoader, MissingFileOrEntryLeavesNullAndRefusesTheCavity) {
    TempFolder empty;
    const std::string folders[] = {empty.path.string(), VAMORAL_WITHOUT_ENTRY_DIR, "", "."};
    for (const std::string& folder : folders) {
        EXPECT_FALSE(engine::LoadGreensLibrary(folder)) << folder;
        EXPECT_EQ(engine::Engine().Simul.GreensLibrary, nullptr) << folder;
        EXPECT_EQ(engine::Engine().Simul.DyadicGreensFn, nullptr) << folder;

        SetCavity(1, 1, 1, 100, 1e-4, false);
        PrepareCavityRun({{0.5, 0.5, 0.3, 0.5, 0.5, 0.7, 1e-3, 3}}, 3e8);
        try {
            engine::FillMatrix();
            ADD_FAILURE() << "cavity fill without the library: " << folder;
        } catch (const base::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("libVamoral.so"), std::string::npos) << e.what();
        }
        EXPECT_THROW(engine::NearField(0.5, 0.5, 0.9), base::Exception);
        EXPECT_THROW(engine::FillWireSelfCavity(*engine::Engine().WireList[0]), base::Exception);
        StartRun({Dipole(0.5, 1e-3, 5)}, F1m);
        EXPECT_TRUE(std::isfinite(std::abs(engine::Engine().ZMatrix(2, 2))));
    }
}

// A planted copy in the current folder or on LD_LIBRARY_PATH is not loaded.
TEST_F(CavityLoader, IgnoresCurrentFolderAndLibraryPath) {
    TempFolder planted, programFolder;
    fs::copy_file(VAMORAL_LIBRARY_FILE, planted.path / "libVamoral.so");
    const fs::path before = fs::current_path();
    const char* oldPath = getenv("LD_LIBRARY_PATH");
    // Copied because setenv may invalidate the pointer from getenv; later oldPath only tells
    // whether the variable was set.
    const std::string saved = oldPath ? oldPath : "";
    fs::current_path(planted.path);
    setenv("LD_LIBRARY_PATH", planted.path.c_str(), 1);
    const bool loaded = engine::LoadGreensLibrary(programFolder.path.string());
    // At this moment "./" is the folder holding the planted copy, so accepting a relative folder
    // would find it.
    const bool relative = engine::LoadGreensLibrary("./");
    // Leaves the planted folder before its destructor deletes it.
    fs::current_path(before);
    if (oldPath)
        setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(relative);
    EXPECT_EQ(engine::Engine().Simul.DyadicGreensFn, nullptr);
}

TEST_F(CavityLoader, TestCallFlagsNonConvergence) {
    ASSERT_TRUE(engine::LoadGreensLibrary());
    // 1 m lossless cube exactly on TM110, and a normal step.
    SetCavity(1, 1, 1, 0, 1e-4, false);
    PrepareCavityRun({{0.5, 0.5, 0.3, 0.5, 0.5, 0.7, 1e-3, 3}}, 3e8);
    // For 1 m sides, k = pi * sqrt(1 + 1 + 0), about 4.44 rad/m. It must follow PrepareCavityRun,
    // whose SetMedium call sets the wave number for 3e8 Hz.
    engine::Engine().WaveNumber = M_PI * std::sqrt(2.0);
    EXPECT_FALSE(engine::CheckCavityConvergence());
    EXPECT_GT(engine::Engine().CavityConvergence, 100);
    try {
        engine::FillMatrix();
        ADD_FAILURE() << "fill despite a diverged series";
    } catch (const base::Exception& e) {
        EXPECT_STREQ(e.what(), "Cavity Green's function didn't converge");
    }
    // Replaces the resonant wave number with the one for 3e8 Hz, about 6.29 rad/m.
    engine::SetMedium(3e8);
    EXPECT_TRUE(engine::CheckCavityConvergence());
    EXPECT_GE(engine::Engine().CavityConvergence, 1);
    EXPECT_LE(engine::Engine().CavityConvergence, 100);
}

} // namespace
