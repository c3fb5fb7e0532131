// Finite-difference time-domain cable network: voltages at the cell
// boundaries and currents at the cell centres of every cable, updated
// alternately; cable ends closed by their terminal networks (solved exactly
// with their inner nodes and generators) or joined at junctions.
#include "core/yrlapro/Fdtd.h"

#include "core/yrlapro/LineModels.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Numerics.h"

#include <Eigen/LU>
#include <Eigen/QR>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace yrlapro {

namespace {

// σ/ε0 of a ground of 1e8 S/m: from there on the ground counts as perfect.
constexpr double kFdtdPerfectGround = 1.129409e19;
// Conductors at or above this conductivity (S/m) are lossless.
constexpr double kFdtdLossless = 1e8;
// The kernel 1/√(πt) of the skin-effect convolution as ten decaying
// exponentials; their sum is the weight of the newest current change.
constexpr int kTerms = 10;
// The weights may be negative; only their sum, 1.4142136, acts on the newest change of current.
// The older changes enter through the ten histories in `Line::M`.
constexpr double kTermA[kTerms] = {0.07909818, 0.11543423,  0.1343538, 0.21870422,  0.098229667,
                                   0.51360484, -0.20962898, 1.1974447, 0.011225491, -0.74425255};
// Exponents per time step, not per second, so one table serves every Δt. All are negative, so each
// history fades: exp(-0.00115) keeps about 99.9 % per step, exp(-5.04) about 0.6 %.
constexpr double kTermAlpha[kTerms] = {-0.0011484427, -0.013818329, -0.054037596, -0.14216494,
                                       -0.30128437,   -0.56142185,  -0.97117126,  -1.6338433,
                                       -2.8951329,    -5.0410969};
// This must stay equal to the sum of `kTermA`: `AddLosses` puts it into the implicit matrix, while
// `Step` builds the later weights from the separate terms.
constexpr double kTermSum = 1.414213598;

std::string Num(double x) {
    return base::FormatShortest(x);
}

// One cable on its own grid.
struct Line {
    std::string name;
    int nL = 0;
    long Nx = 0;
    // Cell length, the cable length divided by `Nx`, so that a whole number of cells spans the
    // cable exactly.
    double dx = 0;
    Eigen::MatrixXd C, S;   // S = C·dx/Δt
    Eigen::MatrixXd kV, kI; // Δt/dx·C⁻¹, Δt/dx·L⁻¹
    // `V` has Nx + 1 columns and `I` has Nx: column x of `I` lies between columns x and x + 1 of
    // `V`, and is positive from end 1 towards end 2.
    Eigen::MatrixXd V, I;
    // After `SetLumped` these hold merged node numbers, so equal numbers mean joined conductors.
    std::array<std::vector<Node>, 2> nodes; // per end, per conductor
    // Skin-effect losses over the conductors P.
    std::vector<Eigen::Index> P;
    // `Finv` and `FIL` are nL × nL; `FIB` has a column only for each conductor in `P`, in the
    // order of `P`. They are filled only when `P` is not empty.
    Eigen::MatrixXd Finv, FIL, FIB;
    // One history per exponential, a row per conductor in `P` and a column per cell: the past
    // current changes, already weighted and decayed to the coming step.
    std::array<Eigen::MatrixXd, kTerms> M;
    std::array<double, kTerms> decay{};
    // Scratch of the step, sized once.
    Eigen::MatrixXd dI, dV, Inext, Iold, Psi;

    // The end's own voltage column. It is set by the junction or termination step, or stays 0 for
    // a grounded conductor; `Step` does not write it.
    Eigen::Index EndColumn(int end) const { return end == 0 ? 0 : Eigen::Index(Nx); }
    Eigen::Index CellColumn(int end) const { return end == 0 ? 0 : Eigen::Index(Nx - 1); }

