/*
 * Sets up and runs a series of solver computations for the cables in one zone. CompBtnClick checks
 * the fields, writes the geometry and project files and starts the series; StartRun launches one
 * run, and RunFinished imports its currents and calls StartRun again until run_ has passed
 * portWires_. The runs are chained through QProcess::finished, so the interface stays alive and
 * running_ guards against a second start and against closing. Errors inside the series go through
 * AbandonSeries, which restores the window. With general excitation the solver is merely started
 * and nothing is imported.
 */
#include "shell/CreateQuillexFile.h"

#include "analysis/WireSolverCables.h"
#include "circuit/editor/CircuitSettings.h"
#include "common/NumEdit.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/Module.h"
#include "platform/system/Programs.h"
#include "platform/system/Registry.h"
#include "results/stamps/Stamps.h"
#include "shell/CompInProgress.h"
#include "shell/MainForm.h"
#include "shell/core/QuillexRun.h"
#include "shell/core/QuillexWires.h"
#include "shell/extractmomdata/Extractmomdata.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TCreateQuillexFile* CreateQuillexFile = nullptr;

using forms::Q;
using forms::Str;
using forms::Tr;

namespace {

constexpr const char* kSection = "MoMSimul";

// The array index is the waveform code: 5 gives Gauss. Codes 0 and 8 have translated names and are
// answered before the table is read, hence the empty entries; codes outside 0 to 16 give an empty
// string.
QString WaveformName(int code) {
    static const char* const names[] = {"",       "DEXP",  "QEXP", "DSIN", "DCOS", "Gauss",
                                        "DGauss", "Dirac", "",     "COS",  "PM",   "AM",
                                        "FM",     "DC",    "SSIN", "TDAT", "FDAT"};
    if (code == 0)
        return Tr("Pulse", "Trapets");
    if (code == 8)
        return Tr("Step", "Steg");
    return code > 0 && code <= 16 ? QString(names[code]) : QString();
}

QStringList Arguments(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args)
        list << Q(a);
    return list;
}

TNumEdit* NumEdit(QWidget* parent, const char* name, const char* text) {
    auto* e = forms::Make<TNumEdit>(parent, name);
    e->SetText(text);
    return e;
}

} // namespace

namespace {

// Lets other code reach the dialog through forms::WireSolverDialog. Dialog() creates the window on
// demand, whereas the queries test the global pointer and answer false, null or an empty sweep
// while there is none, so asking does not create it.
class QuillexDialogService final : public forms::WireSolverDialog {
public:
    forms::Form& Dialog() override {
        if (!CreateQuillexFile)
            CreateQuillexFile = forms::Create<TCreateQuillexFile>(MainForm);
        return *CreateQuillexFile;
    }
    forms::Form* Existing() const override { return CreateQuillexFile; }
    bool CurrentsImported() const override {
        return CreateQuillexFile && CreateQuillexFile->CurrentsImported;
    }
    bool Running() const override { return CreateQuillexFile && CreateQuillexFile->Running(); }
    forms::WireSolverSweep Sweep() const override {
        if (!CreateQuillexFile)
            return {};
        // CompBtnClick sets these once its checks have passed; text edited since then is not
        // reflected.
        return {CreateQuillexFile->StartFrequency, CreateQuillexFile->StopFrequency,
                CreateQuillexFile->FrequencyCount, CreateQuillexFile->ExcitationText};
    }
};

} // namespace

forms::WireSolverDialog& QuillexDialog() {
    // One stateless object serves the program; it looks up CreateQuillexFile at each call, so it
    // stays valid after the dialog is destroyed.
    static QuillexDialogService service;
    return service;
}

QString SolverProgram(const std::string& pathSolver) {
    // Plain concatenation: pathSolver must end with its own separator.
    return Q(pathSolver + "quillex");
}

