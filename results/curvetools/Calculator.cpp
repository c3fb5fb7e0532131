/*
 * Evaluates a typed formula over numbered curves, such as "(D1+D2)*3", point by point on a common
 * x grid. The text is split into tokens, reordered to postfix and checked. Only a formula that
 * passes is turned into entries, from which the grid is built and the result computed. Each stage
 * relies on the one before, so the order in Calculate matters: the entries assume valid curve
 * numbers, and the evaluation sizes its buffers from the finished grid. Errors at single points do
 * not stop the calculation; they are recorded in the result and turned into a message afterwards.
 */
#include "results/curvetools/Calculator.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace curvetools {

namespace {

// Names are matched in upper case, so a token must pass through Normalised first. "10^" can be one
// token because '^' is not an operator character and stays with its digits.
constexpr std::string_view kFunctions[] = {"ABS", "LN", "LOG", "EXP", "10^", "SQR", "SQRT"};

bool IsOperatorChar(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}
bool IsArithmetic(std::string_view t) {
    return t.size() == 1 && (t[0] == '+' || t[0] == '-' || t[0] == '*' || t[0] == '/');
}
bool IsFunction(std::string_view t) {
    return std::find(std::begin(kFunctions), std::end(kFunctions), t) != std::end(kFunctions);
}
// "(" and functions rank -1, below both operator ranks, which stops the popping loop in ToPostfix
// at them.
int Rank(std::string_view t) {
    if (!IsArithmetic(t))
        return -1;
    return t[0] == '*' || t[0] == '/' ? 1 : 0;
}

// Upper case with the decimal mark of the user's numbers made `sep`.
std::string Normalised(std::string_view token, char sep) {
    std::string u(token);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    const char other = sep == '.' ? ',' : '.';
    // Either mark may be typed: with ',' as `sep`, "1.5" becomes "1,5". Only the first foreign
    // mark is replaced.
    if (auto at = u.find(other); at != std::string::npos)
        u[at] = sep;
    return u;
}

std::optional<double> Number(std::string_view u, char sep) {
    return base::ParseDouble(u, sep);
}

// The curve number of "D<n>", n ≥ 1.
std::optional<int> CurveNumber(std::string_view u) {
    if (u.empty() || u[0] != 'D')
        return std::nullopt;
    return base::ParseInt(u.substr(1));
}

struct Entry {
    enum Kind { Value, Curve, Result, Operator, Function } kind;
    double value = 0;   // Value
    int index = 0;      // Curve: chart index; Result: offset from the result curve
    std::string name = {}; // Operator, Function
};

// Only for a postfix that CheckExpression accepted: whatever is no number, operator or function is
// taken as a curve, and its number is dereferenced untested. "D1" becomes index 0.
std::vector<Entry> Entries(const std::vector<std::string>& postfix, char sep) {
    std::vector<Entry> entries;
    for (const std::string& p : postfix) {
        if (auto v = Number(p, sep))
            entries.push_back({Entry::Value, *v});
        else if (IsArithmetic(p))
            entries.push_back({Entry::Operator, 0, 0, p});
        else if (IsFunction(p))
            entries.push_back({Entry::Function, 0, 0, p});
        else
            entries.push_back({Entry::Curve, 0, *CurveNumber(p) - 1});
    }
    return entries;
}

// Keeps the x of the first error met in order of evaluation. As one operation runs over the whole
// grid before the next starts, this need not be the smallest x with that error.
void Note(PointError& error, double x) {
    if (!error.met)
        error = {true, x};
}

// Reduces the postfix entries to one, holding intermediate results in buffers as long as the grid.
// It keeps references to the input's curves and to the result, and the grid must be complete
// before construction because the first buffer takes its size from it.
class Evaluation {
public:
    Evaluation(const CalculationInput& input, CalculationResult& result)
        : curves_(input.curves), result_(result), grid_(result.curve.x) {
        store_.emplace_back(grid_.size(), 0.0);
    }

