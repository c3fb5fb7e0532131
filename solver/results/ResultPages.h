#pragma once
// What the solver's result pages show, without a display: a result file
// loaded block by block, the lists of its blocks, wires and cuts, and the
// curves and maps its plots draw.
#include "solver/engine/ResultFiles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace solres {

using engine::ResultData;
using engine::ResultKind;

// Work done of work total (each byte once read, once parsed); false asks to
// stop.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

enum class LoadStatus { Loaded, Missing, WrongHeader, Empty, Unreadable, Aborted };

struct LoadOutcome {
    LoadStatus status = LoadStatus::Loaded;
    std::string detail; // the reader's reason with Unreadable and WrongHeader
};

// Reads the whole file with progress and abort. A file without any block is
// Empty (an S-parameter file keeps its port count then); `out` is left empty
// otherwise unless Loaded.
LoadOutcome LoadResultFile(const std::string& path, ResultKind kind, ResultData& out,
                           const Progress& progress);
// The parse of LoadResultFile on a text in memory; progress counts on from
// `done` up to done + the text's size, told about every `tickBytes` bytes.
LoadOutcome ParseResultText(std::string_view text, ResultKind kind, ResultData& out,
                            const Progress& progress = {}, std::uint64_t done = 0,
                            std::size_t tickBytes = 1 << 20);
// The page's message for a status ("" for Loaded and Aborted); `action` is
// "load", "list" or "plot".
std::string LoadMessage(LoadStatus status, ResultKind kind, const char* action = "load");

// One list item per block: its ordinal, the number it shows and that number's
// text (block value in MHz; the S-parameter file's first column as it is).
struct BlockItem {
    int block = 0;
    double value = 0;
    std::string text;
};
std::vector<BlockItem> FrequencyItems(const ResultData& data);
// Number of a value as the lists and grids show it.
std::string ListText(double value);

// A curve of a plot: rule A drops a point whose x equals the last point's
// once the curve holds two points.
struct Curve {
    std::string title;
    std::vector<double> x, y;
    void Add(double px, double py);
    std::size_t size() const { return x.size(); }
};

// --- Currents ---
enum class CurrentX { BasisId, Index, X, Y, Z };
enum class CurrentPart { Re, Im, Abs, Arg };
const char* CurrentXTitle(CurrentX axis);
const char* CurrentPartHead(CurrentPart part);
// Distinct wire numbers above 0, ascending.
std::vector<int> WireNumbers(const ResultData& data);
// The rows of one wire in one block.
engine::ResultRows CurrentRows(const ResultData& data, int block, int wire);
Curve CurrentAlongWire(const engine::ResultRows& rows, CurrentX axis,
                       CurrentPart part, const std::string& wireText, const std::string& freqText);
// Basis-function ids of the first block, in file order.
std::vector<int> BasisIds(const ResultData& data);
// re, im, abs, arg of a current or, with `reciprocal`, of 1/I (1e20 for a
// current below 1e-20 A).
std::vector<double> CurrentValues(double re, double im, double abs, double arg, bool reciprocal);
Curve CurrentAgainstFrequency(const ResultData& data, int id, CurrentPart part, bool reciprocal);

// --- Far field ---
enum class FarQuantity { EthetaAbs, EthetaArg, EphiAbs, EphiArg, Gain, Rcs, EtotAbs };
const char* FarQuantityHead(FarQuantity q);
double FarValue(engine::ResultRow row, FarQuantity q);
struct FarCuts {
    std::vector<double> theta, phi;
};
// Values entering when they exceed all before them (from -1): the lattice's
// distinct angles for the engine's ascending order.
FarCuts FarFieldCuts(const ResultData& data);
// Cut of constant phi against theta (`againstTheta`) or of constant theta.
Curve FarFieldCut(const ResultData& data, int block, FarQuantity q, bool againstTheta, double cut,
                  const std::string& freqText);
Curve FarFieldAgainstFrequency(const ResultData& data, FarQuantity q, double theta, double phi);

// --- Near field ---
struct NearQuantity {
    bool magnetic = false;
    int component = 0; // 0 x, 1 y, 2 z
    CurrentPart part = CurrentPart::Abs;
};
double NearValue(engine::ResultRow row, NearQuantity q);
std::string NearTag(NearQuantity q); // "abs(Ex)"
// Each axis' values entering when they exceed the largest so far (the first
// row starts them).
std::array<std::vector<double>, 3> CoordinateLists(const engine::ResultRows& rows);
Curve NearAgainstFrequency(const ResultData& data, NearQuantity q, double x0, double y0, double z0);
// `axis` runs; the other two coordinates of `fixed` are held.
Curve NearAlongLine(const ResultData& data, int block, NearQuantity q, int axis,
                    const std::array<double, 3>& fixed, const std::string& freqText);

// 2D map of a plane cut: plane 0 xy (cut z), 1 xz (cut y), 2 yz (cut x).
struct NearMap {
    int n1 = 0, n2 = 0;
    double min1 = 0, max1 = 0, min2 = 0, max2 = 0;
    std::vector<int> i, j;
    std::vector<double> value;
    std::array<double, 16> levels{};
    std::string title, bottomTitle, leftTitle;
};
// Planes a block offers (two axes with two values at least).
std::array<bool, 3> MapPlanes(const std::array<std::vector<double>, 3>& lists);
// False when no point of the cut sits on the lattice.
bool BuildNearMap(const ResultData& data, int block, NearQuantity q, int plane,
                  const std::array<std::vector<double>, 3>& lists, double cut,
                  const std::string& freqText, NearMap& out);

// --- S-parameters ---
std::vector<std::string> SParameterNames(int ports);
// part: abs (in dB with `dB`, zero magnitudes then left out, the title ending
// " [dB]"), arg, re, im.
Curve SParameterCurve(const ResultData& data, int entry, CurrentPart part, bool dB);

// --- Wires whose currents a run saves ---
// Each run of digits of the typed lines is one number text; distinct texts
// in order, those beyond a 32-bit integer dropped.
std::vector<std::string> SavedWireTexts(const std::string& typed);

} // namespace solres
