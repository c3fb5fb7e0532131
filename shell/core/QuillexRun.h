#pragma once
// A wire-solver computation's sweep and the files and arguments the solver is
// started with: the project (".wip"), the load of the loaded port wire
// (".imp"), the wire list (".~xt") and the command's arguments.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

struct MomSweep {
    double StartFrequency = 0, StopFrequency = 0; // Hz
    int FrequencyCount = 0;
    // The excitation line handed to the system computation.
    std::string ExcitationText;
};

// From the frequency fields: their values and their texts as typed ("100M").
MomSweep FrequencySweep(double start, double stop, int count, const std::string& startText,
                        const std::string& stopText, const std::string& countText);
// From the total time T (s) and the number of time points N: a sweep up to
// N / (2T) whose excitation is the time-domain waveform (code and six parameters).
MomSweep TimeSweep(double T, int N, int waveformType, const std::array<double, 6>& params);

// The shortest wavelength of the sweep in metres, from the higher of its ends.
double LambdaMin(const MomSweep& sweep);

struct PlaneWave {
    bool on = true; // else the user defines the excitation in the solver
    double theta = 45, phi = 0, gamma = 0;
};

// The solver project: seventeen lines, "." as decimal mark.
std::string MomProjectText(const MomSweep& sweep, const PlaneWave& wave);

// The load file's line for port wire `wireNumber`: at the wire's middle.
std::string MomLoadText(const std::string& wireNumber, const std::string& resistance);

// The wire list, one line per port wire, each ended by CR LF.
std::string MomWireListText(const std::vector<std::string>& lines);

// The load flags of run k of a series over n port wires ("0 1 0" for k = 2,
// n = 3; "0" when n = 0).
std::string MomLoadCode(int n, int k);

// Field k (from 1) of the port wire numbers; empty beyond them.
std::string PortWireNumber(const std::string& portWireNumbers, int k);

// The solver's arguments after its program: the project as one argument
// (no quotes), the window state and the count of wires from the caller.
std::vector<std::string> MomSolverArguments(const std::filesystem::path& wip, bool minimized,
                                            int wireCount);

// The files of a computation, all named from the geometry file's base.
struct MomFiles {
    std::filesystem::path geo;
    std::filesystem::path With(const char* extension) const;
    std::filesystem::path Wip() const { return With(".wip"); }
    std::filesystem::path Imp() const { return With(".imp"); }
    std::filesystem::path WireList() const { return With(".~xt"); }
    std::filesystem::path Current() const { return With(".current.dat"); }
    // Removed before a computation: every input and result of an earlier one.
    std::vector<std::filesystem::path> BeforeComputation() const;
    // Removed when the dialog closes; the currents stay.
    std::vector<std::filesystem::path> OnClose() const;
};

// Removes the files; a missing one is no error.
void RemoveFiles(const std::vector<std::filesystem::path>& files);
