#include "core/yrlapro/CableModels.h"

#include "core/yrlapro/LasLC.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/Parallel.h"

#include <string_view>
#include <unordered_map>

namespace yrlapro {

namespace {

void CableModel(kabeldata& k, const tK& def, bool tidsdom, double dt) {
    if (!def.LC) {
        GeometryCableModel(k, def, tidsdom, dt);
        return;
    }
    const Eigen::MatrixXd& L = (*def.LC)[0];
    const Eigen::MatrixXd& C = (*def.LC)[1];
    const std::string what = "Cable " + k.name;
    if (!tidsdom) {
        k.par = ParamsOfLC(L, C, what);
        return;
    }
    StoreModalData(k, ModalDataOfLC(L, C, what), dt);
}

// A cable whose definition's rows equal an earlier cable's takes that
// cable's model: its own length still gives its delays.
void CopyModel(const kabeldata& from, kabeldata& k, bool tidsdom, double dt) {
    if (!tidsdom) {
        k.par = from.par;
        return;
    }
    StoreModalData(k, ModalData{from.Xv, from.iXv, from.Zc, from.v}, dt);
}

} // namespace

void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt) {
    // A system uses a few cable types many times, and each cross-section takes
    // long: a definition is computed once, for its first cable, and the others
    // copy it. Computing it again gives the same numbers to the bit.
    std::vector<size_t> source(cables.size()), own;
    std::unordered_map<std::string_view, size_t> first;
    for (size_t i = 0; i < cables.size(); ++i) {
        source[i] = defs[i].rows.empty() ? i : first.emplace(defs[i].rows, i).first->second;
        if (source[i] == i)
            own.push_back(i);
    }
    // Cables are independent: they share the worker threads, each writing only
    // its own record; a failure gives the first failing cable's text, as one
    // after another (a copy fails where its first cable does, which comes first).
    matrix::ParallelForWorkers(int(own.size()), matrix::ResolvedWorkerThreads(), [&](int j, int) {
        CableModel(cables[own[size_t(j)]], defs[own[size_t(j)]], tidsdom, dt);
    });
    for (size_t i = 0; i < cables.size(); ++i)
        if (source[i] != i)
            CopyModel(cables[source[i]], cables[i], tidsdom, dt);
}

} // namespace yrlapro
