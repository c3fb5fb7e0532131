"""Reads a wire-solver result file with scipy, independently of our MAT code,
and checks its variables, shapes, names and, when given, the currents.

Usage: check_mom_mat.py PATH ROWS COLS NAMES [CURRENTS]
  NAMES    the texts of Nodnamn joined by "|"
  CURRENTS the expected Ifr, rows by ";", columns by ",", each "re:im"
Exits with 1 and a message on the first mismatch.
"""
import sys

import numpy as np
import scipy.io as sio

ORDER = ["f", "Ifr", "Vf", "nollber", "logIber", "Nodnamn", "Svep", "typ", "vkod", "Ohm",
         "t", "fsinus", "Vsinus", "Isinus", "V_DC", "I_DC", "fper", "Vper", "Iper",
         "antal_noder"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    path, rows, cols, names = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    found = [name for name, _, _ in sio.whosmat(path)]
    # A stamped file has its stamp behind.
    if found[:20] != ORDER or found[20:] not in ([], ["TimeName"]):
        fail(f"variables {found}, expected {ORDER}")
    m = sio.loadmat(path)
    ifr = m["Ifr"]
    if ifr.shape != (rows, cols) or not np.iscomplexobj(ifr):
        fail(f"Ifr is {ifr.shape} {ifr.dtype}, expected {rows}x{cols} complex")
    if m["f"].shape != (rows, 1) or m["Vf"].shape != (rows, 0):
        fail(f"f {m['f'].shape}, Vf {m['Vf'].shape}")
    if m["logIber"].shape != (cols, 1) or not np.all(m["logIber"] == 1):
        fail(f"logIber {m['logIber']}")
    got = [str(x[0]) if x.size else "" for x in m["Nodnamn"][0]]
    want = names.split("|") if names else []
    if got != want:
        fail(f"Nodnamn {got}, expected {want}")
    if str(m["typ"][0]) != "MoMberäkningsresultat":
        fail(f"typ {m['typ']}")
    if len(sys.argv) > 5:
        expected = np.array([[complex(float(c.split(":")[0]), float(c.split(":")[1]))
                              for c in r.split(",")] for r in sys.argv[5].split(";")])
        if not np.allclose(ifr, expected, rtol=1e-12, atol=0):
            fail(f"Ifr {ifr}, expected {expected}")


main()
