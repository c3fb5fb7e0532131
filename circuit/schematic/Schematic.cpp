/*
 * Keeps a circuit as a list of text lines and turns pointer and key events into edits of that
 * list. A mouse move works out a candidate place from the view's grid mapping, a press or release
 * turns it into new lines, and a pointer drag pans the view or rewrites the ends of the selected
 * lines. The selection flags run parallel to the lines, so adding or removing a line has to change
 * both. A single snapshot serves undo: adding a line empties it, deleting or moving fills it. A
 * dragged move is checked only on release, so bad places can exist while the drag lasts.
 */
#include "circuit/schematic/Schematic.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace schematic {
namespace {

// The position is the list index and the value is the code, and both lookups below search this one
// table. Index 10 gives code 15 and code 15 gives index 10, while code 10 is not in the table and
// gives -1. The values must stay distinct for the two directions to agree.
constexpr std::array<int, 13> kGenTypeCodes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 13, 14};

std::string Num(double v) {
    return base::FloatToStr(v);
}

std::string Point(int x, int y) {
    return std::to_string(x) + ' ' + std::to_string(y);
}

bool Horizontal(const Ends& e) {
    return e.y1 == e.y2 && e.x1 != e.x2;
}
bool Vertical(const Ends& e) {
    return e.x1 == e.x2 && e.y1 != e.y2;
}

// A place no line may take: a negative coordinate, or along the reference row.
bool InvalidPlace(const Ends& e) {
    // One end on row 0 is allowed: (2,0)-(2,1) passes, while (2,0)-(3,0) lies along the row and
    // fails.
    return e.x1 < 0 || e.y1 < 0 || e.x2 < 0 || e.y2 < 0 || (e.y1 <= 0 && e.y2 <= 0);
}

} // namespace

int GenTypeCode(int index) {
    return index >= 0 && index < int(kGenTypeCodes.size()) ? kGenTypeCodes[size_t(index)] : -1;
}

int GenTypeIndex(int code) {
    const auto it = std::find(kGenTypeCodes.begin(), kGenTypeCodes.end(), code);
    return it == kGenTypeCodes.end() ? -1 : int(it - kGenTypeCodes.begin());
}

char ToolLetter(Tool t) {
    switch (t) {
    case Tool::R:
        return 'R';
    case Tool::L:
        return 'L';
    case Tool::C:
        return 'C';
    case Tool::M:
        return 'M';
    case Tool::V:
        return 'V';
    case Tool::I:
        return 'I';
    case Tool::D:
        return 'D';
    case Tool::S:
        return 'S';
    case Tool::Y:
        return 'Y';
    case Tool::A:
        return 'A';
    case Tool::B:
        return 'B';
    case Tool::Pointer:
    case Tool::Lead:
        break;
    }
    return 0;
}

// Rounds halves upward on both sides of zero: 2.5 gives 3 and -0.5 gives 0, where std::round would
// give -1.
int View::Column(double px) const {
    return int(std::floor(GridX(px) + 0.5));
}

int View::Row(double py) const {
    return int(std::floor(GridY(py) + 0.5));
}

Candidate HoverCandidate(const View& view, Tool tool, int px, int py) {
    Candidate c;
    // The M tool couples existing inductors and so has no place of its own. The pitch test comes
    // first because GridX and GridY divide by it.
    if (tool == Tool::Pointer || tool == Tool::M || view.pitch <= 0)
        return c;
    const double gx = view.GridX(px), gy = view.GridY(py);
    const int b = view.Column(px), f = view.Row(py);
    c.exists = true;
    if (tool == Tool::Lead || tool == Tool::A || tool == Tool::B) {
        c.x1 = c.x2 = b;
        c.y1 = c.y2 = f;
        return c;
    }
    // At column or row 0 the neighbour is 1, never -1.
    const int b2 = gx >= b ? b + 1 : std::abs(b - 1);
    const int f2 = gy >= f ? f + 1 : std::abs(f - 1);
    // The larger pixel offset from the nearest grid point decides the direction, and a tie goes to
    // horizontal. With pitch 60, margin 24 and no scroll, px 160 is 16 pixels right of column 2 at
    // 144; if py is 5 pixels off its row, the candidate runs from column 2 to 3.
    const bool horizontal = std::abs(px - view.PixelX(b)) >= std::abs(py - view.PixelY(f));
    if (horizontal) {
        // Ends go out in ascending order because FindSegment compares them in order and would miss
        // a reversed pair.
        c.x1 = std::min(b, b2), c.x2 = std::max(b, b2);
        c.y1 = c.y2 = f;
    } else {
        c.x1 = c.x2 = b;
        c.y1 = std::min(f, f2), c.y2 = std::max(f, f2);
    }
    return c;
}

