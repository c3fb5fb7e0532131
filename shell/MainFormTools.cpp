// The main window's help, document and outside-program commands, its
// database and accessories pages, and the project tools (details, file
// check, filing and import, error report).
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Help.h"
#include "platform/system/Programs.h"
#include "platform/system/WorkingFolders.h"
#include "shell/CheckFiles.h"
#include "shell/CreateQuillexFile.h"
#include "shell/ExportProject.h"
#include "shell/FelRap.h"
#include "shell/FilerFanns.h"
#include "shell/MainForm.h"
#include "shell/MissingFiles.h"
#include "shell/VisaDetaljer.h"
#include "shell/core/ProjectArchive.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Q;
using forms::S;
using forms::Str;
using forms::Tr;

namespace {

// A file below the program folder, given with "\" as stored.
QString ProgramFile(const std::filesystem::path& folder, const char* subPath) {
    return Q(sys::SubPath(folder, subPath).string());
}

// Opens a document; on failure the command's own message.
void OpenDocumentOr(const QString& file, int message) {
    try {
        sys::OpenDocument(file);
    } catch (const base::Exception&) {
        forms::ErrorBox(Str(message));
    }
}

// Starts an outside program that runs on by itself; on failure the command's
// own message.
void StartOr(const QString& program, const QStringList& arguments, int message) {
    try {
        sys::StartProgram(program, arguments);
    } catch (const base::Exception&) {
        forms::ErrorBox(Str(message));
    }
}

struct ToolRow {
    const char* Button;
    const char* Label;
    void (TMainForm::*Click)();
};

const ToolRow kToolRows[] = {
    {"StartVarnel", "Analys av transmissionsledningsnät (VARNEL)", &TMainForm::StartVarnelClick},
    {"StartKestro",
     "Bestämning av transmissionsledningsparametrar för transmissionsledningar med ledare med "
     "rektangulärt tvärsnitt (Kestro)",
     &TMainForm::StartKestroClick},
    {"StartParmun", "Analys av strålning och tålighet för kretskortslika strukturer (Parmun)",
     &TMainForm::StartParmunClick},
    {"StartDulbrek",
     "Lösning av Laplace-ekvation för generell två- dimensionell geometri (kan användas för att "
     "bestämma ledningsparametrar) (DULBREK)",
     &TMainForm::StartDulbrekClick},
    {"StartQuillex", "Analys av strukturer uppbyggda av trådar (Quillex)",
     &TMainForm::StartQuillexClick},
};

} // namespace

void TMainForm::BuildToolPages() {
    auto* database = new QVBoxLayout(Databas);
    for (auto [name, text, click] :
         {std::tuple{"BitBtn1", "Tryck här för att öppna databas - Standard", &TMainForm::BitBtn1Click},
          std::tuple{"BitBtn6", "Tryck här för att öppna databas - Filter", &TMainForm::BitBtn6Click}}) {
        auto* b = forms::Make<QPushButton>(Databas, name, QString(text));
        b->setMinimumHeight(b->sizeHint().height() * 3);
        connect(b, &QPushButton::clicked, this, click);
        database->addWidget(b);
    }
    database->addStretch();

    auto* page = new QVBoxLayout(Verktyg);
    auto group = [&](const char* name, const char* title) {
        auto* box = forms::Make<QGroupBox>(Verktyg, name, QString(title));
        page->addWidget(box);
        return new QGridLayout(box);
    };
    auto row = [&](QGridLayout* grid, int r, const char* button, const char* label,
                   void (TMainForm::*click)()) {
        auto* text = new QLabel(QString(label));
        text->setWordWrap(true);
        grid->addWidget(text, r, 0);
        auto* start = forms::Make<QPushButton>(Verktyg, button, QString("Start"));
        connect(start, &QPushButton::clicked, this, click);
        grid->addWidget(start, r, 1);
    };
    QGridLayout* programs = group("GroupBox1", "Fristående program");
    for (int r = 0; const ToolRow& t : kToolRows)
        row(programs, r++, t.Button, t.Label, t.Click);
    programs->setColumnStretch(0, 1);
    QGridLayout* matlab = group("GroupBox2", "Rutiner som kräver MATLAB");
    row(matlab, 0, "StartMlab", "Analys av transmissionsledningar", &TMainForm::StartMlabClick);
    matlab->parentWidget()->hide();
    QGridLayout* related = group("GroupBox3", "YRLA relaterade verktyg");
    row(related, 0, "StartZor", "Dokumentgenerering (YRLA Dokumentationsstöd)",
        &TMainForm::StartZorClick);
    related->parentWidget()->hide();
    page->addStretch();
}

