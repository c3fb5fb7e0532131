/*
 * Text words and raw doubles become strings, numbers, node numbers and codes here, with an error
 * or a fallback value for what does not fit. KeepRows cuts component rows out of a network and
 * carries the tables that depend on them along. Two replaceable routines sit in slots shared by
 * the whole program, each filled by a setter and read by a getter.
 */
#include "core/yrlapro/Network.h"

#include "core/yrlapro/Cable.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Conversions.h"
#include "platform/matrix/Module.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yrlapro {

std::vector<std::string> lasrad(const std::string& a) {
    std::vector<std::string> words;
    for (std::string_view w :
         base::SplitFields(a, {.separators = base::FieldRules::Separators::Blanks}))
        words.emplace_back(w);
    return words;
}

std::vector<double> lasradNum(const std::string& a) {
    std::vector<double> numbers;
    for (const std::string& w : lasrad(a))
        numbers.push_back(matrix::StrToDouble(w));
    return numbers;
}

void Fail(const std::string& text) {
    matrix::mlfError(text);
}

int CodeOf(double value, int outside) {
    // The test is false for NaN, so NaN takes `outside` too. Within 1e9 the cast fits a 32-bit int
    // and drops the fraction: 2.9 gives 2, -2.9 gives -2.
    return std::fabs(value) <= 1e9 ? int(value) : outside;
}

Node ToNode(double value, const std::string& what) {
    // Node numbers index tables: only whole numbers of a sane size.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e12)
        Fail(what + ": \"" + base::FormatShortest(value) + "\" is not a node number");
    return static_cast<Node>(value);
}

// The n-th "V" row owns the n-th entry of vnods and Vdata, and likewise for "D" and "S", so the
// cursors count such rows whether they stay or go. `keep` needs one flag per row.
void Ystrct::KeepRows(const std::vector<bool>& keep) {
    // Old 1-based row to new one, 0 for a removed row. Keeping rows 1 and 3 of three gives {0, 1,
    // 0, 2}: a source controlled by row 3 then points to row 2, one controlled by row 2 to none.
    std::vector<int> newRow(ctyp.size() + 1, 0);
    std::vector<char> t2;
    std::vector<NodePair> n2;
    std::vector<ValPair> v2;
    std::vector<NodePair> vn2;
    std::vector<GenRow> vd2;
    std::vector<std::array<double, 5>> sd2;
    std::vector<Eigen::MatrixXd> dd2;
    size_t kV = 0, kD = 0, kS = 0;
    for (size_t r = 0; r < ctyp.size(); ++r) {
        const char c = ctyp[r];
        if (keep[r]) {
            t2.push_back(c);
            n2.push_back(nods[r]);
            v2.push_back(val[r]);
            newRow[r + 1] = int(t2.size());
        } else if (c == 'M') {
            ++lkn; // its winding keeps its row in the coupled-pair numbering
        }
        if (c == 'V' && kV < vnods.size()) {
            if (keep[r]) {
                vn2.push_back(vnods[kV]);
                vd2.push_back(Vdata[kV]);
            }
            ++kV;
        } else if (c == 'D' && kD < Ddata.size()) {
            if (keep[r])
                dd2.push_back(Ddata[kD]);
            ++kD;
        } else if (c == 'S' && kS < Sdata.size()) {
            if (keep[r])
                sd2.push_back(Sdata[kS]);
            ++kS;
        }
    }
    ctyp = std::move(t2);
    nods = std::move(n2);
    val = std::move(v2);
    vnods = std::move(vn2);
    Vdata = std::move(vd2);
    Ddata = std::move(dd2);
    Sdata = std::move(sd2);
    for (Ysource& y : Ydata)
        if (y.nodsrad > 0)
            y.nodsrad = y.nodsrad < int(newRow.size()) ? newRow[y.nodsrad] : 0;
}

tK tK::FromLC(Eigen::MatrixXd L, Eigen::MatrixXd C) {
    tK k;
    k.cled = Eigen::MatrixXd::Zero(0, 7);
    k.skrm = Eigen::MatrixXcd::Zero(0, 12);
    k.refL = -1;
    k.Pjpl = 1;
    k.kpar.epsGround = 1;
    k.kpar.muGround = 1;
    k.kpar.sigmaGround = 1e20;
    k.LC = std::array<Eigen::MatrixXd, 2>{std::move(L), std::move(C)};
    return k;
}

namespace {
VfrdrjRoutine& LineDelayRoutine() {
    // Built at the first call, so a setter may already run while other source files initialise.
    static VfrdrjRoutine routine;
    return routine;
}
InkabelRoutine& CableRoutine() {
    static InkabelRoutine routine;
    return routine;
}
} // namespace

void SetInkabel(InkabelRoutine routine) {
    CableRoutine() = std::move(routine);
}

const InkabelRoutine& Inkabel() {
    return CableRoutine();
}

void SetVfrdrj(VfrdrjRoutine routine) {
    LineDelayRoutine() = std::move(routine);
}

const VfrdrjRoutine& Vfrdrj() {
    return LineDelayRoutine();
}

std::vector<std::array<int, 2>> dubbsum(const std::vector<Node>& y) {
    std::vector<int> order(y.size());
    for (size_t i = 0; i < y.size(); ++i)
        order[i] = int(i);
    // Stable, so the first position of a value leads its run: {5, 0, 5, 5} sorts to positions 2,
    // 1, 3, 4 and gives the pairs {3, 1} and {4, 1}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return y[a] < y[b]; });
    std::vector<std::array<int, 2>> pairs;
    size_t i = 0;
    while (i < order.size()) {
        size_t j = i + 1;
        while (j < order.size() && y[order[j]] == y[order[i]])
            ++j;
        // The run of zeros is not a run: conductor ends on ground are not merged.
        if (y[order[i]] != 0)
            for (size_t k = i + 1; k < j; ++k)
                pairs.push_back({order[k] + 1, order[i] + 1});
        i = j;
    }
    return pairs;
}

} // namespace yrlapro