    // Advances the interior voltages from the old currents, then all currents from the new
    // voltages. The end columns of `V` must already hold the new values, or the outermost cells
    // would be driven by a stale end voltage.
    void Step() {
        // A cable of one cell has no interior boundary, only its two ends.
        if (Nx > 1) {
            dI.noalias() = I.rightCols(Nx - 1) - I.leftCols(Nx - 1);
            V.middleCols(1, Nx - 1).noalias() -= kV * dI;
        }
        dV.noalias() = V.rightCols(Nx) - V.leftCols(Nx);
        // Without lossy conductors the update is explicit: the current changes by -Δt/dx·L⁻¹ times
        // the voltage difference across the cell.
        if (P.empty()) {
            I.noalias() -= kI * dV;
            return;
        }
        // The old currents of the lossy conductors are kept, because the histories need the change
        // over this step and `I` is about to be replaced.
        for (size_t p = 0; p < P.size(); ++p)
            Iold.row(Eigen::Index(p)) = I.row(P[p]);
        // Solves the lossy cell equation for the new current: I⁺ = FIL·I - F⁻¹·ΔV - FIB·Ψ, where Ψ
        // is the sum of the ten histories. The histories must still be those of the earlier steps
        // here.
        Inext.noalias() = FIL * I;
        Inext.noalias() -= Finv * dV;
        Psi.setZero();
        for (int k = 0; k < kTerms; ++k)
            Psi += M[size_t(k)];
        Inext.noalias() -= FIB * Psi;
        // Both matrices have the same size, so the swap hands over the new currents without
        // copying; the old ones become scratch for the next step.
        I.swap(Inext);
        // From here `Iold` holds the change of current, new minus old, and no longer the old
        // current.
        for (size_t p = 0; p < P.size(); ++p)
            Iold.row(Eigen::Index(p)) = I.row(P[p]) - Iold.row(Eigen::Index(p));
        // The new change is added with its weight and then decayed together with the past, so it
        // is one step old when next used. A change of 1 A weighs 1.414 in its own step and about
        // 1.03 in the next.
        for (int k = 0; k < kTerms; ++k)
            M[size_t(k)] = decay[size_t(k)] * (kTermA[k] * Iold + M[size_t(k)]);
    }
};

// Where one conductor end stands.
enum class EndKind { Free, Junction, Ground };

// A group of shared nodes and the cable ends on them, stepped by one solve.
struct Junction {
    // Kept in ascending order, since the members' positions are found by binary search.
    std::vector<Node> nodes;
    struct Member {
        int line = 0, end = 0;
        // Parallel lists: conductor `wires[k]` of this cable end stands on `nodes[at[k]]` of the
        // junction. Several conductors may share one position.
        std::vector<Eigen::Index> wires, at; // conductor and its node position
    };
    std::vector<Member> members;
    Eigen::MatrixXd dtCinv; // Δt·(Σ ½·C_k·dx_k)⁻¹ over the nodes
    // `V` carries the node voltages from step to step; `Isum` is rebuilt in each.
    Eigen::VectorXd V, Isum;
};

// A generator as it acts on one terminal network: rows of the end's system
// and the waveform column.
struct SourceStamp {
    // For a voltage generator this is its own equation after the node rows; for a current
    // generator it is the row of a node it feeds or drains.
    Eigen::Index row;
    double sign;
    Eigen::Index wave;
};

// A cable end with free conductors, solved with its terminal network at each
// step: unknowns the free conductors' voltages, the inner nodes' voltages and
// the voltage generators' currents.
struct Termination {
    int line = 0, end = 0;
    // Together these hold every conductor of the end once. The known ones are grounded or belong
    // to a junction, so their voltages are set before the termination is solved.
    std::vector<Eigen::Index> W, K; // free and known conductors
    // `SWW` and `SWK` are the parts of the cable's `S` that couple the free conductors to each
    // other and to the known ones. `Minv` covers all unknowns, inner nodes and generator currents
    // included.
    Eigen::MatrixXd Minv, SWW, SWK;
    std::vector<SourceStamp> sources;
    // Only `Iout` and `VKold` carry state from one step to the next; the rest is scratch, sized
    // once. `Iout` is the current from each free conductor into the termination.
    Eigen::VectorXd rhs, z, Iout, VKold, VKnew, Vold, dW, dK;
};

// The lumped elements an FDTD network may hold: resistors and generators.
struct Lumped {
    struct Branch {
        Node a = 0, b = 0;
        double g = 0;
    };
    struct Gen {
        // The order of the nodes gives the sign: a voltage generator sets V(b) - V(a), and a
        // current generator drives its current out of `a` and into `b`.
        Node a = 0, b = 0;
        // Column of `waves_` that holds this generator's value at each instant.
        Eigen::Index wave = 0;
        bool voltage = false;
    };
    std::vector<Branch> resistors;
    std::vector<Gen> gens;
};

class Network {
public:
    // The step is taken from the first two instants and used for the whole run, so the instants
    // must be evenly spaced. The negated comparison also refuses a NaN.
    Network(const Eigen::VectorXd& t, double sveng) : t_(t), sveng_(sveng) {
        if (t.size() < 2 || !(t(1) > t(0)))
            Fail(SvEn(sveng, "FDTD-beräkningen behöver minst två tidpunkter",
                      "The FDTD computation needs at least two instants"));
        dt_ = t(1) - t(0);
    }

    // Derives the grid and the update matrices of one cable. All cables must be added before
    // `SetLumped`, which renumbers the nodes of those it finds.
    void AddCable(const kabeldata& k, const tK& def) {
        Line ln;
        ln.name = k.name;
        Eigen::MatrixXd L, C;
        Eigen::MatrixXd conductors; // σ, μr, radius per conductor
        if (def.LC) {
            // Given matrices bring no conductor data, so `conductors` stays empty and such a cable
            // runs without losses.
            L = (*def.LC)[0];
            C = (*def.LC)[1];
        } else {
            const SkrmcledResult s = skrmcled(def);
            const LineParams& p = s.p == 1 ? s.CtLt : s.strcYc;
            L = p.Lt.real();
            C = p.Ct.real();
            conductors = s.sigwR;
        }
        // A ground without a stated value counts as 1e20, above the limit, and so passes as
        // perfect.
        if (def.kpar.groundPlane &&
            std::fabs(def.kpar.sigmaGround.value_or(1e20)) < kFdtdPerfectGround)
            Fail("FDTD-beräkning med imperfekt mark ej implementerat");
        // Every later index relies on square L and C of equal size and on two node numbers per
        // conductor, one for each end.
        ln.nL = int(L.rows());
        if (ln.nL == 0 || L.cols() != ln.nL || C.rows() != ln.nL || C.cols() != ln.nL ||
            k.tradnr.size() != size_t(2 * ln.nL))
            Fail(SvEn(sveng_, "Kabel " + k.name + ": matriserna passar inte ledarna",
                      "Cable " + k.name + ": its matrices do not fit its conductors"));
        ln.Nx = FdtdCells(k.length, dt_);
        if (ln.Nx < 1)
            Fail(SvEn(sveng_,
                      "Kabel " + k.name + " är kortare än en FDTD-cell (" + Num(kLightSpeed * dt_) +
                          " m)",
                      "Cable " + k.name + " is shorter than one FDTD cell (" +
                          Num(kLightSpeed * dt_) + " m)"));
        // Rounding the cell count down makes the cells slightly longer than light travels in Δt,
        // which keeps the explicit update stable. With Δt = 1 ns that distance is 0.2998 m: a 10 m
        // cable gets 33 cells of 0.3030 m.
        ln.dx = k.length / double(ln.Nx);
        ln.C = C;
        ln.S = C * (ln.dx / dt_);
        ln.kV = matrix::inverse(C) * (dt_ / ln.dx);
        const Eigen::MatrixXd Linv = matrix::inverse(L);
        ln.kI = Linv * (dt_ / ln.dx);
        // `tradnr` lists the nodes of all conductors at end 1 first, then those at end 2 in the
        // same conductor order.
        for (int e = 0; e < 2; ++e)
            ln.nodes[size_t(e)].assign(k.tradnr.begin() + e * ln.nL,
                                       k.tradnr.begin() + (e + 1) * ln.nL);
        ln.V = Eigen::MatrixXd::Zero(ln.nL, ln.Nx + 1);
        ln.I = Eigen::MatrixXd::Zero(ln.nL, ln.Nx);
        ln.dI.resize(ln.nL, std::max<long>(ln.Nx - 1, 0));
        ln.dV.resize(ln.nL, ln.Nx);
        // Losses need conductivity, relative permeability and radius for each conductor; without a
        // full table the cable stays lossless.
        if (conductors.rows() == ln.nL && conductors.cols() >= 3)
            AddLosses(ln, L, conductors);
        lines_.push_back(std::move(ln));
    }

