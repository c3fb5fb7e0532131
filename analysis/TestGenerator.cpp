/*
 * Reads generator files and runs the click sequence that joins generator nodes to port nodes. File
 * lines are cut to a fixed length and handed on to give the terminal names. In the dialog,
 * MouseDown asks the layout which node lies under the pointer: a first hit starts a pick, a second
 * one ends it and flips the pair's entry in the table. Node numbers and table indices start at 1,
 * so -1 can stand for no node.
 */
#include "analysis/TestGenerator.h"

#include "model/PortConnections.h"
#include "platform/base/Files.h"

#include <filesystem>

namespace analysis {

bool ReadGeneratorLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::error_code ec;
    std::string text, error;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) ||
        !base::ReadFile(path, text, error))
        return false;
    for (std::string& l : base::SplitLines(text)) {
        if (l.size() > 511)
            l.resize(511);
        lines.push_back(std::move(l));
    }
    return true;
}

bool GeneratorTerminalNames(const std::string& path, std::vector<std::string>& names) {
    std::vector<std::string> lines;
    const bool read = ReadGeneratorLines(path, lines);
    names = CircuitConnectionNames(lines);
    names.pop_back(); // the reference is no terminal
    return read;
}

bool HasConnections(const i2Darray& table) {
    for (int i = 1; i <= table.sizeX(); ++i)
        for (int j = 1; j <= table.sizeY(); ++j)
            if (table(i, j) != 0)
                return true;
    return false;
}

namespace {

// A node's band is 11 columns wide but 10 rows high, since the upper edge is excluded: with
// spacing 40, node 1 takes y from 36 to 45.
int NodeAt(int column, int spacing, int count, int x, int y) {
    if (x < column - 5 || x > column + 5)
        return -1;
    for (int i = 1; i <= count; ++i)
        if (i * spacing - 5 < y && y <= i * spacing + 5)
            return i;
    return -1;
}

} // namespace

int ConnectionLayout::GeneratorNodeAt(int x, int y) const {
    // The whole-number spacing must match GeneratorY, or clicks miss the drawn nodes: Height 200
    // with 4 nodes gives 40, so node 4 lies at y 160.
    return NodeAt(GeneratorX(), Height / (GeneratorNodes + 1), GeneratorNodes, x, y);
}

int ConnectionLayout::PortNodeAt(int x, int y) const {
    return NodeAt(PortX(), Height / (PortNodes + 1), PortNodes, x, y);
}

bool ConnectionPicker::MouseDown(const ConnectionLayout& layout, i2Darray& table, int x, int y,
                                 bool rightButton) {
    if (rightButton) {
        Dragging = false;
        return true;
    }
    const int g = layout.GeneratorNodeAt(x, y), p = layout.PortNodeAt(x, y);
    if (!Dragging && (g > 0 || p > 0)) {
        Dragging = true;
        // The side not hit is set to -1, so a node left from an earlier pick cannot complete this
        // pair.
        PickedGeneratorNode = g > 0 ? g : -1;
        PickedPortNode = g > 0 ? -1 : p;
        StartX = EndX = x;
        StartY = EndY = y;
        return false;
    }
    if (!Dragging)
        return false;
    if (p > 0)
        PickedPortNode = p;
    else if (g > 0)
        PickedGeneratorNode = g;
    else
        return false; // a click away from every node keeps the pick
    Dragging = false;
    const int i = PickedGeneratorNode, j = PickedPortNode;
    // A second node of the same side leaves the other side unpicked.
    if (i >= 1 && i <= table.sizeX() && j >= 1 && j <= table.sizeY())
        table(i, j) = table(i, j) == 0 ? 1 : 0;
    // The pick has ended here even if no table entry changed, so the picture must be drawn again.
    return true;
}

} // namespace analysis
