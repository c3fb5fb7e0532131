#pragma once
// Which analysis a circuit computation gets. The survey counts the circuit's
// active generators (amplitude not 0) by kind and its charged capacitors and
// inductors and proposes a time span; the choice reads it, automatically
// ("Compute...") or as the user's "Time..." or "Frequency...", asks for time
// points or frequencies where it needs them and gives the analysis line.
#include "analysis/Surveys.h"
#include "analysis/SystemRun.h"

#include <optional>
#include <string>
#include <vector>

namespace circuitrun {

struct ExcitationSurvey {
    int ActiveCount = 0, InitialCount = 0, CosCount = 0, DcCount = 0, SsinCount = 0, FdatCount = 0;
    double TimeSpan = 0;
    double SsinStart = 1e17, SsinStop = 0;
};

// Throws base::Exception for a generator value that is no number.
ExcitationSurvey SurveyExcitation(const std::vector<std::string>& lines,
                                  const analysis::GeneratorFileQueries& files = {});

// A diode or a switch: the circuit computes in the time domain only.
bool HasNonlinearParts(const std::vector<std::string>& lines);

enum class Command { Compute, Time, Frequency };

struct AnalysisLine {
    std::string keyword;
    std::vector<double> numbers;
    bool operator==(const AnalysisLine&) const = default;
};
// The line as the computation file holds it ("flog 1000 1000000 512").
std::string LineText(const AnalysisLine& line);

// The analysis of `command` for the circuit `lines` with `pointCount` chosen
// computation points. nullopt when a message was shown (through
// dialogs.Error) or a dialog was cancelled. Throws base::Exception as the
// survey does.
std::optional<AnalysisLine> ChooseAnalysis(Command command, const std::vector<std::string>& lines,
                                           size_t pointCount, analysis::RunDialogs& dialogs,
                                           const analysis::GeneratorFileQueries& files = {});

} // namespace circuitrun