// Builds the controls in their starting state, connects the signals and then loads the settings.
// setChecked runs before the connections, so no handler sees it: what is visible at first must be
// matched to the checked buttons by hand, which is why PanelTid is hidden explicitly.
TCreateQuillexFile::TCreateQuillexFile(QWidget* parent) : Form(parent) {
    setObjectName("CreateQuillexFile");
    SetCaption(Tr("MoM computation", "MoM beräkning"));
    SetHelpContext(108);

    auto* body = new QVBoxLayout;
    Label1 = forms::Make<QLabel>(this, "Label1",
                                 Tr("Compute induced currents for cables placed in zone",
                                    "Beräkna inducerad ström för kablar placerade i zon"));
    ComboBox1 = forms::Make<QComboBox>(this, "ComboBox1");
    body->addWidget(Label1);
    body->addWidget(ComboBox1);

    PlaneWaveExec = forms::Make<QRadioButton>(
        this, "PlaneWaveExec", Tr("Excite with plane wave", "Excitera med plan våg"));
    ArbitraryExec = forms::Make<QRadioButton>(
        this, "ArbitraryExec",
        Tr("General excitation - open MoM-window", "Generell excitering - öppna MoM-fönster"));
    PlaneWaveExec->setChecked(true);
    // Each pair chooses on its own, whatever the layout nests.
    auto* excitationGroup = new QButtonGroup(this);
    excitationGroup->addButton(PlaneWaveExec);
    excitationGroup->addButton(ArbitraryExec);
    auto* excitation = new QGroupBox(this);
    auto* excitationRows = new QVBoxLayout(excitation);
    excitationRows->addWidget(PlaneWaveExec);
    excitationRows->addWidget(ArbitraryExec);
    body->addWidget(excitation);

    const Tr notes[] = {
        Tr("Computation is done in the frequency domain why start and stop frequencies and "
           "number of frequencies must be specified.",
           "Beräkning sker alltid i frekvensdomänen varför startfrekvens, stoppfrekvens och "
           "antal frekvenspunkter måste anges."),
        Tr("If results from a computation later shall be used for analysis of time domain "
           "response Tmax and number of points in time domain can be specified instead.",
           "Om resultatet av en beräkning senare skall användas för analys av tidsdomänrespons "
           "kan istället Tmax och antal punkter i tidsdomänen anges."),
        Tr("Computed results are saved in file that later can be used in system simulation for "
           "computation of response in port.",
           "Resultat av beräkning sparas i fil som sedan kan användas i systemsimulering för "
           "beräkning av respons i port.")};
    const char* noteNames[] = {"Label6", "Label7", "Label8"};
    for (int k = 0; k < 3; ++k) {
        auto* l = forms::Make<QLabel>(this, noteNames[k], notes[k]);
        l->setWordWrap(true);
        // A window does not grow for wrapped text: reserve the lines the note
        // takes at its narrowest, which is the most it can take.
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 50);
        l->setMinimumHeight(l->heightForWidth(l->minimumWidth()));
        body->addWidget(l);
    }

    RadioFreq = forms::Make<QRadioButton>(this, "RadioFreq",
                                          Tr("Specify frequencies", "Specificera frekvenser"));
    RadioButton1 =
        forms::Make<QRadioButton>(this, "RadioButton1", Tr("Specify time", "Specificera tider"));
    RadioFreq->setChecked(true);
    auto* sweepGroup = new QButtonGroup(this);
    sweepGroup->addButton(RadioFreq);
    sweepGroup->addButton(RadioButton1);
    auto* sweepChoice = new QHBoxLayout;
    sweepChoice->addWidget(RadioFreq);
    sweepChoice->addWidget(RadioButton1);
    sweepChoice->addStretch();
    body->addLayout(sweepChoice);

    // The time fields take the place of the frequency fields.
    PanelFreq = forms::Make<QWidget>(this, "PanelFreq");
    auto* freqRows = new QFormLayout(PanelFreq);
    startfreq = NumEdit(PanelFreq, "startfreq", "100M");
    stopfreq = NumEdit(PanelFreq, "stopfreq", "300M");
    nofreq = NumEdit(PanelFreq, "nofreq", "10");
    freqRows->addRow(
        forms::Make<QLabel>(PanelFreq, "Label2", Tr("Start frequency (Hz)", "Startfrekvens (Hz)")),
        startfreq);
    freqRows->addRow(
        forms::Make<QLabel>(PanelFreq, "Label9", Tr("Stop frequency (Hz)", "Stoppfrekvens (Hz)")),
        stopfreq);
    freqRows->addRow(
        forms::Make<QLabel>(PanelFreq, "Label10", Tr("Number of frequencies", "Antal frekvenser")),
        nofreq);
    PanelTid = forms::Make<QWidget>(this, "PanelTid");
    auto* timeRows = new QFormLayout(PanelTid);
    tmax = NumEdit(PanelTid, "tmax", "1u");
    notField = NumEdit(PanelTid, "not", "10");
    timeRows->addRow(
        forms::Make<QLabel>(PanelTid, "Label11", Tr("Total time (s)", "Total tid (s)")), tmax);
    timeRows->addRow(
        forms::Make<QLabel>(PanelTid, "Label12",
                            Tr("Number of points in time domain", "Antal punkter i tidsdomänen")),
        notField);
    DefPulsBtn =
        forms::Make<QPushButton>(PanelTid, "DefPulsBtn", Tr("Wave form...", "Pulsform..."));
    WaveFormLabel = forms::Make<QLabel>(PanelTid, "WaveFormLabel", "-");
    timeRows->addRow(DefPulsBtn, WaveFormLabel);
    // Without the waveform dialog the waveform stays the circuit editor's
    // default generator.
    if (!EditWireSolverWaveform)
        forms::MarkNotAvailable(DefPulsBtn);
    PanelTid->hide();
    body->addWidget(PanelFreq);
    body->addWidget(PanelTid);

    Bevel4 = forms::Make<QGroupBox>(this, "Bevel4");
    auto* angleRows = new QFormLayout(Bevel4);
    theta = NumEdit(Bevel4, "theta", "60");
    phi = NumEdit(Bevel4, "phi", "0");
    gamma = NumEdit(Bevel4, "gamma", "0");
    angleRows->addRow(forms::Make<QLabel>(Bevel4, "Label3", Tr("theta [degrees]", "teta [grader]")),
                      theta);
    angleRows->addRow(forms::Make<QLabel>(Bevel4, "Label4", Tr("phi [degrees]", "fi [grader]")),
                      phi);
    angleRows->addRow(
        forms::Make<QLabel>(Bevel4, "Label5", Tr("gamma [degrees]", "gamma [grader]")), gamma);
    body->addWidget(Bevel4);
    body->addStretch();

    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    CompBtn = forms::AddButton(*this, buttons, "CompBtn", Tr("Compute...", "Beräkna..."));
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"), forms::mrOk);
    SetDefaultButton(CloseBtn);
    HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", CompBtn);
    HelpBtn->setText(Tr("&Help", "&Hjälp"));
    buttons->addStretch();

    // One connection covers both buttons: in an exclusive group, checking RadioButton1 unchecks
    // RadioFreq, which emits toggled.
    connect(RadioFreq, &QRadioButton::toggled, this, [this] { RadioFreqClick(); });
    connect(PlaneWaveExec, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            PlaneWaveExecClick();
        else
            ArbitraryExecClick();
    });
    connect(CompBtn, &QPushButton::clicked, this, &TCreateQuillexFile::CompBtnClick);
    connect(DefPulsBtn, &QPushButton::clicked, this, &TCreateQuillexFile::DefPulsBtnClick);

    ReadSettings();
    // The circuit editor's default generator, read as the editor reads it;
    // the setting holds the index of its type list, not the waveform code.
    sys::Registry registry;
    schematic::Defaults defaults;
    circuitsettings::ReadDefaultGenerator(registry, defaults);
    // A negative code becomes 0, which WaveformName shows as the pulse.
    WaveformType = std::max(schematic::GenTypeCode(defaults.genType), 0);
    WaveformParams = defaults.genP;
    ShowWaveformName();
}

