#pragma once
// What the shielding forms share: the material presets, reading numeric
// fields with the dialogs' messages, the plot frequencies and the plot window.
#include "cable/ztflat/ztflat.h"
#include "platform/forms/Kit.h"

#include <Eigen/Core>
#include <QPointer>

#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QWidget;
class TNumEdit;
class TVisaGraf;

namespace shieldforms {

struct MaterialPreset {
    forms::Tr name;
    double value;
};
const std::vector<MaterialPreset>& ConductivityPresets();
const std::vector<MaterialPreset>& PermeabilityPresets();
// Fills `box` with the presets; choosing one writes its value into `edit`.
void ConnectPresets(QComboBox* box, const std::vector<MaterialPreset>& presets, TNumEdit* edit);

// A numeric field named `name` showing `text`, wide enough for ten digits.
TNumEdit* NumField(QWidget* parent, const char* name, const char* text = "");
// Gives a field room for ten digits.
void TenDigitsWide(QWidget* field);

// The number in `edit`; nullopt when it is none (no message, focus kept).
std::optional<double> NumberIn(TNumEdit* edit);
// A numeric field and the message its text gets when it is not a number
// (not an integer, when it must be one).
struct NumberField {
    TNumEdit* edit;
    int notANumber;
    bool integer = false;
    double value = 0;
};
// Reads the fields in order into their values; false after the first
// failure's message (the focus stays).
bool ReadFields(std::span<NumberField> fields);

// Shows message `message` ("Error !", warning), focuses `focus` when given;
// always false, so that checks read `return Refuse(…)`.
bool Refuse(int message, QWidget* focus = nullptr);

// The plot's frequencies from the lowest, highest and count fields, spaced
// logarithmically or linearly; nullopt after the field's message.
std::optional<Eigen::VectorXd> ReadPlotFrequencies(TNumEdit* lowest, TNumEdit* highest,
                                                   TNumEdit* count, bool logarithmic);

// A dialog's plot window, made on first use with its caption, chart title and
// axis titles.
TVisaGraf* PlotWindowFor(QPointer<TVisaGraf>& window, QWidget* owner, const QString& caption,
                         const QString& title, const QString& leftTitle);
// Adds one curve titled `title`, shows the window and fits its axes.
void AddPlotCurve(TVisaGraf& window, const QString& title, const Eigen::VectorXd& x,
                  const Eigen::VectorXd& y, bool logFrequency);
// Empties, closes and frees the window.
void ClosePlotWindow(QPointer<TVisaGraf>& window);

// When a transfer-impedance window that is already there gets its left axis
// logarithmic again: the braid dialog's when it holds no curve, the
// calculator's when it is hidden (never shown, or closed by hand).
enum class ResetLeftAxis { WhenEmpty, WhenHidden };
// Plots |Zt| of `spec` at the frequencies `f` as a new curve titled `title` in
// the dialog's transfer-impedance window, made on first use. A module error
// shows its text and leaves the curve empty.
void PlotTransferImpedance(QPointer<TVisaGraf>& window, QWidget* owner,
                           const kabel::ShieldSpec& spec, const Eigen::VectorXd& f,
                           const QString& title, bool logFrequency, ResetLeftAxis reset);

} // namespace shieldforms
