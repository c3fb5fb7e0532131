/*
 * Edits a CrossSection in place, mostly through the marked flags on its four lists: circular
 * conductors, shields, horizontal strips and vertical strips. Aligning and distributing work on
 * reference points, so a strip is placed by its middle while its stored corner and length stay
 * consistent. Copy and Paste pass data through clipboard lists and a paste counter kept in the
 * same object. The strip commands form a chain, run in order by TidyUp: merging settles which
 * strips exist, grouping links them by list position, and renumbering closes the gaps in the group
 * numbers. Paste, DeleteAll, Ungroup and TidyUp clear the marks they find, so a selection does not
 * outlive them.
 */
#include "cable/section/Arrange.h"

#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace section {

namespace {

// Calls f(x, y, setX, setY) for each marked conductor in list order, with its
// reference point and setters that move the reference point.
template <class F> void ForMarked(CrossSection& cs, F&& f) {
    // The fixed order circular, shield, horizontal, vertical matters: DistributeCircularly walks
    // the marks twice and counts on meeting the same conductor first both times.
    for (auto& c : cs.CircList)
        if (c.marked)
            f(
                c.x, c.y, [&](double v) { c.x = v; }, [&](double v) { c.y = v; });
    for (auto& c : cs.ShieldList)
        if (c.marked)
            f(
                c.x, c.y, [&](double v) { c.x = v; }, [&](double v) { c.y = v; });
    // A strip stores one end and a length, but is handled by its middle, so the setter along the
    // strip takes off half the length: with wh = 10, a target of 25 stores x = 20. The other
    // coordinate is stored directly.
    for (auto& c : cs.HorList)
        if (c.marked)
            f(
                c.RefX(), c.RefY(), [&](double v) { c.x = v - c.wh / 2; },
                [&](double v) { c.y = v; });
    for (auto& c : cs.VertList)
        if (c.marked)
            f(
                c.RefX(), c.RefY(), [&](double v) { c.x = v; },
                [&](double v) { c.y = v - c.wh / 2; });
}

template <class List> int MarkedIn(const List& list) {
    return int(std::count_if(list.begin(), list.end(), [](const auto& c) { return c.marked; }));
}

void Align(CrossSection& cs, bool sameY) {
    double ref = 0;
    bool found = false;
    // The first marked conductor of the last kind that has a mark.
    auto first = [&](const auto& list) {
        // The return leaves only this lambda, so each later list that has a mark overwrites ref.
        // With a marked circle at y = 1 and a marked horizontal strip at y = 7, everything goes to
        // y = 7.
        for (const auto& c : list)
            if (c.marked) {
                ref = sameY ? c.RefY() : c.RefX();
                found = true;
                return;
            }
    };
    first(cs.CircList);
    first(cs.ShieldList);
    first(cs.HorList);
    first(cs.VertList);
    if (!found)
        return;
    // The reference conductor is set as well, to the value it already has. Only one coordinate is
    // written, so the other keeps its spread.
    ForMarked(cs, [&](double, double, auto setX, auto setY) {
        if (sameY)
            setY(ref);
        else
            setX(ref);
    });
}

// Sorted reference values in equal steps; for each value the first marked
// conductor of each list standing there moves.
void Distribute(CrossSection& cs, bool alongY) {
    std::vector<double> values;
    ForMarked(cs, [&](double x, double y, auto, auto) { values.push_back(alongY ? y : x); });
    const int N = int(values.size());
    // Fewer than two values have no span, and the division by N - 1 below would be by zero for a
    // single mark.
    if (N < 2)
        return;
    std::sort(values.begin(), values.end());
    // Both ends are taken from the sorted values, so they define the span and stay put. Values 0,
    // 1 and 10 give step 5, and the conductor at 1 goes to 5.
    const double lo = values.front(), step = (values.back() - lo) / (N - 1);
    // Stops before the last value, which is already at the end of the span; k = 0 gives a target
    // equal to lo and so no shift.
    for (int k = 0; k <= N - 2; ++k) {
        const double v = values[k], target = lo + k * step;
        auto moveFirst = [&](auto& list) {
            for (auto& c : list) {
                if (!c.marked)
                    continue;
                const double ref = alongY ? c.RefY() : c.RefX();
                // Exact comparison works here because v was computed by the same reference-point
                // expression from coordinates that have not moved since.
                if (ref != v)
                    continue;
                // Adding the difference rather than assigning the target keeps a strip's offset
                // between stored end and middle, so one line serves all four kinds.
                if (alongY)
                    c.y += target - ref;
                else
                    c.x += target - ref;
                return;
            }
        };
        moveFirst(cs.CircList);
        moveFirst(cs.ShieldList);
        moveFirst(cs.HorList);
        moveFirst(cs.VertList);
    }
}

template <class List>
void MergePasses(CrossSection& cs, List& list, bool (CrossSection::*merge)(int)) {
    // The length before the first pass caps the number of passes, while each pass reads the
    // current length again because merging can change it.
    const std::size_t M = list.size();
    for (std::size_t pass = 0; pass < M; ++pass) {
        cs.MarkAll(false);
        bool merged = false;
        // Runs from the end down to index 1. After a merge at a = 4 the next try is a = 2, and the
        // skipped position gets its turn in the next pass. The index is signed because a merge at
        // a = 1 takes it to -1, which must end the loop.
        for (int a = int(list.size()) - 1; a > 0;) {
            const bool m = (cs.*merge)(a);
            merged = merged || m;
            a -= m ? 2 : 1;
        }
        cs.MarkAll(false);
        if (!merged)
            break; // a pass without a merge leaves nothing for the next one
    }
}

} // namespace

