/*
 * Computes voltage and current waveforms at a set of points for networks made only of ideal
 * generators, by adding waveforms rather than solving equations. The voltage routine spreads node
 * voltages outward from reference node 0, then reads each selected point from that map. The
 * current routine sums the generators tied to the reference at a point's nodes. Both return one
 * row per time sample and one column per selected point, in the order of the point rows.
 */
#include "core/yrlapro/GeneratorOnly.h"

#include <algorithm>
#include <map>
#include <set>

namespace yrlapro {

namespace {

// One current column per true flag, matching the columns that endIgen fills one by one.
Eigen::Index CurrentColumns(const std::vector<bool>& logIber) {
    return Eigen::Index(std::count(logIber.begin(), logIber.end(), true));
}

} // namespace

TimeResult endVTgen(const Eigen::VectorXd& t, const Ystrct& Y,
                    const std::vector<PointRow>& bernoder, const std::vector<bool>& logIber,
                    const PointMasks& masks, const GeneratorFiles& files, double sveng) {
    const Eigen::Index nt = t.size();
    std::map<Node, Eigen::VectorXd> V; // the nodes set so far
    std::vector<size_t> left;
    std::set<Node> front;
    auto wave = [&](size_t g) { return tgenerator(t, Y.Vdata[g], files, sveng); };
    // A generator's waveform is the voltage of its second node minus its first.
    for (size_t g = 0; g < Y.vnods.size(); ++g)
        if (Y.vnods[g][0] == 0 && Y.vnods[g][1] != 0) {
            V[Y.vnods[g][1]] = wave(g);
            front.insert(Y.vnods[g][1]);
        }
    // Here the first node is the live one, so the sign flips: a generator {5, 0} with waveform w
    // sets node 5 to -w.
    for (size_t g = 0; g < Y.vnods.size(); ++g)
        if (Y.vnods[g][1] == 0 && Y.vnods[g][0] != 0) {
            V[Y.vnods[g][0]] = -wave(g);
            front.insert(Y.vnods[g][0]);
        }
    for (size_t g = 0; g < Y.vnods.size(); ++g)
        if (Y.vnods[g][0] != 0 && Y.vnods[g][1] != 0)
            left.push_back(g);
    // Each pass places the generators that touch the nodes set in the last.
    while (!left.empty() && !front.empty()) {
        // Nodes set during this pass wait here until the next one. If nothing was placed it stays
        // empty, which ends the loop even when unreachable generators remain in left.
        std::set<Node> next;
        for (Node m : front) {
            for (int side = 0; side < 2; ++side) {
                std::vector<size_t> still;
                for (size_t g : left) {
                    const NodePair& p = Y.vnods[g];
                    if (p[size_t(side)] != m) {
                        still.push_back(g);
                        continue;
                    }
                    const Node other = p[size_t(1 - side)];
                    // With {0,1} at 10, {1,2} at 5 and {3,2} at 4, node 2 becomes 10 + 5 = 15 and
                    // node 3 becomes 15 - 4 = 11. The explicit vector type gives both branches one
                    // type, as Eigen's sum and difference expressions differ.
                    V[other] = side == 0 ? Eigen::VectorXd(V[m] + wave(g))
                                         : Eigen::VectorXd(V[m] - wave(g));
                    next.insert(other);
                }
                // Placed generators drop out, so none is followed back to the node it came from.
                left = still;
            }
        }
        front = next;
    }
    auto at = [&](Node v) -> Eigen::VectorXd {
        // Node 0 is never stored, so the reference also reads as zero here.
        const auto it = V.find(v);
        return it == V.end() ? Eigen::VectorXd::Zero(nt) : it->second;
    };
    TimeResult r;
    r.Uut = Eigen::MatrixXd::Zero(nt, masks.Columns());
    Eigen::Index c = 0;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        const PointRow& p = bernoder[i];
        if (masks.zn0[i])
            r.Uut.col(c++) = at(p[0]) - at(p[1]);
        else if (masks.znH[i])
            r.Uut.col(c++) = at(p[0]);
        else if (masks.znV[i])
            r.Uut.col(c++) = -at(p[1]);
    }
    r.Iut = Eigen::MatrixXd::Zero(nt, CurrentColumns(logIber));
    return r;
}

TimeResult endIgen(const Eigen::VectorXd& t, const Ystrct& Y,
                   const std::vector<PointRow>& bernoder, const std::vector<bool>& logIber,
                   const PointMasks& masks, const GeneratorFiles& files, double sveng) {
    const Eigen::Index nt = t.size();
    TimeResult r;
    r.Uut = Eigen::MatrixXd::Zero(nt, masks.Columns());
    r.Iut = Eigen::MatrixXd::Zero(nt, CurrentColumns(logIber));
    Eigen::Index c = 0;
    for (size_t i = 0; i < bernoder.size(); ++i) {
        if (!logIber[i])
            continue;
        const Node c1 = bernoder[i][0], c3 = bernoder[i][2];
        // The current fed into the third node from the reference must leave
        // through the point, as must the current drawn from its first node:
        // one side is counted, the third node's when a generator meets it.
        Eigen::VectorXd side3 = Eigen::VectorXd::Zero(nt), side1 = Eigen::VectorXd::Zero(nt);
        // A flag, not a test of side3 for zero, because generators that meet the node may sum to
        // zero.
        bool at3 = false;
        for (size_t g = 0; g < Y.inods.size(); ++g) {
            const Node a = Y.inods[g][0], b = Y.inods[g][1];
            // Skips generators with both ends or neither end on the reference.
            if ((a == 0) == (b == 0))
                continue;
            const Node node = a == 0 ? b : a;
            const double into = a == 0 ? 1 : -1; // +1: from the reference into `node`
            if (node == c3) {
                side3 += into * tgenerator(t, Y.Idata[g], files, sveng);
                at3 = true;
            } else if (node == c1) {
                // For first node 4, a generator {4, 0} has into = -1, so side1 gains +w.
                side1 -= into * tgenerator(t, Y.Idata[g], files, sveng);
            }
        }
        r.Iut.col(c) = at3 ? side3 : side1;
        ++c;
    }
    return r;
}

} // namespace yrlapro
