#include "results/forms/PlotResult.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/InputHold.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"
#include "platform/system/Registry.h"
#include "results/common/ColumnFile.h"
#include "results/common/ResultData.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "results/freqfile/FreqFile.h"
#include "results/fyskal/Fyskal.h"
#include "results/queries/mattyp/Mattyp.h"
#include "results/series/Series.h"
#include "results/tabell/Tabell.h"
#include "results/timefile/TimeFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <chrono>
#include <cmath>
#include <complex>
#include <exception>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <numbers>

// A chart's curve with its x, shared with the curve before when the same.
struct SharedCurve {
    std::shared_ptr<const std::vector<double>> x;
    std::vector<double> y;
};

// Curves to add, in their order; `complete` false when their reading stopped
// at a field that is no number.
struct SharedCurveSet {
    std::vector<SharedCurve> curves;
    bool complete = true;
};

namespace {

QString Msg(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

// The lines of a column file; none when it cannot be read.
std::vector<std::string> ColumnLines(const QString& file) {
    return results::ReadColumnLines(file.toStdString()).value_or(std::vector<std::string>());
}

void ShowConversionError() {
    forms::MessageBox(Msg(472), Msg(1), forms::Icon::Warning);
}

void ShowModuleError(const std::string& text) {
    if (!QString::fromStdString(text).trimmed().isEmpty())
        forms::MessageBox(QString::fromStdString(text), Msg(1), forms::Icon::Warning);
}

// Runs `work` on a thread of its own, which gives back the free end of its
// heap as it ends: no trim from another thread reaches it, and each
// presentation's threads may take other heaps, each kept at its highest.
template <class Work> auto OnOwnThread(Work work) {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
        struct Release {
            ~Release() { matrix::GiveBackThreadHeapEnd(); }
        } release;
        return work();
    });
}

// The old curves were made on the reading threads, in heaps of their own.
void RemoveCurvesGivingBack(chart::Chart& chart) {
    const matrix::FreedHeapEndsGoBack lowered;
    chart.RemoveAllSeries();
}

