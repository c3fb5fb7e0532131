#pragma once
// The cable records of a simulation run, shared by the reader, the dispatch and
// the cable models: the definition of a cable (`tK`, one per cable in
// `tempKabelstrct`), its parameter list (`Kpar`) and the record the analysis
// fills (`kabeldata`).
#include "core/yrlapro/Network.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <array>
#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace yrlapro {

// Line parameter record: per-metre matrices and, once computed, the modal data.
struct LineParams {
    Eigen::MatrixXcd Ct;  // Maxwell capacitance matrix per metre
    Eigen::MatrixXcd Lt;  // inductance matrix per metre
    Eigen::MatrixXcd Xv;  // modal transformation
    Eigen::MatrixXcd iXv; // its inverse
    Eigen::VectorXcd d;   // reciprocal modal velocities (s/m)
    Eigen::MatrixXcd Yc;  // characteristic admittance
};

// Cable parameter list, its nine cells by name.
struct Kpar {
    LineParams outer;                  // 1: the outer conductors
    Eigen::MatrixXd shields;           // 2: shield table (one row per shield)
    Eigen::VectorXd blkend;            // 3: block ends (entry 1: last conductor of block 1)
    Eigen::MatrixXd conductors;        // 4: per-conductor data, radius in column 3
    std::optional<double> epsGround;   // 5: εr of the ground
    std::optional<double> muGround;    // 6: μr of the ground
    std::optional<double> sigmaGround; // 7: σ/ε0 of the ground (1 marks matrix-given cables)
    std::optional<LineParams> full;    // 8: the complete system
    Eigen::MatrixXd groundDistance;    // 9: ground distance matrix (FDTD)
    bool groundPlane = true;           // the cable lies over a reference plane
    std::vector<int> blockShield;      // per block after the first: its shield's conductor
    // Per row of a rewritten shield table's first half: a tube's inner and outer
    // radius (m), 0 0 for braids, measured walls and shields without a model.
    Eigen::MatrixXd wallRadii;
};

// Cable definition record `tK`.
struct tK {
    Eigen::RowVectorXd N;              // segments per strip
    Eigen::MatrixXd cled;              // circular conductors, nC × 7
    Eigen::MatrixXcd skrm;             // shields, nS × 12 (column 5 complex)
    Eigen::MatrixXd x;                 // strip ends x1, x2
    Eigen::MatrixXd y;                 // strip ends y1, y2
    int refL = -1;                     // 1: the first conductor is the reference
    int Pjpl = 1;                      // perfect-ground flag
    std::vector<std::vector<int>> cnr; // strip groups
    Eigen::MatrixXd psig;              // strip conductor data
    Kpar kpar;
    // The per-metre matrices {L, C} when the cable is given by them.
    std::optional<std::array<Eigen::MatrixXd, 2>> LC;
    // A cross-section's rows as read: equal rows make an equal definition, so
    // cables of one type share one computation of it. Empty: not shared.
    std::string rows;

    // The definition of a cable given by L and C: the values a cable over a
    // perfectly conducting ground gets.
    static tK FromLC(Eigen::MatrixXd L, Eigen::MatrixXd C);
};

// One transmission-line cable of the network.
struct kabeldata {
    std::string name;         // the cable's name, for messages
    double length = 0;        // metres (`langd` as read)
    Eigen::VectorXd langd;    // time domain: the modal delays in whole steps
    std::vector<Node> tradnr; // conductor-end nodes: all end-1 nodes, then all end-2 nodes
    std::vector<int> tradpos; // time domain: position of each end in `tradrader` (1-based)
    Node zon = 0;             // zone reference node
    std::optional<std::array<double, 9>> falt; // plane-wave coupling numbers
    // Time-domain modal data.
    Eigen::MatrixXd Xv, iXv, Zc;
    Eigen::VectorXd v;
    std::vector<Eigen::Index> vdt; // modes of their own delays: each row's delay in steps
    int M = 0;
    // Delay buffer, a ring of columns. Stored by rows: a step writes and reads
    // each row's ring one place on from the last step, in the cache lines it
    // used then (by columns, every row read would be a line of its own).
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> Vfd;
    Eigen::Index Vhead = 0; // its oldest column, the next one written
    // Merge pairs of `tradnr` (1-based positions).
    std::vector<std::array<int, 2>> trkort;
    // Frequency-domain parameter list.
    std::optional<Kpar> par;
};

// What the line-delay routine of the time-domain run gets beside the records;
// positions and rows are 1-based as the records' `tradpos`.
struct LineStepData {
    std::vector<std::array<Eigen::Index, 2>> tradrader; // [conductor-end node, its row]
    std::vector<std::array<int, 2>> ntrad;              // per cable: zone-free ends, all ends
    std::vector<std::vector<Eigen::Index>> Ukabeltradar;
    std::vector<std::vector<Eigen::Index>> Ikabeltradar;
    std::vector<std::vector<bool>> tradonoll;
};

// The line-delay routine `Vfrdrj`: at step k, from the gathered vector u of the
// previous solution, the history term of every conductor end in `tradrader`
// order, into V (sized to `tradrader`, every entry written, so a step that
// hands in the same V allocates nothing); it advances each record's delay
// buffer `Vfd`. The cable models register it; until then a transmission-line
// cable stops a time-domain run.
using VfrdrjRoutine =
    std::function<void(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                       const LineStepData& d, Eigen::VectorXd& V)>;
void SetVfrdrj(VfrdrjRoutine routine);
const VfrdrjRoutine& Vfrdrj();

// What the cable model of the frequency-domain runs gets beside the records
// (positions 1-based).
struct CableFrequencyData {
    // Per kept cable: its number, and the position of its generator in the
    // cable-generator table (0: none).
    std::vector<std::array<int, 2>> kablar;
    bool generatorColumn = false;     // the list carries generator positions
    std::vector<Eigen::MatrixXcd> Zt; // per kept cable: transfer impedances or empty
    Eigen::VectorXd ZtF;              // Hz: the frequency of each row of the Zt tables
    Eigen::MatrixXcd Kgen;            // one row per cable generator, one column per sample
    double rL = 1e-9;
    std::vector<std::vector<Node>> falttrad; // per generator: exposed zone-free end nodes
    std::vector<std::vector<bool>> faltonoll;
    std::vector<std::vector<bool>> tradonoll;
};

// The cable model `inkabel`: adds every kept cable (and its field injection)
// to Y and I at sample ii. It may append unknowns of its own after the
// network's (Y and I grow; the solution's leading part is the network's). The
// cable models register it; until then a transmission-line cable stops a
// frequency-domain run.
using InkabelRoutine = std::function<void(
    std::complex<double> jw, Eigen::SparseMatrix<std::complex<double>>& Y, Eigen::VectorXcd& I,
    const std::vector<kabeldata>& cables, const CableFrequencyData& d, Eigen::Index ii)>;
void SetInkabel(InkabelRoutine routine);
const InkabelRoutine& Inkabel();

// The merge pairs of `y`: each repeated value (0 excluded) with the position of
// its first occurrence, 1-based, in sorted order.
std::vector<std::array<int, 2>> dubbsum(const std::vector<Node>& y);

} // namespace yrlapro
