/*
 * Writes the time curves of a result to column files, one for voltages and one for currents. Where
 * the result holds a time axis, its stored curves are used; otherwise SynthesisTimeAxis chooses an
 * axis and Synthesise sums the spectrum, DC, sinusoid and periodic contributions on it.
 * WriteTimeFile then lays the curves out by their list. When Svep is true or no axis can be
 * chosen, the entries return [0 0] and write nothing.
 */
#include "results/timefile/TimeFile.h"

#include "results/common/ResultData.h"
#include "results/timefile/TimeSynthesis.h"

#include "platform/matrix/Module.h"

namespace results {

namespace {

// One set of curves (voltages or currents) of a result without a time run.
struct CurveSources {
    Eigen::MatrixXcd spectrum; // at the frequencies f
    Eigen::VectorXd dc;        // empty when none
    // One row per sinusoid frequency and one column per curve.
    Eigen::MatrixXcd sinusoids;
    std::vector<PeriodicSource> periodic;
};

Eigen::MatrixXd Synthesise(const Eigen::VectorXd& t, const Eigen::VectorXd& f,
                           const Eigen::VectorXd& fsinus, const CurveSources& in,
                           Eigen::Index width) {
    // Starting from zeros lets any contribution be absent: a result with DC alone gets just its
    // constant values.
    Eigen::MatrixXd y = Eigen::MatrixXd::Zero(t.size(), width);
    if (f.size() > 0 && in.spectrum.size() > 0) {
        if (in.spectrum.rows() != f.size())
            matrix::mlfError("The spectra do not match the frequency axis");
        CheckWidth(in.spectrum, width, "spectrum");
        // This assigns y instead of adding to it, so it must come before the DC, sinusoid and
        // periodic terms, which would otherwise be lost. The last time point gives the length of
        // the transform's span.
        y = SpectrumToTime(in.spectrum, t(t.size() - 1));
        // Fits the transform's result to the axis, because the later terms and WriteTimeFile
        // expect one row per time point.
        y.conservativeResize(t.size(), width);
    }
    if (in.dc.size() > 0)
        AddDc(y, in.dc);
    if (fsinus.size() > 0)
        AddSinusoids(y, t, fsinus, in.sinusoids);
    for (const PeriodicSource& s : in.periodic)
        AddPeriodic(y, t, s);
    return y;
}

// The time column, then per list entry the next curve column where `computed`
// holds, else the zero field.
void WriteTimeFile(const std::filesystem::path& file, const Eigen::VectorXd& t,
                   const Eigen::MatrixXd& y, const Flags& computed, ColumnTables* kept) {
    // With the column count checked here, `next` below cannot run past the last curve.
    if (y.cols() != CountOf(computed, true) || y.rows() != t.size())
        matrix::mlfError("The curves of " + file.filename().string() +
                         " do not match the computed entries of their list");
    Eigen::MatrixXd table = ColumnFileTable(t.size(), Eigen::Index(computed.size()) + 1);
    Flags zero(computed.size() + 1, false);
    table.col(0) = t;
    // With computed = {true, false, true} the columns are time, curve 0, zeros, curve 1, and the
    // zero flags are {false, false, true, false}.
    Eigen::Index next = 0;
    for (size_t k = 0; k < computed.size(); ++k) {
        if (computed[k]) {
            table.col(Eigen::Index(k) + 1) = y.col(next++);
        } else {
            table.col(Eigen::Index(k) + 1).setZero();
            zero[k + 1] = true;
        }
    }
    WriteOrKeepColumnFile(file, std::move(table), std::move(zero), kept);
}

// Takes the flags by value, so the caller's list is left unflipped.
Flags Negated(Flags flags) {
    flags.flip();
    return flags;
}

std::vector<PeriodicSource> Periodic(const matrix::MatVariables& vars, const char* cells) {
    // Without periodic frequencies the cells are not looked at, so they may then hold anything.
    const Eigen::VectorXd fper = RealVector(vars.Get("fper"));
    if (fper.size() == 0)
        return {};
    return PeriodicSources(fper, vars.Get(cells));
}

} // namespace

void InitializeModule_mat2timefile() {}
void TerminateModule_mat2timefile() {}
void InitializeModule_matsom2timefile() {}
void TerminateModule_matsom2timefile() {}

Eigen::RowVector2d mlfMat2timefile(const std::filesystem::path& matfilename,
                                   const std::filesystem::path& Vtdata,
                                   const std::filesystem::path& Itdata, ColumnTables* kept) {
    const matrix::MatVariables vars = LoadResultVariables(
        matfilename, {"Svep", "t", "Vt", "It", "f", "Vf", "Ifr", "fsinus", "Vsinus", "Isinus",
                      "V_DC", "I_DC", "fper", "Vper", "Iper", "nollber", "logIber"});
    if (IsTrue(vars.Get("Svep")))
        return {0, 0};
    const Flags nollber = FlagVector(vars.Get("nollber"));
    const Flags logIber = FlagVector(vars.Get("logIber"));
    const Eigen::RowVector2d antVI(double(nollber.size()), double(logIber.size()));
    // Computed nodes are the false flags of nollber, computed currents the true flags of logIber.
    const Eigen::Index nV = CountOf(nollber, false), nI = CountOf(logIber, true);

    Eigen::VectorXd t = RealVector(vars.Get("t"));
    Eigen::MatrixXd Vt, It;
    // A time run's curves are taken where they are stored, not copied.
    const Eigen::MatrixXd* vt = &Vt;
    // Both pointers refer either into `vars` or to the local matrices, so `vars` must live until
    // the files are written. On the synthesis path they keep pointing at Vt and It, which are
    // filled later.
    const Eigen::MatrixXd* it = &It;
    if (t.size() > 0) {
        vt = &RealMatrixOf(vars.Get("Vt"), Vt);
        it = &RealMatrixOf(vars.Get("It"), It);
    } else {
        const Eigen::VectorXd f = RealVector(vars.Get("f"));
        Eigen::VectorXd fsinus;
        bool hasDc = false;
        std::vector<PeriodicSource> vper, iper;
        // Only the axis is settled here, in order of precedence: a spectrum first, then sinusoids,
        // then DC. This fsinus stays empty when there is a spectrum, but the sinusoids themselves
        // are read again below and still added to the curves.
        if (f.size() == 0) {
            fsinus = RealVector(vars.Get("fsinus"));
            if (fsinus.size() == 0)
                hasDc = !vars.Get("V_DC").IsEmpty();
        }
        // Periodic responses are added to any synthesised axis.
        vper = Periodic(vars, "Vper");
        if (nI > 0)
            iper = Periodic(vars, "Iper");
        // Voltages and currents share this axis, and of the periodic responses only those of the
        // voltages are passed to it.
        const auto axis = SynthesisTimeAxis(f, fsinus, hasDc, vper);
        if (!axis)
            return {0, 0};
        t = *axis;
        CurveSources v, i;
        if (f.size() > 0) {
            v.spectrum = ComplexMatrix(vars.Get("Vf"));
            i.spectrum = ComplexMatrix(vars.Get("Ifr"));
        }
        // V_DC decides for both sets, so I_DC is read only along with it.
        if (!vars.Get("V_DC").IsEmpty()) {
            v.dc = RealVector(vars.Get("V_DC"));
            i.dc = RealVector(vars.Get("I_DC"));
        }
        // Read whether or not there is a spectrum, unlike the fsinus that served the axis.
        const Eigen::VectorXd sin = RealVector(vars.Get("fsinus"));
        if (sin.size() > 0) {
            v.sinusoids = ComplexMatrix(vars.Get("Vsinus"));
            i.sinusoids = ComplexMatrix(vars.Get("Isinus"));
        }
        v.periodic = std::move(vper);
        i.periodic = std::move(iper);
        // No current columns: an empty I_DC or Isinus is no mismatch.
        if (nI == 0) {
            // An empty dc makes Synthesise skip the DC term. The sinusoid term still runs when
            // there are frequencies, so its matrix keeps one row per frequency but has no columns,
            // matching the width of 0.
            i.dc.resize(0);
            i.sinusoids.resize(sin.size(), 0);
        }
        Vt = Synthesise(t, f, sin, v, nV);
        It = Synthesise(t, f, sin, i, nI);
    }
    // An empty list writes no file. A list with entries but no computed curves still gets one,
    // with the time column and zeros.
    if (!nollber.empty())
        WriteTimeFile(Vtdata, t, *vt, Negated(nollber), kept);
    if (!logIber.empty())
        WriteTimeFile(Itdata, t, *it, logIber, kept);
    return antVI;
}

Eigen::RowVector2d mlfMatsom2timefile(const std::filesystem::path& matfilename,
                                      const std::filesystem::path& Vtdata,
                                      const std::filesystem::path& Itdata) {
    const matrix::MatVariables vars =
        LoadResultVariables(matfilename, {"Svep", "vilog", "t", "VIt", "f", "VIf", "fsinus",
                                          "VIsinus", "fper", "VIper"});
    if (IsTrue(vars.Get("Svep")))
        return {0, 0};
    const Flags vilog = FlagVector(vars.Get("vilog"));
    const Eigen::Index n = Eigen::Index(vilog.size());
    // The true flags of vilog are counted as voltages, the false ones as currents.
    const Eigen::RowVector2d antV(double(CountOf(vilog, true)), double(CountOf(vilog, false)));

    Eigen::VectorXd t = RealVector(vars.Get("t"));
    Eigen::MatrixXd y;
    if (t.size() > 0) {
        y = RealMatrix(vars.Get("VIt"));
    } else {
        CurveSources in;
        Eigen::VectorXd fsinus = RealVector(vars.Get("fsinus"));
        if (fsinus.size() > 0) {
            in.sinusoids = ComplexMatrix(vars.Get("VIsinus"));
            if (in.sinusoids.rows() != fsinus.size())
                matrix::mlfError("The sinusoid amplitudes do not match the frequencies");
            // For frequencies {0, 50} the real part of row 0 becomes the DC values, and {50} with
            // row 1 remains as the sinusoids. Left in place, the 0 Hz row would be handled as a
            // sinusoid.
            if (fsinus(0) == 0) {
                // A first row at 0 Hz is the DC operating point.
                in.dc = in.sinusoids.cols() == 0 ? Eigen::VectorXd()
                                                 : Eigen::VectorXd(in.sinusoids.row(0).real().transpose());
                // The eval makes a copy first, because the tail is a view into the very vector
                // being assigned and resized.
                fsinus = fsinus.tail(fsinus.size() - 1).eval();
                in.sinusoids = in.sinusoids.bottomRows(in.sinusoids.rows() - 1).eval();
            }
        }
        const Eigen::VectorXd f = RealVector(vars.Get("f"));
        in.periodic = Periodic(vars, "VIper");
        // A spectrum takes precedence for the axis, so the sinusoid frequencies are withheld from
        // this call when f has values. Synthesise still receives them and adds their curves.
        const auto axis = SynthesisTimeAxis(f, f.size() > 0 ? Eigen::VectorXd() : fsinus,
                                            in.dc.size() > 0, in.periodic);
        if (!axis)
            return {0, 0};
        t = *axis;
        if (f.size() > 0)
            in.spectrum = ComplexMatrix(vars.Get("VIf"));
        y = Synthesise(t, f, fsinus, in, n);
    }
    // Covers stored and synthesised curves alike, and must hold before the split below, which
    // indexes y by the positions in vilog.
    if (y.cols() != n || y.rows() != t.size())
        matrix::mlfError("The curves do not match the " + std::to_string(n) + " flags of 'vilog'");
    // Splits the mixed columns in list order: with vilog = {true, false, true} the voltage file
    // gets columns 0 and 2 and the current file column 1.
    for (bool voltage : {true, false}) {
        Eigen::MatrixXd part(t.size(), CountOf(vilog, voltage));
        for (Eigen::Index k = 0, next = 0; k < n; ++k)
            if (vilog[size_t(k)] == voltage)
                part.col(next++) = y.col(k);
        // A kind without curves writes no file. Each part holds only its own curves, so all flags
        // are true and no zero columns appear.
        if (part.cols() > 0)
            WriteTimeFile(voltage ? Vtdata : Itdata, t, part, Flags(size_t(part.cols()), true),
                          nullptr);
    }
    return antV;
}

} // namespace results
