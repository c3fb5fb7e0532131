/*
 * Joins the main window to the system computation: it installs the window's hooks and commands,
 * makes the run's dialogs when first needed and starts the runs. The menu command, a point in the
 * drawing, a test generator's symbol and the wire solver's road all end in RunSystemAnalysis,
 * which gathers the choices into a request and an environment and hands them to the run. The run
 * calls back through the presentation and core objects defined here, for the stamp, the result
 * windows and the progress display. The path of the latest result file is kept in the program,
 * where the plot dialog and the next wire solver run read it.
 */
#include "analysis/run/SystemAnalysis.h"

#include "analysis/forms/ControlComp.h"
#include "analysis/forms/DefDiffVolt.h"
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/SelectEkvType.h"
#include "analysis/forms/SetBandWidthCorr.h"
#include "analysis/forms/SetBerTyp.h"
#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/forms/SetSampl.h"
#include "analysis/run/AnslTestGen.h"
#include "analysis/run/DefTestGen.h"
#include "analysis/run/FilterTools.h"
#include "analysis/run/MoMRoad.h"
#include "analysis/run/ResultTools.h"
#include "analysis/run/SetFreq.h"
#include "analysis/run/SetInOut.h"
#include "environment/FieldRun.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/InputHold.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "platform/matrix/Module.h"
#include "results/forms/ConvertASCIIToMatfile.h"
#include "results/forms/DialogParts.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/ImportData.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/SelectPlotMatFile.h"
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAltLegend.h"
#include "results/forms/VisaGrafEditDataPoint.h"
#include "results/queries/mattyp/Mattyp.h"
#include "results/stamps/Stamps.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPointer>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::string Str(int n) {
    return base::LoadStr(n);
}

// Converts the run's standard strings to the string list the plot forms take, with order and count
// unchanged.
QStringList TextLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

} // namespace

// The result presentation of the main window: the stamp of the fresh result
// file, then the result windows the presentation settings ask for.
class TSystemAnalysis::Presentation : public analysis::ResultPresentation {
public:
    explicit Presentation(TSystemAnalysis& owner) : owner_(owner) {}

    // The bar stays for the steps of Present.
    void Stamp(const fs::path& result, const analysis::NetworkNames& names) override {
        forms::ProgramServices& form = owner_.form_;
        // The bar starts at 0 of 1. An empty text with 1 of 1 is the call that takes it away, used
        // by Abandon and by the guard in Present.
        form.ShowProgress(forms::Tr("Saving the stamp and the node names in the result file...",
                                    "Sparar tidsstämpeln och nodnamnen i resultatfilen..."),
                          0, 1);
        try {
            // When stamping fails, Present is not there to end the bar, so it is removed here
            // before the error goes on to the caller.
            owner_.SelectPlotMatFile().StampResult(result, form.EditedProject().CurrentProjectFile,
                                                   names.VeryShortWireNames);
        } catch (...) {
            Abandon();
            throw;
        }
    }

    void Abandon() override { owner_.form_.ShowProgress({}, 1, 1); }

    void Present(const fs::path& result, const analysis::NetworkNames& names) override {
        forms::ProgramServices& form = owner_.form_;
        // Made before the other steps so that its destructor removes the bar on return and on an
        // exception alike. This also ends the bar that Stamp left standing.
        const Progress shown(form);
        TPlotResult& plot = owner_.PlotResult();
        // The callback stays in the plot form after this method returns, so it holds on to the
        // program and not to anything local. The next presentation replaces it.
        plot.Progress = [&form](const QString& what, int done, int total) {
            form.ShowProgress(what, done, total);
        };
        // The names are set before the result is presented, so that this run's names apply and not
        // those of an earlier run.
        plot.WireNames = TextLines(names.WireNames);
        plot.ShortWireNames = TextLines(names.ShortWireNames);
        const auto q = [](const std::string& s) { return QString::fromStdString(s); };
        // The files go voltage before current in each pair: time data, frequency data, then
        // frequency tables. SelectPlotMatFile fills its list in the same order, and the two must
        // stay alike.
        plot.PresentResult(QString::fromStdString(result.string()),
                           {q(form.VTimeDataFile), q(form.ITimeDataFile), q(form.VFreqDataFile),
                            q(form.IFreqDataFile), q(form.VFreqTableFile), q(form.IFreqTableFile)},
                           owner_.PlotSettings());
        // Registration comes last, when windows made during the presentation exist.
        owner_.RegisterResultWindows();
    }

private:
    // The bar goes when the steps end, also by an error.
    struct Progress {
        explicit Progress(forms::ProgramServices& p) : program(p) {}
        ~Progress() { program.ShowProgress({}, 1, 1); }
        forms::ProgramServices& program;
    };

