#pragma once
// The expression calculator of the plot window: an expression over the
// window's curves (D1, D2, … in chart order), numbers, Pi and the functions
// Abs, Ln, Log, Exp, 10^, Sqr and Sqrt becomes a new curve on a common x grid,
// every referred curve interpolated linearly on it.
//
// Blanks are not separators: "D1 + D2" is invalid. An operator character
// always ends a token, so "1e-3" splits at its minus and is invalid.
#include "results/curvetools/PlotVariant.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curvetools {

struct CurveData {
    std::vector<double> x, y;
};

// Infix tokens of an expression as typed (PI already replaced by π written
// with `decimalSep`).
std::vector<std::string> SplitTokens(std::string_view expression, char decimalSep);
// The postfix list of the tokens.
std::vector<std::string> ToPostfix(const std::vector<std::string>& tokens, char decimalSep);
// Every token is a number, an operator, a function, a curve among
// `curveCount`, and every operator and function finds its operands.
bool CheckExpression(const std::vector<std::string>& tokens,
                     const std::vector<std::string>& postfix, int curveCount, char decimalSep);

// y of the curve at x: linear between the points bracketing x, the end
// values beyond the ends. Points are taken in ascending x. The curve has at
// least one point.
double CurveValueAt(const CurveData& curve, double x);

struct CalculationInput {
    std::string expression;
    std::span<const CurveData> curves; // chart order: D1 is curves[0]
    bool logBottomAxis = false;
    double bottomAxisMinimum = 0; // the grid's start on a log axis when x_lo ≤ 0
    PlotVariant variant = PlotVariant::Main;
    char decimalSep = '.';
};

struct PointError {
    bool met = false;
    double firstX = 0; // x of the first point it happened at
};

struct CalculationResult {
    enum class Status { Done, Invalid, NotOverlapping } status = Status::Done;
    CurveData curve;
    // Points that kept their value; the curve still stands.
    PointError logError, sqrtError, divisionByZero, notFinite;
};

CalculationResult Calculate(const CalculationInput& input);

// The message after a calculation in the variant's words ("Invalid
// expression", "Logarithm of zero or negative number", "Division by zero at
// x = …"); empty when there is nothing to say. One message: the first of a
// refusal, a logarithm, a square root, a division, a non-finite value.
std::string CalculationMessage(const CalculationResult& result, PlotVariant variant,
                               char decimalSep);

} // namespace curvetools
