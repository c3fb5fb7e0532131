#pragma once
// Transfer impedances of cable shields: the data file of one shield (MAT-file
// or text), the models of homogeneous tubes and braids, their spreading onto
// a run's frequencies, and the modal wave amplitudes of a line from its end
// voltages.
#include "core/yrlapro/Cable.h"

#include <Eigen/Core>

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

namespace yrlapro {

struct TransferImpedanceTable {
    Eigen::VectorXcd Zt; // Ω/m
    Eigen::VectorXd f;   // Hz, increasing
};

// `lasinZt`: the table of a transfer-impedance file. First as a MAT-file with
// the vectors `Zt` and `f` (either orientation, equal lengths); else as text:
// leading lines that are empty or begin with "*" are comments, then every
// line is empty or holds at least three numbers (frequency, real part,
// imaginary part; blanks, tabs or commas between them; further numbers are
// ignored). Neither form: "File <path> is not recognized as any Transfer
// Impedance format". Frequencies that do not increase, or negative or
// non-finite values, are refused with a message naming the file.
TransferImpedanceTable lasinZt(const std::filesystem::path& filnamn);

// The table at frequencies `fHz` (Hz), linear between its rows, its first
// value below them and its last value above.
Eigen::VectorXcd InterpolateZt(const TransferImpedanceTable& t, const Eigen::VectorXd& fHz);

struct ShieldModelResult {
    Eigen::MatrixXcd Zt; // frequency × shield, Ω/m
    Eigen::RowVectorXd R0; // DC transfer resistance, Ω/m
    Eigen::RowVectorXd wg; // corner angular frequency, rad/s
};

// `Zthomflat`: the transfer impedances of shields from their data. `jw`: the
// jω values (column); `radie`: the inner radius of each shield (m); `skrmdata`:
// one column per shield, the rows of its shield-table row (3 μr, 4 σ, 5 wall
// thickness or braid wire diameter, 6 braid angle in degrees, 7 carriers, 0
// for a tube, 8 wires per carrier). A tube: R0·τ/sinh τ with τ = (1 + j)·√(ωk),
// k = μ0μrσd²/2; a braid adds jω times its hole inductance. A braid angle not
// strictly between 0° and 90°, data that give no finite positive R0 and wg,
// or too few rows are refused; `who` names the shield in the message (else
// "Shield" and its column).
ShieldModelResult Zthomflat(const Eigen::VectorXcd& jw, const Eigen::RowVectorXd& radie,
                            const Eigen::MatrixXd& skrmdata, const std::string& who = {});

// τ/sinh τ, 1 at τ = 0, without overflow for large τ.
std::complex<double> DiffusionFactor(std::complex<double> tau);

// `V0VL2K`: the modal wave amplitudes of a line of length xL from its
// conductor voltages at both ends: modal voltages e^{−γx}·k2 + e^{γx}·k1.
struct ModalAmplitudes {
    Eigen::VectorXcd k1, k2;
};
ModalAmplitudes V0VL2K(const Eigen::VectorXcd& V0, const Eigen::VectorXcd& VL,
                       const Eigen::VectorXcd& gam, double xL, const Eigen::MatrixXcd& invXv);

// The shields of a frequency-domain cable whose shield table carries loss
// data: returns the transfer impedances at `jw` (one row per frequency, one
// column per shield of positive conductivity, in shield order; empty when
// none) and rewrites the table to two rows per shield, [p, end-1 node of p,
// wg] and [p + N, end-2 node, R0] (0 for a shield without a model), the tubes'
// radii into the list's `wallRadii`; a measured shield's R0 is its file's
// resistance at the file's lowest frequency. A shield
// whose wires-per-carrier entry is −i reads the i-th of `files`, interpolated
// onto the frequencies; the others are computed by `Zthomflat`. Bad entries
// stop the run naming the cable and the shield.
Eigen::MatrixXcd CableTransferImpedances(kabeldata& cable, const Eigen::VectorXcd& jw,
                                         const std::vector<std::filesystem::path>& files);

// The transfer impedances `Zt` of a cable, tabled at `fTable` (Hz), at the
// frequency of jw: row ii when it is tabled at that frequency, else linear
// between the tabled frequencies and held beyond them.
Eigen::RowVectorXcd TransferImpedanceAt(const Eigen::MatrixXcd& Zt, const Eigen::VectorXd& fTable,
                                        std::complex<double> jw, Eigen::Index ii);

} // namespace yrlapro
