/*
 * Turns the text of a result file into columns of numbers, and a complex value into the one or two
 * curves of a plot format. Parsing keeps whole lines only, so the columns stay equally long. The
 * three curve functions share the same format numbers and must agree on them: any format other
 * than 2 and 3 counts as magnitude.
 */
#include "circuit/run/ResultText.h"

#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace circuitrun {

ResultColumns ParseResultColumns(std::string_view text, int valuesPerLine, int* skipped) {
    ResultColumns r;
    if (valuesPerLine < 0)
        valuesPerLine = 0;
    r.values.resize(size_t(valuesPerLine));
    int bad = 0;
    std::vector<double> numbers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::vector<std::string_view> fields =
            base::SplitFields(line, {.separators = base::FieldRules::Separators::Whitespace});
        if (fields.empty())
            continue;
        numbers.clear();
        // Reading stops after valuesPerLine + 1 numbers. With 2 values asked for, "1 2 3 x" is
        // kept, while "1 2 x" is counted as bad.
        for (size_t k = 0; k < fields.size() && numbers.size() < size_t(valuesPerLine) + 1; ++k) {
            std::string field(fields[k]);
            for (char& c : field)
                if (c == ',')
                    c = '.';
            const std::optional<double> v = base::ParseDouble(field);
            if (!v)
                break;
            numbers.push_back(*v);
        }
        if (numbers.size() < size_t(valuesPerLine) + 1) {
            ++bad;
            continue;
        }
        // Nothing is stored before the line has proved whole, so x[j] and values[k][j] belong to
        // the same line.
        r.x.push_back(numbers[0]);
        for (int k = 0; k < valuesPerLine; ++k)
            r.values[size_t(k)].push_back(numbers[size_t(k) + 1]);
    }
    if (skipped)
        *skipped = bad;
    return r;
}

int CurvesPerPoint(int format) {
    return format == 2 || format == 3 ? 2 : 1;
}

std::vector<std::string> FrequencyCurveTitles(int format, const std::string& point) {
    if (format == 2)
        return {"re(" + point + ")", "im(" + point + ")"};
    if (format == 3)
        return {"abs(" + point + ")", "arg(" + point + ")"};
    return {point};
}

void FrequencyCurveValues(int format, double re, double im, double out[2]) {
    const double magnitude = std::hypot(re, im);
    if (format == 2) {
        out[0] = re;
        out[1] = im;
    } else if (format == 3) {
        out[0] = magnitude;
        // The threshold keeps rounding noise around zero from giving an arbitrary angle.
        out[1] = std::abs(re) > 1e-17 || std::abs(im) > 1e-17 ? std::atan2(im, re) : 0;
    } else {
        out[0] = magnitude;
        out[1] = 0;
    }
}

} // namespace circuitrun
