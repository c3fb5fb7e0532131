/*
 * Decides whether typed shield numbers are acceptable and keeps the frequency points in order and
 * in view. Each check hands an ordered list of rules to FirstBroken, which turns the first failure
 * into a message and a field index. The point functions work on the caller's vector, and
 * SortByFrequency alone changes it.
 */
#include "shield/skafile/ShieldRules.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <numeric>

namespace shield {

namespace {

// The first of the rules that fails, each "holds" with its message and field.
struct Rule {
    bool holds;
    int message;
    int field;
};

// The order of the list is the order of priority. The conditions are all evaluated before the
// call, so none may rely on an earlier one having held.
std::optional<Refusal> FirstBroken(std::initializer_list<Rule> rules) {
    for (const Rule& r : rules)
        if (!r.holds)
            return Refusal{r.message, r.field};
    return std::nullopt;
}

} // namespace

std::optional<Refusal> CheckDimensions(std::span<const double, 3> lwh) {
    return FirstBroken({{lwh[0] > 0, 228, 0}, {lwh[1] > 0, 229, 1}, {lwh[2] > 0, 230, 2}});
}

// Size and diameter are compared after both are known to be positive. With a = d = 0.004 the
// answer is message 233 at field 0.
std::optional<Refusal> CheckMesh(double a, double d, double sigma, double mur) {
    return FirstBroken({{a > 0, 231, 0},
                        {d > 0, 232, 1},
                        {a > d, 233, 0},
                        {sigma > 0, 234, 2},
                        {mur >= 1, 235, 3}});
}

std::optional<Refusal> CheckHomogeneous(double t, double sigma, double mur) {
    return FirstBroken({{t > 0, 203, 0}, {sigma > 0, 234, 1}, {mur >= 1, 235, 2}});
}

std::optional<double> ParseDimension(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return base::ParseDouble(text);
}

int SortByFrequency(std::vector<AttenuationPoint>& points, int selected) {
    // Indices are sorted instead of the points, so that the old position of the selection can
    // still be found. Frequencies 300, 100, 200 give the order 1, 2, 0, and a selection of 0
    // becomes 2.
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return points[size_t(a)].f < points[size_t(b)].f; });
    std::vector<AttenuationPoint> sorted;
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(points[size_t(order[i])]);
        if (order[i] == selected)
            moved = int(i);
    }
    points = std::move(sorted);
    return moved;
}

bool FrequencyTaken(const std::vector<AttenuationPoint>& points, int except, double f) {
    // Frequencies are compared exactly; with `except` at -1 no point is left out.
    for (size_t i = 0; i < points.size(); ++i)
        if (int(i) != except && points[i].f == f)
            return true;
    return false;
}

PointRange FitRange(const std::vector<AttenuationPoint>& points, bool logFrequency) {
    const auto [fmin, fmax] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.f < b.f; });
    const double amax =
        std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
            return a.A < b.A;
        })->A;
    PointRange r{};
    if (logFrequency) {
        // Points from 1000 Hz to 1e9 Hz give an axis from 500 Hz to 2e9 Hz.
        r.fLow = 0.5 * fmin->f;
        r.fHigh = 2 * fmax->f;
    } else {
        const double m = 0.1 * (fmax->f - fmin->f);
        r.fHigh = fmax->f + m;
        r.fLow = fmin->f - m;
    }
    // Points from 100 Hz to 1100 Hz on a linear axis have a margin of 100, which puts the low end
    // at 0; it is then raised to 1.
    if (!(r.fLow > 0))
        r.fLow = 1;
    r.aLow = 0;
    r.aHigh = amax + 5;
    return r;
}

} // namespace shield
