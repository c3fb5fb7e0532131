#pragma once
// Time-domain networks of ideal generators alone, which have no system worth
// solving: voltages follow from the voltage generators along their paths from
// the reference, currents from the current generators themselves.
#include "core/yrlapro/Analyses.h"

namespace yrlapro {

// Every element a voltage generator: each node is set from a node already
// known, pass after pass while some generator is placed; nodes that no path
// reaches stay at 0. Currents are 0.
TimeResult endVTgen(const Eigen::VectorXd& t, const Ystrct& Y,
                    const std::vector<PointRow>& bernoder, const std::vector<bool>& logIber,
                    const PointMasks& masks, const GeneratorFiles& files, double sveng);

// Current generators and nothing else: a current point (column 1 to column
// 3) carries what the generators feed into its third node from the reference
// (+w in, −w out); with none there, what they draw from its first node to
// the reference. Voltages are 0.
TimeResult endIgen(const Eigen::VectorXd& t, const Ystrct& Y,
                   const std::vector<PointRow>& bernoder, const std::vector<bool>& logIber,
                   const PointMasks& masks, const GeneratorFiles& files, double sveng);

} // namespace yrlapro
