#pragma once
// The wire-grid plate of the start benchmarks: M x M cells of a 1 m square
// in the plane z = 0.5, one basis function a wire ((M + 1)(5M - 1) unknowns:
// 2079 at 20 cells, 20096 at 63, 49400 at 99), fed on wire 1, at 200 MHz.
#include "solver/project/InputGrids.h"
#include "solver/project/ProjectFile.h"

#include <string>

namespace bench {

inline int PlateUnknowns(int cells) {
    return (cells + 1) * (5 * cells - 1);
}

// The plate's rows from the first row of `grids` on, the source in the first
// row of the voltage grid.
inline void PutPlate(quill::InputGrids& grids, int cells) {
    const double d = 1.0 / cells;
    const auto cell = [](double v) { return std::to_string(v); };
    std::size_t r = 0;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j < cells; ++j) {
            grids.WireGrid.at(r++) = {
                "",          cell(j * d), cell(i * d), "0.5", cell((j + 1) * d),
                cell(i * d), "0.5",       "0.001",     "1",   ""};
            grids.WireGrid.at(r++) = {
                "",    cell(i * d), cell(j * d), "0.5", cell(i * d), cell((j + 1) * d),
                "0.5", "0.001",     "1",         ""};
        }
    grids.VoltGrid.at(0) = {"1", "0.5", "1", "0", "", ""};
}

inline quill::SolverProject Plate(int cells) {
    quill::SolverProject p{quill::InputGrids(2 * cells * (cells + 1) + 1, 2, 1, 1)};
    PutPlate(p.grids, cells);
    p.options.startfreq = p.options.stopfreq = "200";
    return p;
}

} // namespace bench
