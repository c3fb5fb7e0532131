/*
 * Gives the core its own entry points to the kernels in kabel and the array functions in matrix.
 * The capacitance functions add only kCoreKernels, Creduce and blkdiag pass straight through, and
 * plankorsning2 checks the table's width first. Only ipermute does its work here.
 */
#include "cable/kabelgeo2ber/CoreKernels.h"

#include "cable/kabelgeo2ber/Crossing.h"
#include "cable/kabelgeo2ber/Kernels.h"
#include "platform/matrix/Module.h"
#include "platform/matrix/Numerics.h"

#include <algorithm>
#include <string>

namespace kabel::core {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

Capacitances CEcirkmom(int iref, const MatrixXd& yzr, const VectorXd& td, const VectorXd& epsr,
                       int nfm, const MatrixXd& x, const MatrixXd& y, const VectorXd& N) {
    return kabel::CEcirkmom(iref, yzr, td, epsr, nfm, x, y, N, kCoreKernels);
}

Capacitances ljCtubmom(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                       const VectorXd& epsr, int nfm, double epsir) {
    return kabel::ljCtubmom(R, Nj, yzr, td, epsr, nfm, epsir, kCoreKernels);
}

LossyCapacitances ljCtubmom(double R, int Nj, const MatrixXd& yzr, const VectorXd& td,
                            const VectorXd& epsr, int nfm, std::complex<double> epsir) {
    return kabel::ljCtubmom(R, Nj, yzr, td, epsr, nfm, epsir, kCoreKernels);
}

MatrixXd Creduce(const std::vector<int>& cnr, const MatrixXd& Ct) {
    return kabel::Creduce(cnr, Ct);
}

MatrixXd blkdiag(const std::vector<MatrixXd>& blocks) {
    return matrix::blkdiag(blocks);
}

// The five-column function of this name in kabel differs in more than width: there the pieces take
// the first row's attributes.
MatrixXd plankorsning2(const MatrixXd& planklump) {
    if (planklump.rows() > 0 && planklump.cols() != 8)
        matrix::mlfError("plankorsning2: a strip row has eight columns, not " +
                         std::to_string(planklump.cols()));
    return splitCrossingStrips(planklump, PieceAttributes::CutRow);
}

Grid ndgrid(const VectorXd& x1, const VectorXd& x2) {
    matrix::NdGrid g = matrix::ndgrid(x1, x2);
    return {g.A, g.B};
}

Grid ndgrid(const VectorXd& x1) {
    return ndgrid(x1, x1);
}

MatrixXd ipermute(const MatrixXd& b, const std::vector<int>& order) {
    const int k = int(order.size());
    // Comparing the sorted copy with 1 ... k catches duplicates and numbers out of range before
    // order serves as an index below; k >= 2 leaves room for the rows and columns.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    bool permutation = k >= 2;
    for (int i = 0; i < k && permutation; ++i)
        permutation = sorted[i] == i + 1;
    if (!permutation)
        matrix::mlfError("ipermute: the order must be a permutation of 1 ... n with n >= 2");
    // b as a k-dimensional array with trailing singleton dimensions.
    std::vector<Index> inDims(k, 1);
    inDims[0] = b.rows();
    inDims[1] = b.cols();
    std::vector<int> inverse(k);
    for (int d = 0; d < k; ++d)
        inverse[order[d] - 1] = d; // output dimension order[d] takes input dimension d
    // For order {2, 3, 1} inverse is {2, 0, 1}: a 5 x 1 input gets dimensions 1 x 5 x 1 and
    // passes, while a 5 x 4 input gets 1 x 5 x 4 and is refused below.
    std::vector<Index> outDims(k);
    for (int d = 0; d < k; ++d)
        outDims[d] = inDims[inverse[d]];
    for (int d = 2; d < k; ++d)
        if (outDims[d] != 1)
            matrix::mlfError("ipermute: the result has more than two dimensions");
    MatrixXd out(outDims[0], outDims[1]);
    // Indices beyond the second stay 0, matching the singleton dimensions.
    std::vector<Index> idx(k, 0);
    for (Index c = 0; c < b.cols(); ++c)
        for (Index r = 0; r < b.rows(); ++r) {
            idx[0] = r;
            idx[1] = c;
            out(idx[inverse[0]], idx[inverse[1]]) = b(r, c);
        }
    return out;
}

} // namespace kabel::core
