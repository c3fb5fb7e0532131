#pragma once
// Radix-2 transforms between a real record and its one-sided spectrum, both
// padded with zeros to a power of two. The plot windows of both programs use
// them for their FFT and IFFT commands.
//
//   FFT:  X[k] = (S/N)·Σ x[n]·e^(−2πi·k·n/M), n < N, k = 0 … M/2;
//         M = the smallest power of two ≥ N; S becomes S·M/N.
//   IFFT: y[n] = Δf·Re Σ V[k]·e^(+2πi·k·n/M), k < M, n < M, with
//         Δf = F/(K−1), V the bins completed to a Hermitian record,
//         M = 2·(the smallest power of two ≥ K−1); F becomes M·Δf, so the
//         time step is 1/F.
//
// The forward weight S/N makes a constant a give X[0] = S·a; FFT followed by
// IFFT therefore returns the record times (N−1)/N on the exact time axis.
#include <complex>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace fourier {

// Why a record cannot be transformed; the command says so in its own words.
enum class Refusal {
    TooFewSamples, // N < 2
    NoSpan,        // S ≤ 0 or not finite: the last x not after the first
    TooFewBins,    // K < 2
    NoBandwidth,   // F ≤ 0 or not finite
    TooLong,       // the padded length would not fit
};

class RefusedTransform : public std::invalid_argument {
public:
    explicit RefusedTransform(Refusal why);
    Refusal Why() const { return why_; }

private:
    Refusal why_;
};

// Position (from 0) of the lowest set bit of a non-zero value; log2 of a
// power of two.
unsigned LowestSetBit(std::uint64_t value);

// The lowest `bits` bits of `value` in reverse order.
std::uint64_t BitReverse(std::uint64_t value, unsigned bits);

// The padded lengths the transforms choose for N samples or K bins.
std::size_t FFTLength(std::size_t samples);
std::size_t IFFTLength(std::size_t bins);

// `span` in: the record's length in x units; out: S·M/N. `spectrum` gets
// M/2 + 1 bins. Throws RefusedTransform for N < 2 or span ≤ 0.
void FFT(std::span<const double> samples, std::vector<std::complex<double>>& spectrum,
         double& span);

// `span` in: the frequency of the last bin; out: M·Δf. `samples` gets M
// values. Throws RefusedTransform for K < 2 or span ≤ 0.
void IFFT(std::span<const std::complex<double>> spectrum, std::vector<double>& samples,
          double& span);

// The curves of the FFT and IFFT commands. Amplitude and phase (the
// amplitude in dB when asked, −300 dB for 0; the phase in degrees unless
// radians are asked, 0 where both parts are exactly 0) or real and imaginary
// parts.
struct SpectrumFormat {
    bool amplitudePhase = true;
    bool dB = false;
    bool radians = false;
};

struct SpectrumCurves {
    std::vector<double> frequency, first, second;
};
// The one-sided spectrum of equally spaced samples over `span` (the last x
// minus the first) at k·Δf, Δf = 1/(M·Δx).
SpectrumCurves TransformCurve(std::span<const double> samples, double span, SpectrumFormat format);

struct TimeCurve {
    std::vector<double> time, value;
};
// The time signal of bins from 0 Hz to `lastFrequency` given as two curves
// of equal length, at n·Δt with Δt = 1/(M·Δf).
TimeCurve InverseTransformCurves(std::span<const double> first, std::span<const double> second,
                                 double lastFrequency, SpectrumFormat format);

} // namespace fourier
