#pragma once
// The analysis runs: time-domain stepping, DC, sinusoidal and the frequency
// response. Each returns the voltages of the non-zero computation points and
// the currents of the current points.
#include "core/yrlapro/Generators.h"
#include "core/yrlapro/Matrices.h"
#include "core/yrlapro/Reader.h"

#include <Eigen/Core>

#include <string>
#include <vector>

namespace yrlapro {

// Which points have a voltage column and how it is formed.
struct PointMasks {
    std::vector<bool> zn0, znH, znV;
    static PointMasks From(const std::vector<PointRow>& bernoder);
    Eigen::Index Columns() const;
};

// The context every run needs for its messages and data files.
struct RunContext {
    double sveng = 0;
    GeneratorFiles files;
};

struct TimeResult {
    Eigen::MatrixXd Uut; // nt × nV
    Eigen::MatrixXd Iut; // nt × nI
};
// `cables` are the kept line cables (their own copy: the delay buffers change)
// with `tradonoll`, their zone-free conductor ends.
TimeResult TBer(const Eigen::VectorXd& t, const NetworkMatrices& m, const Ystrct& Y,
                const std::vector<PointRow>& bernoder, const PointMasks& masks,
                const RunContext& ctx, std::vector<kabeldata> cables = {},
                const std::vector<std::vector<bool>>& tradonoll = {});

struct DcResult {
    Eigen::RowVectorXd Uut;
    Eigen::RowVectorXd Iut;
};
DcResult DCber(const std::vector<int>& VDC, const std::vector<int>& IDC, const NetworkMatrices& m,
               const Ystrct& Y, const std::vector<NodePair>& kabelnoder,
               const std::vector<PointRow>& bernoder, const PointMasks& masks,
               const RunContext& ctx);

// The kept line cables of a frequency-domain run, for the cable model.
struct CableRun {
    std::vector<kabeldata> cables;
    CableFrequencyData data;
    std::vector<GenRow> kabelgen; // the cable generators
};

struct SinResult {
    Eigen::MatrixXcd Uut; // one row per sinusoidal generator
    Eigen::MatrixXcd Iut;
    Eigen::VectorXd fsinus;
};
// One row per sinusoidal voltage, current and cable generator (`logKsin`, a
// mask over `lines->kabelgen`), each alone at its own frequency.
SinResult sinber(const std::vector<bool>& logVsin, const std::vector<bool>& logIsin,
                 const std::vector<bool>& logKsin, const NetworkMatrices& m, const Ystrct& Y,
                 const std::vector<PointRow>& bernoder, const PointMasks& masks,
                 const std::vector<MeasuredFilter>& PFdata, const RunContext& ctx,
                 const CableRun* lines = nullptr);

struct FreqResult {
    Eigen::MatrixXcd Uut; // nf × nV
    Eigen::MatrixXcd Iut; // nf × nI
};
// `tK`: the cable generators (positions in `lines->kabelgen`) that take part.
FreqResult bertrans(const std::vector<int>& tV, const std::vector<int>& tI,
                    const std::vector<int>& tK, const NetworkMatrices& m, const Ystrct& Y,
                    const Eigen::RowVectorXcd& jw, const std::vector<PointRow>& bernoder,
                    const PointMasks& masks, const std::vector<MeasuredFilter>& PFdata,
                    const RunContext& ctx, const CableRun* lines = nullptr);

struct RepResult {
    Eigen::VectorXd fper;               // the distinct repetition frequencies, ascending
    std::vector<Eigen::MatrixXcd> Vper; // per frequency: one row per harmonic × nV
    std::vector<Eigen::MatrixXcd> Iper; // per frequency: one row per harmonic × nI
};
// The periodic steady state of the repeated generators (`Vrepet`, `Irepet`,
// `Krepet`: masks over the voltage, current and cable generators), those of
// one repetition frequency together, at its harmonics 0 (taken at 10⁻⁶ of it),
// fr, 2·fr, … up to at least the top of the sweep 0 … (nf − 1)·df. Measured
// filters and transfer impedances are taken at each harmonic's own frequency
// (`fHz`: the sweep the cable data are sampled on).
RepResult berRepet(const std::vector<bool>& Vrepet, const std::vector<bool>& Irepet,
                   const std::vector<bool>& Krepet, Eigen::Index nf, double df,
                   const NetworkMatrices& m, const Ystrct& Y, const std::vector<PointRow>& bernoder,
                   const PointMasks& masks, const std::vector<MeasuredFilter>& PFdata,
                   const Eigen::VectorXd& fHz, const RunContext& ctx,
                   const CableRun* lines = nullptr);

// Adds every measured filter's admittances at frequency index `l` (0-based).
void filfilter(Eigen::SparseMatrix<std::complex<double>>& Y,
               const std::vector<MeasuredFilter>& PFdata, Eigen::Index l);

} // namespace yrlapro
