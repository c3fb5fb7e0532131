#pragma once
// The waveform plot module: one generator (a type number and p1 … p6) sampled
// at nt equally spaced times from 0 to tmax, by the very waveforms the
// simulation uses (core/pulses), and written as a two-column text file for
// the plot window.
#include <Eigen/Core>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace plotgenerator {

// The type numbers that can be drawn: 0 … 9 and 13.
bool CanPlot(double type);

struct Samples {
    Eigen::VectorXd t, z;
};

// The samples, or nullopt for a type that cannot be drawn. tmax must be above
// 0 and nt a whole number of at least 2; a negative repetition, or one whose
// period is shorter than two samples, is refused. Errors end the call as
// module errors.
std::optional<Samples> Sample(double type, const std::array<double, 6>& p, double tmax, double nt);

// The file's text: one line per sample, time and value each as "%13.4e",
// lines separated by a line feed, none after the last.
std::string FormatSamples(const Samples& s);

// The module's entry: 0 when the file was written, −1 (and no file) for a
// type that cannot be drawn. The file is written atomically; a failed write
// is a module error that names the file.
double plotgenerator(double type, const std::array<double, 6>& p, double tmax, double nt,
                     const std::filesystem::path& filnamn);

} // namespace plotgenerator
