#pragma once
// What must hold for any input of the ".par" matrix reader: it returns; a file
// it reads gives grids that, when every cell is a number, write a file that
// reads back with the same kind and size.
#include "cable/ParFile.h"

#include <string>
#include <string_view>

namespace parcheck {

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    const cable::MatrixParRead read = cable::ReadMatrixParText(bytes);
    if (!read.ok())
        return read.message == 50 || !read.error.empty() ? std::string()
                                                        : "a failed read without its reason";
    const Eigen::Index n = read.first.rows();
    if (n < 1 || n > cable::kMaxMatrixConductors || read.first.cols() != n)
        return "a matrix of " + std::to_string(n) + " conductors was read";
    cable::MatrixGrids grids = cable::GridsFromPar(read);
    for (int grid = 1; grid <= (cable::HasSecondMatrix(read.kind) ? 2 : 1); ++grid)
        if (cable::CheckGrid(grids, grid).message != 0)
            return {};
    const std::optional<cable::MatrixPar> par = cable::ParFromGrids(grids, 2.0);
    if (!par)
        return {};
    const cable::MatrixParRead again = cable::ReadMatrixParText(cable::MatrixParText(*par));
    if (!again.ok())
        return "the file written from the grids does not read back";
    if (again.kind != read.kind || again.first.rows() != n)
        return "the file written from the grids reads back different";
    return {};
}

} // namespace parcheck
