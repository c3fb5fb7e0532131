// The ".emp" file and the EMP dialog's logic: the 5-digit number text, the
// HEMP example, the peak conversions against their closed forms, the notes,
// the refusals, and the plotted pulse.
#include "excitation/equivalent/EmpFile.h"
#include "platform/base/Numbers.h"
#include "tests/excitation/PulseReference.h"
#include "tests/support/LastLineCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace excitation {
namespace {

TEST(EmpNumber, FiveSignificantDigitsGeneralFormat) {
    const std::pair<double, const char*> cases[] = {
        {50000, "50000"},   {0.00123456, "0.0012346"}, {0, "0"},
        {4e6, "4E+06"},     {3.96e-9, "3.96E-09"},     {123456, "1.2346E+05"},
        {1e-5, "0.00001"},  {9.99996e-6, "0.00001"},   {9.9999e-6, "9.9999E-06"},
        {99999.4, "99999"}, {99999.5, "1E+05"},        {-2.5, "-2.5"},
        {1e100, "1E+100"},  {-4e-12, "-4E-12"},        {49996.96, "49997"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(EmpNumber(v), text) << v;
}

TEST(EmpFile, HempExampleAndItsRoundTrip) {
    // DEXP α 4e7, β 6e8: Epk = E0·(β/α)^(α/(α−β))·(β−α)/β = 0.769184·E0.
    const double a = 4e7, b = 6e8;
    EXPECT_NEAR(std::pow(b / a, a / (a - b)) * (b - a) / b, 0.769184, 5e-7);
    std::string error;
    const auto p = EmpOfFields({1, 65000, 0, a, b, false, false}, {"HEMP"}, error);
    ASSERT_TRUE(p) << error;
    const std::string text = EmpText(*p);
    EXPECT_EQ(text, "*HEMP\r\n1\r\n4E+07\r\n6E+08\r\n49997\r\n0\r\n");

    // Read back, the fields show Epk with the peak box set; writing again is identical.
    const EmpRead r = ReadEmpText(text, "h.emp");
    ASSERT_TRUE(r.pulse) << r.error;
    const auto again = EmpOfFields(
        {r.pulse->Type, r.pulse->Peak, r.pulse->Delay, r.pulse->Alfa, r.pulse->Beta, true, false},
        r.pulse->Notes, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(EmpText(*again), text);
}

TEST(EmpFile, QexpPeakAndTheTimesOfTheRiseBox) {
    const Converted qexp = AmplitudeToPeak(2, 1, 2, 1);
    ASSERT_TRUE(qexp.value);
    EXPECT_NEAR(1 / *qexp.value, 1.8899, 5e-5);
    const Converted back = PeakToAmplitude(2, *qexp.value, 2, 1);
    ASSERT_TRUE(back.value);
    EXPECT_NEAR(*back.value, 1, 1e-14);

    // The rise box shows the times of α 4e7, β 6e8; cleared again, the rates of
    // the two 5-digit texts.
    const Conversion times = AlfaBetaToTimes(4e7, 6e8, PulseKind::Dexp);
    ASSERT_TRUE(times.pair);
    const std::string tr = EmpNumber(times.pair->first.real()),
                      t50 = EmpNumber(times.pair->second.real());
    EXPECT_EQ(tr, "2.4694E-09");
    EXPECT_EQ(t50, "2.2981E-08");
    // An independent measurement of the pulse's times.
    const auto g = [](double t) { return std::exp(-4e7 * t) - std::exp(-6e8 * t); };
    const double tp = std::log(15.0) / (6e8 - 4e7);
    const test::Crossings c = test::CrossingsOf(g, 0, tp, 1e-6);
    EXPECT_NEAR(c.Rise(), 2.4694e-9, 5e-14);
    EXPECT_NEAR(c.HalfWidth(), 22.981e-9, 5e-13);
    std::string error;
    const auto rates =
        RealRates(*base::ParseDouble(tr), *base::ParseDouble(t50), PulseKind::Dexp, error);
    ASSERT_TRUE(rates) << error;
    EXPECT_EQ(EmpNumber(rates->Alfa), "3.9999E+07");
    EXPECT_EQ(EmpNumber(rates->Beta), "5.9999E+08");
}

TEST(EmpFile, NotesKeepTheirStars) {
    const EmpPulse p{{"", "*x", "plain"}, 2, 2, 1, 10, 1e-9};
    const std::string text = EmpText(p);
    EXPECT_EQ(text.substr(0, 15), "*\r\n**x\r\n*plain\r");
    const EmpRead r = ReadEmpText(text, "n.emp");
    ASSERT_TRUE(r.pulse);
    EXPECT_EQ(*r.pulse, p);
    const EmpRead none = ReadEmpText("1\n4e6\n5e8\n1\n0\n", "n.emp");
    ASSERT_TRUE(none.pulse);
    EXPECT_TRUE(none.pulse->Notes.empty());
    EXPECT_EQ(none.pulse->Beta, 5e8);
}

TEST(EmpFile, ReaderRefusesAndNamesFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "ends before the pulse type"},
        {"*a\nx\n", "line 2: the pulse type"},
        {"1\n4e6\n", "ends before beta"},
        {"1\n4e6\n5e8\n1,5\n0\n", "line 4: the peak value is not a number"},
        {"1\n4e6\n5e8\n1\n", "ends before the delay"},
    };
    for (const auto& [text, says] : cases) {
        const EmpRead r = ReadEmpText(text, "lib/e.emp");
        EXPECT_FALSE(r.pulse) << text;
        EXPECT_NE(r.error.find(std::string("lib/e.emp")), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
    }
    // Text behind a number is dropped with the rest of its line; type 7 is QEXP.
    const EmpRead r = ReadEmpText("7 pulses\n4e6 1/s\n5e8\n1\n0\n", "e.emp");
    ASSERT_TRUE(r.pulse) << r.error;
    EXPECT_EQ(r.pulse->Type, 2);
    EXPECT_EQ(r.pulse->Alfa, 4e6);
}

// Without its last line end, as hand-made files end: whole, the file reads as
// the ended one; the delay missing, cut inside its exponent or a word, it is
// refused naming the file and where.
TEST(EmpFile, LastLineWithoutItsLineEnd) {
    const std::string whole = "*HEMP\r\n1\r\n4E+07\r\n6E+08\r\n49997\r\n2E-08\r\n";
    const EmpRead ended = ReadEmpText(whole, "lib/e.emp");
    ASSERT_TRUE(ended.pulse) << ended.error;
    for (const lastline::Case& c : lastline::Cases(whole)) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
        const EmpRead r = ReadEmpText(c.text, "lib/e.emp");
        if (c.expect == lastline::Expect::Reads) {
            ASSERT_TRUE(r.pulse) << r.error;
            EXPECT_EQ(*r.pulse, *ended.pulse);
        } else {
            EXPECT_FALSE(r.pulse);
            const bool where =
                r.error.find("lib/e.emp, line 6") != std::string::npos ||
                r.error.find("lib/e.emp: the file ends before the delay") != std::string::npos;
            EXPECT_TRUE(where) << r.error;
        }
    }
}

// Values at the largest double, written with five digits, read back:
// rounded to the nearest they would be past it (1.7977E+308), and the file
// written could not be read.
TEST(EmpFile, TheLargestDoubleReadsBack) {
    const double max = std::numeric_limits<double>::max();
    const EmpPulse p{{"edge"}, 1, max, std::nextafter(max, 0.0), -max, 1.79769e308};
    const std::string text = EmpText(p);
    EXPECT_EQ(text, "*edge\r\n1\r\n1.7976E+308\r\n1.7976E+308\r\n-1.7976E+308\r\n"
                    "1.7976E+308\r\n");
    const EmpRead r = ReadEmpText(text, "e.emp");
    ASSERT_TRUE(r.pulse) << r.error;
    EXPECT_EQ(r.pulse->Alfa, 1.7976e308);
    EXPECT_EQ(r.pulse->Peak, -1.7976e308);
    EXPECT_EQ(EmpText(*r.pulse), text);
}

TEST(EmpFile, FailedConversionsWriteNothing) {
    std::string error;
    // α = β has no peak factor either way.
    EXPECT_FALSE(EmpOfFields({1, 1, 0, 5e7, 5e7, false, false}, {}, error));
    EXPECT_EQ(error, "Conversion from E0 to peak value failed, check parameters");
    EXPECT_EQ(PeakToAmplitude(1, 1, 5e7, 5e7).error,
              "Conversion from peak value to E0 failed, check parameters");
    // With the peak box set the peak is taken as it is.
    EXPECT_TRUE(EmpOfFields({1, 1, 0, 5e7, 5e7, true, false}, {}, error));
    // DEXP times t50/tr below 4.291 have no real rates: nothing written, no curve.
    error.clear();
    EXPECT_FALSE(EmpOfFields({1, 1, 0, 1e-9, 4e-9, true, true}, {}, error));
    EXPECT_NE(error.find("No real double exponential"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(EmpCurve({1, 1, 0, 1e-9, 4e-9, true, true}, error));
    EXPECT_FALSE(error.empty());
}

TEST(EmpCurve, PointsOfTheClosedForms) {
    std::string error;
    // DEXP, constants given swapped, peak 50 kV/m, delay 10 ns.
    const auto dexp = EmpCurve({1, 50e3, 1e-8, 6e8, 4e7, true, false}, error);
    ASSERT_TRUE(dexp) << error;
    ASSERT_EQ(dexp->size(), 1001u);
    const double e0 = 50e3 * 1.30008;
    const double tend = std::log(100 * 1.30008) / 4e7;
    EXPECT_NEAR(dexp->back().t / tend, 1, 1e-5);
    double top = 0;
    for (const CurvePoint& p : *dexp) {
        const double u = p.t - 1e-8;
        const double want = u < 0 ? 0 : e0 * (std::exp(-4e7 * u) - std::exp(-6e8 * u));
        EXPECT_NEAR(p.v, want, 1e-4 * e0);
        top = std::max(top, p.v);
    }
    EXPECT_NEAR(top, 50e3, 50);
    // QEXP α 2, β 1 shifted by ln(100)/α, E0 1.
    const auto qexp = EmpCurve({2, 1, 0, 1, 2, false, false}, error);
    ASSERT_TRUE(qexp) << error;
    const double s = std::log(100.0) / 2;
    for (size_t i = 0; i < qexp->size(); i += 100) {
        const double t = (*qexp)[i].t;
        EXPECT_NEAR((*qexp)[i].v, 1 / (std::exp(-2 * (t - s)) + std::exp(t - s)), 1e-14);
    }
}

} // namespace
} // namespace excitation
