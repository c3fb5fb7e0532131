// The module body: read, build the axis, solve, write the three result files.
#include "circuit/somnaber/Circuit.h"
#include "circuit/somnaber/Solve.h"
#include "circuit/somnaber/Sources.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace somnaber {

namespace {

// Carries one circuit computation from the input file to a MAT result file and, for frequency
// analyses, text tables. Both entry points end in Run, which reads the circuit, builds the time or
// frequency axis, sorts the sources into classes against that axis and then picks the solvers. DC
// and sine sources of a linear circuit are solved apart and combined with the rest by
// superposition. The MAT file is first written with the axis and empty placeholders, and later
// steps update it, so that order matters. InitializeModule_somnaber has to be called before a run
// is accepted.
constexpr double kTwoPiCircuit = 6.283185307179586;
// Results larger than this many numbers are refused before allocating.
constexpr double kMaxResultNumbers = 2e8;
// Shared by the module calls below; Run refuses to work while it is false.
bool gInitialised = false;

using cd = std::complex<double>;

// Right-aligns five significant digits in 13 characters: 1234.56 becomes 1.2346e+03, ten
// characters after three blanks. Even a negative value with a three-digit exponent takes only 12,
// so a blank always separates neighbouring fields.
std::string E13(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, base::WithinRangeWhenRounded(v, 5),
                           std::chars_format::scientific, 4);
    std::string s(buf, r.ptr);
    return s.size() < 13 ? std::string(13 - s.size(), ' ') + s : s;
}

// Same width as E13, so counts line up with the numeric columns. A number of more than 13
// characters is kept whole rather than cut.
std::string I13(long long v) {
    const std::string s = std::to_string(v);
    return s.size() < 13 ? std::string(13 - s.size(), ' ') + s : s;
}

// Rows of frequency, then Re and Im of every point; a line end before each row but the first.
void AppendRows(std::string& text, const Eigen::VectorXd& f, const Eigen::MatrixXcd& X, bool breakFirst) {
    for (Index k = 0; k < X.rows(); ++k) {
        if (breakFirst || k > 0)
            text += '\n';
        // With p points a row holds 1 + 2·p fields of 13 characters. No line end follows the last
        // row, which lets a caller append another block with breakFirst set.
        text += E13(f(k));
        for (Index p = 0; p < X.cols(); ++p)
            text += E13(X(k, p).real()) + E13(X(k, p).imag());
    }
}

// WriteFileAtomic hands back a reason for failure, empty on success; a reason is appended to the
// message in the circuit's language and stops the run.
void WriteText(bool sv, const std::filesystem::path& path, const std::string& text) {
    const std::string why = base::WriteFileAtomic(path, text);
    if (!why.empty())
        matrix::mlfError(SvEn(sv, "Resultatfilen " + path.string() + " kan inte skrivas: ",
                              "The result file " + path.string() + " cannot be written: ") +
                         why);
}

// The four file names of a run; a name left out by a call by argument list is absent.
struct Arguments {
    std::optional<std::filesystem::path> filin, filut, filuttrans, filutperm;
};

// An argument the run has come to need: absent, it stops the run as any unset value would.
const std::filesystem::path& Need(const std::optional<std::filesystem::path>& value, std::string_view name) {
    // The check is made at the point of use, not at the start, so a run that produces no periodic
    // table can leave out filutperm without error.
    if (!value)
        matrix::UndefinedValue(name);
    return *value;
}

// An empty vector becomes a default MatValue, the same value AxisVariables uses for variables that
// are not computed.
matrix::MatValue Column(const Eigen::VectorXd& v) {
    return v.size() == 0 ? matrix::MatValue() : matrix::MatValue::Double(v);
}
matrix::MatValue Complex(const Eigen::MatrixXcd& m) {
    return m.size() == 0 ? matrix::MatValue() : matrix::MatValue::Complex(m);
}

// Called after each solve and before its result is stored. NaN counts as not finite too; `what`
// arrives already in the circuit's language.
void CheckFinite(const Circuit& c, bool finite, const std::string& what) {
    if (!finite)
        matrix::mlfError(SvEn(c.swedish, "Resultatet av " + what + " är inte ändligt",
                              "The result of the " + what + " is not finite"));
}

} // namespace

void InitializeModule_somnaber() {
    gInitialised = true;
}

void TerminateModule_somnaber() {
    gInitialised = false;
}