    void Run(std::vector<Entry> entries) {
        // The first operator or function in postfix has its operands directly before it, so each
        // pass replaces them by one Result entry. For D1 2 D2 * +, the "*" is at p = 3 and first =
        // 1: entries 2 and 3 are erased and entry 1 becomes the product, leaving D1 Result +.
        // CheckExpression guarantees that the operands exist.
        while (entries.size() > 1) {
            auto at = std::find_if(entries.begin(), entries.end(), [](const Entry& e) {
                return e.kind == Entry::Operator || e.kind == Entry::Function;
            });
            const std::size_t p = std::size_t(at - entries.begin());
            const bool binary = at->kind == Entry::Operator;
            const std::size_t first = p - (binary ? 2 : 1);
            const Entry a = entries[first];
            const Entry b = binary ? entries[p - 1] : Entry{Entry::Value, 0};
            const int target = Target(entries, a, binary ? &b : nullptr);
            Apply(at->name, binary, a, b, target);
            entries.erase(entries.begin() + std::ptrdiff_t(first + 1),
                          entries.begin() + std::ptrdiff_t(p + 1));
            entries[first] = {Entry::Result, 0, target};
        }
        // A formula such as "(D1)" gets here with one entry and no operation done, since
        // SplitTokens adds "+0" only to a single token.
        const Entry& last = entries.front();
        if (last.kind == Entry::Result) {
            result_.curve.y = store_[std::size_t(last.index)];
            return;
        }
        // A lone operand is the operand plus 0.
        result_.curve.y.resize(grid_.size());
        for (std::size_t q = 0; q < grid_.size(); ++q)
            result_.curve.y[q] = ValueOf(last, q) + 0.0;
    }

private:
    // Picks the buffer for an operation, reusing an operand's where it can. In D1*D2+D3*D4 the
    // first product goes to buffer 0, the second to a new buffer 1, and the sum to min(0, 1) = 0.
    // Taking the lower index keeps buffer 0 in use from the first operation on, so the final
    // result ends there.
    int Target(const std::vector<Entry>& entries, const Entry& a, const Entry* b) {
        const bool aRes = a.kind == Entry::Result, bRes = b && b->kind == Entry::Result;
        if (aRes && bRes)
            return std::min(a.index, b->index);
        if (aRes)
            return a.index;
        if (bRes)
            return b->index;
        const bool anyResult = std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
            return e.kind == Entry::Result;
        });
        if (!anyResult)
            return 0;
        // May move the buffers, so the target has to be chosen before Apply takes its reference to
        // one.
        store_.emplace_back(grid_.size(), 0.0);
        return int(store_.size() - 1);
    }

    double ValueOf(const Entry& e, std::size_t q) const {
        switch (e.kind) {
        case Entry::Value:
            return e.value;
        case Entry::Result:
            return store_[std::size_t(e.index)][q];
        default:
            return CurveValueAt(curves_[std::size_t(e.index)], grid_[q]);
        }
    }

    // The target may be the buffer of an operand; this works because both values at a point are
    // read before that point is written. A point that fails is noted and skipped, so it keeps what
    // the buffer held: 0 in a new one, the operand's value in a reused one.
    void Apply(const std::string& op, bool binary, const Entry& a, const Entry& b, int target) {
        std::vector<double>& out = store_[std::size_t(target)];
        for (std::size_t q = 0; q < grid_.size(); ++q) {
            const double x = grid_[q];
            const double va = ValueOf(a, q), vb = binary ? ValueOf(b, q) : 0;
            double v;
            if (op == "+")
                v = va + vb;
            else if (op == "-")
                v = va - vb;
            else if (op == "*")
                v = va * vb;
            else if (op == "/") {
                // Written as a negation so that a NaN divisor is caught as well; the logarithm and
                // root tests below do the same.
                if (!(std::abs(vb) > 0)) {
                    Note(result_.divisionByZero, x);
                    continue;
                }
                v = va / vb;
            } else if (op == "ABS")
                v = std::abs(va);
            else if (op == "LN" || op == "LOG") {
                if (!(va > 0)) {
                    Note(result_.logError, x);
                    continue;
                }
                v = op == "LN" ? std::log(va) : std::log10(va);
            } else if (op == "EXP")
                v = std::exp(va);
            else if (op == "10^")
                v = std::pow(10.0, va);
            else if (op == "SQR")
                v = va * va;
            else {
                if (!(va >= 0)) {
                    Note(result_.sqrtError, x);
                    continue;
                }
                v = std::sqrt(va);
            }
            // Catches overflow, such as EXP of 1000, before an infinity can enter the later
            // operations.
            if (!std::isfinite(v)) {
                Note(result_.notFinite, x);
                continue;
            }
            out[q] = v;
        }
    }

    std::span<const CurveData> curves_;
    CalculationResult& result_;
    const std::vector<double>& grid_;
    std::vector<std::vector<double>> store_; // [0] the result, then temporaries
};

