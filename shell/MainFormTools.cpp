/*
 * Carries out help, document, outside-program and project commands for the main window.
 * BuildToolPages wires the page buttons to click methods, which take their paths from the host or
 * the program services and hand them to OpenDocumentOr or StartOr, where a failure becomes a
 * numbered message. Boxes that the project commands need again are made on first use through
 * MadeOnce. Import is the longest path: it builds a plan, lets the user settle missing files and
 * name conflicts, and copies and opens the project only after that.
 */
#include "shell/MainFormTools.h"

#include "model/Project.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"
#include "platform/system/Help.h"
#include "platform/system/Programs.h"
#include "platform/system/WorkingFolders.h"
#include "shell/CheckFiles.h"
#include "shell/CreateQuillexFile.h"
#include "shell/ExportProject.h"
#include "shell/FelRap.h"
#include "shell/FilerFanns.h"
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

// A box made on first use as a child of the main window goes with it; its
// destructor clears the pointer, so the next main window makes its own.
template <class F> F& MadeOnce(F*& form, QWidget& window) {
    // The pointer comes in by reference, so the new box is stored in the caller's own variable.
    // Importeraprojekt1Click relies on this when it calls MadeOnce and then uses MissingFiles or
    // FilerFanns directly.
    if (!form)
        form = forms::Create<F>(&window);
    return *form;
}

// A file below the program folder, given with "\" as stored.
QString ProgramFile(const std::filesystem::path& folder, const char* subPath) {
    return Q(sys::SubPath(folder, subPath).string());
}

// Opens a document; on failure the command's own message.
void OpenDocumentOr(const QString& file, int message) {
    // Only base::Exception is turned into a message; any other exception type passes on to the
    // caller.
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

// One line of the accessories page: the button's object name, the text beside it, and the member
// function its click runs.
struct ToolRow {
    const char* Button;
    const char* Label;
    void (TMainFormTools::*Click)();
};

// The order here is the order on the page, since BuildToolPages uses the position in the table as
// the grid row. A new tool needs a line here and its click method.
const ToolRow kToolRows[] = {
    {"StartVarnel", "Analys av transmissionsledningsnät (VARNEL)",
     &TMainFormTools::StartVarnelClick},
    {"StartKestro",
     "Bestämning av transmissionsledningsparametrar för transmissionsledningar med ledare med "
     "rektangulärt tvärsnitt (Kestro)",
     &TMainFormTools::StartKestroClick},
    {"StartParmun", "Analys av strålning och tålighet för kretskortslika strukturer (Parmun)",
     &TMainFormTools::StartParmunClick},
    {"StartDulbrek",
     "Lösning av Laplace-ekvation för generell två- dimensionell geometri (kan användas för att "
     "bestämma ledningsparametrar) (DULBREK)",
     &TMainFormTools::StartDulbrekClick},
    {"StartQuillex", "Analys av strukturer uppbyggda av trådar (Quillex)",
     &TMainFormTools::StartQuillexClick},
};

} // namespace

// Both services are kept as references, so the program services and the host must outlive this
// object.
TMainFormTools::TMainFormTools(forms::ProgramServices& program, MainFormToolsHost& host,
                               QObject* parent)
    : QObject(parent), program_(program), host_(host) {
    setObjectName("MainFormTools");
}

