#pragma once
// The engine's process-wide working state: the basis-function lists, the
// system matrix and vectors, the medium of the current frequency and the
// members of the solver form that the numerical routines read. The routines
// read this state directly; only the solvers take their operands as arguments.
#include "platform/base/Constants.h"

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using Complex = std::complex<double>;
using CMatrix = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic>; // column-major
using CVector = Eigen::Matrix<Complex, Eigen::Dynamic, 1>;

// Physical constants, exactly as the engine has always used them.
inline constexpr double Eps0 = 8.85415e-12; // F/m (rounded on purpose)
inline constexpr double Mu0 = phys::kMu0;
inline constexpr double NearTolerance = 1e-10; // m
inline constexpr double EtaOver4Pi = 30.0;     // ohm, 120*pi/(4*pi)
inline constexpr double TwoPi = phys::kTwoPi;
inline constexpr double Pi = phys::kPi;
inline const Complex ImagUnit{0.0, 1.0};

// Open element ("INF" without capacitance): finite, like the 1e-9 ohm rule.
inline constexpr double OpenElementReactance = -1e15;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Norm(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
inline double Distance(Vec3 a, Vec3 b) {
    return Norm(a - b);
}
inline Vec3 Mirror(Vec3 a) {
    return {a.x, a.y, -a.z};
}

class Wire;
class ConCur;

// The outside cavity Green's function: 21 addresses of doubles.
using DyadicGreensFunction = int (*)(double*, double*, double*, double*, double*, double*, double*,
                                     double*, double*, double*, double*, double*, double*, double*,
                                     double*, double*, double*, double*, double*, double*, double*);

struct SimulationInput;
class SimulationObserver;
struct RunResult;

// The solver form: the members the engine reads and the run of one project
// (Simulation.cpp). Callers run it through RunEngine (Simulation.h), which
// sets Input and Observer for the run and resets them afterwards.
struct TSimul {
    unsigned char PecGroundPlane = 0;
    unsigned char PmcGroundPlane = 0;
    unsigned char AbortRequested = 0;
    void* GreensLibrary = nullptr;
    DyadicGreensFunction DyadicGreensFn = nullptr;

    const SimulationInput* Input = nullptr;
    SimulationObserver* Observer = nullptr;
    // LU factorisations since program start (one per frequency of a run).
    long Factorisations = 0;

    RunResult RunSimulation(bool sweepMode, bool newFiles, double sweepValue);

    // Set-up operations of a run, reading Input.
    int BuildWires();
    int PortUnknown(int voltRow) const;
    // Clear the right-hand side, then set the voltage sources at f (Hz);
    // false with `error` when a V(f) file cannot give a value at f.
    bool SetupVoltageSources(double frequency, std::string& error);
    void SetupPlaneWave();
    void SetupCurrentSources();
    bool SetupImpedances(double frequency, std::string& error);
};

// A reciprocal matrix factorised in single precision and refined in double:
// the buffer of ZMatrix holds the double matrix's strictly lower triangle,
// packed by columns, at its start and the single-precision LDL^T factors in
// its second half (PivotVector their interchanges). Z = diag(RowScale) * S with
// S symmetric; RowScale holds powers of two (a ground junction's row).
struct MixedFactors {
    bool Active = false;
    // The factors are Bunch-Kaufman's (pivoted) rather than S = C C^T.
    bool Pivoted = false;
    std::vector<double> RowScale;
    CVector Diagonal; // of S
    double Norm = 0;  // of S, infinity norm with |re| + |im| per entry
    // Refinement steps of the last right-hand side; falls back to the
    // double LU since program start.
    int Steps = 0;
    long Fallbacks = 0;
    // Below this many unknowns the double LU is as quick.
    int MinimumUnknowns = 384;
    // The factorisation's products beyond TileWork complex multiply-adds
    // (0.1 s on two cores) go to the library in tiles of at least
    // SlabColumns, an abort point between: the top-level update at 10,000
    // unknowns is 3/8 of the work. Tiles that size keep the library's
    // repacking of its operands, once per call, a small share.
    double TileWork = 2e9;
    int SlabColumns = 512;
};

struct EngineState {
    std::vector<std::unique_ptr<Wire>> WireList;
    std::vector<std::unique_ptr<ConCur>> JunctionList;
    TSimul Simul;

    CMatrix ZMatrix;
    CVector ExcitationVector;
    CVector CurrentVector;
    std::vector<double> LoadR;
    std::vector<double> LoadL;
    std::vector<double> LoadC;
    // Row interchanges of the LU factors, LAPACK's 1-based convention.
    std::vector<int> PivotVector;
    MixedFactors Mixed;

    double Omega = 0;
    Complex WaveNumber{0, 0};
    Complex Epsilon{0, 0};

    unsigned char UseFreeSpace = 1;
    unsigned char CavityLossy = 1;
    unsigned char CavityUseQ = 1;
    double CavityLx = 1, CavityLy = 1, CavityLz = 1;
    double CavityQ = 1000;
    double CavitySigma = 1e-4;
    double CavityTolerance = 1e-4;
    double CavityConvergence = 0;

    unsigned char SweepLoadsFromFiles = 0;
    unsigned char LoadsFromFiles = 0;
    unsigned char SourcesFromFiles = 0;

    // Threads of the matrix fill and of the LU factorisation; 0 = every core.
    int FillThreads = 0;
    int SolverThreads = 0;

    EngineState();
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
};

// The single engine state of the process.
EngineState& Engine();

// Program start and end (the unit's initialisation and finalisation).
void InitializeEngineGlobals();
void FinalizeEngineGlobals();

// End of a run: matrix and vectors emptied, both lists released.
void ClearLists();

// True when a ground-plane image applies (PEC or PMC).
inline bool GroundPlane(const EngineState& s) {
    return s.Simul.PecGroundPlane != 0 || s.Simul.PmcGroundPlane != 0;
}

// Sign of the image charge in the fill: a conducting plane mirrors a charge
// with the opposite sign, a magnetic wall with the same sign.
inline double ImageChargeSign(const EngineState& s) {
    return s.Simul.PmcGroundPlane != 0 ? 1.0 : -1.0;
}

} // namespace engine
