#pragma once
// The two model surveys before a system computation: whether anything excites
// the model, and the generator survey from which the run takes its analysis
// kind and time window.
#include "model/Project.h"

#include <functional>
#include <optional>
#include <string>

namespace analysis {

struct GeneratorScan {
    int GeneratorCount = 0;
    int DcCount = 0;
    int CosCount = 0;
    int SweepCount = 0;
    int FdatCount = 0;
    double MinRepetitionFrequency = 1e17;
    double SweepMinFrequency = 1e17;
    double SweepMaxFrequency = 0;
    double TimeWindow = 0;
    // Capacitors and inductors of circuit lists with a non-zero initial value.
    int InitialCount = 0;
};

// What the survey asks of data files; a query without an answer adds nothing.
struct GeneratorFileQueries {
    // Time of the last point of a time-data file.
    std::function<std::optional<double>(const std::string&)> LastTime;
    // Longest time an equivalent or frequency-data file needs (0 when missing).
    std::function<double(const std::string&)> EquivalentMaxTime;
    // Point count and highest frequency of an equivalent file (by default
    // EquivalentSizeOf, silent).
    std::function<std::optional<std::pair<int, double>>(const std::string&)> EquivalentSize;
};

// Point count and highest frequency of an equivalent or data file; none for a
// missing file, a file of no known kind or one whose sizes cannot be read (a
// module error then goes to `error` when one is given).
std::optional<std::pair<int, double>>
EquivalentSizeOf(const std::string& file,
                 const std::function<void(const std::string&)>& error = {});

bool CircuitHasExcitation(const TextList& lines);
bool ModelHasExcitation(const Project& project);
// Adds one circuit list to `scan`; a field that is not a number throws base::Exception.
void ScanCircuitGenerators(const TextList& lines, GeneratorScan& scan,
                           const GeneratorFileQueries& files = {});
GeneratorScan ScanModelGenerators(const Project& project, const GeneratorFileQueries& files = {});

} // namespace analysis