// Runs `work` on a thread of its own while the windows repaint and their
// timers run, the user's input dropped: a long step of the presentation (a
// conversion, reading a column file of thousands of curves) leaves the
// window answering. The work touches no widget.
template <class Work> auto WhileAnswering(Work work) {
    auto result = OnOwnThread(std::move(work));
    while (result.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
        forms::ProcessEventsDroppingInput();
    return result.get();
}


// The curves' x held once where they are the same, as a result's time or
// frequency axis is for every curve: half the memory of the curves.
void ShareAxes(std::vector<results::Curve>& curves, std::vector<SharedCurve>& shared) {
    std::shared_ptr<const std::vector<double>> axis;
    for (results::Curve& c : curves) {
        if (!axis || *axis != c.x)
            axis = std::make_shared<const std::vector<double>>(std::move(c.x));
        c.x = {};
        shared.push_back({axis, std::move(c.y)});
    }
    curves.clear();
    curves.shrink_to_fit();
}

SharedCurveSet Shared(results::TimeCurveSet&& set) {
    SharedCurveSet shared;
    shared.complete = set.complete;
    ShareAxes(set.curves, shared.curves);
    return shared;
}

// The curves in the order they are added: one per point, or two.
SharedCurveSet FrequencyCurveSet(results::ComplexColumns columns, int count, int format,
                                 bool physical, double scale, bool logScale) {
    SharedCurveSet r;
    const double s = physical && (format == 1 || format == 3) ? scale : 1;
    r.complete = columns.complete;
    if (!r.complete || format < 1 || format > 3)
        return r;
    std::vector<results::Curve> curves;
    for (int k = 0; k < count; ++k) {
        auto [first, second] =
            results::FrequencyCurves(columns, k, results::FrequencyFormat(format), s, logScale);
        // Each point's values go as its curves are made.
        columns.z[size_t(k)] = {};
        curves.push_back(std::move(first));
        if (format != 1)
            curves.push_back(std::move(second));
    }
    ShareAxes(curves, r.curves);
    return r;
}

using Module = std::function<Eigen::RowVector2d(const std::filesystem::path&,
                                                const std::filesystem::path&,
                                                const std::filesystem::path&, results::ColumnTables*)>;

// A conversion that writes its files, keeping no tables.
template <auto Entry> Module Writing() {
    return [](const std::filesystem::path& m, const std::filesystem::path& v,
              const std::filesystem::path& i, results::ColumnTables*) { return Entry(m, v, i); };
}

// What a conversion takes: a system or wire-solver result (kinds 5 and 7),
// whose conversion leaves the counts as they were for any other file, or a
// circuit result (kind 6), whose conversion gives 0, 0 for any other.
enum class ResultKind { System, Circuit };

// The conversion module `entry` run on a result file of its kind into the
// voltage and current files (or their tables into `kept`, when the module
// keeps them), on a thread of its own from the start: the presentation goes
// on beside it until Finish. One module at a time: their warnings go through
// one handler of the process.
class Conversion {
public:
    Conversion(ResultKind kind, const Module& entry, const QString& matFile, const QString& vFile,
               const QString& iFile, results::ColumnTables* kept = nullptr)
        : kind_(kind), kept_(kept) {
        const double found = mattyp::mlfMattyp(matFile.toStdString());
        if (kind == ResultKind::Circuit ? found != 6 : found != 5 && found != 7)
            return;
        busy_ = std::make_unique<forms::BusyCursor>();
        run_ = OnOwnThread([this, entry, m = matFile.toStdString(), v = vFile.toStdString(),
                            i = iFile.toStdString()] {
            return matrix::RunModule([] {}, [&] { result_ = entry(m, v, i, kept_); }, [] {},
                                     [&](const std::string& text) {
                                         // Shown once it has ended, from the window's thread.
                                         const std::lock_guard<std::mutex> lock(textsMutex_);
                                         texts_.push_back(text);
                                     });
        });
    }

    // Waits for it, the window answering, and shows its warnings and error;
    // the number of curves, their counts in nV and nI (0, 0 after a run-time
    // error). A system conversion of a file of another kind leaves the counts
    // as they were, a circuit one gives 0, 0.
    int Finish(int& nV, int& nI) {
        if (kind_ == ResultKind::Circuit)
            nV = nI = 0;
        if (!run_.valid())
            return 0;
        while (run_.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
            forms::ProcessEventsDroppingInput();
        const bool ok = run_.get();
        busy_.reset();
        for (const std::string& text : texts_)
            ShowModuleError(text);
        nV = ok ? int(result_(0)) : 0;
        nI = ok ? int(result_(1)) : 0;
        if (!ok && kept_)
            kept_->clear();
        return nV + nI;
    }

private:
    ResultKind kind_;
    results::ColumnTables* kept_;
    std::unique_ptr<forms::BusyCursor> busy_;
    Eigen::RowVector2d result_{0, 0};
    std::mutex textsMutex_;
    std::vector<std::string> texts_;
    std::future<bool> run_;
};

int Convert(ResultKind kind, const Module& entry, const QString& matFile, const QString& vFile,
            const QString& iFile, int& nV, int& nI) {
    return Conversion(kind, entry, matFile, vFile, iFile).Finish(nV, nI);
}

// A conversion's kept tables written to their files on a thread of their own
// while the curves are made from them: the files stay as the conversions
// wrote them, for whoever reads them. Wait() waits for the writes, the window
// answering, and shows what failed.
class TablesWritten {
public:
    explicit TablesWritten(const results::ColumnTables& tables)
        : writes_(OnOwnThread([&tables] {
              // No module: a module runs while the tables are written.
              std::vector<std::string> errors;
              for (const results::ColumnTable& t : tables) {
                  try {
                      results::WriteColumnFile(t.file, t.values, t.zeroColumns);
                  } catch (const std::exception& e) {
                      errors.push_back(e.what());
                  }
              }
              return errors;
          })) {}
    ~TablesWritten() {
        if (writes_.valid())
            writes_.wait();
    }
    void Wait() {
        while (writes_.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
            forms::ProcessEventsDroppingInput();
        for (const std::string& text : writes_.get())
            ShowModuleError(text);
    }

private:
    std::future<std::vector<std::string>> writes_;
};

bool StoredMinimised(const char* name, bool def) {
    sys::Registry store;
    return store.ReadBool("Settings", name, def);
}

void SetMinimisedState(QWidget* w, bool& flag, const char* name, bool def) {
    if (!w)
        return;
    flag = StoredMinimised(name, def);
    w->setWindowState(flag ? Qt::WindowMinimized : Qt::WindowNoState);
}

} // namespace

void UpdateVisibleWindowList() {
    PlotWindowHost& host = TVisaGraf::Host();
    if (host.WindowListVisible())
        host.UpdateWindowList();
}

QString FormatTableValue(double value) {
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString::fromStdString(base::FormatG(value, 4));
    int exponent = int(std::floor(std::log10(std::abs(value))));
    double rounded =
        std::round(value / std::pow(10.0, exponent - 3)) * std::pow(10.0, exponent - 3);
    exponent = int(std::floor(std::log10(std::abs(rounded))));
    const double magnitude = std::abs(rounded);
    if (magnitude >= 1e-4 && magnitude < 1e4) {
        QString s = QString::number(rounded, 'f', std::max(0, 3 - exponent));
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    }
    QString mantissa = QString::number(rounded / std::pow(10.0, exponent), 'f', 3);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + QStringLiteral("E") + QString::number(exponent);
}

TPlotResult::TPlotResult(QWidget* parent) : QWidget(parent) {
    setObjectName("PlotResult");
    auto* label =
        new QLabel(QString::fromUtf8("Detta fönster visas inte, innehåller funktioner för "
                                     "att plotta beräknade ledningsbundna signaler."),
                   this);
    label->setObjectName("Label1");
}

int TPlotResult::MatToTimeFile(const QString& matFile, const QString& vFile, const QString& iFile,
                               int& nV, int& nI) {
    return Convert(ResultKind::System, results::mlfMat2timefile, matFile, vFile, iFile, nV, nI);
}

int TPlotResult::MatToFreqFile(const QString& matFile, const QString& vFile, const QString& iFile,
                               int& nV, int& nI) {
    return Convert(ResultKind::System, results::mlfMat2freqfile, matFile, vFile, iFile, nV, nI);
}

int TPlotResult::MatToTableFile(const QString& matFile, const QString& vFile, const QString& iFile,
                                int& nV, int& nI) {
    return Convert(ResultKind::System, Writing<results::mlfMat2tabell>(), matFile, vFile, iFile,
                   nV, nI);
}

int TPlotResult::CircuitMatToTimeFile(const QString& matFile, const QString& vFile,
                                      const QString& iFile, int& nV, int& nI) {
    return Convert(ResultKind::Circuit, Writing<results::mlfMatsom2timefile>(), matFile, vFile,
                   iFile, nV, nI);
}

int TPlotResult::CircuitMatToFreqFile(const QString& matFile, const QString& vFile,
                                      const QString& iFile, int& nV, int& nI) {
    return Convert(ResultKind::Circuit, Writing<results::mlfMatsom2freqfile>(), matFile, vFile,
                   iFile, nV, nI);
}

double TPlotResult::GetPhysicalScale(const QString& matFile) {
    if (mattyp::mlfMattyp(matFile.toStdString()) != 5)
        return 1;
    double scale = 1;
    const bool ok =
        matrix::RunModule([] {}, [&] { scale = results::mlfMat2fyskal(matFile.toStdString()); },
                          [] {}, ShowModuleError);
    return ok ? scale : 1;
}

QString TPlotResult::CurveName(int k, bool shortNames) const {
    const QStringList& names = shortNames ? ShortWireNames : WireNames;
    // Fewer names than curves: the missing ones are numbered.
    return k < names.size() ? names[k].trimmed() : QString::number(k + 1);
}

TVisaGraf* TPlotResult::PreparePlotWindow(bool voltage, bool time) {
    TVisaGraf*& target =
        time ? (voltage ? TransVTime : TransITime) : (voltage ? TransVFreq : TransIFreq);
    if (!target) {
        target = new TVisaGraf(this);
        const int w = target->width(), h = target->height();
        const int left = voltage ? 50 : w + 100;
        const int top = time ? 100 : h + 150;
        target->move(left, top);
        target->setWindowTitle(Msg(voltage ? 862 : 863) + QStringLiteral(" - ") +
                               Msg(time ? 434 : 349));
        target->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        target->Chart1->RemoveAllSeries();
        target->Chart1->titleLines = {Msg(746)};
        target->Chart1->titleVisible = false;
        target->Chart1->BottomAxis().title = Msg(time ? 545 : 544);
        target->Chart1->LeftAxis().title = Msg(652);
    }
    TVisaGraf* v = time ? TransVTime : TransVFreq;
    TVisaGraf* i = time ? TransITime : TransIFreq;
    if (v)
        SetMinimisedState(v, v->CreateAsMinimized,
                          time ? "TransVTime_CreateAsMinimized" : "TransVFreq_CreateAsMinimized",
                          !time);
    if (i)
        SetMinimisedState(i, i->CreateAsMinimized,
                          time ? "TransITime_CreateAsMinimized" : "TransIFreq_CreateAsMinimized",
                          !time);
    return target;
}

void TPlotResult::ShowTimePlots(const QString& file, int count, bool shortNames, bool voltage,
                                bool clearOld) {
    if (!QFileInfo::exists(file))
        return;
    ShowTimeCurves([file, count] { return Shared(results::TimeCurves(ColumnLines(file), count)); },
                   count, shortNames, voltage, clearOld);
}

void TPlotResult::ShowTimeCurves(const std::function<SharedCurveSet()>& read, int count,
                                 bool shortNames, bool voltage, bool clearOld) {
    if (count == 0) {
        forms::MessageBox(Msg(515), Msg(1), forms::Icon::Warning);
        return;
    }
    forms::BusyCursor busy;
    TVisaGraf* w = PreparePlotWindow(voltage, true);
    if (clearOld)
        RemoveCurvesGivingBack(*w->Chart1);
    w->Closed = false;
    // The points before a field that is no number stay.
    SharedCurveSet curves = WhileAnswering(read);
    for (int k = 0; k < count; ++k) {
        SharedCurve& c = curves.curves[size_t(k)];
        w->Chart1->AddSeries(CurveName(k, shortNames))->SetSharedXY(std::move(c.x), std::move(c.y));
    }
    curves.curves.clear();
    const bool complete = curves.complete;
    if (!complete) {
        w->Chart1->Invalidate();
        ShowConversionError();
        return;
    }
    w->show();
    w->AutoScale();
    UpdateVisibleWindowList();
}

void TPlotResult::ShowFrequencyPlots(const QString& file, int count, bool shortNames, bool voltage,
                                     bool logScale, bool clearOld, bool physical, double scale,
                                     int format) {
    if (!QFileInfo::exists(file))
        return;
    ShowFrequencyCurves(
        [=] {
            return FrequencyCurveSet(results::ReadComplexColumns(ColumnLines(file), count), count,
                                     format, physical, scale, logScale);
        },
        count, shortNames, voltage, logScale, clearOld, format);
}

void TPlotResult::ShowFrequencyCurves(const std::function<SharedCurveSet()>& read, int count,
                                      bool shortNames, bool voltage, bool logScale, bool clearOld,
                                      int format) {
    if (count == 0) {
        forms::MessageBox(Msg(515), Msg(1), forms::Icon::Warning);
        return;
    }
    forms::BusyCursor busy;
    SharedCurveSet curves = WhileAnswering(read);
    if (!curves.complete) {
        ShowConversionError();
        return;
    }
    TVisaGraf* w = PreparePlotWindow(voltage, false);
    chart::Chart& c = *w->Chart1;
    if (format == 3) {
        c.RightAxis().Assign(c.LeftAxis());
        // The left axis's settings, drawn at the right where its room is.
        c.RightAxis().otherSide = false;
        c.RightAxis().visible = true;
        c.RightAxis().title = Msg(845);
    }
    if (clearOld)
        RemoveCurvesGivingBack(c);
    const int base = c.SeriesCount();
    w->Closed = false;
    if (format == 1 && base == 0) {
        for (chart::Axis* a : {&c.BottomAxis(), &c.LeftAxis()}) {
            a->logarithmic = logScale;
            a->minorTickCount = logScale ? 8 : 9;
        }
    }
    for (int k = 0; k < count && format >= 1 && format <= 3; ++k) {
        const QString name = CurveName(k, shortNames);
        if (format == 1) {
            SharedCurve& first = curves.curves[size_t(k)];
            c.AddSeries(name)->SetSharedXY(std::move(first.x), std::move(first.y));
        } else {
            SharedCurve& first = curves.curves[2 * size_t(k)];
            SharedCurve& second = curves.curves[2 * size_t(k) + 1];
            const bool re = format == 2;
            c.AddSeries((re ? QStringLiteral("re(") : QStringLiteral("abs(")) + name + ')')
                ->SetSharedXY(std::move(first.x), std::move(first.y));
            chart::Series* arg =
                c.AddSeries((re ? QStringLiteral("im(") : QStringLiteral("arg(")) + name + ')');
            arg->SetSharedXY(std::move(second.x), std::move(second.y));
            if (!re)
                arg->vertAxis = chart::AxisId::Right;
        }
    }
    curves.curves.clear();
    c.Invalidate();
    w->show();
    w->AutoScale();
    UpdateVisibleWindowList();
}

void TPlotResult::ShowFrequencyTables(const QString& file, int count, bool shortNames, bool voltage,
                                      bool namesFromResultFile) {
    if (!QFileInfo::exists(file))
        return;
    forms::BusyCursor busy;
    const std::vector<std::string> lines = ColumnLines(file);
    TFrekvensTabell*& target = voltage ? FrekvensVTabell : FrekvensITabell;
    if (!target) {
        target = new TFrekvensTabell(this);
        target->move(voltage ? 200 : 250, voltage ? 300 : 350);
        target->setWindowTitle(Msg(voltage ? 862 : 863) + QStringLiteral(" - ") + Msg(347));
        target->resize(710, 210);
        target->Tabell->setColumnCount(6);
        target->Tabell->setHorizontalHeaderLabels(
            {Msg(737), Msg(544), Msg(652), Msg(743), Msg(744), Msg(745)});
        for (int col = 0; col < 6; ++col)
            target->Tabell->setColumnWidth(col, 90);
    }
    if (FrekvensVTabell)
        SetMinimisedState(FrekvensVTabell, FrekvensVTabell->CreateMinimised,
                          "FrekvensVTabell_CreateAsMinimized", true);
    if (FrekvensITabell)
        SetMinimisedState(FrekvensITabell, FrekvensITabell->CreateMinimised,
                          "FrekvensITabell_CreateAsMinimized", true);
    QTableWidget* grid = target->Tabell;
    const int n = int(lines.size());
    grid->setRowCount(count * n);
    target->IsClosed = false;
    const auto cell = [grid](int row, int col, const QString& text) {
        grid->setItem(row, col, new QTableWidgetItem(text));
    };
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < count; ++k) {
            const QString name = namesFromResultFile
                                     ? NodeNames.value(k)
                                     : (shortNames ? ShortWireNames : WireNames).value(k);
            cell(i * count + k, 0, name);
        }
    // Rows are filled up to a field that is no number.
    const results::ComplexColumns columns = results::ReadComplexColumns(lines, count);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < count; ++k) {
            if (size_t(i) >= columns.z[size_t(k)].size()) {
                ShowConversionError();
                return;
            }
            const std::complex<double> z = columns.z[size_t(k)][size_t(i)];
            const int row = i * count + k;
            // The frequency as the file writes it.
            cell(row, 1,
                 QString::fromStdString(
                     base::Field(lines[size_t(i)], 1, results::kResultLineFields)));
            cell(row, 2, FormatTableValue(std::abs(z)));
            cell(row, 3, FormatTableValue(results::Argument(z, results::AngleUnit::Degrees)));
            cell(row, 4, FormatTableValue(z.real()));
            cell(row, 5, FormatTableValue(z.imag()));
        }
    target->show();
    UpdateVisibleWindowList();
}

