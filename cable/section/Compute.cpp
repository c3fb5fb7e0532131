/*
 * Turns the conductor lists into plain matrices for the two kabel routines and keeps what they
 * return. ComputeParameters drives a run: tidy, geometry rules, topology, solver, names, and it
 * stops at the first failure. FlatOrder fixes the strip order for both the topology and the solver
 * input, so row r of either plan is the same strip. The list indices it yields hold only until the
 * strip lists are next reordered.
 */
#include "cable/section/Compute.h"

#include "cable/kabelgeo2ber/kabelgeo2ber.h"
#include "cable/kabelgeo2mat/kabelgeo2mat.h"
#include "cable/section/Arrange.h"

#include <algorithm>
#include <exception>

namespace section {

// With horizontal strips of grupp {0, -1} and one vertical strip of grupp 0 the result is (1,0),
// (-1,0), (1,1).
std::vector<std::pair<KindCode, int>> FlatOrder(const CrossSection& cs) {
    std::vector<std::pair<KindCode, int>> order;
    auto take = [&](auto pick) {
        for (int i = 0; i < int(cs.HorList.size()); ++i)
            if (pick(cs.HorList[i].grupp))
                order.emplace_back(kHorizontal, i);
        for (int i = 0; i < int(cs.VertList.size()); ++i)
            if (pick(cs.VertList[i].grupp))
                order.emplace_back(kVertical, i);
    };
    // Numbers no strip bears give no rows.
    for (int g : cs.Groups())
        take([g](int grupp) { return grupp == g; });
    // Groups() yields no negative numbers, so this last pass adds exactly the strips not yet
    // taken.
    take([](int grupp) { return grupp < 0; });
    return order;
}

std::string DetGeometry(CrossSection& cs) {
    cs.SortFlatByGroup();
    cs.TopologyMatrix.resize(0, 0);
    const int S = int(cs.ShieldList.size()), K = int(cs.CircList.size());
    Eigen::MatrixXd skrm = Eigen::MatrixXd::Zero(S, 5), cled = Eigen::MatrixXd::Zero(K, 4);
    for (int i = 0; i < S; ++i) {
        const skarmledare& s = cs.ShieldList[i];
        skrm.row(i) << s.x, s.y, s.ri, kShield, i;
    }
    for (int i = 0; i < K; ++i)
        cled.row(i) << cs.CircList[i].x, cs.CircList[i].y, kCircular, i;
    // Taken after the sort, because the plan stores list indices that NameOf later looks up in the
    // sorted lists.
    const auto order = FlatOrder(cs);
    Eigen::MatrixXd plan = Eigen::MatrixXd::Zero(Eigen::Index(order.size()), 3);
    for (std::size_t r = 0; r < order.size(); ++r) {
        const auto [kind, i] = order[r];
        const int grupp = kind == kHorizontal ? cs.HorList[i].grupp : cs.VertList[i].grupp;
        plan.row(Eigen::Index(r)) << grupp, kind, i;
    }
    try {
        cs.TopologyMatrix = kabel::kabelgeo2mat(skrm, cled, plan);
    } catch (const std::exception& e) {
        cs.TopologyMatrix.resize(0, 0);
        return e.what();
    }
    return {};
}

SolverInput BuildSolverInput(const CrossSection& cs) {
    SolverInput in;
    const int S = int(cs.ShieldList.size()), K = int(cs.CircList.size());
    in.skrm = Eigen::MatrixXd::Zero(S, 8);
    for (int i = 0; i < S; ++i) {
        const skarmledare& s = cs.ShieldList[i];
        in.skrm.row(i) << s.x, s.y, s.ri, s.t, s.ti, s.epsfyllre, s.epsfyllim, s.epsisol;
    }
    in.cled = Eigen::MatrixXd::Zero(K, 5);
    for (int i = 0; i < K; ++i) {
        const cledare& c = cs.CircList[i];
        in.cled.row(i) << c.x, c.y, c.r, c.t, c.eps;
    }
    const auto order = FlatOrder(cs);
    in.plan = Eigen::MatrixXd::Zero(Eigen::Index(order.size()), 5);
    for (std::size_t r = 0; r < order.size(); ++r) {
        const auto [kind, i] = order[r];
        if (kind == kHorizontal) {
            const horledare& h = cs.HorList[i];
            // The extent is passed signed: x = 10, wh = -4 gives x1 = 10, x2 = 6.
            in.plan.row(Eigen::Index(r)) << h.x, h.x + h.wh, h.y, h.y, h.grupp;
        } else {
            const vertledare& v = cs.VertList[i];
            in.plan.row(Eigen::Index(r)) << v.x, v.x, v.y, v.y + v.wh, v.grupp;
        }
    }
    in.refHeight = cs.RefPlaneY;
    // The conducting plane goes to the solver as ground with a very high conductivity; SoilSigma
    // counts only for soil.
    in.sigma = cs.GroundIsSoil ? cs.SoilSigma : 1e9;
    in.eps = cs.SoilEps;
    in.mu = cs.SoilMy;
    return in;
}

ComputeOutcome ComputeParameters(CrossSection& cs) {
    ComputeOutcome out;
    // Cleared before anything can fail, so each early return leaves no results of a previous run.
    cs.Results = {};
    TidyUp(cs);
    out.message = cs.CheckGeometry();
    if (out.message != 0)
        return out;
    // A broken rule has returned by now, before this step clears the marks.
    cs.MarkAll(false);
    // A failed geometry check leaves no topology to name the rows by: stop.
    out.error = DetGeometry(cs);
    if (!out.error.empty())
        return out;
    const SolverInput in = BuildSolverInput(cs);
    try {
        const kabel::CableParameters p =
            kabel::kabelgeo2ber(in.skrm, in.cled, in.plan, in.refHeight, in.sigma, in.eps, in.mu);
        cs.Results = {p.Ct, p.Lt, p.Z, p.v, p.Cdel, p.Zdel};
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    const Eigen::MatrixXd& C = cs.Results.Ct;
    // A usable result has a non-empty square Ct and at least one entry of v per row; Results was
    // already filled, so it is emptied again.
    if (C.rows() == 0 || C.rows() != C.cols() || cs.Results.v.size() < C.rows()) {
        cs.Results = {};
        out.message = 515;
        return out;
    }
    cs.ShowTopologyNames();
    return out;
}

} // namespace section