// The common x grid of the referred curves; false when they do not overlap.
bool BuildResultGrid(const CalculationInput& input, const std::vector<Entry>& entries,
                     std::vector<double>& grid) {
    // Narrowed to the x range shared by the curves of more than two points. Shorter curves neither
    // narrow it nor make the grid usable, and a formula without curves, such as "2+3", fails for
    // the same reason.
    double lo = -1e99, hi = 1e99;
    bool usable = false;
    std::size_t points = 0;
    std::optional<int> only;
    bool oneCurve = true;
    for (const Entry& e : entries) {
        if (e.kind != Entry::Curve)
            continue;
        const CurveData& c = input.curves[std::size_t(e.index)];
        if (c.x.empty() || c.y.size() < c.x.size())
            return false; // nothing to interpolate
        if (!only)
            only = e.index;
        oneCurve = oneCurve && *only == e.index;
        if (c.x.size() > 2) {
            usable = true;
            const auto [mn, mx] = std::minmax_element(c.x.begin(), c.x.end());
            lo = std::max(lo, *mn);
            hi = std::min(hi, *mx);
            // The last such curve in the formula sets the number of points: 0..10 with 101 points
            // followed by 5..20 with 31 gives 5..10 with 31 points.
            points = c.x.size();
        }
    }
    if (!usable || !(lo < hi) || points < 2)
        return false;
    // A single curve keeps its own x values, so nothing is resampled.
    if (oneCurve && input.variant == PlotVariant::Main) {
        grid = input.curves[std::size_t(*only)].x;
        return true;
    }
    grid.resize(points);
    if (input.logBottomAxis) {
        // A logarithmic grid cannot start at or below zero, so the axis minimum stands in for such
        // a start; if that is not positive or not below `hi`, there is no grid.
        if (!(lo > 0))
            lo = input.bottomAxisMinimum;
        if (!(lo > 0) || !(lo < hi))
            return false;
        // Constant ratio between neighbours: 1 to 100 in 3 points gives r = 10 and the grid 1, 10,
        // 100.
        const double r = std::exp(std::log(hi / lo) / double(points - 1));
        for (std::size_t m = 0; m < points; ++m)
            grid[m] = lo * std::pow(r, double(m));
    } else {
        for (std::size_t m = 0; m < points; ++m)
            grid[m] = lo + double(m) * (hi - lo) / double(points - 1);
    }
    return true;
}

std::string WithX(int message, double x, PlotVariant variant, char sep) {
    const std::string text = variant == PlotVariant::Solver ? base::LoadStr(message)
                                                            : base::Msg(message);
    return text + base::FloatToStr(x, sep);
}

} // namespace

