"""Reads an equivalent file with scipy, independently of our MAT reader, and
checks its ten variables: names, order, classes, shapes, title and info, and
the first page of Z.

Usage: check_equivalent_mat.py PATH NP NZ NF FMAX TYP Z11 Z12 Z21 Z22 ...
(Z entries row by row, real). Exits with 1 and a message on the first mismatch.
"""
import sys

import numpy as np
import scipy.io as sio

ORDER = ["U0", "nollber", "Z", "nP", "nf", "fmax", "typ", "txt", "Nodnamn", "info"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    path = sys.argv[1]
    n_p, n_z, n_f = (int(v) for v in sys.argv[2:5])
    fmax, typ = float(sys.argv[5]), sys.argv[6]
    z1 = np.array([float(v) for v in sys.argv[7:]]).reshape(n_z, n_z)
    names = [name for name, _, _ in sio.whosmat(path)]
    if names != ORDER:
        fail(f"variables {names}, expected {ORDER}")
    found = {name: (tuple(shape), cls)
             for name, shape, cls in sio.whosmat(path, chars_as_strings=False)}
    want = {
        "U0": ((n_f, n_z), "double"),
        "nollber": ((n_p, 1), "logical"),
        "Z": ((n_z, n_z, n_f) if n_f > 1 else (n_z, n_z), "double"),
        "nP": ((1, 1), "double"),
        "nf": ((1, 1), "double"),
        "fmax": ((1, 1), "double"),
        "typ": ((1, len(typ)), "char"),
        "txt": ((1, 1), "cell"),
        "Nodnamn": ((1, 1), "cell"),
        "info": ((1, 2), "cell"),
    }
    for name, w in want.items():
        if found[name] != w:
            fail(f"{name}: {found[name]}, expected {w}")
    m = sio.loadmat(path)
    if m["typ"][0] != typ:
        fail(f"typ {m['typ'][0]!r}")
    if m["nP"][0, 0] != n_p or m["nf"][0, 0] != n_f or m["fmax"][0, 0] != fmax:
        fail("nP, nf or fmax")
    info = m["info"][0]
    if info[0][0] != typ or list(info[1][0]) != [n_f, n_p]:
        fail(f"info {info}")
    page = m["Z"][:, :, 0] if n_f > 1 else m["Z"]
    if not np.allclose(page, z1, rtol=1e-9, atol=1e-9):
        fail(f"Z page 1 {page}")


main()
