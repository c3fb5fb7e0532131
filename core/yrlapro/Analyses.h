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

struct SinResult {
    Eigen::MatrixXcd Uut; // one row per sinusoidal generator
    Eigen::MatrixXcd Iut;
    Eigen::VectorXd fsinus;
};
SinResult sinber(const std::vector<bool>& logVsin, const std::vector<bool>& logIsin,
                 const NetworkMatrices& m, const Ystrct& Y, const std::vector<PointRow>& bernoder,
                 const PointMasks& masks, const std::vector<MeasuredFilter>& PFdata,
                 const Eigen::RowVectorXcd& jw, const RunContext& ctx);

struct FreqResult {
    Eigen::MatrixXcd Uut; // nf × nV
    Eigen::MatrixXcd Iut; // nf × nI
};
FreqResult bertrans(const std::vector<int>& tV, const std::vector<int>& tI,
                    const NetworkMatrices& m, const Ystrct& Y, const Eigen::RowVectorXcd& jw,
                    const std::vector<PointRow>& bernoder, const PointMasks& masks,
                    const std::vector<MeasuredFilter>& PFdata, const RunContext& ctx);

// Adds every measured filter's admittances at frequency index `l` (0-based).
void filfilter(Eigen::SparseMatrix<std::complex<double>>& Y,
               const std::vector<MeasuredFilter>& PFdata, Eigen::Index l);

} // namespace yrlapro
