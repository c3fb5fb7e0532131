/*
 * Builds new drawing objects with their starting values, picks numbers for their names and
 * converts drawing coordinates to pixels. The constructors read the project's settings, header
 * font and, for a zone, its parent, but leave the project unchanged, so the caller adds the object
 * to its list. NextObjectNumber supplies a number that a constructor joins to the same prefix,
 * which is why the two must agree on the prefix of each kind.
 */
#include "model/Objects.h"

#include "model/Project.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// The text is loaded on the first call and kept for the rest of the run. It fills the file fields
// that have no file chosen yet.
const std::string& NotDefined() {
    static const std::string text = base::LoadStr(0);
    return text;
}

} // namespace

Result Result::Message(int number) {
    return {number, base::LoadStr(number)};
}

// These texts become the name prefixes that the constructors and NextObjectNumber share.
ObjectSettings::ObjectSettings()
    : ZoneName(base::LoadStr(14)), FunitName(base::LoadStr(15)), EportName(base::LoadStr(16)),
      CableName(base::LoadStr(17)), JunctionName(base::LoadStr(18)),
      OuterZoneName(base::LoadStr(13)) {}

// Truncation toward zero, as every position conversion of the drawing; far
// outside the screen a pixel stops at the range of int.
int TruncateToInt(double v) {
    // Both limits of a 32-bit int are exact as doubles, so the comparisons below are not blurred
    // by rounding.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The negated test catches NaN along with values that are too small; NaN becomes 0. Converting
    // either directly to int would be undefined.
    if (!(v > lo))
        return v != v ? 0 : std::numeric_limits<int>::min();
    if (v >= hi)
        return std::numeric_limits<int>::max();
    return int(std::trunc(v));
}

// Drawing y grows upward and screen y downward, hence the subtraction from the paint box height.
// With height 400, y 100, zoom 2 and offset 0 the result is 600. The sums are done in double so
// that large coordinates cannot overflow int.
void CanvasView::WorldToScreen(int x, int y, int& sx, int& sy) const {
    sx = TruncateToInt(double(x) * Zoom + OffsetX);
    sy = TruncateToInt((double(PaintBoxHeight) - y) * Zoom + OffsetY);
}

// Returns a copy, so later changes to the header font do not reach objects already made. Scaling
// is switched on regardless of the header.
LabelFont Project::NewLabelFont() const {
    LabelFont font;
    font.FontSize = Header.Font.Size;
    font.FontName = Header.Font.Name;
    font.FontColor = Header.Font.Color;
    font.ScaleFont = true;
    font.Bold = Header.Font.Bold;
    font.Italic = Header.Font.Italic;
    font.Underline = Header.Font.Underline;
    return font;
}

// The kinds are 0 zone, 1 function unit, 2 port, 3 cable, 4 junction and 5 coupling unit, which
// differ from the kind codes of boxer. Numbers are looked up across all zones, and an unknown kind
// gives 1.
int Project::NextObjectNumber(int kind) const {
    std::string prefix;
    switch (kind) {
    case 0:
        prefix = Settings.ZoneName;
        break;
    case 1:
        prefix = Settings.FunitName;
        break;
    case 2:
        prefix = Settings.EportName;
        break;
    case 3:
        prefix = Settings.CableName;
        break;
    case 4:
        prefix = Settings.JunctionName;
        break;
    case 5:
        prefix = base::LoadStr(19);
        break;
    default:
        return 1;
    }
    // Each pass counts every name equal to the candidate, so k equal names
    // advance the candidate by k. The names are counted once: a pass over
    // every object per candidate made this quadratic in a large project.
    std::unordered_map<std::string, int> count;
    auto visit = [&](const std::string& name) {
        // Names without the prefix can't equal a candidate, so they are kept out of the map.
        if (name.starts_with(prefix))
            ++count[name];
    };
    for (const zon& z : ZoneList) {
        switch (kind) {
        case 0:
            visit(z.Name);
            break;
        case 1:
            for (const fenhet& f : z.FunctionUnits)
                visit(f.Name);
            break;
        case 2:
            for (const eport& p : z.Ports)
                visit(p.Name);
            // Zone ports and unit ports share one number series.
            for (const fenhet& f : z.FunctionUnits)
                for (const eport& p : f.Ports)
                    visit(p.Name);
            break;
        case 3:
            for (const senhet& s : z.Cables)
                visit(s.Name);
            break;
        case 4:
            for (const knut& k : z.Junctions)
                visit(k.Name);
            break;
        case 5:
            for (const senhet& s : z.Cables)
                for (const kenhet& k : s.CouplingUnits)
                    visit(k.Name);
            break;
        }
    }
    // With names P1, P1 and P3 the candidate goes from 1 to 3 to 4 and 4 is returned, although 2
    // is unused. Each stored count is at least 1, so the loop advances and ends.
    int n = 1;
    for (;;) {
        const auto it = count.find(prefix + std::to_string(n));
        if (it == count.end())
            return n;
        n += it->second;
    }
}

