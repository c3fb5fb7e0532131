#pragma once
// The waveform dialog's rules on p1 … p6, from the generator kind table.
#include "core/kinds/GeneratorKinds.h"

#include <array>
#include <optional>

namespace excitation {

using WaveParams = std::array<double, 6>;

// The dialog's column of a code, nullptr when it offers none.
const kinds::WaveformForm* WaveformOf(int code);

// Whether parameter k (1-based) is used by the code.
bool UsesParameter(const kinds::WaveformForm& form, int k);

struct WaveFault {
    int message; // its number in the message table
    int focus;   // 1-based parameter
};

// The first failing check of the code's table; none when p1 is 0 (a waveform
// of zero amplitude is accepted whatever its other parameters).
std::optional<WaveFault> CheckWaveform(const kinds::WaveformForm& form, const WaveParams& p);

// Sets to 0 the parameters the code does not use.
void ClearUnused(const kinds::WaveformForm& form, WaveParams& p);

} // namespace excitation
