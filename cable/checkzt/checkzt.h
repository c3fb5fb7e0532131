#pragma once
// Whether a file holds a shield's transfer impedance, read the way a system
// computation reads it, and whether its table starts at 0 Hz.
#include <filesystem>
#include <string>

namespace kabel {

enum ZtFileKind : int {
    NotTransferImpedance = 0,
    StartsAboveZero = 1, // the computation extrapolates the direct-current value
    StartsAtZero = 2,
};

struct ZtFileCheck {
    int K = NotTransferImpedance;
    std::string reason; // why the file is none, when K is 0
};

// Never throws: a file the reader refuses is reported with the reader's text.
ZtFileCheck checkzt(const std::filesystem::path& filnamn);

} // namespace kabel