// ---------------------------------------------------------------- help

void TMainForm::Innehll1Click() {
    // A viewer already showing the help is left to the user.
    if (sys::HelpViewerRunning())
        return;
    if (!QFileInfo(ProgramFile(ProgramFolder, "YRLA.CHM")).isFile()) {
        forms::ErrorBox(Str(498));
        return;
    }
    sys::ShowHelp(0);
}

void TMainForm::Skhjlpom1Click() {
    forms::ShowHelpTopic(261);
}

void TMainForm::Anvndahjlp1Click() {
    forms::ShowHelpTopic(4);
}

void TMainForm::Genvgarochmuskommandon1Click() {
    OpenDocumentOr(ProgramFile(ProgramFolder, SwedishUI
                                                  ? "Dokument\\Genvägar och muskommandon.pdf"
                                                  : "Documents\\Short cuts and mouse commands.pdf"),
                   376);
}

void TMainForm::ElmiljhandbokenUlka1Click() {
    OpenDocumentOr(ProgramFile(ProgramFolder, SwedishUI ? "Dokument\\Ulka Handbok\\Ulka start.pdf"
                                                        : "Documents\\Ulka Handbok\\Ulka start.pdf"),
                   376);
}

void TMainForm::Beskrivningavhjlpfiler1Click() {
    OpenDocumentOr(ProgramFile(ProgramFolder, SwedishUI
                                                  ? "Dokument\\Beskrivning av exempelfiler.pdf"
                                                  : "Documents\\Description of example files.pdf"),
                   376);
}

void TMainForm::Manual1Click() {
    OpenDocumentOr(ProgramFile(ProgramFolder, SwedishUI ? "Dokument\\YRLA Users guide.pdf"
                                                        : "Documents\\YRLA Users guide.pdf"),
                   376);
}

// ---------------------------------------------------------------- pages

void TMainForm::BitBtn1Click() {
    OpenDocumentOr(ProgramFile(ProgramFolder, "DataBibliotek\\Databas\\yrla4.mdb"), 152);
}

void TMainForm::BitBtn6Click() {
    forms::ErrorBox(Str(193));
}

void TMainForm::StartVarnelClick() {
    StartOr(ProgramFile(ProgramFolder, "Verktyg\\VARNEL\\varnel"), {}, 154);
}

void TMainForm::StartKestroClick() {
    StartOr(ProgramFile(ProgramFolder, "Verktyg\\Kestro\\kestro"), {}, 155);
}

void TMainForm::StartParmunClick() {
    StartOr(ProgramFile(ProgramFolder, "Verktyg\\Parmun\\parmun"), {}, 157);
}

void TMainForm::StartDulbrekClick() {
    StartOr(ProgramFile(ProgramFolder, "Verktyg\\DULBREK\\dulbrek"), {}, 151);
}

void TMainForm::StartQuillexClick() {
    StartOr(SolverProgram(PathSolver), {}, 158);
}

void TMainForm::StartMlabClick() {
    // MATLAB when installed, else GNU Octave, each running "startelt".
    if (const QString matlab = sys::FindProgram("matlab"); !matlab.isEmpty())
        StartOr(matlab, {"-r", "startelt"}, 156);
    else if (const QString octave = sys::FindProgram("octave"); !octave.isEmpty())
        StartOr(octave, {"--eval", "startelt"}, 156);
    else
        forms::ErrorBox(Str(156));
}

void TMainForm::StartZorClick() {
    forms::ErrorBox(Str(190));
}

