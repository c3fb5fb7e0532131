/*
 * Carries out the editor's operations on the conductor lists and checks the geometry rules that a
 * computation must pass first. Most operations act on the marked flag inside each conductor;
 * MarkedCount is a separate copy of the count that only MarkAll(false) and MarkInside bring up to
 * date here. Conductors are addressed by list index, so sorting, merging and deleting make earlier
 * indices stale, including those in TopologyMatrix. The name functions resolve that matrix against
 * the lists as they stand when called.
 */
#include "cable/section/CrossSection.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace section {

namespace {

// Gives -1 both for no mark and for several, so a result of 0 or more means exactly one conductor
// is marked.
template <class List> int SingleMarked(const List& list) {
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].marked) {
            if (found >= 0)
                return -1;
            found = int(i);
        }
    return found;
}

// Tries numbers from 1 until a whole pass finds no match, so L1 and L3 give L2. Each match raises
// n while the candidate stays the same for the rest of the pass: two entries named L1 make L3 the
// next one tried.
template <class List> std::string NewName(const List& list, const char* letter) {
    for (int n = 1;;) {
        const std::string candidate = letter + std::to_string(n);
        bool taken = false;
        for (const auto& c : list)
            if (c.namn == candidate) {
                ++n;
                taken = true;
            }
        if (!taken)
            return candidate;
    }
}

template <class List> void RemoveMarked(List& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c.marked; }),
               list.end());
}

} // namespace

bool CrossSection::Empty() const {
    return CircList.empty() && ShieldList.empty() && HorList.empty() && VertList.empty();
}

void CrossSection::ClearLists() {
    CircList.clear();
    ShieldList.clear();
    HorList.clear();
    VertList.clear();
}

void CrossSection::ClearClipboard() {
    ClipCircList.clear();
    ClipShieldList.clear();
    ClipHorList.clear();
    ClipVertList.clear();
}

// Setting the marks to true leaves MarkedCount as it was; CountMarked gives the new number.
void CrossSection::MarkAll(bool value) {
    for (auto& c : CircList)
        c.marked = value;
    for (auto& c : ShieldList)
        c.marked = value;
    for (auto& c : HorList)
        c.marked = value;
    for (auto& c : VertList)
        c.marked = value;
    if (!value)
        MarkedCount = 0;
}

int CrossSection::CountMarked() const {
    int n = 0;
    for (const auto& c : CircList)
        n += c.marked;
    for (const auto& c : ShieldList)
        n += c.marked;
    for (const auto& c : HorList)
        n += c.marked;
    for (const auto& c : VertList)
        n += c.marked;
    return n;
}

// Shifting x and y is enough for strips too, since wh is relative to the start. Nothing inside a
// marked shield comes along, unlike in MoveMarkedCarrying.
void CrossSection::MoveMarked(double dx, double dy) {
    auto move = [&](auto& list) {
        for (auto& c : list)
            if (c.marked) {
                c.x += dx;
                c.y += dy;
            }
    };
    move(CircList);
    move(ShieldList);
    move(HorList);
    move(VertList);
}

// Averages one point per conductor, unweighted: the centre of a round one, the middle of a strip.
// A circle at (0, 0) and a horizontal strip with x = 10, y = 6, wh = 4 give (6, 3).
std::pair<double, double> CrossSection::MarkedCentre() const {
    double sx = 0, sy = 0;
    int n = 0;
    for (const auto& c : CircList)
        if (c.marked)
            sx += c.x, sy += c.y, ++n;
    for (const auto& c : ShieldList)
        if (c.marked)
            sx += c.x, sy += c.y, ++n;
    for (const auto& c : HorList)
        if (c.marked)
            sx += c.RefX(), sy += c.RefY(), ++n;
    for (const auto& c : VertList)
        if (c.marked)
            sx += c.RefX(), sy += c.RefY(), ++n;
    if (n == 0)
        return {0, 0};
    return {sx / n, sy / n};
}

int CrossSection::SingleMarkedCirc() const {
    return SingleMarked(CircList);
}
int CrossSection::SingleMarkedShield() const {
    return SingleMarked(ShieldList);
}
int CrossSection::SingleMarkedHor() const {
    return SingleMarked(HorList);
}
int CrossSection::SingleMarkedVert() const {
    return SingleMarked(VertList);
}

std::string CrossSection::NewCircName() const {
    return NewName(CircList, "L");
}
std::string CrossSection::NewShieldName() const {
    return NewName(ShieldList, "S");
}
std::string CrossSection::NewHorName() const {
    return NewName(HorList, "H");
}
std::string CrossSection::NewVertName() const {
    return NewName(VertList, "V");
}

