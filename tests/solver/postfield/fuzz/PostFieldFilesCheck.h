#pragma once
// The check the post-processing readers' fuzz target and its seed replay
// share. The first byte picks the reader; the rest is the file:
//   0 current file: the block stream agrees with the whole-file reader, the
//     tables hold what their counts say and every block of an accepted file
//     gives currents that fit them;
//   1 far-field file: counts and power lines stay within the blocks, and an
//     accepted file's blocks all repeat the first one's directions;
//   2 geometry file: a code or -1; 3/4 time record (text, csv); 5/6 column
//     file and a resampling of it (text, csv).
#include "solver/engine/ResultFiles.h"
#include "solver/postfield/CurrentFile.h"
#include "solver/postfield/Interpolation.h"
#include "solver/postfield/RadiatedPower.h"
#include "solver/postfield/Thevenin.h"
#include "tests/support/FuzzScratch.h"

#include <cmath>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline std::string CurrentFileFits(std::string_view text) {
    const std::string path = fuzzscratch::File("c.current.dat", text).string();
    engine::ResultData whole;
    std::string error;
    const bool read = engine::ReadResultText(text, engine::ResultKind::Current, whole, error);
    engine::ResultBlockStream stream;
    std::size_t blocks = 0;
    if (stream.Open(path, engine::ResultKind::Current, error)) {
        engine::ResultBlock block;
        while (stream.Next(block, error)) {
            if (read && (blocks >= whole.blocks.size() ||
                         block.rows.size() != whole.blocks[blocks].rows.size()))
                return "the block stream differs from the whole-file reader";
            ++blocks;
        }
    }
    if (read && blocks != whole.blocks.size())
        return "the block stream found another number of blocks";
    postfield::ElementTables t;
    if (!postfield::AnalyseCurrentFile(path, t, error))
        return error.empty() ? "a refused file without a reason" : "";
    int lines = 0;
    for (int n : t.wireElemCount)
        lines += n;
    if (lines != t.noElements || t.elemPoint.size() != static_cast<std::size_t>(t.noElements) ||
        t.wireDir.size() != static_cast<std::size_t>(t.noWires))
        return "element tables that do not match their counts";
    if (read) {
        // An accepted file is whole: every block gives its currents.
        if (whole.blocks.size() != static_cast<std::size_t>(t.noFrequencies))
            return "a block count other than the file's";
        std::vector<postfield::Complex> currents;
        std::string why;
        for (const auto& block : whole.blocks) {
            if (!postfield::BlockCurrents(t, block, currents, why))
                return "an accepted block unlike the first: " + why;
            if (currents.size() != static_cast<std::size_t>(t.noElements))
                return "currents of another count";
        }
    }
    return {};
}

inline std::string FarFieldFileFits(std::string_view text) {
    const std::string path = fuzzscratch::File("f.farfield.dat", text).string();
    postfield::FarFieldCounts counts;
    std::string error;
    if (!postfield::AnalyseFarFieldFile(path, counts, error))
        return {};
    const postfield::PowerResult p = postfield::ComputeRadiatedPower(path, counts);
    if (p.lines.size() > static_cast<std::size_t>(counts.noFrequencies))
        return "more power lines than blocks";
    engine::ResultData whole;
    if (!engine::ReadResultText(text, engine::ResultKind::FarField, whole, error))
        return {};
    // An accepted file is whole: every block has the first one's directions,
    // and each gets its power when the first's rows are the counted grid.
    if (whole.blocks.size() != static_cast<std::size_t>(counts.noFrequencies))
        return "a block count other than the file's";
    for (const auto& block : whole.blocks) {
        const auto& first = whole.blocks[0].rows;
        if (block.rows.size() != first.size())
            return "an accepted block of another number of directions";
        for (std::size_t i = 0; i < first.size(); ++i)
            if (block.rows[i][0] != first[i][0] || block.rows[i][1] != first[i][1])
                return "an accepted block of other directions";
    }
    const std::size_t grid = static_cast<std::size_t>(counts.NoDirections());
    if (!whole.blocks.empty() && grid > 0 && whole.blocks[0].rows.size() == grid &&
        p.lines.size() != whole.blocks.size())
        return "accepted blocks without a power line";
    return {};
}

inline std::string PostFieldFilesFit(std::string_view data) {
    if (data.empty())
        return {};
    const std::string_view text = data.substr(1);
    switch (static_cast<unsigned char>(data[0]) % 7) {
    case 0:
        return CurrentFileFits(text);
    case 1:
        return FarFieldFileFits(text);
    case 2: {
        const int code = postfield::ReadGroundPlaneType(fuzzscratch::File("g.geo", text).string());
        (void)code;
        return {};
    }
    case 3:
    case 4: {
        const postfield::TimeRecord r = postfield::ReadTimeRecordText(text, data[0] % 7 == 4);
        if (r.valid && (r.values.size() < 2 || !(r.step > 0)))
            return "a valid time record without two samples and a step";
        if (r.valid && r.values.size() <= 4096) {
            const auto t =
                postfield::TheveninEquivalent(r.values, r.values, r.step, 1000, 50, false);
            for (const auto& line : t.lines)
                if (!std::isfinite(std::abs(line.z)) || !std::isfinite(std::abs(line.u0)))
                    return "a line with a non-finite value";
        }
        return {};
    }
    default: {
        const bool csv = data[0] % 7 == 6;
        const postfield::ColumnAnalysis a = postfield::AnalyseColumnText(text, csv);
        if (!a.ok)
            return {};
        if (a.rows < 2 || a.columns < 2)
            return "an analysed file without two rows and columns";
        (void)postfield::InterpolatedText(text, csv, a, a.xFirst, a.xLast, 5, 6);
        return {};
    }
    }
}

} // namespace fuzzcheck
