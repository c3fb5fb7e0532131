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

constexpr double kTwoPiCircuit = 6.283185307179586;
// Results larger than this many numbers are refused before allocating.
constexpr double kMaxResultNumbers = 2e8;
bool gInitialised = false;

using cd = std::complex<double>;

std::string E13(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 4);
    std::string s(buf, r.ptr);
    return s.size() < 13 ? std::string(13 - s.size(), ' ') + s : s;
}

std::string I13(long long v) {
    const std::string s = std::to_string(v);
    return s.size() < 13 ? std::string(13 - s.size(), ' ') + s : s;
}

// Rows of frequency, then Re and Im of every point; a line end before each row but the first.
void AppendRows(std::string& text, const Eigen::VectorXd& f, const Eigen::MatrixXcd& X, bool breakFirst) {
    for (Index k = 0; k < X.rows(); ++k) {
        if (breakFirst || k > 0)
            text += '\n';
        text += E13(f(k));
        for (Index p = 0; p < X.cols(); ++p)
            text += E13(X(k, p).real()) + E13(X(k, p).imag());
    }
}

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
    if (!value)
        matrix::UndefinedValue(name);
    return *value;
}

matrix::MatValue Column(const Eigen::VectorXd& v) {
    return v.size() == 0 ? matrix::MatValue() : matrix::MatValue::Double(v);
}
matrix::MatValue Complex(const Eigen::MatrixXcd& m) {
    return m.size() == 0 ? matrix::MatValue() : matrix::MatValue::Complex(m);
}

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