TCreateQuillexFile::~TCreateQuillexFile() {
    // Settings are written when the window is destroyed, not when it closes.
    WriteSettings();
    // Made on the main window, it goes with it: no one may find it afterwards.
    if (CreateQuillexFile == this)
        CreateQuillexFile = nullptr;
}

void TCreateQuillexFile::ReadSettings() {
    sys::Registry registry;
    BasisPerWavelength = registry.ReadInteger(kSection, "BasisPerWavelength", 10);
    WireRadius = registry.ReadFloat(kSection, "WireRadius", 1e-3);
    // Without a main window this is empty, and the default becomes a bare file name, relative to
    // the current folder.
    const std::filesystem::path bin = MainForm ? MainForm->BinFolder : std::filesystem::path();
    GeoFileName = registry.ReadString(kSection, "GeoFileName", (bin / "Quillex.geo").string());
    // Derived from the geometry name, and therefore not written back by WriteSettings.
    WipFileName = MomFiles{GeoFileName}.Wip().string();
}

void TCreateQuillexFile::WriteSettings() {
    sys::Registry registry;
    registry.WriteInteger(kSection, "BasisPerWavelength", BasisPerWavelength);
    registry.WriteString(kSection, "WireRadius", base::FormatShortest(WireRadius));
    registry.WriteString(kSection, "GeoFileName", GeoFileName);
}

