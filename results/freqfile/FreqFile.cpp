/*
 * Turns a stored result into spectra and writes them as column files, one for voltages and one for
 * currents. mlfMat2freqfile reads two separate lists of curves, mlfMatsom2freqfile one mixed list
 * that it splits by its flags at the end. A result with a time run goes through TimeToSpectra;
 * otherwise sweep, sinusoids, DC values and periodic responses are gathered in LineInputs, and
 * DrawResult combines them into one SpectraSet. A set is one group of curves, and its number
 * indexes sweep, sinusoids, DC, background and line rows alike, so the order and the widths must
 * agree in all of them.
 */
#include "results/freqfile/FreqFile.h"

#include "results/common/ResultData.h"
#include "results/freqfile/SpectralLines.h"

#include "platform/matrix/Module.h"

#include <algorithm>
#include <limits>

namespace results {

namespace {

using Row = Eigen::RowVectorXcd;

// A stored matrix of `width` columns, or zeros of `rows` × `width` when empty.
Eigen::MatrixXcd OrZeros(const Eigen::MatrixXcd& m, Eigen::Index rows, Eigen::Index width,
                         const std::string& name) {
    // Zeros replace a quantity the result does not hold, so later steps can index each set without
    // asking whether it was stored.
    if (m.size() == 0)
        return Eigen::MatrixXcd::Zero(rows, width);
    CheckWidth(m, width, name);
    if (m.rows() != rows)
        matrix::mlfError("The rows of '" + name + "' do not match the " + std::to_string(rows) +
                         " frequencies");
    return m;
}

Row DcRow(const matrix::MatValue& value, Eigen::Index width, const std::string& name) {
    const Eigen::VectorXd dc = RealVector(value);
    // No stored DC counts as zero for each curve; any other length must equal the width, because
    // the row is later added to a background row of that width.
    if (dc.size() == 0)
        return Row::Zero(width);
    if (dc.size() != width)
        matrix::mlfError("The DC values of '" + name + "' do not match the " +
                         std::to_string(width) + " computed curves");
    return dc.transpose().cast<std::complex<double>>();
}

// The sweep's frequency step; a first point that stands one step below the
// second is made exactly 0.
double SweepStep(Eigen::VectorXd& f) {
    // The step is measured between the second and third points, since the first may be off the
    // grid. 0.001, 10, 20 becomes 0, 10, 20 with step 10, while 10, 20, 30 stays as it is.
    if (f.size() < 3)
        matrix::mlfError("A frequency sweep needs at least three frequencies");
    if (f(1) == f(2) - f(1))
        f(0) = 0;
    return f(2) - f(1);
}

// The periodic sources of a result. Each cell array holds one response matrix per source, with
// harmonic k in row k and DC in row 0. The pointers are borrowed from the loaded variables, which
// must outlive this record, and are null for a set without curves.
struct Periodic {
    Eigen::VectorXd fper;
    std::vector<const matrix::MatValue*> cells; // per set
};

// Harmonics of the periodic sources (up to fmax) appended to `lines`, their
// DC terms added to the background rows; both scaled by fper/df. A set of no
// curves needs no cells.
void CollectPeriodic(const Periodic& p, double fmax, double df, std::vector<Row>& background,
                     LineList& lines) {
    const size_t nsets = background.size();
    for (Eigen::Index i = 0; i < p.fper.size(); ++i) {
        if (!(p.fper(i) > 0))
            matrix::mlfError("The fundamental frequency of a periodic source must be positive");
        const double scale = p.fper(i) / df;
        std::vector<Eigen::MatrixXcd> h(nsets);
        Eigen::Index rows = -1;
        for (size_t set = 0; set < nsets; ++set) {
            // Tested before the cells are touched, because the pointer of a set without curves is
            // null.
            if (background[set].size() == 0)
                continue;
            const matrix::MatValue& cells = *p.cells[set];
            if (cells.Kind() != matrix::MatKind::Cell || cells.Numel() < p.fper.size())
                matrix::mlfError("The periodic responses do not match the periodic sources");
            h[set] = cells.Item(i).AsComplex();
            CheckWidth(h[set], background[set].size(), "periodic response");
            // The sets share one frequency list, so a source must have the same number of
            // harmonics in each of them.
            if (rows >= 0 && h[set].rows() != rows)
                matrix::mlfError("The periodic responses of one source differ in length");
            rows = h[set].rows();
        }
        // Drops harmonics above fmax but keeps row 0, the DC term. A fundamental of 50 with 11
        // rows and fmax 220 ends at rows = 5, so 50 to 200 remain.
        while (rows > 1 && p.fper(i) * double(rows - 1) > fmax)
            --rows;
        // Reached with −1 when no set has curves, and with 0 when the responses are empty.
        if (rows <= 0)
            continue;
        for (Eigen::Index k = 1; k < rows; ++k)
            lines.f.push_back(p.fper(i) * double(k));
        for (size_t set = 0; set < nsets; ++set) {
            if (background[set].size() == 0) {
                // Even a set without curves gets one empty row per frequency, so that each
                // rows[set] stays as long as lines.f.
                lines.rows[set].resize(lines.f.size(), Row(0));
                continue;
            }
            background[set] += h[set].row(0) * scale;
            for (Eigen::Index k = 1; k < rows; ++k)
                lines.rows[set].push_back(h[set].row(k) * scale);
        }
    }
}

// The line list and sweep of a result without a time run, drawn. `sinusoids`
// and `dc` rows per set; `sweep` empty without a frequency sweep.
struct LineInputs {
    Eigen::VectorXd f;                   // sweep axis, empty without a sweep
    std::vector<Eigen::MatrixXcd> sweep; // per set
    Eigen::VectorXd fsinus;
    std::vector<Eigen::MatrixXcd> sinusoids; // per set
    std::vector<Row> dc;                     // per set; empty when no DC
    // When true, DrawResult leaves the DC rows beside a sweep as stored; otherwise it divides them
    // by 2·df.
    bool svep = false;
    Periodic periodic;
    bool circuitStep = false; // df without a sweep from all sinusoid gaps
};

} // namespace

void InitializeModule_mat2freqfile() {}
void TerminateModule_mat2freqfile() {}
void InitializeModule_matsom2freqfile() {}
void TerminateModule_matsom2freqfile() {}

namespace {

// Lines and sweep to spectra. nullopt when there is nothing to write.
std::optional<SpectraSet> DrawResult(LineInputs in, bool circuit) {
    const size_t nsets = in.sinusoids.size();
    // Widths come from the sinusoid matrices, so callers must give these their full column count
    // even when they have no rows.
    std::vector<Eigen::Index> widths(nsets);
    for (size_t s = 0; s < nsets; ++s)
        widths[s] = in.sinusoids[s].cols();
    bool data = false;
    double df = 0, fmax = 0;
    bool barasinus = true;
    SpectraSet spectra;
    if (in.f.size() > 0) {
        // May set the first frequency to 0, so it has to run before in.f is copied into the
        // spectra.
        df = SweepStep(in.f);
        data = true;
        fmax = in.f(in.f.size() - 1);
        // Keeps the leading sinusoids that lie within the sweep. The loop stops at the first one
        // above fmax, so it relies on ascending frequencies.
        Eigen::Index keep = 0;
        while (keep < in.fsinus.size() && in.fsinus(keep) <= fmax)
            ++keep;
        in.fsinus.conservativeResize(keep);
        // eval() makes a copy first, since the assignment resizes the matrix that the expression
        // reads from.
        for (auto& m : in.sinusoids)
            m = (m.topRows(keep) / (2 * df)).eval();
        if (!in.svep)
            for (Row& r : in.dc)
                r /= 2 * df;
        spectra.f = in.f;
        spectra.sets = in.sweep;
        barasinus = false;
    } else {
        // Without a sweep nothing limits the axis, so CollectPeriodic keeps all harmonics.
        fmax = std::numeric_limits<double>::infinity();
        if (in.fsinus.size() > 0) {
            // Sinusoids at 50 and 60 give df = 12.5 here. With circuitStep the gap lowers it to
            // 2.5 and the last frequency to 0.6, so close lines get a step smaller than their
            // distance.
            df = in.fsinus(0) / 4;
            if (in.circuitStep) {
                for (Eigen::Index k = 1; k < in.fsinus.size(); ++k)
                    df = std::min(df, (in.fsinus(k) - in.fsinus(k - 1)) / 4);
                df = std::min(df, in.fsinus(in.fsinus.size() - 1) / 100);
            }
        } else if (in.periodic.fper.size() > 0) {
            // Periodic sources alone: lines a quarter of the lowest fundamental wide.
            df = in.periodic.fper.minCoeff() / 4;
        }
        // Empty matrices of the right width give each set its place, which the DC-only case below
        // and the callers index.
        spectra.f.resize(0);
        for (size_t s = 0; s < nsets; ++s)
            spectra.sets.push_back(Eigen::MatrixXcd(0, widths[s]));
    }

    std::vector<Row> background(nsets);
    for (size_t s = 0; s < nsets; ++s)
        background[s] = Row::Zero(widths[s]);
    LineList periodicLines;
    periodicLines.rows.resize(nsets);
    const bool hasPeriodic = in.periodic.fper.size() > 0;
    // Runs before the background rows are used as the 0 Hz line, because it adds the DC terms of
    // the periodic sources to them. fper/df scales those terms only, so the stored DC is added
    // afterwards.
    if (hasPeriodic)
        CollectPeriodic(in.periodic, fmax, df, background, periodicLines);
    if (!in.dc.empty()) {
        for (size_t s = 0; s < nsets; ++s)
            background[s] += in.dc[s];
        data = true;
    }
    LineList lines;
    lines.rows.resize(nsets);
    // All DC contributions share a single line at 0 Hz, so stored DC and periodic DC are not drawn
    // as two lines.
    if (!in.dc.empty() || hasPeriodic) {
        data = true;
        lines.f.push_back(0);
        for (size_t s = 0; s < nsets; ++s)
            lines.rows[s].push_back(background[s]);
    }
    for (Eigen::Index k = 0; k < in.fsinus.size(); ++k) {
        lines.f.push_back(in.fsinus(k));
        for (size_t s = 0; s < nsets; ++s)
            lines.rows[s].push_back(RowOf(in.sinusoids[s], k));
    }
    const bool anyLines = !lines.f.empty() || hasPeriodic;
    if (circuit && !anyLines && in.f.size() == 0)
        matrix::mlfError("The circuit result holds no results to convert");
    // A circuit result is drawn even with df = 0, which happens when it holds DC alone; other
    // results take the single-point branch below instead.
    if (anyLines && (df > 0 || circuit)) {
        data = true;
        if (hasPeriodic) {
            // Harmonics are appended after the sinusoids, so here the list can be out of frequency
            // order and hold lines that coincide, such as a sinusoid at 100 and the second
            // harmonic of 50.
            lines.f.insert(lines.f.end(), periodicLines.f.begin(), periodicLines.f.end());
            for (size_t s = 0; s < nsets; ++s)
                lines.rows[s].insert(lines.rows[s].end(), periodicLines.rows[s].begin(),
                                     periodicLines.rows[s].end());
            MergeCloseLines(lines, df);
        }
        DrawLines(spectra, lines, df, barasinus);
    }
    // With no step to draw lines by, the spectrum is one point at 0 Hz holding the background. If
    // there was no DC either, data is still false and nothing is returned.
    if (!circuit && df == 0) {
        spectra.f = Eigen::VectorXd::Zero(1);
        for (size_t s = 0; s < nsets; ++s)
            spectra.sets[s] = background[s];
    }
    if (!data)
        return std::nullopt;
    return spectra;
}

// Frequency, then real and imaginary part per list entry; entries that are
// not computed get two zero fields.
void WriteSpectrumFile(const std::filesystem::path& file, const Eigen::VectorXd& f,
                       const Eigen::MatrixXcd& values, const Flags& computed, bool zeroFields,
                       ColumnTables* kept = nullptr) {
    // values has a column per computed entry only, while the table has fields for the whole list,
    // so the counts must agree before next can walk through the columns.
    if (values.cols() != CountOf(computed, true) || values.rows() != f.size())
        matrix::mlfError("The spectra of " + file.filename().string() +
                         " do not match the computed entries of their list");
    Eigen::MatrixXd table = ColumnFileTable(f.size(), 1 + 2 * Eigen::Index(computed.size()));
    // One flag per table column; the first belongs to the frequency and is never set.
    Flags zero(1, false);
    table.col(0) = f;
    // For flags 1, 0, 1 the first value column fills table columns 1 and 2, columns 3 and 4 become
    // zero, and the second fills 5 and 6.
    Eigen::Index next = 0;
    for (size_t k = 0; k < computed.size(); ++k) {
        zero.push_back(zeroFields && !computed[k]);
        zero.push_back(zeroFields && !computed[k]);
        if (!computed[k]) {
            table.middleCols(1 + 2 * Eigen::Index(k), 2).setZero();
            continue;
        }
        table.col(1 + 2 * Eigen::Index(k)) = values.col(next).real();
        table.col(2 + 2 * Eigen::Index(k)) = values.col(next).imag();
        ++next;
    }
    WriteOrKeepColumnFile(file, std::move(table), std::move(zero), kept);
}

// A variable that is absent and one that is stored empty both count as not given.
std::optional<double> StoredNtmin(const matrix::MatVariables& vars) {
    const matrix::MatValue* v = vars.Find("ntmin");
    if (!v || v->IsEmpty())
        return std::nullopt;
    return v->ToScalar();
}

} // namespace

Eigen::RowVector2d mlfMat2freqfile(const std::filesystem::path& matfilename,
                                   const std::filesystem::path& Vfdata,
                                   const std::filesystem::path& Ifdata, ColumnTables* kept) {
    const matrix::MatVariables vars = LoadResultVariables(
        matfilename, {"Svep", "t", "Vt", "It", "f", "Vf", "Ifr", "fsinus", "Vsinus", "Isinus",
                      "V_DC", "I_DC", "fper", "Vper", "Iper", "nollber", "logIber", "ntmin"});
    // The stored flags mark the voltages that were not computed, and flipping them gives the same
    // sense as logIber.
    Flags computedV = FlagVector(vars.Get("nollber"));
    computedV.flip();
    const Flags logIber = FlagVector(vars.Get("logIber"));
    // Counts whole lists, including entries that were not computed.
    const Eigen::RowVector2d antVI(double(computedV.size()), double(logIber.size()));
    const Eigen::Index nV = CountOf(computedV, true), nI = CountOf(logIber, true);

    SpectraSet spectra;
    const Eigen::VectorXd t = RealVector(vars.Get("t"));
    // A time run takes precedence: when t is stored, the frequency variables are not used.
    if (t.size() > 0) {
        std::vector<Eigen::MatrixXd> curves;
        curves.push_back(RealMatrix(vars.Get("Vt")));
        // The empty matrix keeps the currents at set 1, where the writing step below looks for
        // them.
        curves.push_back(nI > 0 ? RealMatrix(vars.Get("It")) : Eigen::MatrixXd(t.size(), 0));
        spectra = TimeToSpectra(t, std::move(curves), StoredNtmin(vars));
    } else {
        LineInputs in;
        in.f = RealVector(vars.Get("f"));
        in.svep = IsTrue(vars.Get("Svep"));
        in.fsinus = RealVector(vars.Get("fsinus"));
        const Eigen::Index nfs = in.fsinus.size();
        in.sinusoids = {
            OrZeros(nfs > 0 ? ComplexMatrix(vars.Get("Vsinus")) : Eigen::MatrixXcd(), nfs, nV,
                    "Vsinus"),
            OrZeros(nfs > 0 && nI > 0 ? ComplexMatrix(vars.Get("Isinus")) : Eigen::MatrixXcd(), nfs,
                    nI, "Isinus")};
        if (in.f.size() > 0) {
            in.sweep = {OrZeros(ComplexMatrix(vars.Get("Vf")), in.f.size(), nV, "Vf"),
                        OrZeros(nI > 0 ? ComplexMatrix(vars.Get("Ifr")) : Eigen::MatrixXcd(),
                                in.f.size(), nI, "Ifr")};
        }
        // V_DC alone decides whether there is DC; a missing I_DC then counts as zero currents.
        if (!vars.Get("V_DC").IsEmpty())
            in.dc = {DcRow(vars.Get("V_DC"), nV, "V_DC"),
                     nI > 0 ? DcRow(vars.Get("I_DC"), nI, "I_DC") : Row(0)};
        in.periodic.fper = RealVector(vars.Get("fper"));
        // The addresses point into vars, which lives until this function returns and so outlasts
        // DrawResult.
        if (in.periodic.fper.size() > 0)
            in.periodic.cells = {nV > 0 ? &vars.Get("Vper") : nullptr,
                                 nI > 0 ? &vars.Get("Iper") : nullptr};
        auto drawn = DrawResult(std::move(in), false);
        // With nothing to write, neither file is written and the counts are 0 instead of the list
        // lengths.
        if (!drawn)
            return {0, 0};
        spectra = std::move(*drawn);
    }
    // Tests the length of the list, so a list in which no entry was computed still gets its file,
    // with zero fields.
    if (!computedV.empty())
        WriteSpectrumFile(Vfdata, spectra.f, spectra.sets[0], computedV, true, kept);
    if (!logIber.empty())
        WriteSpectrumFile(Ifdata, spectra.f, spectra.sets[1], logIber, true, kept);
    return antVI;
}

Eigen::RowVector2d mlfMatsom2freqfile(const std::filesystem::path& matfilename,
                                      const std::filesystem::path& Vfdata,
                                      const std::filesystem::path& Ifdata) {
    const matrix::MatVariables vars =
        LoadResultVariables(matfilename, {"Svep", "vilog", "t", "VIt", "f", "VIf", "fsinus",
                                          "VIsinus", "fper", "VIper", "ntmin"});
    // A true flag marks a voltage curve and a false one a current curve, in the column order of
    // the stored matrices.
    const Flags vilog = FlagVector(vars.Get("vilog"));
    const Eigen::Index n = Eigen::Index(vilog.size());
    const Eigen::RowVector2d antV(double(CountOf(vilog, true)), double(CountOf(vilog, false)));

    SpectraSet spectra;
    const Eigen::VectorXd t = RealVector(vars.Get("t"));
    if (t.size() > 0) {
        spectra = TimeToSpectra(t, {RealMatrix(vars.Get("VIt"))}, StoredNtmin(vars));
    } else {
        LineInputs in;
        in.circuitStep = true;
        in.f = RealVector(vars.Get("f"));
        in.svep = IsTrue(vars.Get("Svep"));
        in.fsinus = RealVector(vars.Get("fsinus"));
        Eigen::MatrixXcd sinusoids =
            OrZeros(in.fsinus.size() > 0 ? ComplexMatrix(vars.Get("VIsinus")) : Eigen::MatrixXcd(),
                    in.fsinus.size(), n, "VIsinus");
        // Taking this row out also matters for the step: without a sweep DrawResult starts from a
        // quarter of the first sinusoid, which would be 0.
        if (in.fsinus.size() > 0 && in.fsinus(0) == 0) {
            // A first row at 0 Hz is the DC operating point.
            in.dc = {RowOf(sinusoids, 0)};
            // The copy is needed because the vector is resized while it is the source; frequencies
            // and rows are cut together so that they still match.
            in.fsinus = in.fsinus.tail(in.fsinus.size() - 1).eval();
            sinusoids = sinusoids.bottomRows(sinusoids.rows() - 1).eval();
        }
        in.sinusoids = {sinusoids};
        if (in.f.size() > 0)
            in.sweep = {OrZeros(ComplexMatrix(vars.Get("VIf")), in.f.size(), n, "VIf")};
        in.periodic.fper = RealVector(vars.Get("fper"));
        if (in.periodic.fper.size() > 0)
            in.periodic.cells = {&vars.Get("VIper")};
        // The result can be dereferenced: for a circuit, DrawResult either has a sweep or lines,
        // which both count as data, or raises an error.
        spectra = *DrawResult(std::move(in), true);
    }
    // Covers the time run too, whose matrix width has not been compared with the flags before this
    // point.
    if (spectra.sets[0].cols() != n)
        matrix::mlfError("The curves do not match the " + std::to_string(n) + " flags of 'vilog'");
    // Flags 1, 0, 1 send columns 0 and 2 to the voltage file and column 1 to the current file,
    // each in its stored order.
    for (bool voltage : {true, false}) {
        Eigen::MatrixXcd part(spectra.f.size(), CountOf(vilog, voltage));
        for (Eigen::Index k = 0, next = 0; k < n; ++k)
            if (vilog[size_t(k)] == voltage)
                part.col(next++) = spectra.sets[0].col(k);
        // A kind without curves gets no file. The flags passed on are all true, since each column
        // here holds a computed curve.
        if (part.cols() > 0)
            WriteSpectrumFile(voltage ? Vfdata : Ifdata, spectra.f, part,
                              Flags(size_t(part.cols()), true), false);
    }
    return antV;
}

} // namespace results