EditMenuState EnableEditMenu(const CrossSection& cs) {
    const int i = MarkedIn(cs.CircList), j = MarkedIn(cs.ShieldList);
    const int k = MarkedIn(cs.HorList), l = MarkedIn(cs.VertList);
    const int n = i + j + k + l;
    EditMenuState e;
    e.moveinfront = e.moveback = j == 1 && i == 0 && k == 0 && l == 0;
    if (j == 1 && i >= 1) {
        // The shield's index is looked up only when exactly one shield is marked, so it refers to
        // a real entry.
        const skarmledare& s = cs.ShieldList[cs.SingleMarkedShield()];
        // Tests conductor centres, not their edges: with ri = 5, a conductor of radius 2 whose
        // centre is 4 away still passes. Comparing squares saves the root.
        e.Centreraledareinutiskrm1 =
            std::all_of(cs.CircList.begin(), cs.CircList.end(), [&](const cledare& c) {
                return !c.marked || SquaredDistance(c.x, c.y, s.x, s.y) <= s.ri * s.ri;
            });
    }
    e.Justerahorisontellt1 = e.Justeravertikalt1 = n > 1;
    e.Sttradie1 = i + j > 1;
    // Distribution along a line leaves the two outermost marks where they are, so it takes a third
    // one for anything to move.
    e.Frdelavgrtt1 = e.Frdelalodrtt1 = e.Frdelacirkulrt1 = n > 2;
    e.Kopiera1 = e.Sttcentrumfrmarkeradeledare1 = n > 0;
    e.Markeraalla1 = !cs.Empty();
    e.Klistrain1 = !(cs.ClipCircList.empty() && cs.ClipShieldList.empty() &&
                     cs.ClipHorList.empty() && cs.ClipVertList.empty());
    e.circular = !cs.CircList.empty();
    e.shield = !cs.ShieldList.empty();
    e.horizontal = !cs.HorList.empty();
    e.vertical = !cs.VertList.empty();
    return e;
}

void SelectAll(CrossSection& cs) {
    cs.MarkAll(true);
    cs.MarkedCount = cs.CountMarked();
}

// A name's position in the result equals the conductor's index in its list, which is the index
// MarkOne and DataText expect. Unnamed conductors therefore get a placeholder instead of being
// left out.
std::vector<std::string> PickNames(const CrossSection& cs, KindCode kind) {
    std::vector<std::string> names;
    auto add = [&](const auto& list) {
        for (const auto& c : list)
            names.push_back(c.namn.empty() ? "?" : c.namn);
    };
    switch (kind) {
    case kCircular:
        add(cs.CircList);
        break;
    case kShield:
        add(cs.ShieldList);
        break;
    case kHorizontal:
        add(cs.HorList);
        break;
    case kVertical:
        add(cs.VertList);
        break;
    }
    return names;
}

