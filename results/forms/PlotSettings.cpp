/*
 * Builds the dialog for how computed results are presented, disables choices that don't apply to
 * the ones made, and moves the choices between the controls and the settings store. The
 * constructor creates, lays out and connects the controls and loads the stored values last.
 * Loading and storing walk one table that ties a check box to its stored name and default, while
 * the curve format is a number handled next to it. Toggling a frequency curve box or picking
 * another format leads to ApplyFormatRule, which works from the current state of the controls.
 */
#include "results/forms/PlotSettings.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// TSelectPlotMatFile reads PhysicalSpectrum from this section with its own literal, so the two
// must keep the same name.
constexpr std::string_view kSection = "Settings";

using forms::Make;
using forms::Tr;

} // namespace

TPlotSettings::TPlotSettings(QWidget* parent) : Form(parent) {
    setObjectName("PlotSettings");
    SetCaption(Tr("Presentation of computed results", "Presentation av beräkningsresultat"));
    SetHelpContext(117);
    const auto box = [this](const char* name, const QString& caption) {
        return Make<QCheckBox>(this, name, caption);
    };
    const QString voltage = Tr("Voltage curves", "Spänningskurvor");
    const QString current = Tr("Current curves", "Strömkurvor");
    const QString minimised = Tr("Open window as minimized", "Öppna fönster som minimerat");
    TVolt = box("TVolt", voltage);
    TCurr = box("TCurr", current);
    FVolt = box("FVolt", voltage);
    FCurr = box("FCurr", current);
    VTab = box("VTab", Tr("Voltage table", "Spänningstabell"));
    ITab = box("ITab", Tr("Current table", "Strömtabell"));
    TVoltOM = box("TVoltOM", minimised);
    TCurrOM = box("TCurrOM", minimised);
    FVoltOM = box("FVoltOM", minimised);
    FCurrOM = box("FCurrOM", minimised);
    VTabOM = box("VTabOM", minimised);
    ITabOM = box("ITabOM", minimised);
    PhysSpectrum =
        box("PhysSpectrum", Tr("Show as physical spectrum", "Visa som fysikaliskt spektrum"));
    PlotAsLog = box("PlotAsLog", Tr("Logarithmic scaling when curves are added to empty window",
                                    "Logaritmisk skalning då kurvor adderas till tomt fönster"));
    ShortNames =
        box("ShortNames", Tr("Short names for computed points", "Korta namn på beräkningsnoder"));
    DeleteCurves =
        box("DeleteCurves", Tr("Delete old curves (show only curves from latest computation)",
                               "Radera gamla kurvor (visa bara kurvor för senaste beräkning)"));
    ComboFormat = Make<QComboBox>(this, "ComboFormat");
    // The order is part of the stored format: the index plus 1 is what gets saved, and
    // ApplyFormatRule tests for index 0 and 2.
    ComboFormat->addItems({Tr("Amplitude", "Amplitud"),
                           Tr("Real and imaginary parts", "Real och imaginärdel"),
                           Tr("Amplitude and phase", "Amplitud och fas")});

    auto* time = Make<QGroupBox>(this, "GroupBox1", Tr("Time domain", "Tidsdomän"));
    auto* tg = new QGridLayout(time);
    // The boxes were made as children of the dialog; adding them to a layout installed on a group
    // box makes the group box their parent.
    tg->addWidget(TVolt, 0, 0);
    tg->addWidget(TVoltOM, 0, 1);
    tg->addWidget(TCurr, 1, 0);
    tg->addWidget(TCurrOM, 1, 1);
    auto* freq = Make<QGroupBox>(this, "GroupBox2", Tr("Frequency domain", "Frekvensdomän"));
    auto* fg = new QGridLayout(freq);
    fg->addWidget(FVolt, 0, 0);
    fg->addWidget(FVoltOM, 0, 1);
    fg->addWidget(FCurr, 1, 0);
    fg->addWidget(FCurrOM, 1, 1);
    auto* label = Make<QLabel>(freq, "Label1", "Format");
    fg->addWidget(label, 2, 0);
    fg->addWidget(ComboFormat, 2, 1);
    fg->addWidget(PhysSpectrum, 3, 0, 1, 2);
    fg->addWidget(PlotAsLog, 4, 0, 1, 2);
    fg->addWidget(VTab, 5, 0);
    fg->addWidget(VTabOM, 5, 1);
    fg->addWidget(ITab, 6, 0);
    fg->addWidget(ITabOM, 6, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(time);
    body->addWidget(freq);
    body->addWidget(ShortNames);
    body->addWidget(DeleteCurves);
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, forms::LayOutAbove(*this, body), forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    for (auto [main, minimisedBox] :
         {std::pair{TVolt, TVoltOM}, std::pair{TCurr, TCurrOM}, std::pair{VTab, VTabOM},
          std::pair{ITab, ITabOM}, std::pair{FVolt, FVoltOM}, std::pair{FCurr, FCurrOM}}) {
        const bool frequency = main == FVolt || main == FCurr;
        connect(main, &QCheckBox::toggled, this, [this, minimisedBox = minimisedBox, frequency](bool on) {
            minimisedBox->setEnabled(on);
            if (frequency)
                ApplyFormatRule();
        });
    }
    connect(ComboFormat, &QComboBox::currentIndexChanged, this, [this] { ApplyFormatRule(); });
    connect(OkBtn, &QPushButton::clicked, this, &TPlotSettings::OkBtnClick);
    // Comes after the connections, so that a box changed by loading also updates the controls that
    // depend on it.
    LoadSettings();
}

// Sets three controls from the two frequency curve boxes and the format. With both boxes off, all
// three are disabled. With one on, index 0 allows both options, index 1 neither, and index 2 only
// the physical spectrum. Disabling leaves a tick as it is, so OkBtnClick still stores it.
void TPlotSettings::ApplyFormatRule() {
    if (!FVolt->isChecked() && !FCurr->isChecked()) {
        ComboFormat->setEnabled(false);
        PlotAsLog->setEnabled(false);
        PhysSpectrum->setEnabled(false);
        return;
    }
    ComboFormat->setEnabled(true);
    const int item = ComboFormat->currentIndex();
    PlotAsLog->setEnabled(item == 0);
    PhysSpectrum->setEnabled(item == 0 || item == 2);
}

namespace {

// Holds a pointer to member instead of a widget, so one table serves any dialog instance through
// this->*box.
struct BoxValue {
    QCheckBox* TPlotSettings::*box;
    const char* name;
    bool def;
};

// Built once, at the first call. A new check box that should be remembered needs just a row here,
// since LoadSettings and OkBtnClick both loop over the table. Renaming an entry loses touch with a
// value stored under the old name.
const std::vector<BoxValue>& BoxValues() {
    static const std::vector<BoxValue> values = {
        {&TPlotSettings::ShortNames, "ShortNameLabels", true},
        {&TPlotSettings::DeleteCurves, "DeleteOldCurves", false},
        {&TPlotSettings::TVolt, "TransVTime_Show", true},
        {&TPlotSettings::TCurr, "TransITime_Show", true},
        {&TPlotSettings::FVolt, "TransVFreq_Show", true},
        {&TPlotSettings::FCurr, "TransIFreq_Show", true},
        {&TPlotSettings::PlotAsLog, "PlotAsLog", true},
        {&TPlotSettings::PhysSpectrum, "PhysicalSpectrum", true},
        {&TPlotSettings::VTab, "FrekvensVTabell_Show", true},
        {&TPlotSettings::ITab, "FrekvensITabell_Show", true},
        {&TPlotSettings::TVoltOM, "TransVTime_CreateAsMinimized", false},
        {&TPlotSettings::TCurrOM, "TransITime_CreateAsMinimized", false},
        {&TPlotSettings::FVoltOM, "TransVFreq_CreateAsMinimized", true},
        {&TPlotSettings::FCurrOM, "TransIFreq_CreateAsMinimized", true},
        {&TPlotSettings::VTabOM, "FrekvensVTabell_CreateAsMinimized", true},
        {&TPlotSettings::ITabOM, "FrekvensITabell_CreateAsMinimized", true},
    };
    return values;
}

} // namespace

void TPlotSettings::LoadSettings() {
    sys::Registry store;
    const sys::RegistryKey key = store.OpenKey(kSection);
    for (const BoxValue& v : BoxValues())
        (this->*v.box)->setChecked(key.ReadBool(v.name, v.def));
    // A stored format outside 1 to 3 counts as the default, amplitude.
    const int format = key.ReadInteger("FreqCurveFormat", 1);
    // The store counts formats from 1 and the combo box from 0: a stored 3 selects index 2, while
    // 0 or 4 selects index 0.
    ComboFormat->setCurrentIndex(format >= 1 && format <= 3 ? format - 1 : 0);
    // Called outright because the controls signal only real changes, and loading values they
    // already show changes none.
    ApplyFormatRule();
}

void TPlotSettings::OkBtnClick() {
    sys::Registry store;
    sys::RegistryKey key = store.OpenKey(kSection);
    for (const BoxValue& v : BoxValues())
        key.WriteBool(v.name, (this->*v.box)->isChecked());
    key.WriteInteger("FreqCurveFormat", ComboFormat->currentIndex() + 1);
    // An empty text from Sync means success; otherwise it holds the reason to show.
    if (const std::string error = store.Sync(); !error.empty())
        forms::ErrorBox(error);
}