// The view, the defaults and the editable flag survive a reset.
void Schematic::Reset(CircuitText circuit) {
    text = std::move(circuit);
    selected.assign(text.lines.size(), false);
    snapshot.clear();
    leadGroup = 0;
    candidate = {};
    leadStartX = leadStartY = -1;
    mouseHeld_ = moveSnapshotTaken_ = false;
}

void Schematic::Append(std::string line) {
    text.lines.push_back(std::move(line));
    selected.push_back(false);
}

// The index must be valid. Later lines move down by one, which is why loops that erase run from
// the end to the start.
void Schematic::Erase(size_t i) {
    text.lines.erase(text.lines.begin() + long(i));
    selected.erase(selected.begin() + long(i));
}

// Leaves the snapshot alone; Undo and CheckMove manage it themselves around this call.
void Schematic::Replace(std::vector<std::string> lines) {
    text.lines = std::move(lines);
    selected.assign(text.lines.size(), false);
}

void Schematic::ClearSelection() {
    selected.assign(text.lines.size(), false);
}

void Schematic::SelectAll() {
    selected.assign(text.lines.size(), true);
}

void Schematic::Select(size_t i) {
    if (i < selected.size())
        selected[i] = true;
}

int Schematic::SelectedCount() const {
    return int(std::count(selected.begin(), selected.end(), true));
}

int Schematic::SingleSelected() const {
    if (SelectedCount() != 1)
        return -1;
    return int(std::find(selected.begin(), selected.end(), true) - selected.begin());
}

// Tries 1, 2, 3 and so on, so gaps are filled again: with R1 and R3 present the prefix R gives R2.
// The list is finite, so the search ends.
std::string Schematic::UniqueName(std::string_view prefix) const {
    for (int n = 1;; ++n) {
        const std::string name = std::string(prefix) + std::to_string(n);
        if (std::none_of(text.lines.begin(), text.lines.end(),
                         [&](const std::string& l) { return GetItemName(l) == name; }))
            return name;
    }
}

void Schematic::RemoveOrphanMutuals() {
    for (size_t i = text.lines.size(); i-- > 0;) {
        if (Letter(text.lines[i]) != 'M')
            continue;
        const std::pair<std::string, std::string> ab = GetMutualInductorNames(text.lines[i]);
        // Counts lines that bear either name. Exactly two means both partners are there; a missing
        // partner or a duplicated name changes the count, and the coupling goes.
        const long count = std::count_if(text.lines.begin(), text.lines.end(), [&](const auto& l) {
            const std::string n = GetItemName(l);
            return n == ab.first || n == ab.second;
        });
        if (count != 2)
            Erase(i);
    }
}

// The lines are searched before the place is judged, so a line that already sits in an invalid
// place is still found by its index.
int Schematic::FindSegment(int x1, int y1, int x2, int y2) const {
    const Ends want{x1, y1, x2, y2};
    for (size_t i = 0; i < text.lines.size(); ++i)
        if (GetItemEnds(text.lines[i]) == want)
            return int(i);
    return (y1 <= 0 && y2 <= 0) || x1 < 0 || x2 < 0 ? -2 : -1;
}

// Here the place is judged first, so a line at such a place is reported as -2 and not by its
// index.
int Schematic::FindPoint(int x, int y) const {
    if (x < 0 || y <= 0)
        return -2;
    const Ends want{x, y, x, y};
    for (size_t i = 0; i < text.lines.size(); ++i)
        if (GetItemEnds(text.lines[i]) == want)
            return int(i);
    return -1;
}