// Adds to the marks already set; clearing them first is up to the caller. An index outside the
// list changes nothing.
void MarkOne(CrossSection& cs, KindCode kind, int index) {
    auto mark = [&](auto& list) {
        if (index >= 0 && index < int(list.size()))
            list[index].marked = true;
    };
    switch (kind) {
    case kCircular:
        mark(cs.CircList);
        break;
    case kShield:
        mark(cs.ShieldList);
        break;
    case kHorizontal:
        mark(cs.HorList);
        break;
    case kVertical:
        mark(cs.VertList);
        break;
    }
}

// An index outside the list gives an empty text. Strip lengths are signed, so their absolute value
// is shown, and the position given is the strip's middle rather than its stored end.
std::string DataText(const CrossSection& cs, KindCode kind, int index) {
    auto text = [](double x, double y, const char* what, double size) {
        return "xc=" + base::FormatG(x, 4) + ", yc=" + base::FormatG(y, 4) + ", " + what + "=" +
               base::FormatG(size, 4);
    };
    auto valid = [&](const auto& list) { return index >= 0 && index < int(list.size()); };
    switch (kind) {
    case kCircular:
        if (valid(cs.CircList)) {
            const cledare& c = cs.CircList[index];
            return text(c.x, c.y, "d", 2 * c.r);
        }
        break;
    case kShield:
        if (valid(cs.ShieldList)) {
            const skarmledare& c = cs.ShieldList[index];
            return text(c.x, c.y, "d", 2 * c.ri);
        }
        break;
    case kHorizontal:
        if (valid(cs.HorList)) {
            const horledare& c = cs.HorList[index];
            return text(c.RefX(), c.RefY(), "b", std::fabs(c.wh));
        }
        break;
    case kVertical:
        if (valid(cs.VertList)) {
            const vertledare& c = cs.VertList[index];
            return text(c.RefX(), c.RefY(), "h", std::fabs(c.wh));
        }
        break;
    }
    return {};
}

// The clipboard lists are left alone, so conductors copied earlier can still be pasted afterwards.
void DeleteAll(CrossSection& cs, KindCode kind) {
    switch (kind) {
    case kCircular:
        cs.CircList.clear();
        break;
    case kShield:
        cs.ShieldList.clear();
        break;
    case kHorizontal:
        cs.HorList.clear();
        break;
    case kVertical:
        cs.VertList.clear();
        break;
    }
    cs.MarkAll(false);
}

void AlignSameY(CrossSection& cs) {
    Align(cs, true);
}
void AlignSameX(CrossSection& cs) {
    Align(cs, false);
}
void DistributeHorizontally(CrossSection& cs) {
    Distribute(cs, false);
}
void DistributeVertically(CrossSection& cs) {
    Distribute(cs, true);
}

void DistributeCircularly(CrossSection& cs) {
    const int N = cs.CountMarked();
    if (N < 1)
        return;
    // The centre and the anchor point are both read before anything moves, so every new position
    // is computed from the original layout.
    const auto centre = cs.MarkedCentre();
    double cx = centre.first, cy = centre.second;
    double ax = 0, ay = 0;
    bool first = true;
    ForMarked(cs, [&](double x, double y, auto, auto) {
        if (first)
            ax = x, ay = y, first = false;
    });
    const double step = 2 * std::numbers::pi / N;
    // With the anchor at the centre the radius would be zero and all conductors would land on one
    // point. Moving the centre by a screen distance gives a usable circle at any zoom; the negated
    // comparison also catches a distance that is not a number.
    if (!(SquaredDistance(ax, ay, cx, cy) > 0))
        cx += cs.view.PixelsToWorld(100);
    const double r = std::hypot(ax - cx, ay - cy);
    const double t0 = std::atan2(ay - cy, ax - cx);
    int m = 0;
    // The m-th conductor goes m steps round from the anchor's own angle; four marks give steps of
    // a quarter turn. The anchor, m = 0, is skipped so that rounding cannot shift it.
    ForMarked(cs, [&](double, double, auto setX, auto setY) {
        if (m > 0) {
            setX(cx + r * std::cos(t0 + m * step));
            setY(cy + r * std::sin(t0 + m * step));
        }
        ++m;
    });
}

