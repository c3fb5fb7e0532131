/*
 * Lets the user choose how circuit results are presented, as time plots, table, bars or curve. On
 * showing, the check boxes are read into a plain value, circuitrun::ShowChoices adapts it to the
 * files that can be read, and the result is put back into the boxes. OK reads them the same way
 * and has circuitrun::CheckPresentation judge the plot time and point count. The caller must set
 * the file names, the suggested time and the flags before the dialog is shown, since FormShow uses
 * them.
 */
#include "circuit/analysis/SpicePresVal.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Tr;

namespace {

QCheckBox* Box(QWidget* parent, const char* name, const Tr& text, const Tr& hint) {
    auto* b = forms::Make<QCheckBox>(parent, name, text);
    b->setToolTip(hint);
    return b;
}

// Tries to open the file, since a file may exist and still be closed to this user. An empty name
// counts as unreadable, and the QFile closes itself on return.
bool Readable(const QString& file) {
    QFile f(file);
    return !file.isEmpty() && f.open(QIODevice::ReadOnly);
}

} // namespace

TSpicePresVal::TSpicePresVal(QWidget* parent) : Form(parent) {
    setObjectName("SpicePresVal");
    SetCaption(Tr("Select presentation", "Välj presentation"));
    SetHelpContext(93);

    GroupBox1 = forms::Make<QGroupBox>(this, "GroupBox1", Tr("Time", "Tid"));
    transtime = Box(GroupBox1, "transtime", Tr("Transient plot", "Transient kurva"),
                    Tr("Show plot with transient signals", "Visa kurva med transienta signaler"));
    permtime =
        Box(GroupBox1, "permtime", Tr("Non transient plot", "Icke transient kurva"),
            Tr("Show plot with non transient signals", "Visa kurva med icke transienta signaler"));
    // The number fields start at 0 and disabled; permtimeClick enables them when the periodic plot
    // is both available and ticked.
    const auto edit = [](QWidget* parent, const char* name) {
        auto* e = new TNumEdit(parent);
        e->setObjectName(name);
        e->SetText("0");
        e->setEnabled(false);
        return e;
    };
    maxtt = edit(GroupBox1, "maxtt");
    nopt = edit(GroupBox1, "nopt");
    // The field holds a whole number of points, read with GetIntValue, so engineering notation is
    // switched off.
    nopt->SetFormatEngineering(false);
    Label1 = forms::Make<QLabel>(GroupBox1, "Label1",
                                 Tr("Maximum time for plot [s]", "Maximal tid för kurva [s]"));
    Label2 = forms::Make<QLabel>(GroupBox1, "Label2",
                                 Tr("Number of points in curves", "Antal punkter i kurvor"));
    Label1->setEnabled(false);
    Label2->setEnabled(false);
    SuggestBtn = forms::Make<QPushButton>(GroupBox1, "SuggestBtn", Tr("Proposal", "Förslag"));
    SuggestBtn->setEnabled(false);
    auto* time = new QGridLayout(GroupBox1);
    time->addWidget(transtime, 0, 0, 1, 3);
    time->addWidget(permtime, 1, 0, 1, 3);
    time->addWidget(Label1, 2, 0);
    time->addWidget(maxtt, 2, 1);
    time->addWidget(SuggestBtn, 2, 2);
    time->addWidget(Label2, 3, 0);
    time->addWidget(nopt, 3, 1);

    GroupBox2 = forms::Make<QGroupBox>(this, "GroupBox2", Tr("Frequency", "Frekvens"));
    tabell = Box(GroupBox2, "tabell", Tr("Table", "Tabell"),
                 Tr("Show table with values", "Visa tabell med värden"));
    barfrek = Box(GroupBox2, "barfrek", Tr("Bars", "Staplar"),
                  Tr("Show values as bars", "Visa värden som staplar"));
    kurvfrek = Box(GroupBox2, "kurvfrek", Tr("Curve", "Kurva"),
                   Tr("Show values as function of frequency in curve",
                      "Visa värden som funktion av frekvensen i en kurva"));
    auto* frequency = new QVBoxLayout(GroupBox2);
    for (QCheckBox* b : {tabell, barfrek, kurvfrek})
        frequency->addWidget(b);
    ShortNames = Box(this, "ShortNames", Tr("Short name", "Kort namn"),
                     Tr("Use short names for curves", "Använd korta namn på kurvor"));
    ShowVoltage =
        Box(this, "ShowVoltage", Tr("Voltage", "Spänning"), Tr("Show voltages", "Visa spänningar"));
    ShowCurrent =
        Box(this, "ShowCurrent", Tr("Current", "Ström"), Tr("Show currents", "Visa strömmar"));
    // These three are ticked and hidden, so their values stay fixed for the user.
    for (QCheckBox* b : {ShortNames, ShowVoltage, ShowCurrent}) {
        b->setChecked(true);
        b->hide();
    }
    NoSuggestion = forms::Make<QCheckBox>(this, "NoSuggestion",
                                          Tr("Use the same values and settings next time",
                                             "Behåll värden och inställningar till nästa gång"));

    auto* body = new QVBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(GroupBox2);
    body->addWidget(NoSuggestion);
    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, buttons, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HlpBtn = b.Help;
    HlpBtn->setObjectName("HlpBtn");

    connect(permtime, &QCheckBox::clicked, this, &TSpicePresVal::permtimeClick);
    connect(SuggestBtn, &QPushButton::clicked, this, &TSpicePresVal::SuggestBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TSpicePresVal::OkBtnClick);
}