// Tries grid points, then unit segments, then oblique leads, then mutual couplings. The first two
// stages return their answer even when it is -1 or -2, so an oblique lead that passes close to a
// grid point is not hit there.
int Schematic::HitTest(int px, int py) const {
    const View& v = view;
    if (v.pitch <= 0)
        return -1;
    const double gx = v.GridX(px), gy = v.GridY(py);
    const int fx = int(std::floor(gx)), cx = int(std::ceil(gx));
    const int fy = int(std::floor(gy)), cy = int(std::ceil(gy));
    const double dx = gx - fx, dy = gy - fy;
    auto near = [](double a, int b) { return std::abs(a - b) < 0.1; };
    // Near means less than a tenth of the pitch, which is under 6 pixels at pitch 60.
    if ((near(gx, cx) || near(gx, fx)) && (near(gy, cy) || near(gy, fy))) {
        for (const auto& [x, y] : {std::pair{cx, cy}, {cx, fy}, {fx, cy}, {fx, fy}})
            if (near(gx, x) && near(gy, y))
                return FindPoint(x, y);
    }
    // Only the middle of a segment counts. A pixel at dx 0.15 is neither near the point nor on the
    // segment and falls through to the later stages.
    const bool alongX = dx >= 0.2 && dx <= 0.8, alongY = dy >= 0.2 && dy <= 0.8;
    if (alongX && dy <= 0.1)
        return FindSegment(fx, fy, cx, fy);
    if (alongX && dy >= 0.9)
        return FindSegment(fx, cy, cx, cy);
    if (alongY && dx <= 0.1)
        return FindSegment(fx, fy, fx, cy);
    if (alongY && dx >= 0.9)
        return FindSegment(cx, fy, cx, cy);

    const double u = v.Unit();
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (Letter(text.lines[i]) != 'X' || !IsOblique(i))
            continue;
        const Ends e = GetItemEnds(text.lines[i]);
        const double X1 = v.PixelX(e.x1), Y1 = v.PixelY(e.y1);
        const double X2 = v.PixelX(e.x2), Y2 = v.PixelY(e.y2);
        // IsOblique ensures x1 < x2, so the divisor is positive. Pixel rows grow downward, hence
        // Y1 - Y2 for a rise.
        const double a = std::atan((Y1 - Y2) / (X2 - X1));
        if (X1 < px && px < X2) {
            // Dividing by the cosine turns a band of u pixels measured across the lead into a
            // vertical distance. At 45 degrees and pitch 60, u is 6 and half is about 8.5.
            const double row = Y1 - std::tan(a) * (px - X1), half = u / std::cos(a);
            if (row - half < py && py < row + half)
                return int(i);
        }
    }

    // The last line of each name, as the drawing finds the inductors.
    auto last = [&](const std::string& name) -> int {
        for (size_t i = text.lines.size(); i-- > 0;)
            if (!name.empty() && GetItemName(text.lines[i]) == name)
                return int(i);
        return -1;
    };
    auto between = [](double p, double a, double b) {
        return (a < p && p < b) || (b < p && p < a);
    };
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (Letter(text.lines[i]) != 'M')
            continue;
        const auto [na, nb] = GetMutualInductorNames(text.lines[i]);
        const int ia = last(na), ib = last(nb);
        if (ia < 0 || ib < 0)
            continue;
        const Ends a = GetItemEnds(text.lines[size_t(ia)]), b = GetItemEnds(text.lines[size_t(ib)]);
        // The coupling line runs between the inductors' midpoints, cut to whole pixels and then
        // shifted clear of the symbols by whole multiples of u.
        double Xa = std::trunc(v.PixelX((a.x1 + a.x2) / 2.0));
        double Ya = std::trunc(v.PixelY((a.y1 + a.y2) / 2.0));
        double Xb = std::trunc(v.PixelX((b.x1 + b.x2) / 2.0));
        double Yb = std::trunc(v.PixelY((b.y1 + b.y2) / 2.0));
        // The order of these shifts matters, since the second test reads the already shifted first
        // value. For two vertical inductors at 144 and 264 with u 6, Xa becomes 156, and Xb, still
        // to the right, becomes 258.
        if (a.x1 == a.x2)
            Xa += Xb >= Xa ? 2 * u : -u;
        if (b.x1 == b.x2)
            Xb += Xa >= Xb ? 2 * u : -u;
        if (a.y1 == a.y2)
            Ya += Ya >= Yb ? -2 * u : u;
        if (b.y1 == b.y2)
            Yb += Yb >= Ya ? -2 * u : u;
        // The shifted coordinates are whole numbers, so exact comparison is reliable. The Xa == Xb
        // case also keeps the slope below from dividing by zero.
        bool hit = false;
        if (Ya == Yb)
            hit = between(px, Xa, Xb) && std::abs(py - Ya) < 1.25 * u;
        else if (Xa == Xb)
            hit = std::abs(px - Xa) < 1.25 * u && between(py, Ya, Yb);
        else if (between(px, Xa, Xb)) {
            const double bt = std::atan((Ya - Yb) / (Xb - Xa));
            const double row = Ya - std::tan(bt) * (px - Xa);
            hit = std::abs(py - row) < u / std::cos(bt);
        }
        if (hit)
            return int(i);
    }
    return -1;
}

