/*
 * Resizes and fills the nine parallel arrays that hold an equivalent's branches, so that one index
 * pair names the same branch in each. Resizing goes through one template, which copies the common
 * block and carries the last diagonal element, the earth, to the new last place. Clearing empties
 * the arrays first, since a resize alone would keep the old earth.
 */
#include "excitation/equivalent/Equivalent.h"

#include <algorithm>

namespace excitation {

namespace {

template <typename Array, typename T> void Resize(Array& a, int n, T fresh, bool moveEarth) {
    const int old = a.sizeX();
    Array b(n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            b(i, j) = i <= old && j <= old ? a(i, j) : fresh;
    if (moveEarth && old > 0 && old != n) {
        // The old earth's place becomes an ordinary new branch when it stays.
        if (old < n)
            b(old, old) = fresh;
        // Growing from 3 to 4 puts old (3, 3) at (4, 4); shrinking from 3 to 2 overwrites (2, 2)
        // with it.
        b(n, n) = a(old, old);
    }
    a = std::move(b);
}

} // namespace

void Equivalent::ResizeArrays(int n) {
    Resize(GenType, n, int(EquivalentGenerator::Trapezoid), true);
    for (d2Darray* a : {&GenP1, &GenP2, &GenP3, &GenP4, &GenP5, &ImpR, &ImpL, &ImpC})
        Resize(*a, n, 0.0, true);
}

void Equivalent::SetAllOpen() {
    const int n = Size();
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            ImpR(i, j) = -1;
            ImpL(i, j) = -1;
            ImpC(i, j) = 0;
        }
}

void Equivalent::SetAllShort() {
    const int n = Size();
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            ImpR(i, j) = ImpL(i, j) = ImpC(i, j) = 0;
}

void Equivalent::Clear() {
    GenType.resize(0, 0);
    for (d2Darray* a : {&GenP1, &GenP2, &GenP3, &GenP4, &GenP5, &ImpR, &ImpL, &ImpC})
        a->resize(0, 0);
    ResizeArrays(1);
}

} // namespace excitation
