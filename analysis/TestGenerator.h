#pragma once
// The test generator's rules without the forms: its terminals and those of the
// port it drives, and the node picking of the connection dialog.
#include "common/Arrays.h"

#include <string>
#include <vector>

namespace analysis {

// The lines of a generator file, each cut to at most 511 characters; false
// when the file is not there or cannot be read.
bool ReadGeneratorLines(const std::string& path, std::vector<std::string>& lines);

// The terminal names of a generator file (the model's connection lines); false
// when it cannot be read.
bool GeneratorTerminalNames(const std::string& path, std::vector<std::string>& names);

// Whether any generator node is joined to any port node.
bool HasConnections(const i2Darray& table);

// The two node columns of the connection dialog in a W x H picture: generator
// nodes 1..G at the left, port nodes 1..P at the right, whole-number division
// as the dialog draws them.
struct ConnectionLayout {
    int Width = 0, Height = 0, GeneratorNodes = 0, PortNodes = 0;

    int GeneratorX() const { return Width / 5; }
    int PortX() const { return 4 * Width / 5; }
    int GeneratorY(int i) const { return i * (Height / (GeneratorNodes + 1)); }
    int PortY(int j) const { return j * (Height / (PortNodes + 1)); }
    // The node under (x, y), 1-based, or -1.
    int GeneratorNodeAt(int x, int y) const;
    int PortNodeAt(int x, int y) const;
};

// The clicks of the connection dialog: a node, then a node of the other side
// toggles their pair; a node of the same side ends the pick; a right click
// drops it.
class ConnectionPicker {
public:
    bool Dragging = false;
    int PickedGeneratorNode = -1, PickedPortNode = -1;
    int StartX = 0, StartY = 0, EndX = 0, EndY = 0;

    void Reset() { Dragging = false; }
    // A press at (x, y); true when the picture must be drawn again.
    bool MouseDown(const ConnectionLayout& layout, i2Darray& table, int x, int y, bool rightButton);
};

} // namespace analysis