// Cuts the text at operators and parentheses. The character after a cut is taken into `acc`
// untested, so in "(D1+D2)*3" the "*" after ")" first lands in "*3" and is split off later as a
// leading sign. Tokens can be empty, for example after a closing ")" at the end.
std::vector<std::string> SplitTokens(std::string_view text, char decimalSep) {
    std::vector<std::string> tokens;
    auto at = [&](std::size_t q) { return q < text.size() ? std::string(1, text[q]) : ""; };
    std::string acc = at(0);
    auto splitLeading = [&](bool parenthesisToo) {
        if (!acc.empty() && (IsArithmetic(acc.substr(0, 1)) || (parenthesisToo && acc[0] == '('))) {
            tokens.push_back(acc.substr(0, 1));
            acc.erase(0, 1);
        }
    };
    for (std::size_t q = 1; q <= text.size(); ++q) {
        const std::string ch = at(q);
        if (ch.empty() || !IsOperatorChar(ch[0])) {
            acc += ch;
            continue;
        }
        splitLeading(true);
        tokens.push_back(acc);
        tokens.push_back(ch);
        acc = at(q + 1);
        ++q;
    }
    // No "(" is split off here: an unclosed one, as in "D1*(D2", stays in the token "(D2", which
    // CheckExpression refuses.
    splitLeading(false);
    tokens.push_back(acc);
    if (tokens.size() == 1) {
        tokens.push_back("+");
        tokens.push_back("0");
    }
    // Written with the user's decimal mark, because the later stages read it back as an ordinary
    // number.
    const std::string pi = base::FloatToStr(3.14159265358979, decimalSep);
    for (std::string& t : tokens)
        if (Normalised(t, '.') == "PI")
            t = pi;
    return tokens;
}

// Operands go straight out while operators and functions wait on a stack. Any token starting with
// "D" counts as an operand here; CheckExpression tests its number later.
std::vector<std::string> ToPostfix(const std::vector<std::string>& tokens, char sep) {
    std::vector<std::string> postfix, stack;
    for (const std::string& token : tokens) {
        const std::string u = Normalised(token, sep);
        if (Number(u, sep) || (!u.empty() && u[0] == 'D')) {
            postfix.push_back(u);
        } else if (IsFunction(u) || u == "(") {
            stack.push_back(u);
        } else if (u == ")") {
            while (!stack.empty()) {
                std::string top = stack.back();
                stack.pop_back();
                if (top == "(")
                    break;
                postfix.push_back(top);
            }
        } else if (IsArithmetic(u)) {
            if (stack.empty() || stack.back() == "(") {
                stack.push_back(u);
            } else if (Rank(stack.back()) == 0 && Rank(u) == 1) {
                stack.push_back(u);
            } else {
                // The waiting operator or function binds at least as tightly, so it goes out
                // first. This makes equal ranks group from the left: 8-3-2 becomes 8 3 - 2 -,
                // which is 3. In D1+SQRT(D2)*3 the "*" sends out SQRT but leaves the lower "+"
                // waiting.
                postfix.push_back(stack.back());
                stack.pop_back();
                while (!stack.empty() && Rank(stack.back()) >= Rank(u)) {
                    postfix.push_back(stack.back());
                    stack.pop_back();
                }
                stack.push_back(u);
            }
        }
    }
    // What still waits goes out last in, first out; a "(" left open is dropped.
    while (!stack.empty()) {
        if (stack.back() != "(")
            postfix.push_back(stack.back());
        stack.pop_back();
    }
    return postfix;
}

bool CheckExpression(const std::vector<std::string>& tokens,
                     const std::vector<std::string>& postfix, int curveCount, char sep) {
    for (const std::string& token : tokens) {
        const std::string u = Normalised(token, sep);
        const bool ok = u.empty() || Number(u, sep) || (u.size() == 1 && IsOperatorChar(u[0])) ||
                        (u.size() > 1 && IsFunction(u)) || CurveNumber(u).has_value();
        if (!ok)
            return false;
    }
    // Every operator takes two operands and every function one, so the
    // operands waiting never fall below one and end at exactly one.
    int depth = 0;
    for (const std::string& p : postfix) {
        if (IsArithmetic(p)) {
            if (depth < 2)
                return false;
            --depth;
        } else if (IsFunction(p)) {
            if (depth < 1)
                return false;
        } else if (Number(p, sep)) {
            ++depth;
        } else {
            const auto n = CurveNumber(p);
            if (!n || *n < 1 || *n > curveCount)
                return false;
            ++depth;
        }
    }
    return depth == 1;
}

