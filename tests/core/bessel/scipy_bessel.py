#!/usr/bin/python3
"""Reference values of J0 and J1 from scipy for the Bessel tests.

Prints one line per argument: Re x, Im x, Re J0, Im J0, Re J1, Im J1 (repr,
so the values read back exactly). The arguments: the real axis, the rays of
the skin effect (−45°) and of the Kelvin functions (135°), the imaginary axis
and a spread of other complex points, inside and outside |x| = 8.
"""
import cmath

import numpy as np
from scipy import special

args = []
for r in np.linspace(0.0, 40.0, 161):
    args.append(complex(r, 0.0))
for angle in (-45.0, 135.0, 90.0, -90.0, 30.0, -150.0, 60.0):
    for r in np.linspace(0.25, 30.0, 120):
        args.append(cmath.rect(r, np.radians(angle)))
for x in args:
    j0 = complex(special.jv(0, x))
    j1 = complex(special.jv(1, x))
    print(repr(x.real), repr(x.imag), repr(j0.real), repr(j0.imag), repr(j1.real), repr(j1.imag))
