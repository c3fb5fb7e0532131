#include "core/yrlapro/CableModels.h"

#include "core/yrlapro/LasLC.h"
#include "core/yrlapro/LineModels.h"
#include "platform/matrix/Numerics.h"

namespace yrlapro {

void CableModels(std::vector<kabeldata>& cables, const std::vector<tK>& defs, bool tidsdom,
                 double dt) {
    for (size_t i = 0; i < cables.size(); ++i) {
        kabeldata& k = cables[i];
        if (!defs[i].LC) {
            GeometryCableModel(k, defs[i], tidsdom, dt);
            continue;
        }
        const Eigen::MatrixXd& L = (*defs[i].LC)[0];
        const Eigen::MatrixXd& C = (*defs[i].LC)[1];
        const std::string what = "Cable " + k.name;
        if (!tidsdom) {
            k.par = ParamsOfLC(L, C, what);
            continue;
        }
        StoreModalData(k, ModalDataOfLC(L, C, what), dt);
    }
}

} // namespace yrlapro
