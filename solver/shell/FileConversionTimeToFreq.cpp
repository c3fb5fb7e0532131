/*
 * Turns two voltage records of a one-port, taken over two known resistances, into files of its
 * open voltage and internal impedance. Button4Click drives the whole run: it checks the fields,
 * reads both records, checks that they match, computes the result and calls Save once for each
 * file. A failed check leaves through Refuse, and Status shows the running step. The work is done
 * on the calling thread, so the window does not respond while a step is busy.
 */
#include "solver/shell/FileConversionTimeToFreq.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using forms::Tr;

namespace {

constexpr const char* kInputFilter = "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|Oscilloscope "
                                     "file (*.csv)|*.csv|Any file (*.*)|*.*";

QLabel* WrappedLabel(QWidget* parent, const forms::Text& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Lets the user pick a file and puts its path in the field. A cancelled dialog leaves the text as
// it was, and the choice is not checked here: Button4Click tests the path when it runs.
void BrowseInto(QLineEdit* edit) {
    const QString current = edit->text();
    // The field's present file is offered only if it exists; an empty text, a folder or a mistyped
    // path gives an empty name instead.
    const auto choice =
        forms::OpenFile({.caption = Tr("Select data file...", "Välj datafil..."),
                         .filter = kInputFilter,
                         .fileName = QFileInfo(current).isFile() ? current : QString()});
    if (choice)
        edit->setText(choice->path());
}

} // namespace

// Builds the window and connects its buttons. settings is kept by reference, so it must outlive
// the window; in return a changed FilePrecision takes effect at the next save.
TFileConversionTimeToFreq::TFileConversionTimeToFreq(const quill::SolverSettings& settings,
                                                     QWidget* parent)
    : Form(parent), settings_(settings) {
    setObjectName("FileConversionTimeToFreq");
    SetCaption(Tr("Processing of time domain data files", "Bearbetning av tidsdomänfiler"));
    Rhight = forms::Make<TNumEdit>(this, "Rhight");
    Rlowt = forms::Make<TNumEdit>(this, "Rlowt");
    for (TNumEdit* f : {Rhight, Rlowt})
        f->SetFormatEngineering(false);
    Rhight->setText("1000");
    Rlowt->setText("50");
    UhighFileName = forms::Make<QLineEdit>(this, "UhighFileName");
    UlowFileName = forms::Make<QLineEdit>(this, "UlowFileName");
    UhighFileName->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    BrowseUhigh = forms::Make<QPushButton>(this, "BrowseUhigh", Tr("Browse...", "Bläddra..."));
    BrowsUlow = forms::Make<QPushButton>(this, "BrowsUlow", Tr("Browse...", "Bläddra..."));
    PosRealPart =
        forms::Make<QCheckBox>(this, "PosRealPart", Tr("Phase correction", "Faskorrektion"));
    Button4 =
        forms::Make<QPushButton>(this, "Button4", Tr("Process files...", "Bearbeta filer..."));
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    SetCancelButton(CloseBtn);
    StatusLabel = forms::Make<QLabel>(this, "StatusLabel");
    // Hidden until Status gets a text, so it takes no room in the layout.
    StatusLabel->setVisible(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(WrappedLabel(
        this, Tr("This utility is used for creating frequency domain files describing the Thevenin "
                 "equivalent representing any one-port circuit. ",
                 "Verktyget skapar frekvensdomänfiler som beskriver Thevenin-ekvivalenten för "
                 "en godtycklig enport. ")));
    v->addWidget(WrappedLabel(
        this,
        Tr("As input two time domain data files should be specified, one representing voltage "
           "measured over a high resistance, Uhigh, and the other the voltage measured over a "
           "lower resistance, Ulow.",
           "Som indata anges två tidsdomänfiler, en med spänningen uppmätt över en hög "
           "resistans, Uhigh, och en med spänningen uppmätt över en lägre resistans, Ulow.")));
    v->addWidget(WrappedLabel(
        this, Tr("Output are two files, one describing the open voltage and the other the internal "
                 "impedance. These files are frequency domain files.",
                 "Utdata är två filer, en med tomgångsspänningen och en med den inre impedansen. "
                 "Filerna är frekvensdomänfiler.")));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("Resistance used when measuring Uhigh (ohm)",
                                  "Resistans vid mätning av Uhigh (ohm)"),
                               this),
                    0, 0);
    grid->addWidget(Rhight, 0, 1);
    grid->addWidget(new QLabel(Tr("Resistance used when measuring Ulow (ohm)",
                                  "Resistans vid mätning av Ulow (ohm)"),
                               this),
                    1, 0);
    grid->addWidget(Rlowt, 1, 1);
    v->addLayout(grid);
    v->addWidget(
        new QLabel(Tr("Input data file for voltage measured over high resistance, Uhigh(t)",
                      "Indatafil för spänning över hög resistans, Uhigh(t)"),
                   this));
    auto* high = new QHBoxLayout;
    high->addWidget(UhighFileName, 1);
    high->addWidget(BrowseUhigh);
    v->addLayout(high);
    v->addWidget(new QLabel(Tr("Input data file for voltage measured over low resistance, Ulow(t)",
                               "Indatafil för spänning över låg resistans, Ulow(t)"),
                            this));
    auto* low = new QHBoxLayout;
    low->addWidget(UlowFileName, 1);
    low->addWidget(BrowsUlow);
    v->addLayout(low);
    v->addWidget(StatusLabel);
    v->addStretch(1);
    // One row for the run and Close keeps the window low enough for a small
    // screen at twice the scale.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PosRealPart);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    buttons->addWidget(CloseBtn);
    v->addLayout(buttons);

