// Cables in the frequency-domain network: the two-port stamp with merged
// ends and the zone node, with the currents an incident plane wave drives into
// the conductors (BLT equation with distributed and end sources); or, where
// the two-port is ill conditioned or the lit cable has shields, the end
// currents as unknowns of their own with the wave's sources in the line's end
// relations.
#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/TransferImpedance.h"
#include "platform/matrix/Numerics.h"

#include <cmath>

namespace yrlapro {

namespace {
void CheckMergePair(int a, int b, Eigen::Index rows) {
    if (a < 1 || b < 1 || a > rows || b > rows)
        Fail("Ykdsum: merge pair (" + std::to_string(a) + ", " + std::to_string(b) +
             ") lies outside a matrix of " + std::to_string(rows) + " rows");
}
} // namespace

Eigen::MatrixXcd Ykdsum(const Eigen::MatrixXcd& Y, const std::vector<std::array<int, 2>>& ds) {
    Eigen::MatrixXcd M = Y;
    std::vector<bool> gone(size_t(M.rows()), false);
    for (const auto& [a, b] : ds) {
        CheckMergePair(a, b, M.rows());
        M.row(b - 1) += M.row(a - 1).eval();
        M.col(b - 1) += M.col(a - 1).eval();
        gone[size_t(a - 1)] = true;
    }
    std::vector<Eigen::Index> keep;
    for (Eigen::Index i = 0; i < M.rows(); ++i)
        if (!gone[size_t(i)])
            keep.push_back(i);
    return M(keep, keep);
}

namespace {

// The exciting field of a plane wave on the n conductors of `cable`: the
// tangential field along each at x = 0 and the vertical field integrated from
// the ground up to it, per unit amplitude; the field varies as e^{−jk'x}.
struct ConductorField {
    Eigen::VectorXcd exinc, ezinc;
    cd jkp;
};
ConductorField FieldOnConductors(cd jw, const kabeldata& cable, Eigen::Index n) {
    if (!cable.par || !cable.falt)
        Fail("Cable " + cable.name +
             ": no parameter list or field direction for the field coupling");
    const Kpar& par = *cable.par;
    const std::array<double, 9>& f = *cable.falt;
    // The wave acts on a conductor by its height over the ground, which only
    // a cross-section gives.
    if (par.groundDistance.rows() < n || par.groundDistance.cols() < n)
        Fail("Cable " + cable.name +
             " is given by its L and C matrices: a plane wave needs the heights of its "
             "conductors over the ground. Give the cable by its cross-section to light it.");
    const cd jk = jw / kFieldLightSpeed;
    const Eigen::VectorXcd h = par.groundDistance.diagonal().head(n).cast<cd>();
    ConductorField e{Eigen::VectorXcd(n), Eigen::VectorXcd(n), jk * f[3] * f[8]};
    if (f[7] == 1 || f[7] == -1) {
        const double g = f[7] == 1 ? 2.0 : 1.0;
        e.exinc = g * (f[1] + f[2]) * jk * f[0] * h;
        e.ezinc = g * f[4] * h;
    } else {
        // Lossy ground: Fresnel reflection of the incident wave.
        const cd ec = par.epsGround.value_or(1) + par.sigmaGround.value_or(0) / jw;
        const cd s = std::sqrt(ec - f[5]);
        const cd Rv = (ec * f[0] - s) / (ec * f[0] + s);
        const cd Rh = (f[0] - s) / (f[0] + s);
        for (Eigen::Index i = 0; i < n; ++i) {
            const cd E = std::exp(jk * h(i) * f[0]);
            e.exinc(i) = f[1] * (E - Rv / E) + f[2] * (E + Rh / E);
            e.ezinc(i) = f[4] * (E - Rv / E - 1.0 + Rv) / (jk * f[0]);
        }
    }
    return e;
}

// The conductor of the outer block whose wall encloses conductor i (0-based),
// the conductor itself when it lies in the outer block; -1 inside the
// cable's reference. Each block after the first lies inside its shield.
Eigen::Index OutermostShield(const Kpar& par, Eigen::Index i) {
    const Eigen::VectorXd& ends = par.blkend;
    for (Eigen::Index hops = 0; hops <= ends.size(); ++hops) {
        Eigen::Index b = 0;
        while (b < ends.size() && i >= Eigen::Index(ends(b)))
            ++b;
        if (b == 0)
            return i;
        if (b >= ends.size())
            return -1;
        // A record without owners has one shield block, that of its first shield.
        const double s = size_t(b - 1) < par.blockShield.size() ? par.blockShield[size_t(b - 1)]
                         : par.blockShield.empty() && b == 1 && par.shields.rows() > 0
                             ? par.shields(0, 0)
                             : 0;
        if (!(s >= 1))
            return -1;
        i = Eigen::Index(s) - 1;
    }
    return -1;
}

// The wave's field on every conductor of a cable with shields: the field does
// not enter a shield, so in voltages referred to the ground each enclosed
// conductor sees its outermost shield's field, and the inner circuits none.
ConductorField FieldOnAllConductors(cd jw, const kabeldata& cable, Eigen::Index n) {
    const Kpar& par = *cable.par;
    const Eigen::Index nOut =
        std::min<Eigen::Index>(n, par.blkend.size() ? Eigen::Index(par.blkend(0)) : n);
    const ConductorField outer = FieldOnConductors(jw, cable, nOut);
    ConductorField e{Eigen::VectorXcd::Zero(n), Eigen::VectorXcd::Zero(n), outer.jkp};
    for (Eigen::Index i = 0; i < n; ++i) {
        const Eigen::Index s = OutermostShield(par, i);
        if (s >= 0 && s < nOut) {
            e.exinc(i) = outer.exinc(s);
            e.ezinc(i) = outer.ezinc(s);
        }
    }
    return e;
}

// (1 − e^{−z·ℓ})/z, also where z·ℓ is small or zero (a line at 0 Hz, a wave
// running along a line as fast as the line's own).
cd DecayIntegral(cd z, double xL) {
    const cd u = z * xL;
    if (std::abs(u) < 1e-4) // the series to u³ is exact to rounding here
        return xL * (1.0 - u / 2.0 + u * u / 6.0 - u * u * u / 24.0);
    // 1 − e^{−u} without the cancellation of a small |u| near the imaginary axis.
    const double x = -u.real(), y = -u.imag();
    const double s = std::sin(y / 2);
    const cd em1(std::expm1(x) * std::cos(y) - 2 * s * s, std::exp(x) * std::sin(y));
    return -em1 / z;
}

} // namespace

Eigen::VectorXcd falt2Yiekv(cd jw, const kabeldata& cable, const Eigen::RowVectorXcd& Zt, cd iamp,
                            double rL) {
    if (!cable.par)
        Fail("Cable " + cable.name + ": no parameter list for the field coupling");
    const ModalRecord Yk = pardata2Y(jw, *cable.par, Zt, cable.length, 2);
    const Eigen::Index n = Yk.Yc.rows();
    const ConductorField e = FieldOnConductors(jw, cable, n);
    const Eigen::VectorXcd &exinc = e.exinc, &ezinc = e.ezinc;
    const cd jkp = e.jkp;
    const Eigen::VectorXcd EgL = (Yk.gam * cable.length).array().exp();
    const cd Em = std::exp(-jkp * cable.length);
    const Eigen::VectorXcd E1 = EgL * Em;
    const Eigen::VectorXcd E2 = EgL.array() - Em;
    const Eigen::VectorXcd one = Eigen::VectorXcd::Ones(n);
    auto modal = [&](const Eigen::VectorXcd& dg, const Eigen::VectorXcd& v) {
        return Eigen::VectorXcd(Yk.Xv * dg.asDiagonal() * (Yk.iXv * v));
    };
    const Eigen::VectorXcd S1 =
        (modal(one - E1, ezinc) - modal((one - E1).cwiseQuotient(Yk.gam - jkp * one), exinc)) / 2.0;
    const Eigen::VectorXcd S2 =
        -(modal(E2.cwiseQuotient(Yk.gam + jkp * one), exinc) + modal(E2, ezinc)) / 2.0;
    const Eigen::MatrixXcd D = Yk.Xv * EgL.asDiagonal() * Yk.iXv;
    const Eigen::MatrixXcd Id = Eigen::MatrixXcd::Identity(n, n);
    const Eigen::MatrixXcd rho =
        (rL * Yk.Yc - Id) * matrix::inverse(Eigen::MatrixXcd(rL * Yk.Yc + Id));
    Eigen::MatrixXcd B(2 * n, 2 * n);
    B << -rho, D, D, -rho;
    Eigen::VectorXcd S(2 * n);
    S << S1, S2;
    const Eigen::VectorXcd WS = matrix::solve(B, Eigen::MatrixXcd(S));
    Eigen::VectorXcd I(2 * n);
    I << Yk.Yc * ((Id - rho) * WS.head(n)), Yk.Yc * ((Id - rho) * WS.tail(n));
    return iamp * I;
}

Eigen::VectorXcd FieldWaveSources(cd jw, const kabeldata& cable, const ModalRecord& r, cd iamp) {
    const Eigen::Index n = r.gam.size();
    const double xL = cable.length;
    const ConductorField e = cable.par && cable.par->shields.size() > 0
                                 ? FieldOnAllConductors(jw, cable, n)
                                 : FieldOnConductors(jw, cable, n);
    const cd Em = std::exp(-e.jkp * xL);
    Eigen::VectorXcd toEnd2(n), toEnd1(n), endField2(n), endField1(n);
    for (Eigen::Index k = 0; k < n; ++k) {
        const cd g = r.gam(k);
        // ∫ e^{−γx}·e^{−jk'x} dx and ∫ e^{−γ(ℓ−x)}·e^{−jk'x} dx over the line.
        toEnd1(k) = DecayIntegral(g + e.jkp, xL);
        toEnd2(k) = Em * DecayIntegral(g - e.jkp, xL);
        // The end sources: the vertical field at the own end against that at
        // the other end carried over the line.
        endField1(k) = 1.0 - std::exp(-g * xL) * Em;
        endField2(k) = std::exp(-g * xL) - Em;
    }
    auto modal = [&](const Eigen::VectorXcd& dg, const Eigen::VectorXcd& v) {
        return Eigen::VectorXcd(r.Yc * (r.Xv * dg.asDiagonal() * (r.iXv * v)));
    };
    Eigen::VectorXcd s(2 * n);
    s << -(modal(toEnd1, e.exinc) + modal(endField1, e.ezinc)),
        modal(toEnd2, e.exinc) + modal(endField2, e.ezinc);
    return iamp * s;
}

namespace {

// The network node (0-based) of every conductor end of `c`, -1 for the ends on
// its reference: the free ends in order, each merged end on the node of the
// end it joins.
std::vector<Eigen::Index> EndNodes(const kabeldata& c, const std::vector<bool>& tn) {
    std::vector<Eigen::Index> freeEnds;
    for (size_t j = 0; j < tn.size(); ++j)
        if (tn[j])
            freeEnds.push_back(Eigen::Index(j));
    const size_t nf = freeEnds.size();
    std::vector<size_t> into(nf);
    for (size_t p = 0; p < nf; ++p)
        into[p] = p;
    for (const auto& [a, b] : c.trkort) {
        CheckMergePair(a, b, Eigen::Index(nf));
        into[size_t(a - 1)] = size_t(b - 1);
    }
    std::vector<Eigen::Index> kept(nf, -1);
    Eigen::Index m = 0;
    for (size_t p = 0; p < nf; ++p)
        if (into[p] == p)
            kept[p] = m++;
    if (m != Eigen::Index(c.tradnr.size()))
        Fail("Cable " + c.name + ": " + std::to_string(c.tradnr.size()) +
             " end nodes for a two-port of " + std::to_string(m) + " ends");
    std::vector<Eigen::Index> node(tn.size(), -1);
    for (size_t p = 0; p < nf; ++p) {
        size_t q = p;
        for (size_t hops = 0; into[q] != q && hops < nf; ++hops)
            q = into[q];
        if (kept[q] < 0)
            Fail("Cable " + c.name + ": its merged ends form a cycle");
        node[size_t(freeEnds[p])] = Eigen::Index(c.tradnr[size_t(kept[q])] - 1);
    }
    return node;
}

// The entries of all cables at one frequency, in the order they are stamped,
// and the order of the system they grow it to. Stamping into the sparse matrix
// one entry at a time reallocates its storage whenever an entry is new (and,
// once the matrix grows, doubles it), so the entries are gathered, the
// pattern made room for at once, and then added in the same order: the sums
// are those of a stamp-by-stamp fill.
struct CableStamp {
    Eigen::Index order = 0;
    std::vector<Eigen::Triplet<cd>> entries;
    void Add(Eigen::Index r, Eigen::Index c, cd v) { entries.emplace_back(r, c, v); }
    void ApplyTo(Eigen::SparseMatrix<cd>& Y) const {
        if (entries.empty() && order == Y.rows())
            return;
        Eigen::SparseMatrix<cd> room(order, order);
        room.setFromTriplets(entries.begin(), entries.end());
        room.coeffs().setZero();
        if (order != Y.rows())
            Y.conservativeResize(order, order);
        Y += room;
        for (const Eigen::Triplet<cd>& t : entries)
            Y.coeffRef(t.row(), t.col()) += t.value();
    }
};

// The line as its 2n end currents J, appended as unknowns after those so far:
// each free end's current leaves its node (and returns through the zone node),
// and the wave-form end relations on the end voltages, taken against the zone
// node, fill the new rows with `src` (the field's sources, empty: none) on
// their right-hand side.
void StampEndCurrents(CableStamp& Y, Eigen::VectorXcd& Iin, const kabeldata& c,
                      const std::vector<bool>& tn, const Eigen::MatrixXcd& W,
                      const Eigen::VectorXcd& src) {
    const std::vector<Eigen::Index> node = EndNodes(c, tn);
    const Eigen::Index N = Y.order, ends = Eigen::Index(node.size());
    Y.order += ends;
    Iin.conservativeResize(N + ends);
    if (src.size() == ends)
        Iin.tail(ends) = src;
    else
        Iin.tail(ends).setZero();
    const Eigen::Index z = c.zon != 0 ? Eigen::Index(c.zon - 1) : -1;
    for (Eigen::Index e = 0; e < ends; ++e) {
        // An end on the zone node itself has neither (its current leaves and
        // returns there); a grounded end of a line in a zone has only the zone.
        const bool free = tn[size_t(e)];
        const Eigen::Index v = node[size_t(e)];
        if (free && v >= 0)
            Y.Add(v, N + e, 1.0);
        if (free && z >= 0)
            Y.Add(z, N + e, -1.0);
        for (Eigen::Index r = 0; r < ends; ++r) {
            if (free && v >= 0)
                Y.Add(N + r, v, W(r, e));
            if (free && z >= 0)
                Y.Add(N + r, z, -W(r, e));
            Y.Add(N + r, N + e, W(r, ends + e));
        }
    }
}

// The plane wave's sources on the right of the wave-form end relations W of
// cable `c` (modal record `r`), field source g (0-based): the field along every
// conductor of the complete system, so that a shield's current reaches its
// inner circuits through the wall as it flows along the line.
Eigen::VectorXcd EndRelationSources(cd jw, const kabeldata& c, const ModalRecord& r,
                                    const Eigen::MatrixXcd& W, const CableStampData& d, size_t g,
                                    Eigen::Index ii) {
    const Eigen::Index ends = W.rows();
    const Eigen::VectorXcd s = FieldWaveSources(jw, c, r, d.Kgen(Eigen::Index(g), ii));
    // The mask covers the exposed conductors' ends: all of them, or the outer block's.
    const Eigen::Index exposed =
        2 * (c.par->shields.size() > 0 && c.par->blkend.size() ? Eigen::Index(c.par->blkend(0))
                                                               : ends / 2);
    if (Eigen::Index(d.faltonoll.at(g).size()) != exposed || s.size() != ends)
        Fail("Cable " + c.name + ": the field mask does not match its conductor ends");
    return s;
}

// Beside the admittance two-port: the short-circuit currents of the exposed
// conductors into their ends' nodes, returning through the line's reference
// (the ground or its zone node).
void InjectFieldCurrents(cd jw, Eigen::VectorXcd& Iin, const kabeldata& c,
                         const Eigen::RowVectorXcd& Ztk, const CableStampData& d, size_t g,
                         Eigen::Index ii) {
    const Eigen::VectorXcd Iflt = falt2Yiekv(jw, c, Ztk, d.Kgen(Eigen::Index(g), ii), d.rL);
    const std::vector<bool>& mask = d.faltonoll.at(g);
    const std::vector<Node>& nodes = d.falttrad.at(g);
    if (Eigen::Index(mask.size()) != Iflt.size())
        Fail("Cable " + c.name + ": the field mask does not match its conductor ends");
    size_t q = 0;
    for (size_t j = 0; j < mask.size(); ++j)
        if (mask[j]) {
            if (q >= nodes.size())
                Fail("Cable " + c.name + ": fewer field nodes than exposed ends");
            const Node v = nodes[q++];
            if (v > 0) // a grounded end's current goes to the reference
                Iin(Eigen::Index(v - 1)) += Iflt(Eigen::Index(j));
            if (c.zon != 0)
                Iin(Eigen::Index(c.zon - 1)) -= Iflt(Eigen::Index(j));
        }
}

} // namespace

void inkabel(cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& Iin,
             const std::vector<kabeldata>& cables, const CableStampData& d, Eigen::Index ii) {
    StampCables(jw, Y, Iin, cables, d, ii, LineStamp::Auto);
}

void StampCables(cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& Iin,
                 const std::vector<kabeldata>& cables, const CableStampData& d, Eigen::Index ii,
                 LineStamp form) {
    // The entry list keeps its storage on this thread from frequency to frequency.
    thread_local CableStamp stamp;
    stamp.order = Y.rows();
    stamp.entries.clear();
    for (size_t row = 0; row < d.kablar.size(); ++row) {
        const size_t k = size_t(d.kablar[row][0] - 1);
        const kabeldata& c = cables.at(k);
        if (!c.par)
            Fail("Cable " + c.name + ": no parameter list for the frequency-domain model");
        Eigen::RowVectorXcd Ztk;
        if (k < d.Zt.size() && d.Zt[k].size() > 0) // at this sample's own frequency
            Ztk = -TransferImpedanceAt(d.Zt[k], d.ZtF, jw, ii);
        // A cable the plane wave lights: field source g.
        const bool lit = d.generatorColumn && d.kablar[row][1] > 0;
        const size_t g = lit ? size_t(d.kablar[row][1] - 1) : 0;
        const ModalRecord Yk = pardata2Y(jw, *c.par, Ztk, c.length, 1);
        const Eigen::MatrixXcd& Y0 = Yk.Y0;
        const std::vector<bool>& tn = d.tradonoll.at(k);
        if (Eigen::Index(tn.size()) != Y0.rows())
            Fail("Cable " + c.name + ": its two-port has " + std::to_string(Y0.rows()) +
                 " conductor ends, its end list " + std::to_string(tn.size()));
        // A lit cable with shields takes the wave along its whole system: the
        // short-circuit currents of its outer conductors alone would leave out
        // those the shield's current drives in the conductors inside it.
        const bool litShields = lit && c.par->shields.size() > 0;
        if (form == LineStamp::EndCurrents || litShields ||
            (form == LineStamp::Auto && !AdmittanceWellConditioned(Yk, c.length))) {
            const Eigen::MatrixXcd W = LineWaveForm(Yk, c.length);
            Eigen::VectorXcd src;
            if (lit)
                src = EndRelationSources(jw, c, Yk, W, d, g, ii);
            StampEndCurrents(stamp, Iin, c, tn, W, src);
            continue;
        }
        if (lit)
            InjectFieldCurrents(jw, Iin, c, Ztk, d, g, ii);
        std::vector<Eigen::Index> free;
        for (size_t j = 0; j < tn.size(); ++j)
            if (tn[j])
                free.push_back(Eigen::Index(j));
        Eigen::MatrixXcd Ys = Y0(free, free);
        if (!c.trkort.empty())
            Ys = Ykdsum(Ys, c.trkort);
        if (Ys.rows() != Eigen::Index(c.tradnr.size()))
            Fail("Cable " + c.name + ": " + std::to_string(c.tradnr.size()) +
                 " end nodes for a two-port of " + std::to_string(Ys.rows()) + " ends");
        // An end on the reference node (grounded, or cut off from the
        // network) has no row or column.
        const Eigen::Index m = Ys.rows();
        for (Eigen::Index a = 0; a < m; ++a)
            for (Eigen::Index b = 0; b < m; ++b)
                if (c.tradnr[size_t(a)] > 0 && c.tradnr[size_t(b)] > 0)
                    stamp.Add(Eigen::Index(c.tradnr[size_t(a)] - 1),
                              Eigen::Index(c.tradnr[size_t(b)] - 1), Ys(a, b));
        if (c.zon != 0) {
            // The line is referred to its zone node: what enters the free ends
            // returns through it, so the stamp's rows and columns sum to zero.
            const Eigen::VectorXcd r = Ys.rowwise().sum();
            const Eigen::RowVectorXcd col = Ys.colwise().sum();
            const Eigen::Index z = Eigen::Index(c.zon - 1);
            for (Eigen::Index a = 0; a < m; ++a) {
                const Eigen::Index v = Eigen::Index(c.tradnr[size_t(a)] - 1);
                if (v < 0)
                    continue;
                stamp.Add(v, z, -r(a));
                stamp.Add(z, v, -col(a));
            }
            stamp.Add(z, z, r.sum());
        }
    }
    stamp.ApplyTo(Y);
}

} // namespace yrlapro