    TSystemAnalysis& owner_;
};

namespace {

// The core with the progress window shown while it computes. The window is
// only painted: events are not processed in the middle of a handler.
class ProgressCore : public analysis::SimulationCore {
public:
    // Keeps references only, so the wrapped core and the program must outlive this object;
    // RunSystemAnalysis makes one on the stack for each run.
    ProgressCore(analysis::SimulationCore& core, forms::ProgramServices& program)
        : core_(core), program_(program) {}
    void Compute(const fs::path& network, const fs::path& result) override {
        // The guard shows the window before the core starts, and its destructor hides it again
        // even when the computation throws.
        struct Shown {
            explicit Shown(forms::ProgramServices& p) : program(p) {
                program.ShowComputationInProgress(true);
            }
            ~Shown() { program.ShowComputationInProgress(false); }
            forms::ProgramServices& program;
        } shown(program_);
        core_.Compute(network, result);
    }

private:
    analysis::SimulationCore& core_;
    forms::ProgramServices& program_;
};

} // namespace

// The presentation receives a reference to this object while it is still being built, which works
// because its constructor only stores it. The main window is the Qt parent and deletes this
// object.
TSystemAnalysis::TSystemAnalysis(forms::ProgramServices& form)
    : QObject(&form.Window()), form_(form), presentation_(std::make_unique<Presentation>(*this)) {
    // SystemAnalysisOf looks the object up by this name, so the two must change together.
    setObjectName("SystemAnalysis");
    // The hooks stay in the main window; they check that this object is still there.
    const QPointer<TSystemAnalysis> self(this);
    // A changed model asks the points dialog to list its points again.
    form.EditedProject().Hooks.RefillLists = [self] {
        // Only a flag is set, and only on a dialog that exists; a changed model does not create
        // the dialog. The listing itself waits until the dialog acts on the flag.
        if (self && self->setMultiBerNod_)
            self->setMultiBerNod_->RebuildList = true;
    };
    form.AnalysisAtPoint = [self](int x, int y, bool diffVoltage, bool computeEquivalent) {
        if (self)
            self->RunAnalysisAtPoint(x, y, diffVoltage, computeEquivalent);
    };
    // Other code shares the same set of run dialogs through this hook and gets null once this
    // object is gone.
    form.SharedRunDialogs = [self]() -> analysis::RunDialogs* {
        return self ? &self->Dialogs : nullptr;
    };
    form.TestGeneratorAt = [self](int zone, int unit, int port) {
        if (self)
            EditTestGenerator(self->DefTestGen(), self->form_.EditedProject(), zone, unit, port);
    };
    const std::pair<const char*, void (TSystemAnalysis::*)()> commands[] = {
        {"Startaberkning1", &TSystemAnalysis::Startaberkning1Click},
        {"Frekvens1", &TSystemAnalysis::Frekvens1Click},
        {"Resultatpresentation1", &TSystemAnalysis::Resultatpresentation1Click},
        {"Plottaberknadstrmochspnning1", &TSystemAnalysis::Plottaberknadstrmochspnning1Click},
    };
    // The commands are enabled here, once there is a handler to take them; names the main window
    // lacks are passed over.
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.Action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    // The pointer is not kept: the tools make themselves a child of the main window, which deletes
    // them, and ResultToolsOf finds them again.
    new TResultTools(form, *this);
    new TFilterTools(form);
    environment::FieldRunHost field;
    // A copy that cannot be written is told by the project itself, once a
    // run of failures rather than at every computation.
    field.SaveBackupProject = [&form] { (void)form.EditedProject().SaveBackupProject(); };
    field.ShowProgress = [&form](bool shown) { form.ShowComputationInProgress(shown); };
    field.RegisterResultWindow = [&form](QWidget* w) { form.ResultWindows.emplace_back(w); };
    // With this object gone the answer falls back to true. Otherwise the check box is read at the
    // time of the question, so a changed setting applies at once.
    field.DeleteCurves = [self] { return !self || self->PlotSettings().DeleteCurves->isChecked(); };
    new environment::TFieldRun(form.Window(), std::move(field));
}

