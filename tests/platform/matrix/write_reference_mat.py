"""Writes the reference MAT-file that MatFileTest reads back.

Usage: write_reference_mat.py PATH [--compress]

The values are written down here and again, independently, in MatFileTest.cpp.
"""
import sys

import numpy as np
import scipy.io as sio
import scipy.sparse


def main():
    path = sys.argv[1]
    compress = "--compress" in sys.argv[2:]

    cell = np.empty((1, 3), dtype=object)
    cell[0, 0] = np.array([[7.0, 8.0]])
    cell[0, 1] = "ab"
    cell[0, 2] = np.zeros((0, 0))

    variables = {
        "d": np.array([[1.5, -2.0, 3.25], [0.0, 1e-300, 6.02214076e23]]),
        "c": np.array([[1 + 2j], [3 - 4j]]),
        "t": "Åska från",
        "cell": cell,
        "s": {"a": 1.0, "name": "kabel"},
        "mask": np.array([[True, False, True]]),
        "i32": np.array([[1, -2], [3, 2147483647]], dtype=np.int32),
        "f32": np.array([[0.5, -0.25]], dtype=np.float32),
        "cube": np.arange(8.0).reshape(2, 2, 2),
        "sp": scipy.sparse.csc_matrix(np.eye(2)),
    }
    sio.savemat(path, variables, do_compression=compress)


if __name__ == "__main__":
    main()
