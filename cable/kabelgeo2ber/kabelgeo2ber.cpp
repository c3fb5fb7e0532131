/*
 * Turns the tables of a cable's cross-section into its capacitance, inductance, impedance and
 * velocity. The input is checked first; one bare wire over a plane and a section without round
 * conductors take short paths of their own. Otherwise each shield's inside is solved with that
 * shield as reference, the outer region is solved next, and the interiors are then hung on the
 * rows of their shields. Row numbers are 1-based with 0 for the reference, so the order strips,
 * shields, round conductors has to agree between the steps. The last step derives the line
 * parameters from the filled and the vacuum capacitance.
 */
#include "cable/kabelgeo2ber/kabelgeo2ber.h"

#include "cable/kabelgeo2ber/Crossing.h"
#include "cable/kabelgeo2ber/Kernels.h"
#include "cable/kabelgeo2ber/Moment.h"
#include "cable/kabelgeo2ber/Nesting.h"
#include "cable/kabelgeo2ber/RingField.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kabel {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

namespace {

// The noreturn mark relies on matrix::mlfError leaving by an exception; if that call came back,
// running off the end here would be undefined behaviour.
[[noreturn]] void fail(const std::string& text) {
    matrix::mlfError("kabelgeo2ber: " + text);
}

void checkTable(const MatrixXd& t, Index cols, const char* what) {
    // An empty table means there is no object of that kind, so its column count is not looked at
    // and a 0x0 matrix passes.
    if (t.size() == 0)
        return;
    if (t.cols() != cols)
        fail(std::string(what) + " table needs " + std::to_string(cols) + " columns, not " +
             std::to_string(t.cols()));
    if (!t.allFinite())
        fail(std::string(what) + " table holds a value that is not a finite number");
}

void checkInput(const MatrixXd& skrm, const MatrixXd& cled, const MatrixXd& plan,
                const Kabelgeo2berOptions& o) {
    checkTable(skrm, 8, "shield");
    checkTable(cled, 5, "round-conductor");
    checkTable(plan, 5, "strip");
    // The size test covers a table such as 3x0, which has rows but no element that could be read.
    for (Index i = 0; i < cled.rows() && cled.size() > 0; ++i)
        if (!(cled(i, 2) > 0) || cled(i, 3) < 0 || !(cled(i, 4) > 0))
            fail("round conductor " + std::to_string(i + 1) +
                 " needs a positive radius and permittivity and no negative insulation");
    for (Index i = 0; i < skrm.rows() && skrm.size() > 0; ++i)
        if (!(skrm(i, 2) > 0) || skrm(i, 3) < 0 || skrm(i, 4) < 0 || !(skrm(i, 5) > 0) ||
            !(skrm(i, 7) > 0))
            fail("shield " + std::to_string(i + 1) +
                 " needs a positive radius and permittivities and no negative thickness");
    // Zero harmonics and a zero strip budget are allowed: a circle inside a shield then keeps its
    // constant term, and each strip its 2 fixed segments.
    if (o.nfm < 0 || o.nfmShield < 0 || o.Nj < 3 || o.stripSegments < 0)
        fail("discretisation out of range");
}

// Strip list of the outer region and the positions (1-based) of each group.
struct StripList {
    // When K stays 0, these zero rows are what CEcirkmom receives for an outer region without
    // strips.
    MatrixXd x = MatrixXd::Zero(1, 2), y = MatrixXd::Zero(1, 2);
    VectorXd N = VectorXd::Zero(1);
    Index K = 0;
    std::vector<std::vector<int>> groups;
};

// Joined groups come first, in order of appearance, then the strips of their own; group 0 is
// picked up by neither loop. The positions kept in groups index this final list, and mergeGroups
// looks them up in rowOf.
StripList stripList(const MatrixXd& plan, double yjpl, int budget) {
    StripList out;
    if (plan.size() == 0)
        return out;
    MatrixXd p = plan;
    // Heights count from the plane from here on, which puts the plane at y = 0. The round
    // conductors and shields are shifted by the same amount in kabelgeo2ber.
    p.col(2).array() -= yjpl;
    p.col(3).array() -= yjpl;
    std::vector<double> grouped; // group numbers of the joined strips
    for (Index i = 0; i < p.rows(); ++i)
        if (p(i, 4) > 0)
            grouped.push_back(p(i, 4));
    const std::vector<double> order = odubbl(grouped).aod; // in order of first appearance
    std::vector<Eigen::RowVectorXd> strips;
    for (double g : order) {
        std::vector<Index> members;
        for (Index i = 0; i < p.rows(); ++i)
            if (p(i, 4) == g)
                members.push_back(i);
        MatrixXd rows(members.size(), 5);
        for (std::size_t m = 0; m < members.size(); ++m)
            rows.row(m) = p.row(members[m]);
        const MatrixXd cut = plankorsning2(rows);
        std::vector<int> positions;
        for (Index r = 0; r < cut.rows(); ++r) {
            strips.push_back(cut.row(r));
            // Positions are counted from the growing list and not from the table, so they stay
            // right if the cut returns more pieces than it was given.
            positions.push_back(int(strips.size()));
        }
        out.groups.push_back(positions);
    }
    for (Index i = 0; i < p.rows(); ++i)
        if (p(i, 4) < 0)
            strips.push_back(p.row(i));
    out.K = Index(strips.size());
    if (out.K == 0)
        return out;
    out.x.resize(out.K, 2);
    out.y.resize(out.K, 2);
    out.N.resize(out.K);
    VectorXd b(out.K);
    for (Index i = 0; i < out.K; ++i) {
        out.x.row(i) << strips[i](0), strips[i](1);
        out.y.row(i) << strips[i](2), strips[i](3);
        b(i) = std::hypot(strips[i](1) - strips[i](0), strips[i](3) - strips[i](2));
        // This also keeps b.sum() above zero for the division in the next loop.
        if (!(b(i) > 0))
            fail("a strip has zero length");
    }
    // Segments are shared by length, plus 2 so that a very short strip still gets some. Lengths 3
    // and 1 with a budget of 300 give 225 + 2 = 227 and 75 + 2 = 77.
    for (Index i = 0; i < out.K; ++i)
        out.N(i) = matrix::roundHalfAway(b(i) / b.sum() * budget) + 2;
    return out;
}

// Rows (1-based) of the outer block's conductors, strips first: without a
// plane the first conductor is the reference and has row 0.
std::vector<int> outerRows(Index count, bool plane) {
    // Three conductors get rows 1, 2, 3 over a plane and 0, 1, 2 without one.
    std::vector<int> rowOf;
    for (Index i = 0; i < count; ++i)
        rowOf.push_back(plane ? int(i + 1) : int(i));
    return rowOf;
}

// Merges each strip group into one conductor of both matrices, keeping the
// row of every outer conductor up to date (a member merged away takes the
// row it joined).
void mergeGroups(const StripList& strips, MatrixXd& Ct, MatrixXd& C0, std::vector<int>& rowOf) {
    // With rowOf = 1, 2, 3, 4 and a group at positions 1 and 3, row 3 joins row 1 and rowOf
    // becomes 1, 2, 1, 3. Later groups must read the updated rows, because the matrices have
    // shrunk by then.
    for (const auto& group : strips.groups) {
        std::vector<int> cnr;
        for (int p : group)
            cnr.push_back(rowOf[p - 1]);
        // Sorting puts the row to keep first. If the group contains the reference, row 0 is the
        // one kept, and the other members become part of the reference.
        std::sort(cnr.begin(), cnr.end());
        cnr.erase(std::unique(cnr.begin(), cnr.end()), cnr.end());
        if (cnr.size() < 2)
            continue;
        // Both matrices are reduced with the same list, so that a row number means the same
        // conductor in each.
        Ct = Creduce(cnr, Ct);
        C0 = Creduce(cnr, C0);
        const int keep = cnr.front();
        std::vector<int> removed(cnr.begin() + 1, cnr.end());
        for (int& r : rowOf) {
            if (std::find(removed.begin(), removed.end(), r) != removed.end()) {
                r = keep;
                continue;
            }
            // The removed numbers are those from before the merge, so r is compared with its old
            // value and drops by the number of removed rows below it.
            r -= int(std::count_if(removed.begin(), removed.end(), [&](int m) { return m < r; }));
        }
    }
}

// Round objects of a region: rows (x, y, r), insulation and permittivity.
struct Region {
    MatrixXd yzr = MatrixXd(0, 3);
    VectorXd td = VectorXd(0), epsr = VectorXd(0);
    void add(double x, double y, double r, double t, double e) {
        yzr.conservativeResize(yzr.rows() + 1, 3);
        yzr.row(yzr.rows() - 1) << x, y, r;
        td.conservativeResize(td.size() + 1);
        td(td.size() - 1) = t;
        epsr.conservativeResize(epsr.size() + 1);
        epsr(epsr.size() - 1) = e;
    }
    void addShield(const MatrixXd& skrm, int s, double x0, double y0) {
        // Seen from outside, a shield is a round conductor whose radius is the inner radius plus
        // the wall, with the jacket as its insulation.
        add(skrm(s, 0) - x0, skrm(s, 1) - y0, skrm(s, 2) + skrm(s, 3), skrm(s, 4), skrm(s, 7));
    }
    void addWire(const MatrixXd& cled, int c, double x0, double y0) {
        add(cled(c, 0) - x0, cled(c, 1) - y0, cled(c, 2), cled(c, 3), cled(c, 4));
    }
};

MatrixXd inverseChecked(const MatrixXd& A, const char* what) {
    return detail::solveChecked<MatrixXd>(A, MatrixXd::Identity(A.rows(), A.cols()), what);
}

// Inductance from the vacuum capacitance C0, then velocities, impedances
// and the partial forms.
void finish(CableParameters& p, const MatrixXd& C0, bool dielectric, bool capVelocity) {
    const Index n = p.Ct.rows();
    // The matrix is empty when a lone outer conductor serves as the reference and encloses
    // nothing.
    if (n == 0)
        fail("a single conductor needs a reference plane or a second conductor");
    // Without dielectric every wave travels at the speed of light, so L times C0 is the unit
    // matrix over c squared, and L follows from the inverse of C0.
    p.Lt = inverseChecked(C0, "kabelgeo2ber") * kInvLightSpeed2;
    if (!dielectric) {
        p.v = (p.Ct * p.Lt).diagonal().cwiseSqrt().cwiseInverse();
        p.Z = p.v.asDiagonal() * p.Lt;
    } else {
        // L·C in symmetric form: L = Lc·Lcᵀ, Lcᵀ·C·Lc = Q·Λ·Qᵀ, eigenvectors Lc·Q.
        const MatrixXd Ls = (p.Lt + p.Lt.transpose()) / 2;
        // The Cholesky factor exists only for a positive definite L. It turns the unsymmetric
        // product L·C into a symmetric problem with real eigenvalues.
        Eigen::LLT<MatrixXd> llt(Ls);
        if (llt.info() != Eigen::Success)
            fail("the inductance matrix is not positive definite");
        const MatrixXd Lc = llt.matrixL();
        const MatrixXd M = Lc.transpose() * p.Ct * Lc;
        Eigen::SelfAdjointEigenSolver<MatrixXd> es((M + M.transpose()) / 2);
        if (es.info() != Eigen::Success || !(es.eigenvalues().array() > 0).all())
            fail("the modes of the line cannot be found");
        const MatrixXd X = Lc * es.eigenvectors();
        // The inverse of Lc·Q is Qᵀ·Lc⁻¹, since Q is orthogonal; a triangular solve replaces a
        // general inversion.
        const MatrixXd Xinv = es.eigenvectors().transpose() *
                              Lc.triangularView<Eigen::Lower>().solve(MatrixXd::Identity(n, n));
        // An eigenvalue is 1/v² of its mode. The solver returns them in increasing order, which
        // puts the fastest mode first.
        p.v = es.eigenvalues().cwiseInverse().cwiseSqrt();
        // This is (L·C)^(-1/2)·L, the characteristic impedance matrix written with the modes.
        p.Z = X * p.v.asDiagonal() * Xinv * p.Lt;
    }
    p.Cdel = partialForm(p.Ct);
    const MatrixXd Y = inverseChecked(p.Z, "kabelgeo2ber");
    // A pair without coupling has a zero entry here, and its inverse is Inf. The last check
    // therefore rejects only NaN in Zdel.
    p.Zdel = partialForm(Y).cwiseInverse();
    // The cap comes after Z, so it changes the reported velocities but not the impedances.
    if (capVelocity)
        p.v = p.v.cwiseMin(kLightSpeed);
    if (!p.Ct.allFinite() || !p.Lt.allFinite() || !p.Z.allFinite() || !p.v.allFinite() ||
        !p.Cdel.allFinite() || p.Zdel.hasNaN())
        fail("the cross-section gives no finite line parameters");
}

// One bare wire at height h over the plane: the closed form.
CableParameters bareWireOverPlane(double h, double r) {
    // With h equal to r the acosh below would be 0 and the capacitance infinite; with h smaller it
    // would be NaN.
    if (!(h > r))
        fail("a conductor's centre must lie higher above the plane than its radius");
    // For h = 10 and r = 1 this is acosh(10) / 2π, about 0.476. Only the ratio enters, so the unit
    // of length does not matter.
    const double K = std::acosh(h / r) / kTwoPi;
    CableParameters p;
    p.Ct = MatrixXd::Constant(1, 1, kEps0Closed / K);
    p.Lt = MatrixXd::Constant(1, 1, kMu0 * K);
    p.Z = MatrixXd::Constant(1, 1, kZ0 * K);
    p.v = VectorXd::Constant(1, kLightSpeed);
    p.Cdel = p.Ct;
    p.Zdel = p.Z;
    return p;
}

// A cross-section of strips alone.
CableParameters stripsOnly(const StripList& strips, bool plane) {
    if (strips.K == 0)
        fail("the cross-section holds no conductor");
    const Capacitances c = CEcirkmom(plane ? -1 : 1, MatrixXd(0, 3), VectorXd(0), VectorXd(0), 0,
                                     strips.x, strips.y, strips.N);
    std::vector<int> rowOf = outerRows(strips.K, plane);
    CableParameters p;
    p.Ct = c.ct;
    MatrixXd C0 = c.c0t;
    mergeGroups(strips, p.Ct, C0, rowOf);
    // There is no coating in this case, so the velocities come straight from the diagonal of C·L,
    // and they are not capped.
    finish(p, C0, false, false);
    return p;
}

// The capacitances inside a shield, with the shield as reference.
struct Interior {
    int shield;
    Capacitances c;
};

// Interiors, innermost last; an empty shield encloses no conductor.
std::vector<Interior> solveInteriors(const MatrixXd& skrm, const MatrixXd& cled,
                                     const Nesting& nesting, const Kabelgeo2berOptions& opt) {
    std::vector<Interior> interiors;
    // An outer shield has to come before the shields inside it, because hangInteriors gives the
    // inner ones their rows while it handles the outer one.
    for (int s : nesting.chainOrder) {
        Region reg;
        // Inner shields are added before the wires, and hangInteriors counts on it when it numbers
        // their rows. Coordinates are taken from the centre of the enclosing shield.
        for (int child : nesting.children[s])
            reg.addShield(skrm, child, skrm(s, 0), skrm(s, 1));
        for (int w : nesting.wires[s])
            reg.addWire(cled, w, skrm(s, 0), skrm(s, 1));
        if (reg.yzr.rows() == 0)
            continue;
        Capacitances c =
            ljCtubmom(skrm(s, 2), opt.Nj, reg.yzr, reg.td, reg.epsr, opt.nfmShield, skrm(s, 5));
        interiors.push_back({s, c});
    }
    return interiors;
}

// The matrices of the outer region (strips, top-level shields, then the
// unshielded round conductors) and the row of each shield (0: the reference).
struct OuterRegion {
    MatrixXd Ct, C0;
    std::vector<int> shieldRow;
};

OuterRegion solveOuter(const MatrixXd& skrm, const MatrixXd& cled, const Nesting& nesting,
                       const StripList& strips, bool plane, const Kabelgeo2berOptions& opt) {
    std::vector<int> topShields; // outer shields by position
    for (int s = 0; s < int(skrm.rows()); ++s)
        if (nesting.depth[s] == 0)
            topShields.push_back(s);
    Region outer;
    // The same order, shields before wires, is used below to find the row of each shield.
    for (int s : topShields)
        outer.addShield(skrm, s, 0, 0);
    for (int w : nesting.outerWires)
        outer.addWire(cled, w, 0, 0);
    const Index nOuter = outer.yzr.rows();
    std::vector<int> rowOf = outerRows(strips.K + nOuter, plane);
    OuterRegion o;
    // The outer solution is skipped here; rowOf is then just 0, so an enclosing shield becomes the
    // reference of its interior.
    if (!plane && nOuter == 1 && strips.K == 0) {
        o.Ct.resize(0, 0); // one conductor alone outside: it is the reference
        o.C0.resize(0, 0);
    } else {
        const Capacitances c = CEcirkmom(plane ? -1 : 1, outer.yzr, outer.td, outer.epsr, opt.nfm,
                                         strips.x, strips.y, strips.N);
        o.Ct = c.ct;
        o.C0 = c.c0t;
        mergeGroups(strips, o.Ct, o.C0, rowOf);
    }
    o.shieldRow.assign(skrm.rows(), 0);
    // The strips take the first places in rowOf, so shield t sits at strips.K + t. Reading it
    // after the merge gives the row in the reduced matrix.
    for (std::size_t t = 0; t < topShields.size(); ++t)
        o.shieldRow[topShields[t]] = rowOf[strips.K + Index(t)];
    return o;
}

// Each interior hangs on its shield's row; its inner shields get rows of
// their own.
void hangInteriors(const std::vector<Interior>& interiors, const Nesting& nesting, OuterRegion& o) {
    MatrixXd& Ct = o.Ct;
    MatrixXd& C0 = o.C0;
    for (const Interior& in : interiors) {
        // m is the size before the block is added, and so the 0-based index of its first row.
        const Index m = Ct.rows(), nj = in.c.ct.rows();
        Ct = matrix::blkdiag(Ct, in.c.ct);
        C0 = matrix::blkdiag(C0, in.c.c0t);
        const int pRow = o.shieldRow[in.shield];
        // A shield in row 0 is the reference already, and its interior block needs no coupling
        // terms.
        if (pRow > 0) {
            const Index pr = pRow - 1;
            // The row sums are the capacitances to the shield. For an interior of 3, -1 / -1, 2
            // they are 2 and 1: the shield's row gets -2 and -1, and its diagonal grows by 3, so
            // the interior rows now sum to zero.
            const VectorXd d = in.c.ct.rowwise().sum(), d0 = in.c.c0t.rowwise().sum();
            Ct.block(m, pr, nj, 1) = -d;
            Ct.block(pr, m, 1, nj) = -d.transpose();
            Ct(pr, pr) += d.sum();
            C0.block(m, pr, nj, 1) = -d0;
            C0.block(pr, m, 1, nj) = -d0.transpose();
            C0(pr, pr) += d0.sum();
        }
        // Interior rows start with the inner shields, so child c lies in 1-based row m + c + 1,
        // ready for its own interior later in the loop.
        for (std::size_t c = 0; c < nesting.children[in.shield].size(); ++c)
            o.shieldRow[nesting.children[in.shield][c]] = int(m + Index(c) + 1);
    }
}

} // namespace

