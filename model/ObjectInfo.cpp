/*
 * Turns whatever lies under the pointer into text lines and picture data, and draws two of the
 * pictures. DescribeObjectAt runs the hit tests, settles which object wins where several overlap,
 * and passes it to a helper that fills an ObjectInfoContent. That content is the only link to the
 * drawing: DrawPortPicture and DrawCableSection work from it and never from the project, though
 * the port picture also reads the filter file it names. Both scale model units to pixels with y
 * pointing up, and draw nothing when the data gives no usable picture.
 */
#include "model/ObjectInfo.h"

#include "model/Groundings.h"
#include "model/PortConnections.h"
#include "model/SourceText.h"
#include "model/ZonePortEditor.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/paint/DrawSurface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

using base::LoadStr;

namespace {

// Cuts after the last slash of either kind. A path without one comes back whole, and a path ending
// in one gives an empty name.
std::string NameOnly(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const TextList& files) {
    std::string s;
    for (const std::string& f : files)
        s += (s.empty() ? "" : ", ") + NameOnly(f);
    return s;
}

// Indexed by waveform code, so the order is fixed. The null entries at 0 and 8 are the codes named
// by messages, and WaveformName must catch them before it indexes, because a std::string cannot be
// built from null. Code 9 gives "COS".
const char* const kWaveforms[] = {nullptr, "DEXP",   "QEXP",  "DSIN",  "DCOS",
                                  "GAUSS", "DGAUSS", "Dirac", nullptr, "COS",
                                  "PM",    "AM",     "FM",    "DC",    "SSIN"};

std::string WaveformName(int code) {
    if (code == 0)
        return LoadStr(329);
    if (code == 8)
        return LoadStr(339);
    if (code > 0 && code < int(std::size(kWaveforms)))
        return kWaveforms[code];
    return {};
}

// Elements count from 1 in this array type, hence the loop bounds. An empty array gives false.
bool AnyPositive(const d1Darray& a) {
    for (int i = 1; i <= a.size(); ++i)
        if (a(i) > 0)
            return true;
    return false;
}

void DescribeUnit(Project& p, int zi, int ui, const ObjectInfoServices&, ObjectInfoContent& c) {
    fenhet& f = p.ZoneList[size_t(zi)].FunctionUnits[size_t(ui)];
    c.Lines.push_back(LoadStr(582) + f.Name);
    c.Lines.push_back(LoadStr(583) + Joined(f.Emission));
    c.Lines.push_back(LoadStr(584) + Joined(f.Susceptibility));
    c.Lines.push_back(LoadStr(585) + NameOnly(f.RadioFile));
    // Must come before the notes are copied to PictureLines, or the picture would show the list as
    // it was before the update. This write is why the project is not const here.
    SyncGroundingList(f.Notes, UnitGroundedObjects(f));
    c.Shown = ObjectInfoContent::Picture::Circuit;
    c.PictureLines = f.Notes;
}

void DescribeUnitPort(const eport& e, const ObjectInfoServices& services, ObjectInfoContent& c) {
    const char sep = services.Separator;
    c.Lines.push_back(LoadStr(580) + e.Name);
    if (e.Circuit.empty()) {
        c.Lines.push_back(LoadStr(581) + LoadStr(0));
        return;
    }
    // Tested before the sources are counted, because an equivalent's lines are not a circuit to
    // draw: the second one is used as a file name. This branch therefore leaves without setting a
    // picture.
    if (IsEquivalentPort(e.Circuit)) {
        c.Lines.push_back(LoadStr(581) + LoadStr(478));
        // Read on every move: a file that cannot be read adds nothing, quietly.
        EquivalentSummary s;
        // The order matters: an unset std::function throws when called, so it is tested before the
        // call.
        if (base::FileExists(e.Circuit[1]) && services.ReadEquivalent &&
            services.ReadEquivalent(e.Circuit[1], s)) {
            c.Lines.push_back(LoadStr(417) + std::to_string(s.Connections));
            c.Lines.push_back(LoadStr(448) + ": " + std::to_string(s.Frequencies));
            c.Lines.push_back(LoadStr(479) + base::FloatToStr(s.HighestFrequency, sep));
        }
        return;
    }
    int voltages = 0, currents = 0;
    // Sources are numbered from 1 within each kind, so two voltages and one current are described
    // as V 1, V 2 and I 1. When the count fails a single line says so, but the circuit is still
    // shown.
    if (CountSources(e.Circuit, voltages, currents)) {
        c.Lines.push_back(LoadStr(581) + LoadStr(68));
        for (int n = 1; n <= voltages; ++n)
            c.Lines.push_back(DescribeSource(e.Circuit, 'V', n));
        for (int n = 1; n <= currents; ++n)
            c.Lines.push_back(DescribeSource(e.Circuit, 'I', n));
    } else {
        c.Lines.push_back(LoadStr(581) + LoadStr(67));
    }
    c.Shown = ObjectInfoContent::Picture::Circuit;
    c.PictureLines = e.Circuit;
}

void DescribeCable(const senhet& s, const ObjectInfoServices& services, ObjectInfoContent& c) {
    c.Lines.push_back(LoadStr(591) + s.Name);
    c.Lines.push_back(LoadStr(592) + base::FloatToStr(s.Length, services.Separator) + " m");
    // The number shown is one less than WireCount: 5 gives "4", while 1 or less gives message 0
    // instead of a number.
    c.Lines.push_back(LoadStr(407) +
                      (s.WireCount < 2 ? LoadStr(0) : std::to_string(s.WireCount - 1)));
    // One positive value in any of an end's three arrays marks that end; zero and negative values
    // do not count.
    c.PigtailEnd1 = AnyPositive(s.LoadR1) || AnyPositive(s.LoadL1) || AnyPositive(s.LoadC1);
    c.PigtailEnd2 = AnyPositive(s.LoadR2) || AnyPositive(s.LoadL2) || AnyPositive(s.LoadC2);
    c.Shown = ObjectInfoContent::Picture::CableSection;
    c.PictureLines = s.CableData;
}

void DescribeCouplingUnit(const kenhet& k, const ObjectInfoServices& services,
                          ObjectInfoContent& c) {
    c.Lines.push_back(LoadStr(590) + k.Name);
    // Types 0 to 5 map to messages 761 to 766, so type 2 reads message 763. Any other value leaves
    // the label without text, and the range test keeps it from picking an unrelated message.
    c.Lines.push_back(LoadStr(760) + (k.CouplingType >= 0 && k.CouplingType <= 5
                                          ? LoadStr(761 + k.CouplingType)
                                          : std::string()));
    c.Lines.push_back(LoadStr(767) + WaveformName(k.WaveformType));
    if (k.CouplingType == 0) {
        const char sep = services.Separator;
        c.Lines.push_back(LoadStr(768) + base::FloatToStr(k.Theta, sep));
        c.Lines.push_back(LoadStr(769) + base::FloatToStr(k.Phi, sep));
        c.Lines.push_back(LoadStr(770) + base::FloatToStr(k.Gamma, sep));
    }
}

void DescribeZone(Project& p, int zi, const ObjectInfoServices& services, ObjectInfoContent& c) {
    zon& z = p.ZoneList[size_t(zi)];
    const char sep = services.Separator;
    c.Lines.push_back(LoadStr(593) + z.Name);
    c.Lines.push_back(LoadStr(594) + base::FloatToStr(z.RealSizeX, sep) + "," +
                      base::FloatToStr(z.RealSizeY, sep) + "," +
                      base::FloatToStr(z.RealSizeZ, sep) + ") m");
    // A negative ParentZone marks a zone with no zone around it, which shows its two files; a
    // nested zone tells instead whether it has shield data.
    if (z.ParentZone < 0) {
        c.Lines.push_back(LoadStr(599) + NameOnly(z.RadioBackgroundFile));
        c.Lines.push_back(LoadStr(597) + NameOnly(z.RadioFile));
    } else {
        c.Lines.push_back(LoadStr(595) + LoadStr(z.ShieldData.empty() ? 0 : 719));
    }
    // Updated before the copy below, for the same reason as in DescribeUnit.
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, zi));
    c.Shown = ObjectInfoContent::Picture::Circuit;
    c.RefPlaneLabel = true;
    c.PictureLines = z.Notes;
}

