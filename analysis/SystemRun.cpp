/*
 * Carries one computation request from the checks on the model to the presented result. Run calls
 * the steps in a fixed order, and a false from one of them ends the run. The survey and the
 * generator scan lead to an analysis keyword with its data text, which go by way of a NetworkRun
 * into the network file that the core reads. Two members link the steps: ResultFile must be chosen
 * before Compute, and Names is taken from the network writer before the result is stamped or
 * presented.
 */
#include "analysis/SystemRun.h"

#include "analysis/PortFilters.h"
#include "core/yrlapro/Yrlapro.h"
#include "platform/base/Exception.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "results/queries/mattyp/Mattyp.h"

#include <cctype>

namespace analysis {

namespace fs = std::filesystem;

// The first lossy item decides, so a lossy row that was read wins over a read error further on.
// Text without geometry counts as loss-free.
bool CableHasLosses(const TextList& data) {
    const cable::CableData cable = cable::ReadCableData(data);
    if (!cable.Geometry)
        return false;
    const cable::CableGeometry& g = *cable.Geometry;
    // The limit is strict: a conductivity of 5.8e7 counts as lossy, 1e8 does not.
    const auto lossy = [](const cable::GeometryValue& sigma) { return sigma.Real() < 1e8; };
    if (lossy(g.Ground.SoilSigma))
        return true;
    // The rows in file order, each as far as the text holds them.
    for (const std::vector<cable::FlatConductor>* flat : {&g.Horizontal, &g.Vertical})
        for (const cable::FlatConductor& f : *flat)
            if (lossy(f.sigma))
                return true;
    // A shield can also be lossy through a non-zero epsfyllim or type "3", whatever its
    // conductivity.
    for (const cable::ShieldConductor& s : g.Shields)
        if (lossy(s.sigma) || s.epsfyllim.Real() != 0 || s.typ.Text == "3")
            return true;
    for (const cable::RoundConductor& c : g.Round)
        if (lossy(c.sigma))
            return true;
    // Thrown only once no lossy row has been found, because an incomplete geometry cannot prove
    // that the cable is free of losses.
    if (!g.Error.empty())
        throw base::Exception(g.Error);
    return false;
}

void YrlaproCore::Compute(const fs::path& network, const fs::path& result) {
    std::string error;
    const bool ok = matrix::RunModule(
        [] { yrlapro::InitializeModule_yrlapro(); }, [&] { yrlapro::mlfYrlapro(network, result); },
        [] { yrlapro::TerminateModule_yrlapro(); }, [&](const std::string& text) { error = text; });
    // RunModule reports failure by its return value and the text callback. Turning that into a
    // ModuleError lets SystemRun::Compute show the core's own text instead of its general message.
    if (!ok)
        throw matrix::ModuleError(error);
}

// The project, dialogs, core and presentation are held by reference and must outlive this object;
// the environment is its own.
SystemRun::SystemRun(Project& project, RunDialogs& dialogs, SimulationCore& core,
                     ResultPresentation& presentation, RunEnvironment environment)
    : model_(project), dialogs_(dialogs), core_(core), presentation_(presentation),
      env_(std::move(environment)) {}

// Returns false in every case, so that a step can show its message and end the run in one
// statement.
bool SystemRun::Refuse(int message) {
    dialogs_.Error(base::LoadStr(message));
    return false;
}

// Turns the generator counts into the keyword and data text, asking the user for the axis unless
// the generators are of the fdat kind. A cancelled dialog returns false and leaves both texts
// untouched.
bool SystemRun::AnalysisLines(const RunRequest& request, const GeneratorScan& scan, bool timeOnly,
                              bool frequencyOnly, bool lossy, std::string& keyword,
                              std::string& data) {
    const int G = scan.GeneratorCount;
    // With 2 DC and 1 cosine generator of 3, the sum 2 + 1 equals G and this holds. It also holds
    // when there are no generators at all.
    const bool dcCos = scan.CosCount == G || scan.DcCount == G || scan.DcCount + scan.CosCount == G;
    // The last condition is needed because with DC generators only, say 2 of 2, the sum 0 + 2
    // equals G although nothing sweeps.
    const bool sweep =
        (scan.SweepCount == G || scan.SweepCount + scan.DcCount == G) && scan.DcCount != G;
    const bool fdat = scan.FdatCount + scan.SweepCount == G && scan.FdatCount > 0;
    if (fdat && !sweep) {
        keyword = "fdat";
        data = "0";
        return true;
    }
    if (sweep) {
        // 1e17 is the scan's starting value, so a minimum still that high means no sweep gave a
        // lower frequency; the dialog then starts at 0.
        const double start = scan.SweepMinFrequency >= 1e17 ? 0 : scan.SweepMinFrequency;
        const FrequencyChoice f =
            dialogs_.Frequencies(512, start, scan.SweepMaxFrequency, yrlapro::kMaxAxisPoints);
        if (!f.Ok)
            return false;
        keyword = f.Spacing == FrequencyChoice::Linear        ? "flin"
                  : f.Spacing == FrequencyChoice::Logarithmic ? "flog"
                                                              : "flist";
        data = f.Spacing == FrequencyChoice::List
                   ? f.ListText
                   : base::FloatToStr(f.Start) + " " + base::FloatToStr(f.Stop) + " " +
                         std::to_string(f.Count);
        return true;
    }
    // timeOnly and frequencyOnly are not both set here, since Run refuses that pair. Losses only
    // change the preselected domain; both stay open to the user.
    bool timeEnabled = true, frequencyEnabled = true, preferTime = true;
    if (timeOnly)
        frequencyEnabled = false;
    else if (frequencyOnly)
        timeEnabled = false, preferTime = false;
    else if (lossy && !dcCos)
        preferTime = false;
    // DC generators alone, or no generators, get a suggested window of 1 rather than the scan's
    // TimeWindow.
    const double total = dcCos && scan.DcCount == G ? 1.0 : scan.TimeWindow;
    const SamplingChoice s = dialogs_.Sampling(timeEnabled, frequencyEnabled, preferTime, 512,
                                               total, yrlapro::kMaxAxisPoints);
    if (!s.Ok)
        return false;
    if (s.TimeDomain) {
        keyword = "tid";
        data = base::FloatToStr(s.TotalTime) + " " + std::to_string(s.Points);
    } else {
        keyword = "flin";
        // The frequency axis matching a time axis of N points over T: the step is T / (N - 1), so
        // the highest frequency is half its inverse, (N - 1) / (2T). For 512 points and T = 1 this
        // gives 0 to 255.5 with 257 frequencies.
        data = "0 " + base::FloatToStr((s.Points - 1) * 0.5 / s.TotalTime) + " " +
               std::to_string(s.Points / 2 + 1);
    }
    (void)request;
    return true;
}

// Exceptions that leave a step, such as a cable read error or a generator field that is not a
// number, end here as an error box and a false result.
bool SystemRun::Run(const RunRequest& request) {
    try {
        if (!RequestAllowed(request))
            return false;
        const ModelSurvey survey = SurveyModel(request);
        // For example, a non-linear component forces the time domain while a port filter forces
        // the frequency domain, so no analysis could serve both.
        if (survey.timeOnly && survey.frequencyOnly)
            return Refuse(483);
        GeneratorScan scan;
        std::string keyword, data;
        if (!ChooseAnalysis(request, survey, scan, keyword, data) ||
            !AnalysisFitsModel(request, survey, scan, keyword) || !ChooseResultFile(request))
            return false;
        NetworkRun run;
        if (!FillRun(request, keyword, data, run) || !WriteNetwork(run) ||
            !Compute(!request.ComputeEquivalent))
            return false;
        // The equivalent's files stay in the working folder for the equivalent dialog.
        if (request.ComputeEquivalent)
            return true;
        presentation_.Present(ResultFile, Names);
        return true;
    } catch (const std::exception& e) {
        dialogs_.Error(e.what());
        return false;
    }
}

bool SystemRun::RequestAllowed(const RunRequest& request) {
    // In test generator mode, only requests that come from the test generator pass.
    if (env_.TestGeneratorMode && !request.FromTestGenerator)
        return Refuse(809);
    if (!ModelHasExcitation(model_) && !request.FromTestGenerator && !request.ComputeEquivalent &&
        !request.AfterWireSolver)
        return Refuse(780);
    if (request.Junction != -1)
        return Refuse(474);
    return true;
}

// Goes through the whole model once and only collects flags; refusing is left to the callers. It
// can throw, because CableHasLosses does so on unreadable geometry.
SystemRun::ModelSurvey SystemRun::SurveyModel(const RunRequest& request) const {
    ModelSurvey s;
    bool equivalent = false, coupling = false, filter = false;
    const std::string notDefined = base::LoadStr(0);
    auto scanLines = [&](const TextList& lines, bool unitPort) {
        for (const std::string& l : lines) {
            const std::string_view t = base::TrimBlanks(l);
            // A blank line has no first character, and front() on an empty view is undefined.
            if (t.empty())
                continue;
            s.nonLinear = s.nonLinear || t.front() == 'D' || t.front() == 'S';
            // An 'E' line counts only in the circuits of unit ports, while 'D' and 'S' lines count
            // in zone port filters as well.
            equivalent = equivalent || (unitPort && t.front() == 'E');
        }
    };
    for (const zon& z : model_.ZoneList) {
        for (const eport& p : z.Ports) {
            scanLines(p.FilterCircuit, false);
            // The text of string 0 is the marker for a port without a filter file, so any other
            // name counts as a filter.
            filter = filter || p.FilterFile != notDefined;
        }
        for (const fenhet& u : z.FunctionUnits)
            for (const eport& p : u.Ports)
                scanLines(p.Circuit, true);
        for (const senhet& c : z.Cables) {
            coupling = coupling || !c.CouplingUnits.empty();
            // The order of the tests matters: cable data is parsed only for a cable with length,
            // outside an FDTD run and until the first lossy one is found.
            s.lossy =
                s.lossy || (c.Length > 0 && !request.FdtdCables && CableHasLosses(c.CableData));
        }
    }
    s.filter = filter;
    s.coupling = coupling;
    s.timeOnly = s.nonLinear || request.FdtdCables;
    s.frequencyOnly = equivalent || coupling || filter || request.ComputeEquivalent;
    return s;
}

bool SystemRun::ChooseAnalysis(const RunRequest& request, const ModelSurvey& survey,
                               GeneratorScan& scan, std::string& keyword, std::string& data) {
    // After the wire solver the axis is that of the solver's run, so no dialog opens. The scan
    // keeps its starting values, which pass the generator checks in AnalysisFitsModel.
    if (request.AfterWireSolver) {
        keyword = "flin";
        data = base::FloatToStr(env_.SolverStart) + " " + base::FloatToStr(env_.SolverStop) + " " +
               std::to_string(env_.SolverCount);
        return true;
    }
    // An equivalent's size sets its window; a file that cannot be read says why.
    GeneratorFileQueries files = env_.Files;
    // A query supplied by the environment has precedence. The default goes into a local copy, so
    // env_.Files stays as it was given.
    if (!files.EquivalentSize)
        files.EquivalentSize = [this](const std::string& file) {
            return EquivalentSizeOf(file,
                                    [this](const std::string& text) { dialogs_.Error(text); });
        };
    if (request.FromTestGenerator) {
        // The indices are checked by at(): a request left at -1 throws, and Run reports it.
        const eport& port = model_.ZoneList.at(size_t(request.Zone))
                                .FunctionUnits.at(size_t(request.Unit))
                                .Ports.at(size_t(request.Port));
        std::string text, error;
        TextList lines;
        if (base::ReadFile(port.TestGeneratorFile, text, error))
            for (const std::string& l : base::SplitLines(text))
                if (!base::TrimBlanks(l).empty())
                    lines.emplace_back(base::TrimBlanks(l));
        ScanCircuitGenerators(lines, scan, files);
    } else {
        scan = ScanModelGenerators(model_, files);
    }
    const int G = scan.GeneratorCount;
    // Sweeps may be mixed only with fdat generators: 1 sweep and 1 fdat of 2 pass, 1 sweep of 2
    // with a DC generator does not.
    if (scan.SweepCount > 0 && scan.SweepCount + scan.FdatCount != G)
        return Refuse(751);
    // Mismatches that include a sweep were refused above, so this one catches fdat generators
    // mixed with other kinds and no sweep.
    if (scan.FdatCount > 0 && scan.SweepCount + scan.FdatCount != G)
        return Refuse(817);
    return AnalysisLines(request, scan, survey.timeOnly, survey.frequencyOnly, survey.lossy,
                         keyword, data);
}

// Needs the final keyword, since the same model can be acceptable in one domain and not in the
// other.
bool SystemRun::AnalysisFitsModel(const RunRequest& request, const ModelSurvey& survey,
                                  const GeneratorScan& scan, const std::string& keyword) {
    if (keyword == "tid") {
        if (survey.filter)
            return Refuse(48);
        if (request.ComputeEquivalent)
            return Refuse(375);
        if (survey.coupling)
            return Refuse(471);
        // Losses do not rule out a time analysis; the user decides, and No ends the run.
        return !survey.lossy || dialogs_.Question(base::LoadStr(76));
    }
    // Needed although the survey sets timeOnly: sweep and fdat generators choose a frequency
    // keyword without looking at that flag.
    if (survey.nonLinear)
        return Refuse(49);
    // The repetition frequency starts at 1e17, so a value below 1e16 means that the scan found a
    // repeating generator.
    if (request.ComputeEquivalent &&
        (scan.CosCount + scan.DcCount > 0 || scan.MinRepetitionFrequency < 1e16))
        return Refuse(486);
    return true;
}

bool SystemRun::ChooseResultFile(const RunRequest& request) {
    // The result file beside the project; a file there that is not a result is
    // the user's: ask first. The working folder's is the program's own.
    std::error_code ec;
    // An unsaved project, or one whose file is gone, puts its result in the working folder.
    // Otherwise only the extension changes: "plant.abc" gives "plant.mat".
    const bool besideProject = !env_.ProjectFile.empty() && fs::exists(env_.ProjectFile, ec);
    ResultFile = besideProject ? fs::path(env_.ProjectFile).replace_extension(".mat")
                               : env_.WorkFolder / "result.mat";
    // The wire solver's currents under the same name are copied below, not lost.
    const bool solverInput =
        request.AfterWireSolver && fs::equivalent(ResultFile, env_.SolverResultFile, ec);
    // The question comes last, so it is asked only for an existing file beside the project that is
    // neither the solver's input nor of type 5.
    return !besideProject || solverInput || !fs::exists(ResultFile, ec) ||
           mattyp::mlfMattyp(ResultFile) == 5 ||
           dialogs_.Question("The file " + ResultFile.string() +
                             " is not a result file. Replace it?");
}

bool SystemRun::FillRun(const RunRequest& request, const std::string& keyword,
                        const std::string& data, NetworkRun& run) {
    // The wire-solver results are read from a copy the core may update.
    if (request.AfterWireSolver) {
        std::error_code ec;
        // The copy also keeps the currents available when ResultFile is the solver's own file,
        // which Compute deletes before the core starts.
        run.MoMResultFile = (env_.WorkFolder / "wiresolver_input.mat").string();
        fs::copy_file(env_.SolverResultFile, run.MoMResultFile,
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            dialogs_.Error(env_.SolverResultFile.string() + ": " + ec.message());
            return false;
        }
        run.MoMExcitationLine = !env_.SolverExcitation.empty()
                                    ? env_.SolverExcitation
                                    : "14 1 " + base::FloatToStr(env_.SolverStart) + " " +
                                          base::FloatToStr(env_.SolverStop) + " " +
                                          std::to_string(env_.SolverCount) + " 0 0";
    }
    run.LanguageLine = env_.LanguageLine;
    run.AnalysisLine = keyword;
    run.AnalysisData = data;
    run.PointZone = request.Zone;
    run.PointUnit = request.Unit;
    run.PointPort = request.Port;
    run.PointJunction = request.Junction;
    run.PointInside = request.Inside;
    run.PointLabel = request.PointLabel;
    run.PointName = request.PointName;
    run.MultiPointMode = request.MultiPoint;
    run.TestGenMode = request.FromTestGenerator;
    run.DiffVoltMode = request.DiffVoltage;
    run.DiffVolts = request.DiffVolts;
    run.Points = request.Points;
    run.EquivalentMode = request.ComputeEquivalent;
    run.DoNotInclPort = request.DoNotInclPort;
    run.MoMMode = request.AfterWireSolver;
    run.FDTDMode = request.FdtdCables;
    return true;
}

bool SystemRun::WriteNetwork(NetworkRun& run) {
    std::error_code ec;
    // With the old file removed, the existence test after writing shows that this run produced the
    // network file.
    fs::remove(NetworkFile(), ec);
    RefreshPortFilterCounts(model_);
    NetworkWriter writer(model_);
    if (!writer.WriteNetworkFile(NetworkFile(), run) || !fs::exists(NetworkFile(), ec)) {
        dialogs_.ErrorList(writer.Numbers.ErrorMemo);
        return false;
    }
    // The writer can succeed and still leave entries in its list. These are shown as warnings,
    // which the user may accept or use to stop the run.
    if (env_.ShowUnconWarn && !writer.Numbers.ErrorMemo.empty() &&
        !dialogs_.WarningList(writer.Numbers.ErrorMemo))
        return false;
    Names = writer.Names;
    return true;
}

// Deletes the old results, lets the core write to a temporary file, stamps that file and then
// moves it into place. A failure after the deletion therefore leaves no earlier result to fall
// back on.
bool SystemRun::Compute(bool stamp) {
    // An older run's curves must never be shown for this one.
    std::error_code ec;
    fs::remove(ResultFile, ec);
    for (const char* name : ResultTextFiles)
        fs::remove(env_.WorkFolder / name, ec);
    // The run saves its result in many steps; written aside, a run cut short
    // (a full disk) leaves nothing of it where it would be plotted.
    const base::HeldTemporaryFile aside(ResultFile.string() + ".tmp");
    // The check for an empty path keeps the loop finite, because searching for an empty string
    // succeeds every time.
    const auto notKept = [&](std::string why) {
        // The steps name the file they wrote: the user knows it by its own name.
        for (std::size_t at; !aside.Path().empty() &&
                             (at = why.find(aside.Path().string())) != std::string::npos;)
            why.replace(at, aside.Path().string().size(), ResultFile.string());
        dialogs_.Error(why + "\n" + base::Msg(926) + ResultFile.string());
        return false;
    };
    if (aside.Path().empty())
        return notKept(ResultFile.string() + ": " + aside.Error());
    try {
        if (!model_.BinFolder.empty())
            (void)model_.SaveBackupProject();
        core_.Compute(NetworkFile(), aside.Path());
        // If the size cannot be read, file_size returns the largest value rather than 0, so a
        // missing file does not leave by this exit.
        if (fs::file_size(aside.Path(), ec) == 0)
            return true; // a run that has no result file (an equivalent)
        // Stamping comes before the replacement, so a result that cannot be stamped never appears
        // under ResultFile.
        if (stamp)
            presentation_.Stamp(aside.Path(), Names);
    } catch (const matrix::ModuleError& e) {
        // A message that names the temporary file concerns the saving of the result, so it is
        // reworded with the user's file name; other core messages are shown unchanged.
        const std::string what = e.what();
        if (what.find(aside.Path().string()) != std::string::npos)
            return notKept(what);
        dialogs_.Error(what);
        return false;
    } catch (const std::exception&) {
        // Nothing of a run that failed this way is presented.
        dialogs_.Error(base::LoadStr(8));
        return false;
    }
    // An empty text means the replacement succeeded. If it failed after stamping, the presentation
    // must drop what it kept for Present.
    if (const std::string why = base::ReplaceWithTemporary(aside.Path(), ResultFile); !why.empty()) {
        if (stamp)
            presentation_.Abandon();
        return notKept(ResultFile.string() + ": " + why);
    }
    return true;
}

} // namespace analysis
