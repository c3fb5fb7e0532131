/*
 * Computes the spectrum of a real record and the way back, as bare transforms and as ready curves
 * with their axes. FFT and IFFT pad to a power of two, store their input in bit-reversed order and
 * let Butterflies transform it in place, with sign −1 forward and +1 back. Both overwrite span
 * with the padded length, and TransformCurve and InverseTransformCurves derive their axis step
 * from that new value, so they use it only after the call. Input that cannot be transformed is
 * refused with RefusedTransform before span or the outputs are changed.
 */
#include "results/fourier/Fourier.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace fourier {

namespace {

using Complex = std::complex<double>;

const char* RefusalText(Refusal why) {
    switch (why) {
    case Refusal::TooFewSamples:
        return "fewer than two samples";
    case Refusal::NoSpan:
        return "the record has no length";
    case Refusal::TooFewBins:
        return "fewer than two bins";
    case Refusal::NoBandwidth:
        return "the last bin is not above 0 Hz";
    case Refusal::TooLong:
        return "the record is too long";
    }
    return "refused";
}

// Tested before rounding up, because std::bit_ceil is undefined when its result does not fit the
// type; the limit also leaves room for the doubling in IFFTLength.
constexpr std::size_t kLongest = std::size_t(1) << 40;

// W[k] = Σ w[n]·e^(s·2πi·k·n/M) in place; W holds w in bit-reversed order.
// Every twiddle factor comes from sin and cos of its own angle: a recurrence
// across a stage loses about one digit per factor of ten in length.
void Butterflies(std::vector<Complex>& w, int sign) {
    const std::size_t m = w.size();
    if (m < 2)
        return;
    // Holds the factors of the largest stage; a smaller stage picks every stride-th one. With m =
    // 8 and block = 4 the stride is 2, so stage gets twiddle[0] and twiddle[2], a quarter turn
    // apart.
    std::vector<Complex> twiddle(m / 2);
    const double step = sign * 2 * std::numbers::pi / double(m);
    for (std::size_t j = 0; j < m / 2; ++j)
        twiddle[j] = {std::cos(step * double(j)), std::sin(step * double(j))};
    Complex* data = w.data();
    std::vector<Complex> stage(m / 2);
    for (std::size_t block = 2; block <= m; block *= 2) {
        const std::size_t half = block / 2, stride = m / block;
        // The stage's factors side by side, so the blocks read them in order.
        for (std::size_t n = 0; n < half; ++n)
            stage[n] = twiddle[n * stride];
        for (std::size_t p = 0; p < m; p += block) {
            for (std::size_t n = 0; n < half; ++n) {
                const Complex z = stage[n];
                const Complex b = data[p + n + half];
                // Written out: the library's complex product checks for NaN.
                const Complex t{z.real() * b.real() - z.imag() * b.imag(),
                                z.real() * b.imag() + z.imag() * b.real()};
                // Both inputs are copied out before the two writes, since the sum and the
                // difference replace them in the same array.
                const Complex a = data[p + n];
                data[p + n] = {a.real() + t.real(), a.imag() + t.imag()};
                data[p + n + half] = {a.real() - t.real(), a.imag() - t.imag()};
            }
        }
    }
}

std::size_t CeilPowerOfTwo(std::size_t n) {
    if (n > kLongest)
        throw RefusedTransform(Refusal::TooLong);
    return std::bit_ceil(n);
}

bool PositiveFinite(double v) {
    return std::isfinite(v) && v > 0;
}

} // namespace

RefusedTransform::RefusedTransform(Refusal why) : std::invalid_argument(RefusalText(why)), why_(why) {}

unsigned LowestSetBit(std::uint64_t value) {
    // std::countr_zero gives the full width, 64, for zero, so that case is answered separately.
    return value == 0 ? 0u : unsigned(std::countr_zero(value));
}

std::uint64_t BitReverse(std::uint64_t value, unsigned bits) {
    // The first bit taken from the low end is pushed up by each later one and ends highest: 6
    // (110) with bits = 3 gives 3 (011).
    std::uint64_t reversed = 0;
    for (unsigned i = 0; i < bits; ++i) {
        reversed = (reversed << 1) | (value & 1u);
        value >>= 1;
    }
    return reversed;
}

std::size_t FFTLength(std::size_t samples) {
    return CeilPowerOfTwo(samples);
}

std::size_t IFFTLength(std::size_t bins) {
    // The last of K bins stands K − 1 steps above 0 Hz and must fit in half the record: 5 bins
    // give 2·4 = 8, 6 bins give 2·8 = 16.
    return bins < 2 ? 0 : 2 * CeilPowerOfTwo(bins - 1);
}