// Takes the ticked and the enabled state of a box together, because a box may be ticked and yet
// disabled, and the rules need to tell the two apart.
circuitrun::PresentationChoices TSpicePresVal::Choices() const {
    const auto choice = [](const QCheckBox* b) {
        return circuitrun::Choice{b->isChecked(), b->isEnabled()};
    };
    return {choice(transtime), choice(permtime), choice(tabell),
            choice(barfrek),   choice(kurvfrek), maxtt->isEnabled()};
}

void TSpicePresVal::ShowChoices(const circuitrun::PresentationChoices& c) {
    const std::pair<QCheckBox*, circuitrun::Choice> boxes[] = {{transtime, c.transtime},
                                                               {permtime, c.permtime},
                                                               {tabell, c.tabell},
                                                               {barfrek, c.barfrek},
                                                               {kurvfrek, c.kurvfrek}};
    for (const auto& [box, choice] : boxes) {
        box->setChecked(choice.checked);
        box->setEnabled(choice.enabled);
    }
    // Setting a box from code emits no clicked signal, so the fields that depend on permtime are
    // brought up to date by hand.
    permtimeClick();
}

// The order matters: the suggested time is filled in first, then unreadable files are marked, and
// only then are the choices worked out from those marks.
void TSpicePresVal::FormShow() {
    if (forms::Program())
        forms::Program()->ShowComputationInProgress(false);
    OkBtn->setFocus();
    // With "next time" ticked, the time from the last showing is kept instead of the new
    // suggestion.
    if (!NoSuggestion->isChecked())
        SuggestBtnClick();
    // A name that cannot be opened is replaced by text 0, the mark for "no file" that the
    // comparisons below look for. The member itself changes, so the caller's name is gone
    // afterwards.
    for (QString* file : {&PermFileName, &TransFileName})
        if (!Readable(*file))
            *file = forms::Str(0);
    circuitrun::PresentationChoices c = Choices();
    circuitrun::ShowChoices(c, {.keep = NoSuggestion->isChecked(),
                                .periodicFile = PermFileName != forms::Str(0),
                                .transientFile = TransFileName != forms::Str(0),
                                .curveDisabled = CurveDisabled,
                                .transPlotAllowed = TransPlotAllowed});
    ShowChoices(c);
}

// The time, the point count and the proposal button belong to the periodic plot alone. A ticked
// but disabled box leaves them disabled too.
void TSpicePresVal::permtimeClick() {
    const bool on = permtime->isEnabled() && permtime->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(maxtt),
                       static_cast<QWidget*>(SuggestBtn), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(nopt)})
        w->setEnabled(on);
}

void TSpicePresVal::SuggestBtnClick() {
    maxtt->SetText(QString::fromStdString(base::FormatG(SuggestedMaxTime, 4)));
    OkBtn->setFocus();
}

// Both values stay empty when the periodic plot is not wanted or when a field holds no valid
// number, and CheckPresentation gets to decide what that means for the choices made.
void TSpicePresVal::OkBtnClick() {
    std::optional<double> time;
    std::optional<int> points;
    const circuitrun::PresentationChoices c = Choices();
    if (c.permtime.enabled && c.permtime.checked) {
        const double t = maxtt->GetFloatValue();
        // ErrorFlag tells about the latest read, so it is tested right after it and before the
        // other field is read.
        if (!maxtt->ErrorFlag)
            time = t;
        const int n = nopt->GetIntValue();
        if (!nopt->ErrorFlag)
            points = n;
    }
    if (const auto fault = circuitrun::CheckPresentation(c, time, points)) {
        forms::ErrorBox(forms::Str(fault->message));
        // Taking the modal result back keeps the dialog open, and the focus goes to the field at
        // fault: field 0 is the time, another one the point count.
        SetModalResult(forms::mrNone);
        (fault->field == 0 ? maxtt : nopt)->setFocus();
    }
}