// Both pages must come without a layout, because Qt does not install a second one on a widget that
// already has it. The click methods are connected with this object as receiver, so the connections
// end with it.
void TMainFormTools::BuildToolPages(QWidget* databasePage, QWidget* toolsPage) {
    auto* database = new QVBoxLayout(databasePage);
    for (auto [name, text, click] :
         {std::tuple{"BitBtn1", "Tryck här för att öppna databas - Standard",
                     &TMainFormTools::BitBtn1Click},
          std::tuple{"BitBtn6", "Tryck här för att öppna databas - Filter",
                     &TMainFormTools::BitBtn6Click}}) {
        auto* b = forms::Make<QPushButton>(databasePage, name, QString(text));
        // Three times the height the button asks for: a hint of 24 pixels gives a minimum of 72.
        b->setMinimumHeight(b->sizeHint().height() * 3);
        connect(b, &QPushButton::clicked, this, click);
        database->addWidget(b);
    }
    database->addStretch();

    auto* page = new QVBoxLayout(toolsPage);
    // Returns the grid inside the new box rather than the box itself; the box is reached again
    // through the grid's parentWidget, as the two hide calls below do.
    auto group = [&](const char* name, const char* title) {
        auto* box = forms::Make<QGroupBox>(toolsPage, name, QString(title));
        page->addWidget(box);
        return new QGridLayout(box);
    };
    auto row = [&](QGridLayout* grid, int r, const char* button, const char* label,
                   void (TMainFormTools::*click)()) {
        auto* text = new QLabel(QString(label));
        text->setWordWrap(true);
        // The label is made without a parent; adding it to the grid makes the group box its owner,
        // so it is hidden and deleted along with the box.
        grid->addWidget(text, r, 0);
        auto* start = forms::Make<QPushButton>(toolsPage, button, QString("Start"));
        connect(start, &QPushButton::clicked, this, click);
        grid->addWidget(start, r, 1);
    };
    QGridLayout* programs = group("GroupBox1", "Fristående program");
    // The counter lives only in the loop and rises after use, so the first tool lands in row 0 and
    // the fifth in row 4.
    for (int r = 0; const ToolRow& t : kToolRows)
        row(programs, r++, t.Button, t.Label, t.Click);
    programs->setColumnStretch(0, 1);
    QGridLayout* matlab = group("GroupBox2", "Rutiner som kräver MATLAB");
    row(matlab, 0, "StartMlab", "Analys av transmissionsledningar",
        &TMainFormTools::StartMlabClick);
    // Hiding the group box takes its label and button with it, and an explicitly hidden widget
    // stays hidden when its page is shown.
    matlab->parentWidget()->hide();
    QGridLayout* related = group("GroupBox3", "YRLA relaterade verktyg");
    row(related, 0, "StartZor", "Dokumentgenerering (YRLA Dokumentationsstöd)",
        &TMainFormTools::StartZorClick);
    related->parentWidget()->hide();
    page->addStretch();
}

// ---------------------------------------------------------------- help

void TMainFormTools::Innehll1Click() {
    // A viewer already showing the help is left to the user.
    if (sys::HelpViewerRunning())
        return;
    // Tested first so that an absent help file gives message 498 instead of an attempt to open the
    // viewer.
    if (!QFileInfo(ProgramFile(host_.ProgramFolderPath(), "YRLA.CHM")).isFile()) {
        forms::ErrorBox(Str(498));
        return;
    }
    sys::ShowHelp(0);
}

void TMainFormTools::Skhjlpom1Click() {
    forms::ShowHelpTopic(261);
}

void TMainFormTools::Anvndahjlp1Click() {
    forms::ShowHelpTopic(4);
}

// The interface language picks both the folder and the file name, so the Swedish and English
// documents must both keep the names given here. The same pattern serves the other document
// commands.
void TMainFormTools::Genvgarochmuskommandon1Click() {
    OpenDocumentOr(ProgramFile(host_.ProgramFolderPath(),
                               program_.SwedishUI ? "Dokument\\Genvägar och muskommandon.pdf"
                                                  : "Documents\\Short cuts and mouse commands.pdf"),
                   376);
}

void TMainFormTools::ElmiljhandbokenUlka1Click() {
    OpenDocumentOr(ProgramFile(host_.ProgramFolderPath(),
                               program_.SwedishUI ? "Dokument\\Ulka Handbok\\Ulka start.pdf"
                                                  : "Documents\\Ulka Handbok\\Ulka start.pdf"),
                   376);
}

void TMainFormTools::Beskrivningavhjlpfiler1Click() {
    OpenDocumentOr(ProgramFile(host_.ProgramFolderPath(),
                               program_.SwedishUI ? "Dokument\\Beskrivning av exempelfiler.pdf"
                                                  : "Documents\\Description of example files.pdf"),
                   376);
}

void TMainFormTools::Manual1Click() {
    OpenDocumentOr(ProgramFile(host_.ProgramFolderPath(), program_.SwedishUI
                                                              ? "Dokument\\YRLA Users guide.pdf"
                                                              : "Documents\\YRLA Users guide.pdf"),
                   376);
}