void TMainForm::MoManalys1Click() {
    QProcess* solver = nullptr;
    try {
        solver = sys::StartProgram(SolverProgram(PathSolver), {}, sys::ProgramLife::Watched, this);
    } catch (const base::Exception&) {
        forms::ErrorBox(Str(158));
        return;
    }
    SolverProcess = solver;
    Minimeraallaresultatochplottfnster1Click();
    const Qt::WindowStates remembered = windowState();
    setWindowState((remembered & ~Qt::WindowActive) | Qt::WindowMinimized);
    // The screen comes back when the solver ends, however it ends.
    connect(solver, &QProcess::finished, this, [this, remembered] {
        setWindowState(remembered & ~Qt::WindowMinimized);
        terstllallaresultatochplottfnster1Click();
    });
}

// ---------------------------------------------------------------- project tools

void TMainForm::Detaljer1Click() {
    ShowProjectDetails();
}

void TMainForm::Kontrollerafilerochskvgar1Click() {
    CheckFilesAndPaths();
}

void TMainForm::Exporteraprojekt1Click() {
    if (Model.ProjectUntitled || !Model.ProjectSaved) {
        if (!forms::AskYesNo(Tr("Project has to be saved before filing can be done. Save now?",
                                "Projektet måste sparas innan arkivering kan göras. Spara nu?"),
                             Str(3)))
            return;
        Spara1Click();
        if (Model.ProjectUntitled || !Model.ProjectSaved)
            return;
    }
    if (!ExportProject)
        ExportProject = forms::Create<TExportProject>(this);
    ExportProject->ShowModal();
}

void TMainForm::Importeraprojekt1Click() {
    const auto choice = forms::OpenFile(
        {.caption = Tr("Import filed project", "Importera arkiverat projekt"),
         .filter = Tr("YRLA project (*.pro)|*.pro|All files (*.*)|*.*",
                      "YRLA-projekt (*.pro)|*.pro|Alla filer (*.*)|*.*"),
         .folder = Q(DataRoot.string())});
    if (!choice)
        return;
    std::filesystem::path chosen = S(choice->path());
    chosen.replace_extension(".pro");
    const ImportFolders folders{DataRoot,
                                std::filesystem::path(PathProject),
                                {"Data library", "DataBibliotek"},
                                SwedishUI ? "Osorterat" : "Unsorted"};
    ImportPlan plan;
    try {
        forms::BusyCursor busy;
        plan = PlanImport(chosen, folders);
    } catch (const base::Exception& e) {
        forms::ErrorBox(Q(e.Message()));
        return;
    }
    if (!plan.Missing.empty()) {
        if (!MissingFiles)
            MissingFiles = forms::Create<TMissingFiles>(this);
        QStringList lines;
        for (const std::string& m : plan.Missing)
            lines << Q(m);
        MissingFiles->Memo1->setPlainText(lines.join('\n'));
        if (MissingFiles->ShowModal() != forms::mrOk)
            return;
        if (plan.Missing.front() == plan.Archived.front()) {
            forms::ErrorBox(Q("The archived project is missing: " + plan.Archived.front()));
            return;
        }
        DropMissing(plan);
    }
    if (plan.Unsorted)
        forms::InfoBox(Tr("Some of the files cannot be saved in the file hierarchy. These files "
                          "will be saved in the folder 'Unsorted'",
                          "Några av filerna kan inte sparas i filstrukturen. Dessa filer kommer "
                          "att sparas i mappen 'Osorterat'"));
    if (const auto conflicts = ::Conflicts(plan); !conflicts.empty()) {
        if (!FilerFanns)
            FilerFanns = forms::Create<TFilerFanns>(this);
        FilerFanns->SetConflicts(conflicts);
        if (FilerFanns->ShowModal() != forms::mrOk)
            return;
        ApplyNewNames(plan, FilerFanns->Conflicts());
    }
    Nyttprojekt1Click();
    if (NewProjectCancelled)
        return;
    CopyReport report;
    {
        forms::BusyCursor busy;
        report = ImportProjectArchive(plan);
    }
    if (!report.Error.empty()) {
        forms::ErrorBox(Q(report.Error));
        return;
    }
    ReportFailedCopies(report.Failed);
    OpenChosenProject(plan.Destinations.front(), true);
}

void TMainForm::Felrapportering1Click() {
    if (!FelRap)
        FelRap = forms::Create<TFelRap>(this);
    FelRap->ShowModal();
}