void TPlotResult::ShowKeptTimePlots(const results::ColumnTable* table, int count,
                                    bool shortNames, bool voltage, bool clearOld) {
    if (!table)
        return;
    ShowTimeCurves(
        [table, count] {
            auto one = results::TimeCurvesOverOneX(*table, count);
            if (!one)
                return Shared(results::TableTimeCurves(*table, count));
            SharedCurveSet set;
            const auto x = std::make_shared<const std::vector<double>>(std::move(one->x));
            for (std::vector<double>& y : one->y)
                set.curves.push_back({x, std::move(y)});
            return set;
        },
        count, shortNames, voltage, clearOld);
}

void TPlotResult::ShowKeptFrequencyPlots(const results::ColumnTable* table, int count,
                                         bool shortNames, bool voltage, bool logScale,
                                         bool clearOld, bool physical, double scale, int format) {
    if (table)
        ShowFrequencyCurves(
            [=] {
                return FrequencyCurveSet(results::TableComplexColumns(*table, count), count, format,
                                         physical, scale, logScale);
            },
            count, shortNames, voltage, logScale, clearOld, format);
}

namespace {

// The steps of the presentation after a computation, in order.
struct StepText {
    const char* english;
    const char* swedish;
};
constexpr StepText kPresentationSteps[] = {
    {"Writing the time-domain data files...", "Skriver tidsdomänens datafiler..."},
    {"Plotting the voltages in the time domain...", "Plottar spänningarna i tidsdomänen..."},
    {"Plotting the currents in the time domain...", "Plottar strömmarna i tidsdomänen..."},
    {"Computing the spectra and writing the frequency-domain data files...",
     "Beräknar spektra och skriver frekvensdomänens datafiler..."},
    {"Plotting the voltages in the frequency domain...",
     "Plottar spänningarna i frekvensdomänen..."},
    {"Plotting the currents in the frequency domain...", "Plottar strömmarna i frekvensdomänen..."},
    {"Writing the table files...", "Skriver tabellfilerna..."},
    {"Filling the voltage table...", "Fyller spänningstabellen..."},
    {"Filling the current table...", "Fyller strömtabellen..."},
};

} // namespace

