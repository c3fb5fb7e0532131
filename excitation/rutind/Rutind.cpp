/*
 * Divides the mesh formula's sheet inductance by N, which must not be zero.
 */
#include "excitation/rutind/Rutind.h"

#include "shield/shellfactor/ShellFactor.h"

namespace rutind {

double rutind(double N, double rw, double mask) {
    return shield::MeshSheetInductance(mask, rw) / N;
}

} // namespace rutind
