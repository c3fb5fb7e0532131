#include "core/yrlapro/CableModels.h"

#include "core/yrlapro/LasLC.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"
#include "platform/matrix/Parallel.h"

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

} // namespace

void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt) {
    // Cables are independent, and those given by a cross-section take long:
    // they share the worker threads, each writing only its own record; a
    // failure gives the first failing cable's text, as one after another.
    matrix::ParallelForWorkers(
        int(cables.size()), matrix::ResolvedWorkerThreads(),
        [&](int i, int) { CableModel(cables[size_t(i)], defs[size_t(i)], tidsdom, dt); });
}

} // namespace yrlapro
