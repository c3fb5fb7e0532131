/*
 * Checks the Fourier transforms against results known in closed form. FFT pads the samples to a
 * power of two, returns the bins from zero to half that length and updates the span it was given
 * by reference; IFFT goes the other way. TransformCurve and InverseTransformCurves wrap them with
 * a frequency or time axis and with the value format chosen by three flags. The tests go from the
 * bit and length helpers through single transforms to the round trip and the refused inputs.
 */
#include "results/fourier/Fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace fourier;
using std::numbers::pi;

namespace {

// The turns are counted per period samples, not per record length, so n may differ from period.
// Five cycles in 64 advance the angle by 2π·5/64 a sample.
std::vector<double> Cosine(std::size_t n, double amplitude, double cycles, std::size_t period,
                           double phase) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = amplitude * std::cos(2 * pi * cycles * double(i) / double(period) + phase);
    return x;
}

} // namespace

TEST(FourierBits, LowestSetBitAndBitReverse) {
    EXPECT_EQ(LowestSetBit(1), 0u);
    EXPECT_EQ(LowestSetBit(1024), 10u);
    EXPECT_EQ(LowestSetBit(0b10100), 2u);
    // A bit above 31 shows that the whole 64-bit value is searched.
    EXPECT_EQ(LowestSetBit(std::uint64_t(1) << 40), 40u);
    struct Case {
        std::uint64_t value;
        unsigned bits;
        std::uint64_t reversed;
    };
    // Bits above the given width are dropped, not carried along: 0b11110000 over 4 bits gives 0,
    // and a width of 0 gives 0 for 5.
    for (const Case& c : {Case{0b001, 3, 0b100}, Case{0b110, 3, 0b011}, Case{1, 1, 1},
                          Case{0b1011, 4, 0b1101}, Case{0b11110000, 4, 0}, Case{5, 0, 0}})
        EXPECT_EQ(BitReverse(c.value, c.bits), c.reversed) << c.value << " " << c.bits;
}

TEST(FourierLengths, PaddedLengthsOfBothTransforms) {
    EXPECT_EQ(FFTLength(1), 1u);
    // Rounded up to the next power of two; a length that already is one stays as it is.
    EXPECT_EQ(FFTLength(1000), 1024u);
    EXPECT_EQ(FFTLength(1024), 1024u);
    EXPECT_EQ(FFTLength(1025), 2048u);
    EXPECT_EQ(IFFTLength(2), 2u);
    // n bins stand for 2·(n − 1) samples, then rounded up: 6 bins give 10, hence 16, while 513
    // give exactly 1024.
    EXPECT_EQ(IFFTLength(6), 16u);
    EXPECT_EQ(IFFTLength(513), 1024u);
}

// 2·cos(2π·5n/64 + π/6) at Δx = 1 ms: bin 5 at 1/(64 ms)·5 = 78.125 Hz holds
// (S/N)·64 = 0.063 at 30°.
TEST(FourierFFT, OneCosineLandsOnItsBinWithTheSpanWeight) {
    const auto x = Cosine(64, 2, 5, 64, pi / 6);
    SpectrumCurves c = TransformCurve(x, 0.063, {});
    // Bins 0 to 32, both ends included: 64/2 + 1.
    ASSERT_EQ(c.frequency.size(), 33u);
    EXPECT_NEAR(c.frequency[5], 78.125, 1e-12);
    EXPECT_NEAR(c.first[5], 0.063, 1e-14);
    EXPECT_NEAR(c.second[5], 30, 1e-10);
    for (std::size_t k = 0; k < c.first.size(); ++k) {
        if (k != 5) {
            EXPECT_LT(c.first[k], 1e-15) << k;
        }
    }
    // With the first flag off, the two curves are the real and imaginary parts instead of
    // amplitude and phase.
    SpectrumCurves parts = TransformCurve(x, 0.063, {false, false, false});
    EXPECT_NEAR(parts.first[5], 0.063 * std::cos(pi / 6), 1e-14);
    EXPECT_NEAR(parts.second[5], 0.063 * std::sin(pi / 6), 1e-14);
    // The second flag turns the amplitude into decibels, the third the phase into radians.
    SpectrumCurves decibel = TransformCurve(x, 0.063, {true, true, true});
    EXPECT_NEAR(decibel.first[5], 20 * std::log10(0.063), 1e-12);
    EXPECT_NEAR(decibel.second[5], pi / 6, 1e-13);
}