// With nothing marked the struct's starting values come back, recognisable by smallest being
// greater than largest.
RadiusRange MarkedRadiusRange(const CrossSection& cs) {
    RadiusRange range;
    for (const cledare& c : cs.CircList)
        if (c.marked)
            range.smallest = std::min(range.smallest, c.r),
            range.largest = std::max(range.largest, c.r);
    for (const skarmledare& s : cs.ShieldList)
        if (s.marked)
            range.smallest = std::min(range.smallest, s.ri),
            range.largest = std::max(range.largest, s.ri);
    return range;
}

void SetMarkedRadius(CrossSection& cs, double radius) {
    for (cledare& c : cs.CircList)
        if (c.marked)
            c.r = radius;
    for (skarmledare& s : cs.ShieldList)
        if (s.marked)
            s.ri = radius;
}

void CentreInsideShield(CrossSection& cs) {
    const int s = cs.SingleMarkedShield();
    const int n = MarkedIn(cs.CircList);
    if (s < 0 || n == 0)
        return;
    // The mean counts each conductor centre equally, whatever its radius. All get the same shift,
    // so their mutual spacing stays: centres at x = 0 and 4 with the shield at 10 have mean 2 and
    // move by 8, to 8 and 12.
    double mx = 0, my = 0;
    for (const cledare& c : cs.CircList)
        if (c.marked)
            mx += c.x / n, my += c.y / n;
    const double dx = cs.ShieldList[s].x - mx, dy = cs.ShieldList[s].y - my;
    for (cledare& c : cs.CircList)
        if (c.marked)
            c.x += dx, c.y += dy;
}

void Copy(CrossSection& cs) {
    // Copying with nothing marked keeps the previous clipboard contents and paste count.
    if (cs.CountMarked() == 0)
        return;
    cs.ClearClipboard();
    cs.PasteCount = 0;
    // Runs parallel to CircList. Marked conductors are entered first, so the shield loop below
    // adds only those not yet taken. An unmarked shield inside a marked one is not brought along.
    std::vector<char> copied(cs.CircList.size(), 0);
    for (std::size_t i = 0; i < cs.CircList.size(); ++i)
        if (cs.CircList[i].marked) {
            cs.ClipCircList.push_back(cs.CircList[i]);
            copied[i] = 1;
        }
    for (const skarmledare& s : cs.ShieldList) {
        if (!s.marked)
            continue;
        cs.ClipShieldList.push_back(s); // braid data, kind and file name included
        // What lies inside goes along, once even when two marked shields hold it.
        for (std::size_t i = 0; i < cs.CircList.size(); ++i)
            if (!copied[i] && std::hypot(cs.CircList[i].x - s.x, cs.CircList[i].y - s.y) <= s.ri) {
                cs.ClipCircList.push_back(cs.CircList[i]);
                copied[i] = 1;
            }
    }
    for (const horledare& h : cs.HorList)
        if (h.marked) {
            // The group is cleared on the clipboard's copy only; the strip in the section keeps
            // its own.
            cs.ClipHorList.push_back(h);
            cs.ClipHorList.back().grupp = -1;
        }
    for (const vertledare& v : cs.VertList)
        if (v.marked) {
            cs.ClipVertList.push_back(v);
            cs.ClipVertList.back().grupp = -1;
        }
}

