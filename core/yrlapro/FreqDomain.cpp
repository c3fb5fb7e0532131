// DC, sinusoidal and frequency-response analyses.
#include "core/yrlapro/Analyses.h"
#include "core/yrlapro/FdatFile.h"
#include "core/yrlapro/Solver.h"
#include "platform/base/Constants.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/Parallel.h"

#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

namespace yrlapro {

namespace {

using SparseMatrixC = Eigen::SparseMatrix<cd>;
using phys::kTwoPi;

// Fills one result column for each point that has a mask set; a point with none takes no column,
// so the receiver must be sized to masks.Columns() beforehand because nothing here grows it.
template <class Vec, class Row>
void CollectVoltages(const Vec& U, const std::vector<PointRow>& bernoder, const PointMasks& masks,
                     Row&& out) {
    // Nodes are numbered from 1 and ground is 0, so node v sits at U(v - 1) and ground reads as 0
    // V without touching the vector.
    auto at = [&](Node v) { return v == 0 ? typename Vec::Scalar(0) : U(Eigen::Index(v - 1)); };
    Eigen::Index c = 0;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        const PointRow& p = bernoder[i];
        // The first mask that holds decides the form: the difference of both nodes, the first node
        // alone, or the second with its sign turned. With U = (5, 2) and point (1, 2) these give
        // 3, 5 and -2.
        if (masks.zn0[i])
            out(c++) = at(p[0]) - at(p[1]);
        else if (masks.znH[i])
            out(c++) = at(p[0]);
        else if (masks.znV[i])
            out(c++) = -at(p[1]);
    }
}

// Row `i` of the results: the point voltages and the measured currents of U.
void StoreRow(const Eigen::VectorXcd& U, const NetworkMatrices& m,
              const std::vector<PointRow>& bernoder, const PointMasks& masks, Eigen::MatrixXcd& Uut,
              Eigen::MatrixXcd& Iut, Eigen::Index i) {
    Eigen::RowVectorXcd row(masks.Columns());
    CollectVoltages(U, bernoder, masks, row);
    if (row.size() > 0) // a row of an empty matrix points at nothing
        Uut.row(i) = row;
    // The measured currents are themselves unknowns of the solved system, so they are copied out
    // by their 0-based row in U and not computed from voltages.
    for (size_t k = 0; k < m.berIrader.size(); ++k)
        Iut(i, Eigen::Index(k)) = U(m.berIrader[k]);
}

// One solver per worker thread, made in place (a solver does not copy).
std::deque<SparseSolver<cd>> Solvers(int threads, double sveng) {
    // A deque builds its elements in place and does not move them as it grows, which a vector
    // would need for a type that cannot be copied. At least one solver is made even when threads
    // is 0.
    std::deque<SparseSolver<cd>> solvers;
    for (int t = 0; t < std::max(threads, 1); ++t)
        solvers.emplace_back(sveng);
    return solvers;
}

// The network at the complex frequency s is YR + s·YLC. The caller gets its own matrix each time,
// so it may add cables, filters and blocks to it without disturbing m, which the worker threads
// share.
SparseMatrixC System(const NetworkMatrices& m, cd s) {
    SparseMatrixC Y = m.YR.cast<cd>() + s * m.YLC.cast<cd>();
    Y.makeCompressed();
    return Y;
}

// Adds one current generator's phasor: out of its first node, into its second.
void InjectCurrent(Eigen::VectorXcd& Iin, const NodePair& nodes, cd value) {
    // Ground has no equation, so an end at node 0 is skipped. Nodes (2, 0) with a value of 1
    // therefore only subtract 1 from Iin(1).
    if (nodes[1] != 0)
        Iin(Eigen::Index(nodes[1] - 1)) += value;
    if (nodes[0] != 0)
        Iin(Eigen::Index(nodes[0] - 1)) -= value;
}

// Adds a symmetric matrix packed as its upper triangle, row by row: for three nodes v holds 11,
// 12, 13, 22, 23, 33, so N nodes need N(N+1)/2 values. Node 0 is not handled here, since it would
// give index -1.
void AddPacked(SparseMatrixC& Y, const std::vector<Node>& nodes, const Eigen::RowVectorXcd& v) {
    Eigen::Index c = 0;
    const size_t N = nodes.size();
    for (size_t k = 0; k < N; ++k) {
        const Eigen::Index a = Eigen::Index(nodes[k] - 1);
        Y.coeffRef(a, a) += v(c++);
        for (size_t j = k + 1; j < N; ++j) {
            const Eigen::Index b = Eigen::Index(nodes[j] - 1);
            // One packed value serves both mirrored positions, so the counter moves on only after
            // both are written. coeffRef creates the entry when the sparse matrix does not store
            // it yet.
            Y.coeffRef(a, b) += v(c);
            Y.coeffRef(b, a) += v(c);
            ++c;
        }
    }
}


// A block of admittances at every analysis frequency over its own nodes.
struct FrequencyBlock {
    std::vector<Node> nodes;        // 1-based network nodes
    std::vector<Eigen::MatrixXcd> y; // one nodes × nodes page per frequency
};

// Page rows and columns follow the order of b.nodes, which must be free of ground. Zero entries
// are skipped so that pairs of nodes with no coupling do not add stored entries to the sparse
// matrix and burden its factorisation.
void AddBlock(SparseMatrixC& Y, const FrequencyBlock& b, Eigen::Index l) {
    const Eigen::MatrixXcd& page = b.y[size_t(l)];
    for (size_t r = 0; r < b.nodes.size(); ++r)
        for (size_t c = 0; c < b.nodes.size(); ++c)
            if (page(Eigen::Index(r), Eigen::Index(c)) != cd(0))
                Y.coeffRef(Eigen::Index(b.nodes[r] - 1), Eigen::Index(b.nodes[c] - 1)) +=
                    page(Eigen::Index(r), Eigen::Index(c));
}

// The file index comes from a numeric table, counts from 1 and must be whole: 2 picks the second
// name, while 0, 2.5 or an index past the list stops the run. Writing the test as !(index >= 1)
// also catches NaN.
std::string DataFileName(const RunContext& ctx, double index) {
    if (!ctx.files.filnamn || !(index >= 1) || index > double(ctx.files.filnamn->size()) ||
        index != std::floor(index))
        Fail("An element names no data file (file index " + base::FormatShortest(index) + ")");
    return (*ctx.files.filnamn)[size_t(index) - 1];
}

// The frequency-data resistors as one admittance block: 1/z interpolated over
// the data, which are extended to 0 Hz by the real part of their first value
// and held at their last value above.
std::optional<FrequencyBlock> FrequencyDataResistors(const Ystrct& Y, const Eigen::VectorXd& f,
                                                      const RunContext& ctx) {
    std::vector<size_t> rows;
    for (size_t r = 0; r < Y.Rows(); ++r)
        if (Y.ctyp[r] == 'z')
            rows.push_back(r);
    if (rows.empty())
        return std::nullopt;
    // The block covers each node touched by these resistors once, ground left out, so several
    // resistors meeting at a node add up in the same diagonal entry.
    FrequencyBlock b;
    for (size_t r : rows)
        for (Node v : Y.nods[r])
            if (v != 0 && std::find(b.nodes.begin(), b.nodes.end(), v) == b.nodes.end())
                b.nodes.push_back(v);
    std::sort(b.nodes.begin(), b.nodes.end());
    const Eigen::Index m = Eigen::Index(b.nodes.size()), nf = f.size();
    b.y.assign(size_t(nf), Eigen::MatrixXcd::Zero(m, m));
    auto pos = [&](Node v) {
        return Eigen::Index(std::find(b.nodes.begin(), b.nodes.end(), v) - b.nodes.begin());
    };
    for (size_t r : rows) {
        const std::string name = DataFileName(ctx, Y.val[r][0]);
        FdatTable d = lasFDAT(ctx.files.Path(name), name);
        Eigen::VectorXd fd = d.f;
        Eigen::VectorXcd z = d.z.col(0);
        // The comparison is written in the negative so that equal frequencies and NaN are refused
        // too; the interpolation below needs strictly rising points.
        for (Eigen::Index k = 1; k < fd.size(); ++k)
            if (!(fd(k) > fd(k - 1)))
                Fail("The frequency-data file " + name + " does not rise in frequency");
        // The values are inverted before interpolation, so a zero impedance would turn into an
        // infinite admittance.
        if ((z.array() == cd(0)).any())
            Fail("The frequency-data file " + name + " holds an impedance of 0 ohm");
        // Data starting at 10 Hz with 2+3j, asked for at 1 Hz, become (0, 10) Hz with (2, 2+3j).
        // The taken value is real because at 0 Hz no reactance is left.
        if (fd(0) > f.minCoeff()) {
            fd.conservativeResize(fd.size() + 1);
            z.conservativeResize(z.size() + 1);
            // conservativeResize leaves the new last place unset, so the values are shifted up
            // from the end; going upwards would overwrite each value before it was moved.
            for (Eigen::Index k = fd.size() - 1; k > 0; --k) {
                fd(k) = fd(k - 1);
                z(k) = z(k - 1);
            }
            fd(0) = std::min(0.0, f.minCoeff());
            z(0) = z(1).real();
        }
        if (fd(fd.size() - 1) < f.maxCoeff()) {
            fd.conservativeResize(fd.size() + 1);
            z.conservativeResize(z.size() + 1);
            fd(fd.size() - 1) = f.maxCoeff();
            z(z.size() - 1) = z(z.size() - 2);
        }
        // It is the admittance, not the impedance, that is interpolated between data points, and
        // the two give different values there. After the extensions above, every analysis
        // frequency lies within fd.
        const Eigen::VectorXcd y =
            matrix::interp1(fd, Eigen::MatrixXcd(z.cwiseInverse()), f).col(0);
        // A grounded end is replaced by the other end, so both positions coincide and only one
        // diagonal entry is added. For nodes (0, 5) that is y at node 5, once.
        Node a = Y.nods[r][0], c = Y.nods[r][1];
        if (a == 0)
            a = c;
        if (c == 0)
            c = a;
        const Eigen::Index ia = pos(a), ic = pos(c);
        for (Eigen::Index l = 0; l < nf; ++l) {
            b.y[size_t(l)](ia, ia) += y(l);
            // Between two ungrounded nodes the admittance goes with plus sign on both diagonals
            // and minus sign on the two cross entries, so that equal voltages at the ends drive no
            // current.
            if (ia != ic) {
                b.y[size_t(l)](ic, ic) += y(l);
                b.y[size_t(l)](ia, ic) -= y(l);
                b.y[size_t(l)](ic, ia) -= y(l);
            }
        }
    }
    return b;
}

// The impedance matrix of a frequency-data equivalent whose file is `F` in
// the file list, as admittances between its port nodes: the symmetric part of
// Z, one page per data frequency, interpolated and held at the last page above
// the data.
std::optional<FrequencyBlock> EquivalentImpedance(const std::vector<GenRow>& rows,
                                                  const std::vector<NodePair>& nodes,
                                                  int nodeColumn, const GenRow& g,
                                                  const Eigen::VectorXd& f, const RunContext& ctx) {
    // Only the first port (column 5 is 1) of an equivalent or wire-solver file.
    if (g.size() < 6 || g[0] != 16 || g[4] != 1)
        return std::nullopt;
    const double F = g[5];
    const std::string name = DataFileName(ctx, F);
    const std::filesystem::path path = ctx.files.Path(name);
    const FdatTable d = lasFDAT(path, name);
    // The generator code alone does not settle the matter: files of other kinds reach this point
    // as well and carry no port impedances, so they yield no block and the generator acts as a
    // plain source.
    if (d.kind != 'E' && d.kind != 'M')
        return std::nullopt;
    const Eigen::VectorXd& fd = d.f;
    FrequencyBlock b;
    // All rows naming the same file are ports of one equivalent, and their order in the generator
    // table fixes which row and column of Z each one gets. Reordering these rows would connect the
    // impedances to the wrong nodes.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() > 5 && rows[i][5] == F)
            b.nodes.push_back(nodes[i][size_t(nodeColumn)]);
    const matrix::MatVariables v = matrix::LoadMat(path, {"Z"});
    const matrix::MatValue& Zv = v.Get("Z");
    const Eigen::Index p = Eigen::Index(b.nodes.size()), nd = fd.size();
    const auto& dims = Zv.Dimensions();
    // A file with a single data frequency may store Z as a plain p × p matrix, which then counts
    // as one page.
    const Eigen::Index pages = dims.size() > 2 ? dims[2] : 1;
    if (!Zv.IsNumeric() || dims.size() > 3 || dims[0] != p || dims[1] != p || pages != nd)
        Fail("The equivalent file " + name + ": the variable Z is " + Zv.Describe() + " where " +
             std::to_string(p) + "x" + std::to_string(p) + "x" + std::to_string(nd) +
             " impedances (ports x ports x frequencies) are needed");
    const Eigen::MatrixXcd all = Zv.AsComplex(); // p × (p·nd), page by page
    if (!all.allFinite())
        Fail("The equivalent file " + name + ": the variable Z holds a value that is not finite");
    // Entries of every page over the data frequencies, then at the analysis ones.
    Eigen::MatrixXcd entries(nd, p * p);
    // Each page is flattened column by column into one row, so that interpolation can run down the
    // frequencies. With p = 2 and k = 1, entry r = 0, c = 1 lands in column 2 as the mean of
    // all(0, 3) and all(1, 2). The mirrored value is not conjugated.
    for (Eigen::Index k = 0; k < nd; ++k)
        for (Eigen::Index c = 0; c < p; ++c)
            for (Eigen::Index r = 0; r < p; ++r)
                entries(k, r + c * p) = (all(r, k * p + c) + all(c, k * p + r)) / 2.0;
    // Clamping holds the first page below the data as well as the last page above it; unlike the
    // resistors, no value at 0 Hz is added.
    Eigen::VectorXd fa = f;
    for (Eigen::Index l = 0; l < fa.size(); ++l)
        fa(l) = std::clamp(fa(l), fd(0), fd(nd - 1));
    // Interpolation needs two points, so a single page is repeated for every analysis frequency
    // instead.
    const Eigen::MatrixXcd at = nd == 1 ? Eigen::MatrixXcd(entries.replicate(f.size(), 1))
                                        : Eigen::MatrixXcd(matrix::interp1(fd, entries, fa));
    b.y.resize(size_t(f.size()));
    for (Eigen::Index l = 0; l < f.size(); ++l) {
        // A row of a column-major matrix is not contiguous in memory, so eval makes a contiguous
        // temporary for Map to read. It lives only to the end of this statement, which is why Zl
        // is a copy and not a view.
        const Eigen::MatrixXcd Zl = Eigen::Map<const Eigen::MatrixXcd>(at.row(l).eval().data(), p, p);
        Eigen::FullPivLU<Eigen::MatrixXcd> lu(Zl);
        if (!lu.isInvertible())
            Fail("The equivalent file " + name + ": its impedance matrix is singular at " +
                 base::FormatShortest(f(l)) + " Hz");
        b.y[size_t(l)] = lu.inverse();
    }
    return b;
}

} // namespace

