#include "results/series/Series.h"

#include "platform/base/Constants.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Parallel.h"
#include "results/common/ColumnFile.h"
#include "results/common/ResultData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
        const char* p = f.data();
        if (double v = 0; base::ReadPlainNumber(p, f.data() + f.size(), v) && p == f.data() + f.size())
            return v;
        if (f.find(',') == std::string_view::npos)
            return base::ParseDouble(f);
        std::string dotted(f);
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        return base::ParseDouble(dotted);
    }

private:
    std::vector<std::string_view> fields_;
};

// Whether column c of the table is written as zeros.
bool ZeroColumn(const ColumnTable& table, Eigen::Index c) {
    return size_t(c) < table.zeroColumns.size() && table.zeroColumns[size_t(c)];
}

// A line of a kept table, field by field as its file reads back.
class TableFields {
public:
    TableFields(const ColumnTable& table, size_t row) : table_(table), row_(Eigen::Index(row)) {}

    std::optional<double> Number(int n) const {
        if (n < 1 || n > table_.values.cols())
            return std::nullopt;
        if (ZeroColumn(table_, n - 1))
            return 0.0;
        return ValueAsWritten(table_.values(row_, n - 1));
    }

private:
    const ColumnTable& table_;
    Eigen::Index row_;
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

namespace {

// Where reading stopped: the line with the first field that is no number,
// and how many of its values were taken before it (-1: not even its x).
struct Stop {
    size_t line = SIZE_MAX;
    int taken = 0;
    bool Stopped() const { return line != SIZE_MAX; }
};

// Reads the lines in blocks on the worker threads: read(first, last) reads
// lines first .. last-1 up to its first field that is no number and says
// where it stopped. The earliest stop is the file's: what the blocks after
// it read is cut off by the caller. Thousands of curves are read as fast as
// the cores allow, each block's values moved curve by curve, not scattered
// over every curve at every line.
template <class Read> Stop ReadInBlocks(size_t lines, Read read) {
    constexpr size_t kBlock = 32;
    const int blocks = int((lines + kBlock - 1) / kBlock);
    std::vector<Stop> stops(static_cast<size_t>(blocks));
    matrix::ParallelForWorkers(blocks, matrix::ResolvedWorkerThreads(), [&](int b, int) {
        stops[size_t(b)] = read(size_t(b) * kBlock, std::min(lines, size_t(b + 1) * kBlock));
    });
    for (const Stop& s : stops)
        if (s.Stopped())
            return s;
    return {};
}

// The lines of a block wholly read, and the last one partly read, if any.
size_t WholeLinesEnd(const Stop& s, size_t last) {
    return s.Stopped() ? s.line : last;
}

} // namespace

namespace {

// The time curves of `n` lines; fieldsOf(i) gives line i's fields.
template <class FieldsOf> TimeCurveSet TimeCurvesOf(size_t n, int count, FieldsOf fieldsOf) {
    TimeCurveSet set;
    const size_t curves = size_t(std::max(count, 0));
    set.curves.resize(curves);
    if (curves == 0)
        return set;
    // Every x before every y: the x the window does not keep (equal to the
    // first curve's) go as one free block, not as holes between the y whose
    // pages, partly still in use, stayed resident: 90 MB at 24,000 curves.
    for (Curve& c : set.curves)
        c.x.resize(n);
    for (Curve& c : set.curves)
        c.y.resize(n);
    const Stop stop = ReadInBlocks(n, [&](size_t first, size_t last) {
        std::vector<double> xs(last - first), values((last - first) * curves);
        Stop s;
        for (size_t i = first; i < last && !s.Stopped(); ++i) {
            const auto fields = fieldsOf(i);
            const auto x = fields.Number(1);
            int k = 0;
            for (; x && k < count; ++k) {
                const auto y = fields.Number(2 + k);
                if (!y)
                    break;
                values[(i - first) * curves + size_t(k)] = *y;
            }
            xs[i - first] = x.value_or(0);
            if (k < count)
                s = {i, k};
        }
        const size_t whole = WholeLinesEnd(s, last);
        for (size_t k = 0; k < curves; ++k) {
            const size_t end = whole + (s.Stopped() && int(k) < s.taken ? 1 : 0);
            Curve& c = set.curves[k];
            for (size_t i = first; i < end; ++i) {
                c.x[i] = xs[i - first];
                c.y[i] = values[(i - first) * curves + k];
            }
        }
        return s;
    });
    if (stop.Stopped()) {
        set.complete = false;
        for (size_t k = 0; k < curves; ++k) {
            const size_t size = stop.line + (int(k) < stop.taken ? 1 : 0);
            set.curves[k].x.resize(size);
            set.curves[k].y.resize(size);
        }
    }
    return set;
}

template <class FieldsOf> ComplexColumns ComplexColumnsOf(size_t n, int count, FieldsOf fieldsOf) {
    ComplexColumns c;
    const size_t curves = size_t(std::max(count, 0));
    c.x.resize(n);
    c.z.resize(curves);
    for (auto& z : c.z)
        z.resize(n);
    const Stop stop = ReadInBlocks(n, [&](size_t first, size_t last) {
        std::vector<std::complex<double>> values((last - first) * curves);
        Stop s;
        for (size_t i = first; i < last && !s.Stopped(); ++i) {
            const auto fields = fieldsOf(i);
            const auto x = fields.Number(1);
            if (!x) {
                s = {i, -1};
                break;
            }
            c.x[i] = *x;
            for (int k = 0; k < count; ++k) {
                const auto re = fields.Number(2 * k + 2), im = fields.Number(2 * k + 3);
                if (!re || !im) {
                    s = {i, k};
                    break;
                }
                values[(i - first) * curves + size_t(k)] = {*re, *im};
            }
        }
        const size_t whole = WholeLinesEnd(s, last);
        for (size_t k = 0; k < curves; ++k) {
            const size_t end = whole + (s.Stopped() && int(k) < s.taken ? 1 : 0);
            for (size_t i = first; i < end; ++i)
                c.z[k][i] = values[(i - first) * curves + k];
        }
        return s;
    });
    if (stop.Stopped()) {
        // A line without its x ends the file as the lines before it left it.
        c.complete = stop.taken < 0 && count <= 0;
        c.x.resize(stop.line + (stop.taken >= 0 ? 1 : 0));
        for (size_t k = 0; k < curves; ++k)
            c.z[k].resize(stop.line + (int(k) < stop.taken ? 1 : 0));
    }
    return c;
}

// Whether every field a reading of `count` curves of `fields` fields each
// takes is a number: the table has them all and none is inf or nan.
bool AllNumbers(const ColumnTable& table, int count, int fields) {
    const Eigen::Index used = 1 + Eigen::Index(count) * fields;
    if (count < 0 || table.values.cols() < used)
        return false;
    bool finite = true;
    for (Eigen::Index c = 0; c < used && finite; ++c)
        finite = ZeroColumn(table, c) || table.values.col(c).allFinite();
    return finite;
}

// Column c of the table as its file reads back.
void ColumnAsWritten(const ColumnTable& table, Eigen::Index c, double* out) {
    if (ZeroColumn(table, c)) {
        std::fill(out, out + table.values.rows(), 0.0);
        return;
    }
    for (Eigen::Index i = 0; i < table.values.rows(); ++i)
        out[i] = *ValueAsWritten(table.values(i, c));
}

} // namespace

TimeCurveSet TimeCurves(const std::vector<std::string>& lines, int count) {
    return TimeCurvesOf(lines.size(), count, [&](size_t i) { return LineFields(lines[i]); });
}

TimeCurveSet TableTimeCurves(const ColumnTable& table, int count) {
    return TimeCurvesOf(size_t(table.values.rows()), count,
                        [&](size_t i) { return TableFields(table, i); });
}

ComplexColumns ReadComplexColumns(const std::vector<std::string>& lines, int count) {
    return ComplexColumnsOf(lines.size(), count, [&](size_t i) { return LineFields(lines[i]); });
}

ComplexColumns TableComplexColumns(const ColumnTable& table, int count) {
    if (!AllNumbers(table, count, 2))
        return ComplexColumnsOf(size_t(table.values.rows()), count,
                                [&](size_t i) { return TableFields(table, i); });
    // Every field a number: column by column, the curves side by side.
    const size_t n = size_t(table.values.rows());
    ComplexColumns c;
    c.x.resize(n);
    c.z.resize(size_t(count));
    for (auto& z : c.z)
        z.resize(n);
    ColumnAsWritten(table, 0, c.x.data());
    matrix::ParallelForWorkers(count, matrix::ResolvedWorkerThreads(), [&](int k, int) {
        // Real and imaginary parts side by side, as std::complex lays them out.
        double* parts = reinterpret_cast<double*>(c.z[size_t(k)].data());
        for (int part = 0; part < 2; ++part) {
            const Eigen::Index col = 1 + 2 * Eigen::Index(k) + part;
            const bool zero = ZeroColumn(table, col);
            for (size_t i = 0; i < n; ++i)
                parts[2 * i + size_t(part)] =
                    zero ? 0.0 : *ValueAsWritten(table.values(Eigen::Index(i), col));
        }
    });
    return c;
}

std::optional<CurvesOverOneX> TimeCurvesOverOneX(const ColumnTable& table, int count) {
    if (!AllNumbers(table, count, 1))
        return std::nullopt;
    const size_t n = size_t(table.values.rows());
    CurvesOverOneX set;
    set.x.resize(n);
    // Their room is taken here, on the calling thread, as the readers' is.
    set.y.resize(size_t(count));
    for (std::vector<double>& y : set.y)
        y.resize(n);
    ColumnAsWritten(table, 0, set.x.data());
    matrix::ParallelForWorkers(count, matrix::ResolvedWorkerThreads(), [&](int k, int) {
        ColumnAsWritten(table, 1 + k, set.y[size_t(k)].data());
    });
    return set;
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
