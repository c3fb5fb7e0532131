"""Reads a circuit result file with scipy, independently of our MAT reader, and
checks its variable names, classes and shapes.

Usage: check_circuit_mat.py PATH KIND N P [NS [ROWS]]
  KIND time  : a time run of N time points and P points
  KIND freq  : a frequency run of N frequencies and P points with transient results
  KIND steady: a frequency run of N frequencies, P points and NS steady-state rows only
  KIND periodic: as steady, and repeated sources: ROWS the comma-separated row
                 counts of the blocks, one per repetition frequency
Exits with 1 and a message on the first mismatch.
"""
import sys

import numpy as np
import scipy.io as sio

FIRST = ["typ", "Svep", "f", "VIf", "fsinus", "VIsinus", "fper", "VIper", "t", "vilog",
         "Nodnamn", "TimeName"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    path, kind = sys.argv[1], sys.argv[2]
    n, p = int(sys.argv[3]), int(sys.argv[4])
    ns = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    blocks = [int(r) for r in sys.argv[6].split(",")] if len(sys.argv) > 6 else []
    found = {name: (tuple(shape), cls) for name, shape, cls in sio.whosmat(path, chars_as_strings=False)}
    names = [name for name, _, _ in sio.whosmat(path)]
    want_names = FIRST + (["VIt"] if kind == "time" else [])
    if names != want_names:
        fail(f"variables {names}, expected {want_names}")
    empty = ((0, 0), "double")
    want = {name: empty for name in want_names}
    want["typ"] = ((1, 14), "char")
    want["Svep"] = ((1, 1), "logical")
    want["vilog"] = ((p, 1), "double")
    if kind == "time":
        want["t"] = ((n, 1), "double")
        want["VIt"] = ((n, p), "double")
    else:
        if n:
            want["f"] = ((n, 1), "double")
        if kind == "freq":
            want["VIf"] = ((n, p), "double")
        if ns:
            want["fsinus"] = ((ns, 1), "double")
            want["VIsinus"] = ((ns, p), "double")
        if blocks:
            want["fper"] = ((len(blocks), 1), "double")
            want["VIper"] = ((1, len(blocks)), "cell")
    for name, (shape, cls) in want.items():
        if found[name] != (shape, cls):
            fail(f"{name}: {found[name]}, expected {(shape, cls)}")
    data = sio.loadmat(path)
    title = str(data["typ"][0])
    if title != "Kretsberäkning":
        fail(f"typ {title!r}")
    if kind == "freq" and not np.iscomplexobj(data["VIf"]):
        fail("VIf is not complex")
    if ns and not np.iscomplexobj(data["VIsinus"]):
        fail("VIsinus is not complex")
    if blocks:
        cells = data["VIper"]
        for i, rows in enumerate(blocks):
            block = cells[0, i]
            if block.shape != (rows, p) or not np.iscomplexobj(block):
                fail(f"VIper cell {i + 1}: {block.shape} {block.dtype}, expected {(rows, p)} complex")
    print("ok")


if __name__ == "__main__":
    main()
