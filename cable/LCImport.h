#pragma once
// Inductance and capacitance matrices from other programs' files: the matrix
// files of the stand-alone line-parameter tool (entries "row column value"),
// and PUL.DAT parameter files (both matrices as upper triangles). The result
// is saved as a parameter file without keyword: the capacitance rows, then
// the inductance rows. No Qt.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cable {

// A matrix row by row, values in H/m or F/m.
using MatrixRows = std::vector<std::vector<double>>;

struct ImportedMatrix {
    MatrixRows rows;
    std::string error; // why the file was refused (rows then empty)
};

// Entries of row number, column number and value, separated by any white
// space. Entries of one row number make one matrix row, in file order; a new
// row number starts the next row, and the end of the file ends the last.
// The rows must make a square matrix.
ImportedMatrix ReadEntryMatrix(std::string_view text);

struct ImportedPair {
    MatrixRows L, C;
    std::string error; // why the file was refused (both then empty)
};

// Lines "i j value text": first the N(N+1)/2 entries of the inductance
// matrix, then as many of the capacitance matrix. N is the column of the last
// line of the first run of row-1 lines whose text has the first line's marker
// (its tenth character). Indices must lie within 1..N and every entry of the
// upper triangle be given; the lower one mirrors it.
ImportedPair ReadPulDat(std::string_view text);

// A row as shown and saved: the values with two blanks between them
// (`leading`: also two blanks before the first), general number format.
std::string MatrixRowText(const std::vector<double>& row, bool leading);

// The parameter file without keyword: the capacitance lines, then the
// inductance lines, each ended by a line break.
std::string BareParText(const std::vector<std::string>& capacitanceLines,
                        const std::vector<std::string>& inductanceLines);

} // namespace cable
