#!/usr/bin/python3
"""Exact per-metre impedances of a tube shield and a round wire (mpmath).

Arguments: sigma_tube a b sigma_wire a_wire f1 f2 ... (SI units). Prints one
line per frequency: f, then Re/Im of the tube's inner-surface impedance Zaa,
outer-surface impedance Zbb and transfer impedance Zab (Schelkunoff, modified
Bessel functions of the two radii), then Re/Im of the wire's internal
impedance k/(2*pi*a*sigma)*J0(ka)/J1(ka). f = 0 gives the DC limits.
"""
import sys

import mpmath

mpmath.mp.dps = 40
mu0 = 4e-7 * mpmath.pi
st, a, b, sw, aw = (mpmath.mpf(v) for v in sys.argv[1:6])
for arg in sys.argv[6:]:
    f = mpmath.mpf(arg)
    w = 2 * mpmath.pi * f
    if f == 0:
        r = 1 / (mpmath.pi * st * (b * b - a * a))
        zaa = zbb = zab = mpmath.mpc(r)
        zw = mpmath.mpc(1 / (sw * mpmath.pi * aw * aw))
    else:
        g = mpmath.sqrt(mpmath.mpc(0, w * mu0 * st))
        ga, gb = g * a, g * b
        i0a, i1a, k0a, k1a = (mpmath.besseli(0, ga), mpmath.besseli(1, ga),
                              mpmath.besselk(0, ga), mpmath.besselk(1, ga))
        i0b, i1b, k0b, k1b = (mpmath.besseli(0, gb), mpmath.besseli(1, gb),
                              mpmath.besselk(0, gb), mpmath.besselk(1, gb))
        d = i1b * k1a - i1a * k1b
        zaa = g / (2 * mpmath.pi * a * st) * (i0a * k1b + k0a * i1b) / d
        zbb = g / (2 * mpmath.pi * b * st) * (i0b * k1a + k0b * i1a) / d
        zab = 1 / (2 * mpmath.pi * a * b * st * d)
        k = mpmath.sqrt(mpmath.mpc(0, -w * mu0 * sw))
        zw = k / (2 * mpmath.pi * aw * sw) * mpmath.besselj(0, k * aw) / mpmath.besselj(1, k * aw)
    vals = [f]
    for z in (zaa, zbb, zab, zw):
        vals += [z.real, z.imag]
    print(*(repr(float(v)) for v in vals))
