#pragma once
// The solver's program settings, as the settings store keeps them in its
// section "Settings", and the recent projects of section "LastProject".
#include "solver/project/InputGrids.h"

#include <array>
#include <optional>
#include <string>

namespace quill {

struct SolverSettings {
    int FilePrecision = 6;
    bool Showsummary = true, Showtime = true, Showoutbar = true, Showtoolbox = false;
    int WireGridRowCount = kDefaultWireRows;
    int VoltGridRowCount = kDefaultSourceRows;
    int CurrGridRowCount = kDefaultSourceRows;
    int ImpGridRowCount = kDefaultSourceRows;
    std::string Projectfolder;
    bool ShowKavloMeny = false;
    std::array<std::string, 5> RecentProjects; // "mru1" .. "mru5"
    // Set in the settings dialog for the running program, never stored.
    bool compeff = false;                   // power budget after each frequency
    engine::Complex ReferenceImpedance{50, 0}; // S-parameters' reference
    // The solution method of the linear system, chosen for the running
    // program only: LU decomposition, or conjugate gradients to a residual.
    bool UseLU = true;
    double CGTolerance = 1e-4;

    // Values read from the store are kept within the ranges the settings
    // dialog offers: precision 4 to 18, rows 100 to 30000.
    void Clamp();
};

inline constexpr int kMinGridRows = 100, kMaxGridRows = 30000;

// Grids with the settings' row counts.
InputGrids GridsFor(const SolverSettings& s);

// Why the grids cannot take these row counts (a filled row beyond the new
// count would be lost), or an empty text.
std::string RowCountRefusal(const InputGrids& g, const SolverSettings& s);

// Why a reference impedance cannot be taken (the field at fault is "sre" or
// "sim"), or nullopt.
struct SettingsRefusal {
    std::string message, field;
};
std::optional<SettingsRefusal> ReferenceImpedanceRefusal(double re, double im);

// Puts a project first in the recent list, without duplicates.
void AddRecentProject(SolverSettings& s, const std::string& project);

} // namespace quill