    // Resistors (zero ones merged), generators; everything else is refused.
    void SetLumped(const Ystrct& Y) {
        if (!Y.Kdata.empty() || !Y.Ydata.empty())
            Fail(SvEn(sveng_, "FDTD-modellen hanterar inte kopplade spolar eller styrda källor",
                      "The FDTD model handles no coupled inductors or controlled sources"));
        // All zero resistors are merged before any node number is looked up. In a single pass, a
        // later short could change the root of a node already stored in a branch.
        for (size_t r = 0; r < Y.Rows(); ++r) {
            const char c = Y.ctyp[r];
            // Voltage generators are taken from `vnods` and `Vdata` below, so their rows here are
            // passed over.
            if (c == 'V')
                continue;
            if (c != 'R')
                Fail(SvEn(sveng_,
                          std::string("FDTD-modellen hanterar bara resistorer och generatorer, "
                                      "inte komponenttypen ") +
                              c,
                          std::string("The FDTD model handles only resistors and generators, "
                                      "not the component type ") +
                              c));
            if (Y.val[r][0] == 0)
                Merge(Y.nods[r][0], Y.nods[r][1]);
        }
        for (size_t r = 0; r < Y.Rows(); ++r) {
            if (Y.ctyp[r] != 'R' || Y.val[r][0] == 0)
                continue;
            // A resistor whose ends have been merged is shorted: it carries no current and is left
            // out.
            const Node a = Root(Y.nods[r][0]), b = Root(Y.nods[r][1]);
            if (a != b)
                lumped_.resistors.push_back({a, b, 1.0 / Y.val[r][0]});
        }
        const Eigen::Index nt = t_.size();
        // One row per instant and one column per generator, the voltage generators first and then
        // the current generators; `w` runs on across both loops.
        waves_.resize(nt, Eigen::Index(Y.vnods.size() + Y.inods.size()));
        Eigen::Index w = 0;
        for (size_t g = 0; g < Y.vnods.size(); ++g, ++w) {
            waves_.col(w) = tgenerator(t_, Y.Vdata[g], files_, sveng_);
            lumped_.gens.push_back({Root(Y.vnods[g][0]), Root(Y.vnods[g][1]), w, true});
        }
        for (size_t g = 0; g < Y.inods.size(); ++g, ++w) {
            waves_.col(w) = tgenerator(t_, Y.Idata[g], files_, sveng_);
            lumped_.gens.push_back({Root(Y.inods[g][0]), Root(Y.inods[g][1]), w, false});
        }
        // With the cable nodes replaced by their roots, two cable ends joined by a zero resistor
        // become an ordinary junction, and a conductor shorted to ground gets node 0.
        for (Line& ln : lines_)
            for (auto& end : ln.nodes)
                for (Node& v : end)
                    v = Root(v);
    }

    // Must come before `SetLumped`, which evaluates the waveforms with these files.
    void SetFiles(const GeneratorFiles& files) { files_ = files; }

    // Follows the merges to the node that stands for the whole group. Each link leads to a smaller
    // number, so the walk ends: after merging 5 with 3 and 3 with 1, node 5 gives 1.
    Node Root(Node v) const {
        auto it = merged_.find(v);
        while (it != merged_.end()) {
            v = it->second;
            it = merged_.find(v);
        }
        return v;
    }

    void Build() {
        // The junctions come first: they classify every conductor end, and the terminations take
        // only those left free.
        FindJunctions();
        BuildTerminations();
    }

    // The conductor end whose histories a point at node `v` reads: the last
    // end-1 match, overridden by any end-2 match (wire-table order).
    bool Locate(Node v, int& line, int& end, Eigen::Index& wire) const {
        // The caller gives the node as numbered in the network, while the cables hold merged
        // numbers.
        v = Root(v);
        bool found = false;
        // The search runs on after a match on purpose, so that a later match replaces an earlier
        // one.
        for (int e = 0; e < 2; ++e)
            for (size_t i = 0; i < lines_.size(); ++i)
                for (int c = 0; c < lines_[i].nL; ++c)
                    if (lines_[i].nodes[size_t(e)][size_t(c)] == v) {
                        line = int(i);
                        end = e;
                        wire = c;
                        found = true;
                    }
        return found;
    }

