#pragma once
// The circuit simulation module: a computation file (language line, analysis
// line, component lines, computation points) in, the circuit result MAT-file
// and two text files out. A modified nodal system, assembled sparse, solved in
// the time domain (backward Euler), at DC, at sine frequencies and over a
// frequency sweep. Failures throw matrix::ModuleError with a text.
#include <Eigen/Core>
#include <Eigen/SparseCore>

#include "core/kinds/GeneratorKinds.h"
#include "platform/matrix/MatValue.h"

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace somnaber {

using Index = Eigen::Index;
using SparseMatrixD = Eigen::SparseMatrix<double>;
using kinds::GenRow; // waveform code, then P1 … P6

// A line split at runs of blanks (the blank only; a tab is no separator), in
// one of three forms: a list of words; a single word with blanks before or
// after it as plain text; nothing for a line of blanks. A line without any
// blank, the empty line too, is a one-word list.
struct LineWords {
    enum class Form { List, Text, Empty };
    Form form = Form::List;
    std::vector<std::string> words; // the words; the one word of Text; none when Empty
};
LineWords lazrad(std::string_view line);

enum class AnalysisKind { Flin, Flog, Flist, Tid, Fdat };

struct Analysis {
    AnalysisKind kind = AnalysisKind::Tid;
    std::vector<double> numbers; // what follows the keyword
};

struct Source {
    std::string name;
    std::array<Index, 2> nodes{}; // 1-based node numbers, 0 = ground
    GenRow data;                  // 7 numbers; column 6 the file position for TDAT/FDAT
    Index measured = -1;          // 0-based variable of a measured current source, else -1
};

struct Diode {
    Index var = 0;                // 0-based branch variable
    std::array<Index, 2> nodes{}; // 1-based, 0 = ground
    double R1 = 0, R2 = 0, R3 = 0; // blocking, conducting, breakdown resistance
    double Vf = 0, Vz = 0;         // thresholds with the signs of the orientation
    double s = 0;                  // 1 − direction flag
    bool zener = false;
};

struct Switch {
    Index var = 0;
    std::array<Index, 2> nodes{};
    bool closed = false; // starting state
    int kind = 0;        // 1 timed, 2 voltage-fired, 3 over-current
    double T = 0, I = 0, U = 0;
};

// A computation point: value = x(b) − x(a), a missing index (−1) is ground;
// divided by R when R is not 0 (the current of a resistor).
struct Point {
    Index a = -1, b = -1;
    bool voltage = true;
    double R = 0;
};

// A resistor whose impedance over frequency comes from a frequency data file.
struct FileResistor {
    std::string name, file;
    std::array<Index, 2> nodes{};
};

// The circuit as the solvers need it.
struct Circuit {
    bool swedish = false;
    Analysis analysis;
    Index n = 0; // node voltages 0 … n−1
    Index N = 0; // all variables
    SparseMatrixD YR, YLC, YC;
    Eigen::VectorXd init; // initial-value terms of the capacitor and inductor rows
    std::vector<Source> V, I;
    std::vector<Diode> D;
    std::vector<Switch> S;
    std::vector<Point> points;
    std::vector<std::string> filnamn;    // data files, as written
    std::filesystem::path folder;        // where relative data files resolve
    std::vector<FileResistor> fileResistors; // resistors whose impedance comes from a file
    double Gsmall = 0;                      // smallest resistor conductance, 0 without resistors
};

// Reads and assembles a computation file. `Gmin` ties floating coupled windings.
Circuit in2Yber(const std::filesystem::path& filin, double Gmin = 1e-9);

// Text of a message in the file's language.
inline std::string SvEn(bool swedish, const std::string& sv, const std::string& en) {
    return swedish ? sv : en;
}

// The point columns of a solution (rows = time or frequency points, columns = variables).
template <class Matrix> Matrix PointColumns(const Circuit& c, const Matrix& x);

// Time stepping over nt points with step dt, driving the voltage and current
// sources listed (0-based); nt × points.
Eigen::MatrixXd TBer(const Circuit& c, double dt, Index nt, const std::vector<Index>& Vdriven,
                     const std::vector<Index>& Idriven);

struct SteadyState {
    Eigen::VectorXd f;   // one row per solution: DC first (0), then each sine source
    Eigen::MatrixXcd X;  // rows × points
};
// DC and sine sources of a linear circuit, one solution per DC set and per sine source.
SteadyState berDCsin(const Circuit& c, const std::vector<bool>& VDC, const std::vector<bool>& IDC,
                     const std::vector<bool>& Vsin, const std::vector<bool>& Isin);

// The computation file's contents, for the writer.
struct ComputationFile {
    bool swedish = false;
    std::string analysis;            // keyword
    std::vector<double> numbers;     // after the keyword
    std::vector<std::string> components;
    std::vector<std::string> points; // "v(R1)", "i(C2)" …
};
// Writes the computation file (atomically); an empty text on success, else the reason.
std::string WriteComputationFile(const std::filesystem::path& path, const ComputationFile& file);

// Module life: initialise, entry, terminate (also after a failed entry).
void InitializeModule_somnaber();
void mlfSomnaber(const std::filesystem::path& filin, const std::filesystem::path& filut,
                 const std::filesystem::path& filuttrans, const std::filesystem::path& filutperm);
void TerminateModule_somnaber();
// The entry for calls by argument list: `nlhs` outputs asked for (the module
// gives none) and `nrhs` inputs, the file names of mlfSomnaber in that order as
// texts. More outputs than 0 or inputs than 4 are refused; inputs left out are
// absent, and the run stops naming the first absent one it needs.
void mlxSomnaber(int nlhs, std::span<matrix::MatValue> plhs, int nrhs,
                 std::span<const matrix::MatValue> prhs);

} // namespace somnaber