// Row l of the filter data must belong to analysis frequency l, so this serves only a run on the
// analysis grid; the sinusoidal and repetitive runs call At with their own frequency.
void filfilter(SparseMatrixC& Y, const std::vector<MeasuredFilter>& PFdata, Eigen::Index l) {
    for (const MeasuredFilter& pf : PFdata)
        AddPacked(Y, pf.nodes, pf.data.row(l));
}

// Solves one real system in which the nY network unknowns are followed by one current for each
// line conductor kept. All DC generators act at once, giving a single row of results.
DcResult DCber(const std::vector<int>& VDC, const std::vector<int>& IDC, const NetworkMatrices& m,
               const Ystrct& Y, const std::vector<NodePair>& kabelnoder,
               const std::vector<PointRow>& bernoder, const PointMasks& masks,
               const RunContext& ctx) {
    const Eigen::Index nY = m.nY, n = m.n;
    Eigen::VectorXd Iin = Eigen::VectorXd::Zero(nY);
    // The equation of voltage generator g is row n + g and its right-hand side is the voltage
    // itself; current generators go into the node equations instead.
    for (int g : VDC)
        Iin(n + g) = Y.Vdata[size_t(g)][1];
    for (int g : IDC) {
        const double v = Y.Idata[size_t(g)][1];
        if (Y.inods[size_t(g)][1] != 0)
            Iin(Eigen::Index(Y.inods[size_t(g)][1] - 1)) += v;
        if (Y.inods[size_t(g)][0] != 0)
            Iin(Eigen::Index(Y.inods[size_t(g)][0] - 1)) -= v;
    }
    SparseMatrixD A = m.YR;
    if (m.YC.size() > 0)
        A += m.YC;
    // Every line conductor is a short circuit between its two ends.
    std::vector<NodePair> kl = kabelnoder;
    // Conductors touching ground need sorting out first. One with both ends at ground would leave
    // its added row and column empty and the matrix singular.
    bool anyZero = false;
    for (const NodePair& p : kl)
        anyZero = anyZero || p[0] == 0 || p[1] == 0;
    if (anyZero) {
        std::set<Node> third;
        // Collects the third node of points whose first two nodes sum to 0; a conductor from
        // ground to such a node gets no short-circuit equation.
        for (const PointRow& p : bernoder)
            if (p[0] + p[1] == 0)
                third.insert(p[2]);
        std::vector<NodePair> kept;
        for (NodePair p : kl) {
            // Sorting puts ground first, so one test covers both orientations. It may turn a kept
            // conductor round, which only changes the sign of its current, and that current is not
            // reported.
            std::sort(p.begin(), p.end());
            if (p[0] == 0 && (p[1] == 0 || third.count(p[1])))
                continue;
            kept.push_back(p);
        }
        kl = kept;
    }
    const Eigen::Index nk = Eigen::Index(kl.size());
    std::vector<Eigen::Triplet<double>> tr;
    for (Eigen::Index c = 0; c < A.outerSize(); ++c)
        for (SparseMatrixD::InnerIterator it(A, c); it; ++it)
            tr.emplace_back(it.row(), it.col(), it.value());
    for (Eigen::Index i = 0; i < nk; ++i)
        for (int p = 0; p < 2; ++p)
            if (kl[size_t(i)][p] > 0) {
                const Eigen::Index v = Eigen::Index(kl[size_t(i)][p] - 1);
                // The factor is -1 for the first end and +1 for the second. For a conductor (3, 5)
                // the added row reads -U(2) + U(4) = 0, equal end voltages, and the same factors
                // in the column bring its current into both node equations. With one end grounded,
                // the row forces the other to 0 V.
                const double coef = 2.0 * (p + 1) - 3.0;
                tr.emplace_back(nY + i, v, coef);
                tr.emplace_back(v, nY + i, coef);
            }
    SparseMatrixD E(nY + nk, nY + nk);
    E.setFromTriplets(tr.begin(), tr.end());
    // The rows beyond nY stay zero, which is what makes the end voltages of each conductor equal.
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(nY + nk);
    rhs.head(nY) = Iin;
    SparseSolver<double> lu(ctx.sveng);
    auto where = [&]() { return std::string(ctx.sveng == 0 ? "likströmsanalys" : "DC analysis"); };
    lu.Factor(E, where);
    // Only the network part is kept; the conductor currents after it served to enforce the short
    // circuits.
    const Eigen::VectorXd U = lu.Solve(rhs, where).head(nY);
    DcResult r;
    r.Uut.resize(masks.Columns());
    CollectVoltages(U, bernoder, masks, r.Uut);
    r.Iut.resize(Eigen::Index(m.berIrader.size()));
    for (size_t i = 0; i < m.berIrader.size(); ++i)
        r.Iut(Eigen::Index(i)) = U(m.berIrader[i]);
    return r;
}