void DescribeZonePort(const eport& e, ObjectInfoContent& c) {
    c.Lines.push_back(LoadStr(580) + e.Name);
    // Message 0 is more than display text here: a FilterFile holding the same text counts as no
    // file, so the comparison depends on the message's wording.
    const std::string notDefined = LoadStr(0);
    std::string filter = notDefined;
    // A filter circuit takes precedence over a filter file, and a file that does not exist is
    // reported as not defined.
    if (!e.FilterCircuit.empty())
        filter = LoadStr(719) + " " + LoadStr(724);
    else if (e.FilterFile != notDefined && base::FileExists(e.FilterFile))
        filter = NameOnly(e.FilterFile);
    c.Lines.push_back(LoadStr(451) + filter);
    if (!e.FilterCircuit.empty()) {
        c.Shown = ObjectInfoContent::Picture::Circuit;
        c.PictureLines = e.FilterCircuit;
        return;
    }
    c.Shown = ObjectInfoContent::Picture::Port;
    // Handed over even when the text says not defined; DrawPortPicture makes its own test of the
    // name.
    c.PortFilterFile = e.FilterFile;
    const int inner = e.InnerConnections.sizeY(), outer = e.OuterConnections.sizeY();
    // Sides with 4 and 4 terminals give 4; sides with 4 and 3 give 0, which stops DrawPortPicture
    // from drawing plain through lines.
    c.ThroughCount = inner == outer ? inner : 0;
}

} // namespace

