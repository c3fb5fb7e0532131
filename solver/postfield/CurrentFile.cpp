/*
 * Reads result files of currents and turns their first block into per-element and per-wire tables,
 * against which the currents of each block are then read. AnalyseCurrentFile comes first: it
 * groups the lines into wires and has the later blocks checked against the first. BlockCurrents
 * depends on its tables and takes line i as element i. Two helpers work on file paths: one strips
 * extensions, the other picks the leading code out of a geometry file.
 */
#include "solver/postfield/CurrentFile.h"

#include "platform/base/Numbers.h"

#include <cmath>
#include <fstream>

namespace postfield {

// Strips at most two extensions and keeps the directory: "out/run.a.b" becomes "out/run". A dot
// before nameStart belongs to a directory, so "v1.2/run" stays whole.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string base = path;
    for (int i = 0; i < 2; ++i) {
        const std::size_t dot = base.find_last_of('.');
        if (dot == std::string::npos || dot < nameStart)
            break;
        base.erase(dot);
    }
    return base;
}

bool IsCurrentFile(const std::string& path) {
    return engine::HasResultHeader(path, engine::ResultKind::Current);
}

// Returns the first word of the first line that is neither a leading '*' comment nor blank, read
// as an integer: "1 0 0" gives 1. An unopened file, a word that is no integer and a file without
// such a line all give -1.
int ReadGroundPlaneType(const std::string& geometryPath) {
    std::ifstream in(geometryPath, std::ios::binary);
    if (!in)
        return -1;
    std::string line;
    bool commentsEnded = false;
    while (std::getline(in, line)) {
        std::string_view t = line;
        // The file is opened in binary and getline removes only the '\n', so a CR from a CRLF file
        // is taken off here.
        if (!t.empty() && t.back() == '\r')
            t.remove_suffix(1);
        t = base::TrimBlanks(t);
        if (!commentsEnded && !t.empty() && t.front() == '*')
            continue;
        // Comments stand only at the top; blank lines before the code pass.
        commentsEnded = true;
        if (t.empty())
            continue;
        const auto code = base::ParseInt(t.substr(0, t.find_first_of(" \t")));
        return code ? *code : -1;
    }
    return -1;
}

// Starts from empty tables and returns to them when a later block does not match. A file without
// blocks returns true with empty tables, while a read failure returns false with its text in
// error.
bool AnalyseCurrentFile(const std::string& path, ElementTables& tables, std::string& error) {
    tables = {};
    engine::ResultBlockStream stream;
    if (!stream.Open(path, engine::ResultKind::Current, error))
        return false;
    engine::ResultBlock block;
    if (!stream.Next(block, error))
        return error.empty(); // no block: an empty file, said by the caller
    const auto& rows = block.rows;
    tables.noElements = static_cast<int>(rows.size());
    tables.elemPoint.reserve(rows.size());
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        // A wire is a run of neighbouring lines with the same value in column 1; if that value
        // comes back after another one, it counts as a new wire.
        while (last + 1 < rows.size() && rows[last + 1][1] == rows[first][1])
            ++last;
        const int count = static_cast<int>(last - first + 1);
        double length = 0;
        Vec3 dir{0, 0, 0};
        if (count > 1) {
            // The distance and direction between the first two elements stand for the whole wire.
            // A single element, or two at the same point, leaves the direction at zero, which also
            // avoids a division by zero.
            const Vec3 d{rows[first + 1][2] - rows[first][2], rows[first + 1][3] - rows[first][3],
                         rows[first + 1][4] - rows[first][4]};
            length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (length > 0)
                dir = {d[0] / length, d[1] / length, d[2] / length};
        }
        for (std::size_t e = first; e <= last; ++e) {
            tables.elemPoint.push_back({rows[e][2], rows[e][3], rows[e][4]});
            tables.elemWire.push_back(rows[e][1]);
            // Tests the z of the file, before the end points are moved; z = 0 does not clear the
            // flag.
            if (rows[e][4] < 0)
                tables.allAboveGround = false;
        }
        // The two end elements move a quarter of the spacing inwards: points at 0, 1 and 2 become
        // 0.25, 1 and 1.75. The others keep their place.
        if (count > 1) {
            for (int c = 0; c < 3; ++c) {
                tables.elemPoint[first][c] += dir[c] * length / 4;
                tables.elemPoint[last][c] -= dir[c] * length / 4;
            }
        }
        tables.wireElemCount.push_back(count);
        tables.wireElemLength.push_back(length);
        tables.wireDir.push_back(dir);
        first = last + 1;
    }
    tables.noWires = static_cast<int>(tables.wireElemCount.size());
    // Every block must repeat the first one's lines: the computations take
    // line i of a block as element i.
    if (!engine::CheckLaterBlocks(stream, block, engine::kCurrentBlocks, tables.noFrequencies,
                                  error)) {
        tables = {};
        return false;
    }
    return true;
}

// Takes columns 5 and 6 as the real and imaginary parts, after checking that the line count and
// the wire of each line agree with the first block. On false, `why` holds the reason and
// `currents` may be only partly filled, so it must not be used.
bool BlockCurrents(const ElementTables& tables, const engine::ResultBlock& block,
                   std::vector<Complex>& currents, std::string& why) {
    if (block.rows.size() != static_cast<std::size_t>(tables.noElements)) {
        why = std::to_string(block.rows.size()) + " current lines, " +
              std::to_string(tables.noElements) + " in the first block";
        return false;
    }
    currents.resize(block.rows.size());
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
        if (block.rows[i][1] != tables.elemWire[i]) {
            why = "the wires differ from the first block's";
            return false;
        }
        currents[i] = Complex(block.rows[i][5], block.rows[i][6]);
    }
    return true;
}

} // namespace postfield
