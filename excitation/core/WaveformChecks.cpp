/*
 * Applies the rules of a generator's table entry to six parameter values, which are stored from
 * index 0 but numbered from 1. WaveformOf finds the form that the other functions take by
 * reference, so its null result must be handled first.
 */
#include "excitation/core/WaveformChecks.h"

namespace excitation {

const kinds::WaveformForm* WaveformOf(int code) {
    const kinds::GeneratorKind* g = kinds::FindGenerator(double(code));
    return g ? g->waveform : nullptr;
}

// An empty English label is what marks a parameter as unused.
bool UsesParameter(const kinds::WaveformForm& form, int k) {
    return !form.labels[size_t(k - 1)].english.empty();
}

std::optional<WaveFault> CheckWaveform(const kinds::WaveformForm& form, const WaveParams& p) {
    if (p[0] == 0)
        return std::nullopt;
    // The order of the table decides which fault is reported when several checks fail.
    for (const kinds::ParameterCheck& c : form.checks)
        if (!kinds::Passes(c, p))
            return WaveFault{c.message, c.focus};
    return std::nullopt;
}

void ClearUnused(const kinds::WaveformForm& form, WaveParams& p) {
    for (int k = 1; k <= 6; ++k)
        if (!UsesParameter(form, k))
            p[size_t(k - 1)] = 0;
}

} // namespace excitation
