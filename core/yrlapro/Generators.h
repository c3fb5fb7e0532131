#pragma once
// Generator waveforms (time domain) and spectra (frequency domain) of the
// system simulation, on the shared pulse library, and the shield damping of a
// generator behind a closed shield.
#include "core/pulses/Generators.h"
#include "core/yrlapro/Network.h"

#include <Eigen/Core>

#include <complex>
#include <string>

namespace yrlapro {

using cd = std::complex<double>;

using pulses::alfbet2trth;
using pulses::dcsn;
using pulses::dexpzero;
using pulses::dqxp;
using pulses::GeneratorFiles;
using pulses::PulseRates;
using pulses::PulseTimes;
using pulses::reppulsgenerator;
using pulses::Spectrum;
using pulses::trth2alfbet;

// The generator row's time function at the points of `t`.
Eigen::VectorXd tgenerator(const Eigen::VectorXd& t, const GenRow& pdata,
                           const GeneratorFiles& files, double sveng);

// The generator row's spectrum at the angular frequencies `jw` (j·ω); code 17
// is the inner generator (elements 2 … 8) damped by its shield.
Spectrum fgenerator(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                    const GeneratorFiles& files);

// Code 16 on a frequency table already read: `fd` ascending in hertz, `U0` one
// column per stored quantity. `name` names the data in messages.
Spectrum FdatSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, Eigen::VectorXd fd,
                      Eigen::MatrixXcd U0, const std::string& name);

// The damping of a code-17 row's shield (element 9: 1 mesh, else shell) at
// the angular frequencies `jw`.
Eigen::RowVectorXcd ShieldDamping(const Eigen::RowVectorXcd& jw, const GenRow& pdata);

// Field ratio inside/outside a spherical shield of wire mesh: pd = [radius,
// mesh width, wire radius, wire conductivity, wire μr].
Eigen::RowVectorXcd dampnat(const Eigen::RowVectorXcd& jw, const Eigen::VectorXd& pd);

// Field ratio inside/outside a homogeneous spherical shell: pd = [outer
// radius, wall thickness, conductivity, μr]. 0 where the wall is more than 500
// skin depths thick.
Eigen::RowVectorXcd damphom(const Eigen::RowVectorXcd& jw, const Eigen::VectorXd& pd);

} // namespace yrlapro