TEST(FourierFFT, PaddingAndSpan) {
    std::vector<std::complex<double>> spectrum;
    double span = 1.023;
    FFT(std::vector<double>(1024, 1.0), spectrum, span);
    EXPECT_EQ(spectrum.size(), 513u);
    EXPECT_DOUBLE_EQ(span, 1.023);
    span = 0.999;
    FFT(std::vector<double>(1000, 1.0), spectrum, span);
    EXPECT_EQ(spectrum.size(), 513u);
    // The span grows with the padding, 0.999 to 1.022976, so span divided by length is the same
    // before and after and the weight of a sample does not change.
    EXPECT_DOUBLE_EQ(span, 0.999 * 1024 / 1000);
    // Bins at multiples of 1/(1024 · 1 ms).
    SpectrumCurves c = TransformCurve(std::vector<double>(1000, 1.0), 0.999, {});
    EXPECT_NEAR(c.frequency[1], 1 / 1.024, 1e-12);
}

// A constant a over N = M points: X[0] = S·a, every other bin 0.
TEST(FourierFFT, ConstantGivesSpanTimesValueAtZero) {
    std::vector<std::complex<double>> spectrum;
    double span = 0.5;
    FFT(std::vector<double>(256, 3.0), spectrum, span);
    EXPECT_NEAR(spectrum[0].real(), 0.5 * 3, 1e-14);
    for (std::size_t k = 1; k < spectrum.size(); ++k)
        EXPECT_LT(std::abs(spectrum[k]), 1e-14) << k;
}

TEST(FourierFFT, ZeroBinHasZeroPhaseAndMinus300Decibels) {
    // Zero input: every bin exactly 0.
    SpectrumCurves c = TransformCurve(std::vector<double>(8, 0.0), 1, {true, true, false});
    // The logarithm of zero would be minus infinity; -300 is put in its place. The phase of a zero
    // bin is set to 0.
    for (std::size_t k = 0; k < c.first.size(); ++k) {
        EXPECT_EQ(c.first[k], -300);
        EXPECT_EQ(c.second[k], 0);
    }
}

// One cosine on bin k0 of a long record: every other bin stays below 1e-12 of
// the peak (a twiddle recurrence over a whole stage does not).
class FourierLong : public testing::TestWithParam<std::size_t> {};
TEST_P(FourierLong, OneBinCosineLeavesOtherBinsClean) {
    const std::size_t m = GetParam();
    // For 65536 points this is bin 8195, an odd one.
    const std::size_t k0 = m / 8 + 3;
    std::vector<double> x(m);
    // The product is reduced modulo m as an integer, so the angle stays below one turn. Left
    // whole, it would lose digits as i grows, and that error of the input would hide what is
    // tested.
    for (std::size_t i = 0; i < m; ++i)
        x[i] = std::cos(2 * pi * double((k0 * i) % m) / double(m));
    std::vector<std::complex<double>> spectrum;
    double span = double(m - 1);
    FFT(x, spectrum, span);
    const double peak = std::abs(spectrum[k0]);
    // Weight (m − 1)/m times the sum m/2 that a unit cosine leaves on its bin, that is (m − 1)/2.
    EXPECT_NEAR(peak, double(m - 1) / double(m) * double(m) / 2, 1e-9 * peak);
    double worst = 0;
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        if (k != k0) {
            worst = std::max(worst, std::abs(spectrum[k]));
        }
    EXPECT_LT(worst, 1e-12 * peak);
}
INSTANTIATE_TEST_SUITE_P(Lengths, FourierLong, testing::Values(std::size_t(1) << 16,
                                                               std::size_t(1) << 20));