// ---------------------------------------------------------------- pages

void TMainFormTools::BitBtn1Click() {
    OpenDocumentOr(ProgramFile(host_.ProgramFolderPath(), "DataBibliotek\\Databas\\yrla4.mdb"),
                   152);
}

void TMainFormTools::BitBtn6Click() {
    forms::ErrorBox(Str(193));
}

void TMainFormTools::StartVarnelClick() {
    StartOr(ProgramFile(host_.ProgramFolderPath(), "Verktyg\\VARNEL\\varnel"), {}, 154);
}

void TMainFormTools::StartKestroClick() {
    StartOr(ProgramFile(host_.ProgramFolderPath(), "Verktyg\\Kestro\\kestro"), {}, 155);
}

void TMainFormTools::StartParmunClick() {
    StartOr(ProgramFile(host_.ProgramFolderPath(), "Verktyg\\Parmun\\parmun"), {}, 157);
}

void TMainFormTools::StartDulbrekClick() {
    StartOr(ProgramFile(host_.ProgramFolderPath(), "Verktyg\\DULBREK\\dulbrek"), {}, 151);
}

// The solver's place comes from the library folders, not the program folder, and is read at the
// click, so a changed folder setting counts from the next start.
void TMainFormTools::StartQuillexClick() {
    StartOr(SolverProgram(program_.LibraryFolders().PathSolver), {}, 158);
}

// Message 156 covers both cases: neither program found, and a found one that fails to start.
// Octave is tried only when MATLAB is not found, not when MATLAB fails to start.
void TMainFormTools::StartMlabClick() {
    // MATLAB when installed, else GNU Octave, each running "startelt".
    if (const QString matlab = sys::FindProgram("matlab"); !matlab.isEmpty())
        StartOr(matlab, {"-r", "startelt"}, 156);
    else if (const QString octave = sys::FindProgram("octave"); !octave.isEmpty())
        StartOr(octave, {"--eval", "startelt"}, 156);
    else
        forms::ErrorBox(Str(156));
}

void TMainFormTools::StartZorClick() {
    forms::ErrorBox(Str(190));
}

// Differs from StartQuillexClick in that the process is watched, so that the main window can be
// minimized while the solver runs and put back afterwards. If the start fails, message 158 is
// shown and no window has been touched yet.
void TMainFormTools::MoManalys1Click() {
    QProcess* solver = nullptr;
    QWidget& window = program_.Window();
    try {
        solver = sys::StartProgram(SolverProgram(program_.LibraryFolders().PathSolver), {},
                                   sys::ProgramLife::Watched, &window);
    } catch (const base::Exception&) {
        forms::ErrorBox(Str(158));
        return;
    }
    // Held in a QPointer, which turns null by itself when the process object is deleted, so
    // readers must test it before use.
    SolverProcess = solver;
    program_.MinimizeResultWindows();
    // The state is taken before minimizing, since it is what the finished handler puts back. A
    // maximized, active window goes from Maximized|Active to Maximized|Minimized, and later back
    // to Maximized|Active. The handler clears Minimized so that the window comes up even if it was
    // minimized at the start.
    const Qt::WindowStates remembered = window.windowState();
    window.setWindowState((remembered & ~Qt::WindowActive) | Qt::WindowMinimized);
    // The screen comes back when the solver ends, however it ends.
    connect(solver, &QProcess::finished, &window, [this, &window, remembered] {
        window.setWindowState(remembered & ~Qt::WindowMinimized);
        program_.RestoreResultWindows();
    });
}

// ---------------------------------------------------------------- project tools

void TMainFormTools::Detaljer1Click() {
    ShowProjectDetails(program_);
}

void TMainFormTools::Kontrollerafilerochskvgar1Click() {
    CheckFilesAndPaths();
}

void TMainFormTools::Exporteraprojekt1Click() {
    // A reference, not a copy: the second test below must see the flags as SaveProject left them.
    // If the project is still untitled or unsaved then, for instance after a cancelled save, the
    // export box is not opened.
    const Project& model = program_.EditedProject();
    if (model.ProjectUntitled || !model.ProjectSaved) {
        if (!forms::AskYesNo(Tr("Project has to be saved before filing can be done. Save now?",
                                "Projektet måste sparas innan arkivering kan göras. Spara nu?"),
                             Str(3)))
            return;
        host_.SaveProject();
        if (model.ProjectUntitled || !model.ProjectSaved)
            return;
    }
    MadeOnce(ExportProject, program_.Window()).ShowModal();
}

