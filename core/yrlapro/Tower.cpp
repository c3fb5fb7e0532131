// Lattice towers: the tower file and the partial inductances of its sections.
#include "core/yrlapro/Tower.h"

#include "core/yrlapro/LineModels.h"
#include "core/yrlapro/Network.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Numerics.h"

#include <Eigen/Geometry>

#include <cmath>
#include <optional>
#include <string_view>

namespace yrlapro {

namespace {

using Eigen::Vector3d;

// The items of a tower file, read line by line.
class TowerText {
public:
    TowerText(const std::string& text, const std::string& name)
        : lines_(base::SplitLines(text)), name_(name) {}

    // The value of an item: the first line that is neither blank nor a comment.
    std::vector<double> Value(const std::string& item, size_t count) {
        // The blank test comes first, so the `[0]` after it only sees a line with at least one
        // character. A comment needs its star in the first column; behind a blank, the star
        // reaches Numbers and fails as no number.
        while (pos_ < lines_.size() &&
               (base::TrimBlanks(lines_[pos_]).empty() || lines_[pos_][0] == '*'))
            ++pos_;
        if (pos_ >= lines_.size())
            Fail("Tower file " + name_ + ": " + item + " is missing at the end of the file");
        return Numbers(item, count);
    }

    // A further row of a list: the next line that is not blank, no comment.
    std::vector<double> Row(const std::string& item, size_t count) {
        // Unlike Value, this stops at a comment line: a star before the announced count of rows is
        // reached means the list is too short. Nothing has been consumed at that point, so the
        // message adds one to `pos_` to name the line.
        while (pos_ < lines_.size() && base::TrimBlanks(lines_[pos_]).empty())
            ++pos_;
        if (pos_ >= lines_.size() || lines_[pos_][0] == '*')
            Fail("Tower file " + name_ + ", line " + std::to_string(pos_ + 1) + ": " + item +
                 " is missing");
        return Numbers(item, count);
    }

