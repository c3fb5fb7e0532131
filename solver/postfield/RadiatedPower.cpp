/*
 * Integrates the far field over its directions to get the radiated power at each frequency.
 * AnalyseFarFieldFile must run first: it takes the number and spacing of the angles from the first
 * block, and ComputeRadiatedPower uses them for the blocks it sums. Blocks that do not fit are
 * named in the message, while the others still get their line.
 */
#include "solver/postfield/RadiatedPower.h"

#include "platform/base/Numbers.h"
#include "solver/engine/ResultFiles.h"

#include <cmath>

namespace postfield {

namespace {

constexpr double kDegree = 3.141592653589793 / 180;

} // namespace

bool IsFarFieldFile(const std::string& path) {
    return engine::HasResultHeader(path, engine::ResultKind::FarField);
}

bool AnalyseFarFieldFile(const std::string& path, FarFieldCounts& counts, std::string& error) {
    counts = {};
    engine::ResultBlockStream stream;
    if (!stream.Open(path, engine::ResultKind::FarField, error))
        return false;
    engine::ResultBlock block;
    // A file with a header but no block is no error: the result is true, with empty counts.
    if (!stream.Next(block, error))
        return error.empty();
    // -1 means no angle seen yet. An angle counts only when it exceeds the largest so far, so φ
    // running 0, 120, 240 again for each θ counts 3 values, not 3 per row. The spacing is taken
    // from the first rise, in radians.
    double lastTheta = -1, lastPhi = -1;
    for (const auto& row : block.rows) {
        const double theta = row[0], phi = row[1];
        if (theta > lastTheta) {
            if (lastTheta != -1 && !(counts.deltaTheta > 0))
                counts.deltaTheta = (theta - lastTheta) * kDegree;
            lastTheta = theta;
            ++counts.noTheta;
        }
        if (phi > lastPhi) {
            if (lastPhi != -1 && !(counts.deltaPhi > 0))
                counts.deltaPhi = (phi - lastPhi) * kDegree;
            lastPhi = phi;
            ++counts.noPhi;
        }
    }
    if (!engine::CheckLaterBlocks(stream, block, engine::kFarFieldBlocks, counts.noFrequencies,
                                  error)) {
        // A fault in a later block also clears what the first block gave, so no partial counts
        // remain.
        counts = {};
        return false;
    }
    return true;
}

PowerResult ComputeRadiatedPower(const std::string& path, const FarFieldCounts& counts) {
    PowerResult result;
    const double eta = std::sqrt(141926.33527056998);
    engine::ResultBlockStream stream;
    std::string error;
    if (!stream.Open(path, engine::ResultKind::FarField, error)) {
        result.message = error;
        return result;
    }
    engine::ResultBlock block, first;
    std::vector<std::string> skipped;
    const std::size_t directions = static_cast<std::size_t>(counts.NoDirections());
    for (int b = 0; stream.Next(block, error); ++b) {
        if (b == 0)
            first = block;
        // A first block whose angles never rise counts no directions: nothing
        // to sum. A block unlike the first comes of a file changed since its
        // analysis.
        if (directions == 0 || first.rows.size() != directions ||
            !engine::BlockDiffers(first, block, engine::kFarFieldBlocks).empty()) {
            skipped.push_back(base::FloatToStr(block.value));
            continue;
        }
        // When φ starts at 0, the rows at 360 repeat that direction and would count twice. With φ
        // at 0, 90, 180, 270 and 360, four rows times 90 degrees make the full circle.
        const bool seam = std::abs(block.rows[0][1]) < 1e-9;
        double p = 0;
        for (const auto& row : block.rows) {
            if (seam && std::abs(row[1] - 360) < 1e-9)
                continue;
            // The sine is the area weight of a direction on the sphere, so rows at the poles add
            // practically nothing. The fields are r times E, so the distance drops out.
            p += std::sin(row[0] * kDegree) * (row[2] * row[2] + row[4] * row[4]);
        }
        result.lines.push_back({block.value, p * counts.deltaTheta * counts.deltaPhi / eta});
    }
    if (!skipped.empty()) {
        result.message = "No power for the block(s) at ";
        for (std::size_t i = 0; i < skipped.size(); ++i)
            result.message += (i ? ", " : "") + skipped[i];
        result.message += " Hz: their directions differ from the first block's.";
    }
    // After a read error, the power of the blocks before it is kept and the error joins the
    // message on its own line.
    if (!error.empty())
        result.message += (result.message.empty() ? "" : "\n") + error;
    return result;
}

std::string PowerTableText(const std::vector<PowerLine>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += base::FloatToStr(line.frequency) + ' ' + base::FloatToStr(line.power) + "\r\n";
    return text;
}

} // namespace postfield
