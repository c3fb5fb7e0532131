#include "cable/checkzt/checkzt.h"

#include "core/yrlapro/TransferImpedance.h"

#include <exception>

namespace kabel {

ZtFileCheck checkzt(const std::filesystem::path& filnamn) {
    ZtFileCheck out;
    if (filnamn.empty()) {
        out.reason = "No file name";
        return out;
    }
    try {
        // The computation's own reader, so that what passes here also runs there.
        const yrlapro::TransferImpedanceTable t = yrlapro::lasinZt(filnamn);
        out.K = t.f(0) > 0 ? StartsAboveZero : StartsAtZero;
    } catch (const std::exception& e) {
        out.reason = e.what();
    }
    return out;
}

} // namespace kabel
