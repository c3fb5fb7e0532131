#pragma once
// What must hold for any current file an import reads: it is refused with a
// message, or every wire's span lies inside the samples read, every kept
// sample belongs to a block that was read and every block holds as many
// samples of a kept wire as the first; a last line without its line end that
// was taken has as many fields as the line before it, each a number.
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"
#include "shell/extractmomdata/Extractmomdata.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace currentcheck {

// The lines of `bytes` as the file reader gives them, the last without its
// line end when the text has none.
// `gaveLast`, when given, tells whether the last line was asked for (a line
// "0 -1" ends the reading before it).
inline momdata::LineSource SourceOf(std::string_view bytes,
                                    std::shared_ptr<bool> gaveLast = nullptr) {
    const auto lines = std::make_shared<std::vector<std::string>>(base::SplitLines(bytes));
    const bool lastEnded = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
    const auto at = std::make_shared<std::size_t>(0);
    return [lines, lastEnded, at, gaveLast]() -> std::optional<momdata::FileLine> {
        if (*at == lines->size())
            return std::nullopt;
        const std::size_t i = (*at)++;
        const bool last = i + 1 == lines->size();
        if (last && gaveLast)
            *gaveLast = true;
        return momdata::FileLine{(*lines)[i], !last || lastEnded};
    };
}

// Whether a last line without its line end may have been cut: fewer fields
// than the line before it that holds anything, or one that is no number.
inline bool LastLineMayBeCut(std::string_view bytes) {
    if (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r')
        return false;
    std::vector<std::string_view> filled;
    for (std::string_view line : base::LineViews(bytes))
        if (!base::TrimBlanks(line).empty())
            filled.push_back(line);
    if (filled.size() < 2 || base::TrimBlanks(base::LineViews(bytes).back()).empty())
        return false;
    const std::vector<std::string_view> last = base::SplitFields(filled.back());
    if (last.size() < base::SplitFields(filled[filled.size() - 2]).size())
        return true;
    for (std::string_view field : last)
        if (!base::ParseDouble(field))
            return true;
    return false;
}

inline std::string Check(std::string_view bytes) {
    momdata::CurrentFile file;
    const auto gaveLast = std::make_shared<bool>(false);
    try {
        file = momdata::Qlxcurrent(SourceOf(bytes, gaveLast), {1, 2, 3}, "fuzz");
    } catch (const matrix::ModuleError&) {
        return {};
    }
    if (file.f.empty())
        return "a file without a block was accepted";
    if (*gaveLast && LastLineMayBeCut(bytes))
        return "a last line cut short was accepted";
    for (const auto& [wire, span] : file.wires)
        if (wire < 1 || span.first < 1 || span.first > span.last)
            return "wire " + std::to_string(wire) + " has a bad span";
    for (const auto& [wire, samples] : file.samples) {
        std::vector<std::size_t> perBlock(file.f.size());
        for (const momdata::CurrentSample& s : samples) {
            if (s.block >= file.f.size() || !file.wires.count(wire))
                return "a sample outside the blocks read";
            ++perBlock[s.block];
        }
        // Every block repeats the first one's lines, so a wire has as many
        // samples in each.
        for (const std::size_t n : perBlock)
            if (n != perBlock[0])
                return "wire " + std::to_string(wire) + " has another sample count in a block";
    }
    try {
        std::vector<int> wanted;
        if (!file.wires.empty())
            wanted.push_back(file.wires.begin()->first);
        const Eigen::MatrixXcd I = momdata::MiddleCurrents(file, wanted);
        if (I.rows() != Eigen::Index(file.f.size()))
            return "the currents have another block count";
    } catch (const matrix::ModuleError&) {
    }
    return {};
}

} // namespace currentcheck