std::string Schematic::NewLine(Tool tool, const Candidate& c) const {
    const char letter = ToolLetter(tool);
    const std::string name = UniqueName(std::string(1, letter));
    const Defaults& d = defaults;
    std::string s(1, letter);
    // Point elements carry only a place and a name, so they leave before the value fields.
    if (IsPointLetter(letter))
        return s + ' ' + Point(c.x1, c.y1) + ' ' + name;
    s += ' ' + Point(c.x1, c.y1) + ' ' + Point(c.x2, c.y2) + ' ';
    switch (tool) {
    case Tool::R:
        s += Num(d.res);
        break;
    case Tool::L:
        s += Num(d.ind) + " 0";
        break;
    case Tool::C:
        s += Num(d.cap) + " 0";
        break;
    case Tool::V:
    case Tool::I:
        // An index outside the type list yields -1, which is written as code 0.
        s += std::to_string(std::max(GenTypeCode(d.genType), 0));
        for (const double p : d.genP)
            s += ' ' + Num(p);
        break;
    // A vertical candidate (3,1)-(3,2) gets controls "4 1 4 2"; a horizontal one (3,1)-(4,1) gets
    // "3 2 4 2".
    case Tool::Y:
        // The control nodes one step beside the source.
        if (c.x1 == c.x2)
            s += Point(c.x1 + 1, c.y1) + ' ' + Point(c.x1 + 1, c.y2);
        else
            s += Point(c.x1, c.y1 + 1) + ' ' + Point(c.x2, c.y1 + 1);
        s += " 1 1";
        break;
    case Tool::D:
        s += Num(d.vf) + ' ' + Num(d.vz) + ' ' + Num(d.rf) + ' ' + Num(d.rr) + ' ' + Num(d.rz) +
             " 0 0";
        break;
    case Tool::S:
        s += "0 0 0 1 0 0";
        break;
    // Place turns away M and the tools without a letter before calling, so its lines do not end
    // here empty.
    default:
        return {};
    }
    return s + ' ' + name;
}

bool Schematic::Place(Tool tool, const Candidate& c) {
    const char letter = ToolLetter(tool);
    if (!c.exists || letter == 0 || letter == 'M')
        return false;
    const int at =
        IsPointLetter(letter) ? FindPoint(c.x1, c.y1) : FindSegment(c.x1, c.y1, c.x2, c.y2);
    // Covers both refusals: an index means the place is taken, -2 means it is invalid.
    if (at != -1)
        return false;
    Append(NewLine(tool, c));
    // With the snapshot gone, the next Undo removes this new line instead of swapping in an older
    // circuit.
    snapshot.clear();
    ClearSelection();
    selected.back() = true;
    return true;
}