    // The test against floor also turns away NaN, and the range is checked before the cast, so the
    // conversion to int cannot overflow.
    int Whole(const std::string& item, int lo, int hi) {
        const double v = Value(item, 1)[0];
        if (v != std::floor(v) || v < lo || v > hi)
            Bad(item + " must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi));
        return int(v);
    }

    // `pos_` is a zero-based index already moved past the line last read, which makes it that
    // line's one-based number. Call this only after Value, Row or Numbers has taken the line
    // complained about.
    [[noreturn]] void Bad(const std::string& what) const {
        Fail("Tower file " + name_ + ", line " + std::to_string(pos_) + ": " + what);
    }

private:
    std::vector<double> Numbers(const std::string& item, size_t count) {
        // Advancing before parsing is what gives Bad the right line number. The view stays valid
        // because `lines_` is not changed after construction.
        const std::string_view line = lines_[pos_++];
        std::vector<double> v;
        // Every field must parse, including those beyond the needed count, so a remark behind the
        // numbers is an error. Surplus numbers are returned, and the callers here ignore them.
        for (std::string_view field : base::SplitFields(line)) {
            const std::optional<double> x = base::ParseDouble(field);
            if (!x)
                Bad(item + ": \"" + std::string(field) + "\" is no number");
            v.push_back(*x);
        }
        if (v.size() < count)
            Bad(item + " needs " + std::to_string(count) + " number" + (count > 1 ? "s" : "") +
                ", the line has " + std::to_string(v.size()));
        return v;
    }

    std::vector<std::string> lines_;
    std::string name_;
    // Index of the next unread line; it only moves forward, so items must be asked for in file
    // order.
    size_t pos_ = 0;
};

// A conductor's position in plan and its radius; the heights come from the section it stands in.
struct Place {
    double x, y, r;
};

// One section as read, before its geometry is built. `panel` is the height of one full turn of the
// diagonals, `drop` the part of it from the upper layer down to the turned one.
struct SectionData {
    double height, diagRadius, panel, drop;
    std::vector<Place> legs, others, cables;
};

// Comments may stand before the first row but not between rows, hence Value for row one and Row
// for the rest. With n = 0 no line is consumed, so a count of zero is followed directly by the
// next item.
std::vector<Place> Places(TowerText& in, const std::string& item, int n) {
    std::vector<Place> p;
    for (int i = 0; i < n; ++i) {
        const std::string row = item + ", row " + std::to_string(i + 1);
        const std::vector<double> v = i == 0 ? in.Value(row, 3) : in.Row(row, 3);
        if (!(v[2] > 0))
            in.Bad(row + ": the radius must be positive");
        p.push_back({v[0], v[1], v[2]});
    }
    return p;
}

// Written as !(v > 0) so that NaN is refused along with zero and negative values.
double Positive(TowerText& in, const std::string& item) {
    const double v = in.Value(item, 1)[0];
    if (!(v > 0))
        in.Bad(item + " must be positive");
    return v;
}

// The order of the reads is the file format: moving one shifts every later item. `legs` is 0
// before the first section and then carries its leg count, which later sections must match because
// the conductor numbering is shared by the whole tower.
SectionData ReadSection(TowerText& in, int i, int& legs) {
    const std::string sec = "section " + std::to_string(i) + ": ";
    SectionData d;
    d.height = Positive(in, sec + "the section height");
    const int n = in.Whole(sec + "the number of legs", 3, 4);
    if (legs != 0 && n != legs)
        in.Bad(sec + "the number of legs differs from the first section's");
    legs = n;
    d.diagRadius = Positive(in, sec + "the radius of the diagonals");
    d.legs = Places(in, sec + "the legs", n);
    const std::vector<double> panel = in.Value(sec + "the panel", 2);
    d.panel = panel[0];
    d.drop = panel[1];
    // A drop of 0 or of the full panel is allowed; one of the two diagonal segments in each panel
    // is then horizontal.
    if (!(d.panel > 0) || !(d.drop >= 0 && d.drop <= d.panel))
        in.Bad(sec + "the panel needs a positive height and a drop from 0 to that height");
    const int na = in.Whole(sec + "the number of other conductors", 0, kMaxTowerConductors);
    d.others = Places(in, sec + "the other conductors", na);
    const int nk = in.Whole(sec + "the number of cables", 0, kMaxTowerConductors);
    d.cables = Places(in, sec + "the cables", nk);
    return d;
}

// Straight vertical conductors at the places, padded to `count` with absent ones.
void Straight(std::vector<TowerConductor>& out, const std::vector<Place>& p, size_t count,
              double top, double bottom) {
    // Padding keeps a conductor's index the same in every section. An absent one gets a dummy
    // position and radius, and `present` tells TowerInductances to skip it.
    for (size_t i = 0; i < count; ++i) {
        TowerConductor c;
        const Place q = i < p.size() ? p[i] : Place{0, 0, 1};
        c.points = {Vector3d(q.x, q.y, top), Vector3d(q.x, q.y, bottom)};
        c.radius = q.r;
        c.present = i < p.size();
        out.push_back(std::move(c));
    }
}

} // namespace

// Works in two passes: all sections are read first, because the padding needs the largest counts
// of other conductors and cables in any section; then the geometry is built from the top down.
Tower TowerFromText(const std::string& text, const std::string& name) {
    TowerText in(text, name);
    Tower t;
    t.masthojd = Positive(in, "the tower height");
    const int S = in.Whole("the number of sections", 1, kMaxTowerSegments);
    std::vector<SectionData> data;
    int legs = 0, segments = 0;
    for (int i = 1; i <= S; ++i) {
        data.push_back(ReadSection(in, i, legs));
        SectionData& d = data.back();
        t.Na = std::max(t.Na, int(d.others.size()));
        t.Nk = std::max(t.Nk, int(d.cables.size()));
        // Two diagonal segments per panel, rounded to a whole number. Height 12 with panel 4 gives
        // 6 segments, thus three panels.
        const double m = std::round(2 * d.height / d.panel);
        if (m < 2)
            Fail("Tower file " + name + ": section " + std::to_string(i) +
                 " is lower than one panel: nothing of it is built");
        // Compared as a double against the remaining room, before the cast, so a huge ratio of
        // height to panel cannot overflow int. The running total limits the whole tower, not one
        // section.
        if (m > kMaxTowerSegments - segments)
            Fail("Tower file " + name + ": the tower has more than " +
                 std::to_string(kMaxTowerSegments) + " diagonal segments");
        segments += int(m);
    }
    t.Nb = legs;
    // The product is formed in double so that it cannot overflow int before the comparison.
    if (double(t.N()) * S > 100.0 * kMaxTowerConductors)
        Fail("Tower file " + name + ": " + std::to_string(S) + " sections of " +
             std::to_string(t.N()) + " conductors are more than a tower may hold");
    // Sections are stacked downwards from the tower height in file order, each starting where the
    // one before it ended. The step is the built height, a whole number of panels, not the height
    // in the file.
    double z = t.masthojd;
    for (const SectionData& d : data) {
        TowerSection s;
        s.m = int(std::round(2 * d.height / d.panel));
        const int P = s.m / 2;
        s.built = P * d.panel;
        const double top = z, bottom = z - s.built;
        // The small tolerance, relative to the tower height, lets a tower that ends at ground
        // level pass despite rounding in the repeated subtraction.
        if (bottom < -1e-9 * t.masthojd)
            Fail("Tower file " + name + ": the sections reach below the ground, " +
                 base::FormatShortest(-bottom) + " m under the tower's foot");
        // Diagonal k runs between leg k and the leg before it: B at the top of
        // each panel, the turned layer U a drop lower, B again at the bottom.
        const int n = int(d.legs.size());
        // With four legs, diagonal 0 runs between legs 0 and 3. For top 20, panel 4 and drop 1.5
        // its points lie at 20 on leg 0, 18.5 on leg 3, 16 on leg 0, and so on.
        for (int k = 0; k < n; ++k) {
            TowerConductor c;
            c.radius = d.diagRadius;
            const Place& b = d.legs[size_t(k)];
            const Place& u = d.legs[size_t((k + n - 1) % n)];
            double zz = top;
            for (int p = 0; p < P; ++p) {
                c.points.emplace_back(b.x, b.y, zz);
                zz -= d.drop;
                c.points.emplace_back(u.x, u.y, zz);
                zz -= d.panel - d.drop;
            }
            // Uses `bottom` rather than the accumulated `zz`, so the diagonal ends at exactly the
            // same height as the straight conductors.
            c.points.emplace_back(b.x, b.y, bottom);
            s.conductors.push_back(std::move(c));
        }
        // The order diagonals, legs, others, cables is relied on by TowerInductances, which takes
        // the first `Nb` as diagonals, and by ExpandTowers, which computes where the cables begin.
        Straight(s.conductors, d.legs, d.legs.size(), top, bottom);
        Straight(s.conductors, d.others, size_t(t.Na), top, bottom);
        Straight(s.conductors, d.cables, size_t(t.Nk), top, bottom);
        t.sections.push_back(std::move(s));
        z = bottom;
    }
    return t;
}

Tower lasTorndata(const std::filesystem::path& filnamn) {
    std::string text, error;
    if (!base::ReadFile(filnamn, text, error))
        Fail("Tower file " + filnamn.string() + " cannot be read: " + error);
    return TowerFromText(text, filnamn.string());
}

namespace {

// Σ over the row conductor's segments and `d` midpoints each of
// λ/d·(c·F − c′·F′) against the straight column segment A→B, F the exact
// integral of 1/distance along it, F′ that along its ground image.
double SegmentIntegral(const TowerConductor& row, const Vector3d& A, const Vector3d& B, int d) {
    // Zero-length segments, of the column here and of the row below, contribute nothing and must
    // be left out before their direction is formed by division.
    const double lk = (B - A).norm();
    if (lk == 0)
        return 0;
    const Vector3d t = (B - A) / lk;
    // The ground is the plane z = 0: the image has the heights and the vertical direction
    // mirrored.
    const Vector3d Ai(A.x(), A.y(), -A.z()), ti(t.x(), t.y(), -t.z());
    const double r = row.radius;
    double sum = 0;
    for (size_t j = 0; j + 1 < row.points.size(); ++j) {
        const Vector3d S = row.points[j], E = row.points[j + 1];
        const double lam = (E - S).norm();
        if (lam == 0)
            continue;
        const Vector3d u = (E - S) / lam;
        const double c = u.dot(t), ci = u.dot(ti);
        double part = 0;
        for (int q = 1; q <= d; ++q) {
            // Midpoints of d equal parts: for d = 2 they lie at 0.25 and 0.75 of the segment.
            const Vector3d p = S + (q - 0.5) / d * (E - S);
            const double la = (A - p).dot(t);
            // A conductor against itself, or against one on the same axis, has distance 0; the
            // row's radius then stands in and keeps the division below finite.
            const double rho = std::max((p - A).cross(t).norm(), r);
            double rhoi = (p - Ai).cross(ti).norm();
            // Here the radius is added instead of taken as a lower bound: 0.004 with radius 0.01
            // becomes 0.014. A vertical conductor lies on the axis of its own image, so this case
            // is common.
            if (rhoi < r)
                rhoi += r;
            const double lai = (Ai - p).dot(ti);
            // asinh differences: ln((l + √(l² + ρ²))) without its cancellation.
            const double F = std::asinh((la + lk) / rho) - std::asinh(la / rho);
            const double Fi = std::asinh((lai + lk) / rhoi) - std::asinh(lai / rhoi);
            part += c * F - ci * Fi;
        }
        sum += lam / d * part;
    }
    return sum;
}

} // namespace

// Gives one matrix per section, in section order. Columns are integrated exactly and rows by
// midpoints, so entries (i, k) and (k, i) need not agree to the last digit.
std::vector<Eigen::MatrixXd> TowerInductances(const Tower& t, int points) {
    const int N = t.N();
    std::vector<Eigen::MatrixXd> L;
    for (const TowerSection& s : t.sections) {
        Eigen::MatrixXd Ls = Eigen::MatrixXd::Zero(N, N);
        for (int k = 0; k < N; ++k) {
            const TowerConductor& col = s.conductors[size_t(k)];
            if (!col.present) {
                // A 1 on the diagonal with zeros elsewhere keeps an absent conductor from making
                // the matrix singular.
                Ls(k, k) = 1;
                continue;
            }
            // Straight distance between the end points. A diagonal starts and ends on the same
            // leg, so its inductance is per metre of section height, not per metre of its zigzag
            // path.
            const double length = (col.points.back() - col.points.front()).norm();
            // Against a diagonal, `points` per row segment and column segment;
            // against a straight conductor, `points`·m along each row segment.
            const int d = k < t.Nb ? points : points * s.m;
            for (int i = 0; i < N; ++i) {
                const TowerConductor& row = s.conductors[size_t(i)];
                if (!row.present)
                    continue;
                double I = 0;
                for (size_t g = 0; g + 1 < col.points.size(); ++g)
                    I += SegmentIntegral(row, col.points[g], col.points[g + 1], d);
                // The factor 1e-7 is µ0/4π in SI units, which makes the result H/m.
                Ls(i, k) = 1e-7 * I / length;
            }
        }
        L.push_back(std::move(Ls));
    }
    return L;
}

TowerModel Torndata2L(const std::filesystem::path& filnamn) {
    TowerModel m;
    m.mast = lasTorndata(filnamn);
    m.L = TowerInductances(m.mast);
    return m;
}

// Replaces each tower cable by a chain of line cables, one per section, joined by newly numbered
// nodes. The towers are handled one after another because each takes its node numbers from
// `s.nnodnr`.
void ExpandTowers(RunState& s, const std::vector<TowerCable>& towers) {
    for (const TowerCable& tc : towers) {
        // The node list is the reference `Zon`, then K upper ends, then K lower ends. `at` throws
        // on an empty list before `size() - 1` could wrap around.
        const Node Zon = tc.nodes.at(0);
        const size_t K = (tc.nodes.size() - 1) / 2;
        const std::filesystem::path file = s.Resolve(tc.file);
        const TowerModel model = Torndata2L(file);
        const Tower& t = model.mast;
        if (int(K) != t.Nk)
            Fail(SvEn(s.sveng,
                      "Kabel " + tc.name + ": tornfilen " + file.string() + " har " +
                          std::to_string(t.Nk) + " kablar, noderaden " + std::to_string(K),
                      "Cable " + tc.name + ": the tower file " + file.string() + " holds " +
                          std::to_string(t.Nk) + " cables, the node line " +
                          std::to_string(K)));
        // With K = 2, M = 3 and `nnodnr` at 50, the first joint gets nodes 50 and 51, the second
        // 52 and 53.
        const size_t M = t.sections.size();
        // Nodes between section j and j + 1: column j of a K × (M − 1) table.
        auto inner = [&](size_t j, size_t k) { return Node(s.nnodnr + Node(j * K + k)); };
        // Skips the diagonals and the legs, `Nb` of each, and the other conductors: four legs and
        // one other conductor put the first cable at index 9.
        const Eigen::Index c0 = 2 * t.Nb + t.Na;
        for (size_t j = 0; j < M; ++j) {
            // Every cable runs the tower's whole height: a section without it
            // would put a placeholder's 1 H/m into the line.
            for (size_t k = 0; k < K; ++k)
                if (!t.sections[j].conductors[size_t(c0) + k].present)
                    Fail(SvEn(s.sveng,
                              "Kabel " + tc.name + ": tornfilen " + file.string() +
                                  " saknar kabel " + std::to_string(k + 1) + " i sektion " +
                                  std::to_string(j + 1),
                              "Cable " + tc.name + ": the tower file " + file.string() +
                                  " has no cable " + std::to_string(k + 1) + " in section " +
                                  std::to_string(j + 1)));
            // Only the cables' own block is used. C follows from it so that L·C is `kInvC2` times
            // the identity, which gives all modes of the section the same speed.
            const Eigen::MatrixXd L = model.L[j].block(c0, c0, Eigen::Index(K), Eigen::Index(K));
            const Eigen::MatrixXd C = matrix::inverse(L) * kInvC2;
            kabeldata rec;
            rec.name = tc.name + " " + std::to_string(j + 1);
            rec.length = t.sections[j].built;
            rec.zon = Zon;
            std::vector<NodePair> ends(K);
            for (size_t k = 0; k < K; ++k) {
                const Node a = j == 0 ? tc.nodes[1 + k] : inner(j - 1, k);
                const Node b = j + 1 == M ? tc.nodes[1 + K + k] : inner(j, k);
                ends[k] = {a, b};
            }
            // All upper ends come first, then all lower ends, as PrepareLines expects when it
            // splits `tradnr` into halves; `kabelnoder` takes the same ends as pairs.
            for (const NodePair& p : ends)
                rec.tradnr.push_back(p[0]);
            for (const NodePair& p : ends)
                rec.tradnr.push_back(p[1]);
            s.kabelnoder.insert(s.kabelnoder.end(), ends.begin(), ends.end());
            s.cables.push_back(std::move(rec));
            s.tempKabelstrct.push_back(tK::FromLC(L, C));
        }
        // Advanced only after the section loop: `inner` reads `nnodnr` at each call, so moving it
        // earlier would give the two sides of a joint different nodes. A single section adds none.
        s.nnodnr += Node(K * (M - 1));
    }
}

} // namespace yrlapro