void TPlotResult::PresentResult(const QString& resultFile, const Files& files, TPlotSettings& s) {
    constexpr int steps = int(std::size(kPresentationSteps));
    const auto step = [this](int k) {
        if (Progress)
            Progress(k < steps ? forms::Tr(kPresentationSteps[k]).q() : QString(), k, steps);
    };
    int nV = 0, nI = 0;
    int timeShown = 0, timeMin = 0, freqShown = 0, freqMin = 0;
    const bool shortNames = s.ShortNames->isChecked(), clearOld = s.DeleteCurves->isChecked();
    const auto count = [](bool shown, bool minimised, int& n, int& m) {
        if (shown) {
            ++n;
            m += minimised ? 1 : 0;
        }
    };
    // The time and frequency curves come from the conversions' tables, read as
    // their files would read back; the files are written beside them, the
    // spectra computed beside the time curves and the table conversion beside
    // the frequency curves.
    results::ColumnTables timeTables, freqTables;
    const auto kept = [](const results::ColumnTables& tables, const QString& file) {
        return results::KeptTable(tables, file.toStdString());
    };
    step(0);
    const bool time = Conversion(ResultKind::System, results::mlfMat2timefile, resultFile,
                                 files.vTime, files.iTime, &timeTables)
                          .Finish(nV, nI) != 0;
    Conversion spectra(ResultKind::System, results::mlfMat2freqfile, resultFile, files.vFreq,
                       files.iFreq, &freqTables);
    {
        TablesWritten written(timeTables);
        if (time) {
            const bool v = s.TVolt->isChecked() && nV > 0, i = s.TCurr->isChecked() && nI > 0;
            if (v) {
                step(1);
                ShowKeptTimePlots(kept(timeTables, files.vTime), nV, shortNames, true, clearOld);
            }
            if (i) {
                step(2);
                ShowKeptTimePlots(kept(timeTables, files.iTime), nI, shortNames, false, clearOld);
            }
            count(v, s.TVoltOM->isChecked(), timeShown, timeMin);
            count(i, s.TCurrOM->isChecked(), timeShown, timeMin);
        }
        step(3);
        written.Wait();
    }
    timeTables.clear();
    bool freq = spectra.Finish(nV, nI) != 0;
    const double scale = freq ? GetPhysicalScale(resultFile) : 1;
    Conversion tables(ResultKind::System, Writing<results::mlfMat2tabell>(), resultFile, files.vTable,
                      files.iTable);
    {
        TablesWritten written(freqTables);
        if (freq) {
            const int format = s.ComboFormat->currentIndex() + 1;
            const bool v = s.FVolt->isChecked() && nV > 0, i = s.FCurr->isChecked() && nI > 0;
            if (v) {
                step(4);
                ShowKeptFrequencyPlots(kept(freqTables, files.vFreq), nV, shortNames, true,
                                       s.PlotAsLog->isChecked(), clearOld,
                                       s.PhysSpectrum->isChecked(), scale, format);
            }
            if (i) {
                step(5);
                ShowKeptFrequencyPlots(kept(freqTables, files.iFreq), nI, shortNames, false,
                                       s.PlotAsLog->isChecked(), clearOld,
                                       s.PhysSpectrum->isChecked(), scale, format);
            }
            count(v, s.FVoltOM->isChecked(), freqShown, freqMin);
            count(i, s.FCurrOM->isChecked(), freqShown, freqMin);
        }
        written.Wait();
    }
    freqTables.clear();
    step(6);
    if (tables.Finish(nV, nI) != 0) {
        freq = true;
        const bool v = s.VTab->isChecked() && nV > 0, i = s.ITab->isChecked() && nI > 0;
        if (v) {
            step(7);
            ShowFrequencyTables(files.vTable, nV, shortNames, true, false);
        }
        if (i) {
            step(8);
            ShowFrequencyTables(files.iTable, nI, shortNames, false, false);
        }
        count(v, s.VTabOM->isChecked(), freqShown, freqMin);
        count(i, s.ITabOM->isChecked(), freqShown, freqMin);
    }
    step(steps);
    // What the conversions and the deleted curves freed: a walk over the
    // whole heap, beside the window too.
    WhileAnswering([] { matrix::GiveBackFreedMemory(); });
    int message = 0;
    const int shown = (time ? timeShown : 0) + (freq ? freqShown : 0);
    const int minimised = (time ? timeMin : 0) + (freq ? freqMin : 0);
    if (time || freq) {
        if (shown == 0)
            message = time && freq ? 384 : time ? 387 : 386;
        else if (minimised == shown)
            message = 385;
    }
    if (message != 0 && forms::MessageBox(Msg(message), Msg(3), forms::Icon::Information,
                                          forms::buttons::YesNo) == forms::mrYes)
        s.ShowModal();
}
