#pragma once
// One matrix fill for every medium. The skeleton walks the unknowns (the
// wire rows side by side, the loads on the diagonal, the mirror of the wire
// block, then the junction rows and columns) and a medium's kernel gives the
// values: free space with its plane z = 0 (Fill.cpp) or the cavity
// (CavityFill.cpp). A new medium is one more FillKernel.
#include "solver/engine/FillElement.h"

#include <vector>

namespace engine::detail {

// Where a charge segment sits or a potential is tested: the centre of a wire
// segment, its mirror image (ground junction) or a wire end on a cavity wall
// (length 0: a test point only).
struct ChargeSite {
    Vec3 point;
    double length;
    double radius;
};

class FillKernel {
public:
    explicit FillKernel(const Coefficients& c) : c_(c) {}
    virtual ~FillKernel() = default;
    // Values the rows share, computed once before them.
    virtual void Prepare(int threads) { (void)threads; }
    // Row m of wire a's self block from its diagonal on, loads left out:
    // written below the diagonal (column m), and above it too unless
    // `lowerOnly` (the whole fill mirrors the wire block afterwards).
    virtual void SelfRow(int a, int m, bool lowerOnly) const = 0;
    // Row m of wire a against every later wire, written the same way.
    virtual void CrossRow(int a, int m, bool lowerOnly) const = 0;

    // Whether image charges and currents in the plane z = 0 apply.
    virtual bool Images() const { return false; }
    // Potential at p of a charge segment of unit length at q, or of its image
    // (`image`), the two points apart: a segment's potential is its length
    // times this.
    virtual Complex PointKernel(Vec3 p, Vec3 q, bool image) const = 0;
    // Whether PointKernel is exactly symmetric in p and q: the fill then
    // computes and keeps one value per pair of points.
    virtual bool Reciprocal() const { return false; }
    // Potential at p of the charge segment `source` (or its image) where p
    // lies on it. The directions of the test and source basis functions
    // matter to some media there.
    virtual Complex NearCharge(Vec3 p, Vec3 testDir, const ChargeSite& source, Vec3 sourceDir,
                               bool image) const = 0;
    // Vector-potential term of the entry test t / source s; `sImaged`:
    // whether s as source carries its image.
    virtual Complex Current(const Element& t, const Element& s, bool sImaged) const = 0;

    const Coefficients& Coeffs() const { return c_; }

protected:
    Coefficients c_;
};

// Every basis function as an element, indexed by its unknown.
std::vector<Element> AllElements();

// The whole matrix: bitwise the same whatever the thread count, since every
// cell is computed by one function of its row and column alone.
void FillWith(FillKernel& kernel, int threads);

// A wire's own block or its block against every later wire alone (each
// writes both triangles of what it covers).
void FillWireSelfWith(FillKernel& kernel, const Wire& wire);
void FillWireCrossWith(FillKernel& kernel, const Wire& wire, int a);

} // namespace engine::detail
