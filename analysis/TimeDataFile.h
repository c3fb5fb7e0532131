#pragma once
// The time-function data file of a time-data generator: notes ("*" lines) on
// top, then time and amplitude pairs.
#include "model/Objects.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace analysis {

struct TimeData {
    std::vector<std::pair<double, double>> Points;
    TextList Notes;
    double LastTime = 0;
};

// Fields of a line, separated by tabs, blanks or ";", that read as numbers
// ("," accepted as decimal mark).
int CountNumericFields(std::string_view line);

// 1 when at least one point was read, else 0; `data` is replaced either way.
int LoadTimeFile(const std::filesystem::path& file, TimeData& data);

// Writes the notes and points (six significant digits); the error text or "".
std::string SaveTimeFile(const std::filesystem::path& file, const TimeData& data);

} // namespace analysis
