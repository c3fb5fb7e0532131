#include "results/common/ResultData.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace results {

matrix::MatVariables LoadResultVariables(const std::filesystem::path& file,
                                         const std::vector<std::string>& names) {
    return matrix::LoadMatIfPresent(file, names);
}

Eigen::VectorXd RealVector(const matrix::MatValue& value) {
    const Eigen::MatrixXd m = RealMatrix(value);
    return Eigen::Map<const Eigen::VectorXd>(m.data(), m.size());
}

Eigen::MatrixXd RealMatrix(const matrix::MatValue& value) {
    Eigen::MatrixXd room;
    return RealMatrixOf(value, room);
}

const Eigen::MatrixXd& RealMatrixOf(const matrix::MatValue& value, Eigen::MatrixXd& room) {
    if (value.Kind() != matrix::MatKind::Complex)
        return value.Real();
    room = value.ComplexValues().real();
    return room;
}

Eigen::MatrixXcd ComplexMatrix(const matrix::MatValue& value) {
    return value.AsComplex();
}

Flags FlagVector(const matrix::MatValue& value) {
    const Eigen::VectorXd v = RealVector(value);
    Flags flags(size_t(v.size()));
    for (Eigen::Index i = 0; i < v.size(); ++i)
        flags[size_t(i)] = v(i) != 0;
    return flags;
}

bool IsTrue(const matrix::MatValue& value) {
    const Eigen::VectorXd v = RealVector(value);
    return v.size() > 0 && v(0) != 0;
}

Eigen::Index CountOf(const Flags& flags, bool state) {
    Eigen::Index n = 0;
    for (bool f : flags)
        n += f == state ? 1 : 0;
    return n;
}

Flags DoubledFlags(const Flags& flags) {
    Flags doubled;
    doubled.reserve(flags.size() * 2);
    for (bool f : flags) {
        doubled.push_back(f);
        doubled.push_back(f);
    }
    return doubled;
}

void CheckWidth(const Eigen::MatrixXcd& values, Eigen::Index cols, const std::string& name) {
    if (values.cols() != cols)
        matrix::mlfError("The columns of '" + name + "' (" + std::to_string(values.cols()) +
                         ") do not match the " + std::to_string(cols) + " computed curves");
}

namespace {

// Powers of ten a double holds exactly.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A value's "%.6e" text as digits and power: |value| ~ digits * 10^(power - 6),
// digits of 7 figures (0 for a zero).
struct SevenDigits {
    std::uint32_t digits = 0;
    int power = 0;
    bool negative = false;
};

// The digits by one product with an exact power of ten: its error stays below
// 2e-9 of the last digit, so the rounding is certain unless the value lies
// within 1e-6 of a half; then (and for tiny, huge and non-finite values) false,
// and to_chars rounds it. Thousands of curves spent most of their
// presentation in to_chars.
bool RoundedToSeven(double value, SevenDigits& out) {
    const double a = std::fabs(value);
    out.negative = std::signbit(value);
    if (a == 0) {
        out.digits = 0;
        out.power = 0;
        return true;
    }
    if (!(a >= 1e-15 && a < 1e21))
        return false;
    // log10(2) ~ 1233 / 4096: at most one off, which the loop mends.
    int power = (std::ilogb(a) * 1233) >> 12;
    for (int tries = 0; tries < 3; ++tries) {
        const int k = 6 - power;
        if (k < -22 || k > 22)
            return false;
        const double scaled = k >= 0 ? a * kTens[k] : a / kTens[-k];
        if (scaled < 1e6) {
            --power;
            continue;
        }
        if (scaled >= 1e7) {
            ++power;
            continue;
        }
        const double whole = std::floor(scaled), part = scaled - whole;
        if (std::fabs(part - 0.5) < 1e-6)
            return false;
        std::uint32_t digits = std::uint32_t(whole) + (part > 0.5 ? 1 : 0);
        if (digits == 10'000'000) {
            digits = 1'000'000;
            ++power;
        }
        out.digits = digits;
        out.power = power;
        return true;
    }
    return false;
}

// "d.dddddde+pp" (at least two digits of power) of the rounded digits.
size_t SevenDigitText(const SevenDigits& d, char* out) {
    char* p = out;
    if (d.negative)
        *p++ = '-';
    std::uint32_t m = d.digits;
    char figures[7];
    for (int i = 6; i >= 0; --i) {
        figures[i] = char('0' + m % 10);
        m /= 10;
    }
    *p++ = figures[0];
    *p++ = '.';
    std::memcpy(p, figures + 1, 6);
    p += 6;
    *p++ = 'e';
    *p++ = d.power < 0 ? '-' : '+';
    const int power = std::abs(d.power);
    if (power >= 100)
        *p++ = char('0' + power / 100);
    *p++ = char('0' + power / 10 % 10);
    *p++ = char('0' + power % 10);
    return size_t(p - out);
}

// The value such a text reads back as: the digits and the power are exact
// doubles, so one product or quotient is correctly rounded, as
// base::ReadPlainNumber reads it.
double SevenDigitValue(const SevenDigits& d) {
    const int scale = d.power - 6;
    double v = double(d.digits);
    if (d.digits != 0)
        v = scale < 0 ? v / kTens[-scale] : v * kTens[scale];
    return d.negative ? -v : v;
}

// Every field is 15 characters: no text of a double in this form is longer
// ("-1.234567e-308", "-nan").
constexpr size_t kFieldWidth = 15;

// Writes the field of `value` at `out`: its text, blanks before it.
void PutValueField(char* out, double value) {
    char buf[64];
    size_t len = 0;
    if (SevenDigits d; RoundedToSeven(value, d)) {
        len = SevenDigitText(d, buf);
    } else {
        const auto res =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
        len = size_t(res.ptr - buf);
    }
    std::memset(out, ' ', kFieldWidth - len);
    std::memcpy(out + kFieldWidth - len, buf, len);
}

} // namespace