// The main window's fields are gone by now: nothing of it is touched.
TSystemAnalysis::~TSystemAnalysis() = default;

// Like the other dialogs here, this one is made at the first request, as a child of the main
// window, and the same one is returned afterwards. That is why an answer survives from one run to
// the next and can be read after the dialog has closed.
TSetInOut& TSystemAnalysis::SetInOut() {
    if (!setInOut_)
        setInOut_ = forms::Create<TSetInOut>(&form_.Window());
    return *setInOut_;
}

// The dialog is bound to the edited project when it is made; later changes to the model reach it
// through RebuildList.
TSetMultiBerNod& TSystemAnalysis::SetMultiBerNod() {
    if (!setMultiBerNod_)
        setMultiBerNod_ = forms::Create<TSetMultiBerNod>(form_.EditedProject(), &form_.Window());
    return *setMultiBerNod_;
}

TDefTestGen& TSystemAnalysis::DefTestGen() {
    if (!defTestGen_)
        defTestGen_ = forms::Create<TDefTestGen>(&form_.Window());
    return *defTestGen_;
}

TSelectEkvType& TSystemAnalysis::SelectEkvType() {
    if (!selectEkvType_)
        selectEkvType_ = forms::Create<TSelectEkvType>(&form_.Window());
    return *selectEkvType_;
}

TDefDiffVolt& TSystemAnalysis::DefDiffVolt() {
    if (!defDiffVolt_)
        defDiffVolt_ = forms::Create<TDefDiffVolt>(form_.EditedProject(), &form_.Window());
    return *defDiffVolt_;
}

// Returns the form that holds the pointers to the result windows. Presentation, the plot dialog
// and the window list all go through this one instance and so see the same windows.
TPlotResult& TSystemAnalysis::PlotResult() {
    if (!plotResult_) {
        // Never shown: a window of its own so it stays out of the main window.
        plotResult_ = new TPlotResult(&form_.Window());
        plotResult_->setWindowFlag(Qt::Window, true);
        plotResult_->hide();
    }
    return *plotResult_;
}

TPlotSettings& TSystemAnalysis::PlotSettings() {
    if (!plotSettings_)
        plotSettings_ = forms::Create<TPlotSettings>(&form_.Window());
    return *plotSettings_;
}

TSelectPlotMatFile& TSystemAnalysis::SelectPlotMatFile() {
    if (!selectPlotMatFile_) {
        selectPlotMatFile_ = forms::Create<TSelectPlotMatFile>(&form_.Window());
        TSelectPlotMatFile& d = *selectPlotMatFile_;
        // The dialog gets the same plot form and settings as a fresh run, so a result file chosen
        // by hand is drawn in the same windows.
        d.Plot = &PlotResult();
        d.Settings = &PlotSettings();
        // The folder and file names are taken once, when the dialog is made, and not again at each
        // showing.
        d.WorkFolder = form_.WorkingFolder();
        const auto q = [](const std::string& s) { return QString::fromStdString(s); };
        d.DataFiles = {q(form_.VTimeDataFile), q(form_.ITimeDataFile),  q(form_.VFreqDataFile),
                       q(form_.IFreqDataFile), q(form_.VFreqTableFile), q(form_.IFreqTableFile)};
    }
    return *selectPlotMatFile_;
}

