#pragma once
// The system computation of the main window: the menu command, the double
// click at a point of the canvas and the run itself, with the run's long-lived
// dialogs and the result presentation behind it. Attached to each new main
// window; the shell reaches it through the program's RunAnalysisAtPoint.
#include "analysis/SystemRun.h"
#include "analysis/forms/FormRunDialogs.h"

#include <QObject>
#include <memory>
#include <string>

namespace forms {
class ProgramServices;
}
class TSetFreq;
class TSetInOut;
class TSetMultiBerNod;
class TSelectEkvType;
class TDefDiffVolt;
class TDefTestGen;
class TPlotResult;
class TPlotSettings;
class TSelectPlotMatFile;

class TSystemAnalysis : public QObject {
    Q_OBJECT

public:
    explicit TSystemAnalysis(forms::ProgramServices& form);
    ~TSystemAnalysis() override;

    // The run's dialogs, made once (at start-up, or on first use).
    analysis::FormRunDialogs Dialogs;
    TSetInOut& SetInOut();
    TSetMultiBerNod& SetMultiBerNod();
    TSelectEkvType& SelectEkvType();
    TDefDiffVolt& DefDiffVolt();
    TDefTestGen& DefTestGen();
    TPlotResult& PlotResult();
    TPlotSettings& PlotSettings();
    // The result file chooser; it also stamps every fresh result file.
    TSelectPlotMatFile& SelectPlotMatFile();
    // The frequency-file dialog of the hidden "Frequency..." command.
    TSetFreq& SetFreq();

    // The simulation core; the program's own unless one is given.
    void SetCore(analysis::SimulationCore* core) { core_ = core; }

    void Startaberkning1Click();
    void Frekvens1Click();
    // The settings the presentation after each run follows.
    void Resultatpresentation1Click();
    void Plottaberknadstrmochspnning1Click();
    // The window commands of the main window reach the result windows made so far.
    void RegisterResultWindows();
    void RunAnalysisAtPoint(int x, int y, bool diffVoltage, bool computeEquivalent);
    void RunSystemAnalysis(int zoneIndex, int unitIndex, int portIndex, int junctionIndex,
                           bool insideSide, const std::string& pointLabel,
                           const std::string& pointName, bool multiPoint, bool fromTestGenerator,
                           bool diffVoltage, bool computeEquivalent, bool afterWireSolver,
                           bool fdtdCables);

private:
    class Presentation;
    // The dialogs of a run at one point: the differential voltages when asked
    // for, then the run itself.
    void RunAtPoint(int zone, int unit, int port, int junction, bool inside,
                    const std::string& label, const std::string& name, bool diffVoltage,
                    bool computeEquivalent);

    forms::ProgramServices& form_;
    analysis::YrlaproCore yrlapro_;
    analysis::SimulationCore* core_ = &yrlapro_;
    std::unique_ptr<Presentation> presentation_;
    TSetInOut* setInOut_ = nullptr;
    TSetMultiBerNod* setMultiBerNod_ = nullptr;
    TSelectEkvType* selectEkvType_ = nullptr;
    TDefDiffVolt* defDiffVolt_ = nullptr;
    TDefTestGen* defTestGen_ = nullptr;
    TPlotResult* plotResult_ = nullptr;
    TPlotSettings* plotSettings_ = nullptr;
    TSelectPlotMatFile* selectPlotMatFile_ = nullptr;
    TSetFreq* setFreq_ = nullptr;
};

// The computation attached to `form`, or null.
TSystemAnalysis* SystemAnalysisOf(forms::ProgramServices& form);

// Lets every new main window get its computation and puts the run's dialogs
// into the start-up form table.
void AddComputationForms();
// Lists the computation's dialogs in the form kit's list.
void ListComputationForms();
