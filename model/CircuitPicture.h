#pragma once
// A circuit's lines drawn as a small read-only schematic fitted into a
// picture, above a reference line at grid height 0: the circuit of the object
// under the pointer in the object information window.
#include "platform/paint/DrawSurface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CircuitPictureLine {
    char Type = 0;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// One trimmed circuit line: its type letter and, for the two-ended elements
// (R, L, C, V, I, Y, D, S, X), fields 2 to 5 as the ends' grid coordinates; for
// the nodes (A, B, J) fields 2 and 3. nullopt when such a field is not an
// integer (a missing field counts as none).
std::optional<CircuitPictureLine> ParseCircuitLine(std::string_view line);

// Draws `lines` into a width x height picture whose background the caller has
// filled, labelling the reference line "Reference plane" with refPlaneLabel,
// else "Reference", in the interface language. Nothing is drawn for no lines,
// a computed equivalent ("E" and its file), an empty picture, a circuit
// without elements or a coordinate that is not an integer.
void DrawCircuit(DrawSurface& s, const std::vector<std::string>& lines, int width, int height,
                 bool refPlaneLabel);
