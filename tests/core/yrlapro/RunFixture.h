#pragma once
// Runs the simulation module on a computation file written by the test and
// reads the result file back.
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace yrlapro::test {

namespace fs = std::filesystem;

// The module error that `f` ends in, or "" when it returns.
template <class F> std::string ModuleErrorOf(F&& f) {
    try {
        f();
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return {};
}

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "yrlapro-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, text), "");
        return p;
    }
    // Runs the module on `text` as the computation file; the error text or "".
    std::string Run(const std::string& text) {
        const fs::path in = Write("stsp.pkt", text);
        return RunFile(in);
    }
    std::string RunFile(const fs::path& in) {
        result_ = dir_ / "result.mat";
        fs::remove(result_);
        std::string error;
        const bool ok = matrix::RunModule(
            [] { InitializeModule_yrlapro(); }, [&] { mlfYrlapro(in, result_); },
            [] { TerminateModule_yrlapro(); }, [&](const std::string& t) { error = t; });
        return ok ? std::string() : (error.empty() ? "(failed)" : error);
    }
    matrix::MatVariables Result() const { return matrix::LoadMat(result_); }
    // Runs a Python script beside the tests on the result file.
    bool Python(const std::string& script, const std::string& args) const {
        const std::string command = "/usr/bin/python3 '" YRLA_SOURCE_DIR "/tests/core/yrlapro/" +
                                    script + "' '" + result_.string() + "' " + args;
        const int status = std::system(command.c_str());
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path dir_;
    fs::path result_;
};

} // namespace yrlapro::test
