#pragma once
// Runs the circuit module on a computation file written by the test and reads
// the result files back.
#include "circuit/somnaber/Circuit.h"
#include "tests/core/yrlapro/RunFixture.h"
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace somnaber::test {


namespace fs = std::filesystem;
inline constexpr double kPi = 3.14159265358979323846;

// The temporary folder and file writing of the system module's runs, with the
// circuit module's entry and result files.
class CircuitRun : public yrlapro::test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        mat_ = result_ = dir_ / "CircuitRes.mat";
        trans_ = dir_ / "trans.dat";
        perm_ = dir_ / "perm.dat";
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
    Eigen::MatrixXd Real(const std::string& name) const { return Result().Get(name).Real(); }
    Eigen::MatrixXcd Cplx(const std::string& name) const { return Result().Get(name).AsComplex(); }
    std::string Text(const fs::path& p) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(p, text, error)) << error;
        return text;
    }
    // The independent reader's check of the result file.
    bool Python(const std::string& args) const {
        return RunFixture::Python("../../circuit/somnaber/check_circuit_mat.py", args);
    }

    fs::path mat_, trans_, perm_;
};

} // namespace somnaber::test