bool Schematic::MutualPress(int px, int py) {
    // A lone selected line of another type would otherwise count as one of the two partners.
    if (const int one = SingleSelected(); one >= 0 && Letter(text.lines[size_t(one)]) != 'L')
        ClearSelection();
    if (const int hit = HitTest(px, py); hit >= 0 && Letter(text.lines[size_t(hit)]) == 'L')
        selected[size_t(hit)] = true;
    // The first inductor stays selected between presses. Pressing the same one again leaves the
    // count at 1.
    if (SelectedCount() != 2)
        return false;
    std::vector<std::string> names;
    for (size_t i = 0; i < text.lines.size(); ++i)
        if (selected[i] && Letter(text.lines[i]) == 'L')
            names.push_back(GetItemName(text.lines[i]));
    // Two selected lines need not both be inductors. The size test also stops evaluation before
    // names[0] and names[1] are read.
    const bool coupled =
        names.size() != 2 || std::any_of(text.lines.begin(), text.lines.end(), [&](const auto& l) {
            if (Letter(l) != 'M')
                return false;
            const auto [a, b] = GetMutualInductorNames(l);
            return (a == names[0] && b == names[1]) || (a == names[1] && b == names[0]);
        });
    ClearSelection();
    if (coupled)
        return false;
    Append("M " + names[0] + ' ' + names[1] + ' ' + Num(defaults.mutual) + ' ' + UniqueName("M"));
    snapshot.clear();
    selected.back() = true;
    return true;
}

void Schematic::AddLead(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2)
        return;
    // A stretch that exists already or is invalid is skipped on its own, and the rest of the lead
    // is still laid.
    auto segment = [&](int ax, int ay, int bx, int by) {
        if (FindSegment(ax, ay, bx, by) != -1)
            return;
        Append("X " + Point(ax, ay) + ' ' + Point(bx, by) + ' ' + std::to_string(leadGroup));
        snapshot.clear();
    };
    if (y1 == y2) {
        for (int a = std::min(x1, x2); a < std::max(x1, x2); ++a)
            segment(a, y1, a + 1, y1);
    } else if (x1 == x2) {
        for (int d = std::min(y1, y2); d < std::max(y1, y2); ++d)
            segment(x1, d, x1, d + 1);
    } else {
        // Oblique segments are stored from left to right, as IsOblique requires.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        // Segments between the successive grid points that lie on the lead.
        const long run = x2 - x1, rise = y2 - y1;
        int px = x1, py = y1;
        for (int e = x1 + 1; e <= x2; ++e) {
            // Only columns where the lead meets a whole row end a segment. From (0,1) to (4,3),
            // run is 4 and rise 2: e = 1 and 3 leave a remainder, e = 2 gives y 2 and e = 4 gives
            // y 3, so the segments are (0,1)-(2,2) and (2,2)-(4,3). At e = x2 the division is
            // exact, so the end is reached.
            const long step = long(e - x1) * rise;
            if (step % run != 0)
                continue;
            const int y = int(y1 + step / run);
            segment(px, py, e, y);
            px = e, py = y;
        }
    }
    // Each lead gets its own number, by which Undo recognises the segments that belong together.
    ++leadGroup;
}

void Schematic::Undo() {
    ClearSelection();
    if (!snapshot.empty()) {
        // The circuit and the snapshot change places, so a second Undo brings back what the first
        // one took away.
        std::vector<std::string> other = std::move(text.lines);
        Replace(std::move(snapshot));
        snapshot = std::move(other);
        return;
    }
    // A ground connection is the grounding dialog's, never the user's to remove.
    if (text.lines.empty() || Letter(text.lines.back()) == 'J')
        return;
    // Saved before anything is erased, so the next Undo restores the removed element.
    snapshot = text.lines;
    const std::string removed = text.lines.back();
    Erase(text.lines.size() - 1);
    if (Letter(removed) == 'X') {
        // In a line such as "X 1 2 2 2 0" the sixth field, counted from 1, is the lead group. Only
        // the unbroken run of that group at the end of the list goes.
        const std::string group = GetField(removed, 6);
        while (!text.lines.empty() && Letter(text.lines.back()) == 'X' &&
               GetField(text.lines.back(), 6) == group)
            Erase(text.lines.size() - 1);
    } else {
        RemoveOrphanMutuals();
    }
}