// Solves the network once for each generator, with all others at zero, and stores one row each:
// voltage generators first, then current, then cable generators. Generators sharing a frequency
// still get separate rows, and fsinus follows the same order.
SinResult sinber(const std::vector<bool>& logVsin, const std::vector<bool>& logIsin,
                 const std::vector<bool>& logKsin, const NetworkMatrices& m, const Ystrct& Y,
                 const std::vector<PointRow>& bernoder, const PointMasks& masks,
                 const std::vector<MeasuredFilter>& PFdata, const RunContext& ctx,
                 const CableRun* lines) {
    enum class Kind { Voltage, Current, Cable };
    struct Gen {
        Kind kind;
        size_t index;
    };
    std::vector<Gen> gens;
    for (size_t i = 0; i < logVsin.size(); ++i)
        if (logVsin[i])
            gens.push_back({Kind::Voltage, i});
    for (size_t i = 0; i < logIsin.size(); ++i)
        if (logIsin[i])
            gens.push_back({Kind::Current, i});
    std::vector<size_t> cableGens;
    for (size_t i = 0; i < logKsin.size(); ++i)
        if (logKsin[i]) {
            gens.push_back({Kind::Cable, i});
            cableGens.push_back(i);
        }
    const Eigen::Index sf = Eigen::Index(gens.size());
    // Returns the generator's own table row by reference. Cable generators live in lines, so
    // logKsin may hold true entries only when lines is given.
    auto rowOf = [&](const Gen& g) -> const GenRow& {
        return g.kind == Kind::Voltage   ? Y.Vdata[g.index]
               : g.kind == Kind::Current ? Y.Idata[g.index]
                                         : lines->kabelgen[g.index];
    };
    SinResult r;
    r.fsinus.resize(sf);
    for (Eigen::Index i = 0; i < sf; ++i)
        r.fsinus(i) = rowOf(gens[size_t(i)])[2];
    r.Uut = Eigen::MatrixXcd::Zero(sf, masks.Columns());
    r.Iut = Eigen::MatrixXcd::Zero(sf, Eigen::Index(m.berIrader.size()));
    // The cable generators' phasors at every row's frequency; a cable acts only
    // in its own generator's row.
    CableFrequencyData data;
    if (lines) {
        data = lines->data;
        // Rows of Kgen here count only the selected cable generators, not the whole table as in
        // bertrans, so the generator numbers in kablar have to be translated to match before each
        // solve.
        data.Kgen = Eigen::MatrixXcd::Zero(Eigen::Index(cableGens.size()), sf);
        for (size_t g = 0; g < cableGens.size(); ++g) {
            const GenRow& row = lines->kabelgen[cableGens[g]];
            // The phasor is the amplitude turned by 2πf times the time in row[3]: with f = 50 and
            // 0.005 the angle is π/2, so the amplitude is multiplied by j.
            for (Eigen::Index j = 0; j < sf; ++j)
                data.Kgen(Eigen::Index(g), j) =
                    row[1] * std::exp(cd(0, kTwoPi * r.fsinus(j)) * row[3]);
        }
        data.generatorColumn = true;
    }
    for (Eigen::Index i = 0; i < sf; ++i) {
        const Gen& gen = gens[size_t(i)];
        const GenRow& g = rowOf(gen);
        const double f = g[2];
        const cd s(0, kTwoPi * f);
        SparseMatrixC A = System(m, s);
        // Measured filters at this generator's own frequency.
        for (const MeasuredFilter& pf : PFdata)
            AddPacked(A, pf.nodes, pf.At(f, ctx.sveng));
        Eigen::VectorXcd Iin = Eigen::VectorXcd::Zero(m.nY);
        const cd phasor = g[1] * std::exp(s * g[3]);
        // A cable generator puts nothing into Iin at this point; it acts through its cable when
        // the lines are added below.
        if (gen.kind == Kind::Voltage)
            Iin(m.n + Eigen::Index(gen.index)) = phasor;
        else if (gen.kind == Kind::Current)
            InjectCurrent(Iin, Y.inods[gen.index], phasor);
        if (lines) {
            // For a voltage or current generator the search may hit a cable generator with the
            // same index by chance, so m1 means something only together with the test on the kind.
            const int m1 =
                int(std::find(cableGens.begin(), cableGens.end(), gen.index) - cableGens.begin()) +
                1;
            // The comparison reads the untouched numbers in lines->data because data was
            // overwritten by the previous generator. With cableGens = (0, 3) and generator index
            // 3, cables numbered 4 get 2, the second row of Kgen, and all others get 0.
            for (size_t c = 0; c < data.kablar.size(); ++c)
                data.kablar[c][1] =
                    gen.kind == Kind::Cable && lines->data.kablar[c][1] == int(gen.index) + 1 ? m1
                                                                                              : 0;
            Inkabel()(s, A, Iin, lines->cables, data, i);
        }
        SparseSolver<cd> lu(ctx.sveng);
        auto where = [&]() { return FreqText(ctx.sveng, "sinusanalys", "sinusoidal analysis", f); };
        lu.Factor(A, where);
        const Eigen::VectorXcd U = lu.Solve(Iin, where);
        StoreRow(U, m, bernoder, masks, r.Uut, r.Iut, i);
    }
    return r;
}

