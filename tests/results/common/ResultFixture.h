#pragma once
// Result MAT-files for the conversion tests: every variable of a system (or
// circuit) result present and empty, the case at hand set on top.
#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "results/common/ColumnFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace results::test {

inline matrix::MatVariables EmptySystemResult() {
    matrix::MatVariables v;
    for (const char* name : {"Svep", "t", "Vt", "It", "f", "Vf", "Ifr", "fsinus", "Vsinus",
                             "Isinus", "V_DC", "I_DC", "fper", "nollber", "logIber"})
        v.Set(name, matrix::MatValue());
    v.Set("Svep", matrix::MatValue::Scalar(0));
    v.Set("Vper", matrix::MatValue::Cell(0, 0, {}));
    v.Set("Iper", matrix::MatValue::Cell(0, 0, {}));
    return v;
}

inline matrix::MatVariables EmptyCircuitResult() {
    matrix::MatVariables v;
    for (const char* name : {"t", "VIt", "f", "VIf", "fsinus", "VIsinus", "fper", "vilog"})
        v.Set(name, matrix::MatValue());
    v.Set("Svep", matrix::MatValue::Scalar(0));
    v.Set("VIper", matrix::MatValue::Cell(0, 0, {}));
    return v;
}

inline matrix::MatValue Column(std::vector<double> values) {
    return matrix::MatValue::Double(
        Eigen::Map<Eigen::VectorXd>(values.data(), Eigen::Index(values.size())));
}

inline matrix::MatValue Flags(std::vector<double> values) {
    return matrix::MatValue::Logical(
        Eigen::Map<Eigen::VectorXd>(values.data(), Eigen::Index(values.size())));
}

// A scratch folder per test, removed afterwards.
class ResultFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Unique, so that two runs of the tests at once do not collide.
        std::string pattern = (std::filesystem::temp_directory_path() /
                               (std::string("yrla_results_") + info->test_suite_name() + "_" +
                                info->name() + "-XXXXXX"))
                                  .string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path Save(const matrix::MatVariables& vars) const {
        const auto file = Path("result.mat");
        matrix::SaveMat(file, vars, matrix::MatSaveMode::Write);
        return file;
    }
    std::string Read(const std::string& name) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(Path(name), text, error)) << error;
        return text;
    }
    // The numbers of every line of a column file ("  0" read as 0).
    std::vector<std::vector<double>> Table(const std::string& name) const {
        std::vector<std::vector<double>> rows;
        for (const std::string& line : base::SplitLines(Read(name)))
            rows.push_back(NumericFields(line));
        return rows;
    }

    std::filesystem::path dir_;
};

} // namespace results::test
