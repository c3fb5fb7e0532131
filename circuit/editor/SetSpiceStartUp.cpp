/*
 * Collects the defaults for new components, the grid, the view and the results. The constructor
 * builds most rows through two local helpers, one for text values with a reset button and one for
 * check boxes, and ties together the options that depend on each other. The four component values
 * stay text until OK, when OkBtnClick has them checked together and either stores the numbers in
 * the form's fields or takes back the OK. The other settings stay in their widgets, where the
 * caller reads them.
 */
#include "circuit/editor/SetSpiceStartUp.h"

#include "circuit/schematic/Panels.h"
#include "excitation/SetDefaultGenPara.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using forms::Tr;

TSetSpiceStartUp::TSetSpiceStartUp(QWidget* parent) : Form(parent) {
    setObjectName("SetSpiceStartUp");
    SetCaption(Tr("Default settings for circuit analysis", "Defaultinställningar"));
    SetHelpContext(98);
    auto* rows = new QFormLayout;
    // A value field with its unit and its "Reset" to the program's value.
    auto value = [&](QLineEdit*& field, const char* name, const Tr& label, const char* unit,
                     const char* reset, const char* resetValue) {
        // `field` refers to the member itself, so it must be assigned before the lambda below
        // copies the pointer; captured earlier, it would still be null.
        field = forms::Make<QLineEdit>(this, name);
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        // An empty unit gives no label, as for the coupling factor, which has no dimension. The
        // first character is read directly, so the unit may be "" but not null.
        if (*unit)
            row->addWidget(forms::Make<QLabel>(this, (std::string(name) + "unit").c_str(), unit));
        auto* b = forms::Make<QPushButton>(this, reset, Tr("Reset", "Återställ"));
        row->addWidget(b);
        rows->addRow(forms::Make<QLabel>(this, (std::string(name) + "label").c_str(), label), row);
        // The slot keeps the bare pointer `resetValue`, so callers must pass text that outlives
        // the form, such as a literal. OkBtn is made further down; it is read through `this` at
        // the click, when it exists.
        connect(b, &QPushButton::clicked, this, [this, field, resetValue] {
            field->setText(resetValue);
            OkBtn->setFocus();
        });
    };
    value(rest, "rest", Tr("- Resistance for new resistors", "- Resistans för nya resistorer"),
          "[ohm]", "resetres", "100");
    value(indt, "indt", Tr("- Inductance for new inductors", "- Induktans för nya induktorer"),
          "[Henry]", "resetind", "1E-6");
    value(capt, "capt",
          Tr("- Capacitance for new capacitors", "- Kapacitans för nya kondensatorer"), "[Farad]",
          "resetcap", "1E-11");
    value(mutualt, "mutualt",
          Tr("- Coupling factor for new mutual inductances",
             "- Kopplingsfaktor för nya ömsinduktanser"),
          "", "resetmutual", "0.8");
    UpDown1 = forms::Make<QSpinBox>(this, "UpDown1");
    UpDown1->setRange(30, 100);
    UpDown1->setSingleStep(10);
    UpDown1->findChild<QLineEdit*>()->setReadOnly(true);
    auto* grid = new QHBoxLayout;
    grid->addWidget(UpDown1, 1);
    auto* resetGrid = forms::Make<QPushButton>(this, "resetgrid", Tr("Reset", "Återställ"));
    grid->addWidget(resetGrid);
    connect(resetGrid, &QPushButton::clicked, this, [this] {
        // 60 lies within the range and on its steps of 10, so from here the arrows reach both 30
        // and 100 exactly.
        UpDown1->setValue(60);
        OkBtn->setFocus();
    });
    rows->addRow(
        forms::Make<QLabel>(this, "sizetlabel",
                            Tr("- Grid size for drawing area", "- Gridstorlek för ritytan")),
        grid);
    auto check = [&](QCheckBox*& box, const char* name, const Tr& text) {
        box = forms::Make<QCheckBox>(this, name, text);
        rows->addRow(box);
    };
    check(showgrid, "showgrid", Tr("Show grid points", "Visa gridpunkter"));
    check(shownodlist, "shownodlist", Tr("Show node list", "Visa nodlista"));
    check(shownames, "shownames", Tr("Show component names", "Visa komponentnamn"));
    check(showvalues, "showvalues", Tr("Show component values", "Visa komponentvärden"));
    check(showtimedomainresults, "showtimedomainresults",
          Tr("Show time domain results", "Visa resultat i tidsplanet"));
    check(showfrequencydomainresults, "showfrequencydomainresults",
          Tr("Show frequency domain results", "Visa resultat i frekvensplanet"));
    ComboFormat = forms::Make<QComboBox>(this, "ComboFormat");
    ComboFormat->addItems({Tr("Amplitude", "Amplitud"),
                           Tr("Real and imaginary parts", "Real- och imaginärdel"),
                           Tr("Amplitude and phase", "Amplitud och fas")});
    rows->addRow(ComboFormat);
    check(dblclickforstaydown, "dblclickforstaydown",
          Tr("Double click on drawing tool button is required in order for it to stay down",
             "Dubbelklick på ritverktygets knapp krävs för att den ska stanna nere"));
    GenTypeCombo = forms::Make<QComboBox>(this, "GenTypeCombo");
    // Some entries are translated and others are not, so the text of the choice depends on the
    // language while its position does not. A new entry in the middle would shift the positions
    // after it.
    GenTypeCombo->addItems({Tr("Pulse", "Trapets"), "DEXP", "QEXP", "DSIN", "DCOS", "Gauss",
                            "DGauss", "Dirac", Tr("Step", "Steg"), "COS", "TDAT", "DC", "SSIN"});
    SetPara = forms::Make<QPushButton>(this, "SetPara", Tr("Parameters...", "Parametrar..."));
    auto* gen = new QHBoxLayout;
    gen->addWidget(GenTypeCombo, 1);
    gen->addWidget(SetPara);
    rows->addRow(forms::Make<QLabel>(
                     this, "GenTypeLabel",
                     Tr("- Type of signal for new generators", "- Signaltyp för nya generatorer")),
                 gen);
    QBoxLayout* column = forms::LayOutBeside(*this, rows);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    column->addStretch();
    // Names or values, not both; the format only with frequency results.
    connect(shownames, &QCheckBox::clicked, this, [this](bool on) {
        // Qt sends `clicked` for a user's click but not for setChecked, so clearing the other box
        // starts no second handler. Code that presets both boxes has to keep the rule itself. Both
        // may be off.
        if (on)
            showvalues->setChecked(false);
    });
    connect(showvalues, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            shownames->setChecked(false);
    });
    // `toggled`, unlike `clicked`, also follows a change made with setChecked, so the format list
    // reacts when code changes the box too.
    connect(showfrequencydomainresults, &QCheckBox::toggled, ComboFormat, &QComboBox::setEnabled);
    connect(SetPara, &QPushButton::clicked, this, [this] {
        // The tests run left to right: no dialog without the form, no call after a cancel, and no
        // call of an empty ParametersChanged, which would throw std::bad_function_call.
        if (SetDefaultGenPara && SetDefaultGenPara->ShowModal() == forms::mrOk && ParametersChanged)
            ParametersChanged();
    });
    // Connected after AddDialogButtons: Qt runs slots in the order of connection, so OkBtnClick
    // comes after whatever that call attached to the button and its mrNone is set last.
    connect(OkBtn, &QPushButton::clicked, this, &TSetSpiceStartUp::OkBtnClick);
}

void TSetSpiceStartUp::FormShow() {
    OkBtn->setFocus();
}

// Stores all four numbers or none: after a rejection Res, Ind, Cap and Mutual keep what they held
// before.
void TSetSpiceStartUp::OkBtnClick() {
    const auto checked =
        schematic::CheckDefaults(forms::S(rest->text()), forms::S(indt->text()),
                                 forms::S(capt->text()), forms::S(mutualt->text()));
    if (const auto* fault = std::get_if<schematic::Rejection>(&checked)) {
        forms::MessageBox(forms::Str(fault->message), forms::Str(1), forms::Icon::Warning);
        // The rejection gives its field by object name, so the names used in the constructor
        // matter here. A name that matches no child leaves the focus where it is.
        if (auto* w = findChild<QWidget*>(forms::Q(fault->focus)))
            w->setFocus();
        SetModalResult(forms::mrNone);
        return;
    }
    const schematic::DefaultValues& v = std::get<schematic::DefaultValues>(checked);
    Res = v.res, Ind = v.ind, Cap = v.cap, Mutual = v.mutual;
}
