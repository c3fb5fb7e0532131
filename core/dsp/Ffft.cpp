#include "core/dsp/Signal.h"

#include "platform/matrix/Fft.h"

#include <algorithm>
#include <cmath>

namespace dsp {

using Eigen::Index;
using Eigen::MatrixXcd;
using Eigen::MatrixXd;

MatrixXcd ffft(const MatrixXd& yt, double tmax) {
    const bool isRow = yt.rows() == 1;
    const MatrixXd columns = isRow ? MatrixXd(yt.transpose()) : yt;
    const Index n = columns.rows();
    // n/2 + 0.6 never ends in .5, so rounding has no tie; an empty input keeps nothing.
    const Index keep = std::min<Index>(n, Index(std::round(double(n) / 2.0 + 0.6)));
    MatrixXcd spectrum = matrix::fft(columns).topRows(keep);
    if (n > 0)
        spectrum *= tmax / double(n);
    if (isRow)
        spectrum.transposeInPlace();
    return spectrum;
}

namespace {

// One spectrum per column of m rows made hermitian and transformed back:
// 2·(m − 1) real samples per column (the m rows themselves when m ≤ 2).
MatrixXd inverseColumns(const MatrixXcd& spectra, double tmax) {
    const Index m = spectra.rows();
    if (m == 0)
        return MatrixXd(0, spectra.cols());
    const Index length = std::max<Index>(m, 2 * (m - 1));
    MatrixXcd full(length, spectra.cols());
    full.topRows(m) = spectra;
    full.row(m - 1) = full.row(m - 1).real().cast<std::complex<double>>();
    for (Index r = m; r < length; ++r) // rows m+1 … 2(m−1): conjugates of rows m−1 … 2
        full.row(r) = spectra.row(length - r).conjugate();
    return (matrix::ifft(full) * (double(2 * (m - 1)) / tmax)).real();
}

} // namespace

MatrixXd fifft(const MatrixXcd& yf, double tmax) {
    if (yf.rows() == 1)
        return inverseColumns(yf.transpose(), tmax).transpose();
    // A short, very wide matrix holds one spectrum per row.
    if (yf.rows() < 10 && yf.cols() > 100)
        return inverseColumns(yf.transpose(), tmax).transpose();
    return inverseColumns(yf, tmax);
}

} // namespace dsp