// Everything that depends on files, such as generator spectra, resistors and equivalents, is
// prepared first on one thread. The parallel part then only assembles, solves and stores, with one
// row of results per frequency.
FreqResult bertrans(const std::vector<int>& tV, const std::vector<int>& tI,
                    const std::vector<int>& tK, const NetworkMatrices& m, const Ystrct& Y,
                    const Eigen::RowVectorXcd& jw, const std::vector<PointRow>& bernoder,
                    const PointMasks& masks, const std::vector<MeasuredFilter>& PFdata,
                    const RunContext& ctx, const CableRun* lines) {
    const Eigen::Index nf = jw.size();
    // The angular frequencies arrive as jω, so the frequency in hertz is the imaginary part
    // divided by 2π.
    const Eigen::VectorXd fHz = jw.transpose().imag() / kTwoPi;
    std::vector<FrequencyBlock> blocks;
    if (std::optional<FrequencyBlock> yc = FrequencyDataResistors(Y, fHz, ctx))
        blocks.push_back(std::move(*yc));
    Eigen::MatrixXcd Vgen(Eigen::Index(tV.size()), nf), Igen(Eigen::Index(tI.size()), nf);
    // The first port of a frequency-data equivalent carries its impedances;
    // its port nodes are the inner nodes of its sources (column 1 of vnods).
    for (size_t i = 0; i < tV.size(); ++i) {
        const GenRow& g = Y.Vdata[size_t(tV[i])];
        Vgen.row(Eigen::Index(i)) = fgenerator(jw, g, ctx.files).z;
        if (auto b = EquivalentImpedance(Y.Vdata, Y.vnods, 0, g, fHz, ctx))
            blocks.push_back(std::move(*b));
    }
    for (size_t i = 0; i < tI.size(); ++i) {
        const GenRow& g = Y.Idata[size_t(tI[i])];
        Igen.row(Eigen::Index(i)) = fgenerator(jw, g, ctx.files).z;
        if (auto b = EquivalentImpedance(Y.Idata, Y.inods, 1, g, fHz, ctx))
            blocks.push_back(std::move(*b));
    }
    // Cable generators by their position in the table; those not taking part stay 0.
    CableFrequencyData data;
    if (lines) {
        data = lines->data;
        data.Kgen = Eigen::MatrixXcd::Zero(Eigen::Index(lines->kabelgen.size()), nf);
        // The row is the generator's position in the full table, so the numbers in kablar stay
        // valid without translation.
        for (int k : tK)
            data.Kgen.row(k) = fgenerator(jw, lines->kabelgen[size_t(k)], ctx.files).z;
    }
    FreqResult r;
    r.Uut = Eigen::MatrixXcd::Zero(nf, masks.Columns());
    r.Iut = Eigen::MatrixXcd::Zero(nf, Eigen::Index(m.berIrader.size()));
    // Frequencies are independent: each thread keeps its own solver, each
    // frequency writes its own row.
    const int threads = std::min<int>(matrix::ResolvedWorkerThreads(), int(nf));
    std::deque<SparseSolver<cd>> solvers = Solvers(threads, ctx.sveng);
    matrix::ParallelForWorkers(int(nf), threads, [&](int li, int worker) {
        const Eigen::Index l = li;
        SparseSolver<cd>& lu = solvers[size_t(worker)];
        // The matrix and right-hand side are local to each frequency because cables may enlarge
        // both.
        SparseMatrixC A = System(m, jw(l));
        for (const FrequencyBlock& b : blocks)
            AddBlock(A, b, l);
        filfilter(A, PFdata, l);
        Eigen::VectorXcd Iin = Eigen::VectorXcd::Zero(m.nY);
        for (size_t i = 0; i < tV.size(); ++i)
            Iin(m.n + tV[i]) = Vgen(Eigen::Index(i), l);
        // A cable may append unknowns of its own (its end currents) after the
        // network's; the results read only the network's.
        if (lines)
            Inkabel()(jw(l), A, Iin, lines->cables, data, l);
        // Current generators are added, not assigned, so they combine with whatever the cables put
        // at the same node. Appended cable unknowns come after the network's, so node positions
        // are unchanged.
        for (size_t i = 0; i < tI.size(); ++i)
            InjectCurrent(Iin, Y.inods[size_t(tI[i])], Igen(Eigen::Index(i), l));
        auto where = [&]() {
            return FreqText(ctx.sveng, "frekvensanalys", "frequency-domain analysis",
                            jw(l).imag() / kTwoPi);
        };
        lu.Factor(A, where, true);
        const Eigen::VectorXcd U = lu.Solve(Iin, where);
        StoreRow(U, m, bernoder, masks, r.Uut, r.Iut, l);
    });
    return r;
}

