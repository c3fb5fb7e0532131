/*
 * Turns the lines of a circuit into the one analysis line for its computation. ChooseAnalysis
 * surveys the excitation once and gives the counts to a Chooser, whose entry method for the
 * command first refuses mixes that cannot run. It then either fixes the analysis from the counts
 * or asks through the dialogs. Data from FDAT generators has the last word and replaces a line
 * chosen before it.
 */
#include "circuit/run/Choice.h"

#include "circuit/schematic/Lines.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

namespace circuitrun {

ExcitationSurvey SurveyExcitation(const std::vector<std::string>& lines,
                                  const analysis::GeneratorFileQueries& files) {
    // The editor proposes its time span from the generators alone: a switch's
    // action time and an FDAT file's length (frequency data, no time axis
    // here) widen the system's proposal, not this one.
    std::vector<std::string> generators;
    for (const std::string& line : lines) {
        const std::string_view t = schematic::TrimLine(line);
        if (t.empty() || t[0] != 'S')
            generators.push_back(line);
    }
    analysis::GeneratorFileQueries queries = files;
    // `queries` is a copy, so only this survey sees the length 0; the caller's other queries are
    // used as they are.
    queries.EquivalentMaxTime = [](const std::string&) { return 0.0; };
    analysis::GeneratorScan scan;
    analysis::ScanCircuitGenerators(generators, scan, queries);
    ExcitationSurvey s;
    s.ActiveCount = scan.GeneratorCount;
    s.InitialCount = scan.InitialCount;
    s.CosCount = scan.CosCount;
    s.DcCount = scan.DcCount;
    s.SsinCount = scan.SweepCount;
    s.FdatCount = scan.FdatCount;
    s.SsinStart = scan.SweepMinFrequency;
    s.SsinStop = scan.SweepMaxFrequency;
    s.TimeSpan = scan.TimeWindow;
    return s;
}

// Only the first character after trimming counts, and only as a capital letter.
bool HasNonlinearParts(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string_view t = schematic::TrimLine(line);
        if (!t.empty() && (t[0] == 'D' || t[0] == 'S'))
            return true;
    }
    return false;
}

// A line without numbers is the bare keyword: {"flist", {}} gives "flist".
std::string LineText(const AnalysisLine& line) {
    std::string text = line.keyword;
    for (double v : line.numbers)
        text += " " + base::FloatToStr(v);
    return text;
}

namespace {

// Holds references to the survey and the dialogs, so both must outlive it; ChooseAnalysis keeps
// them for the length of the call.
class Chooser {
public:
    Chooser(const ExcitationSurvey& s, bool nonlinear, analysis::RunDialogs& dialogs)
        : s_(s), nonlinear_(nonlinear), dialogs_(dialogs) {}

    // Returns false so that a check can show its message and end in one statement.
    bool Fail(int message) {
        dialogs_.Error(base::Msg(message));
        return false;
    }
    // Compares counts, so it also holds when nothing is active (0 == 0). Callers must rule that
    // case out first. Two COS and one DC out of three active give true; a pulse as a fourth gives
    // false.
    bool OnlySteady() const {
        return s_.DcCount == s_.ActiveCount || s_.CosCount + s_.DcCount == s_.ActiveCount;
    }
    bool OnlySweepAndData() const { return s_.SsinCount + s_.FdatCount == s_.ActiveCount; }

    // No excitation, and the mixes the module refuses, before anything is
    // asked; `charges` whether charged capacitors and inductors excite.
    bool Runnable(bool charges) {
        if (s_.ActiveCount == 0 && (!charges || s_.InitialCount == 0))
            return Fail(739);
        // Sweeps and FDAT generators may be mixed with each other but with no other kind: one SSIN
        // and one pulse give 1 + 0 against 2 and are refused. With both kinds present beside a
        // third, the sweep's message comes first.
        if (s_.SsinCount > 0 && !OnlySweepAndData())
            return Fail(751);
        if (s_.FdatCount > 0 && !OnlySweepAndData())
            return Fail(817);
        return true;
    }

    // The time-points dialog; a nonlinear circuit gets the time domain only.
    bool AskTimePoints(std::optional<AnalysisLine>& line) {
        const analysis::SamplingChoice c =
            dialogs_.Sampling(true, !nonlinear_, true, 512, s_.TimeSpan, 0);
        if (!c.Ok)
            return false;
        if (c.TimeDomain || nonlinear_) {
            line = AnalysisLine{"tid", {c.TotalTime, double(c.Points)}};
        } else {
            // N points over the time T lie T / (N - 1) apart, and half the sampling rate is the
            // highest frequency they can show. With N = 512 and T = 1 that is 511 * 0.5 = 255.5,
            // on 512 / 2 + 1 = 257 frequencies from 0.
            const double F = (c.Points - 1) * 0.5 / c.TotalTime;
            line = AnalysisLine{"flin", {0, F, double(c.Points / 2 + 1)}};
        }
        return true;
    }

