#pragma once
// The equivalent of a network as seen from its computation points: the
// open-circuit voltages U0 and the impedance matrix between the points at
// every analysis frequency, written to "ekvdata.mat" and "ekvinfo.txt".
#include "core/yrlapro/Analyses.h"
#include "platform/matrix/MatValue.h"

#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

namespace yrlapro {

struct Equivalent {
    Eigen::MatrixXcd U0;               // nf × nZ
    std::vector<Eigen::MatrixXcd> Z;   // nf pages of nZ × nZ; row k: the voltages for port k
    std::vector<bool> nollber;         // nP entries
    Eigen::VectorXd f;                 // the analysis frequencies in hertz
};

// The impedances between the non-zero points: a unit current driven across
// each point in turn (into its first node, out of its second) with every
// generator of the network removed.
std::vector<Eigen::MatrixXcd> EquivalentImpedances(const NetworkMatrices& m, const Ystrct& Y,
                                                   const Eigen::RowVectorXcd& jw,
                                                   const std::vector<PointRow>& bernoder,
                                                   const PointMasks& masks,
                                                   const std::vector<MeasuredFilter>& PFdata,
                                                   const RunContext& ctx, const CableRun* lines);

// The three lines of "ekvinfo.txt".
std::vector<std::string> EquivalentInfo(double nP, double nf, double fmax, double sveng);

// A file of an equivalent holds no frequency list, so the analysis
// frequencies `f` (hertz) must run evenly from 0 Hz: any other axis, or none
// (a time-domain run), stops the run.
void CheckEquivalentAxis(const Eigen::VectorXd& f, double sveng);

// Writes "ekvinfo.txt", then "ekvdata.mat", into `folder`, each replaced as a
// whole, after the check above.
void SaveEquivalent(const std::filesystem::path& folder, const Equivalent& e, double sveng);

// Writes "ekvinfo.txt" in `folder` anew, a line per entry of `info`: the
// texts of a cell list, the rows of a text, or a number as its text.
void ekvinfofil(const matrix::MatValue& info, const std::filesystem::path& folder);

// Appends `value` as one line ("%i") to "error.txt" in `folder`: the old lines
// and the new one replace the file together, so a failed append leaves it as it was.
void hittafelfil(double value, const std::filesystem::path& folder);

} // namespace yrlapro
