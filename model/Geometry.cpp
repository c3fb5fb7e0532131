#include "model/Project.h"

#include <algorithm>
#include <cmath>

void senhet::setConductorCount(int n) {
    auto keep = [n](auto& array) {
        const auto old = array;
        const int m = std::min(n, old.size());
        array.resize(n);
        for (int j = 1; j <= m; ++j)
            array(j) = old(j);
    };
    // The caller keeps WireCount in step; the loads follow one per shield.
    keep(LoadR1);
    keep(LoadL1);
    keep(LoadC1);
    keep(LoadR2);
    keep(LoadL2);
    keep(LoadC2);
    keep(ConductorCodes);
}
