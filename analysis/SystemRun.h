#pragma once
// One system computation: checks of the model and the chosen analysis, the
// network file, the simulation core and the hand-over to the presentation.
// Dialogs, the core and the presentation sit behind small interfaces so the
// run is the same for the forms, the tests and scripted use.
#include "analysis/NetworkWriter.h"
#include "analysis/Surveys.h"
#include "cable/CableData.h"

#include "platform/base/Fields.h"

#include <filesystem>
#include <string>
#include <vector>

namespace analysis {

// A lossy cable by its cross-section data ("Geometridata" blocks only).
bool CableHasLosses(const TextList& data);
// The fields of cable parameter text as the loss test reads them: cut at
// blanks, trimmed of control characters, "," read as "."; beyond the last
// field the last one.
inline constexpr base::FieldRules kCableDataFields = cable::kGeometryFields;

struct RunRequest {
    int Zone = -1, Unit = -1, Port = -1, Junction = -1;
    bool Inside = true;
    std::string PointLabel, PointName;
    bool MultiPoint = false;
    std::vector<ComputationPoint> Points;
    bool FromTestGenerator = false;
    bool DiffVoltage = false;
    DiffVoltDefinitions DiffVolts;
    bool ComputeEquivalent = false;
    bool DoNotInclPort = false;
    bool AfterWireSolver = false;
    bool FdtdCables = false;
};

struct SamplingChoice {
    bool Ok = false;
    bool TimeDomain = true;
    int Points = 0;
    double TotalTime = 0;
};

struct FrequencyChoice {
    bool Ok = false;
    enum Kind { Linear, Logarithmic, List } Spacing = Linear;
    double Start = 0, Stop = 0;
    int Count = 0;
    std::string ListText;
};

class RunDialogs {
public:
    virtual ~RunDialogs() = default;
    // A warning box captioned "Error !".
    virtual void Error(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Question(const std::string& text) = 0;
    // The sampling dialog; the domain buttons enabled as given, `preferTime`
    // selected; the computation's axis holds at most `mostAxisPoints` (0: no limit).
    virtual SamplingChoice Sampling(bool timeEnabled, bool frequencyEnabled, bool preferTime,
                                    int suggestedPoints, double suggestedTotalTime,
                                    int mostAxisPoints) = 0;
    // The frequency dialog; the computation takes at most `mostCount` frequencies (0: no limit).
    virtual FrequencyChoice Frequencies(int suggestedCount, double start, double stop,
                                        int mostCount) = 0;
    // The error list captioned "Error !".
    virtual void ErrorList(const std::vector<std::string>& lines) = 0;
    // The warning list; true for "Continue".
    virtual bool WarningList(const std::vector<std::string>& lines) = 0;
};

class SimulationCore {
public:
    virtual ~SimulationCore() = default;
    // Throws matrix::ModuleError with the core's text when the computation fails.
    virtual void Compute(const std::filesystem::path& network,
                         const std::filesystem::path& result) = 0;
};

// The simulation core of this program.
class YrlaproCore : public SimulationCore {
public:
    void Compute(const std::filesystem::path& network,
                 const std::filesystem::path& result) override;
};

class ResultPresentation {
public:
    virtual ~ResultPresentation() = default;
    // Marks the run's result (written aside, before it goes in place) with
    // the run's stamp and node names; throws matrix::ModuleError when it
    // cannot. What it shows stays for Present, or goes with Abandon when the
    // result is not kept after all.
    virtual void Stamp(const std::filesystem::path&, const NetworkNames&) {}
    virtual void Abandon() {}
    virtual void Present(const std::filesystem::path& result, const NetworkNames& names) = 0;
};

// The presentation's text files in the working folder, removed before each
// computation.
inline constexpr const char* ResultTextFiles[] = {"VtimeData.dat",      "ItimeData.dat",
                                                  "VfreqData.dat",      "IfreqData.dat",
                                                  "VfreqTableData.dat", "IfreqTableData.dat"};

struct RunEnvironment {
    // Per-user working folder of the network file and other run files.
    std::filesystem::path WorkFolder;
    // The project's file; empty or missing for an unsaved project.
    std::filesystem::path ProjectFile;
    bool TestGeneratorMode = false;
    bool ShowUnconWarn = true;
    std::string LanguageLine = "-1";
    // The last wire-solver run: its result file and frequencies.
    std::filesystem::path SolverResultFile;
    double SolverStart = 0, SolverStop = 0;
    int SolverCount = 0;
    // The solver dialog's excitation line; empty: a sweep over its frequencies.
    std::string SolverExcitation;
    GeneratorFileQueries Files;
};

class SystemRun {
public:
    SystemRun(Project& project, RunDialogs& dialogs, SimulationCore& core,
              ResultPresentation& presentation, RunEnvironment environment);

    // The whole run; false when it ended early (every outcome has been shown).
    bool Run(const RunRequest& request);

    std::filesystem::path NetworkFile() const { return env_.WorkFolder / "stsp.pkt"; }
    std::filesystem::path ResultFile;
    NetworkNames Names;

private:
    // What the model holds that decides the analysis.
    struct ModelSurvey {
        bool nonLinear = false, filter = false, coupling = false, lossy = false;
        bool timeOnly = false, frequencyOnly = false;
    };

    bool Refuse(int message);
    // The run's steps, in order; each false after it has shown why.
    bool RequestAllowed(const RunRequest& request);
    ModelSurvey SurveyModel(const RunRequest& request) const;
    bool ChooseAnalysis(const RunRequest& request, const ModelSurvey& survey, GeneratorScan& scan,
                        std::string& keyword, std::string& data);
    bool AnalysisFitsModel(const RunRequest& request, const ModelSurvey& survey,
                           const GeneratorScan& scan, const std::string& keyword);
    bool ChooseResultFile(const RunRequest& request);
    bool FillRun(const RunRequest& request, const std::string& keyword, const std::string& data,
                 NetworkRun& run);
    bool WriteNetwork(NetworkRun& run);
    // The computation and, with `stamp`, the result's stamp, into a file
    // beside ResultFile that goes in its place only when whole.
    bool Compute(bool stamp);
    bool AnalysisLines(const RunRequest& request, const GeneratorScan& scan, bool timeOnly,
                       bool frequencyOnly, bool lossy, std::string& keyword, std::string& data);

    Project& model_;
    RunDialogs& dialogs_;
    SimulationCore& core_;
    ResultPresentation& presentation_;
    RunEnvironment env_;
};

} // namespace analysis