void FFT(std::span<const double> samples, std::vector<std::complex<double>>& spectrum,
         double& span) {
    const std::size_t n = samples.size();
    if (n < 2)
        throw RefusedTransform(Refusal::TooFewSamples);
    if (!PositiveFinite(span))
        throw RefusedTransform(Refusal::NoSpan);
    const std::size_t m = FFTLength(n);
    const unsigned bits = LowestSetBit(m);
    std::vector<Complex> w(m);
    // The vector starts as zeros, so the places not written here are the padding.
    for (std::size_t i = 0; i < n; ++i)
        w[BitReverse(i, bits)] = samples[i];
    Butterflies(w, -1);
    // Needs the span as passed in, so it comes before the update below. Three samples over a span
    // of 3 give weight 1, and the span becomes 4.
    const double weight = span / double(n);
    span = span * double(m) / double(n);
    // The bins above m/2 of a real record are conjugates of those below and are left out.
    spectrum.resize(m / 2 + 1);
    for (std::size_t k = 0; k <= m / 2; ++k)
        spectrum[k] = w[k] * weight;
}

void IFFT(std::span<const std::complex<double>> spectrum, std::vector<double>& samples,
          double& span) {
    const std::size_t k = spectrum.size();
    if (k < 2)
        throw RefusedTransform(Refusal::TooFewBins);
    if (!PositiveFinite(span))
        throw RefusedTransform(Refusal::NoBandwidth);
    const std::size_t m = IFFTLength(k);
    const unsigned bits = LowestSetBit(m);
    std::vector<Complex> v(m);
    for (std::size_t i = 0; i < k; ++i)
        v[i] = spectrum[i];
    // Mirrors the bins about m/2 so that the result is real: with m = 8, v[5] = conj(v[3]). Bins 0
    // and m/2 have no partner.
    for (std::size_t i = 1; i < m / 2; ++i)
        v[m / 2 + i] = std::conj(v[m / 2 - i]);
    std::vector<Complex> w(m);
    for (std::size_t i = 0; i < m; ++i)
        w[BitReverse(i, bits)] = v[i];
    Butterflies(w, +1);
    const double df = span / double(k - 1);
    span = double(m) * df;
    samples.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        samples[i] = w[i].real() * df;
}

SpectrumCurves TransformCurve(std::span<const double> samples, double span,
                              SpectrumFormat format) {
    std::vector<Complex> spectrum;
    const double n = double(samples.size());
    FFT(samples, spectrum, span);
    // FFT left S·M/N in span, while the samples lie S/(N − 1) apart; the factor corrects for that.
    // Five samples over 4 s give M = 8, span 6.4 and df = 0.125 Hz.
    const double df = (1 / span) * (n - 1) / n;
    SpectrumCurves curves;
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const Complex z = spectrum[k];
        curves.frequency.push_back(double(k) * df);
        if (!format.amplitudePhase) {
            curves.first.push_back(z.real());
            curves.second.push_back(z.imag());
            continue;
        }
        const double a = std::hypot(z.real(), z.imag());
        curves.first.push_back(!format.dB ? a : a > 0 ? 20 * std::log10(a) : -300);
        double phase = z.real() == 0 && z.imag() == 0 ? 0 : std::atan2(z.imag(), z.real());
        if (!format.radians)
            phase = phase * 180 * 0.3183098861837907;
        curves.second.push_back(phase);
    }
    return curves;
}

TimeCurve InverseTransformCurves(std::span<const double> first, std::span<const double> second,
                                 double lastFrequency, SpectrumFormat format) {
    // Points of the longer curve beyond the end of the shorter are ignored.
    const std::size_t k = std::min(first.size(), second.size());
    std::vector<Complex> spectrum(k);
    for (std::size_t m = 0; m < k; ++m) {
        if (!format.amplitudePhase) {
            spectrum[m] = {first[m], second[m]};
            continue;
        }
        // Reverses the dB scale of TransformCurve, except that its −300 dB for zero comes back as
        // 1e-15.
        const double a = format.dB ? std::pow(10.0, 0.05 * first[m]) : first[m];
        const double phi =
            format.radians ? second[m] : second[m] * 3.141592653589793 * 0.005555555555555556;
        spectrum[m] = {a * std::cos(phi), a * std::sin(phi)};
    }
    TimeCurve curve;
    double span = lastFrequency;
    IFFT(spectrum, curve.value, span);
    // IFFT left M·Δf in span. Five bins up to 4 Hz give Δf = 1, M = 8 and a time step of 0.125 s.
    const double dt = 1 / span;
    curve.time.resize(curve.value.size());
    for (std::size_t n = 0; n < curve.time.size(); ++n)
        curve.time[n] = double(n) * dt;
    return curve;
}

} // namespace fourier