// Strip i is absorbed by another strip: with 0 to 10 at index 0 and 8 to 15 at index 1 on the same
// y, i = 1 leaves one strip from 0 to 15. With i = 0 nothing merges, because the only other strip
// is the last one.
bool CrossSection::MergeHor(int i) {
    const int n = int(HorList.size());
    if (n < 2 || i < 0 || i >= n)
        return false;
    const double lo = HorList[i].XLo(), hi = HorList[i].XHi();
    for (int k = 0; k <= n - 2; ++k) {
        horledare& p = HorList[k];
        // The heights must be exactly equal; there is no tolerance.
        if (k == i || p.y != HorList[i].y)
            continue;
        const double g = p.XLo(), f = p.XHi();
        if (g <= hi && f >= lo) {
            // x must be set first, since the new extent is measured from it. The result has wh >=
            // 0 even if either strip ran backwards.
            p.x = std::min(g, lo);
            p.wh = std::max(hi, f) - p.x;
            p.marked = true;
            // Built before the erase, which shifts the elements after i and may leave p referring
            // to another strip.
            StatusText = "xc=" + base::FormatG(p.x + p.wh / 2, 4) +
                         ", yc=" + base::FormatG(p.y, 4) +
                         ", b=" + base::FormatG(std::fabs(p.wh), 4);
            HorList.erase(HorList.begin() + i);
            return true;
        }
    }
    return false;
}

// Works as MergeHor with the axes exchanged: 2 to 6 and 6 to 9 on the same x become y = 2, wh = 7,
// as touching ends count.
bool CrossSection::MergeVert(int i) {
    const int n = int(VertList.size());
    if (n < 2 || i < 0 || i >= n)
        return false;
    const double lo = VertList[i].YLo(), hi = VertList[i].YHi();
    for (int k = 0; k <= n - 2; ++k) {
        vertledare& p = VertList[k];
        if (k == i || p.x != VertList[i].x)
            continue;
        const double g = p.YLo(), f = p.YHi();
        if (g <= hi && f >= lo) {
            p.y = std::min(g, lo);
            p.wh = std::max(hi, f) - p.y;
            p.marked = true;
            StatusText = "xc=" + base::FormatG(p.x, 4) +
                         ", yc=" + base::FormatG(p.y + p.wh / 2, 4) +
                         ", h=" + base::FormatG(std::fabs(p.wh), 4);
            VertList.erase(VertList.begin() + i);
            return true;
        }
    }
    return false;
}

int CrossSection::MaxGroup() const {
    int g = -1;
    for (const auto& c : HorList)
        g = std::max(g, c.grupp);
    for (const auto& c : VertList)
        g = std::max(g, c.grupp);
    return g;
}

