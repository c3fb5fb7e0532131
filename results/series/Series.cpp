#include "results/series/Series.h"

#include "platform/base/Constants.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace results {

namespace {

// The fields of one line, cut once: reading them one by one from the start
// of the line cost a pass over the line per field.
class LineFields {
public:
    explicit LineFields(std::string_view line)
        : fields_(base::SplitFields(line, kResultLineFields)) {}

    // Field n (from 1) as a number, with "," read as "."; none beyond the last.
    std::optional<double> Number(int n) const {
        if (n < 1 || size_t(n) > fields_.size())
            return std::nullopt;
        const std::string_view f = fields_[size_t(n - 1)];
        if (f.find(',') == std::string_view::npos)
            return base::ParseDouble(f);
        std::string dotted(f);
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        return base::ParseDouble(dotted);
    }

private:
    std::vector<std::string_view> fields_;
};

} // namespace

std::optional<std::vector<std::string>> ReadColumnLines(const std::filesystem::path& file) {
    std::string text, error;
    if (!base::ReadFile(file, text, error, base::FileKind::Data))
        return std::nullopt;
    std::vector<std::string> lines = base::SplitLines(text);
    for (std::string& line : lines) {
        size_t a = 0, b = line.size();
        while (a < b && static_cast<unsigned char>(line[a]) <= ' ')
            ++a;
        while (b > a && static_cast<unsigned char>(line[b - 1]) <= ' ')
            --b;
        line = line.substr(a, b - a);
    }
    return lines;
}

TimeCurveSet TimeCurves(const std::vector<std::string>& lines, int count) {
    TimeCurveSet set;
    set.curves.resize(size_t(std::max(count, 0)));
    for (const std::string& line : lines) {
        const LineFields fields(line);
        const auto x = fields.Number(1);
        for (int k = 0; k < count; ++k) {
            const auto y = x ? fields.Number(2 + k) : std::nullopt;
            if (!y) {
                set.complete = false;
                return set;
            }
            set.curves[size_t(k)].x.push_back(*x);
            set.curves[size_t(k)].y.push_back(*y);
        }
    }
    return set;
}

ComplexColumns ReadComplexColumns(const std::vector<std::string>& lines, int count) {
    ComplexColumns c;
    c.z.resize(size_t(std::max(count, 0)));
    for (const std::string& line : lines) {
        const LineFields fields(line);
        const auto x = fields.Number(1);
        if (!x) {
            c.complete = count <= 0;
            return c;
        }
        c.x.push_back(*x);
        for (int k = 0; k < count; ++k) {
            const auto re = fields.Number(2 * k + 2), im = fields.Number(2 * k + 3);
            if (!re || !im) {
                c.complete = false;
                return c;
            }
            c.z[size_t(k)].emplace_back(*re, *im);
        }
    }
    return c;
}

double Argument(std::complex<double> z, AngleUnit unit) {
    const double radians = z.real() == 0 && z.imag() == 0 ? 0 : std::atan2(z.imag(), z.real());
    return unit == AngleUnit::Degrees ? radians * (180 / phys::kPi) : radians;
}

FrequencyCurvePair FrequencyCurves(const ComplexColumns& columns, int k, FrequencyFormat format,
                                   double scale, bool logScale) {
    FrequencyCurvePair pair;
    const auto& z = columns.z.at(size_t(k));
    for (size_t i = 0; i < z.size(); ++i) {
        const double f = columns.x[i];
        switch (format) {
        case FrequencyFormat::Magnitude: {
            const double y = std::abs(z[i]) * scale;
            if (!logScale || (f > 0 && y > 0)) {
                pair.first.x.push_back(f);
                pair.first.y.push_back(y);
            }
            break;
        }
        case FrequencyFormat::RealImaginary:
            pair.first.x.push_back(f);
            pair.first.y.push_back(z[i].real());
            pair.second.x.push_back(f);
            pair.second.y.push_back(z[i].imag());
            break;
        case FrequencyFormat::MagnitudeAngle:
            pair.first.x.push_back(f);
            pair.first.y.push_back(std::abs(z[i]) * scale);
            pair.second.x.push_back(f);
            pair.second.y.push_back(Argument(z[i], AngleUnit::Radians));
            break;
        }
    }
    return pair;
}

} // namespace results
