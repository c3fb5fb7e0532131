/*
 * Reads numbers and the default generator from the "Circuit" settings.
 */
#include "circuit/editor/CircuitSettings.h"

#include "circuit/schematic/Lines.h"
#include "platform/base/Numbers.h"
#include "platform/system/Registry.h"

#include <string>

namespace circuitsettings {

double ReadReal(sys::Registry& r, const char* name, double def) {
    return schematic::ParseNumber(base::TrimBlanks(r.ReadString("Circuit", name, "")))
        .value_or(def);
}

void ReadDefaultGenerator(sys::Registry& r, schematic::Defaults& d) {
    d.genType = r.ReadInteger("Circuit", "DefaultGenType", 0);
    // The stored names count from 1: k = 0 reads DefaultGenP1 and k = 5 reads DefaultGenP6, with 0
    // for a missing value.
    for (int k = 0; k < 6; ++k)
        d.genP[size_t(k)] = ReadReal(r, ("DefaultGenP" + std::to_string(k + 1)).c_str(), 0);
}

} // namespace circuitsettings
