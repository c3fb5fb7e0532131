#pragma once
// V(f) and Z(f) files: three numbers a data line, the frequency in hertz and
// the real and imaginary part of a voltage or an impedance. Lines that are not
// data (headers, comments, empty lines) are passed over wherever they stand.
#include "solver/project/InputGrids.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct FrequencyRange {
    bool valid = false;
    int dataLines = 0;
    int otherLines = 0;
    double lowest = 0, highest = 0; // Hz
};

// Valid: three numeric columns in every data line, at least two data lines,
// frequencies not negative and rising. `csv` judges the columns by commas, as
// the plot window does for ".csv" files.
FrequencyRange FrequencyTextRange(std::string_view text, bool csv);
// The same for a file; not valid when it does not exist or cannot be read.
FrequencyRange ReadFrequencyFileRange(const std::filesystem::path& file);

// The data lines of a file; 0 when it does not exist.
int CountFileLines(const std::filesystem::path& file);

// The message list of "Analyze file...".
std::vector<std::string> AnalyzeFrequencyFile(const std::filesystem::path& file);

// "Frequencies from files": the range every valid V(f)/Z(f) file of the grids
// covers. On success start and stop in MHz and the largest row count;
// otherwise the message for the box.
struct FrequencySpan {
    bool ok = false;
    double startMHz = 0, stopMHz = 0;
    int count = 0;
    std::string message;
};
// Relative file names are taken from `projectFolder`.
FrequencySpan FrequenciesFromFiles(const InputGrids& g, const std::string& projectFolder);

// The curve name part of a file: its name without folder up to the first ".".
std::string CurveBaseName(const std::string& file);

} // namespace quill
