#pragma once
// The CISPR 25 set-up of a two-wire CAN bus over a ground plane: the bus
// wires, two terminations, a transmitter and a receiver as wires, voltage
// sources and loads of the solver's grids.
#include "solver/geometry/Shapes.h"

#include <limits>

namespace geo {

// An infinite resistance ("INF" in a field and in a load's R cell). Held as
// infinity, not as a negative marker, so a typed negative value stays refused.
inline constexpr double kInfinite = std::numeric_limits<double>::infinity();

// The fields in metres, ohms, henry, farad and MHz.
struct CanBusInput {
    double L = 1.5, h = 0.05, d = 0.01, dTx = 0.01, dRx = 0.01, a = 0.001;
    double R1T1 = 60, R2T1 = 60, Rg1 = kInfinite, Lg1 = 0, Cg1 = 4.7e-9;
    double R1T2 = 60, R2T2 = 60, Rg2 = kInfinite, Lg2 = 0, Cg2 = 4.7e-9;
    std::string U1Tx, Z1Tx, U2Tx, Z2Tx; // V(f) and Z(f) files
    double RgTx = 0, LgTx = 0, CgTx = 0;
    double R1Rx = 30e3, R2Rx = 30e3, R3Rx = 50e3, C1Rx = 12e-12, C2Rx = 12e-12, C3Rx = 10e-12;
    double RgRx = 0, LgRx = 0, CgRx = 0;
    double fmaxMHz = 300;
};

// The first value check that fails, in the dialog's order, with its field.
std::optional<Refusal> CheckCanBus(const CanBusInput& in);

// Basis functions of a wire of `length` metres: ten a wavelength at fmax.
int CanBusBasisCount(double fmaxMHz, double length);

// Where the rows go: a row from 1 in each grid, or 0 to append.
struct CanBusPlacement {
    int wireRow = 0, voltRow = 0, impRow = 0;
};

// The used rows of a grid from row 1 to the first empty one.
int UsedRows(const quill::CellTable& t, quill::GridKind kind);
int UsedRows(const quill::InputGrids& g, quill::GridKind kind);

// Writes the set-up: the wire grid in metres with the PEC ground plane on,
// then the rows of the table. Refused with nothing changed when the rows do
// not fit (or would overwrite rows below an empty one when appending).
std::optional<std::string> AddCanBus(quill::InputGrids& g, const CanBusInput& in,
                                     const CanBusPlacement& at, char mark);

} // namespace geo
