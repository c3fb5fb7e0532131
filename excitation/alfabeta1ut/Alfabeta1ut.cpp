/*
 * Converts between the two descriptions of a pulse with the relations in core/pulses, after
 * checking that both inputs have positive real parts; ab2trth selects the direction. The overload
 * for a single string answers a version query.
 */
#include "excitation/alfabeta1ut/Alfabeta1ut.h"

#include "core/pulses/Pulses.h"
#include "platform/matrix/Module.h"

namespace alfabeta1ut {

std::array<cd, 2> alfabeta1ut(cd alf_tr, cd bet_th, double ab2trth, double q) {
    // NaN fails the test as well: it is no positive value either.
    if (!(alf_tr.real() > 0) || !(bet_th.real() > 0))
        matrix::mlfError("Negativt realvärde ej tillåtet");
    const int kind = q == 1 ? 1 : 0;
    if (ab2trth == 1) {
        // A complex rate belongs to a conjugate pair, so the second input is replaced whatever it
        // was: 3+2i gives 3−2i.
        if (alf_tr.imag() != 0)
            bet_th = std::conj(alf_tr);
        const pulses::PulseTimes t = pulses::alfbet2trth(alf_tr, bet_th, kind);
        return {cd(t.tr), cd(t.t50)};
    }
    if (alf_tr.imag() != 0 || bet_th.imag() != 0)
        matrix::mlfError("tr, th måste vara reella");
    const pulses::PulseRates r = pulses::trth2alfbet(
        alf_tr.real(), bet_th.real(), pulses::kRateAccuracy, pulses::kRateIterations, kind);
    return {r.alf, r.bet};
}

double alfabeta1ut(std::string_view single) {
    if (single != "Version?")
        matrix::mlfError("Endast ett inargument men ingen versionsfråga");
    return 1;
}

} // namespace alfabeta1ut
