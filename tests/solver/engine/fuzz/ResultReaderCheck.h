#pragma once
// The check the result-file reader's fuzz target and its seed replay share:
// the first byte picks the layout; a text the reader accepts must have rows
// of its layout's width, and its numbers are those base::ParseDouble reads
// from each field of each line (a line it calls "not a number" has a field
// ParseDouble refuses, the lines before it none).
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "solver/engine/ResultFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

// The numbers of line `line` (from 1) read field by field; false at a field
// that is no number.
inline bool PlainNumbers(std::string_view line, std::vector<double>& out) {
    out.clear();
    for (const std::string_view f : base::SplitFields(line)) {
        const auto v = base::ParseDouble(f);
        if (!v)
            return false;
        out.push_back(*v);
    }
    return true;
}

inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool ResultReaderKeepsItsLayout(const uint8_t* data, size_t size) {
    if (size == 0)
        return true;
    const auto kind = static_cast<engine::ResultKind>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::ResultData out;
    std::string error;
    const bool read = engine::ReadResultText(text, kind, out, error);
    const std::vector<std::string_view> lines = base::LineViews(text);
    const std::size_t first = kind == engine::ResultKind::SParameters ? 2 : 1;
    std::vector<double> plain;
    if (!read) {
        if (error.empty())
            return false;
        const std::string tail = ": not a number";
        if (error.size() < tail.size() || error.compare(error.size() - tail.size(), tail.size(), tail) != 0)
            return true;
        const auto at = base::ParseInt(std::string_view(error).substr(5, error.find(':') - 5));
        if (!at || *at < 1 || std::size_t(*at) > lines.size())
            return false;
        for (std::size_t i = first; i + 1 < std::size_t(*at); ++i)
            if (!PlainNumbers(lines[i], plain))
                return false;
        return !PlainNumbers(lines[std::size_t(*at) - 1], plain);
    }
    const std::size_t fields = engine::RowFields(kind, out.ports);
    // Every number taken, in file order: markers (or S-parameter rows) and rows.
    std::vector<double> taken;
    for (const auto& block : out.blocks) {
        if (kind != engine::ResultKind::SParameters)
            taken.insert(taken.end(), block.marker.begin(), block.marker.end());
        for (const auto& row : block.rows) {
            if (row.size() != fields)
                return false;
            taken.insert(taken.end(), row.begin(), row.end());
        }
    }
    std::size_t k = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!PlainNumbers(lines[i], plain))
            return false;
        for (const double v : plain)
            if (k >= taken.size() || !SameBits(taken[k++], v))
                return false;
    }
    return k == taken.size();
}

} // namespace fuzzcheck
