#pragma once
// Frequency-data files: the equivalent, wire-solver and impedance MAT-files and
// the user's text tables, read by one reader; and the wire-solver file's
// two-port equivalent, added to that file.
#include "core/yrlapro/Generators.h"
#include "core/yrlapro/Network.h"

#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

namespace yrlapro {

struct FdatTable {
    Eigen::VectorXd f;  // data frequencies in hertz, one per row of z
    Eigen::MatrixXcd z; // one column per stored quantity
    char kind = 0;      // first letter of the MAT-file's `typ`; 0 for a text table
};

// `lasFDAT`: a MAT-file whose `typ` starts with "E" (an equivalent: `U0` over
// nf points 0 … fmax), "M" (a wire-solver result: `I0` over `f`) or anything
// else (`z` over 0 … fmax, or over `f` without `nf`); otherwise a text table of
// frequency, real and imaginary part. `name` is the file as the user gave it,
// for messages. Sizes are checked against each other before use.
FdatTable lasFDAT(const std::filesystem::path& path, const std::string& name);

// The run's data files for the generators: names by index in `filnamn`,
// relative ones under `folder`, code-16 data read by `lasFDAT`.
GeneratorFiles RunGeneratorFiles(const std::vector<std::string>* filnamn,
                                 std::filesystem::path folder);

using pulses::DataRows;

// `MoMekvber`: the short-circuit currents `I0` and the 2 × 2 impedances `Z` of
// the two ends of a wire-solver cable, from the solver currents `Ifr` (six
// columns) and the resistance `Ohm`, excited by the generator line `genfun`;
// written into the file with `f`. The solver's own frequencies are kept once
// as `fMoM`, so that a second call derives the same `f`.
void MoMekvber(const std::filesystem::path& matfil, const std::string& genfun,
               const std::string& name);

} // namespace yrlapro
