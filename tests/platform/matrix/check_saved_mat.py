"""Checks MAT-files written by SaveMat, read by scipy: names, classes, shapes and values.

Usage:
  check_saved_mat.py PATH            the file of MatFileTest's round trip
  check_saved_mat.py PATH --updated  the reference file after MatFileTest's update

Prints the first mismatch and exits with status 1; status 0 when all agree.
"""
import sys

import numpy as np
import scipy.io as sio


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def expect(what, got, want):
    if isinstance(want, np.ndarray) or isinstance(got, np.ndarray):
        got, want = np.asarray(got), np.asarray(want)
        if got.shape != want.shape or not np.array_equal(got, want):
            fail(f"{what}: got {got!r}, expected {want!r}")
    elif got != want:
        fail(f"{what}: got {got!r}, expected {want!r}")


def text(value):
    """A char array read with chars_as_strings (the default) as one Python string."""
    return str(value[0]) if value.size else ""


def check_classes(path, expected):
    found = [(name, shape, cls) for name, shape, cls in
             sio.whosmat(path, chars_as_strings=False)]
    expect("variables", [name for name, _, _ in found], [name for name, _, _ in expected])
    for (name, shape, cls), (_, want_shape, want_cls) in zip(found, expected):
        expect(f"class of {name}", cls, want_cls)
        expect(f"shape of {name}", tuple(shape), want_shape)


def check_round_trip(path):
    check_classes(path, [
        ("typ", (1, 34), "char"),
        ("Z", (2, 2, 3), "double"),
        ("mask", (3, 1), "logical"),
        ("info", (1, 4), "cell"),
        ("rec", (1, 1), "struct"),
        ("empty", (0, 0), "double"),
        ("rows", (2, 3), "char"),
    ])
    m = sio.loadmat(path)
    expect("typ", text(m["typ"]), "Resultatfil från simulering i YRLA")

    base = np.array([[1 + 1j, 2 - 1j], [0.5j, -3]])
    z = m["Z"]
    expect("Z is complex", np.iscomplexobj(z), True)
    for k in range(3):
        expect(f"Z(:,:,{k + 1})", z[:, :, k], (k + 1) * base)

    expect("mask", m["mask"], np.array([[1], [0], [1]], dtype=np.uint8))

    info = m["info"]
    expect("info{1}", info[0, 0], np.array([[2.5]]))
    expect("info{2}", text(info[0, 1]), "Åska")
    expect("info{3} shape", info[0, 2].shape, (0, 0))
    expect("info{4}", info[0, 3], np.array([[1.0, 2.0, 3.0]]))

    rec = m["rec"]
    expect("rec fields", list(rec.dtype.names), ["name", "N", "Zc", "notes"])
    r = rec[0, 0]
    expect("rec.name", text(r["name"]), "kabel")
    expect("rec.N", r["N"], np.array([[3.0]]))
    expect("rec.Zc", r["Zc"], np.array([[50.0, 10.0], [10.0, 50.0]]))
    notes = r["notes"]
    expect("rec.notes", [text(notes[0, 0]), text(notes[0, 1])], ["a", "bc"])

    expect("empty", m["empty"].shape, (0, 0))
    rows = sio.loadmat(path, chars_as_strings=False)["rows"]
    expect("rows", ["".join(r) for r in rows], ["ab ", "cde"])


def check_updated(path):
    # "d" replaced where it stood, "added" new at the end, everything else as
    # the reference writer left it, the sparse matrix that we cannot read included.
    check_classes(path, [
        ("d", (1, 2), "double"),
        ("c", (2, 1), "double"),
        ("t", (1, 9), "char"),
        ("cell", (1, 3), "cell"),
        ("s", (1, 1), "struct"),
        ("mask", (1, 3), "logical"),
        ("i32", (2, 2), "int32"),
        ("f32", (1, 2), "single"),
        ("cube", (2, 2, 2), "double"),
        ("sp", (2, 2), "sparse"),
        ("added", (1, 4), "char"),
    ])
    m = sio.loadmat(path)
    expect("d", m["d"], np.array([[10.0, 20.0]]))
    expect("c", m["c"], np.array([[1 + 2j], [3 - 4j]]))
    expect("t", text(m["t"]), "Åska från")
    expect("i32", m["i32"], np.array([[1, -2], [3, 2147483647]], dtype=np.int32))
    expect("sp", m["sp"].toarray(), np.eye(2))
    expect("added", text(m["added"]), "över")


def main():
    path = sys.argv[1]
    if "--updated" in sys.argv[2:]:
        check_updated(path)
    else:
        check_round_trip(path)


if __name__ == "__main__":
    main()