// Each question comes before the step it could stop, so until NewProject succeeds the user can
// back out with the open project still in place and nothing copied.
void TMainFormTools::Importeraprojekt1Click() {
    const auto choice =
        forms::OpenFile({.caption = Tr("Import filed project", "Importera arkiverat projekt"),
                         .filter = Tr("YRLA project (*.pro)|*.pro|All files (*.*)|*.*",
                                      "YRLA-projekt (*.pro)|*.pro|Alla filer (*.*)|*.*"),
                         .folder = Q(host_.DataRootPath().string())});
    if (!choice)
        return;
    std::filesystem::path chosen = S(choice->path());
    // The plan is built from a .pro file even if another file was picked under "All files":
    // demo.txt becomes demo.pro in the same folder.
    chosen.replace_extension(".pro");
    const ImportFolders folders{host_.DataRootPath(),
                                std::filesystem::path(program_.LibraryFolders().PathProject),
                                {"Data library", "DataBibliotek"},
                                program_.SwedishUI ? "Osorterat" : "Unsorted"};
    ImportPlan plan;
    try {
        // Declared inside the try block, so the busy cursor object is gone before the error box
        // opens in the handler.
        forms::BusyCursor busy;
        plan = PlanImport(chosen, folders);
    } catch (const base::Exception& e) {
        forms::ErrorBox(Q(e.Message()));
        return;
    }
    // A damaged project is refused before anything is asked, copied or
    // replaced.
    const bool projectMissing =
        !plan.Missing.empty() && plan.Missing.front() == plan.Archived.front();
    if (!projectMissing && !host_.ProjectReadable(plan.Archived.front()))
        return;
    if (!plan.Missing.empty()) {
        MadeOnce(MissingFiles, program_.Window());
        QStringList lines;
        for (const std::string& m : plan.Missing)
            lines << Q(m);
        MissingFiles->Memo1->setPlainText(lines.join('\n'));
        // Any answer but OK gives up the import. The list is shown even when the project file
        // itself is missing, and the error that ends the import follows it.
        if (MissingFiles->ShowModal() != forms::mrOk)
            return;
        if (projectMissing) {
            forms::ErrorBox(Q("The archived project is missing: " + plan.Archived.front()));
            return;
        }
        // Has to run before the conflict check and the copying, which both work on the same plan.
        DropMissing(plan);
    }
    if (plan.Unsorted)
        forms::InfoBox(Tr("Some of the files cannot be saved in the file hierarchy. These files "
                          "will be saved in the folder 'Unsorted'",
                          "Några av filerna kan inte sparas i filstrukturen. Dessa filer kommer "
                          "att sparas i mappen 'Osorterat'"));
    // Runs only when there are clashes. The box gets the list, the user edits it there, and
    // ApplyNewNames carries the result back into the plan before anything is copied.
    if (const auto conflicts = ::Conflicts(plan); !conflicts.empty()) {
        MadeOnce(FilerFanns, program_.Window());
        FilerFanns->SetConflicts(conflicts);
        if (FilerFanns->ShowModal() != forms::mrOk)
            return;
        ApplyNewNames(plan, FilerFanns->Conflicts());
    }
    // Placed last among the questions because it replaces the open project; a cancel here still
    // leaves the disk as it was.
    if (!host_.NewProject())
        return;
    CopyReport report;
    {
        forms::BusyCursor busy;
        report = ImportProjectArchive(plan);
    }
    // An overall error ends the import without opening anything, while single failed copies are
    // reported and the project is opened all the same.
    if (!report.Error.empty()) {
        forms::ErrorBox(Q(report.Error));
        return;
    }
    ReportFailedCopies(report.Failed);
    // Destinations.front() is the project file's new place, matching Archived.front() above.
    host_.OpenImportedProject(plan.Destinations.front());
}

void TMainFormTools::Felrapportering1Click() {
    MadeOnce(FelRap, program_.Window()).ShowModal();
}
