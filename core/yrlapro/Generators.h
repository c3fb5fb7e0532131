#pragma once
// Generator waveforms (time domain), spectra (frequency domain) and the pulse
// relations between rise/half-value times and the rates of DEXP and QEXP.
#include "core/yrlapro/Network.h"

#include <Eigen/Core>

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

namespace yrlapro {

using cd = std::complex<double>;

// The unit pulse of rates al, be (QEXP: al the rise rate), 0 before the delay
// td; with `y0` the level is subtracted.
Eigen::VectorXd dqxp(const Eigen::VectorXd& t, cd al, cd be, double td, int q, double y0 = 0);

// An instant in [x1, x2] where the unit pulse equals the level q0. Stops the
// run when the bracket holds no sign change or the search does not end.
double dexpzero(double x1, double x2, cd al, cd be, double q0, int qx);

struct PulseTimes {
    double tr = 0;  // 10–90 % rise time
    double t50 = 0; // half-value time
};
// One-argument form: pass bet = conj(alf).
PulseTimes alfbet2trth(cd alf, cd bet, int q = 0);

struct PulseRates {
    cd alf, bet;
    int n = 0;
};
PulseRates trth2alfbet(double taur, double tau50, double ac = 0.02, int iterat = 20, int q = 0);

// Damped sine (cs = 0, peak 1) or cosine (start value 1).
Eigen::VectorXd dcsn(const Eigen::VectorXd& t, double f0, double Q, double td, int cs);

// Context of a generator evaluation: the data-file names and where relative
// names resolve.
struct GeneratorFiles {
    const std::vector<std::string>* filnamn = nullptr;
    std::filesystem::path folder;
    // A data-file name as written (either slash) resolved against `folder`.
    std::filesystem::path Path(const std::string& name) const;
};

// The generator row's time function at the points of `t`.
Eigen::VectorXd tgenerator(const Eigen::VectorXd& t, const GenRow& pdata,
                           const GeneratorFiles& files, double sveng);

struct Spectrum {
    Eigen::RowVectorXcd z;
    Eigen::VectorXd fekv; // data frequencies of an impedance-carrying FDAT port
};
// The generator row's spectrum at the angular frequencies `jw` (j·ω).
Spectrum fgenerator(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                    const GeneratorFiles& files);

// Code 16 on a frequency table already read: `fd` ascending in hertz, `U0` one
// column per stored quantity. `name` names the data in messages.
Spectrum FdatSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, Eigen::VectorXd fd,
                      Eigen::MatrixXcd U0, const std::string& name);

} // namespace yrlapro