    connect(BrowseUhigh, &QPushButton::clicked, this, [this] { BrowseUhighClick(); });
    connect(BrowsUlow, &QPushButton::clicked, this, [this] { BrowsUlowClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFileConversionTimeToFreq::BrowseUhighClick() {
    BrowseInto(UhighFileName);
}

void TFileConversionTimeToFreq::BrowsUlowClick() {
    BrowseInto(UlowFileName);
}

// Shows a progress text, or hides the label when the text is empty. processEvents lets the label
// be painted now; without it the text would not appear until the run returned to the event loop.
void TFileConversionTimeToFreq::Status(const forms::Text& text) {
    StatusLabel->setText(text);
    StatusLabel->setVisible(!text.q().isEmpty());
    QApplication::processEvents();
}

// Reports a failed check: clears the status, shows the message and brings the user back to the
// field at fault. control must not be null, since it gets the focus unguarded. The result is false
// in every case, and Button4Click discards it with a void cast so that it can report and return in
// one statement.
bool TFileConversionTimeToFreq::Refuse(const forms::Text& message, QWidget* control) {
    Status({});
    forms::MessageBox(message, Tr("Error", "Fel"), forms::Icon::Warning);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    control->setFocus();
    return false;
}

// Checks go from cheap to costly: numbers first, then whether the files exist, then their
// contents. The first failure ends the run before a file is written.
void TFileConversionTimeToFreq::Button4Click() {
    const double rHigh = Rhight->GetFloatValue();
    if (Rhight->ErrorFlag)
        return (void)Refuse(Tr("Not a valid float value!", "Inget giltigt flyttal!"), Rhight);
    if (rHigh <= 0)
        return (void)Refuse(
            Tr("The resistance must be larger than zero", "Resistansen måste vara större än noll"),
            Rhight);
    const double rLow = Rlowt->GetFloatValue();
    if (Rlowt->ErrorFlag)
        return (void)Refuse(Tr("Not a valid float value!", "Inget giltigt flyttal!"), Rlowt);
    if (rLow <= 0)
        return (void)Refuse(
            Tr("The resistance must be larger than zero", "Resistansen måste vara större än noll"),
            Rlowt);
    // With equal loads the two records would say the same thing, and source and impedance could
    // not be told apart. With the start values 1000 and 50 ohm, a 1 V source behind 50 ohm gives
    // 0.952 V and 0.5 V, two different equations for the two unknowns.
    if (rLow >= rHigh)
        return (void)Refuse(Tr("The high resistance must be larger than the low",
                               "Den höga resistansen måste vara större än den låga"),
                            Rhight);
    const QString high = UhighFileName->text(), low = UlowFileName->text();
    // isFile is false for an empty name and for a folder, so both end here too.
    if (!QFileInfo(high).isFile())
        return (void)Refuse(Tr("The specified file for Uhigh(t) couldn't be found",
                               "Den angivna filen för Uhigh(t) hittades inte"),
                            UhighFileName);
    if (!QFileInfo(low).isFile())
        return (void)Refuse(Tr("The specified file for Ulow(t) couldn't be found",
                               "Den angivna filen för Ulow(t) hittades inte"),
                            UlowFileName);
    Status(Tr("Anlyzing file...", "Analyserar fil..."));
    const postfield::TimeRecord uh = postfield::ReadTimeRecord(forms::S(high));
    if (!uh.valid)
        return (void)Refuse(Tr("The specified file for Uhigh(t) has not a correct format",
                               "Den angivna filen för Uhigh(t) har fel format"),
                            UhighFileName);
    const postfield::TimeRecord ul = postfield::ReadTimeRecord(forms::S(low));
    if (!ul.valid)
        return (void)Refuse(Tr("The specified file for Ulow(t) has not a correct format",
                               "Den angivna filen för Ulow(t) har fel format"),
                            UlowFileName);
    // Samples are paired by index, so both records need the same length.
    if (uh.values.size() != ul.values.size())
        return (void)Refuse(
            Tr("The two specified files must contain the same number of data points",
               "De två filerna måste ha lika många datapunkter"),
            UhighFileName);
    // The steps are floating-point numbers, so they are compared with a small absolute tolerance
    // and not for equality: 1e-9 against 2e-9 differs by 1e-9 and is refused. Only uh.step is
    // passed on below, so the two must agree.
    if (std::abs(uh.step - ul.step) > 1e-12)
        return (void)Refuse(Tr("The two specified files must have the same time step",
                               "De två filerna måste ha samma tidssteg"),
                            UhighFileName);
    Status(Tr("Processing...", "Bearbetar..."));
    const postfield::TheveninResult result = postfield::TheveninEquivalent(
        uh.values, ul.values, uh.step, rHigh, rLow, PosRealPart->isChecked());
    // Cleared before the warning and save dialogs, so that they do not open over an outdated
    // progress text.
    Status({});
    // Dropped lines lead to a warning only; both files are still offered for saving. An empty text
    // means there is nothing to report.
    const std::string dropped = postfield::DroppedLinesText(result, uh.step, uh.values.size());
    if (!dropped.empty())
        forms::MessageBox(forms::Q(dropped), Tr("Warning", "Varning"), forms::Icon::Warning);
    // false saves the open voltage, true the impedance. Each call asks for its own file, so
    // cancelling the first still offers the second.
    Save(result.lines, false);
    Save(result.lines, true);
}

// Asks for a name and writes one of the two results, both taken from the same lines; impedance
// selects the caption, the suggested name and the quantity that goes into the file.
void TFileConversionTimeToFreq::Save(const std::vector<postfield::TheveninLine>& lines,
                                     bool impedance) {
    const auto choice =
        forms::SaveFile({.caption = impedance ? Tr("Save Z(f) as...", "Spara Z(f) som...")
                                              : Tr("Save U0(f) as...", "Spara U0(f) som..."),
                         .filter = "Data file (*.dat)|*.dat",
                         .folder = QDir::currentPath(),
                         .fileName = impedance ? "Z(f)" : "Uo(f)"});
    if (!choice)
        return;
    Status(Tr("Saving...", "Sparar..."));
    // An empty string means the file was written; otherwise it holds the reason shown below.
    const std::string why = base::WriteFileAtomic(
        forms::S(choice->path()),
        postfield::FrequencyFileText(lines, impedance, settings_.FilePrecision));
    Status({});
    if (!why.empty())
        forms::MessageBox(forms::Q("Cannot write \"" + forms::S(choice->path()) + "\": " + why),
                          Tr("Error", "Fel"), forms::Icon::Warning);
}
