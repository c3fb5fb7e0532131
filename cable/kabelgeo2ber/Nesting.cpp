/*
 * Finds distinct values and works out which shield lies in which. NestShields compares the shields
 * pairwise, counts for each how many contain it, and builds chains from the deepest shields
 * outward. The children, the chain order and the owners of the conductors are then read from that
 * chain table, so its gaps have to be checked before the lists can be used.
 */
#include "cable/kabelgeo2ber/Nesting.h"

#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kabel {

Odubbl odubbl(const std::vector<double>& a) {
    Odubbl out;
    std::vector<int> order(a.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal values keep their position order, so the first of each run is
    // its first occurrence.
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) { return a[i] < a[j]; });
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k == 0 || a[order[k]] != a[order[k - 1]])
            out.eind.push_back(order[k] + 1);
    // Back from value order to position order: {5, 3, 5} has collected {2, 1}, which becomes {1,
    // 2} with the values {5, 3}.
    std::sort(out.eind.begin(), out.eind.end());
    for (int p : out.eind)
        out.aod.push_back(a[p - 1]);
    return out;
}

namespace {

void AddOnce(std::vector<int>& list, int v) {
    if (v >= 0 && std::find(list.begin(), list.end(), v) == list.end())
        list.push_back(v);
}

} // namespace

Nesting NestShields(const Eigen::MatrixXd& shields, const Eigen::MatrixXd& wires,
                    const std::string& module) {
    const int ns = shields.size() > 0 ? int(shields.rows()) : 0;
    const int nc = wires.size() > 0 ? int(wires.rows()) : 0;
    auto overlap = [&] {
        matrix::mlfError(module + ": shields overlap without lying one inside the other");
    };
    Nesting out;
    std::vector<std::vector<char>> inside(ns, std::vector<char>(ns, 0));
    out.depth.assign(ns, 0);
    bool any = false;
    for (int i = 0; i < ns; ++i)
        for (int j = 0; j < ns; ++j) {
            const double d =
                std::hypot(shields(j, 0) - shields(i, 0), shields(j, 1) - shields(i, 1));
            // True when j lies in i. Both tests are strict, so a shield never contains itself and
            // equal radii never nest.
            inside[i][j] = d < shields(i, 2) && shields(j, 2) < shields(i, 2);
            any = any || inside[i][j];
        }
    for (int i = 0; i < ns; ++i)
        for (int j = 0; j < ns; ++j)
            out.depth[j] += inside[i][j];
    if (!any) {
        for (int i = 0; i < ns; ++i)
            out.nymat.push_back({i});
    } else {
        const int D = *std::max_element(out.depth.begin(), out.depth.end());
        // Deepest shields start the chains, equal depths from the highest position.
        for (int s = ns - 1; s >= 0; --s)
            if (out.depth[s] == D) {
                out.nymat.emplace_back(D + 1, -1);
                out.nymat.back()[D] = s;
            }
        for (int d = D - 1; d >= 0; --d) {
            const std::size_t R = out.nymat.size();
            for (int f = 0; f < ns; ++f) {
                if (out.depth[f] != d)
                    continue;
                bool placed = false;
                for (std::size_t r = 0; r < R; ++r) {
                    const int inner = out.nymat[r][d + 1];
                    if (inner >= 0 && inside[f][inner]) {
                        // An outer shield enters every chain whose next shield it holds. With
                        // shields 1 and 2 side by side in 0, the rows {-1, 2} and {-1, 1} become
                        // {0, 2} and {0, 1}.
                        out.nymat[r][d] = f;
                        placed = true;
                    }
                }
                if (!placed) {
                    out.nymat.emplace_back(D + 1, -1);
                    out.nymat.back()[d] = f;
                }
            }
        }
    }
    const std::size_t cols = out.nymat.empty() ? 0 : out.nymat[0].size();
    out.children.assign(ns, {});
    for (std::size_t j = 1; j < cols; ++j)
        for (const auto& row : out.nymat) {
            if (row[j] < 0)
                continue;
            // A filled column needs the column before it filled too. A shield held by two others
            // that merely overlap has depth 2 while none has depth 1, and that gap is caught here.
            if (row[j - 1] < 0)
                overlap();
            AddOnce(out.children[row[j - 1]], row[j]);
        }
    for (const auto& row : out.nymat) {
        if (row[0] < 0)
            overlap();
        for (int s : row)
            AddOnce(out.chainOrder, s);
    }
    // Conductors go to the innermost shields first.
    std::vector<int> visit;
    for (std::size_t j = cols; j-- > 0;)
        for (const auto& row : out.nymat)
            AddOnce(visit, row[j]);
    out.wires.assign(ns, {});
    std::vector<char> taken(nc, 0);
    // The first shield in visit order that holds a conductor's centre takes it, so an enclosing
    // shield cannot claim it later and each conductor ends up in one list.
    for (int s : visit)
        for (int c = 0; c < nc; ++c)
            if (!taken[c] && std::hypot(wires(c, 0) - shields(s, 0), wires(c, 1) - shields(s, 1)) <
                                 shields(s, 2)) {
                taken[c] = 1;
                out.wires[s].push_back(c);
            }
    for (int c = 0; c < nc; ++c)
        if (!taken[c])
            out.outerWires.push_back(c);
    return out;
}

} // namespace kabel
