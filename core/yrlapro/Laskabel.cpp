// The definition record of a cable given by its cross-section rows:
// reference plane, flat strips (split where they cross), shields and round
// conductors, all heights referred to the plane.
#include "cable/kabelgeo2ber/CoreKernels.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace yrlapro {

namespace {

// The numbers of row `r` (0-based) of the cable, at least `need` of them.
std::vector<double> Row(const std::vector<std::string>& geodata, size_t r, size_t need,
                        const char* what) {
    if (r >= geodata.size())
        Fail("Cable geometry: row " + std::to_string(r + 1) + " (" + what +
             ") is missing; the counts announce more rows than the cable has");
    std::vector<double> u = lasradNum(geodata[r]);
    if (u.size() < need)
        Fail("Cable geometry: row " + std::to_string(r + 1) + " (" + what + ") has " +
             std::to_string(u.size()) + " values, " + std::to_string(need) + " needed");
    return u;
}

int Count(double v) {
    if (!(v >= 0) || v != std::floor(v) || v > 1e6)
        Fail("Cable geometry: \"" + matrix::NumToStr(v) + "\" is not a row count");
    return int(v);
}

// The reference plane's row: ground data and flags. Returns the plane's
// height, to which all heights are referred.
double ReferencePlane(const std::vector<double>& g, tK& k) {
    k.kpar.muGround = g[1];
    k.kpar.sigmaGround = g[2] / kEps0Core;
    k.Pjpl = std::fabs(g[2]) >= 1e8 ? 1 : 0;
    double yjpl = g[3];
    if (std::fabs(yjpl) < 1e8) {
        k.refL = -1;
    } else {
        k.refL = 1;
        yjpl = 0;
        k.Pjpl = 1;
    }
    k.kpar.groundPlane = k.refL == -1;
    k.kpar.epsGround = k.Pjpl ? 1.0 : g[0];
    return yjpl;
}

// The counts row: horizontal and vertical strips, shields, round conductors.
struct Counts {
    int nH, nV, nS, nC;
};

Counts ReadCounts(const std::vector<std::string>& geodata) {
    const std::vector<double> c = Row(geodata, 1, 4, "counts");
    const Counts n{Count(c[0]), Count(c[1]), Count(c[2]), Count(c[3])};
    // The tables below are sized by the counts: they must fit the rows present.
    const size_t announced = size_t(n.nH) + size_t(n.nV) + size_t(n.nS) + size_t(n.nC);
    if (announced > geodata.size() - 2)
        Fail("Cable geometry: the counts announce " + std::to_string(announced) +
             " strip, shield and conductor rows; the cable has " +
             std::to_string(geodata.size() - 2));
    return n;
}

// Strips: x1, x2, y1, y2, thickness, μr, σ, group; groups ascending, then
// the single strips (marker −1) in their order.
Eigen::MatrixXd StripPlan(const std::vector<std::string>& geodata, const Counts& n) {
    Eigen::MatrixXd plan = Eigen::MatrixXd::Zero(n.nH + n.nV, 8);
    for (int i = 0; i < n.nH + n.nV; ++i) {
        const bool horizontal = i < n.nH;
        const std::vector<double> u = Row(geodata, size_t(2 + i), 7, "strip");
        const int cols[7] = {0, 2, horizontal ? 1 : 3, 4, 5, 6, 7};
        for (int j = 0; j < 7; ++j)
            plan(i, cols[j]) = u[size_t(j)];
    }
    plan.col(1) += plan.col(0);
    plan.col(3) += plan.col(2);
    std::vector<Eigen::Index> order(size_t(plan.rows()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = Eigen::Index(i);
    std::stable_sort(order.begin(), order.end(), [&](Eigen::Index a, Eigen::Index b) {
        const double ma = plan(a, 7), mb = plan(b, 7);
        const bool sa = ma == -1, sb = mb == -1;
        return sa != sb ? sb : ma < mb;
    });
    return Eigen::MatrixXd(plan(order, Eigen::all));
}

// The shield rows; a shield given by its transfer impedance is followed by
// its file's row. Returns the number of those file rows.
size_t ReadShields(const std::vector<std::string>& geodata, const Counts& n, double yjpl,
                   std::vector<std::string>& filnamn, tK& k) {
    k.skrm = Eigen::MatrixXcd::Zero(n.nS, 12);
    size_t skip = 0;
    for (int s = 0; s < n.nS; ++s) {
        const size_t r = size_t(2 + n.nH + n.nV + s) + skip;
        // The numbers are taken by count: the name after them may be empty or
        // hold blanks.
        std::vector<double> u = Row(geodata, r, 11, "shield");
        const int type = CodeOf(u[10]);
        if (type == 2) {
            if (u.size() < 15)
                Fail("Cable geometry: the braided shield in row " + std::to_string(r + 1) +
                     " needs wire diameter, angle, carriers and wires per carrier");
            u.resize(15);
            if (u[9] >= 1e8)
                u[9] = 5.8e7;
            u[11] *= 2;
            u.erase(u.begin() + 10);
        } else if (type == 3) {
            u.resize(11);
            if (u[9] >= 1e8)
                u[9] = 5.8e7;
            if (r + 1 >= geodata.size())
                Fail("Cable geometry: the transfer-impedance file of the shield in row " +
                     std::to_string(r + 1) + " is missing");
            filnamn.push_back(geodata[r + 1]);
            ++skip;
            if (u.size() < 14)
                u.resize(14, 0.0);
            u[13] = -double(filnamn.size());
            u[10] = u[3];
        } else if (type == 1) {
            u.resize(11);
            u[10] = u[3];
        } else {
            Fail("Cable geometry: shield type " + matrix::NumToStr(u[10]) + " in row " +
                 std::to_string(r + 1) + " is not 1, 2 or 3");
        }
        std::vector<cd> v(u.begin(), u.end());
        v[5] = cd(u[5], -u[6]);
        v.erase(v.begin() + 6);
        v.erase(v.begin() + 3);
        for (size_t j = 0; j < v.size() && j < 12; ++j)
            k.skrm(s, Eigen::Index(j)) = v[j];
        if (type == 1)
            k.skrm.row(s).tail(3).setZero();
        k.skrm(s, 1) -= yjpl;
    }
    return skip;
}

void ReadConductors(const std::vector<std::string>& geodata, const Counts& n, size_t skip,
                    double yjpl, tK& k) {
    k.cled = Eigen::MatrixXd::Zero(n.nC, 7);
    for (int i = 0; i < n.nC; ++i) {
        const std::vector<double> u =
            Row(geodata, size_t(2 + n.nH + n.nV + n.nS + i) + skip, 7, "round conductor");
        for (int j = 0; j < 7; ++j)
            k.cled(i, j) = u[size_t(j)];
        k.cled(i, 1) -= yjpl;
    }
}

// The strips as the solver takes them: each group split where its strips
// cross, then the single strips; their conductor data and segment counts.
void StripSegments(Eigen::MatrixXd plan, double yjpl, tK& k) {
    k.psig = Eigen::MatrixXd(0, 6);
    auto noStrips = [&]() {
        k.N = Eigen::RowVectorXd::Zero(1);
        k.x = k.y = Eigen::MatrixXd::Zero(1, 1);
    };
    if (plan.rows() == 0)
        return noStrips();
    plan.col(2).array() -= yjpl;
    plan.col(3).array() -= yjpl;
    std::map<double, std::vector<Eigen::Index>> groups;
    std::vector<Eigen::Index> singles;
    for (Eigen::Index i = 0; i < plan.rows(); ++i) {
        if (plan(i, 7) < 0)
            singles.push_back(i);
        else if (plan(i, 7) > 0)
            groups[plan(i, 7)].push_back(i);
    }
    Eigen::MatrixXd out(0, 8);
    auto append = [&](const Eigen::MatrixXd& rows) {
        Eigen::MatrixXd grown(out.rows() + rows.rows(), 8);
        grown << out, rows;
        out = grown;
    };
    auto addPsig = [&](double sigma, double mur, double y, double x) {
        k.psig.conservativeResize(k.psig.rows() + 1, 6);
        k.psig.row(k.psig.rows() - 1) << sigma, mur, 0, y, x, 1;
    };
    for (const auto& [marker, rows] : groups) {
        const Eigen::MatrixXd pieces =
            kabel::core::plankorsning2(Eigen::MatrixXd(plan(rows, Eigen::all)));
        std::vector<int> pos;
        for (Eigen::Index q = 0; q < pieces.rows(); ++q)
            pos.push_back(int(out.rows() + q) + 1);
        k.cnr.push_back(pos);
        append(pieces);
        addPsig(pieces(0, 6), pieces(0, 5), pieces.middleCols(2, 2).mean(),
                pieces.middleCols(0, 2).mean());
    }
    for (Eigen::Index i : singles) {
        addPsig(plan(i, 6), plan(i, 5), (plan(i, 2) + plan(i, 3)) / 2,
                (plan(i, 0) + plan(i, 1)) / 2);
        append(plan.row(i));
    }
    if (out.rows() == 0)
        return noStrips();
    k.x = out.leftCols(2);
    k.y = out.middleCols(2, 2);
    const Eigen::VectorXd b =
        ((k.x.col(1) - k.x.col(0)).array().square() + (k.y.col(1) - k.y.col(0)).array().square())
            .sqrt();
    k.N.resize(b.size());
    for (Eigen::Index i = 0; i < b.size(); ++i)
        k.N(i) = matrix::roundHalfAway(300 * b(i) / b.sum()) + 2;
}

} // namespace

tK laskabel(const std::vector<std::string>& geodata, std::vector<std::string>& filnamn) {
    tK k;
    const double yjpl = ReferencePlane(Row(geodata, 0, 4, "reference plane"), k);
    const Counts n = ReadCounts(geodata);
    Eigen::MatrixXd plan = StripPlan(geodata, n);
    const size_t skip = ReadShields(geodata, n, yjpl, filnamn, k);
    ReadConductors(geodata, n, skip, yjpl, k);
    StripSegments(std::move(plan), yjpl, k);
    return k;
}

} // namespace yrlapro
