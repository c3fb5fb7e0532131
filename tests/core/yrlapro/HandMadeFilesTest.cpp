// The simulation core's readers of files people write by hand, the tower and
// the frequency data, at the last line without its line end: whole, it reads
// as the ended file does; a number short or a field that is no number, it is
// refused naming the file and that line.
#include "RunFixture.h"

#include "core/yrlapro/FdatFile.h"
#include "core/yrlapro/Tower.h"
#include "tests/support/LastLineCases.h"

#include <functional>

namespace yrlapro::test {
namespace {

class HandMadeFiles : public RunFixture {};

TEST_F(HandMadeFiles, LastLineWithoutItsLineEnd) {
    // What a file reads as, written so that two reads compare.
    const auto tower = [](const fs::path& file) {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
        const Tower t = TowerFromText(text, "t.txt");
        std::string out;
        for (const TowerSection& s : t.sections)
            for (const TowerConductor& c : s.conductors)
                for (const Eigen::Vector3d& p : c.points)
                    out += std::to_string(p.x()) + " " + std::to_string(p.z()) + " " +
                           std::to_string(c.radius) + "\n";
        return out;
    };
    const auto fdat = [](const fs::path& file) {
        const FdatTable d = lasFDAT(file, "t.txt");
        std::string out;
        for (Eigen::Index i = 0; i < d.f.size(); ++i)
            for (Eigen::Index k = 0; k < d.z.cols(); ++k)
                out += std::to_string(d.f(i)) + " " + std::to_string(d.z(i, k).real()) + " " +
                       std::to_string(d.z(i, k).imag()) + "\n";
        return out;
    };
    const struct {
        const char* kind;
        std::string whole;
        std::function<std::string(const fs::path&)> read;
    } kinds[] = {
        {"tower",
         "* Tower height\n10\n* Sections\n1\n* Section height\n10\n* Legs\n4\n"
         "* Diagonal radius\n0.02\n* Leg rows x y r\n1 1 0.05\n-1 1 0.05\n-1 -1 0.05\n"
         "1 -1 0.05\n* Panel\n4 2\n* Other conductors\n0\n* Cables\n1\n* Cables\n0 0 0.01\n",
         tower},
        {"frequency data", "* measured\n1e6 50 0\n2e6 50 10\n3e6 45.5 12.25\n", fdat},
    };
    for (const auto& k : kinds) {
        const std::string ended = k.read(Write("t.txt", k.whole));
        ASSERT_FALSE(ended.empty()) << k.kind;
        for (const lastline::Case& c : lastline::Cases(k.whole)) {
            SCOPED_TRACE(std::string(k.kind) + " " + c.kind + ": " + c.text);
            const fs::path file = Write("t.txt", c.text);
            std::string read;
            const std::string error = ModuleErrorOf([&] { read = k.read(file); });
            if (c.expect == lastline::Expect::Reads) {
                EXPECT_EQ(error, "");
                EXPECT_EQ(read, ended);
            } else {
                EXPECT_NE(error.find("t.txt, line " + std::to_string(lastline::LastLine(k.whole))),
                          std::string::npos)
                    << "[" << error << "]";
            }
        }
    }
}

} // namespace
} // namespace yrlapro::test
