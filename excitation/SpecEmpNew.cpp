/*
 * Edits a pulse given by four numbers, loads and saves it as a file and plots it. Two check boxes
 * decide what the numbers mean, peakcheck for e0t and stigcheck for alfat and betat, and their
 * click handlers convert the shown numbers to the new meaning. ReadFields gathers fields and boxes
 * into EmpFields, from which EmpOfFields makes the pulse to save and EmpCurve the points to plot.
 * OK accepts the dialog only if the fields agree with the file in EmpFile or have just been saved
 * through SaveAs.
 */
#include "excitation/SpecEmpNew.h"

#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "platform/base/TextTokens.h"
#include "platform/base/Files.h"
#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSpecEmpNew* SpecEmpNew = nullptr;

using excitation::EmpNumber;
using forms::Q;
using forms::S;
using forms::Str;
using forms::Tr;

namespace {

// Numbers of texts in the message table, looked up with Str or base::LoadStr.
constexpr int kNotDefined = 0, kInvalidFloat = 200, kEpk = 564, kE0 = 565, kRise = 435, kHalf = 436,
              kAlpha = 566, kBeta = 567, kEmp = 568, kTime = 545, kField = 352;

// "No file" has two forms, an empty string and the table's own text for it. Both must be caught,
// or that text would be taken for a file name.
bool NoFile(const std::string& name) {
    return name.empty() || name == base::LoadStr(kNotDefined);
}

// Empty when there is no program object. FormShow appends a file name directly, which relies on
// PathEMP ending in a separator.
std::string EmpFolder() {
    forms::ProgramServices* program = forms::Program();
    return program ? program->LibraryFolders().PathEMP : std::string();
}

// "?" replaces a number that could not be converted, since the old one would now stand under a
// label that gives it another meaning.
void ShowValue(TNumEdit* field, std::optional<double> v) {
    field->SetText(v ? Q(EmpNumber(*v)) : QString("?"));
}

} // namespace

