#pragma once
// The four conductor kinds of a cable cross-section: circular conductors,
// shields, horizontal and vertical flat strips, with their hit tests and the
// handle squares drawn around a marked one. Lengths in millimetres. No Qt.
#include "cable/section/View.h"

#include <string>
#include <vector>

namespace section {

// Kind codes of the topology matrix and the file's "Topologi" section.
enum KindCode { kVertical = -1, kHorizontal = 1, kShield = 2, kCircular = 3 };

// What a shield's file name holds until one is chosen (string 0).
inline const char* const kNotDefined = "Not defined";

struct cledare {
    double x = 0, y = 0; // centre
    double r = 0;        // radius of the metal
    double t = 0;        // insulation thickness (never negative)
    double eps = 1;      // insulation permittivity; drawn and hit only when > 1
    double my = 1, sigma = 1e8;
    bool marked = false;
    std::string namn;

    double RefX() const { return x; }
    double RefY() const { return y; }
    double OuterRadius() const { return r + t; }               // the geometry rules' radius
    double ShownRadius() const { return eps > 1 ? r + t : r; } // drawing and hit tests
    bool HitBody(const View& v, int px, int py) const;
    int HitHandle(const View& v, int px, int py) const; // 0 none, 1..4 (see RoundHandles)
    std::vector<HandleBox> Handles(const View& v) const;
};

struct skarmledare {
    double x = 0, y = 0;
    double ri = 0;                       // inner radius
    double t = 0;                        // wall
    double ti = 0;                       // jacket
    double epsfyllre = 1, epsfyllim = 0; // filling: epsfyllre − j·epsfyllim
    double epsisol = 1;                  // jacket permittivity; drawn and hit only when > 1
    double my = 1, sigma = 1e8;
    bool marked = false;
    int typ = 1;          // 1 homogeneous, 2 braided, 3 transfer-impedance file
    double diam = 0.09;   // braid wire radius, mm
    double vinkel = 27.5; // braid angle, degrees
    int antcar = 24, anttrad = 8;
    std::string namn;
    std::string ztfil = kNotDefined;

    double RefX() const { return x; }
    double RefY() const { return y; }
    double OuterRadius() const { return ri + t + ti; }
    bool HitBody(const View& v, int px, int py) const;
    int HitHandle(const View& v, int px, int py) const;
    std::vector<HandleBox> Handles(const View& v) const;
    // Screen radii of the drawing: filling, metal (at least filling + 1) and
    // jacket, from the centre's pixel.
    struct Radii {
        int hi, hm, ho;
    };
    Radii ScreenRadii(const View& v) const;
};

// A flat strip from (x, y) along +x (horizontal) or +y (vertical) by the
// signed extent wh.
struct flatledare {
    double x = 0, y = 0, wh = 0;
    double t = 0; // strip thickness
    double my = 1, sigma = 1e8;
    int grupp = -1;  // strips with one grupp >= 0 are one conductor
    int hindex = -1; // working indices of the crossing grouping; not stored
    int vindex = -1;
    bool marked = false;
    std::string namn;

    double Lo() const { return wh < 0 ? wh : 0; } // ordered extent, relative to the start
    double Hi() const { return wh < 0 ? 0 : wh; }
};

struct horledare : flatledare {
    double XLo() const { return x + Lo(); }
    double XHi() const { return x + Hi(); }
    double RefX() const { return x + wh / 2; }
    double RefY() const { return y; }
    bool HitBody(const View& v, int px, int py) const;
    int HitHandle(const View& v, int px, int py) const; // 1 at either end
    std::vector<HandleBox> Handles(const View& v) const;
};

struct vertledare : flatledare {
    double YLo() const { return y + Lo(); }
    double YHi() const { return y + Hi(); }
    double RefX() const { return x; }
    double RefY() const { return y + wh / 2; }
    bool HitBody(const View& v, int px, int py) const;
    int HitHandle(const View& v, int px, int py) const; // 2 at either end
    std::vector<HandleBox> Handles(const View& v) const;
};

inline double SquaredDistance(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The eight handle squares around a round object whose centre is at pixel
// (cx, cy) with radius R pixels, in hit-test order: sides (1), top and bottom
// (2), top-right and bottom-left (3), bottom-right and top-left (4).
std::vector<HandleBox> RoundHandles(int cx, int cy, int R);

} // namespace section
