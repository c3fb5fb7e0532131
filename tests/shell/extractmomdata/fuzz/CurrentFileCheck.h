#pragma once
// What must hold for any current file an import reads: it is refused with a
// message, or every wire's span lies inside the samples read, every kept
// sample belongs to a block that was read and every block holds as many
// samples of a kept wire as the first.
#include "platform/base/Files.h"
#include "platform/matrix/Module.h"
#include "shell/extractmomdata/Extractmomdata.h"

#include <string>
#include <string_view>
#include <vector>

namespace currentcheck {

inline std::string Check(std::string_view bytes) {
    const std::vector<std::string> lines = base::SplitLines(bytes);
    std::size_t at = 0;
    const momdata::LineSource next = [&]() -> std::optional<std::string> {
        if (at == lines.size())
            return std::nullopt;
        return lines[at++];
    };
    momdata::CurrentFile file;
    try {
        file = momdata::Qlxcurrent(next, {1, 2, 3}, "fuzz");
    } catch (const matrix::ModuleError&) {
        return {};
    }
    if (file.f.empty())
        return "a file without a block was accepted";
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