void TSystemAnalysis::Plottaberknadstrmochspnning1Click() {
    TSelectPlotMatFile& d = SelectPlotMatFile();
    // The latest result file is proposed each time, replacing whatever name the dialog held from
    // its last showing.
    d.SetFileName(QString::fromStdString(form_.ResultFile));
    d.ShowModal();
    RegisterResultWindows();
}

// Adds the result windows to the program's list. Windows not yet made are null and skipped, and
// those already listed are not added twice, so the method may be called after each plot.
void TSystemAnalysis::RegisterResultWindows() {
    TPlotResult& plot = PlotResult();
    for (QWidget* w : std::initializer_list<QWidget*>{plot.TransVTime, plot.TransITime,
                                                      plot.TransVFreq, plot.TransIFreq,
                                                      plot.FrekvensVTabell, plot.FrekvensITabell})
        if (w && std::find(form_.ResultWindows.begin(), form_.ResultWindows.end(), w) ==
                     form_.ResultWindows.end())
            form_.ResultWindows.emplace_back(w);
}

TSetFreq& TSystemAnalysis::SetFreq() {
    if (!setFreq_) {
        // The file name is set in advance, so OK in this dialog writes to the working folder
        // without asking for a name.
        setFreq_ = forms::Create<TSetFreq>(&form_.Window());
        setFreq_->FrequencyFile =
            QString::fromStdString((form_.WorkingFolder() / "frekvens.txt").string());
    }
    return *setFreq_;
}

void TSystemAnalysis::Frekvens1Click() {
    SetFreq().ShowModal();
}

void TSystemAnalysis::Resultatpresentation1Click() {
    PlotSettings().ShowModal();
}

// Starts a run over the points chosen in the dialog. The indices of -1 and the "?" texts stand in
// for a single point, which a run over several points does not have. Closing without OK, or with
// no points, starts nothing.
void TSystemAnalysis::Startaberkning1Click() {
    TSetMultiBerNod& points = SetMultiBerNod();
    points.Preselect = false;
    if (points.ShowModal() != forms::mrOk || points.Points.empty())
        return;
    RunSystemAnalysis(-1, -1, -1, -1, false, "?", "?", true, false, false, false, false,
                      points.FDTDComp->isChecked());
}

