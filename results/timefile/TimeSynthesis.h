#pragma once
// The time axis and curves that both time conversions synthesise.
#include "platform/matrix/MatValue.h"

#include <Eigen/Core>

#include <optional>
#include <vector>

namespace results {

struct PeriodicSource {
    double fundamental = 0;    // Hz
    Eigen::MatrixXcd spectrum; // harmonics 0, F, 2F, ... by row, one column per curve
};

// The time axis of a result without a time-domain run, from the first source
// present: the spectrum's frequencies, the sinusoid frequencies, DC values,
// else the periodic fundamentals; nullopt when there is none.
std::optional<Eigen::VectorXd> SynthesisTimeAxis(const Eigen::VectorXd& f,
                                                 const Eigen::VectorXd& fsinus, bool hasDc,
                                                 const std::vector<PeriodicSource>& periodic);

// Adds DC values (one per column), sinusoids Re(S)·cos(ωt) − Im(S)·sin(ωt) and
// periodic responses repeated over the axis to the curves y (rows of t).
void AddDc(Eigen::MatrixXd& y, const Eigen::VectorXd& dc);
void AddSinusoids(Eigen::MatrixXd& y, const Eigen::VectorXd& t, const Eigen::VectorXd& fsinus,
                  const Eigen::MatrixXcd& amplitudes);
void AddPeriodic(Eigen::MatrixXd& y, const Eigen::VectorXd& t, const PeriodicSource& source);

// The time curves of a one-sided spectrum over the axis t (2·(K − 1) rows).
Eigen::MatrixXd SpectrumToTime(const Eigen::MatrixXcd& spectrum, double tmax);

std::vector<PeriodicSource> PeriodicSources(const Eigen::VectorXd& fper,
                                            const matrix::MatValue& cells);

} // namespace results
