#pragma once
// The modified-nodal system of a network: YR·x + YLC·dx/dt = sources (time
// domain) or (YR + jω·YLC)·x = sources. Rows and columns are 0-based here;
// node k (1-based) is row k − 1. `fyllY` and `stromrad` are shared with the
// circuit simulation module.
#include "core/yrlapro/Cable.h"
#include "core/yrlapro/Network.h"
#include "core/yrlapro/Reader.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <array>
#include <complex>
#include <vector>

namespace yrlapro {

using SparseMatrixD = Eigen::SparseMatrix<double>;

struct SwitchRow {
    Eigen::Index row = 0;
    std::vector<Node> nodes;    // its nonzero nodes
    std::vector<int> positions; // their positions 1 or 2
};

struct NetworkMatrices {
    Eigen::Index n = 0;
    Eigen::Index nY = 0;
    SparseMatrixD YR;
    SparseMatrixD YLC;
    SparseMatrixD YC; // capacitor entries / 100; empty (0×0) without capacitors
    Eigen::VectorXd ICflag, ICval, ILflag, ILval;
    std::vector<std::array<Eigen::Index, 3>> ID; // row, node 1, node 2
    std::vector<SwitchRow> IS;
    std::array<Eigen::Index, 6> ncds{};
    std::vector<Eigen::Index> berIrader; // 0-based rows of the measuring branches
    // Time domain: one row per conductor end of every line cable (1-based).
    std::vector<std::array<Eigen::Index, 2>> tradrader;
    std::vector<Eigen::Index> trado0rader; // zone-free end nodes, then all end rows
};

// Builds the system. Updates `logIber` (a point whose current nodes coincide
// is no current point) and puts the row's other node in place of ground in
// every row of `nods` of `Y`. `lines` (time domain) adds the rows of their
// conductor ends, whose positions go to the records' `tradpos`.
NetworkMatrices BuildMatrices(Ystrct& Y, Eigen::Index n, const std::vector<PointRow>& bernoder,
                              std::vector<bool>& logIber, std::vector<kabeldata>* lines = nullptr);

// The nodal admittance matrix of branches at column-major positions `yind`
// (1-based, i + (j − 1)·n); position (i, i) is a branch to the reference.
Eigen::MatrixXd fyllY(Eigen::Index n, const std::vector<Eigen::Index>& yind,
                      const std::vector<double>& val);
Eigen::MatrixXcd fyllY(Eigen::Index n, const std::vector<Eigen::Index>& yind,
                       const std::vector<std::complex<double>>& val);

// 1-based row of the current that controls source `y`. `ctyp` is the network's
// type row (the control row of a voltage source is found through it).
Eigen::Index stromrad(const Ysource& y, const std::array<Eigen::Index, 6>& ncds,
                      const std::vector<char>& ctyp, const std::vector<Kpair>& Kdata);

// 1-based element (i, k) of the inverse of y by the cofactor rule.
double cofinv(const Eigen::MatrixXd& y, Eigen::Index i, Eigen::Index k);

} // namespace yrlapro