int Schematic::DeleteKey() {
    if (!editable || text.lines.empty())
        return 0;
    if (SelectedCount() == 0) {
        if (Letter(text.lines.back()) != 'J') {
            // A snapshot left in place would make Undo swap circuits instead of removing the last
            // element.
            snapshot.clear();
            Undo();
        }
        return 0;
    }
    snapshot = text.lines;
    int message = 0;
    for (size_t i = text.lines.size(); i-- > 0;) {
        if (!selected[i])
            continue;
        if (Letter(text.lines[i]) == 'J') {
            // Erased lines have left the count, so 1 means this J line is the only selected line
            // remaining.
            if (SelectedCount() == 1)
                message = 753;
            continue;
        }
        Erase(i);
    }
    // Deleting an inductor can leave a coupling that names it.
    RemoveOrphanMutuals();
    return message;
}

bool Schematic::IsOblique(size_t i) const {
    const Ends e = GetItemEnds(text.lines[i]);
    return Letter(text.lines[i]) == 'X' && e.x1 >= 0 && e.x1 < e.x2 && e.y1 != e.y2;
}

bool Schematic::LeftPress(Tool tool, int px, int py, bool shift) {
    moveSnapshotTaken_ = false;
    dragX_ = px, dragY_ = py;
    mouseHeld_ = true;
    switch (tool) {
    case Tool::Pointer:
        if (!shift)
            ClearSelection();
        if (const int hit = HitTest(px, py); hit >= 0)
            selected[size_t(hit)] = true;
        return false;
    case Tool::M:
        if (!MutualPress(px, py))
            return false;
        // Ends the hold at once, so a later move with the pointer tool does not drag the new line.
        mouseHeld_ = false;
        return true;
    case Tool::Lead: {
        if (!candidate.exists)
            return false;
        // A negative start means no lead is under way. The first press sets the start and a second
        // press draws the lead.
        if (leadStartX < 0) {
            leadStartX = leadEndX = candidate.x1;
            leadStartY = leadEndY = candidate.y1;
            return false;
        }
        AddLead(leadStartX, leadStartY, candidate.x1, candidate.y1);
        Repainted();
        return true;
    }
    default: {
        const bool placed = Place(tool, candidate);
        if (placed)
            Repainted();
        return placed;
    }
    }
}

bool Schematic::MouseMove(Tool tool, int px, int py) {
    if (tool == Tool::Pointer && mouseHeld_)
        return PointerDrag(px, py);
    candidate = HoverCandidate(view, tool, px, py);
    if (tool == Tool::Lead && leadStartX >= 0 && candidate.exists)
        leadEndX = candidate.x1, leadEndY = candidate.y1;
    return false;
}

bool Schematic::Release(Tool tool) {
    bool lead = false;
    // A release on the starting point leaves the lead pending, so it can be drawn either by
    // dragging or by two clicks.
    if (tool == Tool::Lead && candidate.exists && leadStartX >= 0 &&
        (candidate.x1 != leadStartX || candidate.y1 != leadStartY)) {
        AddLead(leadStartX, leadStartY, candidate.x1, candidate.y1);
        Repainted();
        lead = true;
    }
    // Only a drag that actually rewrote lines has a snapshot to check against.
    if (moveSnapshotTaken_)
        CheckMove();
    moveSnapshotTaken_ = false;
    mouseHeld_ = false;
    return lead;
}

void Schematic::Repainted() {
    candidate = {};
    leadStartX = leadStartY = -1;
}