namespace {

// Each column of `table` (one row per frequency of `f`) at the frequencies
// `at`, linear between rows and held beyond the ends.
Eigen::MatrixXcd HeldInterpolation(const Eigen::VectorXd& f, const Eigen::MatrixXcd& table,
                                   const Eigen::VectorXd& at) {
    // Expects f in rising order with at least two rows, since every result is a mix of two
    // neighbours. At f = (0, 10, 20) and x = 4, k is 1 and w is 0.4.
    Eigen::MatrixXcd out(at.size(), table.cols());
    for (Eigen::Index r = 0; r < at.size(); ++r) {
        const double x = std::clamp(at(r), f(0), f(f.size() - 1));
        Eigen::Index k = Eigen::Index(std::upper_bound(f.data(), f.data() + f.size(), x) - f.data());
        // At the top end the search runs past the last row: x = 20 in (0, 10, 20) gives 3, which
        // is brought back to 2, and w = 1 then yields the last row. The guard on h covers two
        // equal frequencies there.
        k = std::clamp<Eigen::Index>(k, 1, f.size() - 1);
        const double h = f(k) - f(k - 1);
        const double w = h > 0 ? (x - f(k - 1)) / h : 0.0;
        out.row(r) = (1 - w) * table.row(k - 1) + w * table.row(k);
    }
    return out;
}

// A repetitive generator: a voltage, current or cable generator, its index
// in its own list and its row.
struct RepetitiveGen {
    enum class Kind { Voltage, Current, Cable } kind;
    size_t index;
    // Points into the generator tables, which must stay in place as long as the list is used.
    const GenRow* row;
};

std::vector<RepetitiveGen> RepetitiveGenerators(const std::vector<bool>& Vrepet,
                                                const std::vector<bool>& Irepet,
                                                const std::vector<bool>& Krepet, const Ystrct& Y,
                                                const CableRun* lines) {
    using Kind = RepetitiveGen::Kind;
    std::vector<RepetitiveGen> gens;
    for (size_t i = 0; i < Vrepet.size(); ++i)
        if (Vrepet[i])
            gens.push_back({Kind::Voltage, i, &Y.Vdata[i]});
    for (size_t i = 0; i < Irepet.size(); ++i)
        if (Irepet[i])
            gens.push_back({Kind::Current, i, &Y.Idata[i]});
    // Without lines no cable generator is listed, whatever Krepet says.
    for (size_t i = 0; lines && i < Krepet.size(); ++i)
        if (Krepet[i])
            gens.push_back({Kind::Cable, i, &lines->kabelgen[i]});
    return gens;
}

// A shielded generator keeps its repetition frequency one place later.
double RepetitionFrequency(const GenRow& g) {
    return g[0] == 17 ? g[7] : g[6];
}

// Each generator's lines at the harmonics fk; a shielded one is its inner
// pulse damped.
Eigen::MatrixXcd HarmonicLines(const std::vector<RepetitiveGen>& group, double fr, double ntper,
                               const Eigen::VectorXd& fk, const RunContext& ctx) {
    const Eigen::Index nh = fk.size();
    Eigen::MatrixXcd lineOf(Eigen::Index(group.size()), nh);
    for (size_t j = 0; j < group.size(); ++j) {
        const GenRow& g = *group[j].row;
        if (g[0] == 17) {
            // Dropping the leading code 17 leaves up to seven values, and the repetition frequency
            // moves from place 7 to place 6, where an unshielded row has it. The inner row can
            // then be handled like any other pulse generator.
            const GenRow inner(g.begin() + 1, g.begin() + std::min<size_t>(8, g.size()));
            const Eigen::RowVectorXcd jwk = (cd(0, kTwoPi) * fk.cast<cd>()).transpose();
            lineOf.row(Eigen::Index(j)) = reppulsgenerator(fr, ntper, inner, ctx.files)
                                              .head(nh)
                                              .cwiseProduct(ShieldDamping(jwk, g));
        } else {
            lineOf.row(Eigen::Index(j)) = reppulsgenerator(fr, ntper, g, ctx.files).head(nh);
        }
    }
    return lineOf;
}

// The cables' frequency data at the harmonics fk: only this repetition
// frequency's cable generators excite their cables.
CableFrequencyData CableDataAt(const CableRun& lines, const std::vector<RepetitiveGen>& group,
                               const Eigen::MatrixXcd& lineOf, const std::vector<bool>& Krepet,
                               double fr, const Eigen::VectorXd& fHz, const Eigen::VectorXd& fk) {
    CableFrequencyData data = lines.data;
    // One row per entry in the full table, zero for generators outside this group, so kablar can
    // keep its numbering.
    data.Kgen = Eigen::MatrixXcd::Zero(Eigen::Index(lines.kabelgen.size()), fk.size());
    for (size_t j = 0; j < group.size(); ++j)
        if (group[j].kind == RepetitiveGen::Kind::Cable)
            data.Kgen.row(Eigen::Index(group[j].index)) = lineOf.row(Eigen::Index(j));
    // Numbers count from 1, so 3 refers to entry 2 of the table. The exact comparison with fr
    // works because fr was itself copied from one of these rows.
    for (auto& row : data.kablar)
        if (row[1] > 0 && !(size_t(row[1] - 1) < Krepet.size() && Krepet[size_t(row[1] - 1)] &&
                            RepetitionFrequency(lines.kabelgen[size_t(row[1] - 1)]) == fr))
            row[1] = 0;
    // These tables have one row per analysis frequency, but the solves index by harmonic, so they
    // are resampled to one row per harmonic. The result is a new matrix, so nothing is overwritten
    // while still being read.
    for (Eigen::MatrixXcd& zt : data.Zt)
        if (zt.size() > 0)
            zt = HeldInterpolation(fHz, zt, fk);
    return data;
}

} // namespace

