#pragma once
// The circuit editor's computation: the points dialog, the run of a command
// (analysis chosen, computation file written, the circuit module run on it)
// and the four result windows the results are plotted in. The editor owns
// one and forwards its commands; the rules are circuit/run's.
#include "circuit/run/Choice.h"
#include "circuit/run/ResultText.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class TDefSpiceBerPkt;
class TSpiceResTabell;
class TVisaGraf;

namespace circuitanalysis {

// The editor's settings a run and its presentation follow.
struct RunSettings {
    bool ShowTimeDomainResults = true, ShowFrequencyDomainResults = true, DeleteTempFile = true;
    int FreqPlotFormat = 1;
};

class CircuitComputation {
public:
    // Result windows are made with `owner` as their owner.
    explicit CircuitComputation(QWidget& owner);
    ~CircuitComputation();
    CircuitComputation(const CircuitComputation&) = delete;
    CircuitComputation& operator=(const CircuitComputation&) = delete;

    // The working files, in the per-user working folder.
    std::filesystem::path ComputationFile() const;
    std::filesystem::path CircuitResultFile() const;
    std::filesystem::path TransResultFile() const;
    std::filesystem::path PermResultFile() const;
    std::filesystem::path ResultTextFile(bool voltage, bool time) const;

    // The points dialog, made on first use; its lists live until Closing.
    TDefSpiceBerPkt& Points();
    // The result table, which nothing fills yet (nullptr until made).
    TSpiceResTabell* ResultTable = nullptr;
    TVisaGraf *TimeVoltageWindow = nullptr, *TimeCurrentWindow = nullptr,
              *FreqVoltageWindow = nullptr, *FreqCurrentWindow = nullptr;

    // "Definie computation points...": the lists refreshed, the dialog shown.
    void DefinePoints(const std::vector<std::string>& lines);
    // "Compute...", "Time..." or "Frequency...": points refreshed, analysis
    // chosen, the run, then the results. Every failure is shown in a box.
    void Compute(circuitrun::Command command, const std::vector<std::string>& lines, bool swedish,
                 const RunSettings& settings);
    // Writes the computation file and runs the module on it; true when the
    // module finished (its error shown in a box otherwise).
    bool RunCircuitComputation(const circuitrun::AnalysisLine& analysis,
                               const std::vector<std::string>& lines, bool swedish,
                               const RunSettings& settings);
    void ShowCircuitResults(const RunSettings& settings);
    // Fills the time (frequency) window of voltages or currents from a
    // result text file with `count` points of that kind.
    void ShowTimeResults(bool voltage, const std::filesystem::path& file, int count);
    void ShowFrequencyResults(bool voltage, const std::filesystem::path& file, int count,
                              int format);

    // "Close all result windows" (with the editor's own plot window) and
    // "View hidden result windows".
    void CloseResultWindows(TVisaGraf* plotWindow);
    void ShowHiddenResultWindows(TVisaGraf* plotWindow);
    // The editor closes: the windows closed and freed, no point chosen.
    void Closing(TVisaGraf* plotWindow);

private:
    TVisaGraf*& Window(bool voltage, bool time);
    TVisaGraf& MakeWindow(bool voltage, bool time);
    // The result window after the ones of `before` that exist, 100 pixels
    // right of and below the last of them.
    void Place(TVisaGraf& w, std::initializer_list<TVisaGraf*> before);
    // The columns of a result text file with `count` points of one kind, each
    // `numbersPerPoint` numbers a line, and those points; nullopt when the
    // file is missing, unreadable (said in a box) or its count is not theirs.
    std::optional<circuitrun::ResultColumns> ReadResults(bool voltage,
                                                         const std::filesystem::path& file,
                                                         int count, int numbersPerPoint,
                                                         std::vector<std::string>& points) const;
    // The chosen points of one kind, in order.
    std::vector<std::string> PointsOfKind(bool voltage) const;
    static void Show(TVisaGraf& w);

    QWidget& owner_;
    TDefSpiceBerPkt* points_ = nullptr;
    // The last run was the steady state of cosine and DC sources ("flist"
    // alone), drawn over two periods whatever time points were set.
    bool steadyState_ = false;
    bool swedish_ = false;
};

} // namespace circuitanalysis
