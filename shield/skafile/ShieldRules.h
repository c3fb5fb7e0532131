#pragma once
// The zone shield dialog's rules, apart from its controls: the checks of the
// typed numbers, the order of the frequency points and the chart range that
// shows them all.
#include "shield/skafile/SkaFile.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shield {

// The first rule the numbers break: its message and the index of the number
// (and so of the field that takes the focus).
struct Refusal {
    int message;
    int field;
    bool operator==(const Refusal&) const = default;
};

// Length, width and height each positive: 228, 229, 230.
std::optional<Refusal> CheckDimensions(std::span<const double, 3> lwh);
// Mesh size a > 0: 231; wire diameter d > 0: 232; a > d: 233 (at a);
// σ > 0: 234; μr ≥ 1: 235. Fields a, d, σ, μr.
std::optional<Refusal> CheckMesh(double a, double d, double sigma, double mur);
// Thickness > 0: 203; σ > 0: 234; μr ≥ 1: 235. Fields t, σ, μr.
std::optional<Refusal> CheckHomogeneous(double t, double sigma, double mur);

// A zone dimension as typed, "," or "." as decimal mark; none when it is no number.
std::optional<double> ParseDimension(std::string text);

// Sorts the points by frequency, stably, so that a selection follows its
// point; returns the new index of point `selected` (-1 stays -1).
int SortByFrequency(std::vector<AttenuationPoint>& points, int selected);
// Whether a point other than `except` lies at frequency `f`: two points at one
// frequency leave the attenuation between them undefined.
bool FrequencyTaken(const std::vector<AttenuationPoint>& points, int except, double f);

// The chart range fitted to the points (at least one): frequencies from half
// the lowest to twice the highest on a logarithmic axis, 10 % of the span
// beyond either end on a linear one, never from zero or below (then from 1);
// attenuation from 0 to 5 dB above the highest.
struct PointRange {
    double fLow, fHigh, aLow, aHigh;
};
PointRange FitRange(const std::vector<AttenuationPoint>& points, bool logFrequency);

} // namespace shield
