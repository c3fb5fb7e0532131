#include "common/Arrays.h"

#include <algorithm>

void i3Darray::zeroZlayer(int k) {
    if (k < 1 || k > sizeZ())
        ThrowSize("zeroZlayer");
    const size_t layer = size_t(sizeX()) * size_t(sizeY());
    std::fill_n(store_.begin() + std::ptrdiff_t(layer * size_t(k - 1)), layer, 0);
}

void i3Darray::addZlayer() {
    const std::array<int, 3> grown{sizeX(), sizeY(), sizeZ() + 1};
    if (CheckedCount(grown) < 0)
        ThrowSize("addZlayer");
    // Layers come last in the index formula, so old elements keep their place.
    store_.resize(store_.size() + size_t(sizeX()) * size_t(sizeY()), 0);
    dims_ = grown;
}