// Handles each distinct repetition frequency as its own harmonic analysis, in which all generators
// of that frequency act together. Vper and Iper are filled in the order of fper, one matrix of
// harmonics by columns for each.
RepResult berRepet(const std::vector<bool>& Vrepet, const std::vector<bool>& Irepet,
                   const std::vector<bool>& Krepet, Eigen::Index nf, double df,
                   const NetworkMatrices& m, const Ystrct& Y, const std::vector<PointRow>& bernoder,
                   const PointMasks& masks, const std::vector<MeasuredFilter>& PFdata,
                   const Eigen::VectorXd& fHz, const RunContext& ctx, const CableRun* lines) {
    using Kind = RepetitiveGen::Kind;
    const std::vector<RepetitiveGen> gens = RepetitiveGenerators(Vrepet, Irepet, Krepet, Y, lines);
    std::vector<double> fper;
    for (const RepetitiveGen& g : gens)
        fper.push_back(RepetitionFrequency(*g.row));
    std::sort(fper.begin(), fper.end());
    // unique removes only neighbouring duplicates, hence the sorting before it. Frequencies must
    // match exactly to share a group.
    fper.erase(std::unique(fper.begin(), fper.end()), fper.end());

    RepResult r;
    r.fper = Eigen::Map<const Eigen::VectorXd>(fper.data(), Eigen::Index(fper.size()));
    for (const double fr : fper) {
        // Counts the lines from harmonic 0 up to about the top of the analysis band. With nf =
        // 101, df = 10 and fr = 100 the expression is 11.45, so nfper is 12 and the highest
        // harmonic lies at 1100 Hz, above the band's 1000 Hz.
        const double nfper = std::ceil(((2 * double(nf - 1) - 1) * df / fr + 1) / 2 + 1);
        // The negated test also stops on NaN, and a frequency of 0, which makes the count
        // infinite, is caught by the upper limit.
        if (!(nfper >= 2) || nfper > 1e7)
            Fail(SvEn(ctx.sveng, "För många övertoner för repetitionsfrekvensen ",
                      "Too many harmonics for the repetition frequency ") +
                 base::FormatShortest(fr) + " Hz");
        const Eigen::Index nh = Eigen::Index(nfper);
        // The number of samples per period that goes with nfper lines from zero to half the
        // sampling rate: 12 lines belong to 22 samples.
        const double ntper = 2 * (nfper - 1);
        Eigen::VectorXd fk = Eigen::VectorXd::LinSpaced(nh, 0, nfper - 1) * fr;
        // Harmonic 0 is solved at a tiny frequency so that s is not 0 in the network, cable and
        // shield calculations; its position still stands for the constant part.
        fk(0) = 1e-6 * fr;
        std::vector<RepetitiveGen> group;
        for (const RepetitiveGen& g : gens)
            if (RepetitionFrequency(*g.row) == fr)
                group.push_back(g);
        const Eigen::MatrixXcd lineOf = HarmonicLines(group, fr, ntper, fk, ctx);
        CableFrequencyData data;
        if (lines)
            data = CableDataAt(*lines, group, lineOf, Krepet, fr, fHz, fk);
        Eigen::MatrixXcd Uut = Eigen::MatrixXcd::Zero(nh, masks.Columns());
        Eigen::MatrixXcd Iut = Eigen::MatrixXcd::Zero(nh, Eigen::Index(m.berIrader.size()));
        const int threads = int(std::min<Eigen::Index>(matrix::ResolvedWorkerThreads(), nh));
        std::deque<SparseSolver<cd>> solvers = Solvers(threads, ctx.sveng);
        matrix::ParallelForWorkers(int(nh), threads, [&](int ki, int worker) {
            const Eigen::Index k = ki;
            SparseSolver<cd>& lu = solvers[size_t(worker)];
            const cd s(0, kTwoPi * fk(k));
            SparseMatrixC A = System(m, s);
            // Harmonics seldom fall on the analysis grid, so the filter is evaluated from its
            // measured points, with the end values held outside their range. A filter without such
            // points adds nothing here.
            for (const MeasuredFilter& pf : PFdata)
                if (pf.rawF.size() > 0)
                    AddPacked(A, pf.nodes,
                              pf.At(std::clamp(fk(k), pf.rawF(0), pf.rawF(pf.rawF.size() - 1)),
                                    ctx.sveng));
            Eigen::VectorXcd Iin = Eigen::VectorXcd::Zero(m.nY);
            for (size_t j = 0; j < group.size(); ++j) {
                const cd v = lineOf(Eigen::Index(j), k);
                if (group[j].kind == Kind::Voltage)
                    Iin(m.n + Eigen::Index(group[j].index)) = v;
                else if (group[j].kind == Kind::Current)
                    InjectCurrent(Iin, Y.inods[group[j].index], v);
            }
            if (lines)
                Inkabel()(s, A, Iin, lines->cables, data, k);
            auto where = [&]() {
                return FreqText(ctx.sveng, "repetitiva pulser", "repetitive pulses", fk(k));
            };
            lu.Factor(A, where, true);
            const Eigen::VectorXcd U = lu.Solve(Iin, where);
            StoreRow(U, m, bernoder, masks, Uut, Iut, k);
        });
        r.Vper.push_back(Uut);
        r.Iper.push_back(Iut);
    }
    return r;
}

} // namespace yrlapro
