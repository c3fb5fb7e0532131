#pragma once
// One paint of the structure view as a display list: the ground plane, the
// wires (plain, by basis segment or coloured by current) with their labels,
// sources and loads, the near-field points, connection marks, axes, the
// plane wave and the cavity box.
#include "platform/view3d/Scene.h"
#include "solver/view3d/Connections.h"
#include "solver/view3d/CurrentFile.h"

namespace quill {

// The view's colours, Windows RGB (red low).
struct StructureColors {
    int Wire = 0xFF0000, IdWire = 0x0000FF, Generator = 0x0000FF, Impedance = 0x008000;
    int Connection = 0x00FFFF, Basis1 = 0xFFFFFF, Basis2 = 0x000000, CoordSystem = 0x0000FF;
    int NearField = 0x000000, Background = 0xFFFFFF, Warning = 0x0000FF, Groundplane = 0xFFFF00;
};

// The labelling choice of the id/tag options window.
struct LabelChoice {
    bool wires = false, wireIds = false;
    bool volt = false, voltIds = false;
    bool curr = false;
    bool imp = false, impIds = false;
};

struct StructureStyle {
    StructureColors colors;
    int LineWidth = 1;
    bool showaxis = true, showsources = false, showloads = false, showconnections = false;
    bool showbasis = false, shownearfields = false, showplanewave = false;
    bool plotcurrent = false, hideground = false;
    int identifiedRow = 0; // grid row (from 1) drawn highlighted; 0 none
    LabelChoice labels;
    int GroundPlaneSizeX = 200, GroundPlaneSizeY = 200;
};

// Grid points along one near-field axis: start, start + step, ... while not
// beyond stop + step/2; 0 when the step is not finite and positive.
long long AxisPointCount(double start, double stop, double step);
// Beyond this many points the near-field grid is not drawn.
inline constexpr long long kMaxNearFieldPoints = 1000000;

// The display list of one paint; `viewExtent` in the grid's unit, the canvas
// centre (xc, yc). `currents` colours the wires while plotcurrent is down;
// its range must already be repaired for the logarithmic scale.
view3d::Scene StructureScene(const SolverProject& project, const StructureStyle& style,
                             double viewExtent, int xc, int yc,
                             const std::vector<ConnectionMark>& marks,
                             const CurrentDisplay& currents, char mark);

} // namespace quill
