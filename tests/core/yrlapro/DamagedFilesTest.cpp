// Damaged computation files: cut short or with a line replaced, every run
// either succeeds or stops with the module's error; nothing crashes or hangs.
#include "NetworkFiles.h"
#include "RunFixture.h"

#include "platform/base/Files.h"

namespace yrlapro::test {
namespace {

class DamagedFilesTest : public RunFixture {};

std::vector<std::string> Samples() {
    return {
        ComputationFile(
            "tid", "0.001 11", 2, {"1 0 0"}, "0 1",
            {"V 1 0 1 1 8 1 0 0 0 0 0 V1", "R 1 1 2 1 1000 R1", "D 2 1 3 1 0.7 0 0.1 1e6 0 0 0 D1",
             "C 3 1 3 0 1e-06 0 C1", "S 3 1 4 0 2.5e-4 0 0 1 0 0 S1", "L 2 1 2 2 1e-3 0 L1",
             "L 4 1 4 2 1e-3 0 L2", "M L1 L2 0.5", "Y 5 0 5 1 1 1 2 1 4 2 Y1", "A 3 1 A1"}),
        ComputationFile("flin", "0 1000 11", 3, {"1 2 0"}, "0 1 2",
                        {"V 1 0 1 1 14 1 0 1e4 0 0 0 V1", "R 1 1 2 1 10 R1", "L 2 1 3 1 0.001 0 L1",
                         "C 3 1 3 0 1e-06 0 C1", "A 1 1 A1", "A 2 1 A2"}) +
            "PC P1\r\n0 1 2\r\n0\r\nKO K1\r\n0 1 2\r\n0\r\n4\r\nMatrisdata\r\nLC\r\n2e-7\r\n"
            "1e-10\r\n0 1 5\r\n2\r\nA 1 1 A1\r\nR 1 1 1 0 75 R\r\n",
    };
}

TEST_F(DamagedFilesTest, EveryRunEndsCleanly) {
    const std::string garbage[] = {"", "x", "-1", "1e400", "0 0 0 0 0 0 0 0", "K", "P", "Z"};
    for (const std::string& sample : Samples()) {
        const std::vector<std::string> lines = base::SplitLines(sample);
        for (size_t cut = 0; cut <= lines.size(); ++cut) {
            std::string text;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (i == cut)
                    break;
                text += lines[i] + "\n";
            }
            Run(text); // may succeed or fail; it must return
            for (const std::string& g : garbage) {
                std::string damaged;
                for (size_t i = 0; i < lines.size(); ++i)
                    damaged += (i == cut ? g : lines[i]) + "\n";
                Run(damaged);
            }
        }
    }
    SUCCEED();
}

} // namespace
} // namespace yrlapro::test