    struct Probe {
        int line, end;
        Eigen::Index wire;
    };

    // Steps the network through all instants and records each probe's end voltage and the current
    // of the cell next to that end. Row 0 holds the start state: the termination voltages at the
    // first instant and no current.
    void Run(const std::vector<Probe>& probes, Eigen::MatrixXd& Vt, Eigen::MatrixXd& It) {
        const Eigen::Index nt = t_.size();
        Vt = Eigen::MatrixXd::Zero(nt, Eigen::Index(probes.size()));
        It = Eigen::MatrixXd::Zero(nt, Eigen::Index(probes.size()));
        StartValues();
        auto record = [&](Eigen::Index n) {
            for (size_t j = 0; j < probes.size(); ++j) {
                const Line& ln = lines_[size_t(probes[j].line)];
                Vt(n, Eigen::Index(j)) = ln.V(probes[j].wire, ln.EndColumn(probes[j].end));
                // The sign follows the cable's own direction, so a positive current enters the
                // cable at end 1 and leaves it at end 2.
                It(n, Eigen::Index(j)) = ln.I(probes[j].wire, ln.CellColumn(probes[j].end));
            }
        };
        record(0);
        for (Eigen::Index n = 1; n < nt; ++n) {
            // The order within a step matters. Junctions and terminations read the old cell
            // currents, terminations also read the new junction voltages at their known
            // conductors, and `Step` then needs all the new end voltages.
            for (Junction& j : junctions_)
                StepJunction(j);
            for (Termination& e : terms_)
                StepTermination(e, n);
            for (Line& ln : lines_)
                ln.Step();
            record(n);
        }
    }

private:
    // Joins two groups by pointing the larger root at the smaller. Both are roots at that moment,
    // so no earlier entry is overwritten and no cycle can arise.
    void Merge(Node a, Node b) {
        a = Root(a);
        b = Root(b);
        if (a == b)
            return;
        if (a < b)
            std::swap(a, b);
        merged_[a] = b; // ground (0) stays the root of a short to ground
    }

    // Sets up the lossy update: resistance is averaged over the old and new current, and the skin
    // effect is a convolution of the current's changes. Both enter the matrix to be inverted, so
    // the new current is solved implicitly.
    void AddLosses(Line& ln, const Eigen::MatrixXd& L, const Eigen::MatrixXd& cond) {
        const int n = ln.nL;
        Eigen::MatrixXd A = Eigen::MatrixXd::Zero(n, n), B = Eigen::MatrixXd::Zero(n, n);
        for (int i = 0; i < n; ++i) {
            // A conductor with no positive conductivity or radius, or with 1e8 S/m and above, adds
            // no loss. Copper at 5.8e7 S/m is lossy: with a radius of 1 mm it has 0.0055 Ω/m at
            // low frequency.
            const double sigma = cond(i, 0), mur = cond(i, 1), r = cond(i, 2);
            if (!(sigma > 0) || sigma >= kFdtdLossless || !(r > 0))
                continue;
            ln.P.push_back(i);
            // Internal impedance of a round conductor over its own return:
            // R_DC at low and √(jω·μ/σ)/(2πr) at high frequencies.
            A(i, i) = 1.0 / (std::numbers::pi * sigma * r * r);
            B(i, i) = std::sqrt(kMu0 * (mur > 0 ? mur : 1.0) / sigma) / (2 * std::numbers::pi * r);
        }
        // An empty `P` is what makes `Step` take the lossless branch, which needs none of the
        // matrices below.
        if (ln.P.empty())
            return;
        const double dx = ln.dx, sq = std::sqrt(std::numbers::pi * dt_);
        // F multiplies the new current. The old current gets the same matrix except that the
        // averaged resistance changes sign, which is F - A·dx, as in `FIL`.
        const Eigen::MatrixXd F = L * (dx / dt_) + A * (dx / 2) + B * (kTermSum * dx / sq);
        ln.Finv = matrix::inverse(F);
        ln.FIL = ln.Finv * (F - A * dx);
        const Eigen::Index np = Eigen::Index(ln.P.size());
        // B is diagonal and zero outside `P`, so only the columns of the lossy conductors are
        // kept, each scaled by its own skin-effect term.
        ln.FIB.resize(n, np);
        for (Eigen::Index p = 0; p < np; ++p)
            ln.FIB.col(p) =
                ln.Finv.col(ln.P[size_t(p)]) * (B(ln.P[size_t(p)], ln.P[size_t(p)]) * dx / sq);
        // The histories start at zero because the currents do.
        for (int k = 0; k < kTerms; ++k) {
            ln.M[size_t(k)] = Eigen::MatrixXd::Zero(np, ln.Nx);
            ln.decay[size_t(k)] = std::exp(kTermAlpha[k]);
        }
        ln.Inext.resize(n, ln.Nx);
        ln.Iold.resize(np, ln.Nx);
        ln.Psi.resize(np, ln.Nx);
    }

    EndKind Kind(int line, int end, int wire) const {
        return kinds_[size_t(line)][size_t(end)][size_t(wire)];
    }

