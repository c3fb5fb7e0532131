#pragma once
// The pulse relations between rise/half-value times and the rates of DEXP and
// QEXP, their unit shapes, and the damped sine/cosine.
#include <Eigen/Core>

#include <complex>

namespace pulses {

using cd = std::complex<double>;

// The unit pulse of rates al, be (QEXP: al the rise rate), 0 before the delay
// td, counted from the first time point at or after td; with `y0` the level
// is subtracted.
Eigen::VectorXd dqxp(const Eigen::VectorXd& t, cd al, cd be, double td, int q, double y0 = 0);

// An instant in [x1, x2] where the unit pulse equals the level q0. Stops the
// run when the bracket is not finite or holds no sign change.
double dexpzero(double x1, double x2, cd al, cd be, double q0, int qx);

struct PulseTimes {
    double tr = 0;  // 10–90 % rise time
    double t50 = 0; // half-value time
};
// One-argument form: pass bet = conj(alf).
PulseTimes alfbet2trth(cd alf, cd bet, int q = 0);

// The accuracy and iteration limit with which every caller (the generators,
// the conversion dialogs, the waveform plots) searches rates for given times,
// so that all of them give the same constants.
constexpr double kRateAccuracy = 2.220446049250313e-16;
constexpr int kRateIterations = 40;

struct PulseRates {
    cd alf, bet;
    int n = 0;
};
PulseRates trth2alfbet(double taur, double tau50, double ac = 0.02, int iterat = 20, int q = 0);

// Damped sine (cs = 0, peak 1) or cosine (start value 1), 0 before the delay.
Eigen::VectorXd dcsn(const Eigen::VectorXd& t, double f0, double Q, double td, int cs);

} // namespace pulses