// Five bins up to 400 Hz with bin 1 = 1: Δf = 100 Hz, M = 8, so the signal is
// 100·(e^(iωt) + e^(−iωt)) = 200·cos(2π·100·t) at t = n/(8·100 Hz).
TEST(FourierIFFT, OneBinGivesCosineOnTheExactTimeAxis) {
    const std::vector<double> re{0, 1, 0, 0, 0}, im(5, 0.0);
    TimeCurve t = InverseTransformCurves(re, im, 400, {false, false, false});
    ASSERT_EQ(t.value.size(), 8u);
    for (std::size_t n = 0; n < 8; ++n) {
        // The step is 1/(8 · 100 Hz) = 1.25 ms.
        EXPECT_NEAR(t.time[n], double(n) * 1.25e-3, 1e-15);
        EXPECT_NEAR(t.value[n], 200 * std::cos(2 * pi * 100 * t.time[n]), 1e-12) << n;
    }
}

// FFT then IFFT returns the record times (N−1)/N on its own time axis, with
// zeros where it was padded; through amplitude and phase in degrees too.
struct RoundTrip {
    std::size_t n;
    SpectrumFormat format;
};
class FourierRoundTrip : public testing::TestWithParam<RoundTrip> {};
TEST_P(FourierRoundTrip, ReturnsScaledRecord) {
    const RoundTrip c = GetParam();
    const double dx = 1e-3;
    std::vector<double> x(c.n);
    // The cosine of i squared changes its frequency along the record, so the energy spreads over
    // many bins instead of resting on a few.
    for (std::size_t i = 0; i < c.n; ++i)
        x[i] = std::sin(0.37 * double(i)) + 0.25 * std::cos(0.05 * double(i) * double(i)) + 0.1;
    // The span covers n − 1 steps, not n; this is where the factor (N−1)/N comes from, 0.999 for
    // 1000 points.
    SpectrumCurves s = TransformCurve(x, dx * double(c.n - 1), c.format);
    // The last frequency is the bandwidth from which the inverse rebuilds its time step.
    TimeCurve t = InverseTransformCurves(s.first, s.second, s.frequency.back(), c.format);
    // The padding is not removed: 1000 points come back as 1024, the last 24 of them zero.
    ASSERT_EQ(t.value.size(), FFTLength(c.n));
    const double scale = double(c.n - 1) / double(c.n);
    for (std::size_t i = 0; i < t.value.size(); ++i) {
        EXPECT_NEAR(t.time[i], double(i) * dx, 1e-12);
        EXPECT_NEAR(t.value[i], i < c.n ? x[i] * scale : 0, 1e-12) << i;
    }
}
// A length of 64 needs no padding and 1000 does; the last record also goes through decibels and
// radians.
INSTANTIATE_TEST_SUITE_P(Records, FourierRoundTrip,
                         testing::Values(RoundTrip{64, {false, false, false}},
                                         RoundTrip{64, {true, false, false}},
                                         RoundTrip{1000, {false, false, false}},
                                         RoundTrip{1000, {true, false, false}},
                                         RoundTrip{1000, {true, true, true}}));

TEST(FourierRefusals, RecordsThatWouldDivideByZero) {
    std::vector<std::complex<double>> spectrum;
    std::vector<double> samples;
    // Turns the refusal into its number so that it can be compared; -1 means the call went
    // through.
    auto why = [](auto call) {
        try {
            call();
        } catch (const RefusedTransform& e) {
            return int(e.Why());
        }
        return -1;
    };
    double s = 1;
    EXPECT_EQ(why([&] { FFT(std::vector<double>{1.0}, spectrum, s); }),
              int(Refusal::TooFewSamples));
    // NaN is listed because a test for span <= 0 is false for it and would let it pass.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        // The span goes in by reference, so it is set again before each call.
        s = bad;
        EXPECT_EQ(why([&] { FFT(std::vector<double>{1.0, 2.0}, spectrum, s); }),
                  int(Refusal::NoSpan));
        s = bad;
        EXPECT_EQ(why([&] { IFFT(std::vector<std::complex<double>>(3), samples, s); }),
                  int(Refusal::NoBandwidth));
    }
    s = 1;
    // One bin would mean 2·(1 − 1) = 0 samples.
    EXPECT_EQ(why([&] { IFFT(std::vector<std::complex<double>>(1), samples, s); }),
              int(Refusal::TooFewBins));
    EXPECT_EQ(s, 1) << "a refused transform leaves the span as it was";
}