namespace {

// Callers go on to index, divide or dereference right after their checks, relying on this never
// returning.
[[noreturn]] void Refuse(const Circuit& c, const std::string& sv, const std::string& en) {
    matrix::mlfError(SvEn(c.swedish, sv, en));
}

// A count of axis points: a whole number from 1, its result within bounds.
Index AxisCount(const Circuit& c, double v, const std::string& what) {
    // The bound is tested in double before the cast to Index, so an enormous or infinite count
    // cannot overflow it; the negated comparison also catches NaN. With 10 points at most 2e7 axis
    // values pass. A circuit without points is counted as having one, so its axis is bounded too.
    const Index p = Index(c.points.size());
    if (!(v >= 1) || v != std::floor(v) || v * double(std::max<Index>(p, 1)) > kMaxResultNumbers)
        Refuse(c, "Antalet " + what + " " + base::FormatG(v) + " är inte giltigt",
               "The number of " + what + " " + base::FormatG(v) + " is not valid");
    return Index(v);
}

// The axis of the analysis: times, or frequencies with jω; df the frequency
// step (or 1/duration) that tells a repetitive source from a single transient.
struct Axis {
    // Only one of t and f is filled: t for a time analysis, f together with jw for the others.
    Eigen::VectorXd t, f;
    Eigen::VectorXcd jw;
    // Unset when the axis has a single frequency; Classify and Run treat that case separately.
    std::optional<double> df;
    // Set for a data-file axis, or when some source has data[0] equal to 14.
    bool Svep = false;
};

// numbers[0] is the duration and numbers[1] the count of times, both ends included. A duration of
// 2 with 5 points gives a step of 0.5 and the times 0, 0.5, 1, 1.5 and 2. Fewer than two points
// would make the step a division by zero.
void TimeAxis(const Circuit& c, Axis& a) {
    const std::vector<double>& frad = c.analysis.numbers;
    const Index nt = AxisCount(c, frad[1], SvEn(c.swedish, "tidpunkter", "time points"));
    if (nt < 2 || !(frad[0] > 0) || !std::isfinite(frad[0]))
        Refuse(c, "Tidsanalysen behöver en tid över 0 och minst 2 tidpunkter",
               "A time analysis needs a time above 0 and at least 2 time points");
    const double dt = frad[0] / double(nt - 1);
    a.t.resize(nt);
    for (Index k = 0; k < nt; ++k)
        a.t(k) = double(k) * dt;
    // The last time is the duration, so df is the rate at which exactly one period fills the run:
    // 0.5 Hz for a duration of 2.
    a.df = 1 / a.t(nt - 1);
}

// The first data-file source gives the frequencies and its values as they
// stand; other data files are interpolated onto them.
void FileAxis(Circuit& c, Axis& a) {
    // Voltage sources are searched before current sources, so a voltage source wins when both
    // lists hold a match.
    Source* first = nullptr;
    for (auto* list : {&c.V, &c.I})
        for (Source& s : *list)
            if (!first && s.data[0] == 16)
                first = &s;
    if (!first)
        Refuse(c, "En \"fdat\"-analys behöver en FDAT-generator",
               "An \"fdat\" analysis needs an FDAT generator");
    // Marks the source in the circuit itself, which is why the circuit is passed as non-const here
    // and in BuildAxis.
    first->data[2] = 1;
    // data[5] is a 1-based position in filnamn; at() throws if it falls outside the list.
    a.f = FileFrequencies(c, c.filnamn.at(size_t(first->data[5]) - 1));
    if (!a.f.allFinite() || (a.f.array() < 0).any() || a.f.size() == 0)
        Refuse(c, "Frekvensdatafilen har inga giltiga frekvenser",
               "The frequency data file holds no valid frequencies");
    // Called for its size check alone; the count is already known from the file.
    AxisCount(c, double(a.f.size()), SvEn(c.swedish, "frekvenser", "frequencies"));
    a.Svep = true;
}

// Frequencies stepped linearly or logarithmically between two limits.
void SweepAxis(const Circuit& c, Axis& a) {
    // numbers[0] and numbers[1] are the limits and numbers[2] the count. The limits may come in
    // falling order, which gives a falling axis. Zero is allowed for linear steps but not for
    // logarithmic ones, where its logarithm would be infinite.
    const std::vector<double>& frad = c.analysis.numbers;
    const Index nf = AxisCount(c, frad[2], SvEn(c.swedish, "frekvenser", "frequencies"));
    const bool log = c.analysis.kind == AnalysisKind::Flog;
    if (!std::isfinite(frad[0]) || !std::isfinite(frad[1]) || frad[0] < 0 || frad[1] < 0 ||
        (log && (frad[0] <= 0 || frad[1] <= 0)))
        Refuse(c,
               "Frekvensområdet " + base::FormatG(frad[0]) + " – " + base::FormatG(frad[1]) +
                   " Hz är inte giltigt" + (log ? " för logaritmisk stegning" : ""),
               "The frequency range " + base::FormatG(frad[0]) + " – " + base::FormatG(frad[1]) +
                   " Hz is not valid" + (log ? " for logarithmic stepping" : ""));
    a.f.resize(nf);
    for (Index k = 0; k < nf; ++k) {
        // s runs from 0 to 1 over the sweep; a single frequency takes s = 0, the first limit,
        // instead of 0/0. From 10 to 1000 in three points, logarithmic steps give 10, 100 and
        // 1000, linear ones 10, 505 and 1000.
        const double s = nf == 1 ? 0.0 : double(k) / double(nf - 1);
        a.f(k) = log ? std::pow(10.0, std::log10(frad[0]) +
                                          s * (std::log10(frad[1]) - std::log10(frad[0])))
                     : frad[0] + s * (frad[1] - frad[0]);
    }
}

Axis BuildAxis(Circuit& c) {
    Axis a;
    switch (c.analysis.kind) {
    case AnalysisKind::Tid:
        TimeAxis(c, a);
        break;
    case AnalysisKind::Flist: {
        const std::vector<double>& frad = c.analysis.numbers;
        // The listed frequencies are copied in the order given, without sorting or removing
        // duplicates.
        a.f = Eigen::Map<const Eigen::VectorXd>(frad.data(), Index(frad.size()));
        if (!a.f.allFinite() || (a.f.array() < 0).any())
            Refuse(c, "Frekvenslistan har ett ogiltigt värde",
                   "The frequency list holds an invalid value");
        break;
    }
    case AnalysisKind::Fdat:
        FileAxis(c, a);
        break;
    case AnalysisKind::Flin:
    case AnalysisKind::Flog:
        SweepAxis(c, a);
        break;
    }
    if (c.analysis.kind != AnalysisKind::Tid) {
        const cd j2pi(0, kTwoPiCircuit);
        a.jw = j2pi * a.f.cast<cd>();
        // A linear sweep from 0 gets a tiny first jω instead of exactly 0: with f = 0, 50, … the
        // first solve is at 5e-5 Hz. Only jw is changed; f keeps its 0.
        if (c.analysis.kind == AnalysisKind::Flin && a.f.size() > 1 && a.f(0) == 0)
            a.jw(0) = 1e-6 * a.jw(1);
        if (a.f.size() > 1)
            a.df = a.f(1);
    }
    // A single such source in either list is enough; a flag already set by FileAxis stays set.
    for (const auto* list : {&c.V, &c.I})
        for (const Source& s : *list)
            a.Svep = a.Svep || s.data[0] == 14;
    return a;
}

// The result file's first variables: the axis, the others empty until written.
matrix::MatVariables AxisVariables(const Circuit& c, const Axis& a) {
    const Index p = Index(c.points.size());
    return matrix::MatVariables{
        {"typ", matrix::MatValue::Text("Kretsberäkning")},
        {"Svep", matrix::MatValue::Logical(Eigen::Matrix<double, 1, 1>(a.Svep ? 1.0 : 0.0))},
        {"f", Column(a.f)},
        {"VIf", matrix::MatValue()},
        {"fsinus", matrix::MatValue()},
        {"VIsinus", matrix::MatValue()},
        {"fper", matrix::MatValue()},
        {"VIper", matrix::MatValue()},
        {"t", Column(a.t)},
        {"vilog", p == 0 ? matrix::MatValue() : matrix::MatValue::Double([&] {
             // One number per point, in the order of c.points: 1 where the point is marked as a
             // voltage, 0 otherwise. The lambda runs only when there are points.
             Eigen::VectorXd v(p);
             for (Index k = 0; k < p; ++k)
                 v(k) = c.points[size_t(k)].voltage ? 1 : 0;
             return v;
         }())},
        {"Nodnamn", matrix::MatValue()},
        {"TimeName", matrix::MatValue()}};
}

// Which sources are DC, sine or repetitive, voltage sources (V) and current
// sources (I) apart.
struct SourceClasses {
    // Each vector runs parallel to c.V or c.I, one entry per source. A source with false in all
    // three of its vectors is a single transient.
    std::vector<bool> VDC, Vsin, Vrep, IDC, Isin, Irep;
    bool steadyNeeded = false; // some DC or sine source
    bool repeated = false;     // some repetitive source
};

// A source repeating no faster than df is a single transient.
void Classify(std::vector<Source>& list, const std::optional<double>& df, std::vector<bool>& dcf,
              std::vector<bool>& sinf, std::vector<bool>& rep) {
    for (Source& s : list) {
        // The rate in data[6] is cleared in the source itself when it does not exceed df, so the
        // later steps see a single transient. With df = 50, a source at 50 Hz becomes single while
        // one at 100 Hz stays repetitive. Without df the rate is kept, so that Run can see the
        // repetitive source and refuse the analysis.
        if (s.data[6] != 0 && (!df || *df >= s.data[6]))
            s.data[6] = df ? 0 : s.data[6];
        // A source with data[0] equal to 9 is a sine only while data[2] is nonzero; at 0 it is
        // handled as DC.
        const bool isDc = s.data[0] == 13 || (s.data[0] == 9 && s.data[2] == 0);
        const bool isSin = s.data[0] == 9 && s.data[2] != 0;
        dcf.push_back(isDc);
        sinf.push_back(isSin);
        // DC and sine take precedence over a repetition rate, so no source lands in two classes
        // and is added twice.
        rep.push_back(!isDc && !isSin && s.data[6] != 0);
    }
}

// Needs the df from BuildAxis and must come before the solves, since it may clear repetition rates
// in c.
SourceClasses ClassifySources(Circuit& c, const std::optional<double>& df) {
    SourceClasses sc;
    Classify(c.V, df, sc.VDC, sc.Vsin, sc.Vrep);
    Classify(c.I, df, sc.IDC, sc.Isin, sc.Irep);
    auto any = [](const std::vector<bool>& v) {
        return std::find(v.begin(), v.end(), true) != v.end();
    };
    sc.steadyNeeded = any(sc.VDC) || any(sc.IDC) || any(sc.Vsin) || any(sc.Isin);
    sc.repeated = any(sc.Vrep) || any(sc.Irep);
    return sc;
}

// The DC and sine solution, ascending in frequency, rows of one frequency summed.
SteadyState SteadySolution(const Circuit& c, const SourceClasses& sc) {
    const Index p = Index(c.points.size());
    SteadyState st = berDCsin(c, sc.VDC, sc.IDC, sc.Vsin, sc.Isin);
    std::vector<Index> order(size_t(st.f.size()));
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = Index(k);
    // Sorts row numbers rather than the rows, bringing equal frequencies together for the loop
    // below and 0 Hz to the front, where WriteTimeRun looks for it.
    std::stable_sort(order.begin(), order.end(),
                     [&](Index a, Index b) { return st.f(a) < st.f(b); });
    std::vector<double> fs;
    std::vector<Eigen::RowVectorXcd> rows;
    // Without point columns there are no rows to add (a row of an empty
    // matrix points at nothing).
    for (Index k : order) {
        // Frequencies are compared exactly, so only identical values merge. Rows at 50, 0 and 50
        // Hz become two: 0, then 50 holding the sum of both.
        if (fs.empty() || fs.back() != st.f(k)) {
            fs.push_back(st.f(k));
            rows.push_back(Eigen::RowVectorXcd::Zero(p));
        }
        if (p > 0)
            rows.back() += st.X.row(k);
    }
    // st.f and st.X may be replaced only now: the loop above still reads them, and resize does not
    // keep the old contents. The sums live in rows, separate from st.X.
    st.f = Eigen::Map<Eigen::VectorXd>(fs.data(), Index(fs.size()));
    st.X.resize(Index(rows.size()), p);
    for (size_t k = 0; k < rows.size() && p > 0; ++k)
        st.X.row(Index(k)) = rows[k];
    CheckFinite(c, st.X.allFinite(),
                SvEn(c.swedish, "DC- och sinuslösningen", "DC and sine solution"));
    return st;
}

// Time stepping of the sources the steady solution leaves out, that
// solution added at every time.
void WriteTimeRun(const Circuit& c, const Axis& a, const SourceClasses& sc, bool steady,
                  const SteadyState& st, const std::filesystem::path& filut) {
    const Index p = Index(c.points.size());
    // With a steady solution the DC and sine sources are left out of the stepping, since they are
    // added back below and would otherwise count twice. Without one, as for a circuit with diodes
    // or switches, every source is stepped.
    std::vector<Index> Vgen, Igen;
    for (size_t s = 0; s < c.V.size(); ++s)
        if (!steady || (!sc.VDC[s] && !sc.Vsin[s]))
            Vgen.push_back(Index(s));
    for (size_t s = 0; s < c.I.size(); ++s)
        if (!steady || (!sc.IDC[s] && !sc.Isin[s]))
            Igen.push_back(Index(s));
    const Index nt = a.t.size();
    // Must match the step of TimeAxis, or the steady part would be added at other times than those
    // stepped.
    const double dt = c.analysis.numbers[0] / double(nt - 1);
    Eigen::MatrixXd VIt = TBer(c, dt, nt, Vgen, Igen);
    if (steady && p > 0) {
        Index first = 0;
        // The frequencies are ascending and distinct, so only row 0 can be DC. It is added as a
        // constant to every time, and the sine loop then starts after it.
        if (st.f.size() > 0 && st.f(0) == 0) {
            VIt.rowwise() += st.X.row(0).real();
            first = 1;
        }
        for (Index r = first; r < st.f.size(); ++r) {
            // Each product of a time column and a point row fills a times × points matrix. A
            // phasor of −j has real part 0 and imaginary part −1 and so contributes +sin(ωt).
            const Eigen::ArrayXd wt = kTwoPiCircuit * st.f(r) * a.t.array();
            // Re{X·e^(jωt)} = Re·cos − Im·sin
            VIt += wt.cos().matrix() * st.X.row(r).real() - wt.sin().matrix() * st.X.row(r).imag();
        }
    }
    CheckFinite(c, VIt.allFinite(), SvEn(c.swedish, "tidsstegningen", "time stepping"));
    matrix::SaveMat(filut, {{"VIt", matrix::MatValue::Double(VIt)}}, matrix::MatSaveMode::Update);
}

// The single transients (and the initial values) over the frequency axis,
// when there are any.
void WriteFrequencyTransient(const Circuit& c, const Axis& a, const SourceClasses& sc,
                             const Arguments& args, const std::filesystem::path& filut) {
    // Collects the sources in none of the three classes, including those whose repetition rate
    // Classify cleared.
    std::vector<Index> transV, transI;
    for (size_t s = 0; s < c.V.size(); ++s)
        if (!sc.VDC[s] && !sc.Vsin[s] && !sc.Vrep[s])
            transV.push_back(Index(s));
    for (size_t s = 0; s < c.I.size(); ++s)
        if (!sc.IDC[s] && !sc.Isin[s] && !sc.Irep[s])
            transI.push_back(Index(s));
    // Nonzero initial values alone are enough for a solve. On this early return VIf stays empty
    // and filuttrans is not asked for.
    if (transV.empty() && transI.empty() && !(c.init.array() != 0).any())
        return;
    const Eigen::MatrixXcd VIf = FrequencyTransient(c, a.jw, transV, transI);
    CheckFinite(c, VIf.allFinite(), SvEn(c.swedish, "frekvenssvepet", "frequency sweep"));
    std::string text;
    // The printed frequencies come from jw, not f, so a linear sweep from 0 shows the small
    // frequency actually solved in its first row.
    AppendRows(text, a.jw.imag() / kTwoPiCircuit, VIf, false);
    WriteText(c.swedish, Need(args.filuttrans, "filuttrans"), text);
    matrix::SaveMat(filut, {{"VIf", Complex(VIf)}}, matrix::MatSaveMode::Update);
}

// The periodic part: the steady state, then one block per repetition
// frequency (ascending) at its harmonics 0, fr, 2·fr, …
void WritePeriodic(const Circuit& c, const Axis& a, const SourceClasses& sc, const SteadyState& st,
                   const std::filesystem::path& filutperm, const std::filesystem::path& filut) {
    const Index p = Index(c.points.size());
    std::vector<double> fper;
    // The address of the list tells which class vector belongs to it.
    for (const auto* list : {&c.V, &c.I})
        for (size_t s = 0; s < list->size(); ++s)
            if ((list == &c.V ? sc.Vrep : sc.Irep)[s])
                fper.push_back((*list)[s].data[6]);
    // One entry per distinct rate: 100, 50 and 100 Hz become 50 and 100. Values are kept bit for
    // bit, so the equality tests below find every source of a rate.
    std::sort(fper.begin(), fper.end());
    fper.erase(std::unique(fper.begin(), fper.end()), fper.end());
    // The header is a single line of counts, first the steady rows and then the harmonics of each
    // rate, telling a reader where each block ends. It grows along with the rows, so the two are
    // joined only at the end.
    std::string header = I13(st.f.size()), rows;
    AppendRows(rows, st.f, st.X, true);
    std::vector<matrix::MatValue> VIper;
    const double nf = double(a.f.size());
    for (const double fr : fper) {
        // Takes enough harmonics to cover the frequency axis. With 101 frequencies, df = 10 and fr
        // = 100 this is ceil((199·10/100 + 1)/2 + 1) = ceil(11.45) = 12, that is 0 to 1100 Hz for
        // an axis up to 1000. df is set here because Run refuses repetitive sources on a shorter
        // axis than two frequencies.
        const double harmonics = std::ceil(((2 * (nf - 1) - 1) * *a.df / fr + 1) / 2 + 1);
        // Tested in double before the cast to Index. The first limit covers harmonics times
        // points, the second the 2·(harmonics − 1) samples of a period; writing them negated
        // refuses NaN as well.
        if (!(harmonics * double(std::max<Index>(p, 1)) <= kMaxResultNumbers) ||
            !(2 * (harmonics - 1) <= 1e8))
            Refuse(c,
                   "Repetitionsfrekvensen " + base::FormatG(fr) + " Hz ger för många övertoner (" +
                       base::FormatG(harmonics) + ")",
                   "The repetition frequency " + base::FormatG(fr) +
                       " Hz gives too many harmonics (" + base::FormatG(harmonics) + ")");
        const Index nfper = Index(harmonics);
        // Sources sharing a rate are solved together, so each block holds their combined response.
        std::vector<Index> Vr, Ir;
        for (size_t s = 0; s < c.V.size(); ++s)
            if (sc.Vrep[s] && c.V[s].data[6] == fr)
                Vr.push_back(Index(s));
        for (size_t s = 0; s < c.I.size(); ++s)
            if (sc.Irep[s] && c.I[s].data[6] == fr)
                Ir.push_back(Index(s));
        const Eigen::MatrixXcd X = PeriodicResponse(c, fr, nfper, Vr, Ir);
        CheckFinite(c, X.allFinite(),
                    SvEn(c.swedish, "den periodiska lösningen", "periodic solution"));
        header += I13(nfper);
        AppendRows(rows, Eigen::VectorXd::LinSpaced(nfper, 0, double(nfper - 1)) * fr, X, true);
        // Kept in step with fper, one cell per rate, because the blocks differ in their number of
        // rows.
        VIper.push_back(matrix::MatValue::Complex(X));
    }
    WriteText(c.swedish, filutperm, header + rows);
    // Without repetitive sources the text file still gets the steady block, while fper and VIper
    // keep their empty placeholders.
    if (!fper.empty())
        matrix::SaveMat(
            filut,
            {{"fper", Column(Eigen::Map<const Eigen::VectorXd>(fper.data(), Index(fper.size())))},
             {"VIper", matrix::MatValue::CellRow(std::move(VIper))}},
            matrix::MatSaveMode::Update);
}

void Run(const Arguments& args) {
    if (!gInitialised)
        matrix::mlfError("The circuit simulation module is not initialised");
    Circuit c = in2Yber(Need(args.filin, "filin"), 1e-9);
    const Axis axis = BuildAxis(c);
    const std::filesystem::path& filut = Need(args.filut, "filut");
    // Write mode starts the file with all its variables; the later saves use Update and replace
    // just their own. The refusals further down come after this, so a refused run leaves a file
    // with the axis and empty results.
    matrix::SaveMat(filut, AxisVariables(c, axis), matrix::MatSaveMode::Write);

    const SourceClasses sc = ClassifySources(c, axis.df);
    const bool timeRun = c.analysis.kind == AnalysisKind::Tid;
    // Adding separately solved parts is valid only for a linear circuit, one without entries in D
    // and S.
    const bool linear = c.D.empty() && c.S.empty();
    if (!timeRun && sc.repeated && axis.f.size() < 2)
        Refuse(c,
               "Repetitiva generatorer behöver minst två analysfrekvenser: frekvenssteget avgör "
               "antalet övertoner",
               "Repetitive generators need at least two analysis frequencies: the frequency step "
               "sets the number of harmonics");
    if (!timeRun && sc.steadyNeeded && !linear)
        Refuse(c,
               "En krets med dioder eller brytare och DC- eller sinusgeneratorer kan bara beräknas "
               "i tidsplanet",
               "A circuit with diodes or switches and DC or sine generators can only be computed "
               "in the time domain");

    // In a time run a nonlinear circuit with DC or sine sources gets steady = false and has them
    // stepped with the others; in a frequency run it was refused above.
    const bool steady = sc.steadyNeeded && linear;
    const SteadyState st = steady ? SteadySolution(c, sc) : SteadyState{};
    // A time run ends here: it writes no text tables and needs neither filuttrans nor filutperm.
    if (timeRun)
        return WriteTimeRun(c, axis, sc, steady, st, filut);
    // Saved even without a steady solution; Column and Complex then store empty values.
    matrix::SaveMat(filut, {{"fsinus", Column(st.f)}, {"VIsinus", Complex(st.X)}},
                    matrix::MatSaveMode::Update);
    WriteFrequencyTransient(c, axis, sc, args, filut);
    // filutperm is needed only when there is something periodic or steady to write.
    if (sc.steadyNeeded || sc.repeated)
        WritePeriodic(c, axis, sc, st, Need(args.filutperm, "filutperm"), filut);
}

} // namespace

