#pragma once
// What must hold for any text given to the cable-data reader: it returns; the
// text it gives back is the text it read; a geometry block read without a
// fault holds the rows its counts name, and a shield of kind 3 names a line
// of the text; matrices are square, of one size, from 1 to 100; a cut is
// named at a line of the text; the topology passes its own check.
#include "cable/CableData.h"
#include "tests/cable/fuzz/TopologyCheck.h"

#include <string>
#include <string_view>

namespace cabledatacheck {

inline std::string CheckGeometry(const cable::CableGeometry& g, size_t lines) {
    if (!g.Error.empty())
        return {};
    if (!g.CountsRead)
        return "a block without counts was read without a fault";
    if (int(g.Horizontal.size()) != g.Horizontals || int(g.Vertical.size()) != g.Verticals ||
        int(g.Shields.size()) != g.ShieldCount || int(g.Round.size()) != g.Rounds)
        return "the rows read differ from the counts";
    for (const cable::ShieldConductor& s : g.Shields)
        if (s.HasFile() && (!s.FileLine || *s.FileLine >= lines))
            return "a kind-3 shield names no line of the text";
    return {};
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const cable::CableData d = cable::ReadCableDataText(bytes);
    if (d.Text() != bytes)
        return "the text written back differs from the text read";
    if (d.Flavour == cable::ParFlavour::Geometry && !d.Geometry)
        return "geometry text without its block";
    if (d.Geometry)
        if (std::string f = CheckGeometry(*d.Geometry, d.Lines.size()); !f.empty())
            return f;
    for (const cable::CableGeometry& g : d.MoreGeometry)
        if (std::string f = CheckGeometry(g, d.Lines.size()); !f.empty())
            return f;
    if (d.Matrices) {
        const auto n = d.Matrices->First.rows();
        if (n < 1 || n > cable::kMaxMatrixConductors || d.Matrices->First.cols() != n)
            return "a first matrix of " + std::to_string(n) + " rows was read";
        if (cable::HasSecondMatrix(d.Matrices->Kind) &&
            (d.Matrices->Second.rows() != n || d.Matrices->Second.cols() != n))
            return "the second matrix differs in size from the first";
    }
    if (const std::optional<size_t> cut = cable::CutLine(d); cut && *cut > d.Lines.size())
        return "a cut named at a line beyond the text";
    return topologycheck::Check(bytes);
}

} // namespace cabledatacheck