    // Every node shared by two or more conductor ends is a junction node;
    // junctions are the groups joined by shared nodes and by the conductors
    // of one cable end.
    void FindJunctions() {
        // Counts conductor ends per node, whichever cables they belong to; two conductors of the
        // same end on one node also make it shared. Ground is left out, as its voltage is fixed.
        std::map<Node, int> count;
        for (const Line& ln : lines_)
            for (const auto& end : ln.nodes)
                for (Node v : end)
                    if (v != 0)
                        ++count[v];
        kinds_.resize(lines_.size());
        // Union of nodes through cable ends.
        std::map<Node, Node> parent;
        // Walks to the representative of a node's group. Only shared nodes are in `parent`; `at`
        // throws for any other.
        auto find = [&](Node v) {
            while (parent.at(v) != v)
                v = parent.at(v);
            return v;
        };
        for (const auto& [v, c] : count)
            if (c > 1)
                parent[v] = v;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& ln = lines_[i];
            for (int e = 0; e < 2; ++e) {
                auto& kinds = kinds_[i][size_t(e)];
                kinds.assign(size_t(ln.nL), EndKind::Free);
                // The first shared node of this cable end, to which the others are joined: the
                // conductors of one end are coupled by the cable's capacitance, so their nodes
                // have to be solved together.
                Node first = -1;
                for (int c = 0; c < ln.nL; ++c) {
                    const Node v = ln.nodes[size_t(e)][size_t(c)];
                    if (v == 0) {
                        kinds[size_t(c)] = EndKind::Ground;
                        continue;
                    }
                    if (count[v] < 2)
                        continue;
                    kinds[size_t(c)] = EndKind::Junction;
                    if (first < 0)
                        first = v;
                    else
                        parent[find(v)] = find(first);
                }
            }
        }
        // Maps a group's representative to its place in `junctions_`. `parent` is walked in
        // ascending order, which gives each junction its sorted node list.
        std::map<Node, size_t> index;
        for (const auto& [v, p] : parent) {
            const Node r = find(v);
            if (!index.count(r)) {
                index[r] = junctions_.size();
                junctions_.emplace_back();
            }
            junctions_[index[r]].nodes.push_back(v); // ascending
        }
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& ln = lines_[i];
            for (int e = 0; e < 2; ++e) {
                Junction::Member m;
                m.line = int(i);
                m.end = e;
                Junction* j = nullptr;
                for (int c = 0; c < ln.nL; ++c) {
                    if (Kind(int(i), e, c) != EndKind::Junction)
                        continue;
                    const Node v = ln.nodes[size_t(e)][size_t(c)];
                    // All shared nodes of one cable end are in the same group, so `j` is the same
                    // junction for each conductor here. The pointer stays valid because
                    // `junctions_` no longer grows.
                    j = &junctions_[index[find(v)]];
                    m.wires.push_back(c);
                    m.at.push_back(std::lower_bound(j->nodes.begin(), j->nodes.end(), v) -
                                   j->nodes.begin());
                }
                if (j)
                    j->members.push_back(std::move(m));
            }
        }
        for (Junction& j : junctions_) {
            const Eigen::Index nn = Eigen::Index(j.nodes.size());
            // Each cable end brings half a cell of its capacitance to the junction. Two
            // single-conductor cables of 50 pF/m with 0.3 m cells give 2·0.5·0.3·50 = 15 pF.
            Eigen::MatrixXd Cj = Eigen::MatrixXd::Zero(nn, nn);
            for (const Junction::Member& m : j.members) {
                const Line& ln = lines_[size_t(m.line)];
                // The sums add up where several conductors share a node.
                for (size_t a = 0; a < m.wires.size(); ++a)
                    for (size_t b = 0; b < m.wires.size(); ++b)
                        Cj(m.at[a], m.at[b]) += 0.5 * ln.dx * ln.C(m.wires[a], m.wires[b]);
            }
            j.dtCinv = matrix::inverse(Cj) * dt_;
            j.V = Eigen::VectorXd::Zero(nn);
            j.Isum = Eigen::VectorXd::Zero(nn);
            for (Node v : j.nodes)
                junctionNodes_.insert(v);
        }
    }

    // Which cable end a conductor node belongs to (junction nodes excluded).
    std::map<Node, std::pair<int, int>> EndOfNode() const {
        // A free conductor's node occurs at one conductor end only, so each entry has a single
        // owner. `FindJunctions` must have run.
        std::map<Node, std::pair<int, int>> owner;
        for (size_t i = 0; i < lines_.size(); ++i)
            for (int e = 0; e < 2; ++e)
                for (int c = 0; c < lines_[i].nL; ++c)
                    if (Kind(int(i), e, c) == EndKind::Free)
                        owner[lines_[i].nodes[size_t(e)][size_t(c)]] = {int(i), e};
        return owner;
    }

    // Components at a junction node would be skipped by the junction's update.
    void AtJunction(Node v) const {
        // Passes silently for any other node.
        if (junctionNodes_.count(v))
            Fail(SvEn(sveng_,
                      "FDTD-modellen hanterar inga komponenter vid en kabelskarv (nod " +
                          std::to_string(v) + ")",
                      "The FDTD model handles no components at a cable junction (node " +
                          std::to_string(v) + ")"));
    }

    std::string EndName(std::pair<int, int> end) const {
        return lines_[size_t(end.first)].name + " (" + std::to_string(end.second + 1) + ")";
    }

    void BuildTerminations() {
        const auto owner = EndOfNode();
        // Marks the elements already claimed by a cable end, so that none is stamped twice.
        std::vector<bool> usedR(lumped_.resistors.size(), false), usedG(lumped_.gens.size(), false);
        for (size_t i = 0; i < lines_.size(); ++i)
            for (int e = 0; e < 2; ++e) {
                Termination term;
                term.line = int(i);
                term.end = e;
                for (int c = 0; c < lines_[i].nL; ++c)
                    (Kind(int(i), e, c) == EndKind::Free ? term.W : term.K).push_back(c);
                // An end with only grounded and junction conductors has nothing left to solve.
                if (term.W.empty())
                    continue;
                BuildTermination(term, owner, usedR, usedG);
                terms_.push_back(std::move(term));
            }
        // Names whichever of the two nodes is at a junction; if neither is, the check passes.
        auto atJunction = [&](Node a, Node b) { AtJunction(junctionNodes_.count(a) ? a : b); };
        // A leftover resistor away from all junctions touches no cable end and is passed over. A
        // leftover generator stops the run in either case.
        for (size_t r = 0; r < usedR.size(); ++r)
            if (!usedR[r])
                atJunction(lumped_.resistors[r].a, lumped_.resistors[r].b);
        for (size_t g = 0; g < usedG.size(); ++g)
            if (!usedG[g]) {
                atJunction(lumped_.gens[g].a, lumped_.gens[g].b);
                Fail(lumped_.gens[g].voltage ? "otillåten definition av späningsgenerator"
                                             : "otillåten definition av strömgenerator");
            }
    }

    // A terminal network: the free conductors' nodes, then the inner nodes
    // reached through its resistors and generators.
    struct TerminalNetwork {
        std::vector<Node> nodes;
        std::map<Node, Eigen::Index> pos;
        // Indices of the resistors and generators in `lumped_` that belong to this network.
        std::vector<size_t> rs, gs;
        // Ground has no row and gives -1, which the stamping tests for.
        Eigen::Index At(Node v) const { return v == 0 ? Eigen::Index(-1) : pos.at(v); }
    };

    TerminalNetwork CollectNetwork(const Termination& term,
                                   const std::map<Node, std::pair<int, int>>& owner,
                                   std::vector<bool>& usedR, std::vector<bool>& usedG) const {
        const Line& ln = lines_[size_t(term.line)];
        const std::pair<int, int> self{term.line, term.end};
        TerminalNetwork net;
        std::vector<Node>& nodes = net.nodes;
        // The free conductors come first and in the order of `W`. The later steps rely on this
        // when they take the head of a vector or the top left corner of the matrix as the
        // conductors.
        for (Eigen::Index c : term.W)
            nodes.push_back(ln.nodes[size_t(term.end)][size_t(c)]);
        for (size_t k = 0; k < nodes.size(); ++k)
            net.pos[nodes[k]] = Eigen::Index(k);
        // A breadth-first search: `nodes` is both the result and the queue, and grows while the
        // loop runs.
        for (size_t q = 0; q < nodes.size(); ++q) {
            // A copy, since adding a node may move the list in memory.
            const Node v = nodes[q];
            // Tells whether an element touches `v` and, if so, adds its other node to the network
            // when that is new. Ground ends the search, so networks that share only ground remain
            // separate.
            auto reach = [&](Node a, Node b) {
                if (a != v && b != v)
                    return false;
                const Node other = a == v ? b : a;
                if (other == 0 || net.pos.count(other))
                    return true;
                AtJunction(other);
                // Each end is solved by itself within a step, so an element between two ends
                // cannot belong to either system.
                if (auto it = owner.find(other); it != owner.end() && it->second != self)
                    Fail(SvEn(sveng_,
                              "En komponent förbinder kabeländarna " + EndName(self) + " och " +
                                  EndName(it->second) + ", vilket FDTD-modellen inte hanterar",
                              "A component joins the cable ends " + EndName(self) + " and " +
                                  EndName(it->second) + ", which the FDTD model cannot handle"));
                net.pos[other] = Eigen::Index(nodes.size());
                nodes.push_back(other);
                return true;
            };
            for (size_t r = 0; r < lumped_.resistors.size(); ++r)
                if (!usedR[r] && reach(lumped_.resistors[r].a, lumped_.resistors[r].b)) {
                    usedR[r] = true;
                    net.rs.push_back(r);
                }
            for (size_t g = 0; g < lumped_.gens.size(); ++g)
                if (!usedG[g] && reach(lumped_.gens[g].a, lumped_.gens[g].b)) {
                    usedG[g] = true;
                    net.gs.push_back(g);
                }
        }
        return net;
    }

    // The network's conductance rows, and a row and column per voltage
    // generator; the generators' stamps go to the termination's sources.
    Eigen::MatrixXd StampNetwork(const TerminalNetwork& net, Termination& term) const {
        const Eigen::Index nn = Eigen::Index(net.nodes.size());
        Eigen::Index nvs = 0;
        for (size_t g : net.gs)
            nvs += lumped_.gens[g].voltage ? 1 : 0;
        // The unknowns are the node voltages followed by one current per voltage generator.
        const Eigen::Index nz = nn + nvs;
        Eigen::MatrixXd G = Eigen::MatrixXd::Zero(nz, nz);
        for (size_t r : net.rs) {
            const Lumped::Branch& b = lumped_.resistors[r];
            // A 50 Ω resistor to ground adds 0.02 to one diagonal element; between two nodes it
            // also adds -0.02 to the two elements that couple them.
            const Eigen::Index a = net.At(b.a), c = net.At(b.b);
            if (a >= 0)
                G(a, a) += b.g;
            if (c >= 0)
                G(c, c) += b.g;
            if (a >= 0 && c >= 0) {
                G(a, c) -= b.g;
                G(c, a) -= b.g;
            }
        }
        Eigen::Index row = nn;
        for (size_t g : net.gs) {
            const Lumped::Gen& s = lumped_.gens[g];
            const Eigen::Index a = net.At(s.a), b = net.At(s.b);
            if (s.voltage) {
                // V(b) − V(a) = E, the generator's current a column of its own.
                if (b >= 0)
                    G(b, row) = G(row, b) = 1;
                if (a >= 0)
                    G(a, row) = G(row, a) = -1;
                term.sources.push_back({row, 1.0, s.wave});
                ++row;
            } else {
                // The current leaves node a and enters node b.
                if (b >= 0)
                    term.sources.push_back({b, 1.0, s.wave});
                if (a >= 0)
                    term.sources.push_back({a, -1.0, s.wave});
            }
        }
        return G;
    }

    // The system of each step: the network with the end's half cell of
    // capacitance on the free conductors, inverted once.
    void FactorTermination(Termination& term, const Eigen::MatrixXd& G) {
        const Line& ln = lines_[size_t(term.line)];
        const Eigen::Index nw = Eigen::Index(term.W.size()), nz = G.rows();
        term.SWW.resize(nw, nw);
        term.SWK.resize(nw, Eigen::Index(term.K.size()));
        for (Eigen::Index a = 0; a < nw; ++a) {
            for (Eigen::Index b = 0; b < nw; ++b)
                term.SWW(a, b) = ln.S(term.W[size_t(a)], term.W[size_t(b)]);
            for (Eigen::Index b = 0; b < Eigen::Index(term.K.size()); ++b)
                term.SWK(a, b) = ln.S(term.W[size_t(a)], term.K[size_t(b)]);
        }
        // The capacitance goes only on the conductor rows. The matrix depends on neither time nor
        // voltage, so one inverse serves all steps.
        Eigen::MatrixXd Msys = G;
        Msys.topLeftCorner(nw, nw) += term.SWW;
        // A voltage generator's row has a zero on the diagonal, so the factorization needs
        // pivoting; full pivoting also shows whether the system is singular.
        Eigen::FullPivLU<Eigen::MatrixXd> lu(Msys);
        if (!lu.isInvertible())
            Fail(SvEn(sveng_,
                      "Kabeländen " + EndName({term.line, term.end}) +
                          ": avslutningen har en nod utan förbindelse eller en slinga av "
                          "spänningsgeneratorer",
                      "Cable end " + EndName({term.line, term.end}) +
                          ": its termination has a node without a path or a loop of voltage "
                          "generators"));
        term.Minv = lu.inverse();
        term.rhs = Eigen::VectorXd::Zero(nz);
        term.z = Eigen::VectorXd::Zero(nz);
        // Zero fits the start voltages: they solve the terminal network alone, where no net
        // current flows between it and the line.
        term.Iout = Eigen::VectorXd::Zero(nw);
        term.Vold = Eigen::VectorXd::Zero(nw);
        term.VKold = Eigen::VectorXd::Zero(Eigen::Index(term.K.size()));
        term.VKnew = term.VKold;
        term.dK = term.VKold;
        term.dW = term.Iout;
    }

    void BuildTermination(Termination& term, const std::map<Node, std::pair<int, int>>& owner,
                          std::vector<bool>& usedR, std::vector<bool>& usedG) {
        const TerminalNetwork net = CollectNetwork(term, owner, usedR, usedG);
        const Eigen::MatrixXd G = StampNetwork(net, term);
        // Start: the terminal network alone at t(1), the line at rest.
        Eigen::VectorXd rhs0 = Eigen::VectorXd::Zero(G.rows());
        // Summed rather than assigned, as several generators may act on the same node.
        for (const SourceStamp& s : term.sources)
            rhs0(s.row) += s.sign * waves_(0, s.wave);
        // Without the line's capacitance the matrix may be singular, for instance when a conductor
        // has no component and its row is zero. This solver then gives the least-squares solution
        // of smallest norm, which puts such a conductor at 0 V.
        const Eigen::VectorXd z0 = G.completeOrthogonalDecomposition().solve(rhs0);
        startValues_.push_back({term.line, term.end, term.W, z0.head(Eigen::Index(term.W.size()))});
        FactorTermination(term, G);
    }

    // Writes the stored voltages into the end columns. Interior voltages, junction voltages and
    // all currents are left at zero.
    void StartValues() {
        for (const StartValue& s : startValues_) {
            Line& ln = lines_[size_t(s.line)];
            for (size_t k = 0; k < s.wires.size(); ++k)
                ln.V(s.wires[k], ln.EndColumn(s.end)) = s.v(Eigen::Index(k));
        }
    }

    // Charges the junction's capacitance with the sum of the cell currents over one step, then
    // gives every conductor on a node the same voltage.
    void StepJunction(Junction& j) {
        j.Isum.setZero();
        for (const Junction::Member& m : j.members) {
            const Line& ln = lines_[size_t(m.line)];
            const Eigen::Index cell = ln.CellColumn(m.end);
            const double sign = m.end == 0 ? -1.0 : 1.0; // into the node
            for (size_t k = 0; k < m.wires.size(); ++k)
                j.Isum(m.at[k]) += sign * ln.I(m.wires[k], cell);
        }
        // With 15 pF at the node, a net current of 1 A during 1 ns raises its voltage by 66.7 V.
        j.V.noalias() += j.dtCinv * j.Isum;
        for (const Junction::Member& m : j.members) {
            Line& ln = lines_[size_t(m.line)];
            const Eigen::Index col = ln.EndColumn(m.end);
            for (size_t k = 0; k < m.wires.size(); ++k)
                ln.V(m.wires[k], col) = j.V(m.at[k]);
        }
    }

    // S·(V⁺ − V) = ∓2·I_cell − (I_out⁺ + I_out): the end's half cell of
    // capacitance between the line and its termination, trapezoidal in time.
    void StepTermination(Termination& e, Eigen::Index n) {
        Line& ln = lines_[size_t(e.line)];
        const Eigen::Index col = ln.EndColumn(e.end), cell = ln.CellColumn(e.end);
        // The factor 2 comes from writing the half cell's balance with the whole cell's `S`; the
        // sign makes the current positive out of the line and into its end.
        const double lineSign = e.end == 0 ? -2.0 : 2.0;
        const Eigen::Index nw = Eigen::Index(e.W.size());
        for (Eigen::Index a = 0; a < nw; ++a)
            e.Vold(a) = ln.V(e.W[size_t(a)], col);
        // The junctions have already stepped, so this column holds the new voltages of the known
        // conductors, while the free ones still hold the old.
        for (size_t b = 0; b < e.K.size(); ++b)
            e.VKnew(Eigen::Index(b)) = ln.V(e.K[b], col);
        e.dK = e.VKnew - e.VKold;
        e.rhs.setZero();
        // Builds the right side from the old state. For one conductor at end 2 with S = 0.01, a 50
        // Ω load, zero start and a cell current of 1 A, it is 2 and V⁺ = 2/(0.01 + 0.02) = 66.7 V.
        e.rhs.head(nw).noalias() = e.SWW * e.Vold;
        if (!e.K.empty())
            e.rhs.head(nw).noalias() -= e.SWK * e.dK;
        e.rhs.head(nw) -= e.Iout;
        for (Eigen::Index a = 0; a < nw; ++a)
            e.rhs(a) += lineSign * ln.I(e.W[size_t(a)], cell);
        // The waveforms are taken at the new instant n, the one being solved for.
        for (const SourceStamp& s : e.sources)
            e.rhs(s.row) += s.sign * waves_(n, s.wave);
        e.z.noalias() = e.Minv * e.rhs;
        // The termination's current from the conductor rows (S·V⁺ + I_out⁺ + J⁺ = rhs).
        e.dW = e.Vold - e.z.head(nw);
        // The old current is negated before the other terms are added, as the trapezoidal rule
        // needs the sum of old and new. In the example above this gives -0.01·66.7 + 2 = 1.33 A,
        // which is 66.7 V over 50 Ω.
        e.Iout = -e.Iout;
        e.Iout.noalias() += e.SWW * e.dW;
        if (!e.K.empty())
            e.Iout.noalias() -= e.SWK * e.dK;
        for (Eigen::Index a = 0; a < nw; ++a) {
            e.Iout(a) += lineSign * ln.I(e.W[size_t(a)], cell);
            ln.V(e.W[size_t(a)], col) = e.z(a);
        }
        // Kept for the next step, which needs the change of the known voltages and not their
        // values.
        e.VKold = e.VKnew;
    }

    struct StartValue {
        int line, end;
        std::vector<Eigen::Index> wires;
        Eigen::VectorXd v;
    };

    // Held by reference: the caller's vector must outlive the network.
    const Eigen::VectorXd& t_;
    double sveng_;
    double dt_ = 0;
    GeneratorFiles files_;
    std::vector<Line> lines_;
    // Indexed by cable, end and conductor.
    std::vector<std::array<std::vector<EndKind>, 2>> kinds_;
    std::vector<Junction> junctions_;
    std::set<Node> junctionNodes_;
    std::vector<Termination> terms_;
    std::vector<StartValue> startValues_;
    // Links from a merged node to a smaller one of its group; a node without an entry is its own
    // root.
    std::map<Node, Node> merged_;
    Lumped lumped_;
    Eigen::MatrixXd waves_;
};

} // namespace