eport::eport(const Project& project, int nodeNumber, int number, int x, int y)
    : LabelFont(project.NewLabelFont()), Name(project.Settings.EportName + std::to_string(number)),
      FilterFile(NotDefined()), X(x), Y(y), NodeNumber(nodeNumber),
      TestGeneratorFile(NotDefined()) {}

// A kind other than 1 or 2 gets the prefix "? " and the line width of a function unit.
boxer::boxer(const Project& project, int number, int x, int width, int y, int height, int parent,
             int kind)
    : LabelFont(project.NewLabelFont()), FillColor(project.Header.DrawingColor),
      LineWidth(kind == 1 ? project.Settings.ZoneLine : project.Settings.FunitLine),
      ParentZone(parent), X(x), Y(y) {
    const std::string prefix = kind == 1   ? project.Settings.ZoneName
                               : kind == 2 ? project.Settings.FunitName
                                           : std::string("? ");
    Name = prefix + std::to_string(number);
    Width = std::max(width, 50);
    Height = std::max(height, 50);
}

void boxer::setWidth(int width) {
    Width = std::max(width, 50);
}
void boxer::setHeight(int height) {
    Height = std::max(height, 50);
}

// The real size is a fifth of the parent's. Without a valid parent the defaults of the class stay:
// size 200 and origin -100.
zon::zon(const Project& project, int number, int x, int width, int y, int height, int parent)
    : boxer(project, number, x, width, y, height, parent, 1), EmpFile(NotDefined()),
      RadioFile(NotDefined()), LightningFile(NotDefined()), RadarFiles{NotDefined()},
      RadioBackgroundFile(NotDefined()), Number(number) {
    const bool validParent = parent >= 0 && parent < int(project.ZoneList.size());
    if (validParent) {
        const zon& p = project.ZoneList[size_t(parent)];
        RealSizeX = 0.2 * p.RealSizeX;
        RealSizeY = 0.2 * p.RealSizeY;
        RealSizeZ = 0.2 * p.RealSizeZ;
    }
    // Must follow the size assignments above, since the origin is the lower corner measured from
    // the zone's centre.
    OriginX = -0.5 * RealSizeX;
    OriginY = -0.5 * RealSizeY;
    OriginZ = -0.5 * RealSizeZ;
    // Sets the new zone on the parent's floor. For a parent of height 200 the zone is 40 high and
    // gets (40 - 200) * 0.5 = -80, so its bottom is at -100, level with the parent's.
    if (validParent)
        OffsetZ = (RealSizeZ - project.ZoneList[size_t(parent)].RealSizeZ) * 0.5;
}

// Emission and Susceptibility each start as a list with one entry, the text for an undefined file.
fenhet::fenhet(const Project& project, int number, int x, int width, int y, int height, int parent)
    : boxer(project, number, x, width, y, height, parent, 2), Emission{NotDefined()},
      Susceptibility{NotDefined()}, RadioFile(NotDefined()) {}

// Only the first end is known here. The second end keeps its default values and the route is empty
// until points are added.
senhet::senhet(const Project& project, int number, int owner1, int port1, bool onZone1)
    : LabelFont(project.NewLabelFont()), Name(project.Settings.CableName + std::to_string(number)),
      LineWidth(project.Settings.CableLine), Owner1(owner1), Port1(port1), OnZone1(onZone1) {}

knut::knut(const Project& project, int nodeNumber, int number, int x, int y)
    : LabelFont(project.NewLabelFont()),
      Name(project.Settings.JunctionName + std::to_string(number)), X(x), Y(y),
      NodeNumber(nodeNumber) {}

// The prefix comes straight from text 19 rather than from the settings, and NextObjectNumber reads
// the same text for kind 5.
kenhet::kenhet(const Project& project, int number, int x, int y, int point1, int point2,
               double segmentPos)
    : LabelFont(project.NewLabelFont()), Name(base::LoadStr(19) + std::to_string(number)), X(x),
      Y(y), Point1(point1), Point2(point2), SegmentPos(segmentPos), ExtraText1(NotDefined()),
      ExtraText2(NotDefined()) {}
