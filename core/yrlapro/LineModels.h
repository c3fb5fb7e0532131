#pragma once
// The cable and transmission-line models of the simulation module: the cable
// definition from geometry rows, the per-metre matrices of a cross-section,
// the modal data of the time and frequency domain, the frequency-domain
// two-port with its field coupling, and the time-domain delayed wave sources.
#include "core/yrlapro/Cable.h"
#include "platform/base/Constants.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <complex>
#include <string>
#include <vector>

namespace yrlapro {

using cd = std::complex<double>;

// Constants of the cable models.
inline constexpr double kEps0Core = 8.8541853e-12;
inline constexpr double kMu0 = phys::kMu0;
inline constexpr double kLightSpeed = phys::kC0;
// Rounded values the models compute with: 1/c², the delay per metre of a line
// in vacuum and the speed of light of the field couplings.
inline constexpr double kInvC2 = 1.1126500560536185e-17;
inline constexpr double kVacuumDelay = 3.33564095e-09; // s/m
inline constexpr double kFieldLightSpeed = 299793000.0;

// Registers the line-delay routine with the module (done when it starts).
void RegisterCableModels();

// ---- Cable definition ----------------------------------------------------

// `laskabel`: the definition record of one cable from its geometry rows;
// appends the transfer-impedance files its shields name to `filnamn`. A row
// shorter than its kind needs, or fewer rows than the counts announce, is an
// error naming the row.
tK laskabel(const std::vector<std::string>& geodata, std::vector<std::string>& filnamn);

// ---- Per-metre matrices --------------------------------------------------

// Results of `skrmcled`.
struct SkrmcledResult {
    LineParams CtLt;           // the outer block
    Eigen::MatrixXd sigwR;     // conductor table: σ, μr, radius, y, x
    int p = 0;                 // 1: strips only
    Eigen::MatrixXd idiel;     // per block: dielectric flag, 1
    Eigen::MatrixXcd skrmdata; // shield table
    LineParams strcYc;         // the complete system
    Eigen::VectorXd blkend;    // block ends
    Eigen::MatrixXd A;         // ground distance matrix
    std::vector<int>
        blockShield; // per block after the first: its shield's conductor (0: the reference)
};
SkrmcledResult skrmcled(const tK& def);

// Centre distances of conductor rows (x, y, radius, insulation, …); the
// diagonal is radius + insulation.
Eigen::MatrixXd avstandsmatris(const Eigen::MatrixXd& xy);

// `geo2par`: the cable parameter list of a geometry-defined cable.
Kpar geo2par(const tK& def);

// Time-domain modal data.
struct ModalData {
    Eigen::MatrixXd Xv, iXv, Zc;
    Eigen::VectorXd v;
};
// `geo2Zc`: from the cross-section (dielectric losses of shield fillings left out).
ModalData geo2Zc(const tK& def);

// Modes of L·C in symmetric form (Cholesky of L): eigenvectors in columns,
// eigenvalues 1/v² ascending (fastest mode first). An error when L is not
// positive definite or a mode has no positive eigenvalue.
struct LCModes {
    Eigen::MatrixXd Xv, iXv;
    Eigen::VectorXd lambda;
};
LCModes ModesOfLC(const Eigen::MatrixXd& L, const Eigen::MatrixXd& C);

// Completes the record of a geometry-defined cable: the time-domain modal data
// and per-mode delays in steps of `dt`, or the frequency-domain parameter list.
void GeometryCableModel(kabeldata& k, const tK& def, bool tidsdom, double dt);
// Stores a cable's modal data and each mode's delay in whole time steps dt.
void StoreModalData(kabeldata& k, const ModalData& m, double dt);

// The complete-system L and C of a geometry-defined cable (pi-sections, short cables).
std::array<Eigen::MatrixXd, 2> PiSectionMatrices(const tK& def);

// ---- Frequency-domain two-port -------------------------------------------

struct ModalRecord {
    Eigen::MatrixXcd Yc, Xv, iXv;
    Eigen::VectorXcd gam;
    Eigen::MatrixXcd Y0; // 2n × 2n, [end 1; end 2]
};

// `berYc`: modal data of a lossy line at jω. `Kpar4`: the conductor table rows
// of the modelled conductors; `Zt`, `R0`, `wg`, `Ktr`, `skrmdat1` as the
// shield rows of the parameter list (empty without transfer impedances).
// `groundPlane` false: no earth return whatever the ground values. `blockShield`:
// the shield conductor of each block after the first (empty: block 2, the one
// shield block a record without owners may have). `wallRadii`: per shield row
// a tube's inner and outer radius, which give its wall's surface impedances
// their curvature (empty or 0 0: a flat wall).
ModalRecord berYc(const LineParams& strcY, const Eigen::VectorXd& blkend,
                  const Eigen::VectorXd& skrmdat1, const std::vector<bool>& Ktr,
                  const Eigen::MatrixXd& Kpar4, double Kpar5, double Kpar6, double Kpar7,
                  const Eigen::MatrixXd& Kpar9, cd jw, const Eigen::RowVectorXcd& Zt,
                  const Eigen::VectorXd& R0, const Eigen::VectorXd& wg, bool groundPlane = true,
                  const std::vector<int>& blockShield = {},
                  const Eigen::MatrixXd& wallRadii = {});

// The surface impedances per metre of a shield's wall, inside (its inner
// circuit's return) and outside, at ω: the diffusion through the wall that
// also gives its transfer impedance R0·τ/sinh τ, τ = (1 + j)·sqrt(ω/ωg). A flat
// wall (a, b = 0): R0·τ·coth τ on both sides, within 1e-3 of Schelkunoff's
// exact tube where d/a ≤ 0.002 (off by d/2a at high frequency). A tube a < r <
// b: the same diffusion with the curvature of each surface, R0 at DC and
// within 1e-3 of the exact tube at every frequency where d/a ≤ 0.09 (3e-3 at
// d/a = 1/6, the annulus' (d/a)²/8 at DC).
struct WallImpedances {
    cd inner, outer;
};
WallImpedances ShieldWallImpedances(double w, double R0, double wg, double a = 0, double b = 0);

// `pardata2Y`: the two-port of a cable of length `xL`; m = 1 the complete
// system, otherwise the outer conductors.
ModalRecord pardata2Y(cd jw, const Kpar& par, const Eigen::RowVectorXcd& Zt, double xL, int m);

// The admittance two-port divides by 1 − e^{−2γℓ} per mode, which vanishes for
// a lossless line a whole number of half wavelengths long (and for a very short
// one): false when some mode of `r` comes close enough to that for the nodal
// solution to lose accuracy.
bool AdmittanceWellConditioned(const ModalRecord& r, double xL);

// The line's end relations in a form finite at every frequency: W·[V; J] = 0
// with V the 2n end voltages and J the 2n currents into the line (end 1 then
// end 2 in both). With P = Xv·e^{−γℓ}·iXv the voltage propagation over the
// line, W = [Yc, −Yc·P, −1, −Yc·P·Yc⁻¹; −Yc·P, Yc, −Yc·P·Yc⁻¹, −1].
Eigen::MatrixXcd LineWaveForm(const ModalRecord& r, double xL);

// ---- Frequency-domain stamping and field coupling ------------------------

// `Ykdsum`: merges row/column a into b for every pair (a, b) (1-based), then
// removes every a.
Eigen::MatrixXcd Ykdsum(const Eigen::MatrixXcd& Y, const std::vector<std::array<int, 2>>& ds);

// `falt2Yiekv`: the 2n currents the plane wave drives into the outer
// conductors' ends (end 1 then end 2), both ends closed by `rL`.
Eigen::VectorXcd falt2Yiekv(cd jw, const kabeldata& cable, const Eigen::RowVectorXcd& Zt, cd iamp,
                            double rL);

// The plane wave on a cable as the right-hand side s of its wave-form end
// relations W·[V; J] = s (`LineWaveForm` of its modal record `r`): the
// distributed tangential field and the vertical field at the ends carried over
// the line mode by mode. A conductor inside shields takes its outermost
// shield's field (referred to the ground; its inner circuit sees none), so `r`
// is then the complete system's. Finite at every frequency; for a cable
// without shields, where the two-port is finite, s = −W_J·I with I the
// short-circuit currents of `falt2Yiekv` (as `rL` → 0) and W_J the columns of
// W on J.
Eigen::VectorXcd FieldWaveSources(cd jw, const kabeldata& cable, const ModalRecord& r, cd iamp);

// What `inkabel` needs beside Y, I and the records: the frequency-run lists.
using CableStampData = CableFrequencyData;

// How a cable enters the nodal system: its admittance two-port, or its 2n end
// currents as unknowns appended after the others (Y and Iin grow) with the
// wave-form end relations as their rows. `Auto` takes the two-port wherever it
// is well conditioned.
enum class LineStamp { Auto, Admittance, EndCurrents };

// `inkabel`: stamps every cable's two-port and field injection into Y and
// Iin at frequency index ii (0-based).
void inkabel(cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& Iin,
             const std::vector<kabeldata>& cables, const CableStampData& d, Eigen::Index ii);
// The same in the given form.
void StampCables(cd jw, Eigen::SparseMatrix<cd>& Y, Eigen::VectorXcd& Iin,
                 const std::vector<kabeldata>& cables, const CableStampData& d, Eigen::Index ii,
                 LineStamp form);

// ---- Time-domain delayed wave sources -------------------------------------

// Sizes the delay buffer of cable `k` (ends `nz` of them off the zone) from its
// modal delays `langd` in whole steps of `dt`, and doubles `Xv`, `iXv` for
// modes of their own delays. `room` is what the run's buffers may still hold
// (values); a delay beyond it is refused with the cable, its delay and `dt`.
void PrepareDelays(kabeldata& k, int nz, double dt, double& room);

// What the delay buffers of one run may hold together (values; 512 MiB).
inline constexpr double kMaxDelayValues = double(1 << 26);

// `Vfrdrj`: the history term of every conductor end at step k (from 1).
void LineDelaysInto(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                    const LineStepData& d, Eigen::VectorXd& V);
Eigen::VectorXd LineDelays(int k, std::vector<kabeldata>& cables, const Eigen::VectorXd& u,
                           const LineStepData& d);
// The same for cables [first, last) only: their entries of V, which the
// caller has sized and zeroed. Cables own their entries and buffers, so
// slices of them may run on threads of their own.
void LineDelaysOf(int k, std::vector<kabeldata>& cables, size_t first, size_t last,
                  const Eigen::VectorXd& u, const LineStepData& d, Eigen::VectorXd& V);

} // namespace yrlapro
