#!/usr/bin/python3
"""High-precision J0, J1 and J0/J1 (mpmath, 40 digits) for the Bessel tests.

Prints one line per argument: Re x, Im x, Re J0, Im J0, Re J1, Im J1,
Re J0/J1, Im J0/J1 (repr). The arguments lie on both sides of every modulus
where the evaluation changes its method (8 for the former rational form,
25 for the recurrence and the expansion), on the rays the callers use (the
skin effect at −45°, the Kelvin functions at 135°) and others. Beyond
|Im x| = 700 J itself overflows a double: J0 and J1 are printed as 0 and only
the ratio is meant.
"""
import cmath
import math

import mpmath

mpmath.mp.dps = 40
args = []
for angle in (-45.0, 135.0, 0.0, 90.0, 30.0, -10.0):
    for r in (1e-7, 0.3, 2.0, 5.7, 7.9, 8.0 * (1 - 1e-9), 8.0 * (1 + 1e-9), 12.0, 20.0,
              25.0 * (1 - 1e-9), 25.0 * (1 + 1e-9), 40.0, 100.0, 400.0):
        args.append(cmath.rect(r, math.radians(angle)))
for a in (800.0, 1e4, 1e6):
    args.append(complex(a, -a))
for x in args:
    z = mpmath.mpc(x.real, x.imag)
    j0, j1 = mpmath.besselj(0, z), mpmath.besselj(1, z)
    ratio = complex(j0 / j1)
    if abs(x.imag) > 700:
        j0 = j1 = mpmath.mpc(0)
    j0, j1 = complex(j0), complex(j1)
    print(*(repr(v) for v in (x.real, x.imag, j0.real, j0.imag, j1.real, j1.imag,
                              ratio.real, ratio.imag)))