void Paste(CrossSection& cs) {
    if (cs.ClipCircList.empty() && cs.ClipShieldList.empty() && cs.ClipHorList.empty() &&
        cs.ClipVertList.empty())
        return;
    ++cs.PasteCount;
    // Subtracting two converted screen points gives the world shift for 50 pixels at the current
    // zoom, with the sign of each axis included. At 0.1 units per pixel the second paste shifts x
    // by 2 · 5 = 10 in size.
    const auto [x0, y0] = cs.ScreenToWorld(0, 0);
    const auto [x1, y1] = cs.ScreenToWorld(50, 50);
    const double dx = cs.PasteCount * (x1 - x0), dy = cs.PasteCount * (y1 - y0);
    cs.MarkAll(false);
    // The loop variable is a copy, so the clipboard keeps the original positions and the growing
    // offset comes from PasteCount alone. Each conductor is appended before the next name is asked
    // for.
    for (cledare c : cs.ClipCircList) {
        c.namn = cs.NewCircName();
        c.marked = true, c.x += dx, c.y += dy;
        cs.CircList.push_back(c);
    }
    for (skarmledare c : cs.ClipShieldList) {
        c.namn = cs.NewShieldName();
        c.marked = true, c.x += dx, c.y += dy;
        cs.ShieldList.push_back(c);
    }
    for (horledare c : cs.ClipHorList) {
        c.namn = cs.NewHorName();
        c.marked = true, c.x += dx, c.y += dy;
        // hindex and vindex are list positions that GroupCrossing reads; leftover values would tie
        // the new strip to the group of an unrelated one.
        c.grupp = c.hindex = c.vindex = -1;
        cs.HorList.push_back(c);
    }
    for (vertledare c : cs.ClipVertList) {
        c.namn = cs.NewVertName();
        c.marked = true, c.x += dx, c.y += dy;
        c.grupp = c.hindex = c.vindex = -1;
        cs.VertList.push_back(c);
    }
}

void BringToFront(CrossSection& cs) {
    for (int i = int(cs.ShieldList.size()) - 1; i >= 0; --i)
        if (cs.ShieldList[i].marked) {
            // Only the part from the marked shield to the end rotates, so the others keep their
            // relative order: A, B, C, D with B marked becomes A, C, D, B.
            std::rotate(cs.ShieldList.begin() + i, cs.ShieldList.begin() + i + 1,
                        cs.ShieldList.end());
            return;
        }
}

void MoveToBack(CrossSection& cs) {
    for (int i = int(cs.ShieldList.size()) - 1; i >= 0; --i)
        if (cs.ShieldList[i].marked) {
            // The mirror case: A, B, C, D with C marked becomes C, A, B, D, and shields after the
            // marked one do not move.
            std::rotate(cs.ShieldList.begin(), cs.ShieldList.begin() + i,
                        cs.ShieldList.begin() + i + 1);
            return;
        }
}

void MergeOverlappingHor(CrossSection& cs) {
    MergePasses(cs, cs.HorList, &CrossSection::MergeHor);
}
void MergeOverlappingVert(CrossSection& cs) {
    MergePasses(cs, cs.VertList, &CrossSection::MergeVert);
}

