#pragma once
// The current result file as the structure view colours it: its blocks
// (frequencies, or a sweep's values), the check against the structure, and
// the magnitudes of one block by its index.
#include "solver/engine/ResultFiles.h"
#include "solver/project/ProjectFile.h"

#include <string>
#include <vector>

namespace quill {

inline constexpr const char* kCurrentFileMissing =
    "Unable to load current data, file doesn't exist";
inline constexpr const char* kCurrentHeaderWrong = "Unable to read current data";
inline constexpr const char* kCurrentReadError = "Error reading current data file";
inline constexpr const char* kCurrentMismatch =
    "Unable to plot, current data doesn't match geometry";

struct CurrentFile {
    engine::ResultData data;
    std::vector<std::string> entries; // each block's value / 10^6, shortest text
    long long maxN = -1;
    long long maxWire = 0;
    // The largest n of the blocks of the first block's number of lines; the
    // others (a sweep of basis counts) are placed wire by wire.
    long long maxNumbered = -1;
};

// Reads and scans the file's text; the message when it cannot be used (a
// block that does not repeat the first named with `path` and the block).
bool ScanCurrentText(std::string_view text, CurrentFile& out, std::string& message,
                     const std::string& path = {});
bool ScanCurrentFile(const std::string& path, CurrentFile& out, std::string& message);

struct StructureCount {
    int wires = 0;        // filled rows
    long long points = 0; // sum of N + 2 over the wires whose basis count reads
    std::vector<long long> basis; // N of each filled row, -1 where it does not read
};
StructureCount CountStructure(const SolverProject& project, char mark);

// The file against the structure: its wire count must be the structure's and
// its points must fit the structure's. Empty text when they match.
std::string CheckCurrentsMatch(const CurrentFile& file, const StructureCount& structure);

// The current display: magnitudes by point number and the colour scale.
struct CurrentDisplay {
    std::vector<double> values;
    double min = 0, max = 0;
    bool logarithmic = false;
    std::vector<int> colors;
    bool Active() const { return max > min; }
};

// Block `index` of a checked file: `values` by point number, the data range
// of the block in `min` and `max` (1e99 and 0 when it holds no point). A
// block of the first block's number of lines is taken by its numbers n
// (`values` sized maxNumbered + 1); one of other basis counts (a sweep's) is
// placed on the wires of `structure` as they are drawn: each segment takes
// the block's magnitude at its place along the wire, interpolated between
// the block's points (`values` sized to the structure's points).
void TakeCurrentBlock(const CurrentFile& file, std::size_t index,
                      const StructureCount& structure, std::vector<double>& values, double& min,
                      double& max);

} // namespace quill
