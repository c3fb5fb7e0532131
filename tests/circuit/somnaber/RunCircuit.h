#pragma once
// Runs the circuit module on a computation file written by the test and reads
// the result files back.
#include "circuit/somnaber/Circuit.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace somnaber::test {

namespace fs = std::filesystem;
inline constexpr double kPi = 3.14159265358979323846;

class CircuitRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "somnaber-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        mat_ = dir_ / "CircuitRes.mat";
        trans_ = dir_ / "trans.dat";
        perm_ = dir_ / "perm.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        EXPECT_EQ(base::WriteFileAtomic(p, text), "");
        return p;
    }
    // Runs the module on `text`; the error text or "".
    std::string Run(const std::string& text) {
        const fs::path in = Write("circuit.kt", text);
        for (const fs::path& p : {mat_, trans_, perm_})
            fs::remove(p);
        std::string error;
        const bool ok = matrix::RunModule(
            [] { InitializeModule_somnaber(); }, [&] { mlfSomnaber(in, mat_, trans_, perm_); },
            [] { TerminateModule_somnaber(); }, [&](const std::string& t) { error = t; });
        return ok ? std::string() : (error.empty() ? "(failed)" : error);
    }
    matrix::MatVariables Result() const { return matrix::LoadMat(mat_); }
    Eigen::MatrixXd Real(const std::string& name) const { return Result().Get(name).Real(); }
    Eigen::MatrixXcd Cplx(const std::string& name) const { return Result().Get(name).AsComplex(); }
    std::string Text(const fs::path& p) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
        return text;
    }
    bool Python(const std::string& args) const {
        const std::string command = "/usr/bin/python3 '" YRLA_SOURCE_DIR
                                    "/tests/circuit/somnaber/check_circuit_mat.py' '" +
                                    mat_.string() + "' " + args;
        const int status = std::system(command.c_str());
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path dir_, mat_, trans_, perm_;
};

} // namespace somnaber::test