// Works in three stages: note for each old group which crossing strip it should follow, number the
// connected sets afresh, then hand those numbers to the followers. The notes are list positions,
// so neither strip list may be reordered or resized in between.
void GroupCrossing(CrossSection& cs) {
    cs.MarkAll(false);
    auto& H = cs.HorList;
    auto& V = cs.VertList;
    const int nh = int(H.size()), nv = int(V.size());
    for (int i = 0; i < nh; ++i)
        for (int j = 0; j < nv; ++j) {
            if (!cs.Crosses(i, j))
                continue;
            H[i].marked = V[j].marked = true;
            // Members of the old groups follow the crossing strip they belonged to.
            auto follow = [&](int g, auto setIndex) {
                // Ungrouped strips all share -1; without this exit, one ungrouped crossing strip
                // would pull in every other ungrouped strip.
                if (g == -1)
                    return;
                for (auto& c : H)
                    if (c.grupp == g)
                        c.marked = true, setIndex(c);
                for (auto& c : V)
                    if (c.grupp == g)
                        c.marked = true, setIndex(c);
            };
            // Both calls must come before the two groups are cleared, since members are found by
            // the old number. Once cleared, later crossings of the same strip skip this step.
            follow(H[i].grupp, [&](flatledare& c) { c.hindex = i; });
            follow(V[j].grupp, [&](flatledare& c) { c.vindex = j; });
            H[i].grupp = V[j].grupp = -1;
        }
    // Connected sets of crossing strips: horizontals 0..nh-1, verticals nh....
    std::vector<int> parent(nh + nv);
    std::iota(parent.begin(), parent.end(), 0);
    // Follows parents up to the set's root, shortening the path on the way so that later lookups
    // are quicker.
    auto find = [&](int a) {
        while (parent[a] != a)
            a = parent[a] = parent[parent[a]];
        return a;
    };
    std::vector<char> crossing(nh + nv, 0);
    for (int i = 0; i < nh; ++i)
        for (int j = 0; j < nv; ++j)
            if (cs.Crosses(i, j)) {
                // Verticals are offset by nh, so any horizontal has a lower index than any
                // vertical. As a crossing set holds at least one horizontal, its root is below nh,
                // which keeps the lookups in number within range.
                crossing[i] = crossing[nh + j] = 1;
                const int a = find(i), b = find(nh + j);
                // The root is the set's lowest horizontal.
                if (a < b)
                    parent[b] = a;
                else if (b < a)
                    parent[a] = b;
            }
    // Sets numbered one after the other by their lowest horizontal strip, so
    // that saving again (strips sorted by group) gives the same numbers.
    const int g0 = std::max(cs.MaxGroup() + 1, 1);
    // Example with three horizontals and two verticals, where strip 0 crosses vertical 1 and strip
    // 2 crosses vertical 0: the roots are 0 and 2, so the first pair gets g0 and the second g0 +
    // 1. Horizontal 1 crosses nothing and gets no number here.
    std::vector<int> number(nh, -1);
    int next = g0;
    for (int i = 0; i < nh; ++i)
        if (crossing[i] && find(i) == i)
            number[i] = next++;
    for (int i = 0; i < nh; ++i)
        if (crossing[i])
            H[i].grupp = number[find(i)];
    for (int j = 0; j < nv; ++j)
        if (crossing[nh + j])
            V[j].grupp = number[find(nh + j)];
    // Runs after the crossing strips have their numbers, because followers read them from there.
    // When both positions are set, the vertical one is applied last and decides. Both are reset to
    // -1 so that the next run starts without old links.
    auto settle = [&](auto& list) {
        for (auto& c : list) {
            if (c.hindex >= 0 && c.hindex < nh)
                c.grupp = H[c.hindex].grupp;
            c.hindex = -1;
            if (c.vindex >= 0 && c.vindex < nv)
                c.grupp = V[c.vindex].grupp;
            c.vindex = -1;
        }
    };
    settle(H);
    settle(V);
}

void GroupMarked(CrossSection& cs) {
    // Starts from an unused number, which any group among the marked strips undercuts. Marked
    // strips with groups -1, 4 and 2 all become 2, joining the unmarked members of 2, while
    // unmarked members of 4 stay in 4.
    int g = std::max(cs.MaxGroup() + 1, 1);
    for (const auto& c : cs.HorList)
        if (c.marked && c.grupp >= 0)
            g = std::min(g, c.grupp);
    for (const auto& c : cs.VertList)
        if (c.marked && c.grupp >= 0)
            g = std::min(g, c.grupp);
    for (auto& c : cs.HorList)
        if (c.marked)
            c.grupp = g;
    for (auto& c : cs.VertList)
        if (c.marked)
            c.grupp = g;
}

void Ungroup(CrossSection& cs) {
    cs.MarkAll(false);
    for (auto& c : cs.HorList)
        c.grupp = -1;
    for (auto& c : cs.VertList)
        c.grupp = -1;
}

void RenumberGroups(CrossSection& cs) {
    // Taken once before any change, so rewriting the strips does not disturb the mapping. The
    // binary search needs this list in ascending order: with 2, 5 and 9 in use, 5 is at position 1
    // and becomes 2.
    const std::vector<int> used = cs.Groups();
    auto dense = [&](auto& list) {
        for (auto& c : list)
            if (c.grupp >= 0)
                c.grupp =
                    int(std::lower_bound(used.begin(), used.end(), c.grupp) - used.begin()) + 1;
    };
    dense(cs.HorList);
    dense(cs.VertList);
}

// The order matters: grouping stores list positions, so merging must be finished, and renumbering
// must follow grouping to bring its high numbers down. With a crossing set in group 1 and an
// untouched group 2, the set is renumbered 3, then 2 and 3 become 1 and 2; a further run gives the
// same result. The final unmark removes the marks that grouping leaves.
void TidyUp(CrossSection& cs) {
    cs.MarkAll(false);
    MergeOverlappingHor(cs);
    MergeOverlappingVert(cs);
    GroupCrossing(cs);
    RenumberGroups(cs);
    cs.MarkAll(false);
}

} // namespace section
