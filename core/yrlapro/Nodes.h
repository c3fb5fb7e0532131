#pragma once
// Node handling: grounded nodes, the parts of the network that neither a
// computation point sees nor a source drives, merging, numbering 1 … n.
// `ojordkontakt` is shared with the circuit simulation module.
#include "core/yrlapro/Cable.h"
#include "core/yrlapro/Reader.h"

#include <optional>
#include <vector>

namespace yrlapro {

struct GroundResult {
    std::vector<Node> jordade;      // grounded nodes, ascending
    std::vector<NodePair> anslutna; // the rows that touch no grounded node
};
GroundResult hittajordade(const std::vector<NodePair>& anslutna);

struct ContactResult {
    std::vector<bool> kvarrader; // empty when every row has contact
    std::vector<Node> skrotnoder;
};
// Rows of `noder` that reach a target node through other rows (ground does not
// connect). The search is bounded by visited marks, so any size of network works.
ContactResult ojordkontakt(const std::vector<NodePair>& noder, const std::vector<Node>& genrader);

// Returns the number of nodes, or nothing for an empty network (then every
// computation point is set to zeros).
std::optional<long> nodbehandg(std::vector<NodePair> anslut, Ystrct& Y,
                               std::vector<NodePair>& kabelnoder,
                               const std::vector<NodePair>& fnods, std::vector<PointRow>& bernoder,
                               const std::vector<bool>& logIber, std::vector<kabeldata>& ktrad,
                               std::vector<MeasuredFilter>& PFdata, double sveng);

} // namespace yrlapro