bool Schematic::PointerDrag(int px, int py) {
    if (SelectedCount() == 0) {
        bool moved = false;
        // Each axis is limited separately, and its origin moves only when the step is accepted. At
        // scrollX 0, a drag from 100 to 110 would give -10 and is refused; dragX_ stays 100, so
        // scrolling starts once the pointer is left of 100.
        if (const int x = view.scrollX + dragX_ - px; x >= 0 && x != view.scrollX) {
            view.scrollX = x, dragX_ = px;
            moved = true;
        }
        if (const int y = py + view.scrollY - dragY_; y >= -25 && y != view.scrollY) {
            view.scrollY = y, dragY_ = py;
            moved = true;
        }
        return moved;
    }
    return editable && MoveSelection(px, py);
}

// Works out where a unit element goes when pulled: sideways past half a pitch it turns about the
// end on the pointer's side, lengthwise past a full pitch it slides one step. With false, out is
// left unwritten.
bool Schematic::Turned(const Ends& e, int px, int py, Ends& out) const {
    const double hx = view.PixelX((e.x1 + e.x2) / 2.0), hy = view.PixelY((e.y1 + e.y2) / 2.0);
    // Offsets from the element's middle in whole pixels, positive to the right and upward. At
    // pitch 60, a vertical element (3,1)-(3,2) with the pointer 40 right and 10 up gives rc 40 >
    // 30 and rc2 >= 0, so it turns to (3,2)-(4,2).
    const int rc = int(px - hx), rc2 = int(hy - py);
    const int G = view.pitch, h = G / 2;
    const int x = e.x1, y = e.y1;
    if (e.x1 == e.x2 && e.y2 == e.y1 + 1) {
        if (rc > h)
            out = rc2 >= 0 ? Ends{x, y + 1, x + 1, y + 1} : Ends{x, y, x + 1, y};
        else if (rc < -h)
            out = rc2 >= 0 ? Ends{x - 1, y + 1, x, y + 1} : Ends{x - 1, y, x, y};
        else if (rc > -h && rc < h && rc2 > G)
            out = {x, y + 1, x, y + 2};
        else if (rc > -h && rc < h && rc2 < -G)
            out = {x, y - 1, x, y};
        else
            return false;
        return true;
    }
    if (e.y1 == e.y2 && e.x2 == e.x1 + 1) {
        if (rc2 > h)
            out = rc >= 0 ? Ends{x + 1, y, x + 1, y + 1} : Ends{x, y, x, y + 1};
        else if (rc2 < -h)
            out = rc >= 0 ? Ends{x + 1, y - 1, x + 1, y} : Ends{x, y - 1, x, y};
        else if (rc > G)
            out = {x + 1, y, x + 2, y};
        else if (rc < -G)
            out = {x - 1, y, x, y};
        else
            return false;
        return true;
    }
    return false;
}

bool Schematic::MoveSelection(int px, int py) {
    std::vector<std::pair<size_t, Ends>> moves;
    const int one = SingleSelected();
    const char c = one >= 0 ? Letter(text.lines[size_t(one)]) : 0;
    // The test on one comes first and keeps a -1 from being used as an index.
    const bool unit = one >= 0 && [&] {
        const Ends e = GetItemEnds(text.lines[size_t(one)]);
        return (Horizontal(e) && e.x2 == e.x1 + 1) || (Vertical(e) && e.y2 == e.y1 + 1);
    }();
    if (one < 0 || IsPointLetter(c) || c == 'M' || !unit) {
        // A rigid step by whole grid columns and rows.
        const int dx = view.Column(px) - view.Column(dragX_);
        // Positions are rounded before they are subtracted, so a drag from grid height 1.4 to 1.6
        // counts as one row.
        const int dy = view.Row(py) - view.Row(dragY_);
        if (dx == 0 && dy == 0)
            return false;
        for (size_t i = 0; i < text.lines.size(); ++i) {
            // A coupling refers to its inductors by name and has no ends to shift.
            if (!selected[i] || Letter(text.lines[i]) == 'M')
                continue;
            Ends e = GetItemEnds(text.lines[i]);
            if (e.x1 < 0 && e.x2 < 0)
                continue;
            e.x1 += dx, e.x2 += dx, e.y1 += dy, e.y2 += dy;
            moves.emplace_back(i, e);
        }
    } else {
        Ends e;
        if (Turned(GetItemEnds(text.lines[size_t(one)]), px, py, e))
            moves.emplace_back(size_t(one), e);
    }
    if (moves.empty())
        return false;
    Rewrite(moves);
    // The origin is renewed only after a step, so small movements add up until they reach one.
    dragX_ = px, dragY_ = py;
    return true;
}