void Run(const Arguments& args) {
    if (!gInitialised)
        matrix::mlfError("The circuit simulation module is not initialised");
    Circuit c = in2Yber(Need(args.filin, "filin"), 1e-9);
    const bool sv = c.swedish;
    const std::vector<double>& frad = c.analysis.numbers;
    const Index p = Index(c.points.size());
    auto refuse = [&](const std::string& s, const std::string& e) {
        matrix::mlfError(SvEn(sv, s, e));
    };

    // The axis.
    Eigen::VectorXd t, f;
    Eigen::VectorXcd jw;
    std::optional<double> df;
    bool Svep = false;
    const cd j2pi(0, kTwoPiCircuit);
    auto count = [&](double v, const std::string& what) {
        if (!(v >= 1) || v != std::floor(v) || v * double(std::max<Index>(p, 1)) > kMaxResultNumbers)
            refuse("Antalet " + what + " " + base::FormatG(v) + " är inte giltigt",
                   "The number of " + what + " " + base::FormatG(v) + " is not valid");
        return Index(v);
    };
    switch (c.analysis.kind) {
    case AnalysisKind::Tid: {
        const Index nt = count(frad[1], SvEn(sv, "tidpunkter", "time points"));
        if (nt < 2 || !(frad[0] > 0) || !std::isfinite(frad[0]))
            refuse("Tidsanalysen behöver en tid över 0 och minst 2 tidpunkter",
                   "A time analysis needs a time above 0 and at least 2 time points");
        const double dt = frad[0] / double(nt - 1);
        t.resize(nt);
        for (Index k = 0; k < nt; ++k)
            t(k) = double(k) * dt;
        df = 1 / t(nt - 1);
        break;
    }
    case AnalysisKind::Flist:
        f = Eigen::Map<const Eigen::VectorXd>(frad.data(), Index(frad.size()));
        if (!f.allFinite() || (f.array() < 0).any())
            refuse("Frekvenslistan har ett ogiltigt värde", "The frequency list holds an invalid value");
        break;
    case AnalysisKind::Fdat: {
        // The first data-file source gives the frequencies and its values as
        // they stand; other data files are interpolated onto them.
        Source* first = nullptr;
        for (auto* list : {&c.V, &c.I})
            for (Source& s : *list)
                if (!first && s.data[0] == 16)
                    first = &s;
        if (!first)
            refuse("En \"fdat\"-analys behöver en FDAT-generator",
                   "An \"fdat\" analysis needs an FDAT generator");
        first->data[2] = 1;
        f = FileFrequencies(c, c.filnamn.at(size_t(first->data[5]) - 1));
        if (!f.allFinite() || (f.array() < 0).any() || f.size() == 0)
            refuse("Frekvensdatafilen har inga giltiga frekvenser", "The frequency data file holds no valid frequencies");
        count(double(f.size()), SvEn(sv, "frekvenser", "frequencies"));
        Svep = true;
        break;
    }
    case AnalysisKind::Flin:
    case AnalysisKind::Flog: {
        const Index nf = count(frad[2], SvEn(sv, "frekvenser", "frequencies"));
        const bool log = c.analysis.kind == AnalysisKind::Flog;
        if (!std::isfinite(frad[0]) || !std::isfinite(frad[1]) || frad[0] < 0 || frad[1] < 0 ||
            (log && (frad[0] <= 0 || frad[1] <= 0)))
            refuse("Frekvensområdet " + base::FormatG(frad[0]) + " – " + base::FormatG(frad[1]) +
                       " Hz är inte giltigt" + (log ? " för logaritmisk stegning" : ""),
                   "The frequency range " + base::FormatG(frad[0]) + " – " + base::FormatG(frad[1]) +
                       " Hz is not valid" + (log ? " for logarithmic stepping" : ""));
        f.resize(nf);
        for (Index k = 0; k < nf; ++k) {
            const double s = nf == 1 ? 0.0 : double(k) / double(nf - 1);
            f(k) = log ? std::pow(10.0, std::log10(frad[0]) + s * (std::log10(frad[1]) - std::log10(frad[0])))
                       : frad[0] + s * (frad[1] - frad[0]);
        }
        break;
    }
    }
    const bool timeRun = c.analysis.kind == AnalysisKind::Tid;
    if (!timeRun) {
        jw = j2pi * f.cast<cd>();
        if (c.analysis.kind == AnalysisKind::Flin && f.size() > 1 && f(0) == 0)
            jw(0) = 1e-6 * jw(1);
        if (f.size() > 1)
            df = f(1);
    }
    for (const auto* list : {&c.V, &c.I})
        for (const Source& s : *list)
            Svep = Svep || s.data[0] == 14;

    matrix::MatVariables vars{
        {"typ", matrix::MatValue::Text("Kretsberäkning")},
        {"Svep", matrix::MatValue::Logical(Eigen::Matrix<double, 1, 1>(Svep ? 1.0 : 0.0))},
        {"f", Column(f)},
        {"VIf", matrix::MatValue()},
        {"fsinus", matrix::MatValue()},
        {"VIsinus", matrix::MatValue()},
        {"fper", matrix::MatValue()},
        {"VIper", matrix::MatValue()},
        {"t", Column(t)},
        {"vilog", p == 0 ? matrix::MatValue() : matrix::MatValue::Double([&] {
             Eigen::VectorXd v(p);
             for (Index k = 0; k < p; ++k)
                 v(k) = c.points[size_t(k)].voltage ? 1 : 0;
             return v;
         }())},
        {"Nodnamn", matrix::MatValue()},
        {"TimeName", matrix::MatValue()}};
    const std::filesystem::path& filut = Need(args.filut, "filut");
    matrix::SaveMat(filut, vars, matrix::MatSaveMode::Write);

    // Source classes; a source repeating no faster than df is a single transient.
    auto classify = [&](std::vector<Source>& list, std::vector<bool>& dcf, std::vector<bool>& sinf,
                        std::vector<bool>& rep) {
        for (Source& s : list) {
            if (s.data[6] != 0 && (!df || *df >= s.data[6]))
                s.data[6] = df ? 0 : s.data[6];
            const bool isDc = s.data[0] == 13 || (s.data[0] == 9 && s.data[2] == 0);
            const bool isSin = s.data[0] == 9 && s.data[2] != 0;
            dcf.push_back(isDc);
            sinf.push_back(isSin);
            rep.push_back(!isDc && !isSin && s.data[6] != 0);
        }
    };
    std::vector<bool> VDC, Vsin, Vrep, IDC, Isin, Irep;
    classify(c.V, VDC, Vsin, Vrep);
    classify(c.I, IDC, Isin, Irep);
    auto any = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); };
    const bool linear = c.D.empty() && c.S.empty();
    const bool steadyNeeded = any(VDC) || any(IDC) || any(Vsin) || any(Isin);
    const bool repeated = any(Vrep) || any(Irep);
    if (!timeRun && repeated && f.size() < 2)
        refuse("Repetitiva generatorer behöver minst två analysfrekvenser: frekvenssteget avgör antalet övertoner",
               "Repetitive generators need at least two analysis frequencies: the frequency step sets the number of harmonics");
    if (!timeRun && steadyNeeded && !linear)
        refuse("En krets med dioder eller brytare och DC- eller sinusgeneratorer kan bara beräknas i tidsplanet",
               "A circuit with diodes or switches and DC or sine generators can only be computed in the time domain");

    SteadyState st;
    std::vector<Index> Vgen, Igen;
    const bool steady = steadyNeeded && linear;
    if (steady) {
        st = berDCsin(c, VDC, IDC, Vsin, Isin);
        // Ascending frequency; rows of one frequency summed.
        std::vector<Index> order(size_t(st.f.size()));
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = Index(k);
        std::stable_sort(order.begin(), order.end(), [&](Index a, Index b) { return st.f(a) < st.f(b); });
        std::vector<double> fs;
        std::vector<Eigen::RowVectorXcd> rows;
        // Without point columns there are no rows to add (a row of an empty
        // matrix points at nothing).
        for (Index k : order) {
            if (fs.empty() || fs.back() != st.f(k)) {
                fs.push_back(st.f(k));
                rows.push_back(Eigen::RowVectorXcd::Zero(p));
            }
            if (p > 0)
                rows.back() += st.X.row(k);
        }
        st.f = Eigen::Map<Eigen::VectorXd>(fs.data(), Index(fs.size()));
        st.X.resize(Index(rows.size()), p);
        for (size_t k = 0; k < rows.size() && p > 0; ++k)
            st.X.row(Index(k)) = rows[k];
        CheckFinite(c, st.X.allFinite(), SvEn(sv, "DC- och sinuslösningen", "DC and sine solution"));
    }
    for (size_t s = 0; s < c.V.size(); ++s)
        if (!steady || (!VDC[s] && !Vsin[s]))
            Vgen.push_back(Index(s));
    for (size_t s = 0; s < c.I.size(); ++s)
        if (!steady || (!IDC[s] && !Isin[s]))
            Igen.push_back(Index(s));

    if (timeRun) {
        const Index nt = t.size();
        const double dt = frad[0] / double(nt - 1);
        Eigen::MatrixXd VIt = TBer(c, dt, nt, Vgen, Igen);
        if (steady && p > 0) {
            Index first = 0;
            if (st.f.size() > 0 && st.f(0) == 0) {
                VIt.rowwise() += st.X.row(0).real();
                first = 1;
            }
            for (Index r = first; r < st.f.size(); ++r) {
                const Eigen::ArrayXd wt = kTwoPiCircuit * st.f(r) * t.array();
                // Re{X·e^(jωt)} = Re·cos − Im·sin
                VIt += wt.cos().matrix() * st.X.row(r).real() - wt.sin().matrix() * st.X.row(r).imag();
            }
        }
        CheckFinite(c, VIt.allFinite(), SvEn(sv, "tidsstegningen", "time stepping"));
        matrix::SaveMat(filut, {{"VIt", matrix::MatValue::Double(VIt)}}, matrix::MatSaveMode::Update);
        return;
    }

    matrix::SaveMat(filut, {{"fsinus", Column(st.f)}, {"VIsinus", Complex(st.X)}},
                    matrix::MatSaveMode::Update);
    std::vector<Index> transV, transI;
    for (size_t s = 0; s < c.V.size(); ++s)
        if (!VDC[s] && !Vsin[s] && !Vrep[s])
            transV.push_back(Index(s));
    for (size_t s = 0; s < c.I.size(); ++s)
        if (!IDC[s] && !Isin[s] && !Irep[s])
            transI.push_back(Index(s));
    if (!transV.empty() || !transI.empty() || (c.init.array() != 0).any()) {
        const Eigen::MatrixXcd VIf = FrequencyTransient(c, jw, transV, transI);
        CheckFinite(c, VIf.allFinite(), SvEn(sv, "frekvenssvepet", "frequency sweep"));
        std::string text;
        AppendRows(text, jw.imag() / kTwoPiCircuit, VIf, false);
        WriteText(sv, Need(args.filuttrans, "filuttrans"), text);
        matrix::SaveMat(filut, {{"VIf", Complex(VIf)}}, matrix::MatSaveMode::Update);
    }
    if (!steadyNeeded && !repeated)
        return;
    const std::filesystem::path& filutperm = Need(args.filutperm, "filutperm");
    // The periodic part: the steady state, then one block per repetition
    // frequency (ascending) at its harmonics 0, fr, 2·fr, …
    std::vector<double> fper;
    for (const auto* list : {&c.V, &c.I})
        for (size_t s = 0; s < list->size(); ++s)
            if ((list == &c.V ? Vrep : Irep)[s])
                fper.push_back((*list)[s].data[6]);
    std::sort(fper.begin(), fper.end());
    fper.erase(std::unique(fper.begin(), fper.end()), fper.end());
    std::string header = I13(st.f.size()), rows;
    AppendRows(rows, st.f, st.X, true);
    std::vector<matrix::MatValue> VIper;
    const double nf = double(f.size());
    for (const double fr : fper) {
        const double harmonics = std::ceil(((2 * (nf - 1) - 1) * *df / fr + 1) / 2 + 1);
        if (!(harmonics * double(std::max<Index>(p, 1)) <= kMaxResultNumbers) || !(2 * (harmonics - 1) <= 1e8))
            refuse("Repetitionsfrekvensen " + base::FormatG(fr) + " Hz ger för många övertoner (" +
                       base::FormatG(harmonics) + ")",
                   "The repetition frequency " + base::FormatG(fr) + " Hz gives too many harmonics (" +
                       base::FormatG(harmonics) + ")");
        const Index nfper = Index(harmonics);
        std::vector<Index> Vr, Ir;
        for (size_t s = 0; s < c.V.size(); ++s)
            if (Vrep[s] && c.V[s].data[6] == fr)
                Vr.push_back(Index(s));
        for (size_t s = 0; s < c.I.size(); ++s)
            if (Irep[s] && c.I[s].data[6] == fr)
                Ir.push_back(Index(s));
        const Eigen::MatrixXcd X = PeriodicResponse(c, fr, nfper, Vr, Ir);
        CheckFinite(c, X.allFinite(), SvEn(sv, "den periodiska lösningen", "periodic solution"));
        header += I13(nfper);
        AppendRows(rows, Eigen::VectorXd::LinSpaced(nfper, 0, double(nfper - 1)) * fr, X, true);
        VIper.push_back(matrix::MatValue::Complex(X));
    }
    WriteText(sv, filutperm, header + rows);
    if (!fper.empty())
        matrix::SaveMat(filut,
                        {{"fper", Column(Eigen::Map<const Eigen::VectorXd>(fper.data(), Index(fper.size())))},
                         {"VIper", matrix::MatValue::CellRow(std::move(VIper))}},
                        matrix::MatSaveMode::Update);
}

} // namespace