void TCreateQuillexFile::ShowWaveformName() {
    // An unknown code leaves the label as it was.
    if (const QString name = WaveformName(WaveformType); !name.isEmpty())
        WaveFormLabel->setText(name);
}

void TCreateQuillexFile::DefPulsBtnClick() {
    // The editor works on copies, so the waveform and its parameters change together, and only
    // when it returns true.
    int type = WaveformType;
    std::array<double, 6> params = WaveformParams;
    if (EditWireSolverWaveform && EditWireSolverWaveform(type, params)) {
        WaveformType = type;
        WaveformParams = params;
        ShowWaveformName();
    }
}

void TCreateQuillexFile::FormShow() {
    // EditWireSolverWaveform can be set after the constructor has marked the button as
    // unavailable; this undoes the marking.
    if (EditWireSolverWaveform && !DefPulsBtn->isEnabled()) {
        DefPulsBtn->setEnabled(true);
        DefPulsBtn->setToolTip(QString());
    }
    // Filled anew on each showing, in the order of ZoneList: CompBtnClick uses the combo box index
    // directly as an index into that list. The first zone is selected, or -1 when there is none.
    ComboBox1->clear();
    if (MainForm)
        for (const zon& z : MainForm->Model.ZoneList)
            ComboBox1->addItem(Q(z.Name));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

bool TCreateQuillexFile::FormCloseQuery() {
    // The series ends by itself; its files are in use until then.
    return !running_;
}

void TCreateQuillexFile::FormClose() {
    RemoveFiles(MomFiles{GeoFileName}.OnClose());
}

void TCreateQuillexFile::RadioFreqClick() {
    PanelTid->setVisible(!RadioFreq->isChecked());
    PanelFreq->setVisible(RadioFreq->isChecked());
}

void TCreateQuillexFile::PlaneWaveExecClick() {
    Bevel4->show();
    adjustSize();
}

void TCreateQuillexFile::ArbitraryExecClick() {
    Bevel4->hide();
    adjustSize();
}

// Reports a value that was read but is out of range. The result is false so that ReadSweep can
// report and leave in one statement, and mrNone keeps the dialog open. With a null focus the focus
// stays where it is.
bool TCreateQuillexFile::Refuse(int message, TNumEdit* focus) {
    forms::ErrorBox(Str(message));
    if (focus)
        focus->setFocus();
    SetModalResult(forms::mrNone);
    return false;
}

// For text that gave no number: the message is built from the text and the field. Unlike Refuse,
// this does not move the focus itself.
bool TCreateQuillexFile::RefuseNumber(int message, const TNumEdit& field) {
    forms::ErrorBox(forms::FieldMessage(Str(message), field));
    SetModalResult(forms::mrNone);
    return false;
}

// Reads the sweep from the group of fields in use and ignores the hidden one. ErrorFlag belongs to
// the read just made, so it is tested before the value is used. sweep is assigned after the last
// test; on false it is unchanged.
bool TCreateQuillexFile::ReadSweep(MomSweep& sweep) {
    if (RadioFreq->isChecked()) {
        const double start = startfreq->GetFloatValue();
        if (startfreq->ErrorFlag)
            return RefuseNumber(200, *startfreq);
        if (start <= 0)
            return Refuse(214, startfreq);
        const double stop = stopfreq->GetFloatValue();
        if (stopfreq->ErrorFlag)
            return RefuseNumber(200, *stopfreq);
        if (stop <= 0)
            return Refuse(214, stopfreq);
        const int count = nofreq->GetIntValue();
        if (nofreq->ErrorFlag)
            return RefuseNumber(199, *nofreq);
        if (count < 1)
            return Refuse(213, nofreq);
        // The typed texts go along with the numbers, so the sweep can be built from both forms.
        sweep = FrequencySweep(start, stop, count, forms::S(startfreq->GetText()),
                               forms::S(stopfreq->GetText()), forms::S(nofreq->GetText()));
    } else {
        const double T = tmax->GetFloatValue();
        if (tmax->ErrorFlag)
            return RefuseNumber(200, *tmax);
        if (T <= 0)
            return Refuse(749, tmax);
        const int N = notField->GetIntValue();
        if (notField->ErrorFlag)
            return RefuseNumber(199, *notField);
        // A single point spans no time step, so at least 2 are needed.
        if (N <= 1)
            return Refuse(239, notField);
        sweep = TimeSweep(T, N, WaveformType, WaveformParams);
    }
    return true;
}

// Checks the input before touching files: a refused field leaves the files, the sweep and
// CurrentsImported of the previous series as they were. From RemoveFiles on, the earlier series is
// given up.
void TCreateQuillexFile::CompBtnClick() {
    if (running_ || !MainForm)
        return;
    const int zoneIndex = ComboBox1->currentIndex();
    const std::vector<zon>& zones = MainForm->Model.ZoneList;
    // An empty combo box gives -1; the upper bound covers a zone list that has become shorter
    // since FormShow.
    if (zoneIndex < 0 || size_t(zoneIndex) >= zones.size())
        return;
    // The sweep is taken only once every field has passed.
    MomSweep sweep;
    if (!ReadSweep(sweep))
        return;
    PlaneWave wave;
    wave.on = PlaneWaveExec->isChecked();
    if (wave.on) {
        wave.theta = theta->GetFloatValue();
        if (theta->ErrorFlag)
            return (void)RefuseNumber(200, *theta);
        // 0 is accepted and 90 refused; phi and gamma have no range test.
        if (wave.theta < 0 || wave.theta >= 90)
            return (void)Refuse(255, theta);
        // Pairs each field with the member it fills, so the two reads share their error handling.
        for (auto [edit, value] : {std::pair{phi, &wave.phi}, std::pair{gamma, &wave.gamma}}) {
            *value = edit->GetFloatValue();
            if (edit->ErrorFlag)
                return (void)RefuseNumber(200, *edit);
        }
    }
    // The system run that follows drives the model's cables with the currents:
    // what it cannot carry is refused before the solver runs for nothing.
    if (const std::string problem = analysis::WireSolverCableProblem(MainForm->Model);
        wave.on && !problem.empty()) {
        // The problem counts only with a plane wave; with general excitation no currents are
        // imported here.
        forms::ErrorBox(Q(problem));
        SetModalResult(forms::mrNone);
        return;
    }
    // From here on QuillexDialog().Sweep() returns the accepted sweep.
    StartFrequency = sweep.StartFrequency;
    StopFrequency = sweep.StopFrequency;
    FrequencyCount = sweep.FrequencyCount;
    ExcitationText = sweep.ExcitationText;
    const MomFiles files{GeoFileName};
    RemoveFiles(files.BeforeComputation());
    // The files of an earlier series are gone: its currents no longer match.
    CurrentsImported = false;
    WireStructure structure;
    // raised leads to a warning further down and does not stop the computation.
    const bool raised = BuildWires(zones[size_t(zoneIndex)], LambdaMin(sweep), BasisPerWavelength,
                                   WireRadius, structure);
    // error keeps the first failure: the project file is written only when the geometry file
    // succeeded.
    std::string error = base::WriteFileAtomic(files.geo, GeometryFileText(structure.Wires));
    // unknowns_ decides in StartRun whether the progress window is used; wireCount_ goes into the
    // solver's arguments.
    unknowns_ = CountUnknowns(structure.Wires);
    wireCount_ = int(structure.Wires.size());
    PortWireNumbers = structure.PortWireNumbers;
    WireSaveList = structure.WireSaveList;
    if (error.empty())
        error = base::WriteFileAtomic(files.Wip(), MomProjectText(sweep, wave));
    if (!error.empty()) {
        forms::ErrorBox(Q(error));
        return;
    }
    if (raised)
        forms::WarningBox(Str(771));

    if (!wave.on) {
        // The user defines the excitation in the solver's window.
        const std::vector<std::string> args = MomSolverArguments(files.Wip(), false, wireCount_);
        try {
            // Started without ProgramLife::Watched and without a finished handler: the dialog does
            // not follow this program, and running_ and CurrentsImported stay false.
            sys::StartProgram(SolverProgram(MainForm->PathSolver), Arguments(args));
        } catch (const base::Exception&) {
            forms::ErrorBox(Str(158));
        }
        return;
    }
    MainForm->ResultFile = (MainForm->BinFolder / "result.mat").string();
    std::error_code ec;
    // The error_code overload does not throw, and a missing file is no error.
    std::filesystem::remove(MainForm->ResultFile, ec);
    // The series has portWires_ + 1 runs: run 0 without a load file, then one run per entry of
    // WireSaveList. Three entries give runs 0 to 3.
    portWires_ = int(WireSaveList.size());
    run_ = 0;
    // Set before StartRun, because a failure there goes through AbandonSeries, which clears it
    // again.
    running_ = true;
    CompBtn->setEnabled(false);
    StartRun();
}

void TCreateQuillexFile::Conceal(bool concealed) {
    // Minimised, not hidden: a hidden modal form would be closed, and the
    // other windows must stay blocked until the series has ended.
    if (concealed) {
        showMinimized();
    } else if (isMinimized()) {
        // A window that the user has restored meanwhile is left alone.
        showNormal();
        raise();
        activateWindow();
    }
}

// Prepares and launches the run numbered run_, then returns to the event loop; RunFinished
// continues when the solver ends. The load file is removed first, so run 0 has none; later runs
// write one for the port wire that run_ selects.
void TCreateQuillexFile::StartRun() {
    const MomFiles files{GeoFileName};
    loadCode_ = MomLoadCode(portWires_, run_);
    // The same text goes into the load file and later to the extraction, so both work with one
    // value.
    LoadResistanceText = "100";
    std::error_code ec;
    std::filesystem::remove(files.Imp(), ec);
    // A run that writes no currents must not import the previous run's.
    std::filesystem::remove(files.Current(), ec);
    if (run_ >= 1) {
        const std::string error = base::WriteFileAtomic(
            files.Imp(), MomLoadText(PortWireNumber(PortWireNumbers, run_), LoadResistanceText));
        if (!error.empty()) {
            forms::ErrorBox(Q(error));
            // 0 because the error has been shown already.
            return AbandonSeries(0);
        }
    }
    // Up to 2000 unknowns the solver is started minimised and the progress window stands in for
    // it; from 2001 on the progress window is not shown.
    const bool minimized = unknowns_ <= 2000;
    if (minimized) {
        if (!CompInProgress)
            CompInProgress = new TCompInProgress;
        // With portWires_ = 3, run 0 shows "1(4)" and run 3 shows "4(4)".
        CompInProgress->Label2->setText(QString("%1(%2)").arg(run_ + 1).arg(portWires_ + 1));
        CompInProgress->Label2->show();
        CompInProgress->show();
    }
    Conceal(true);
    QProcess* solver = nullptr;
    try {
        solver =
            sys::StartProgram(SolverProgram(MainForm->PathSolver),
                              Arguments(MomSolverArguments(files.Wip(), minimized, wireCount_)),
                              sys::ProgramLife::Watched, this);
    } catch (const base::Exception&) {
        return AbandonSeries(158);
    }
    // A crashed solver emits finished too. The handler is given neither exit code nor status; the
    // run is judged by whether the extraction succeeds.
    connect(solver, &QProcess::finished, this, [this] { RunFinished(); });
}

void TCreateQuillexFile::RunFinished() {
    // The pointer can still be null here, as large problems run without the progress window.
    if (CompInProgress) {
        CompInProgress->hide();
        CompInProgress->Label2->hide();
    }
    const MomFiles files{GeoFileName};
    std::error_code ec;
    std::filesystem::remove(files.WireList(), ec);
    if (const std::string error =
            base::WriteFileAtomic(files.WireList(), MomWireListText(WireSaveList));
        !error.empty()) {
        forms::ErrorBox(Q(error));
        return AbandonSeries(0);
    }
    // Receives the error text of both modules, so a failed extraction needs no further message
    // from AbandonSeries.
    const auto show = [](const std::string& text) {
        if (!text.empty())
            forms::ErrorBox(Q(text));
    };
    const std::string result = MainForm->ResultFile;
    // The extraction must succeed before the next run starts, since StartRun removes the currents
    // file it reads.
    if (!matrix::RunModule(
            momdata::InitializeModule_extractmomdata,
            [&] {
                momdata::mlfExtractmomdata(files.Current().string(), PortWireNumbers, loadCode_,
                                           files.WireList().string(), result, LoadResistanceText);
            },
            momdata::TerminateModule_extractmomdata, show))
        return AbandonSeries(0);
    std::filesystem::remove(files.WireList(), ec);
    // The quotes in the format keep the semicolon and the blank literal.
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd'; 'hh:mm");
    // The result is not used: a failed stamp does not end the series, as the currents are already
    // imported.
    matrix::RunModule(
        results::InitializeModule_savetimename,
        [&] {
            results::mlfSavetimename(result, forms::S(stamp),
                                     forms::S(Tr("MoM-computation", "MoM-beräkning")));
        },
        results::TerminateModule_savetimename, show);
    // Set after each imported run; AbandonSeries clears it if a later one fails, so a partial
    // series does not count.
    CurrentsImported = true;
    // Incremented first, then compared: with portWires_ = 3 the values 1, 2 and 3 start another
    // run and 4 ends the series. With 0 there is a single run.
    if (++run_ <= portWires_)
        return StartRun();
    // Cleared before the modal result is set, since FormCloseQuery refuses to close while it is
    // true.
    running_ = false;
    CompBtn->setEnabled(true);
    Conceal(false);
    SetModalResult(forms::mrOk);
}

// Ends the series after a failure and makes the dialog usable again. A message of 0 means that the
// error has already been shown. The dialog is restored before the message box appears, so the box
// does not come up over a minimised window.
void TCreateQuillexFile::AbandonSeries(int message) {
    if (CompInProgress) {
        CompInProgress->hide();
        CompInProgress->Label2->hide();
    }
    running_ = false;
    CurrentsImported = false;
    CompBtn->setEnabled(true);
    Conceal(false);
    if (message)
        forms::ErrorBox(Str(message));
}
