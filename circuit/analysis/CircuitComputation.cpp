/*
 * Carries a circuit analysis from the user's command to plotted curves. Compute has the analysis
 * line chosen, RunCircuitComputation writes the computation file and runs the matrix module on it,
 * and ShowCircuitResults converts the module's result into text files and plots those. The stages
 * hand data over through fixed file names in the working folder, which is why old files are
 * removed before new ones are made. Result windows are created on first use, kept for later runs
 * and deleted in Closing.
 */
#include "circuit/analysis/CircuitComputation.h"

#include "circuit/analysis/DefSpiceBerPkt.h"
#include "circuit/analysis/SpiceResTabell.h"
#include "circuit/run/Points.h"
#include "circuit/run/ResultText.h"
#include "circuit/somnaber/Circuit.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/PlotResult.h"
#include "results/forms/VisaGraf.h"

namespace circuitanalysis {

namespace fs = std::filesystem;
using forms::Q;

namespace {

fs::path WorkingFolder() {
    return forms::Program() ? forms::Program()->WorkingFolder() : sys::WorkingFolders::BinFolder();
}

// A file that is missing or cannot be deleted is passed over, since the error code overload
// reports such failures instead of throwing.
void Remove(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

QString Text(int n) {
    return Q(base::Msg(n));
}

} // namespace

CircuitComputation::CircuitComputation(QWidget& owner) : owner_(owner) {}

CircuitComputation::~CircuitComputation() = default;

fs::path CircuitComputation::ComputationFile() const {
    return WorkingFolder() / "~t.~kt";
}
fs::path CircuitComputation::CircuitResultFile() const {
    return WorkingFolder() / "CircuitRes.mat";
}
fs::path CircuitComputation::TransResultFile() const {
    return WorkingFolder() / "~spiceuttrans.dat";
}
fs::path CircuitComputation::PermResultFile() const {
    return WorkingFolder() / "~spiceutperm.dat";
}
fs::path CircuitComputation::ResultTextFile(bool voltage, bool time) const {
    return WorkingFolder() / (time ? (voltage ? "CirVtime.dat" : "CirItime.dat")
                                   : (voltage ? "CirVfreq.dat" : "CirIfreq.dat"));
}

// Creates the points dialog on first use. PointsOfKind and Closing test points_ themselves instead
// of calling this, so they never create it.
TDefSpiceBerPkt& CircuitComputation::Points() {
    if (!points_)
        points_ = forms::Create<TDefSpiceBerPkt>(&owner_);
    return *points_;
}

void CircuitComputation::DefinePoints(const std::vector<std::string>& lines) {
    Points().RefreshPoints(lines);
    Points().ShowModal();
}

void CircuitComputation::Compute(circuitrun::Command command, const std::vector<std::string>& lines,
                                 bool swedish, const RunSettings& settings) {
    // The refresh comes first because the number of defined points goes into the choice of
    // analysis, and the points themselves into the computation file.
    Points().RefreshPoints(lines);
    forms::ProgramServices* program = forms::Program();
    // Either the program object or its dialog provider may be absent; in both cases the run ends
    // with a message.
    analysis::RunDialogs* dialogs =
        program && program->SharedRunDialogs ? program->SharedRunDialogs() : nullptr;
    if (!dialogs) {
        forms::ErrorBox(Q(forms::NotAvailableText()));
        return;
    }
    // Stays empty when ChooseAnalysis returns no line, and then nothing is run or shown.
    std::optional<circuitrun::AnalysisLine> line;
    try {
        line =
            circuitrun::ChooseAnalysis(command, lines, Points().DefinedPoints().size(), *dialogs);
    } catch (const std::exception& e) {
        // A value that is no number: nothing is written.
        forms::ErrorBox(Q(e.what()));
        return;
    }
    // Only "flist" without numbers counts as the steady state; any other line clears the flag of
    // an earlier run. Both members are set before the results are shown, because ShowTimeResults
    // picks its title from them.
    steadyState_ = line && line->keyword == "flist" && line->numbers.empty();
    swedish_ = swedish;
    if (line && RunCircuitComputation(*line, lines, swedish, settings))
        ShowCircuitResults(settings);
}

// Returns true only if the file was written and the module ran without a failure. Errors are
// reported here, so the caller needs only to skip the results.
bool CircuitComputation::RunCircuitComputation(const circuitrun::AnalysisLine& analysis,
                                               const std::vector<std::string>& lines, bool swedish,
                                               const RunSettings& settings) {
    const fs::path file = ComputationFile();
    std::error_code ec;
    // The error code is not examined; it is the result of the write below that decides whether the
    // run goes on.
    fs::create_directories(file.parent_path(), ec);
    somnaber::ComputationFile content{swedish, analysis.keyword, analysis.numbers, lines,
                                      Points().DefinedPoints()};
    if (const std::string error = somnaber::WriteComputationFile(file, content); !error.empty()) {
        // The module would run on a stale file.
        forms::ErrorBox(Q(file.string() + ": " + error));
        return false;
    }
    std::string failure;
    bool ok = false;
    {
        forms::BusyCursor busy;
        // The old results go first, so that a result file found afterwards comes from this run.
        for (const fs::path& f : {TransResultFile(), PermResultFile(), CircuitResultFile()})
            Remove(f);
        // The last callback keeps the module's error text in failure. It is shown after this
        // block, when the busy cursor is gone.
        ok = matrix::RunModule([] { somnaber::InitializeModule_somnaber(); },
                               [&] {
                                   somnaber::mlfSomnaber(file, CircuitResultFile(),
                                                         TransResultFile(), PermResultFile());
                               },
                               [] { somnaber::TerminateModule_somnaber(); },
                               [&](const std::string& text) { failure = text; });
    }
    // The setting applies to failed runs as well as successful ones.
    if (settings.DeleteTempFile)
        Remove(file);
    if (!ok)
        forms::MatlabPrintHandler(failure);
    return ok;
}

void CircuitComputation::ShowCircuitResults(const RunSettings& settings) {
    const fs::path result = CircuitResultFile();
    // A missing result file is passed over without a message, and the windows stay as they are.
    if (!base::FileExists(result))
        return;
    // All four text files are removed, including those of a domain that the settings leave out.
    for (bool time : {true, false})
        for (bool voltage : {true, false})
            Remove(ResultTextFile(voltage, time));
    // The conversions report the number of voltage and current points here. ReadResults takes a
    // count of 0 as nothing to plot, so that kind gets no window.
    int nV = 0, nI = 0;
    if (settings.ShowTimeDomainResults) {
        TPlotResult::CircuitMatToTimeFile(Q(result.string()),
                                          Q(ResultTextFile(true, true).string()),
                                          Q(ResultTextFile(false, true).string()), nV, nI);
        // Voltage goes before current and time before frequency, because each window is placed
        // relative to the ones made before it.
        ShowTimeResults(true, ResultTextFile(true, true), nV);
        ShowTimeResults(false, ResultTextFile(false, true), nI);
    }
    if (settings.ShowFrequencyDomainResults) {
        TPlotResult::CircuitMatToFreqFile(Q(result.string()),
                                          Q(ResultTextFile(true, false).string()),
                                          Q(ResultTextFile(false, false).string()), nV, nI);
        ShowFrequencyResults(true, ResultTextFile(true, false), nV, settings.FreqPlotFormat);
        ShowFrequencyResults(false, ResultTextFile(false, false), nI, settings.FreqPlotFormat);
    }
}

// Returns the member pointer by reference, so that MakeWindow can store a new window in it.
TVisaGraf*& CircuitComputation::Window(bool voltage, bool time) {
    return time ? (voltage ? TimeVoltageWindow : TimeCurrentWindow)
                : (voltage ? FreqVoltageWindow : FreqCurrentWindow);
}

TVisaGraf& CircuitComputation::MakeWindow(bool voltage, bool time) {
    TVisaGraf*& w = Window(voltage, time);
    // Only a new window gets its name, titles and axes here. An existing one is returned with the
    // curves it still holds; CloseResultWindows is what empties it.
    if (!w) {
        w = new TVisaGraf(&owner_);
        w->setObjectName(time ? (voltage ? "TimeVoltageWindow" : "TimeCurrentWindow")
                              : (voltage ? "FreqVoltageWindow" : "FreqCurrentWindow"));
        w->setWindowTitle(Text(voltage ? 862 : 863) + " - " + Text(time ? 434 : 349));
        chart::Chart& c = *w->Chart1;
        c.RemoveAllSeries();
        c.titleLines = QStringList{Text(voltage ? 862 : 863)};
        c.titleVisible = false;
        c.BottomAxis().title = Text(time ? 545 : 544);
        c.LeftAxis().title = Text(voltage ? 546 : 547);
    }
    return *w;
}

// Keeps the order in which the points were defined, because the plots pair name k with the results
// of point k. Without a points dialog the list is empty.
std::vector<std::string> CircuitComputation::PointsOfKind(bool voltage) const {
    std::vector<std::string> points;
    if (points_)
        for (const std::string& p : points_->DefinedPoints())
            if (voltage ? circuitrun::IsVoltagePoint(p) : circuitrun::IsCurrentPoint(p))
                points.push_back(std::string(base::TrimBlanks(p)));
    return points;
}

// Each window that exists moves w again, so the last one in the list decides: if it stands at 50,
// 80, w goes to 150, 180. Only null is tested, so a closed window still counts. With none at all,
// w is not moved.
void CircuitComputation::Place(TVisaGraf& w, std::initializer_list<TVisaGraf*> before) {
    for (TVisaGraf* b : before)
        if (b)
            w.move(b->x() + 100, b->y() + 100);
}

void CircuitComputation::Show(TVisaGraf& w) {
    w.Closed = false;
    w.show();
    w.raise();
    // Scaling comes last, so callers must add their curves before calling Show.
    w.AutoScale();
}

// Gives no value when there is nothing to plot, when the counts differ or when reading fails; only
// a failed read shows a message. The caller may use points only together with a returned value, as
// the list is filled before the counts are compared.
std::optional<circuitrun::ResultColumns>
CircuitComputation::ReadResults(bool voltage, const fs::path& file, int count, int numbersPerPoint,
                                std::vector<std::string>& points) const {
    if (count < 1 || !base::FileExists(file))
        return std::nullopt;
    points = PointsOfKind(voltage);
    // Curves that do not match the points would carry the wrong names.
    if (int(points.size()) != count)
        return std::nullopt;
    std::string text, error;
    if (!base::ReadFile(file, text, error)) {
        forms::ErrorBox(Q(error));
        return std::nullopt;
    }
    // Time results have one number per point and frequency results two, so three points need 3 or
    // 6 value columns beside x.
    return circuitrun::ParseResultColumns(text, numbersPerPoint * count);
}

void CircuitComputation::ShowTimeResults(bool voltage, const fs::path& file, int count) {
    std::vector<std::string> points;
    const std::optional<circuitrun::ResultColumns> columns =
        ReadResults(voltage, file, count, 1, points);
    if (!columns)
        return;
    TVisaGraf& w = MakeWindow(voltage, true);
    // The steady state has no time points of its own: the title says how it is drawn.
    chart::Chart& c = *w.Chart1;
    // Starts the title afresh, since a reused window may still carry the note of a steady state
    // run.
    c.titleLines = QStringList{Text(voltage ? 862 : 863)};
    // Two short lines, so that the note stays whole in a narrow window.
    if (steadyState_)
        c.titleLines << (swedish_ ? QStringList{"Stationärt tillstånd för cosinus- och DC-källorna:",
                                                "två perioder av lägsta frekvensen, oavsett tidpunkter"}
                                  : QStringList{"Steady state of the cosine and DC sources:",
                                                "two periods of the lowest frequency, whatever time "
                                                "points"});
    // The title is visible only when it carries the steady state note.
    c.titleVisible = steadyState_;
    for (int k = 0; k < count; ++k)
        w.Chart1->AddSeries(Q(points[size_t(k)]))
            ->AddXY(std::span<const double>(columns->x),
                    std::span<const double>(columns->values[size_t(k)]));
    if (!voltage)
        Place(w, {TimeVoltageWindow});
    Show(w);
}

void CircuitComputation::ShowFrequencyResults(bool voltage, const fs::path& file, int count,
                                              int format) {
    std::vector<std::string> points;
    const std::optional<circuitrun::ResultColumns> columns =
        ReadResults(voltage, file, count, 2, points);
    if (!columns)
        return;
    TVisaGraf& w = MakeWindow(voltage, false);
    chart::Chart& c = *w.Chart1;
    // Format 3 draws a point's second curve against an axis of its own on the right. Assign comes
    // first, so that the settings after it are not overwritten by the copy.
    if (format == 3) {
        c.RightAxis().Assign(c.LeftAxis());
        c.RightAxis().otherSide = false;
        c.RightAxis().visible = true;
        c.RightAxis().title = Text(845);
    }
    const int curves = circuitrun::CurvesPerPoint(format);
    const size_t n = columns->x.size();
    for (int k = 0; k < count; ++k) {
        const std::vector<std::string> titles =
            circuitrun::FrequencyCurveTitles(format, points[size_t(k)]);
        // One row of values per curve, each as long as x.
        std::vector<std::vector<double>> y(size_t(curves), std::vector<double>(n, 0.0));
        for (size_t j = 0; j < n; ++j) {
            double out[2];
            // Each point owns two neighbouring columns: point 0 has 0 and 1, point 1 has 2 and 3.
            // The call turns such a pair into the values to plot, and out has room for two, so
            // CurvesPerPoint must not exceed 2.
            circuitrun::FrequencyCurveValues(format, columns->values[size_t(2 * k)][j],
                                             columns->values[size_t(2 * k + 1)][j], out);
            for (int m = 0; m < curves; ++m)
                y[size_t(m)][j] = out[m];
        }
        for (int m = 0; m < curves; ++m) {
            chart::Series* s = c.AddSeries(Q(titles[size_t(m)]));
            s->AddXY(std::span<const double>(columns->x), std::span<const double>(y[size_t(m)]));
            if (format == 3 && m == 1)
                s->vertAxis = chart::AxisId::Right;
        }
    }
    // The last existing window in the list sets the position, so the frequency currents go beside
    // the frequency voltages if that window exists, else beside a time window.
    if (voltage)
        Place(w, {TimeVoltageWindow, TimeCurrentWindow});
    else
        Place(w, {TimeVoltageWindow, TimeCurrentWindow, FreqVoltageWindow});
    Show(w);
}

// Empties and closes the windows without deleting them, so the pointers stay valid and the next
// run starts with empty charts. Any of the windows may be null, plotWindow included.
void CircuitComputation::CloseResultWindows(TVisaGraf* plotWindow) {
    for (TVisaGraf* w :
         {plotWindow, TimeVoltageWindow, TimeCurrentWindow, FreqVoltageWindow, FreqCurrentWindow})
        if (w) {
            w->Chart1->RemoveAllSeries();
            w->CloseChildWindows();
            w->close();
        }
    if (ResultTable && ResultTable->isVisible())
        ResultTable->close();
}

// Brings forward only windows that are visible; a closed one is not reopened. Each is raised over
// the one before, so plotWindow comes last and takes the focus if it is visible.
void CircuitComputation::ShowHiddenResultWindows(TVisaGraf* plotWindow) {
    const auto front = [](QWidget* w) {
        if (w && w->isVisible()) {
            w->raise();
            w->activateWindow();
            w->setFocus();
        }
    };
    front(ResultTable);
    for (TVisaGraf* w :
         {FreqVoltageWindow, FreqCurrentWindow, TimeVoltageWindow, TimeCurrentWindow, plotWindow})
        front(w);
}

void CircuitComputation::Closing(TVisaGraf* plotWindow) {
    CloseResultWindows(plotWindow);
    // The pointers are cleared after the delete, so a later MakeWindow builds new windows and
    // CloseResultWindows skips them. plotWindow is only closed; deleting it is left to the caller.
    for (TVisaGraf** w :
         {&TimeVoltageWindow, &TimeCurrentWindow, &FreqVoltageWindow, &FreqCurrentWindow}) {
        delete *w;
        *w = nullptr;
    }
    // The points dialog is emptied but kept, so Points returns the same object afterwards.
    if (points_)
        points_->Clear();
}

} // namespace circuitanalysis