// Runs in a fixed order: settle the equivalent and its nodes, complete the request, describe the
// surroundings, run, then keep the result. Index -1 means "not this kind of point": a port in a
// zone boundary has unit -1, and a junction has both unit and port -1.
void TSystemAnalysis::RunSystemAnalysis(int zoneIndex, int unitIndex, int portIndex,
                                        int junctionIndex, bool insideSide,
                                        const std::string& pointLabel, const std::string& pointName,
                                        bool multiPoint, bool fromTestGenerator, bool diffVoltage,
                                        bool computeEquivalent, bool afterWireSolver,
                                        bool fdtdCables) {
    // The run holds the window to its end: what the user clicks or types
    // meanwhile outside its dialogs is dropped, never acted on afterwards.
    const forms::InputHold hold;
    analysis::RunRequest r;
    r.Zone = zoneIndex, r.Unit = unitIndex, r.Port = portIndex, r.Junction = junctionIndex;
    r.Inside = insideSide;
    r.PointLabel = pointLabel, r.PointName = pointName;
    r.FromTestGenerator = fromTestGenerator;
    r.DiffVoltage = diffVoltage;
    r.ComputeEquivalent = computeEquivalent;
    r.AfterWireSolver = afterWireSolver;
    r.FdtdCables = fdtdCables;
    // This question comes first because its answer can still change the request, turn the run into
    // one over several points, or end it before anything is computed.
    if (computeEquivalent) {
        const analysis::EquivalentChoice choice =
            analysis::ChooseEquivalent(SelectEkvType(), form_.TestGeneratorMode, r);
        if (choice == analysis::EquivalentChoice::Cancelled)
            return;
        if (choice == analysis::EquivalentChoice::ChooseNodes && !form_.TestGeneratorMode) {
            TSetMultiBerNod& points = SetMultiBerNod();
            points.Preselect = true;
            points.PreselectZone = zoneIndex;
            points.PreselectUnit = unitIndex;
            points.PreselectPort = portIndex;
            // A port without a unit is a port in a zone boundary, the only kind that has two
            // sides. The side was asked for just before in RunAnalysisAtPoint, and the dialog
            // still holds it.
            if (portIndex != -1 && unitIndex == -1)
                points.PreselectInside = SetInOut().inside->isChecked();
            // The list is rebuilt twice on purpose: now, so that it takes in the preselected
            // point, and after the dialog, so that the next ordinary showing does not inherit it.
            // Both flags are set back before the answer is tested, which covers Cancel too.
            points.RebuildList = true;
            const int result = points.ShowModal();
            points.RebuildList = true;
            points.Preselect = false;
            if (result != forms::mrOk || points.Points.empty())
                return;
            multiPoint = true;
        }
    }
    // Set only here because choosing nodes for an equivalent may have turned multiPoint on above.
    r.MultiPoint = multiPoint;
    if (multiPoint)
        r.Points = SetMultiBerNod().Points;
    // RunAtPoint has shown this dialog just before, so its definitions belong to the point being
    // computed.
    if (diffVoltage)
        r.DiffVolts = DefDiffVolt().Definitions();

    analysis::RunEnvironment env;
    env.WorkFolder = form_.WorkingFolder();
    env.ProjectFile = form_.EditedProject().CurrentProjectFile;
    env.TestGeneratorMode = form_.TestGeneratorMode;
    env.ShowUnconWarn = form_.WarnUnconnected();
    // English: "-1"; Swedish: whether a diagnostic file is asked for.
    env.LanguageLine = !form_.SwedishUI ? "-1" : form_.DiagnosticFileChosen() ? "1" : "0";
    // Existing is asked instead of Dialog so that a run does not create a solver dialog merely to
    // find no sweep in it.
    if (afterWireSolver && form_.WireSolver().Existing()) {
        // The currents and sweep of the wire-solver series just finished.
        const forms::WireSolverSweep sweep = form_.WireSolver().Sweep();
        // Read before the run, since ResultFile is overwritten below with the path of this run's
        // own result.
        env.SolverResultFile = form_.ResultFile;
        env.SolverStart = sweep.Start;
        env.SolverStop = sweep.Stop;
        env.SolverCount = sweep.Count;
        env.SolverExcitation = sweep.Excitation;
    }
    ProgressCore core(*core_, form_);
    analysis::SystemRun run(form_.EditedProject(), Dialogs, core, *presentation_, env);
    const bool ran = run.Run(r);
    // The path is kept whenever the run has one, even if Run returned false; without one the
    // previous result stays the current file.
    if (!run.ResultFile.empty())
        form_.ResultFile = run.ResultFile.string();
    // An equivalent is offered only after a completed run. The names are read from the run object,
    // which lives until the end of this method.
    if (ran && computeEquivalent)
        TFilterTools::OfferComputedEquivalent(run.Names.VeryShortWireNames);
    // Windows opened during the run may have become the active one; the main window takes that
    // back, but only if it is on screen.
    if (form_.Window().isVisible())
        form_.Window().activateWindow();
}

