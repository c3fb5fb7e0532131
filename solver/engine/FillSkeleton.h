#pragma once
// One matrix fill for every medium. The skeleton walks the unknowns (the
// wire rows side by side, the loads on the diagonal, the mirror of the wire
// block, then junction by junction) and a medium's kernel gives the values:
// free space with its plane z = 0 (Fill.cpp) or the cavity (CavityFill.cpp).
// A new medium is one more FillKernel.
#include "solver/engine/FillElement.h"

#include <vector>

namespace engine::detail {

class FillKernel {
public:
    virtual ~FillKernel() = default;
    // Values the rows share, computed once before them.
    virtual void Prepare(int threads) { (void)threads; }
    // Row m of wire a's self block from its diagonal on, loads left out:
    // written below the diagonal (column m), and above it too unless
    // `lowerOnly` (the whole fill mirrors the wire block afterwards).
    virtual void SelfRow(int a, int m, bool lowerOnly) const = 0;
    // Row m of wire a against every later wire, written the same way.
    virtual void CrossRow(int a, int m, bool lowerOnly) const = 0;
    // Junction element all[index] as test against every wire basis function
    // (its row), and as source (its column).
    virtual void JunctionRow(int index, const std::vector<Element>& all) const = 0;
    virtual void JunctionColumn(int index, const std::vector<Element>& all) const = 0;
    // Entry of the junction block: test t, source s.
    virtual Complex JunctionEntry(const Element& t, const Element& s) const = 0;
};

// Every basis function as an element, indexed by its unknown.
std::vector<Element> AllElements();

// The whole matrix: bitwise the same whatever the thread count, since every
// cell is computed by one function of its row and column alone.
void FillWith(FillKernel& kernel, int threads);

// The pieces in the driver's order, one at a time (each writes both
// triangles of what it covers).
void FillWireSelfWith(FillKernel& kernel, const Wire& wire);
void FillWireCrossWith(FillKernel& kernel, const Wire& wire, int a);
void FillJunctionRowWith(FillKernel& kernel, int j, int wireUnknowns);
void FillJunctionColumnWith(FillKernel& kernel, int j, int wireUnknowns);

} // namespace engine::detail
