/*
 * Turns the DC values and sinusoid amplitudes of a result into two column files, one for voltages
 * and one for currents. TableRows stacks the DC row on the sinusoid rows, with a column per
 * computed curve, and WriteTable spreads these columns over the full list, leaving zeros for
 * entries that were not computed. Both files share one frequency column, so the row order of the
 * frequencies and the amplitudes must agree.
 */
#include "results/tabell/Tabell.h"

#include "results/common/ResultData.h"

#include "platform/matrix/Module.h"

namespace results {

namespace {

// Table rows: DC first (when present), then the sinusoid amplitudes.
Eigen::MatrixXcd TableRows(const Eigen::VectorXd& dc, const Eigen::MatrixXcd& sinusoids,
                           Eigen::Index width, const std::string& name) {
    if (dc.size() > 0 && dc.size() != width)
        matrix::mlfError("The DC values of '" + name + "' do not match the " +
                         std::to_string(width) + " computed curves");
    if (sinusoids.rows() > 0)
        CheckWidth(sinusoids, width, name);
    // The extra DC row matches the leading 0 Hz that mlfMat2tabell puts in its frequency vector:
    // DC with three sinusoids gives four rows.
    Eigen::MatrixXcd rows(sinusoids.rows() + (dc.size() > 0 ? 1 : 0), width);
    if (dc.size() > 0)
        rows.row(0) = dc.transpose().cast<std::complex<double>>();
    rows.bottomRows(sinusoids.rows()) = sinusoids;
    return rows;
}

// Column 1 the frequencies; real and imaginary part per list entry, the two
// columns of an entry that is not computed zero.
void WriteTable(const std::filesystem::path& file, const Eigen::VectorXd& freq,
                const Eigen::MatrixXcd& rows, const Flags& computed) {
    Eigen::MatrixXd table =
        Eigen::MatrixXd::Zero(freq.size(), 1 + 2 * Eigen::Index(computed.size()));
    // Starts with the frequency column, which is not flagged as zero; each list entry then adds
    // two flags, so the flags stay in step with the table's columns.
    Flags zero(1, false);
    table.col(0) = freq;
    // `next` walks the computed curves while k walks the list. With computed = {true, false, true}
    // the table has 7 columns: curve 0 goes to columns 1 and 2, columns 3 and 4 stay zero, and
    // curve 1 goes to columns 5 and 6.
    Eigen::Index next = 0;
    for (size_t k = 0; k < computed.size(); ++k) {
        zero.push_back(!computed[k]);
        zero.push_back(!computed[k]);
        if (!computed[k] || rows.cols() == 0)
            continue;
        table.col(1 + 2 * Eigen::Index(k)) = rows.col(next).real();
        table.col(2 + 2 * Eigen::Index(k)) = rows.col(next).imag();
        ++next;
    }
    WriteColumnFile(file, table, zero);
}

} // namespace

void InitializeModule_matistabell() {}
void TerminateModule_matistabell() {}
void InitializeModule_mat2tabell() {}
void TerminateModule_mat2tabell() {}

double mlfMatistabell(const std::filesystem::path& matfilnamn) {
    const matrix::MatVariables vars = LoadResultVariables(matfilnamn, {"fsinus", "V_DC"});
    if (!vars.Get("fsinus").IsEmpty())
        return 1;
    return vars.Get("V_DC").IsEmpty() ? 0 : 1;
}

Eigen::RowVector2d mlfMat2tabell(const std::filesystem::path& matfilnamn,
                                 const std::filesystem::path& Vfil,
                                 const std::filesystem::path& Ifil) {
    const matrix::MatVariables vars = LoadResultVariables(
        matfilnamn, {"V_DC", "I_DC", "fsinus", "Vsinus", "Isinus", "nollber", "logIber"});
    const Flags nollber = FlagVector(vars.Get("nollber"));
    const Flags logIber = FlagVector(vars.Get("logIber"));
    // These are the full list lengths, including entries that are not computed.
    const Eigen::RowVector2d antVI(double(nollber.size()), double(logIber.size()));

    const Eigen::VectorXd vdc = RealVector(vars.Get("V_DC"));
    // I_DC is read only when V_DC has values, because V_DC alone decides whether the shared
    // frequency column gets a 0 Hz row.
    const Eigen::VectorXd idc = vdc.size() > 0 ? RealVector(vars.Get("I_DC")) : Eigen::VectorXd();
    const Eigen::VectorXd fsinus = RealVector(vars.Get("fsinus"));
    Eigen::MatrixXcd vs, is;
    if (fsinus.size() > 0) {
        vs = ComplexMatrix(vars.Get("Vsinus"));
        is = ComplexMatrix(vars.Get("Isinus"));
        // One amplitude row is needed per frequency. An empty Isinus passes, as a result may have
        // no computed currents.
        if (vs.rows() != fsinus.size() || (is.size() > 0 && is.rows() != fsinus.size()))
            matrix::mlfError("The sinusoid amplitudes do not match the sinusoid frequencies");
    }
    Eigen::VectorXd freq(fsinus.size() + (vdc.size() > 0 ? 1 : 0));
    if (vdc.size() > 0)
        freq(0) = 0;
    freq.tail(fsinus.size()) = fsinus;
    // Returns before either file is touched.
    if (freq.size() == 0)
        return {0, 0};

    // The two lists have opposite senses: a true flag in nollber marks a node without a curve, a
    // true flag in logIber a current with one. Flipping nollber lets WriteTable treat both alike.
    const Flags computedV = [&] {
        Flags c = nollber;
        c.flip();
        return c;
    }();
    const Eigen::Index nV = CountOf(computedV, true), nI = CountOf(logIber, true);
    // Both row sets are built, and their widths checked, before the first file is written, so a
    // mismatch in the currents leaves no voltage file behind.
    const Eigen::MatrixXcd vrows = TableRows(vdc, vs, nV, "Vsinus");
    const Eigen::MatrixXcd irows =
        nI > 0 ? TableRows(idc, is, nI, "Isinus") : Eigen::MatrixXcd(freq.size(), 0);
    WriteTable(Vfil, freq, vrows, computedV);
    WriteTable(Ifil, freq, irows, logIber);
    return antVI;
}

} // namespace results
