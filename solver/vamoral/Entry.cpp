// The library's one exported function, C calling convention.
#include "solver/vamoral/CavityGreens.h"

#include <cmath>

extern "C" __attribute__((visibility("default"))) int
DYADICVAMORAL(double* lx, double* ly, double* lz, double* kr, double* ki, double* convergence,
              double* tolerance, double* ox, double* oy, double* oz, double* sx, double* sy,
              double* sz, double* gxxr, double* gxxi, double* gyyr, double* gyyi, double* gzzr,
              double* gzzi, double* gphir, double* gphii) {
    vamoral::CavityQuery q;
    // A negative first size marks the driver's test call; it sums the same.
    q.lx = std::abs(*lx);
    q.ly = *ly;
    q.lz = *lz;
    q.k = vamoral::Complex(*kr, *ki);
    q.tolerance = *tolerance;
    q.observation = {*ox, *oy, *oz};
    q.source = {*sx, *sy, *sz};
    const vamoral::CavityValues v = vamoral::CavityGreens(q);
    *gxxr = v.gxx.real();
    *gxxi = v.gxx.imag();
    *gyyr = v.gyy.real();
    *gyyi = v.gyy.imag();
    *gzzr = v.gzz.real();
    *gzzi = v.gzz.imag();
    *gphir = v.gphi.real();
    *gphii = v.gphi.imag();
    *convergence = v.shells;
    return 0;
}
