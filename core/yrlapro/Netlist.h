#pragma once
// Element blocks of the computation file to component rows of the network:
// geometry to nodes, pruning, controlled sources, couplings, internal nodes.
// `enkeltest` is shared with the circuit simulation module.
#include "core/yrlapro/Network.h"

#include <Eigen/Core>

#include <optional>
#include <string>
#include <vector>

namespace yrlapro {

// 1-based positions k where nr(k) differs from both neighbours (0 before the
// first entry, last + 1 after the last). `nr` ascending.
std::vector<int> enkeltest(const std::vector<double>& nr);

// One element block: `rows` are its lines (already read), `nynods` its node
// list (reference first). Appends to `port`, `filterkortis` and `filnamn`.
void Sp2Zdata(const std::vector<std::string>& rows, std::vector<Node> nynods, Ystrct& port,
              std::vector<NodePair>& filterkortis, std::optional<double> tmax, double sveng,
              std::vector<std::string>& filnamn);

// Splits a circuit row into fields: a row ending in "'" has its last field
// between its last two apostrophes (a file name that may hold blanks).
std::vector<std::string> SplitCircuitRow(const std::string& row);

} // namespace yrlapro