// Runs for one point in the drawing. For a difference voltage its definition is asked for first,
// with the point passed to the dialog, and any answer but OK ends the matter before the run
// starts.
void TSystemAnalysis::RunAtPoint(int zone, int unit, int port, int junction, bool inside,
                                 const std::string& label, const std::string& name,
                                 bool diffVoltage, bool computeEquivalent) {
    if (diffVoltage) {
        TDefDiffVolt& d = DefDiffVolt();
        d.ZoneIndex = zone, d.UnitIndex = unit, d.PortIndex = port, d.JunctionIndex = junction;
        d.Inside = inside;
        if (d.ShowModal() != forms::mrOk)
            return;
    }
    RunSystemAnalysis(zone, unit, port, junction, inside, label, name, false, false, diffVoltage,
                      computeEquivalent, false, false);
}

// Searches by kind: ports in zone boundaries, ports of units, junctions, then test generator
// symbols. The first kind with a hit is used, so a boundary port wins over a junction at the same
// place. With no hit at all nothing happens.
void TSystemAnalysis::RunAnalysisAtPoint(int x, int y, bool diffVoltage, bool computeEquivalent) {
    const Project& p = form_.EditedProject();
    const auto& zones = p.ZoneList;
    // Within each search the last hit in list order wins.
    int zone = -1, port = -1;
    for (size_t i = 0; i < zones.size(); ++i) {
        int number = -1;
        // The hit test reports a number counted from 1 and leaves no positive number on a miss.
        // Number 3 therefore means index 2 in Ports, hence the subtraction.
        zones[i].hitTest(x, y, number);
        if (number > 0)
            zone = int(i), port = number - 1;
    }
    if (zone >= 0) {
        // The dialog's result is not tested, since its Cancel button is hidden; the checked button
        // gives the side however the dialog was closed.
        SetInOut().ShowModal();
        const bool inside = SetInOut().inside->isChecked();
        const zon& z = zones[size_t(zone)];
        const std::string name = z.Ports[size_t(port)].Name;
        const std::string label = name + Str(655) + z.Name + Str(inside ? 657 : 658);
        RunAtPoint(zone, -1, port, -1, inside, label, name, diffVoltage, computeEquivalent);
        return;
    }
    int unit = -1;
    // The earlier search left zone at -1, so a value of 0 or more after this loop comes from here.
    // The unit is an index from 0 while the port number counts from 1, which explains the two
    // different limits.
    for (size_t i = 0; i < zones.size(); ++i) {
        int u = -1, number = -1;
        if (zones[i].hitFenhet(x, y, u, number) && u >= 0 && number > 0)
            zone = int(i), unit = u, port = number - 1;
    }
    if (zone >= 0) {
        const zon& z = zones[size_t(zone)];
        const fenhet& f = z.FunctionUnits[size_t(unit)];
        const std::string name = f.Ports[size_t(port)].Name;
        const std::string label = name + Str(656) + f.Name + Str(655) + z.Name;
        RunAtPoint(zone, unit, port, -1, false, label, name, diffVoltage, computeEquivalent);
        return;
    }
    int junction = -1;
    // This hit test answers yes or no, so the loop index is used directly as the junction's index.
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = 0; j < zones[i].Junctions.size(); ++j)
            if (zones[i].Junctions[j].hitTest(x, y))
                zone = int(i), junction = int(j);
    if (zone >= 0) {
        const zon& z = zones[size_t(zone)];
        const std::string name = z.Junctions[size_t(junction)].Name;
        RunAtPoint(zone, -1, -1, junction, false, name + Str(655) + z.Name, name, diffVoltage,
                   computeEquivalent);
        return;
    }
    // The test generator's symbol at the point of the double click.
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t u = 0; u < zones[i].FunctionUnits.size(); ++u)
            for (size_t k = 0; k < zones[i].FunctionUnits[u].Ports.size(); ++k) {
                const eport& tp = zones[i].FunctionUnits[u].Ports[k];
                if (!tp.hitSymbol(p, x, y))
                    continue;
                // With the error code argument a path that cannot be examined counts as missing
                // instead of throwing. String 0 in place of a path also counts as no file.
                std::error_code ec;
                if (tp.TestGeneratorFile == Str(0) || !fs::exists(tp.TestGeneratorFile, ec)) {
                    forms::ErrorBox(Str(661));
                    return;
                }
                // The table is indexed from 1 in both directions, and any value but 0 is a
                // connection. In a table of 3 by 4, entries at (1,1) and (3,4) give 2, which is
                // enough; a single entry leads to message 662.
                const i2Darray& t = tp.TestGeneratorConnections;
                int connected = 0;
                for (int a = 1; a <= t.sizeX(); ++a)
                    for (int b = 1; b <= t.sizeY(); ++b)
                        connected += t(a, b) != 0 ? 1 : 0;
                if (connected < 2 || t.sizeX() < 2) {
                    forms::ErrorBox(Str(662));
                    return;
                }
                const std::string label = Str(660) + tp.Name;
                // The indices are the loop counters, from 0, and the same text serves as label and
                // name. The first true marks the run as coming from a test generator.
                RunSystemAnalysis(int(i), int(u), int(k), -1, false, label, label, false, true,
                                  false, false, false, false);
            }
}