void Schematic::Rewrite(const std::vector<std::pair<size_t, Ends>>& moves) {
    // One snapshot per drag, taken before its first change, lets Undo or CheckMove reverse the
    // whole drag and not just its last step.
    if (!moveSnapshotTaken_) {
        snapshot = text.lines;
        moveSnapshotTaken_ = true;
    }
    for (const auto& [i, e] : moves)
        text.lines[i] = WithEnds(text.lines[i], e);
}

void Schematic::CheckMove() {
    bool valid = true;
    for (size_t i = 0; i < text.lines.size() && valid; ++i) {
        if (!selected[i] || Letter(text.lines[i]) == 'M')
            continue;
        const Ends e = GetItemEnds(text.lines[i]);
        valid = !InvalidPlace(e);
        // Compares with every other line, selected or not. The first clash clears valid and ends
        // both loops.
        for (size_t j = 0; j < text.lines.size() && valid; ++j)
            valid = j == i || !(GetItemEnds(text.lines[j]) == e);
    }
    if (!valid) {
        Replace(std::move(snapshot));
        // A moved-from vector has no guaranteed content, and an empty snapshot is what marks that
        // there is none.
        snapshot.clear();
    }
    ClearSelection();
}

void Schematic::Centre() {
    constexpr int kNone = std::numeric_limits<int>::max();
    int xmin = kNone, ymin = kNone, xmax = -1, ymax = -1;
    for (const std::string& l : text.lines) {
        const Ends e = GetItemEnds(l);
        if (e.x1 >= 0)
            xmin = std::min(xmin, e.x1);
        if (e.y1 >= 0)
            ymin = std::min(ymin, e.y1);
        xmax = std::max(xmax, e.x2);
        ymax = std::max(ymax, e.y2);
    }
    // Without a line on the grid there is no middle to compute, and the limits still hold their
    // starting values.
    if (xmin == kNone || ymin == kNone || xmax < 0 || ymax < 0) {
        view.scrollX = view.scrollY = 0;
        return;
    }
    const double g = view.pitch, m = view.Margin();
    // Solves PixelX(middle) = width / 2 for the scroll. With pitch 60, margin 24, width 600 and
    // columns 2 to 12, this is 420 - 276 = 144, and column 7 lands on pixel 24 + 420 - 144 = 300.
    const long sx = std::lround(g * (double(xmin) + xmax) / 2 - (view.width - 2 * m) / 2);
    const long sy = std::lround(g * (double(ymin) + ymax) / 2 - (view.height - 2 * m) / 2);
    view.scrollX = int(std::max(sx, 0L));
    view.scrollY = int(std::max(sy, 0L));
}

void Schematic::SelectNext(char kind) {
    auto is = [&](size_t i) { return kind == 'X' ? IsOblique(i) : Letter(text.lines[i]) == kind; };
    const int one = SingleSelected();
    // Continues after the selected line if it is of the wanted kind, else from the top. The search
    // wraps round and reaches the starting line last, so a sole match is selected again.
    const size_t start = one >= 0 && is(size_t(one)) ? size_t(one) + 1 : 0;
    ClearSelection();
    for (size_t k = 0; k < text.lines.size(); ++k) {
        const size_t i = (start + k) % text.lines.size();
        if (is(i)) {
            selected[i] = true;
            return;
        }
    }
}

void Schematic::Sort() {
    // Plain text order, so "R 10" comes before "R 2". The flags belong to positions and would mark
    // other lines afterwards, hence the clearing.
    std::sort(text.lines.begin(), text.lines.end());
    ClearSelection();
}

} // namespace schematic
