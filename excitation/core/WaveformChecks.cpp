#include "excitation/core/WaveformChecks.h"

namespace excitation {

const kinds::WaveformForm* WaveformOf(int code) {
    const kinds::GeneratorKind* g = kinds::FindGenerator(double(code));
    return g ? g->waveform : nullptr;
}

bool UsesParameter(const kinds::WaveformForm& form, int k) {
    return !form.labels[size_t(k - 1)].english.empty();
}

namespace {

bool Passes(const kinds::ParameterCheck& c, const WaveParams& p) {
    auto P = [&](int k) { return p[size_t(k - 1)]; };
    auto sum = [&] {
        double s = 0;
        for (int k = c.from; k <= c.to; ++k)
            s += P(k);
        return s;
    };
    switch (c.test) {
    case kinds::WaveCheck::AtLeastZero:
        return P(c.param) >= 0;
    case kinds::WaveCheck::AboveZero:
        return P(c.param) > 0;
    case kinds::WaveCheck::InsideZeroOne:
        return P(c.param) > 0 && P(c.param) < 1;
    case kinds::WaveCheck::AboveOther:
        return P(c.param) > P(c.from);
    case kinds::WaveCheck::SumAboveZero:
        return sum() > 0;
    case kinds::WaveCheck::PeriodAbove:
        // The repetition is a frequency: its period must outlast the pulse.
        return P(c.param) == 0 || 1 / P(c.param) > sum();
    }
    return false;
}

} // namespace

std::optional<WaveFault> CheckWaveform(const kinds::WaveformForm& form, const WaveParams& p) {
    if (p[0] == 0)
        return std::nullopt;
    for (const kinds::ParameterCheck& c : form.checks)
        if (!Passes(c, p))
            return WaveFault{c.message, c.focus};
    return std::nullopt;
}

void ClearUnused(const kinds::WaveformForm& form, WaveParams& p) {
    for (int k = 1; k <= 6; ++k)
        if (!UsesParameter(form, k))
            p[size_t(k - 1)] = 0;
}

} // namespace excitation