// The >= lets the later zone win a tie: left edges 10, 40 and 40 give index 2 when all three are
// hit. The port that hitTest reports is not used here.
int PointerZoneAt(const Project& project, int x, int y) {
    const auto& zones = project.ZoneList;
    int found = -1, port = 0;
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].hitTest(x, y, port) && (found < 0 || zones[i].X >= zones[size_t(found)].X))
            found = int(i);
    return found;
}

// Precedence runs from coupling unit and cable through junction, unit port, unit and zone port
// down to the zone itself, which is what remains when nothing inside it is hit. The order of the
// branches is that precedence, so moving one changes what the user sees.
ObjectInfoContent DescribeObjectAt(Project& project, int x, int y,
                                   const ObjectInfoServices& services) {
    ObjectInfoContent c;
    const int zi = PointerZoneAt(project, x, y);
    if (zi < 0)
        return c;
    const zon& z = project.ZoneList[size_t(zi)];
    int zonePort = -1, unit = -1, unitPort = -1, junction = -1, cable = -1, point = -1;
    // Port numbers count from 1 here; 0 or less means no port, and 1 is subtracted before
    // indexing.
    z.hitTest(x, y, zonePort);
    z.hitFenhet(x, y, unit, unitPort);
    if (unit >= 0)
        zonePort = unitPort; // the unit's port, or none, in place of the zone's
    if (z.hitKnut(x, y, junction))
        unit = -1;
    if (z.hitSenhet(x, y, cable, point)) {
        const senhet& s = z.Cables[size_t(cable)];
        int coupling = -1;
        // Coupling units are tried only when the hit reports point 0. The loop does not stop at a
        // match, so the last one in the list wins.
        if (point == 0)
            for (size_t k = 0; k < s.CouplingUnits.size(); ++k)
                if (s.CouplingUnits[k].hitTest(x, y))
                    coupling = int(k);
        if (coupling >= 0)
            DescribeCouplingUnit(s.CouplingUnits[size_t(coupling)], services, c);
        else
            DescribeCable(s, services, c);
    } else if (junction >= 0) {
        const knut& j = z.Junctions[size_t(junction)];
        c.Lines.push_back(LoadStr(588) + j.Name);
        c.Lines.push_back(LoadStr(417) + std::to_string(j.Connections.sizeY()));
    } else if (unit >= 0 && zonePort > 0) {
        DescribeUnitPort(z.FunctionUnits[size_t(unit)].Ports[size_t(zonePort - 1)], services, c);
    } else if (unit >= 0) {
        DescribeUnit(project, zi, unit, services, c);
    } else if (zonePort > 0) {
        DescribeZonePort(z.Ports[size_t(zonePort - 1)], c);
    } else {
        DescribeZone(project, zi, services, c);
    }
    return c;
}

// ---------------------------------------------------------------- pictures

namespace {

// Rounds first, so the truncation has no fraction left to lose: 2.6 becomes 3 and -2.5 becomes -3.
int Px(double v) {
    return TruncateToInt(std::round(v));
}

// A dot of d pixels at (x, y): from p − (d − 1)/2 to p + (d + 1)/2.
void Dot(DrawSurface& s, double x, double y, int color) {
    s.PenColor = color;
    s.BrushColor = color;
    s.BrushClear = false;
    const int px = Px(x), py = Px(y);
    // The formula above with d = 9: 8/2 = 4 to the left and top, 10/2 = 5 to the right and bottom.
    s.Ellipse(px - 4, py - 4, px + 5, py + 5);
}

void Line(DrawSurface& s, double x1, double y1, double x2, double y2) {
    s.MoveTo(Px(x1), Px(y1));
    s.LineTo(Px(x2), Px(y2));
}

} // namespace