    bool AskFrequencies(double start, double stop, std::optional<AnalysisLine>& line) {
        const analysis::FrequencyChoice c = dialogs_.Frequencies(512, start, stop, 0);
        if (!c.Ok)
            return false;
        switch (c.Spacing) {
        case analysis::FrequencyChoice::List: {
            // Words that do not read as numbers are left out: "50 x 60" gives 50 and 60.
            AnalysisLine l{"flist", {}};
            for (const std::string_view word : base::SplitFields(
                     c.ListText, {.separators = base::FieldRules::Separators::Blanks}))
                if (const std::optional<double> f = base::ParseDouble(word))
                    l.numbers.push_back(*f);
            line = l;
            break;
        }
        case analysis::FrequencyChoice::Linear:
        case analysis::FrequencyChoice::Logarithmic:
            line = AnalysisLine{c.Spacing == analysis::FrequencyChoice::Linear ? "flin" : "flog",
                                {c.Start, c.Stop, double(c.Count)}};
            break;
        }
        return true;
    }

    // Must run last, since it overwrites the line. In Time and Frequency a dialog may have come
    // before it, and a cancel there still ends the choice.
    void FrequencyData(std::optional<AnalysisLine>& line) const {
        if (OnlySweepAndData() && s_.FdatCount > 0)
            line = AnalysisLine{"fdat", {}};
    }

    // For an uncharged circuit the three cases exclude each other, because Runnable has ruled out
    // zero active generators; so at most one dialog is shown. Charged capacitors or inductors skip
    // all three and lead to the time points, whatever the generators are.
    std::optional<AnalysisLine> Compute() {
        if (!Runnable(true))
            return std::nullopt;
        std::optional<AnalysisLine> line;
        const bool uncharged = s_.InitialCount == 0;
        // AskTimePoints stands last in the condition so that its dialog opens only when all the
        // counts call for it.
        if (s_.DcCount != s_.ActiveCount && s_.CosCount + s_.DcCount != s_.ActiveCount &&
            !OnlySweepAndData() && uncharged && !AskTimePoints(line))
            return std::nullopt;
        if (OnlySteady() && uncharged) {
            // The module computes a steady state of linear circuits only.
            if (nonlinear_) {
                if (!AskTimePoints(line))
                    return std::nullopt;
            } else {
                line = AnalysisLine{"flist", {}};
            }
        }
        if (s_.SsinCount == s_.ActiveCount && uncharged) {
            if (nonlinear_) {
                Fail(815);
                return std::nullopt;
            }
            if (!AskFrequencies(s_.SsinStart, s_.SsinStop, line))
                return std::nullopt;
        }
        if (!uncharged && !AskTimePoints(line))
            return std::nullopt;
        FrequencyData(line);
        return line;
    }

    // Unlike Compute, this asks for time points with sweep generators too.
    std::optional<AnalysisLine> Time() {
        if (!Runnable(true))
            return std::nullopt;
        std::optional<AnalysisLine> line;
        // Charges alone excite only a time run; a steady state of a circuit
        // with diodes or switches is none the module computes.
        if (OnlySteady() && s_.ActiveCount > 0 && !nonlinear_)
            line = AnalysisLine{"flist", {}};
        else if (!AskTimePoints(line))
            return std::nullopt;
        FrequencyData(line);
        return line;
    }

    // Charges do not count as excitation here, so OnlySteady is never reached with zero active
    // generators. The proposed stop frequency is 256 / TimeSpan, 256000 for a span of 0.001;
    // without a span it is 0, which avoids dividing by zero.
    std::optional<AnalysisLine> Frequency() {
        if (!Runnable(false))
            return std::nullopt;
        std::optional<AnalysisLine> line;
        if (OnlySteady())
            line = AnalysisLine{"flist", {}};
        else if (!AskFrequencies(0, s_.TimeSpan > 0 ? 256 / s_.TimeSpan : 0, line))
            return std::nullopt;
        FrequencyData(line);
        return line;
    }

private:
    const ExcitationSurvey& s_;
    bool nonlinear_;
    analysis::RunDialogs& dialogs_;
};

} // namespace

std::optional<AnalysisLine> ChooseAnalysis(Command command, const std::vector<std::string>& lines,
                                           size_t pointCount, analysis::RunDialogs& dialogs,
                                           const analysis::GeneratorFileQueries& files) {
    // Comes before the survey, so a circuit without chosen points gets this message even if a
    // generator value would make the survey throw.
    if (pointCount == 0) {
        dialogs.Error(base::Msg(700));
        return std::nullopt;
    }
    const ExcitationSurvey s = SurveyExcitation(lines, files);
    Chooser chooser(s, HasNonlinearParts(lines), dialogs);
    switch (command) {
    case Command::Compute:
        return chooser.Compute();
    case Command::Time:
        return chooser.Time();
    case Command::Frequency:
        return chooser.Frequency();
    }
    return std::nullopt;
}

} // namespace circuitrun
