#pragma once
// Spectra over one frequency axis for one or more sets of curves (system
// results: voltages and currents; circuit results: all curves), and the
// spectral lines drawn onto them.
#include <Eigen/Core>

#include <optional>
#include <vector>

namespace results {

// Row r of m; a matrix without columns has no valid row view, so its rows are
// empty rows made anew.
inline Eigen::RowVectorXcd RowOf(const Eigen::MatrixXcd& m, Eigen::Index r) {
    return m.cols() == 0 ? Eigen::RowVectorXcd() : Eigen::RowVectorXcd(m.row(r));
}

struct SpectraSet {
    Eigen::VectorXd f;                  // ascending
    std::vector<Eigen::MatrixXcd> sets; // one row per frequency
};

// One-sided spectra of time curves (one row per time point). Non-uniform time
// points (|second difference| ≥ 1e-7·t(last)) are first resampled onto a
// uniform grid over 0 … t(last) of max(stored count, ntmin) points.
// The curves are taken, not copied: hundreds of megabytes for thousands.
SpectraSet TimeToSpectra(const Eigen::VectorXd& t, std::vector<Eigen::MatrixXd> curves,
                         std::optional<double> ntmin);

bool IsUniform(const Eigen::VectorXd& t);

struct LineList {
    std::vector<double> f;
    std::vector<std::vector<Eigen::RowVectorXcd>> rows; // [set][line]
};

// Lines closer than df/4 to their predecessor join it: mean frequency, summed
// values. The list is sorted first (stable).
void MergeCloseLines(LineList& lines, double df);

// Draws every line as four points (steep flanks df/10000 wide) on `spectra`,
// which is the sweep (background taken from it) or, with `zeroBackground`,
// a list the lines stand on at zero. Sorted by frequency, stable, on return.
void DrawLines(SpectraSet& spectra, const LineList& lines, double df, bool zeroBackground);

} // namespace results