CableParameters kabelgeo2ber(const MatrixXd& skrmIn, const MatrixXd& cledIn, const MatrixXd& plan,
                             double yjpl, double, double, double, const Kabelgeo2berOptions& opt) {
    checkInput(skrmIn, cledIn, plan, opt);
    // Without a plane yjpl is only a marker; it is set to 0 so that the shifts below leave the
    // heights alone.
    const bool plane = std::abs(yjpl) < 1e8;
    if (!plane)
        yjpl = 0;
    const Index nc = cledIn.size() > 0 ? cledIn.rows() : 0;
    const Index ns = skrmIn.size() > 0 ? skrmIn.rows() : 0;
    // An insulated wire qualifies as well if its permittivity is 1, since such a coating does not
    // change the field.
    if (plane && nc == 1 && ns == 0 && plan.size() == 0 && (cledIn(0, 3) == 0 || cledIn(0, 4) == 1))
        return bareWireOverPlane(cledIn(0, 1) - yjpl, cledIn(0, 2));

    const StripList strips = stripList(plan, yjpl, opt.stripSegments);
    if (nc == 0)
        return stripsOnly(strips, plane);

    MatrixXd cled = cledIn;
    cled.col(1).array() -= yjpl;
    bool isdiel = false;
    // Insulation counts only if it has a thickness and a permittivity above 1. One such layer is
    // enough to send finish to the mode calculation.
    for (Index i = 0; i < nc; ++i)
        isdiel = isdiel || (cled(i, 3) > 0 && cled(i, 4) > 1);
    MatrixXd skrm = ns > 0 ? skrmIn : MatrixXd(0, 8);
    for (Index s = 0; s < ns; ++s)
        isdiel = isdiel || (skrm(s, 4) > 0 && skrm(s, 7) > 1);
    if (ns > 0)
        skrm.col(1).array() -= yjpl;
    const Nesting nesting = NestShields(skrm, cled, "kabelgeo2ber");
    const std::vector<Interior> interiors = solveInteriors(skrm, cled, nesting, opt);
    // A filling can slow the waves even where no conductor is insulated, so the interiors report
    // it themselves through idiel.
    const bool tubdiel = std::any_of(interiors.begin(), interiors.end(),
                                     [](const Interior& in) { return in.c.idiel != 0; });
    OuterRegion outer = solveOuter(skrm, cled, nesting, strips, plane, opt);
    hangInteriors(interiors, nesting, outer);
    CableParameters p;
    p.Ct = outer.Ct;
    finish(p, outer.C0, isdiel || tubdiel, true);
    return p;
}

} // namespace kabel