TSpecEmpNew::TSpecEmpNew(QWidget* parent) : Form(parent) {
    setObjectName("SpecEmpNew");
    SetCaption(Tr("Properties for EMP", "Egenskaper för EMP"));
    SetHelpContext(20);

    auto* shape = forms::Make<QGroupBox>(this, "GroupBox1", Tr("Pulse shape", "Pulsform"));
    auto* shapeRows = new QGridLayout(shape);
    auto* group = new QButtonGroup(this);
    dexp = forms::Make<QRadioButton>(shape, "dexp", Tr("Double exponential", "Dubbelexponentiell"));
    qexp = forms::Make<QRadioButton>(shape, "qexp",
                                     Tr("Inverse double exponential", "Invers dubbelexponentiell"));
    group->addButton(dexp);
    group->addButton(qexp);
    dexp->setChecked(true);
    Label1 = forms::Make<QLabel>(shape, "Label1",
                                 Tr("Mathematical expression:", "Matematiskt uttryck:"));
    exponent = forms::Make<QLabel>(shape, "exponent", "E0·(e^(−α(t−td)) − e^(−β(t−td)))");
    invexponent = forms::Make<QLabel>(shape, "invexponent",
                                      "E0 / (e^(−α(t−td−s)) + e^(β(t−td−s))), s = ln(100)/α");
    shapeRows->addWidget(dexp, 0, 0);
    shapeRows->addWidget(qexp, 1, 0);
    shapeRows->addWidget(Label1, 2, 0);
    shapeRows->addWidget(exponent, 3, 0);
    shapeRows->addWidget(invexponent, 3, 0);
    // dexp was checked before its signal is connected, so dexpClick does not run during
    // construction and the second formula must be hidden here. Both formulas share one grid cell,
    // so only one may be visible at a time.
    invexponent->hide();

    auto* params = forms::Make<QGroupBox>(this, "GroupBox2", Tr("Parameters", "Parametrar"));
    auto* grid = new QGridLayout(params);
    // Makes one row of label and field and stores both in the members passed by reference. The
    // start values fit the two boxes while unticked: an amplitude E0 of 50000 V/m and the rates
    // 4e6 and 5e8.
    const auto field = [&](QLabel*& label, const char* labelName, const Tr& text, TNumEdit*& f,
                           const char* name, const char* value, int row) {
        label = forms::Make<QLabel>(params, labelName, text);
        f = forms::Make<TNumEdit>(params, name);
        f->SetText(value);
        grid->addWidget(label, row, 0);
        grid->addWidget(f, row, 1);
    };
    field(LabelAmp, "LabelAmp", Tr("E0 [V/m]", "E0 [V/m]"), e0t, "e0t", "50000", 0);
    field(Label3, "Label3", Tr("Delay [s]", "Fördröjning [s]"), delayt, "delayt", "0", 1);
    field(LabelAlfa, "LabelAlfa", Tr("Constant, Alfa", "Konstant, Alfa"), alfat, "alfat", "4e6", 2);
    field(LabelBeta, "LabelBeta", Tr("Constant, Beta", "Konstant, Beta"), betat, "betat", "5e8", 3);
    peakcheck = forms::Make<QCheckBox>(params, "peakcheck",
                                       Tr("Specify as peak value, Epk", "Ange som toppvärde, Epk"));
    stigcheck = forms::Make<QCheckBox>(params, "stigcheck",
                                       Tr("Specify as rise (10-90%) and half width time",
                                          "Ange som stigtid (10-90%) och halvvärdestid"));
    grid->addWidget(peakcheck, 4, 0, 1, 2);
    grid->addWidget(stigcheck, 5, 0, 1, 2);

    Label6 = forms::Make<QLabel>(this, "Label6", Tr("Notes:", "Anteckningar:"));
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* body = new QVBoxLayout;
    body->addWidget(shape);
    body->addWidget(params);
    body->addWidget(Label6);
    body->addWidget(Memo1, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HelpBtn = b.Help;
    ReadBtn = forms::AddButton(*this, column, "ReadBtn", Tr("Read file", "Läs från fil"));
    Button1 = forms::AddButton(*this, column, "Button1", Tr("Show plot", "Visa kurva"));
    column->addStretch();

    // toggled is also emitted when code calls setChecked, so the formula follows every change of
    // pulse shape. The two boxes use clicked, which setChecked does not emit: code can then tick
    // them without starting a conversion, as ReadEmpFile does, and SetPeakCheck and SetStigCheck
    // must call the handlers themselves.
    connect(dexp, &QRadioButton::toggled, this, &TSpecEmpNew::dexpClick);
    connect(peakcheck, &QCheckBox::clicked, this, &TSpecEmpNew::peakcheckClick);
    connect(stigcheck, &QCheckBox::clicked, this, &TSpecEmpNew::stigcheckClick);
    connect(ReadBtn, &QPushButton::clicked, this, &TSpecEmpNew::ReadBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TSpecEmpNew::Button1Click);
    connect(OkBtn, &QPushButton::clicked, this, &TSpecEmpNew::OkBtnClick);
}

void TSpecEmpNew::dexpClick() {
    exponent->setVisible(dexp->isChecked());
    invexponent->setVisible(!dexp->isChecked());
}

std::optional<excitation::EmpFields> TSpecEmpNew::ReadFields() {
    excitation::EmpFields f;
    f.Type = Type();
    f.PeakCheck = peakcheck->isChecked();
    f.StigCheck = stigcheck->isChecked();
    // The order of the pairs decides which bad field is reported first. A value stored before the
    // error test does no harm, because f is dropped on failure.
    for (auto [field, value] : {std::pair{e0t, &f.E}, std::pair{delayt, &f.Delay},
                                std::pair{alfat, &f.A}, std::pair{betat, &f.B}}) {
        *value = field->GetFloatValue();
        if (field->ErrorFlag) {
            forms::ErrorBox(Str(kInvalidFloat));
            field->setFocus();
            return std::nullopt;
        }
    }
    return f;
}

std::vector<std::string> TSpecEmpNew::Notes() const {
    std::vector<std::string> notes;
    const QString text = Memo1->toPlainText();
    // split would turn an empty text into one empty line, so this case must be handled first to
    // give no notes at all.
    if (text.isEmpty())
        return notes;
    QStringList lines = text.split('\n');
    // A line break at the end of the text leaves an empty last piece, which is not a note. Just
    // one is dropped: "a\n" gives "a", while "a\n\n" gives "a" and an empty line.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (const QString& l : lines)
        notes.push_back(S(l));
    return notes;
}

// Runs after the box has changed: its state tells what e0t is to mean from now on, while the
// number in the field still has the old meaning.
void TSpecEmpNew::peakcheckClick() {
    const bool on = peakcheck->isChecked();
    LabelAmp->setText(Str(on ? kEpk : kE0));
    const std::optional<double> e = e0t->TypedNumber();
    const std::optional<double> a = alfat->TypedNumber(), b = betat->TypedNumber();
    // The conversion needs the amplitude and both rates, so one unreadable field among the three
    // is enough to prevent it.
    if (!e || !a || !b) {
        e0t->SetText("?");
        return;
    }
    double alfa = *a, beta = *b;
    // With stigcheck ticked the two fields hold times, not rates. They are turned into rates for
    // this calculation only; the fields keep their times.
    if (stigcheck->isChecked()) {
        std::string error;
        const auto r = excitation::RealRates(
            *a, *b, Type() == 1 ? excitation::PulseKind::Dexp : excitation::PulseKind::Qexp, error);
        if (!r) {
            forms::ErrorBox(Q(error));
            e0t->SetText("?");
            return;
        }
        alfa = r->Alfa;
        beta = r->Beta;
    }
    const excitation::Converted c = on ? excitation::AmplitudeToPeak(Type(), *e, alfa, beta)
                                       : excitation::PeakToAmplitude(Type(), *e, alfa, beta);
    if (!c.value)
        forms::ErrorBox(Q(c.error));
    ShowValue(e0t, c.value);
}

// Converts alfat and betat in place, from rates to times when the box has just been ticked and
// from times to rates when it has been cleared. Both results stay empty unless the whole
// conversion succeeds, so the fields never show one new value beside one old.
void TSpecEmpNew::stigcheckClick() {
    const bool on = stigcheck->isChecked();
    LabelAlfa->setText(Str(on ? kRise : kAlpha));
    LabelBeta->setText(Str(on ? kHalf : kBeta));
    const std::optional<double> a = alfat->TypedNumber(), b = betat->TypedNumber();
    const excitation::PulseKind kind =
        Type() == 1 ? excitation::PulseKind::Dexp : excitation::PulseKind::Qexp;
    std::optional<double> first, second;
    if (a && b) {
        if (on) {
            const excitation::Conversion c = excitation::AlfaBetaToTimes(*a, *b, kind);
            // Each field can show one real number only, so a complex pair leaves both at "?", with
            // a message only if the conversion supplied one.
            if (c.pair && c.pair->IsReal()) {
                first = c.pair->first.real();
                second = c.pair->second.real();
            } else if (!c.error.empty()) {
                forms::ErrorBox(Q(c.error));
            }
        } else {
            std::string error;
            if (const auto r = excitation::RealRates(*a, *b, kind, error)) {
                first = r->Alfa;
                second = r->Beta;
            } else {
                forms::ErrorBox(Q(error));
            }
        }
    }
    ShowValue(alfat, first);
    ShowValue(betat, second);
}

void TSpecEmpNew::SetPeakCheck(bool on) {
    // The handler may run only on a real change. Called with the box already ticked, it would take
    // the peak value in e0t for an amplitude and convert it a second time.
    if (peakcheck->isChecked() != on) {
        peakcheck->setChecked(on);
        peakcheckClick();
    }
}

void TSpecEmpNew::SetStigCheck(bool on) {
    if (stigcheck->isChecked() != on) {
        stigcheck->setChecked(on);
        stigcheckClick();
    }
}

bool TSpecEmpNew::ReadEmpFile(const std::string& name) {
    const excitation::EmpRead r = excitation::ReadEmpFile(name);
    // Tested before any widget is touched, so that a failed read keeps the notes as well as the
    // numbers.
    if (!r.pulse) {
        forms::ErrorBox(Q(r.error));
        return false;
    }
    Memo1->clear();
    for (const std::string& note : r.pulse->Notes)
        Memo1->appendPlainText(Q(note));
    (r.pulse->Type == 1 ? dexp : qexp)->setChecked(true);
    // The fields are all replaced: the boxes change without converting old values.
    peakcheck->setChecked(true);
    stigcheck->setChecked(false);
    // The click handlers that otherwise set these labels do not run on setChecked, so the texts
    // must be set here to match the boxes. The pulse supplies a peak value and rates, hence one
    // box ticked and the other clear.
    LabelAmp->setText(Str(kEpk));
    LabelAlfa->setText(Str(kAlpha));
    LabelBeta->setText(Str(kBeta));
    e0t->SetText(Q(EmpNumber(r.pulse->Peak)));
    delayt->SetText(Q(EmpNumber(r.pulse->Delay)));
    alfat->SetText(Q(EmpNumber(r.pulse->Alfa)));
    betat->SetText(Q(EmpNumber(r.pulse->Beta)));
    return true;
}

bool TSpecEmpNew::WriteEmpFile(const std::string& name) {
    const auto f = ReadFields();
    // ReadFields has already shown its message, so this return needs none.
    if (!f)
        return false;
    std::string error;
    const auto pulse = excitation::EmpOfFields(*f, Notes(), error);
    if (!pulse) {
        forms::ErrorBox(Q(error));
        return false;
    }
    if (const std::string why = excitation::WriteEmpFile(name, *pulse); !why.empty()) {
        forms::ErrorBox(Q(why));
        return false;
    }
    return true;
}

// Compares the file with the text that saving would produce, so no flag has to be kept at each
// edit. An entry put back to its old value therefore counts as unchanged.
bool TSpecEmpNew::IsChanged() {
    if (NoFile(EmpFile) || !base::FileExists(EmpFile))
        return true;
    // Filled through TypedNumber and not through ReadFields, which would show an error box. A
    // field without a number simply counts as a change, as does a pulse that cannot be built.
    excitation::EmpFields f;
    f.Type = Type();
    f.PeakCheck = peakcheck->isChecked();
    f.StigCheck = stigcheck->isChecked();
    for (auto [field, value] : {std::pair{e0t, &f.E}, std::pair{delayt, &f.Delay},
                                std::pair{alfat, &f.A}, std::pair{betat, &f.B}}) {
        const std::optional<double> v = field->TypedNumber();
        if (!v)
            return true;
        *value = *v;
    }
    std::string error;
    const auto pulse = excitation::EmpOfFields(f, Notes(), error);
    return !pulse || base::FileDiffersFrom(EmpFile, excitation::EmpText(*pulse));
}

void TSpecEmpNew::ReadBtnClick() {
    forms::ProgramServices* program = forms::Program();
    if (program && ListFiles) {
        // ListFiles is a global dialog, so its folder, pattern and names are set anew before it is
        // shown.
        ListFiles->Folder = program->LibraryFolders().PathEMP;
        ListFiles->Extension = "*.emp";
        ListFiles->FileName = NoFile(EmpFile) ? base::LoadStr(kNotDefined) : EmpFile;
        ListFiles->DefaultFile = program->DefaultFiles().DefaultEMPFile;
        // The tests run from left to right, so the file is read only after OK and only if it
        // exists. EmpFile and the default file change only once the read has succeeded; otherwise
        // the old name would be lost while the old fields remain.
        if (ListFiles->ShowModal() == forms::mrOk && base::FileExists(ListFiles->FileName) &&
            ReadEmpFile(ListFiles->FileName)) {
            EmpFile = ListFiles->FileName;
            program->DefaultFiles().DefaultEMPFile = ListFiles->DefaultFile;
        }
    }
    OkBtn->setFocus();
}

void TSpecEmpNew::Button1Click() {
    OkBtn->setFocus();
    const auto f = ReadFields();
    if (!f)
        return;
    std::string error;
    const auto points = excitation::EmpCurve(*f, error);
    if (!points) {
        forms::ErrorBox(Q(error));
        return;
    }
    // Graph is a QPointer and turns null if the window is destroyed, after which the next click
    // builds a new one. A window that still exists keeps its series, so the curves of successive
    // clicks are shown together.
    if (!Graph) {
        Graph = new TVisaGraf(this);
        Graph->Chart1->RemoveAllSeries();
        Graph->Chart1->titleLines = {Str(kEmp)};
        Graph->Chart1->titleVisible = true;
        Graph->Chart1->BottomAxis().title = Str(kTime);
        Graph->Chart1->LeftAxis().title = Str(kField);
    }
    chart::Series* s = Graph->Chart1->AddSeries(f->Type == 1 ? "DEXP" : "QEXP");
    for (const excitation::CurvePoint& p : *points)
        s->AddXY(p.t, p.v);
    Graph->Closed = false;
    Graph->show();
    Graph->raise();
    Graph->AutoScale();
}

bool TSpecEmpNew::SaveAs() {
    const auto choice = forms::SaveFile({
        .caption = Tr("Save EMP", "Spara EMP"),
        .filter = Tr("EMP-file (*.emp)|*.emp", "EMP-fil (*.emp)|*.emp").q(),
        .folder = Q(EmpFolder()),
        .fileName = NoFile(EmpFile) ? QString() : QFileInfo(Q(EmpFile)).fileName(),
        .defaultExt = "emp",
    });
    if (!choice || !WriteEmpFile(S(choice->path())))
        return false;
    // Set only after the write has succeeded, so a cancelled or failed save keeps the former file.
    EmpFile = S(choice->path());
    return true;
}

void TSpecEmpNew::OkBtnClick() {
    // The order matters: bad fields are reported first, and the save dialog opens only if there is
    // no file or it differs from the fields. An unchanged existing file is accepted without a
    // question, while cancelling the save keeps this dialog open.
    if (!ReadFields() ||
        ((NoFile(EmpFile) || !base::FileExists(EmpFile) || IsChanged()) && !SaveAs()))
        SetModalResult(forms::mrNone);
}

void TSpecEmpNew::FormShow() {
    const std::string svensk = EmpFolder() + "Svensk.emp";
    if (!NoFile(EmpFile) && base::FileExists(EmpFile)) {
        ReadEmpFile(EmpFile);
    } else if (!EmpFolder().empty() && base::FileExists(svensk) && ReadEmpFile(svensk)) {
        // Taken over only once it has been read, so that an OK without edits accepts this file.
        EmpFile = svensk;
    } else {
        dexp->setChecked(true);
        SetPeakCheck(true);
        SetStigCheck(false);
        // The fields are set after the boxes, because SetPeakCheck and SetStigCheck can start a
        // conversion that writes numbers or "?" into them.
        e0t->SetText("");
        delayt->SetText("0");
        alfat->SetText("");
        betat->SetText("");
    }
    OkBtn->setFocus();
}

// The plot window is a child of this dialog and would otherwise live as long as the dialog object.
// Deleting it here makes the next plot start with an empty chart.
void TSpecEmpNew::FormClose() {
    if (Graph) {
        Graph->Chart1->RemoveAllSeries();
        Graph->CloseChildWindows();
        Graph->close();
        delete Graph.data();
        Graph = nullptr;
    }
}