// All four names count as given here, so Need does not stop a run started this way, even for an
// empty path.
void mlfSomnaber(const std::filesystem::path& filin, const std::filesystem::path& filut,
                 const std::filesystem::path& filuttrans, const std::filesystem::path& filutperm) {
    Run({filin, filut, filuttrans, filutperm});
}

void mlxSomnaber(int nlhs, std::span<matrix::MatValue> plhs, int nrhs,
                 std::span<const matrix::MatValue> prhs) {
    (void)plhs; // the module gives no outputs
    matrix::CheckArgumentCounts("somnaber", 1, nlhs, 0, nrhs, 4);
    Arguments args;
    // Positions in the argument list map to the fields through this table, whose order must match
    // names below. Arguments not passed leave their field unset until Need asks for it.
    std::optional<std::filesystem::path>* slots[] = {&args.filin, &args.filut, &args.filuttrans,
                                                     &args.filutperm};
    static const char* const names[] = {"filin", "filut", "filuttrans", "filutperm"};
    // A negative nrhs is raised to 0 before the conversion to size_t, where it would turn into a
    // huge count; the loop also stops at the end of prhs.
    for (size_t k = 0; k < size_t(std::max(nrhs, 0)) && k < prhs.size(); ++k) {
        // Text of several rows is refused because a name must be one line; an empty text passes.
        if (prhs[k].Kind() != matrix::MatKind::Char || prhs[k].Rows() > 1)
            matrix::mlfError(std::string("The argument ") + names[k] + " of somnaber must be a file name");
        *slots[k] = std::filesystem::path(prhs[k].Text());
    }
    Run(args);
}

// Lays out the lines in order: language, analysis with its numbers, components, points. Failure is
// returned as a text, empty on success, instead of raising an error as WriteText does.
std::string WriteComputationFile(const std::filesystem::path& path, const ComputationFile& file) {
    // Turns decimal commas into points, so 1,5 is written as 1.5. It replaces every comma in the
    // line, so a comma cannot serve as a separator there.
    auto commas = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '.');
        return s;
    };
    std::string text = file.swedish ? "SV\n" : "EN\n";
    std::string line = file.analysis;
    for (double v : file.numbers)
        line += " " + base::FloatToStr(v);
    text += commas(line) + "\n";
    for (const std::string& c : file.components)
        text += commas(c) + "\n";
    // Point lines are written unchanged, commas included.
    for (const std::string& p : file.points)
        text += p + "\n";
    return base::WriteFileAtomic(path, text);
}

} // namespace somnaber