void mlfSomnaber(const std::filesystem::path& filin, const std::filesystem::path& filut,
                 const std::filesystem::path& filuttrans, const std::filesystem::path& filutperm) {
    Run({filin, filut, filuttrans, filutperm});
}

void mlxSomnaber(int nlhs, std::span<matrix::MatValue> plhs, int nrhs,
                 std::span<const matrix::MatValue> prhs) {
    (void)plhs; // the module gives no outputs
    matrix::CheckArgumentCounts("somnaber", 1, nlhs, 0, nrhs, 4);
    Arguments args;
    std::optional<std::filesystem::path>* slots[] = {&args.filin, &args.filut, &args.filuttrans,
                                                     &args.filutperm};
    static const char* const names[] = {"filin", "filut", "filuttrans", "filutperm"};
    for (size_t k = 0; k < size_t(std::max(nrhs, 0)) && k < prhs.size(); ++k) {
        if (prhs[k].Kind() != matrix::MatKind::Char || prhs[k].Rows() > 1)
            matrix::mlfError(std::string("The argument ") + names[k] + " of somnaber must be a file name");
        *slots[k] = std::filesystem::path(prhs[k].Text());
    }
    Run(args);
}

std::string WriteComputationFile(const std::filesystem::path& path, const ComputationFile& file) {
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
    for (const std::string& p : file.points)
        text += p + "\n";
    return base::WriteFileAtomic(path, text);
}

} // namespace somnaber
