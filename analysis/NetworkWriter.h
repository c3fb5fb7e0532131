#pragma once
// The network description file: the one description of the system the
// simulation core reads. Plain inputs in, one file out; the forms of the run
// only fill the settings and show the messages.
#include "analysis/Numbering.h"

#include <filesystem>
#include <string>
#include <vector>

namespace analysis {

// One computation point of a computation-points run. Mask bit b chooses
// terminal b + 1; AllTerminals stands for the mask -1 (every node).
struct ComputationPoint {
    int Zone = -1, Unit = -1, Port = -1, Junction = -1;
    bool Inside = true;
    bool AllTerminals = true;
    std::vector<bool> Mask;
    std::string Label, Name;
};

// The differential voltages of one chosen port or junction: definition k runs
// from terminal PlusIndex[k] to MinusIndex[k] (0-based in AvailList, whose last
// entry is the reference; -1 undefined).
struct DiffVoltDefinitions {
    std::vector<int> PlusIndex, MinusIndex;
    std::vector<std::string> VoltageNames;
    std::vector<std::string> AvailList;
};

struct NetworkRun {
    std::string LanguageLine = "-1";
    std::string AnalysisLine, AnalysisData;
    // The object of a one-object run.
    int PointZone = -1, PointUnit = -1, PointPort = -1, PointJunction = -1;
    bool PointInside = true;
    std::string PointLabel, PointName;
    bool MultiPointMode = false;
    bool DiffVoltMode = false;
    DiffVoltDefinitions DiffVolts;
    // The chosen unit port is driven by its test generator.
    bool TestGenMode = false;
    std::vector<ComputationPoint> Points;
    bool EquivalentMode = false;
    bool DoNotInclPort = false;
    bool MoMMode = false;
    bool FDTDMode = false;
    // Wire-solver run: the copy of the solver's result file and its excitation line.
    std::string MoMResultFile, MoMExcitationLine;
};

struct NetworkNames {
    std::vector<std::string> WireNames, ShortWireNames, VeryShortWireNames;
};

// Trimmed, blanks and tabs outside a final quoted name collapsed to one blank,
// "," made "." outside that name when `decimalPoint`, the first letter of an
// "a", "b" or "j" line upper-cased. Empty for a comment or empty line.
std::string CopyCircuitLine(std::string_view line, bool decimalPoint = true);
// A cable's parameter data as CopyCircuitLine copies them, except the file name
// that follows a kind-3 shield record of a "Geometridata" block: kept as it stands.
std::vector<std::string> CopyCableData(const TextList& lines);

class NetworkWriter {
public:
    explicit NetworkWriter(Project& project) : Numbers(project) {}

    // The file's text for `run`; false with messages in Numbers.ErrorMemo.
    bool BuildNetwork(NetworkRun& run, std::string& text);
    // Builds the network and writes it; false when anything failed, the
    // file write included.
    bool WriteNetworkFile(const std::filesystem::path& path, NetworkRun& run);

    NetworkNumbering Numbers;
    NetworkNames Names;
    int NextNode = -1;

private:
    bool Connections(std::string& out);
    bool ComputationNodes(const NetworkRun& run, std::string& out);
    bool DiffVoltLines(const NetworkRun& run, std::string& out, int& written);
    bool ObjectLines(int zone, int unit, int port, int junction, bool inside,
                     const std::vector<bool>* mask, const std::string& label,
                     const std::string& name, std::string& out, int& written);
    bool CableRecords(const NetworkRun& run, std::string& out);
    bool TerminationBlock(int zone, int cable, std::string& out);
    bool Records(const NetworkRun& run, std::string& out);
    // The records of Records, one kind each.
    std::vector<int> ZonePlainNodes(int zone) const;
    std::vector<int> ZoneRowNodes(int zone, const std::vector<std::string>& lines) const;
    void ZoneRecords(const NetworkRun& run, std::string& out);
    void UnitRecords(const NetworkRun& run, std::string& out);
    void ZonePortRecords(const NetworkRun& run, std::string& out);
    void UnitPortRecords(const NetworkRun& run, std::string& out);
    void FilterFileRecords(const NetworkRun& run, std::string& out);
    // Notes the first generator line of `lines` whose times its panel
    // refuses, naming `object`: the core would name only its own file.
    void CheckGeneratorTimes(const std::vector<std::string>& lines, const std::string& object);
    bool TestGenConnections(const NetworkRun& run, std::string& out);
    bool TestGenerator(const NetworkRun& run);
    int genFirst_ = -1, genCount_ = 0;
    std::vector<std::string> genLines_;
    std::vector<std::string> timeFaults_;
};

} // namespace analysis
