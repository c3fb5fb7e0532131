"""Reads a result file of the simulation module with scipy, independently of
our MAT reader, and checks its variable names, classes, shapes and title.

Usage: check_result_mat.py PATH KIND N NV NI NP
  KIND time  : a time-domain run, N time points
  KIND freq  : a frequency-domain run, N frequencies, results in Vf and Ifr
  KIND zeros : the time-domain special case of zero columns, N time points
Exits with 1 and a message on the first mismatch.
"""
import sys

import numpy as np
import scipy.io as sio

ORDER_A = ["typ", "Svep", "t", "Vt", "It", "f", "Vf", "Ifr", "fsinus", "Vsinus",
           "Isinus", "fper", "Vper", "Iper", "V_DC", "I_DC", "nollber", "logIber",
           "Nodnamn", "TimeName"]
ORDER_B = ["typ", "Svep", "t", "Vt", "It", "f", "Vf", "Ifr", "fsinus", "Vsinus",
           "Isinus", "V_DC", "I_DC", "fper", "Vper", "Iper", "nollber", "logIber",
           "Nodnamn", "TimeName"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    path, kind = sys.argv[1], sys.argv[2]
    n, nv, ni, npts = (int(v) for v in sys.argv[3:7])
    found = {name: (tuple(shape), cls) for name, shape, cls in sio.whosmat(path, chars_as_strings=False)}
    names = [name for name, _, _ in sio.whosmat(path)]
    want_order = ORDER_B if kind == "zeros" else ORDER_A
    if names != want_order:
        fail(f"variables {names}, expected {want_order}")
    empty = (0, 0)
    want = {name: (empty, "double") for name in want_order}
    want["typ"] = ((1, 34), "char")  # both titles have 34 characters
    want["nollber"] = ((npts, 1), "logical")
    want["logIber"] = ((npts, 1), "logical")
    if kind in ("time", "zeros"):
        want["t"] = ((n, 1), "double")
        want["Vt"] = ((n, 1 if kind == "zeros" else nv), "double")
        want["It"] = ((n, 1 if kind == "zeros" else ni), "double")
        want["Svep"] = ((1, 1), "double") if kind == "zeros" else (empty, "double")
    else:
        want["Svep"] = ((1, 1), "double")
        want["f"] = ((n, 1), "double")
        want["Vf"] = ((n, nv), "double")
        want["Ifr"] = ((n, ni), "double")
    for name, (shape, cls) in want.items():
        if found[name] != (shape, cls):
            fail(f"{name}: {found[name]}, expected {(shape, cls)}")
    data = sio.loadmat(path)
    title = str(data["typ"][0])
    if title not in ("Result File from Simuation in YRLA", "Resultatfil från simulering i YRLA"):
        fail(f"typ {title!r}")
    if kind == "freq" and not np.iscomplexobj(data["Vf"]):
        fail("Vf is not complex")


main()