void AppendValueField(std::string& out, double value) {
    char field[kFieldWidth];
    PutValueField(field, value);
    out.append(field, kFieldWidth);
}

std::optional<double> ValueAsWritten(double value) {
    if (SevenDigits d; RoundedToSeven(value, d))
        return SevenDigitValue(d);
    std::string text;
    AppendValueField(text, value);
    return base::ParseDouble(base::TrimBlanks(text));
}

void WriteColumnFile(const std::filesystem::path& file, const Eigen::MatrixXd& table,
                     const Flags& zeroColumns) {
    // Hundreds of megabytes of text for thousands of curves: blocks of lines
    // formatted on the worker threads a round at a time and written in their
    // order, each round into the same room, so that the text is never held
    // whole. Every line is as long as the next.
    const Eigen::Index rows = table.rows(), cols = table.cols();
    std::vector<char> zero(static_cast<size_t>(cols));
    size_t line = 0;
    for (Eigen::Index c = 0; c < cols; ++c) {
        zero[size_t(c)] = size_t(c) < zeroColumns.size() && zeroColumns[size_t(c)];
        line += zero[size_t(c)] ? 3 : kFieldWidth;
    }
    const int threads = std::max(matrix::ResolvedWorkerThreads(), 1);
    // About 2 MB a block, whole rows of eight: the table is read column by
    // column, eight rows a cache line.
    const Eigen::Index perBlock =
        std::max<Eigen::Index>(8, Eigen::Index((2 << 20) / (line + 1)) / 8 * 8);
    const Eigen::Index blocks = (rows + perBlock - 1) / perBlock;
    // Their room is taken on the calling thread: taken on a worker thread, it
    // would stay with that thread's heap once freed.
    std::vector<std::string> texts(
        size_t(std::min<Eigen::Index>(std::max<Eigen::Index>(blocks, 1), threads)));
    const auto bytes = [&](Eigen::Index b) {
        const Eigen::Index from = b * perBlock, to = std::min(rows, from + perBlock);
        return size_t(to - from) * (line + 1) - (to == rows ? 1 : 0);
    };
    const auto format = [&](Eigen::Index b, std::string& text) {
        const Eigen::Index from = b * perBlock, to = std::min(rows, from + perBlock);
        char* p = text.data();
        for (Eigen::Index r = from; r < to; ++r) {
            for (Eigen::Index c = 0; c < cols; ++c) {
                if (zero[size_t(c)]) {
                    std::memcpy(p, "  0", 3);
                    p += 3;
                } else {
                    PutValueField(p, table(r, c));
                    p += kFieldWidth;
                }
            }
            if (r + 1 < rows)
                *p++ = '\n';
        }
    };
    Eigen::Index next = 0; // the first block of the round to format
    size_t handed = 0, round = 0;
    const std::string error = base::WriteWorkingFile(file, [&](std::string& piece) {
        if (blocks == 0)
            return false;
        if (handed == round) {
            round = size_t(std::min<Eigen::Index>(Eigen::Index(texts.size()), blocks - next));
            for (size_t j = 0; j < round; ++j)
                texts[j].resize(bytes(next + Eigen::Index(j)));
            matrix::ParallelForWorkers(int(round), threads, [&](int j, int) {
                format(next + j, texts[size_t(j)]);
            });
            next += Eigen::Index(round);
            handed = 0;
        }
        piece.swap(texts[handed++]);
        return next < blocks || handed < round;
    });
    if (!error.empty())
        matrix::mlfError("The file " + file.string() + " could not be written: " + error);
}

Eigen::MatrixXd ColumnFileTable(Eigen::Index rows, Eigen::Index cols) {
    Eigen::MatrixXd table(rows, cols);
    matrix::PreparePages(table.data(), size_t(table.size()), matrix::ResolvedWorkerThreads());
    return table;
}

void WriteOrKeepColumnFile(const std::filesystem::path& file, Eigen::MatrixXd&& table,
                           Flags&& zeroColumns, ColumnTables* kept) {
    if (!kept) {
        WriteColumnFile(file, table, zeroColumns);
        return;
    }
    kept->push_back({file, std::move(table), std::move(zeroColumns)});
}

const ColumnTable* KeptTable(const ColumnTables& kept, const std::filesystem::path& file) {
    for (const ColumnTable& t : kept)
        if (t.file == file)
            return &t;
    return nullptr;
}

} // namespace results