// Null means that the computation has not been attached to this window.
TSystemAnalysis* SystemAnalysisOf(forms::ProgramServices& form) {
    return form.Window().findChild<TSystemAnalysis*>("SystemAnalysis", Qt::FindDirectChildrenOnly);
}

void AddComputationForms() {
    // The object is not stored here because it becomes a child of the main window, which deletes
    // it; later code finds it through SystemAnalysisOf.
    AttachComputation = [](forms::ProgramServices& form) { new TSystemAnalysis(form); };
    // The run's dialogs are made at start-up, after the main window.
    const auto of = [] { return SystemAnalysisOf(*forms::Program()); };
    // The entries go through the same accessors as the runs, so start-up makes the very dialogs
    // that are used later. They require a running program with the computation attached: the
    // lookup is dereferenced without a test.
    AddStartUpForms({
        {13, "TSetFreq", [of] { return static_cast<QWidget*>(&of()->SetFreq()); }},
        {19, "TSetInOut", [of] { return static_cast<QWidget*>(&of()->SetInOut()); }},
        {33, "TSetSampl", [of] { return static_cast<QWidget*>(&of()->Dialogs.SetSampl()); }},
        {92, "TSetMultiBerNod", [of] { return static_cast<QWidget*>(&of()->SetMultiBerNod()); }},
        {100, "TDefSpiceFreq",
         [of] { return static_cast<QWidget*>(&of()->Dialogs.DefSpiceFreq()); }},
        {103, "TControlComp", [of] { return static_cast<QWidget*>(&of()->Dialogs.ControlComp()); }},
        {104, "TPlotResult", [of] { return static_cast<QWidget*>(&of()->PlotResult()); }},
        {110, "TDefDiffVolt", [of] { return static_cast<QWidget*>(&of()->DefDiffVolt()); }},
        {126, "TSelectEkvType", [of] { return static_cast<QWidget*>(&of()->SelectEkvType()); }},
        {112, "TDefTestGen", [of] { return static_cast<QWidget*>(&of()->DefTestGen()); }},
        {113, "TAnslTestGen",
         [of] {
             // The connection dialog belongs to the generator dialog's Connections field, so it is
             // made only if that is still empty. Both get the same parent window.
             TDefTestGen& d = of()->DefTestGen();
             if (!d.Connections)
                 d.Connections = forms::Create<TAnslTestGen>(d.parentWidget());
             return static_cast<QWidget*>(d.Connections);
         }},
        {129, "TPlotSettings", [of] { return static_cast<QWidget*>(&of()->PlotSettings()); }},
        {128, "TSelectPlotMatFile",
         [of] { return static_cast<QWidget*>(&of()->SelectPlotMatFile()); }},
        {57, "TImportData",
         [] { return static_cast<QWidget*>(&dialogparts::SharedForm<TImportData>()); }},
        {58, "TImportText",
         [] { return static_cast<QWidget*>(&dialogparts::SharedForm<TImportText>()); }},
        {95, "TVisaGrafEditDataPoint",
         [] { return static_cast<QWidget*>(&VisaGrafEditDataPoint()); }},
        {120, "TWindowList",
         [] { return static_cast<QWidget*>(ResultToolsOf(*forms::Program())->WindowList); }},
        {122, "TVisaGrafAltLegend", [] { return static_cast<QWidget*>(&VisaGrafAltLegend()); }},
        {127, "TConvertASCIIToMatfile",
         [] {
             return static_cast<QWidget*>(
                 &ResultToolsOf(*forms::Program())->ConvertASCIIToMatfile());
         }},
        {119, "TCreateQuillexFile",
         []() -> QWidget* {
             // Asking for the solver dialog this way also gives the 3D view its road, if that view
             // exists by then.
             return forms::Program() ? InstallMoMRoad(*forms::Program()) : nullptr;
         }},
        {132, "TSetBandWidthCorr",
         [] { return SetBandWidthCorr = forms::Create<TSetBandWidthCorr>(forms::MainWindow()); }},
    });
}

