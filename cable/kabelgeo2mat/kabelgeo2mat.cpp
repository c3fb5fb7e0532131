#include "cable/kabelgeo2mat/kabelgeo2mat.h"

#include "cable/kabelgeo2ber/Nesting.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kabel {

using Eigen::Index;
using Eigen::MatrixXd;

namespace {

[[noreturn]] void Fail(const std::string& text) {
    matrix::mlfError("kabelgeo2mat: " + text);
}

Index RowsOf(const MatrixXd& m, Index cols, const char* what) {
    if (m.size() == 0)
        return 0;
    if (m.cols() != cols)
        Fail(std::string(what) + " table needs " + std::to_string(cols) + " columns, not " +
             std::to_string(m.cols()));
    if (!m.allFinite())
        Fail(std::string(what) + " table holds a value that is not a finite number");
    return m.rows();
}

} // namespace

MatrixXd kabelgeo2mat(const MatrixXd& skrm, const MatrixXd& cled, const MatrixXd& plan) {
    const Index S = RowsOf(skrm, 5, "shield");
    const Index K = RowsOf(cled, 4, "circular-conductor");
    const Index nPlan = RowsOf(plan, 3, "strip");

    // Strips: one conductor per group number (its first strip), then the
    // ungrouped strips, as kabelgeo2ber joins them; group 0 it leaves out.
    std::vector<Index> flat;
    {
        std::vector<double> groups;
        std::vector<Index> groupedRows;
        for (Index i = 0; i < nPlan; ++i)
            if (plan(i, 0) > 0) {
                groups.push_back(plan(i, 0));
                groupedRows.push_back(i);
            }
        for (int pos : odubbl(groups).eind)
            flat.push_back(groupedRows[pos - 1]);
        for (Index i = 0; i < nPlan; ++i)
            if (plan(i, 0) < 0)
                flat.push_back(i);
    }
    const Index P = Index(flat.size());
    auto flatRow = [&](Index k, Index element) {
        const Index i = flat[k];
        return Eigen::RowVectorXd{{1, double(element), double(k + 1), plan(i, 1), plan(i, 2)}};
    };

    if (S == 0) {
        MatrixXd out(K + P, 5);
        for (Index k = 0; k < K; ++k)
            out.row(k) << 3, double(k + 1), double(P + k + 1), 3, cled(k, 3);
        for (Index k = 0; k < P; ++k)
            out.row(K + k) = flatRow(k, K + k + 1);
        return out;
    }

    const Nesting n = NestShields(skrm, cled, "kabelgeo2mat");
    const int ns = int(S);
    std::vector<char> taken(K, 1);
    for (int c : n.outerWires)
        taken[c] = 0;

    // Conductor numbers in kabelgeo2ber's order: strips, outer shields by
    // position, unshielded circular conductors, then the contents of each
    // shield (inner shields, then conductors) in chain order.
    std::vector<int> shieldNo(ns, 0), circNo(K, 0);
    int next = int(P);
    for (int s = 0; s < ns; ++s)
        if (n.depth[s] == 0)
            shieldNo[s] = ++next;
    for (Index c = 0; c < K; ++c)
        if (!taken[c])
            circNo[c] = ++next;
    for (int s : n.chainOrder) {
        for (int q : n.children[s])
            shieldNo[q] = ++next;
        for (int c : n.wires[s])
            circNo[c] = ++next;
    }

    // The listing: each shield once, opened, its conductors, its inner
    // shields, closed; outer shields in chain order.
    MatrixXd out = MatrixXd::Zero(2 * S + K + P, 5);
    out.col(0).setConstant(4);
    Index r = 0;
    auto circRow = [&](int c) {
        out.row(r++) << 3, double(S + c + 1), double(circNo[c]), 3, cled(c, 3);
    };
    for (Index c = 0; c < K; ++c)
        if (!taken[c])
            circRow(int(c));
    std::vector<char> listed(ns, 0);
    auto list = [&](auto&& self, int q) -> void {
        if (listed[q])
            return;
        listed[q] = 1;
        out.row(r++) << 2, double(q + 1), double(shieldNo[q]), 2, skrm(q, 4);
        for (int c : n.wires[q])
            circRow(c);
        for (int child : n.children[q])
            self(self, child);
        ++r; // the closing row keeps its initial [4 0 0 0 0]
    };
    for (const auto& row : n.nymat)
        list(list, row[0]);
    for (Index k = 0; k < P; ++k)
        out.row(2 * S + K + k) = flatRow(k, S + K + k + 1);
    return out;
}

} // namespace kabel