void DrawPortPicture(DrawSurface& s, const ObjectInfoContent& c, int width, int height) {
    int n = 0;
    bool filter = false;
    // A measured filter supplies its own port count. With a count of 1 or less the picture falls
    // back to ThroughCount and is drawn without the filter block.
    if (c.PortFilterFile != LoadStr(0) && IsMeasuredFilterFile(c.PortFilterFile)) {
        n = ReadFilterPortCount(c.PortFilterFile);
        filter = n > 1;
    }
    if (!filter)
        n = c.ThroughCount;
    // At least two terminals a side are needed; this also keeps the division by n - 1 below away
    // from zero.
    if (n <= 1 || width < 1 || height < 1)
        return;
    // The picture is laid out in a unit square, scaled by q to leave a margin and centred by r and
    // t. At 220 x 110 pixels q is 100, r is -0.6 and t is 1.05, so x from 0 to 1 covers pixels 60
    // to 160 and y from 0 to 1 runs from 105 up to 5.
    const double q = std::min(width, height) / 1.1;
    const double r = 0.5 - width / (2 * q), t = height / (2 * q) + 0.5;
    auto X = [&](double u) { return (u - r) * q; };
    auto Y = [&](double v) { return (t - v) * q; };
    auto line = [&](double x1, double y1, double x2, double y2) {
        Line(s, X(x1), Y(y1), X(x2), Y(y2));
    };
    const int black = colours::Black;
    s.PenColor = black;
    s.PenWidth = 2;
    line(0.2, 0, 0.8, 0);
    line(0.8, 0, 0.8, 1);
    line(0.8, 1, 0.2, 1);
    line(0.2, 1, 0.2, 0);
    // The ends height and 0 are pixels, not square units, so the wall reaches the picture's edges
    // whatever the scale.
    Line(s, X(0.5), Y(0), X(0.5), height);
    Line(s, X(0.5), Y(1), X(0.5), 0);
    if (filter) {
        const int brown = 223 | (139 << 8) | (89 << 16);
        s.PenColor = s.BrushColor = brown;
        s.BrushClear = false;
        s.Rectangle(Px(X(0.3)), Px(Y(0.95)), Px(X(0.7)), Px(Y(0.05)));
    }
    s.PenColor = black;
    s.PenWidth = 1;
    // The lowest terminal pair is drawn apart from the others because its lines end at the frame
    // instead of crossing it.
    line(0.4, 0.1, 0.4, 0);
    line(0.6, 0.1, 0.6, 0);
    line(0, 0.1, 0.4, 0.1);
    line(0.6, 0.1, 1, 0.1);
    Dot(s, X(0), Y(0.1), colours::Blue);
    Dot(s, X(1), Y(0.1), colours::Lime);
    // Draws the other n - 1 pairs, evenly spaced up to 0.9: with n = 3 they lie at 0.5 and 0.9.
    for (int i = 1; i <= n - 1; ++i) {
        const double y = 0.1 + i * 0.8 / (n - 1);
        // Dot leaves the pen in the dot's colour, so black has to be set again for each pair.
        s.PenColor = black;
        if (filter) {
            line(0, y, 0.3, y);
            line(0.7, y, 1, y);
        } else {
            line(0, y, 1, y);
        }
        Dot(s, X(0), Y(y), colours::Blue);
        Dot(s, X(1), Y(y), colours::Lime);
    }
}

namespace {

// The meaning of size depends on the list: a length to the right for kinds[0], a length upwards
// for kinds[1], and a radius for kinds[2] and kinds[3].
struct Conductor {
    double x = 0, y = 0, size = 0;
};

// Field k (1-based) of a record as a number; "." and "," both mark decimals.
std::optional<double> Number(const std::string& line, int k) {
    std::string f(base::BlankSeparatedField(line, k));
    std::replace(f.begin(), f.end(), ',', '.');
    return base::ParseDouble(f);
}

} // namespace

