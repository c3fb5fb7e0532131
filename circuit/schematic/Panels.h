#pragma once
// The property panels' rules: a panel's texts in, its line written back or the
// rejection out (message, the control that takes the focus). The window only
// fills the panels from the lines and shows the rejection.
#include "circuit/schematic/Schematic.h"
#include "core/kinds/GeneratorKinds.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace schematic {

struct Rejection {
    int message = 0; // the message table's number; 0: `text`
    kinds::UiText text{};
    std::string focus; // the control's name; empty: the focus stays
};
using Applied = std::optional<Rejection>; // nullopt: accepted and written

// What a data file must be: a resistor's frequency data (a MAT-file of type 3
// or 4, or 3 columns), a TDAT time function (type 2, or 2 columns), an FDAT
// frequency function (as a resistor's).
enum class DataFile { Resistance, TimeData, FrequencyData };
// Whether the file exists and is of that kind; the window asks the readers.
using DataFileCheck = std::function<bool(const std::string& path, DataFile kind)>;

struct RlcPanel {
    int row = -1;
    std::string value, init, name, fileName;
    bool initVisible = false; // L and C
    bool fromFile = false;    // R: "Read frequency data from file" ticked
};
Applied ApplyRlcPanel(Schematic& s, const RlcPanel& p, bool checkFile, const DataFileCheck& files);

// M, A, B and J lines.
struct NodePanel {
    int row = -1;
    bool coupling = false;   // M: the coupling factor is shown
    bool nameEnabled = true; // J: disabled, the line is never written
    std::string k, name;
};
Applied ApplyNodePanel(Schematic& s, const NodePanel& p);

struct GeneratorPanel {
    int row = -1;
    int code = 0;
    std::array<std::string, 6> p;
    std::string name;
    std::string tdatScale = "1", tdatDelay = "0", tdatRep = "0", tdatName, tdatFile;
    std::string fdatScale = "1", fdatName, fdatFile;
};
Applied ApplyGeneratorPanel(Schematic& s, const GeneratorPanel& p, bool checkFile,
                            const DataFileCheck& files);

struct DiodePanel {
    int row = -1;
    std::string vf, vz, rf, rr, rz, name;
    bool zener = false; // the zener voltage is read only when ticked
};
Applied ApplyDiodePanel(Schematic& s, const DiodePanel& p);

struct SwitchPanel {
    int row = -1;
    int kind = 1; // 1 time, 2 voltage, 3 current triggered
    bool openAtT = false;
    std::string taction, uclose, iopen, iopen2, name;
};
Applied ApplySwitchPanel(Schematic& s, const SwitchPanel& p);

struct ControlledSourcePanel {
    int row = -1;
    int kind = 1;
    std::string gain, name;
    int x3 = 0, y3 = 0, x4 = 0, y4 = 0; // negative and positive control node
};
Applied ApplyControlledSourcePanel(Schematic& s, const ControlledSourcePanel& p);

// Commands that write a line at once.
// The generator's code as the first value after the coordinates.
void SetGeneratorType(Schematic& s, int row, int code);
// The diode's zener flag, or its direction flag toggled; the rest re-written.
void SetZener(Schematic& s, int row, bool zener);
void FlipDiode(Schematic& s, int row);
// The controlled source's control nodes, kind and gain as the panel holds them.
void UpdateControlledSourceLine(Schematic& s, const ControlledSourcePanel& p);
// The names "Nodes from component" offers to the source on line `source`:
// every other named component with two ends, in list order.
std::vector<std::string> ComponentNames(const Schematic& s, int source);
// The control nodes from the last line named `name`: the negative node its
// first end (left or lower), the positive its second. False when no line of
// that name has two ends; `p` is then unchanged.
bool NodesFromComponent(const Schematic& s, std::string_view name, ControlledSourcePanel& p);
// The resistance field's text when file reading is ticked or unticked: the
// magnitude, negative while ticked. 0 or no number gives the default
// resistance (1 when that is 0 too), so that a ticked resistor stays ticked.
std::string ResistanceFromFileValue(std::string_view field, bool ticked, double defaultRes);
// Whether a resistor's panel opens with file reading ticked.
bool ReadsResistanceFromFile(std::string_view line);

// "View plot": the module's code, the span and the curve title for a
// generator line, or the message that refuses it (653 no peak value, 482 not
// plottable). axisMax is the plot window's time axis (0: none).
struct PlotPlan {
    int message = 0;
    int code = -1;
    double span = 0;
    kinds::UiText title{};
    std::array<double, 6> p{};
};
PlotPlan PlanPlot(std::string_view line, double axisMax);

} // namespace schematic

namespace schematic {

// The default-settings dialog's OK: resistance, inductance and capacitance
// numbers of at least 0, a coupling factor of at most 1 in size; the fields
// are "rest", "indt", "capt" and "mutualt". The values on success.
struct DefaultValues {
    double res = 0, ind = 0, cap = 0, mutual = 0;
};
std::variant<DefaultValues, Rejection> CheckDefaults(std::string_view res, std::string_view ind,
                                                     std::string_view cap, std::string_view mutual);

} // namespace schematic