// Linear interpolation on ascending x, with the end values held outside the range. The curve needs
// at least one point and a y for each x, which BuildResultGrid checks for the curves of a formula.
double CurveValueAt(const CurveData& curve, double x) {
    const std::vector<double>& xs = curve.x;
    const std::vector<double>& ys = curve.y;
    const std::size_t n = xs.size();
    if (x <= xs.front() || n == 1)
        return ys.front();
    if (x >= xs.back())
        return ys.back();
    // The mean spacing gives a first guess of the index, exact for even spacing. For x = 0, 1, 2,
    // 10 and a wanted 5 the guess is 1; the doubling steps then move the bracket to points 2 and
    // 3.
    const double delta = (xs.back() - xs.front()) / double(n - 1);
    const double estimate = (x - xs.front()) / delta;
    std::size_t i = std::isfinite(estimate)
                        ? std::size_t(std::clamp(estimate, 0.0, double(n - 1)))
                        : 0;
    // Grid values computed with rounding may miss a stored point by a hair; within a millionth of
    // the mean spacing its y is returned as it stands.
    if (std::abs(xs[i] - x) <= 1e-6 * delta)
        return ys[i];
    // Bracket x by doubling steps away from the estimate, then halve: on
    // unevenly spaced x the estimate can be far off.
    std::size_t lo, hi;
    if (xs[i] > x) {
        hi = i;
        std::size_t step = 1;
        lo = hi > step ? hi - step : 0;
        while (lo > 0 && xs[lo] > x) {
            hi = lo;
            step *= 2;
            lo = hi > step ? hi - step : 0;
        }
    } else {
        lo = i;
        std::size_t step = 1;
        hi = std::min(lo + step, n - 1);
        while (hi < n - 1 && xs[hi] < x) {
            lo = hi;
            step *= 2;
            hi = std::min(lo + step, n - 1);
        }
    }
    // xs[lo] ≤ x ≤ xs[hi] on ascending points.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (xs[mid] <= x)
            lo = mid;
        else
            hi = mid;
    }
    if (xs[lo] == x)
        return ys[lo];
    if (xs[hi] == x)
        return ys[hi];
    const double span = xs[hi] - xs[lo];
    if (!(span != 0))
        return ys[lo];
    return ys[lo] + (ys[hi] - ys[lo]) * (x - xs[lo]) / span;
}

// The status covers only a formula that cannot be evaluated, and the curve's y then stays
// unfilled. Errors at single points leave the status alone and are found in the error records
// beside the computed curve.
CalculationResult Calculate(const CalculationInput& input) {
    CalculationResult result;
    const char sep = input.decimalSep;
    const std::vector<std::string> tokens = SplitTokens(input.expression, sep);
    const std::vector<std::string> postfix = ToPostfix(tokens, sep);
    if (!CheckExpression(tokens, postfix, int(input.curves.size()), sep)) {
        result.status = CalculationResult::Status::Invalid;
        return result;
    }
    const std::vector<Entry> entries = Entries(postfix, sep);
    if (!BuildResultGrid(input, entries, result.curve.x)) {
        result.status = CalculationResult::Status::NotOverlapping;
        return result;
    }
    Evaluation(input, result).Run(entries);
    return result;
}

// Gives one message even when several errors were met, in the order tested here: a logarithm error
// hides a division by zero, for example. Empty when there is nothing to report.
std::string CalculationMessage(const CalculationResult& result, PlotVariant variant, char sep) {
    const bool solver = variant == PlotVariant::Solver;
    using Status = CalculationResult::Status;
    if (result.status == Status::Invalid)
        return solver ? "Invalid expression" : base::Msg(827);
    if (result.status == Status::NotOverlapping)
        return solver ? "Non overlapping curves in expression" : base::Msg(828);
    if (result.logError.met)
        return solver ? "Logarithm of negative or zero number" : base::Msg(829);
    if (result.sqrtError.met)
        return solver ? "Square root of negative number" : base::Msg(830);
    if (result.divisionByZero.met)
        return WithX(917, result.divisionByZero.firstX, variant, sep);
    if (result.notFinite.met)
        return WithX(918, result.notFinite.firstX, variant, sep);
    return {};
}

} // namespace curvetools