void DrawCableSection(DrawSurface& s, const ObjectInfoContent& c, int width, int height) {
    const TextList& lines = c.PictureLines;
    size_t at = 0;
    while (at < lines.size() && base::TrimBlanks(lines[at]) != "Geometridata")
        ++at;
    // The counts stand two lines below the heading. This also covers a missing heading, where at
    // equals the number of lines.
    if (at + 2 >= lines.size())
        return;
    int counts[4] = {};
    for (int k = 0; k < 4; ++k) {
        const std::optional<double> v = Number(lines[at + 2], k + 1);
        // Each count must be a whole number from 0 to 1e6, tested before the conversion to int;
        // 2.5 or a missing field leaves the picture empty. The limit also keeps the sum of the
        // four within int.
        if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e6)
            return;
        counts[k] = int(*v);
    }
    if (counts[0] + counts[1] + counts[2] + counts[3] < 1)
        return;
    // The records, read in step; a field that is no number ends the reading.
    std::vector<Conductor> kinds[4];
    size_t line = at + 3;
    bool complete = true;
    // The break leaves only the inner loop, so complete is needed to stop the outer one.
    // Conductors read up to that point are still drawn.
    for (int k = 0; k < 4 && complete; ++k)
        for (int i = 0; i < counts[k]; ++i) {
            if (line >= lines.size()) {
                complete = false;
                break;
            }
            const std::string& rec = lines[line++];
            const std::optional<double> x = Number(rec, 1), y = Number(rec, 2),
                                        size = Number(rec, 3);
            if (!x || !y || !size) {
                complete = false;
                break;
            }
            kinds[k].push_back({*x, *y, *size});
            if (k == 2) {
                const std::optional<double> kind = Number(rec, 11);
                // Without this step the second line would be read as the next conductor and shift
                // all later records.
                if (kind && *kind == 3)
                    ++line; // a kind-3 shield takes a second line
            }
        }
    // Starts inside out, so that the first conductor sets all four limits; if none was read, xmax
    // stays below xmin and nothing is drawn.
    double xmin = 1e37, ymin = 1e37, xmax = -1e37, ymax = -1e37;
    auto widen = [&](double x1, double y1, double x2, double y2) {
        xmin = std::min({xmin, x1, x2}), xmax = std::max({xmax, x1, x2});
        ymin = std::min({ymin, y1, y2}), ymax = std::max({ymax, y1, y2});
    };
    for (const Conductor& h : kinds[0])
        widen(h.x, h.y, h.x + h.size, h.y);
    for (const Conductor& v : kinds[1])
        widen(v.x, v.y, v.x, v.y + v.size);
    for (int k : {2, 3})
        for (const Conductor& r : kinds[k])
            widen(r.x - r.size, r.y - r.size, r.x + r.size, r.y + r.size);
    if (width < 1 || height < 1 || xmax < xmin)
        return;
    // All on one line: that direction takes the other's scale.
    const double dx = xmax - xmin, dy = ymax - ymin;
    // Takes the tighter fit: an extent of 20 x 10 in 220 x 220 pixels gives min(11, 22) / 1.1 = 10
    // pixels a unit. A single point has no extent either way, so the result is infinite and
    // becomes 1.
    double g = std::min(dx > 0 ? width / dx : INFINITY, dy > 0 ? height / dy : INFINITY) / 1.1;
    if (!std::isfinite(g) || !(g > 0))
        g = 1;
    // The model coordinates of the picture's left and top edges, chosen so that the middle of the
    // extent falls in the middle of the picture.
    const double h = xmin + dx / 2 - width / (2 * g), l = ymin + dy / 2 + height / (2 * g);
    auto X = [&](double v) { return (v - h) * g; };
    auto Y = [&](double v) { return (l - v) * g; };
    s.PenColor = colours::Red;
    s.PenWidth = 2;
    for (const Conductor& c1 : kinds[0])
        Line(s, X(c1.x), Y(c1.y), X(c1.x + c1.size), Y(c1.y));
    for (const Conductor& c1 : kinds[1])
        Line(s, X(c1.x), Y(c1.y), X(c1.x), Y(c1.y + c1.size));
    auto circle = [&](const Conductor& c1) {
        const double radius = std::abs(c1.size);
        s.Ellipse(Px(X(c1.x - radius)), Px(Y(c1.y + radius)), Px(X(c1.x + radius)),
                  Px(Y(c1.y - radius)));
    };
    // The kinds[2] circles are outlines only, so they do not cover what they enclose; the filled
    // kinds[3] circles come afterwards and lie on top.
    s.BrushClear = true;
    for (const Conductor& c1 : kinds[2])
        circle(c1);
    s.BrushClear = false;
    s.BrushColor = colours::Red;
    s.PenWidth = 1;
    for (const Conductor& c1 : kinds[3])
        circle(c1);
    s.BrushClear = true;
    s.Font.Color = colours::Black;
    if (c.PigtailEnd1)
        s.TextOut(2, 2, "Pigtail");
    if (c.PigtailEnd2)
        s.TextOut(width - s.TextWidth("Pigtail") - 2, 2, "Pigtail");
    s.BrushClear = false;
}
