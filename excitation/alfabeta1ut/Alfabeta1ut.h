#pragma once
// The pulse-constant module: the rates α, β of a DEXP or QEXP pulse to its
// 10–90 % rise time and half-value time, and back. A thin entry on the
// generators' pulse relations (core/pulses), with the same accuracy and
// iteration limit, so that the dialogs and the simulation agree.
#include <array>
#include <complex>
#include <string_view>

namespace alfabeta1ut {

using cd = std::complex<double>;

// ab2trth = 1: (alf_tr, bet_th) = (α, β) and the result is [tr t50];
// otherwise (tr, t50) and the result is [α β]. q = 1: QEXP, otherwise DEXP.
// A DEXP whose t50/tr lies below that of α = β has the complex-conjugate
// rates [x+iy x−iy] of a damped sine. Errors end the call as module errors.
std::array<cd, 2> alfabeta1ut(cd alf_tr, cd bet_th, double ab2trth, double q);

// The call with a single input: "Version?" gives 1, anything else an error.
double alfabeta1ut(std::string_view single);

} // namespace alfabeta1ut
