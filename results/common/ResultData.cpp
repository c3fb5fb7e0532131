#include "results/common/ResultData.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Parallel.h"

#include <algorithm>
#include <charconv>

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
    if (value.Kind() == matrix::MatKind::Complex)
        return value.ComplexValues().real();
    return value.Real();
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

void AppendValueField(std::string& out, double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    const size_t len = size_t(res.ptr - buf);
    if (len < 15)
        out.append(15 - len, ' ');
    out.append(buf, len);
}

void WriteColumnFile(const std::filesystem::path& file, const Eigen::MatrixXd& table,
                     const Flags& zeroColumns) {
    // Hundreds of megabytes of text for thousands of curves: blocks of lines
    // formatted on the worker threads, written in their order.
    const Eigen::Index rows = table.rows();
    const int threads = matrix::ResolvedWorkerThreads();
    const int blocks = int(std::clamp<Eigen::Index>(
        rows * table.cols() / 65536, 1, std::min<Eigen::Index>(rows, 4 * threads)));
    // Their room is taken here, on the calling thread: taken on a worker
    // thread, it would stay with that thread's heap once freed.
    std::vector<std::string> texts(static_cast<size_t>(std::max(blocks, 1)));
    const auto first = [&](int b) { return rows * b / blocks; };
    for (int b = 0; b < blocks; ++b)
        texts[size_t(b)].reserve(size_t((first(b + 1) - first(b)) * (table.cols() * 16 + 1)));
    matrix::ParallelForWorkers(blocks, threads, [&](int b, int) {
        const Eigen::Index from = first(b), to = first(b + 1);
        std::string& text = texts[size_t(b)];
        for (Eigen::Index r = from; r < to; ++r) {
            if (r > 0)
                text += '\n';
            for (Eigen::Index c = 0; c < table.cols(); ++c) {
                if (size_t(c) < zeroColumns.size() && zeroColumns[size_t(c)])
                    text += "  0";
                else
                    AppendValueField(text, table(r, c));
            }
        }
    });
    const std::vector<std::string_view> pieces(texts.begin(), texts.end());
    // The conversions' column files are working files, read back at once.
    if (const std::string error = base::WriteWorkingFile(file, pieces); !error.empty())
        matrix::mlfError("The file " + file.string() + " could not be written: " + error);
}

} // namespace results