long FdtdCells(double length, double dt) {
    const double cells = length / (kLightSpeed * dt);
    // The small allowance keeps a cable of exactly 33 cells from dropping to 32 when the division
    // gives 32.99999999999. A cable shorter than one cell gives 0, which `AddCable` refuses.
    return long(std::floor(cells * (1 + 1e-9)));
}

// Builds the network, finds the cable end of each computation point and runs all steps once. The
// calls keep a fixed order: files, cables, lumped elements, build, probes, run.
FdtdResult fdtdtest(const Eigen::VectorXd& t, const std::vector<kabeldata>& cables,
                    const std::vector<tK>& defs, const Ystrct& Ys,
                    const std::vector<PointRow>& bernoder, const GeneratorFiles& files,
                    double sveng) {
    Network net(t, sveng);
    net.SetFiles(files);
    for (size_t i = 0; i < cables.size(); ++i)
        net.AddCable(cables[i], defs[i]);
    if (cables.empty())
        Fail(SvEn(sveng, "FDTD-beräkningen har inga kablar", "The FDTD computation has no cables"));
    net.SetLumped(Ys);
    net.Build();
    FdtdResult r;
    std::vector<Network::Probe> probes;
    for (const PointRow& p : bernoder) {
        // The two flags have an entry for every point, while the columns of `Vt` and `It` cover
        // only the points whose first node is not 0, in the same order.
        r.nollber.push_back(p[0] == 0);
        r.logIber.push_back(p[0] != 0);
        if (p[0] == 0)
            continue;
        Network::Probe pr{};
        // Points are resolved before the run, so a misplaced one stops the computation before any
        // time step is taken.
        if (!net.Locate(p[0], pr.line, pr.end, pr.wire))
            Fail(SvEn(sveng,
                      "Beräkningspunkten vid nod " + std::to_string(p[0]) +
                          " ligger inte vid någon kabelände; FDTD-modellen räknar bara där",
                      "The computation point at node " + std::to_string(p[0]) +
                          " lies at no cable end; the FDTD model computes only there"));
        probes.push_back(pr);
    }
    net.Run(probes, r.Vt, r.It);
    return r;
}

} // namespace yrlapro