std::vector<int> CrossSection::Groups() const {
    std::vector<int> groups;
    for (const auto& c : HorList)
        if (c.grupp >= 0)
            groups.push_back(c.grupp);
    for (const auto& c : VertList)
        if (c.grupp >= 0)
            groups.push_back(c.grupp);
    // unique drops only neighbouring equals, so the sort has to come first: 2, 0, 2 becomes 0, 2.
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

// Corners and T-joints count as crossings, and an index outside its list gives false.
bool CrossSection::Crosses(int h, int v) const {
    if (h < 0 || h >= int(HorList.size()) || v < 0 || v >= int(VertList.size()))
        return false;
    const horledare& a = HorList[h];
    const vertledare& b = VertList[v];
    return a.XLo() <= b.x && b.x <= a.XHi() && b.YLo() <= a.y && a.y <= b.YHi();
}

// Ungrouped strips have the lowest grupp and move to the front of the lists, while FlatOrder still
// puts them last.
void CrossSection::SortFlatByGroup() {
    auto byGroup = [](const flatledare& a, const flatledare& b) { return a.grupp < b.grupp; };
    std::stable_sort(HorList.begin(), HorList.end(), byGroup);
    std::stable_sort(VertList.begin(), VertList.end(), byGroup);
}

void CrossSection::MarkGroup(int g) {
    // Without this, -1 would mark all the ungrouped strips as if they were one group.
    if (g < 0)
        return;
    for (auto& c : HorList)
        if (c.grupp == g)
            c.marked = true;
    for (auto& c : VertList)
        if (c.grupp == g)
            c.marked = true;
}

void CrossSection::MoveMarkedCarrying(double dx, double dy) {
    // What a marked shield carries is decided from the positions before the
    // step, and each conductor moves once even when two marked shields hold it.
    std::vector<char> circ(CircList.size()), shield(ShieldList.size());
    for (std::size_t i = 0; i < CircList.size(); ++i)
        circ[i] = CircList[i].marked;
    for (std::size_t i = 0; i < ShieldList.size(); ++i)
        shield[i] = ShieldList[i].marked;
    // Only shields that are marked themselves carry others. A carried shield passes nothing on, so
    // what it holds moves only if its own centre is also within the marked one.
    for (const skarmledare& s : ShieldList) {
        if (!s.marked)
            continue;
        for (std::size_t i = 0; i < CircList.size(); ++i)
            if (!CircList[i].marked &&
                SquaredDistance(CircList[i].x, CircList[i].y, s.x, s.y) <= s.ri * s.ri)
                circ[i] = 1;
        for (std::size_t i = 0; i < ShieldList.size(); ++i) {
            const skarmledare& o = ShieldList[i];
            // The radius test keeps an inner shield from dragging the one around it: with ri = 5
            // and ri = 20 on one centre, moving the smaller leaves the larger in place.
            if (!o.marked && o.ri < s.ri && SquaredDistance(o.x, o.y, s.x, s.y) <= s.ri * s.ri)
                shield[i] = 1;
        }
    }
    for (std::size_t i = 0; i < CircList.size(); ++i)
        if (circ[i])
            CircList[i].x += dx, CircList[i].y += dy;
    for (std::size_t i = 0; i < ShieldList.size(); ++i)
        if (shield[i])
            ShieldList[i].x += dx, ShieldList[i].y += dy;
    // Strips are never carried; they move only by their own mark.
    for (auto& c : HorList)
        if (c.marked)
            c.x += dx, c.y += dy;
    for (auto& c : VertList)
        if (c.marked)
            c.x += dx, c.y += dy;
}

// Needs x1 <= x2 and y1 <= y2, since no conductor fits a reversed rectangle.
int CrossSection::MarkInside(double x1, double y1, double x2, double y2) {
    auto in = [&](double a, double b, double c, double d) {
        return a >= x1 && b <= x2 && c >= y1 && d <= y2;
    };
    for (auto& c : CircList) {
        const double R = c.ShownRadius();
        if (in(c.x - R, c.x + R, c.y - R, c.y + R))
            c.marked = true;
    }
    for (auto& c : ShieldList) {
        // The jacket counts here whatever epsisol is, while a circular conductor counts its
        // insulation only when eps > 1.
        const double R = c.OuterRadius();
        if (in(c.x - R, c.x + R, c.y - R, c.y + R))
            c.marked = true;
    }
    for (auto& c : HorList)
        if (in(c.XLo(), c.XHi(), c.y, c.y))
            c.marked = true;
    for (auto& c : VertList)
        if (in(c.x, c.x, c.YLo(), c.YHi()))
            c.marked = true;
    // Counted afresh because conductors marked earlier keep their marks and belong to the total.
    MarkedCount = CountMarked();
    return MarkedCount;
}

void CrossSection::DeleteMarked() {
    RemoveMarked(CircList);
    RemoveMarked(ShieldList);
    RemoveMarked(HorList);
    RemoveMarked(VertList);
    // No marked conductor is left by now; the call is needed to reset MarkedCount.
    MarkAll(false);
}

// Returns at the first broken rule, so the order of the blocks decides which number the user gets
// when several are broken. Over a conducting plane everything must lie wholly above Y0; with soil
// it may lie on either side but not touch the line.
int CrossSection::CheckGeometry() const {
    const double Y0 = RefPlaneY;
    // Above or below the ground line, not straddling or touching it.
    auto straddles = [&](double bottom, double top) {
        // With Y0 = 0, both -5 to 0 and 0 to 5 are caught, one by each half of the test.
        return (top > Y0 && bottom <= Y0) || (bottom < Y0 && top >= Y0);
    };
    const std::size_t nc = CircList.size(), ns = ShieldList.size();
    for (std::size_t i = 0; i < nc; ++i)
        for (std::size_t j = i + 1; j < nc; ++j) {
            const cledare &a = CircList[i], &b = CircList[j];
            // Equality counts as broken, so touching conductors are refused. The insulation is
            // included even when eps is 1 and it isn't drawn.
            if (SquaredDistance(a.x, a.y, b.x, b.y) <=
                std::pow(a.OuterRadius() + b.OuterRadius(), 2))
                return 500;
        }
    for (const cledare& c : CircList) {
        const double R = c.OuterRadius();
        if (GroundIsSoil ? straddles(c.y - R, c.y + R) : c.y - R <= Y0)
            return GroundIsSoil ? 502 : 501;
    }
    for (const cledare& c : CircList)
        for (const skarmledare& s : ShieldList) {
            const double d2 = SquaredDistance(c.x, c.y, s.x, s.y), d = std::sqrt(d2);
            const double R = c.OuterRadius();
            // A centre within ri means the conductor must fit inside, and touching the wall is
            // allowed: ri = 10, d = 4 passes with R = 6 and gives 503 with R = 7. Any other
            // conductor must stay clear of the shield's outside.
            if (d2 <= s.ri * s.ri ? d + R > s.ri : s.OuterRadius() >= d - R)
                return 503;
        }
    for (std::size_t i = 0; i < ns; ++i)
        for (std::size_t j = i + 1; j < ns; ++j) {
            const skarmledare &a = ShieldList[i], &b = ShieldList[j];
            const double d2 = SquaredDistance(a.x, a.y, b.x, b.y), d = std::sqrt(d2);
            if (d2 > std::pow(a.OuterRadius() + b.OuterRadius(), 2))
                continue;
            // One shield must lie strictly within the other's inner radius. With a.ri = 20 and d =
            // 5, an outer radius of 14 for b passes and 15 gives 504.
            const bool nested = d + b.OuterRadius() < a.ri || d + a.OuterRadius() < b.ri;
            if (!nested)
                return 504;
        }
    for (const skarmledare& s : ShieldList) {
        const double R = s.OuterRadius();
        if (GroundIsSoil ? straddles(s.y - R, s.y + R) : s.y - R <= Y0)
            return GroundIsSoil ? 505 : 506;
    }
    for (const horledare& h : HorList) {
        // Tests against the square around the circle, not the circle itself: for R = 10 at (0, 0),
        // a strip at y = 9 starting at x = 8 is refused though it is about 12 from the centre. It
        // also refuses strips lying inside a shield. The strip's thickness plays no part.
        auto touches = [&](double x, double y, double R) {
            return h.y >= y - R && h.y <= y + R && h.XLo() <= x + R && h.XHi() >= x - R;
        };
        for (const cledare& c : CircList)
            if (touches(c.x, c.y, c.OuterRadius()))
                return 507;
        for (const skarmledare& s : ShieldList)
            if (touches(s.x, s.y, s.OuterRadius()))
                return 508;
        if (GroundIsSoil ? h.y == Y0 : h.y <= Y0)
            return GroundIsSoil ? 512 : 511;
    }
    for (const vertledare& v : VertList) {
        auto touches = [&](double x, double y, double R) {
            return v.x >= x - R && v.x <= x + R && v.YLo() <= y + R && v.YHi() >= y - R;
        };
        for (const cledare& c : CircList)
            if (touches(c.x, c.y, c.OuterRadius()))
                return 509;
        for (const skarmledare& s : ShieldList)
            if (touches(s.x, s.y, s.OuterRadius()))
                return 510;
        // Both ends are inclusive, so with soil a strip that merely ends on the ground line is
        // refused as well.
        if (GroundIsSoil ? v.YLo() <= Y0 && Y0 <= v.YHi() : v.YLo() <= Y0)
            return GroundIsSoil ? 514 : 513;
    }
    // Rule 503 has already held, so a centre within ri stands for the whole conductor. One
    // conductor inside nested shields satisfies each of them.
    for (const skarmledare& s : ShieldList) {
        bool holds = false;
        for (const cledare& c : CircList)
            holds = holds || SquaredDistance(c.x, c.y, s.x, s.y) < s.ri * s.ri;
        if (!holds)
            return 516;
    }
    return 0;
}

// Kind and index come from matrix cells, so an unknown kind or an index outside the list gives an
// empty name instead of a bad access.
std::string CrossSection::NameOf(int kind, int index) const {
    auto pick = [&](const auto& list) -> std::string {
        return index >= 0 && index < int(list.size()) ? list[index].namn : std::string();
    };
    switch (kind) {
    case kCircular:
        return pick(CircList);
    case kShield:
        return pick(ShieldList);
    case kHorizontal:
        return pick(HorList);
    case kVertical:
        return pick(VertList);
    default:
        return {};
    }
}

// Keeps one entry per row, even when the matrix is too narrow to hold kind and index, so entry r
// always belongs to row r.
std::vector<std::string> CrossSection::TopologyRowNames() const {
    std::vector<std::string> names;
    for (Eigen::Index r = 0; r < TopologyMatrix.rows(); ++r)
        names.push_back(TopologyMatrix.cols() >= 5
                            ? NameOf(int(TopologyMatrix(r, 3)), int(TopologyMatrix(r, 4)))
                            : std::string());
    return names;
}

// Rows without a kind code are left out, so positions in MemoNames can differ from matrix rows.
// Kinds 0, 3, 1 give two names here but three entries, the first empty, in TopologyRowNames.
void CrossSection::ShowTopologyNames() {
    MemoNames.clear();
    if (TopologyMatrix.cols() < 5)
        return;
    for (Eigen::Index r = 0; r < TopologyMatrix.rows(); ++r) {
        const int kind = int(TopologyMatrix(r, 3));
        if (kind == kVertical || kind == kHorizontal || kind == kShield || kind == kCircular)
            MemoNames.push_back(NameOf(kind, int(TopologyMatrix(r, 4))));
    }
}

} // namespace section