// Unlike the start-up list, this one makes new, separate instances with sample contents, so
// showing them leaves the dialogs used by the runs alone. Entries that need a project or the
// result tools return null when there is no program.
void ListComputationForms() {
    forms::ListForms({
        {"TSetFreq", [] { return forms::Create<TSetFreq>(); }},
        {"TSetInOut", [] { return forms::Create<TSetInOut>(); }},
        {"TSetSampl", [] { return forms::Create<TSetSampl>(); }},
        {"TSetBerTyp", [] { return forms::Create<TSetBerTyp>(); }},
        {"TDefSpiceFreq", [] { return forms::Create<TDefSpiceFreq>(); }},
        {"TControlComp",
         [] {
             auto* list = forms::Create<TControlComp>();
             list->SetCaption(base::Msg(2));
             list->SetLines({"A warning line long enough to need more than the starting width of "
                             "the list, as the numbering's warnings often are"});
             return list;
         }},
        {"TSelectEkvType", [] { return forms::Create<TSelectEkvType>(); }},
        {"TDefTestGen",
         []() -> QWidget* {
             auto* d = forms::Create<TDefTestGen>();
             d->PortName = "P1";
             d->GeneratorFile = base::LoadStr(0);
             return d;
         }},
        {"TAnslTestGen",
         [] {
             auto* d = forms::Create<TAnslTestGen>();
             // The counts, the name lists and the table size must agree: 3 generator names, 4 port
             // names and a table of 3 by 4. The two connections sit in its first and last cells,
             // which shows that the indices start at 1.
             d->GeneratorNodeCount = 3;
             d->PortNodeCount = 4;
             d->GeneratorNodeNames = {"Generator terminal", "B1", "Ref."};
             d->PortNodeNames = {"A1", "A2", "Signal return", "Ref."};
             d->ConnectionTable.resize(3, 4);
             d->ConnectionTable(1, 1) = d->ConnectionTable(3, 4) = 1;
             return d;
         }},
        {"TWindowList",
         []() -> QWidget* {
             forms::ProgramServices* program = forms::Program();
             TResultTools* tools = program ? ResultToolsOf(*program) : nullptr;
             if (!tools)
                 return nullptr;
             auto* list = new TWindowList(*tools);
             // This list is separate from the one in the dock and has no visibility signal
             // connected to it, so it is filled by hand.
             list->UpdateList();
             return list;
         }},
        {"TSetBandWidthCorr", [] { return forms::Create<TSetBandWidthCorr>(); }},
        {"TSetMultiBerNod",
         []() -> QWidget* {
             forms::ProgramServices* program = forms::Program();
             return program ? forms::Create<TSetMultiBerNod>(program->EditedProject()) : nullptr;
         }},
        {"TDefDiffVolt",
         []() -> QWidget* {
             forms::ProgramServices* program = forms::Program();
             return program ? forms::Create<TDefDiffVolt>(program->EditedProject()) : nullptr;
         }},
    });
}
