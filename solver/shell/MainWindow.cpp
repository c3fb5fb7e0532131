/*
 * Runs the solver's main window: twelve pages of input, simulation and result controls around one
 * project that the session holds. Edits go from a control into that project and mark it modified,
 * while LoadControls carries the project back into the controls under a loading flag that keeps
 * this from counting as an edit. A start checks a copy of the project on a worker thread, saves,
 * and then runs the engine with an observer that reports to the status bar. The running flag
 * closes the commands that would change the project or start a second run meanwhile. LastRun
 * remembers which structure the current file belongs to, so that currents are shown on no other.
 */
#include "solver/shell/MainWindow.h"

#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/ScreenFit.h"
#include "platform/system/Registry.h"
#include "results/forms/VisaGraf.h"
#include "solver/engine/Cavity.h"
#include "solver/engine/EngineState.h"
#include "solver/engine/Stop.h"
#include "solver/project/CallerRun.h"
#include "solver/project/ColumnWidths.h"
#include "solver/project/CompanionFiles.h"
#include "solver/project/FrequencyFiles.h"
#include "solver/project/GreensChoice.h"
#include "solver/project/Sweep.h"
#include "solver/shell/AboutBox.h"
#include "solver/shell/BatchSimul.h"
#include "solver/shell/CellGridModel.h"
#include "solver/shell/CurSaveOpt.h"
#include "solver/shell/Plot2D.h"
#include "solver/shell/PostFieldCommands.h"
#include "solver/shell/ResultRowsModel.h"
#include "solver/shell/ResultViewers.h"
#include "solver/shell/SelectSolution.h"
#include "solver/shell/SetGreensFunction.h"
#include "solver/shell/SettingsDialog.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/ShowPower.h"
#include "solver/shell/SimulObserver.h"
#include "solver/shell/StructureView.h"
#include "solver/shell/Summary.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/ToolBox.h"
#include "solver/shell/VisaPolar.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>

using forms::Tr;

namespace {

// The navigation bar: as wide as its captions where the window has room,
// narrower where the pages need it.
class NavigationBar final : public QToolBox {
public:
    using QToolBox::QToolBox;
    // Set by the constructor once the captions have been measured; until then the hint asks for no
    // width at all.
    int PreferredWidth = 0;
    QSize sizeHint() const override { return {PreferredWidth, QToolBox::sizeHint().height()}; }
};

// The decimal mark of the user's locale, such as a comma in Swedish. The grids, the checks and the
// number texts of this window are all handed this mark.
char LocaleMark() {
    return QLocale().decimalPoint().at(0).toLatin1();
}

// The object name of a page, the heading at its top and the shorter caption used in the navigation
// bar.
struct PageInfo {
    const char* name;
    Tr heading;
    Tr item;
};

// Built on each call: the texts follow the language of the moment.
PageInfo Page(int k) {
    const PageInfo pages[TMain::kPageCount] = {
        {"WirePage", Tr("Wire structure coordinates", "Trådstrukturens koordinater"),
         Tr("Wire structure", "Trådstruktur")},
        {"VoltagePage", Tr("Voltage sources", "Spänningskällor"), Tr("Voltage sources", "Spänningskällor")},
        {"CurrentSourcePage", Tr("Current sources", "Strömkällor"), Tr("Current sources", "Strömkällor")},
        {"LoadingPage", Tr("Impedance elements", "Impedanselement"), Tr("Loading", "Belastning")},
        {"PlaneWavePage", Tr("Plane wave excitation", "Planvågsexcitation"),
         Tr("Plane wave excitation", "Planvågsexcitation")},
        {"NotesPage", Tr("Project notes", "Projektanteckningar"), Tr("Notes", "Anteckningar")},
        {"FarFieldPage", Tr("Far-field parameters", "Fjärrfältsparametrar"),
         Tr("Far-field directions", "Fjärrfältsriktningar")},
        {"NearFieldPage", Tr("Near-field parameters", "Närfältsparametrar"),
         Tr("Near-field points", "Närfältspunkter")},
        {"SimulationPage", Tr("Simulation parameters", "Simuleringsparametrar"),
         Tr("Simulation", "Simulering")},
        {"ResultCurrentPage", Tr("Result - Current", "Resultat - Ström"), Tr("Current", "Ström")},
        {"ResultRadiationPage", Tr("Result - Far-field", "Resultat - Fjärrfält"),
         Tr("Far-field", "Fjärrfält")},
        {"ResultNearFieldPage", Tr("Result - Near-field", "Resultat - Närfält"),
         Tr("Near-field", "Närfält")},
    };
    // k must lie in 0 to 11; nothing here checks it. The array order is the page number that the
    // stack, the bar, the menu and the F-keys share.
    return pages[k];
}

// The first page of each navigation group.
constexpr int kGroupBase[3] = {0, 6, 9};

// Pages 0 to 5 are group 0, 6 to 8 group 1 and 9 to 11 group 2. The limits repeat kGroupBase, so a
// page added in the middle has to move both.
int GroupOf(int page) {
    return page >= 9 ? 2 : page >= 6 ? 1 : 0;
}

// The Pages menu's caption of a page: the result pages carry their heading.
QString PageMenuCaption(int k) {
    // Page 3 takes its heading too, since "Impedance elements" says more in a menu than the bar's
    // "Loading".
    return k >= 9 ? QString(Page(k).heading) : k == 3 ? QString(Page(3).heading) : QString(Page(k).item);
}

// The unit is a code from 1 to 3 and not a scale: 'Y', "step" and 2 give "Y-step [cm]". A code
// outside that range would read past the table.
QString NearLabel(char axis, const char* what, int unit) {
    static const char* units[] = {"m", "cm", "mm"};
    return QString("%1-%2 [%3]").arg(QChar(axis)).arg(what).arg(units[unit - 1]);
}

// The session asks and reports through these callbacks instead of opening windows itself. They
// hold the bare window pointer, so they may be called only while the window lives; making them
// touches nothing of it, which lets the constructor do so before its members are ready.
quill::SessionUi WindowUi(TMain* window) {
    quill::SessionUi ui;
    ui.askSave = [](const std::string& question) {
        switch (forms::MessageBox(forms::Text(question), Tr("Confirm", "Bekräfta"),
                                  forms::Icon::Question, forms::buttons::YesNoCancel)) {
        case forms::mrYes:
            return quill::Answer::Yes;
        case forms::mrNo:
            return quill::Answer::No;
        // Closing the question without an answer counts as Cancel, so nothing is discarded by
        // accident.
        default:
            return quill::Answer::Cancel;
        }
    };
    // Starts in the folder of the present project, or without a folder while the project has no
    // name. The dialog's own overwrite prompt is off because confirmOverwrite asks that question;
    // with both on the user would answer twice.
    ui.chooseSaveName = [window]() -> std::optional<std::string> {
        const auto choice = forms::SaveFile(
            {.caption = Tr("Save project as...", "Spara projekt som..."),
             .filter = "Quillex project file (*.wip)|*.wip|All files (*.*)|*.*",
             .folder = forms::Q(window->Session.ProjectFile == quill::kNotDefined
                                    ? std::string()
                                    : std::filesystem::path(window->Session.ProjectFile)
                                          .parent_path()
                                          .string()),
             .defaultExt = "wip",
             .overwritePrompt = false});
        // A cancelled dialog gives no name, which is different from an empty one.
        if (!choice)
            return std::nullopt;
        return forms::S(choice->path());
    };
    ui.confirmOverwrite = [](const std::string& question) {
        return forms::MessageBox(forms::Text(question), Tr("Confirm", "Bekräfta"),
                                 forms::Icon::Question, forms::buttons::YesNo) == forms::mrYes;
    };
    ui.saveFailed = [window](const quill::SaveProblem& problem) {
        forms::ErrorBox(forms::Text(problem.message));
        // After the message the user is taken to the field at fault. A problem without a known
        // field name ends with the message alone.
        if (QLineEdit* field = window->Field(problem.field)) {
            // The page is found by ancestry, so this table-free search keeps working when a field
            // moves to another page. The focus comes after the page change, as a hidden field
            // cannot show it.
            for (int k = 0; k < TMain::kPageCount; ++k)
                if (window->PageControl1->widget(k)->isAncestorOf(field))
                    window->ShowPage(k);
            field->setFocus();
        }
    };
    ui.readProblems = [](const std::vector<std::string>& problems) {
        std::string text;
        // Joins the problems into one message, a line for each, so that the user closes a single
        // box.
        for (const std::string& line : problems)
            text += (text.empty() ? "" : "\n") + line;
        forms::ErrorBox(forms::Text(text));
    };
    ui.date = [] { return forms::S(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)); };
    return ui;
}

} // namespace

// The caption for entry 0 and path "a.wip" is "&1 a.wip", where the ampersand makes the digit the
// menu key. A path of blanks or tabs gives an empty caption, which File1Click takes as a sign to
// hide the item.
std::string RecentCaption(int entry, const std::string& path) {
    const auto first = path.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return "&" + std::to_string(entry + 1) + " " + path;
}

// Builds the window in an order that later steps depend on: the project and dialogs first, then
// the pages, the bar, the status panels and the menus, and at the end the loading of the controls,
// which reaches into all of these.
TMain::TMain(quill::SolverSettings& settings, QWidget* parent)
    : QMainWindow(parent), Session(settings, WindowUi(this), LocaleMark()), settings_(settings),
      mark_(LocaleMark()) {
    setObjectName("Main");
    // Every plot window of this program, and its dialogs, are the solver's own.
    TVisaGraf::SetVariant(curvetools::PlotVariant::Solver);
    // The project gets its grids before the pages are built, because GridView hands these grids to
    // the table models.
    Session.project = quill::SolverProject(quill::GridsFor(settings));
    // These windows are children of the main window, so Qt deletes them with it. ShowPage and
    // LoadControls use the tool box and the Green's function dialog, which therefore exist before
    // the first call of either.
    ShowError = new TShowError(this);
    SetGreensFunction = new TSetGreensFunction(this);
    Summary = new TSummary(this);
    ShowPower = new TShowPower(this);
    SettingsDialog = new TSettingsDialog(settings, this);
    BatchSimul = new TBatchSimul(this);
    SweepParam = new TSweepParam(this);
    ToolBox = new quill::TToolBox(this);
    AboutBox = new quill::TAboutBox(this);
    SetGreensFunction->Settings = Session.project.options.Greens;

    // A page's index in the stack is its page number, so the pages are added strictly from 0
    // upwards.
    PageControl1 = forms::Make<QStackedWidget>(this, "PageControl1");
    for (int k = 0; k < kPageCount; ++k)
        PageControl1->addWidget(BuildPage(k));

    auto* bar = new NavigationBar(this);
    bar->setObjectName("DCOutBar1");
    DCOutBar1 = bar;
    const Tr groups[3] = {Tr("Structure and excitation", "Struktur och excitation"),
                          Tr("Simulation", "Simulering"), Tr("Results", "Resultat")};
    for (int g = 0; g < 3; ++g) {
        auto* list = new QListWidget(DCOutBar1);
        list->setObjectName(QString("DCOutBarGroup%1").arg(g));
        // A group ends where the next one begins: group 1 runs from page 6 to page 8. The last
        // group has no successor and ends at the page count.
        const int end = g == 2 ? kPageCount : kGroupBase[g + 1];
        for (int k = kGroupBase[g]; k < end; ++k)
            list->addItem(Page(k).item);
        // A list row counts from its group's first page: row 2 of group 1 is page 6 + 2 = 8. The
        // signal comes from the user's click, not from the setCurrentRow in ShowPage, so the two
        // do not call each other in a circle.
        connect(list, &QListWidget::itemClicked, this, [this, list, g](QListWidgetItem* item) {
            ShowPage(kGroupBase[g] + list->row(item));
        });
        navGroups_[g] = list;
        DCOutBar1->addItem(list, groups[g]);
    }
    // Opening a group by its header shows the page its list highlights (its
    // first page before any was chosen), so the bar and the page always agree.
    connect(DCOutBar1, &QToolBox::currentChanged, this, [this](int g) {
        // ShowPage sets the stack first and the bar after it, so its own change of group finds the
        // page already in that group and stops here.
        if (g < 0 || g >= 3 || GroupOf(ActivePage()) == g)
            return;
        // A list without a chosen row reports -1, which becomes 0 and so the group's first page.
        ShowPage(kGroupBase[g] + std::max(0, navGroups_[g]->currentRow()));
    });
    DCOutBar1->setVisible(settings.Showoutbar);

    // The bar is as wide as its longest caption, the pages take the rest.
    int barWidth = 0;
    // Measures both the group titles and the items, as either may be the longest text in the
    // current language.
    for (int g = 0; g < 3; ++g) {
        // A group's tab draws its slanted edge right of the title.
        barWidth = std::max(barWidth, fontMetrics().horizontalAdvance(DCOutBar1->itemText(g)) +
                                          6 * fontMetrics().averageCharWidth());
        for (int i = 0; i < navGroups_[g]->count(); ++i)
            barWidth = std::max(barWidth, fontMetrics().horizontalAdvance(navGroups_[g]->item(i)->text()));
    }
    // Leaves four average characters for margins and room for a scroll bar, so that a list that
    // has to scroll does not cover its captions.
    barWidth += 4 * fontMetrics().averageCharWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // On a narrow screen the bar gives way to the pages, down to a third.
    bar->PreferredWidth = barWidth;
    // Between a third of the measured width and the full width the layout may choose;
    // PreferredWidth tells it where to start.
    DCOutBar1->setMinimumWidth(barWidth / 3);
    DCOutBar1->setMaximumWidth(barWidth);
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(DCOutBar1);
    row->addWidget(PageControl1, 1);
    setCentralWidget(central);

    // Panel 0 shows the modified mark, panel 1 the progress of a run and panel 2 the Green's
    // function. The middle one stretches and takes the spare width.
    for (int k = 0; k < 3; ++k) {
        StatusPanel[k] = new QLabel(this);
        StatusPanel[k]->setObjectName(QString("StatusPanel%1").arg(k));
        statusBar()->addWidget(StatusPanel[k], k == 1 ? 1 : 0);
    }
    // The menus come before LoadControls and ShowPage, which check a page action and refresh the
    // state; the resize comes last, when the size hint covers the finished content.
    BuildMenus();
    WireDialogs();
    LoadControls();
    ShowPage(0);
    RefreshState();
    resize(sizeHint().expandedTo(QSize(725, 519)));
}

// Connects the dialogs to the window through callbacks, so that they can ask for a page, a check
// or a run without knowing the main window's type.
void TMain::WireDialogs() {
    WireSettingsDialog();
    ToolBox->PageChosen = [this](int page) { ShowPage(page); };
    // The tool box can be closed by its own button; the settings dialog is told, because it is
    // also the place that shows and hides the box.
    ToolBox->Closed = [this] { SettingsDialog->ToolboxClosed(); };
    WireBatchSimul();
    WireSweepParam();
    WireGeometryDialogs();
}

// The settings show or hide the bars and change the grids' row counts.
void TMain::WireSettingsDialog() {
    SettingsDialog->Grids = &Session.project.grids;
    // Hiding or showing the bar changes the width left for the pages, so the grids are fitted
    // again.
    SettingsDialog->ShowOutbar = [this](bool on) {
        DCOutBar1->setVisible(on);
        FormResize();
    };
    SettingsDialog->ShowToolbox = [this](bool on) {
        if (on) {
            // The box is set to the page in view before it appears, as the page may have changed
            // while it was hidden.
            ToolBox->SetPage(ActivePage());
            ToolBox->show();
        } else {
            ToolBox->hide();
        }
        FormResize();
    };
    // Brings the four grids to the row counts now in the settings and then reloads the models,
    // which would otherwise go on showing the earlier number of rows.
    SettingsDialog->RowCountsChanged = [this] {
        quill::InputGrids& g = Session.project.grids;
        SetRowCount(g.WireGrid, quill::GridKind::Wire, settings_.WireGridRowCount);
        SetRowCount(g.VoltGrid, quill::GridKind::Volt, settings_.VoltGridRowCount);
        SetRowCount(g.CurrSourceGrid, quill::GridKind::CurrSource, settings_.CurrGridRowCount);
        SetRowCount(g.ImpGrid, quill::GridKind::Imp, settings_.ImpGridRowCount);
        for (CellGridModel* m : models_)
            m->Reload();
    };
}

// A batch job reads its projects into a project of its own: the window keeps
// showing its project, with its name and modified mark, so a save after the
// job cannot write it over the last batch file.
void TMain::WireBatchSimul() {
    BatchSimul->Folder = forms::Q(settings_.Projectfolder);
    BatchSimul->Run = [this](std::vector<quill::BatchRow>& rows, const quill::BatchHooks& hooks) {
        // The copy also carries the present project's values into the job; what RunBatch reads or
        // changes afterwards stays in the copy.
        quill::SolverProject job = Session.project;
        quill::MessageList list;
        SetRunning(true);
        try {
            // The rows are passed by reference, so RunBatch works on the caller's own list, while
            // its messages gather in a list shown after the job.
            quill::RunBatch(rows, job, settings_, list, hooks);
        } catch (...) {
            SetRunning(false);
            // The exception goes on to the dialog, but the running flag is cleared first; left
            // set, it would keep the window from closing and the File menu from opening.
            throw;
        }
        SetRunning(false);
        ShowError->SetLines(list);
        // A listed project may have written the current file the window shows.
        for (const quill::BatchRow& row : rows)
            if (LastRun && quill::ResultNamesFor(row.file).currentfile == LastRun->file)
                LastRun.reset();
        // Tells the listener even when LastRun was kept, since the files on disk may have changed
        // under the same names.
        if (CurrentsChanged)
            CurrentsChanged();
        return true;
    };
}

// The sweep checks the project as a start does, then runs its points with
// the window's observer; the wire grid shows what was put back.
void TMain::WireSweepParam() {
    SweepParam->Grids = &Session.project.grids;
    SweepParam->ValidateProject = [this] {
        ShowError->Clear();
        ShowError->ProjectFile = Session.ProjectFile;
        quill::MessageList list;
        // The checks may turn the near field off, for example when its point file cannot be used.
        // The value is kept so that this can be noticed afterwards.
        const bool nearBefore = Session.project.options.compnearfield;
        const std::optional<quill::StartFindings> checked =
            CheckOnWorker(list, quill::CheckMode::Sweep);
        if (!checked)
            return false; // an abort meanwhile
        const quill::StartFindings& findings = *checked;
        ShowError->SetLines(list);
        // The box on the page still shows the earlier choice, so the controls are loaded again,
        // and the switch counts as a change to the project.
        if (nearBefore != Session.project.options.compnearfield) {
            LoadControls();
            MarkModified();
        }
        if (findings.decision == quill::StartDecision::Refused) {
            ShowError->ShowList();
            return false;
        }
        // Go needs no question. The remaining decision is Confirm, where the user reads the
        // messages and chooses whether to go on.
        return findings.decision == quill::StartDecision::Go || ShowError->AskContinue();
    };
    SweepParam->Run = [this](const quill::SweepSpec& spec, const quill::SweepHooks& hooks) {
        // The points go into the files the window names; results already there
        // (an ordinary run's, say) are replaced only when the user agrees.
        const quill::ResultNames names = ResultNames();
        const std::vector<std::string> existing =
            quill::ExistingSweepResults(Session.project, names);
        if (!existing.empty() &&
            forms::MessageBox(forms::Text(quill::ReplaceResultsQuestion(existing)),
                              Tr("Confirm", "Bekräfta"), forms::Icon::Question,
                              forms::buttons::YesNo) != forms::mrYes)
            return quill::SweepOutcome{};
        // The observer and the names live on this stack frame and are captured by reference below;
        // that holds because RunSweep calls the hook before it returns.
        TSimulObserver observer(Summary, ShowPower);
        // The sweep dialog has its own abort button, as the one on the simulation page lies behind
        // the modal dialog.
        observer.AbortButton = SweepParam->Button3;
        observer.SetStatus = [this](const QString& text) { StatusPanel[1]->setText(text); };
        // The caller's hooks are copied and only the run step is replaced, so the dialog's other
        // hooks keep working.
        quill::SweepHooks h = hooks;
        h.run = [&](const quill::SolverProject& project, bool newFiles, double value) {
            return quill::RunSweepPoint(project, settings_, names, Context(), observer, newFiles,
                                        value, CurSaveOpt->SavedWires());
        };
        // Set for the whole sweep and not for each point, so that no command opens up between two
        // points.
        SetRunning(true);
        quill::SweepOutcome outcome;
        try {
            outcome = quill::RunSweep(Session.project, spec, h, Context());
        } catch (...) {
            // A sweep that fails may have been in the middle of a changed structure, so the wire
            // grid is reloaded on this way out as well.
            models_[0]->Reload();
            SetRunning(false);
            throw;
        }
        models_[0]->Reload();
        SetRunning(false);
        // The points' currents are of the swept structures, not of this one;
        // a basis-count sweep leaves the wires where they are, and the view
        // places each block's currents along them.
        if (spec.kind == quill::SweepKind::BasisCount && outcome.pointsRun > 0)
            LastRun = RunCurrents{names.currentfile, Session.project.grids};
        else
            LastRun.reset();
        if (CurrentsChanged)
            CurrentsChanged();
        return outcome;
    };
}

TMain::~TMain() = default;

// Reads the names from the simulation page as they stand in its fields. The order is the order of
// the members: currents, far field, near field, S-parameters.
quill::ResultNames TMain::ResultNames() const {
    return {forms::S(currentfile->text()), forms::S(farfieldfile->text()),
            forms::S(nearfieldfile->text()), forms::S(sparfile->text())};
}

// Looks up an edit made by NumberField; a name that was never registered gives null, which callers
// such as saveFailed and LoadControls test for.
QLineEdit* TMain::Field(const std::string& name) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}

// Makes an edit bound to a project option by its name. The name must match one in NumericFields,
// or typing changes no option although the project is marked. Only textEdited is connected, which
// setText does not emit, so loading the controls writes nothing back.
QLineEdit* TMain::NumberField(QWidget* parent, const char* name) {
    auto* edit = forms::Make<QLineEdit>(parent, name);
    fields_[name] = edit;
    // The name is kept by value: callers may pass a temporary's text.
    connect(edit, &QLineEdit::textEdited, this,
            [this, key = std::string(name)](const QString& text) {
                for (const quill::NumericField& f : quill::NumericFields())
                    if (f.name == key)
                        Session.project.options.*f.text = forms::S(text);
                MarkModified();
            });
    return edit;
}

// Makes the model and the view of one input grid. The kind's number is the index into models_,
// where 0 is the wire grid that other methods reload directly.
QTableView* TMain::GridView(quill::GridKind kind, const char* name) {
    auto* model = new CellGridModel(Session.project.grids, kind, mark_, this);
    models_[static_cast<int>(kind)] = model;
    connect(model, &CellGridModel::Modified, this, &TMain::MarkModified);
    auto* view = forms::Make<QTableView>(this, name);
    view->setModel(model);
    // The wire grid does without the row header of the view; the other three grids show it.
    view->verticalHeader()->setVisible(kind != quill::GridKind::Wire);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->resizeColumnsToContents();
    // The columns share the grid's width whenever its viewport changes (the
    // view's own resize comes before the viewport has its new size).
    view->viewport()->installEventFilter(this);
    FitOnChange(view);
    return view;
}

// Arranges that changes in a grid's content are followed by a new fit of its columns.
void TMain::FitOnChange(QTableView* grid) {
    // A longer number than its column holds, typed, read or scrolled into
    // sight, widens the column once the change is shown, instead of being cut.
    const auto later = [this, grid] {
        // The flag merges a burst of signals into one fit: a hundred changed cells before the next
        // turn of the event loop start a single timer.
        if (grid->property("fitPending").toBool())
            return;
        grid->setProperty("fitPending", true);
        // The grid is the timer's context object, so a grid deleted meanwhile drops the call. The
        // flag is cleared before the fit, so a change caused by the fit itself can ask for
        // another.
        QTimer::singleShot(0, grid, [this, grid] {
            grid->setProperty("fitPending", false);
            FitColumns(grid);
        });
    };
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::dataChanged, grid, later);
    connect(model, &QAbstractItemModel::modelReset, grid, later);
    connect(model, &QAbstractItemModel::rowsInserted, grid, later);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid, later);
}

// A box whose state belongs to the project. It listens to toggled, which setChecked emits too;
// code that sets a box without meaning an edit has to block the signal, as LoadControls does.
QCheckBox* TMain::SwitchBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = forms::Make<QCheckBox>(parent, name, text);
    connect(box, &QCheckBox::toggled, this, [this] {
        ApplySwitches();
        MarkModified();
    });
    return box;
}

// A page: its heading, then the page's own controls below.
QWidget* TMain::BuildPage(int k) {
    using quill::GridKind;
    // The page starts as a child of the window, so controls found by name are reachable even
    // before the stack takes the page over.
    auto* page = new QWidget(this);
    page->setObjectName(Page(k).name);
    auto* v = new QVBoxLayout(page);
    auto* heading = forms::Make<QLabel>(page, "Heading", Page(k).heading);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    heading->setFrameShape(QFrame::StyledPanel);
    v->addWidget(heading);
    // The three source and load pages differ in nothing but their grid kind, so they are built
    // here; the others have methods of their own.
    switch (k) {
    case 0:
        BuildWirePage(page, v);
        break;
    case 1:
        VoltGrid = GridView(GridKind::Volt, "VoltGrid");
        v->addWidget(VoltGrid, 1);
        v->addLayout(GridButtons(page, GridKind::Volt));
        break;
    case 2:
        CurrSourceGrid = GridView(GridKind::CurrSource, "CurrSourceGrid");
        v->addWidget(CurrSourceGrid, 1);
        v->addLayout(GridButtons(page, GridKind::CurrSource));
        break;
    case 3:
        ImpGrid = GridView(GridKind::Imp, "ImpGrid");
        v->addWidget(ImpGrid, 1);
        v->addLayout(GridButtons(page, GridKind::Imp));
        break;
    case 4:
        BuildPlaneWavePage(page, v);
        break;
    case 5:
        BuildNotesPage(page, v);
        break;
    case 6:
        BuildFarFieldPage(page, v);
        break;
    case 7:
        BuildNearFieldPage(page, v);
        break;
    case 8:
        BuildSimulationPage(page, v);
        break;
    // Pages 9 to 11 share one builder, which picks its texts by the page number.
    default:
        BuildResultPage(k, page, v);
        break;
    }
    // The simulation page is the tallest: on a short screen a page scrolls
    // instead of pushing the window's bottom off the screen.
    forms::ScrollWhenShort(*page);
    return page;
}

// The wire grid, its length unit and the two ground planes.
void TMain::BuildWirePage(QWidget* page, QVBoxLayout* v) {
    WireGrid = GridView(quill::GridKind::Wire, "WireGrid");
    v->addWidget(WireGrid, 1);
    auto* row = new QHBoxLayout;
    Meters = forms::Make<QRadioButton>(page, "Meters", "m");
    Centimeters = forms::Make<QRadioButton>(page, "Centimeters", "cm");
    Millimeters = forms::Make<QRadioButton>(page, "Millimeters", "mm");
    // The value is the number of units in a metre, so 0.5 m stands as 50 in a grid of centimetres.
    const std::pair<QRadioButton*, double> unitButtons[] = {
        {Meters, 1.0}, {Centimeters, 100.0}, {Millimeters, 1000.0}};
    for (const auto& [button, unit] : unitButtons) {
        row->addWidget(button);
        // The unit is captured by value because the loop variable is gone when the button is
        // clicked. A click on the chosen button changes nothing and returns early, which spares
        // the numbers a needless conversion.
        connect(button, &QRadioButton::clicked, this, [this, unit = unit] {
            if (Session.project.grids.WireGridUnit == unit)
                return;
            // The grid's numbers are converted and files hold metres: a save
            // would write nothing new, so the project is not modified.
            quill::SetWireUnit(Session.project.grids, unit, mark_);
            models_[0]->Reload();
        });
    }
    row->addSpacing(20);
    AddGroundPlanes(page, row);
    row->addStretch(1);
    v->addLayout(row);
    v->addLayout(GridButtons(page, quill::GridKind::Wire));
}

// Makes the same four buttons for each of the four grids; the names differ so that each button can
// be found by itself.
QHBoxLayout* TMain::GridButtons(QWidget* page, quill::GridKind kind) {
    // The buttons' names after their grid: wire, voltage, current, load.
    static const char* const names[4][4] = {
        {"DeleteWireRow", "ClearWireGrid", "LoadGeo", "checkgeo"},
        {"DeleteVoltRow", "ClearVoltGrid", "LoadExc", "checkvoltsources"},
        {"DeleteCurrSourceRow", "ClearCurrSourceGrid", "LoadCurrExc", "CheckCurrSources"},
        {"DeleteImpRow", "ClearImpGrid", "LoadImp", "checkloading"}};
    // The table rows follow the numbering of GridKind: wire, voltage, current, impedance. A kind
    // inserted in that list needs its row here at the same place.
    const auto& n = names[static_cast<int>(kind)];
    auto* row = new QHBoxLayout;
    // Each text is paired with the member function it calls. The handlers take the grid kind, so
    // one method serves four pages.
    const std::pair<Tr, void (TMain::*)(quill::GridKind)> buttons[] = {
        {Tr("Delete row", "Ta bort rad"), &TMain::DeleteRowClick},
        {Tr("Clear all", "Töm allt"), &TMain::ClearGridClick},
        {Tr("Load...", "Läs in..."), &TMain::LoadGridClick},
        {Tr("Check...", "Kontrollera..."), &TMain::CheckPageClick}};
    for (int b = 0; b < 4; ++b) {
        auto* button = forms::Make<QPushButton>(page, n[b], buttons[b].first);
        connect(button, &QPushButton::clicked, this,
                [this, kind, handler = buttons[b].second] { (this->*handler)(kind); });
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

// "PEC at z=0" and "PMC at z=0": the two planes exclude each other.
void TMain::AddGroundPlanes(QWidget* page, QHBoxLayout* row) {
    groundplane = forms::Make<QCheckBox>(page, "groundplane", Tr("PEC at z=0", "PEC vid z=0"));
    pmcplane = forms::Make<QCheckBox>(page, "pmcplane", Tr("PMC at z=0", "PMC vid z=0"));
    // The box listens to clicked, which setChecked does not emit. Turning the other box off
    // therefore runs no handler of its own, and its value in the project is cleared here by hand.
    connect(groundplane, &QCheckBox::clicked, this, [this](bool on) {
        Session.project.grids.groundplane = on;
        if (on && pmcplane->isChecked()) {
            pmcplane->setChecked(false);
            Session.project.grids.pmcplane = false;
        }
        MarkModified();
    });
    // The mirror image of the handler above; after either of them at most one of the two planes is
    // on in the project.
    connect(pmcplane, &QCheckBox::clicked, this, [this](bool on) {
        Session.project.grids.pmcplane = on;
        if (on && groundplane->isChecked()) {
            groundplane->setChecked(false);
            Session.project.grids.groundplane = false;
        }
        MarkModified();
    });
    row->addWidget(groundplane);
    row->addWidget(pmcplane);
}

void TMain::BuildPlaneWavePage(QWidget* page, QVBoxLayout* v) {
    auto* group = forms::Make<QGroupBox>(
        page, "GroupBox5", Tr("Plane wave excitation parameters", "Planvågsparametrar"));
    auto* rows = new QFormLayout(group);
    // ApplySwitches enables the three angle fields and their labels by these object names, so a
    // renamed control would stop following the switch.
    excplanewave = SwitchBox(group, "excplanewave",
                             Tr("Excite structure with incident plane wave",
                                "Excitera strukturen med infallande planvåg"));
    rows->addRow(excplanewave);
    rows->addRow(forms::Make<QLabel>(group, "planethetalabel", Tr("Theta [deg]", "Theta [grader]")),
                 NumberField(group, "planetheta"));
    rows->addRow(forms::Make<QLabel>(group, "planephilabel", Tr("Phi [deg]", "Phi [grader]")),
                 NumberField(group, "planephi"));
    rows->addRow(forms::Make<QLabel>(group, "planegammalabel", Tr("Gamma [deg]", "Gamma [grader]")),
                 NumberField(group, "planegamma"));
    rows->addRow(forms::Make<QLabel>(
        group, "Label36",
        Tr("Note: Incident field strength is 1 V/m", "Obs: infallande fältstyrka är 1 V/m")));
    v->addWidget(group);
    v->addStretch(1);
}

// The project notes and the buttons that clear them or add the date or time.
void TMain::BuildNotesPage(QWidget* page, QVBoxLayout* v) {
    Memo1 = forms::Make<QPlainTextEdit>(page, "Memo1");
    // The memo signals each change, also those made by setPlainText, which is why loading is
    // tested first: without it, reading a project would mark it as modified.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_)
            return;
        const QStringList lines = Memo1->toPlainText().split('\n');
        // The notes are rebuilt from the whole text on each change. "a", an empty line and "b"
        // give three entries, so blank lines in between are kept.
        Session.project.notes.clear();
        for (const QString& line : lines)
            Session.project.notes.push_back(forms::S(line));
        // Splitting an empty text gives one empty line, so the list is cleared again and an empty
        // memo stores no note at all.
        if (Memo1->toPlainText().isEmpty())
            Session.project.notes.clear();
        MarkModified();
    });
    v->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    auto* clear = forms::Make<QPushButton>(page, "Button1", Tr("Clear all", "Töm allt"));
    auto* date = forms::Make<QPushButton>(page, "Button2", Tr("Add date", "Lägg till datum"));
    auto* time = forms::Make<QPushButton>(page, "Button3", Tr("Add time", "Lägg till tid"));
    // Clearing and appending change the memo's text, so textChanged carries them into the project
    // like typing does; these buttons need no code for it.
    connect(clear, &QPushButton::clicked, Memo1, &QPlainTextEdit::clear);
    connect(date, &QPushButton::clicked, this, [this] {
        Memo1->appendPlainText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    });
    connect(time, &QPushButton::clicked, this, [this] {
        Memo1->appendPlainText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
    });
    row->addWidget(clear);
    row->addWidget(date);
    row->addWidget(time);
    row->addStretch(1);
    v->addLayout(row);
}

void TMain::BuildFarFieldPage(QWidget* page, QVBoxLayout* v) {
    auto* group = forms::Make<QGroupBox>(page, "GroupBox6",
                                         Tr("Far-field directions", "Fjärrfältsriktningar"));
    auto* rows = new QFormLayout(group);
    // The first text is both the control's name and the name of the project option that
    // NumberField binds it to.
    const std::pair<const char*, Tr> f[] = {
        {"thetastart", Tr("Theta start [deg]", "Theta start [grader]")},
        {"thetastop", Tr("Theta stop [deg]", "Theta stopp [grader]")},
        {"thetainc", Tr("Theta inc. [deg]", "Theta steg [grader]")},
        {"phistart", Tr("Phi start [deg]", "Phi start [grader]")},
        {"phistop", Tr("Phi stop [deg]", "Phi stopp [grader]")},
        {"phiinc", Tr("Phi inc. [deg]", "Phi steg [grader]")}};
    for (const auto& [name, label] : f)
        rows->addRow(new QLabel(label, group), NumberField(group, name));
    v->addWidget(group);
    v->addStretch(1);
}

// The near-field grid of points (start, stop, step per axis) in its unit, or
// a file of points.
void TMain::BuildNearFieldPage(QWidget* page, QVBoxLayout* v) {
    auto* group =
        forms::Make<QGroupBox>(page, "GroupBox7", Tr("Near-field points", "Närfältspunkter"));
    auto* grid = new QGridLayout(group);
    const char axes[] = {'X', 'Y', 'Z'};
    const char* whats[] = {"start", "stop", "step"};
    // Each axis takes two columns and each kind of value a row. For the second axis and the third
    // kind the edit is "ystep" in row 2, column 3, with its label in column 2.
    for (int a = 0; a < 3; ++a)
        for (int w = 0; w < 3; ++w) {
            // Adding 32 turns an ASCII capital into its small letter, so 'X' becomes 'x' and the
            // names read "xstart" and "labelx1".
            const std::string name = std::string(1, char(axes[a] + 32)) + whats[w];
            const std::string labelName = std::string("label") + char(axes[a] + 32) + char('1' + w);
            auto* label =
                forms::Make<QLabel>(group, labelName.c_str(), NearLabel(axes[a], whats[w], 1));
            // Kept by name, because ApplySwitches reads the axis and the kind of value back out of
            // the characters at positions 5 and 6.
            nearLabels_[labelName] = label;
            grid->addWidget(label, w, 2 * a);
            grid->addWidget(NumberField(group, name.c_str()), w, 2 * a + 1);
        }
    grid->addLayout(NearUnitButtons(group), 3, 0, 1, 6);
    grid->addWidget(forms::Separator(group, "Bevel8"), 4, 0, 1, 6);
    // The nine fields fill rows 0 to 2, the unit buttons row 3 and the line row 4, so the file
    // controls take rows 5 and 6.
    AddPointFile(group, grid, 5);
    v->addWidget(group);
    v->addStretch(1);
}

QHBoxLayout* TMain::NearUnitButtons(QWidget* group) {
    auto* units = new QHBoxLayout;
    nearmeters = forms::Make<QRadioButton>(group, "nearmeters", Tr("Meters", "Meter"));
    nearcentimeters =
        forms::Make<QRadioButton>(group, "nearcentimeters", Tr("Centimeters", "Centimeter"));
    nearmillimeters =
        forms::Make<QRadioButton>(group, "nearmillimeters", Tr("Millimeters", "Millimeter"));
    // The unit is a code, 1 for metres, 2 for centimetres and 3 for millimetres, unlike the wire
    // grid's scale of 1, 100 and 1000.
    int unit = 1;
    for (QRadioButton* b : {nearmeters, nearcentimeters, nearmillimeters}) {
        units->addWidget(b);
        // Captures the code by value, as the variable moves on with the loop. The typed numbers
        // stay as they are; ApplySwitches writes the new unit into the labels.
        connect(b, &QRadioButton::clicked, this, [this, unit] {
            Session.project.options.nearUnit = unit;
            ApplySwitches();
            MarkModified();
        });
        ++unit;
    }
    units->addStretch(1);
    return units;
}

// "Take points from file", the file's edit and its "Browse..." from `row` on.
void TMain::AddPointFile(QWidget* group, QGridLayout* grid, int row) {
    checknearfieldpointfile = SwitchBox(group, "checknearfieldpointfile",
                                        Tr("Take points from file", "Hämta punkter från fil"));
    grid->addWidget(checknearfieldpointfile, row, 0, 1, 6);
    nearfieldpointfile = forms::Make<QLineEdit>(group, "nearfieldpointfile");
    // Follows typing only; the text set by LoadControls comes from this same option and needs no
    // way back.
    connect(nearfieldpointfile, &QLineEdit::textEdited, this, [this](const QString& t) {
        Session.project.options.nearfieldpointfile = forms::S(t);
        MarkModified();
    });
    auto* browse =
        forms::Make<QPushButton>(group, "browsenearfieldpointfile", Tr("Browse...", "Bläddra..."));
    connect(browse, &QPushButton::clicked, this, [this] {
        const auto c =
            forms::OpenFile({.caption = Tr("Select result file...", "Välj resultatfil..."),
                             .filter = "Text file (*.txt)|*.txt|All files (*.*)|*.*",
                             .folder = forms::Q(settings_.Projectfolder)});
        if (c) {
            nearfieldpointfile->setText(c->path());
            Session.project.options.nearfieldpointfile = forms::S(c->path());
        }
    });
    grid->addWidget(nearfieldpointfile, row + 1, 0, 1, 5);
    grid->addWidget(browse, row + 1, 5);
}

// The frequencies, what to compute (with the start and abort buttons) and
// the result files.
void TMain::BuildSimulationPage(QWidget* page, QVBoxLayout* v) {
    v->addWidget(FrequencyGroup(page));
    v->addWidget(OptionsGroup(page));
    v->addWidget(ResultFilesGroup(page));
    v->addStretch(1);
}

QGroupBox* TMain::FrequencyGroup(QWidget* page) {
    auto* freq =
        forms::Make<QGroupBox>(page, "GroupBox1", Tr("Frequency parameters", "Frekvensparametrar"));
    auto* fg = new QGridLayout(freq);
    fg->addWidget(new QLabel(Tr("Start freq. [MHz]", "Startfrekv. [MHz]"), freq), 0, 0);
    fg->addWidget(NumberField(freq, "startfreq"), 0, 1);
    fg->addWidget(new QLabel(Tr("Stop freq. [MHz]", "Stoppfrekv. [MHz]"), freq), 1, 0);
    fg->addWidget(NumberField(freq, "stopfreq"), 1, 1);
    fg->addWidget(new QLabel(Tr("Number of frequencies", "Antal frekvenser"), freq), 2, 0);
    fg->addWidget(NumberField(freq, "nofreq"), 2, 1);
    linfreq = forms::Make<QRadioButton>(freq, "linfreq", Tr("Linear sweep", "Linjärt svep"));
    logfreq =
        forms::Make<QRadioButton>(freq, "logfreq", Tr("Logarithmic sweep", "Logaritmiskt svep"));
    // Both buttons share a handler that reads the linear one: they exclude each other, so its
    // state tells the choice whichever of them was clicked.
    for (QRadioButton* b : {linfreq, logfreq})
        connect(b, &QRadioButton::clicked, this, [this] {
            Session.project.options.linfreq = linfreq->isChecked();
            MarkModified();
        });
    fg->addWidget(linfreq, 0, 2);
    fg->addWidget(logfreq, 1, 2);
    auto* fromFiles = forms::Make<QPushButton>(
        freq, "FreqFromFilesBtn", Tr("Frequencies from files", "Frekvenser från filer"));
    connect(fromFiles, &QPushButton::clicked, this, &TMain::FreqFromFilesBtnClick);
    fg->addWidget(fromFiles, 2, 2);
    fg->setColumnStretch(3, 1);
    return freq;
}

QGroupBox* TMain::OptionsGroup(QWidget* page) {
    auto* opts = forms::Make<QGroupBox>(page, "GroupBox2",
                                        Tr("Simulation options", "Simuleringsalternativ"));
    auto* og = new QGridLayout(opts);
    compfarfield = SwitchBox(opts, "compfarfield", Tr("Compute far-field", "Beräkna fjärrfält"));
    compnearfield = SwitchBox(opts, "compnearfield", Tr("Compute near-field", "Beräkna närfält"));
    compspar = SwitchBox(opts, "compspar", Tr("Compute S-parameters", "Beräkna S-parametrar"));
    og->addWidget(compfarfield, 0, 0);
    og->addWidget(compnearfield, 1, 0);
    og->addWidget(compspar, 2, 0);
    startsimulation = forms::Make<QPushButton>(opts, "startsimulation",
                                               Tr("Start simulation", "Starta simulering"));
    abortbutton =
        forms::Make<QPushButton>(opts, "abortbutton", Tr("Abort simulation", "Avbryt simulering"));
    abortbutton->setVisible(false);
    connect(startsimulation, &QPushButton::clicked, this, &TMain::startsimulationClick);
    // The click only sets a flag. The work in progress looks at it between steps, so the run ends
    // at its next look and not at the moment of the click.
    connect(abortbutton, &QPushButton::clicked, this,
            [] { engine::Engine().Simul.AbortRequested = 1; });
    // The two buttons beside the three switches, the abort's place kept
    // while it is hidden: its showing changes no row of the page.
    QSizePolicy kept = abortbutton->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    abortbutton->setSizePolicy(kept);
    auto* runButtons = new QVBoxLayout;
    runButtons->addWidget(startsimulation);
    runButtons->addWidget(abortbutton);
    runButtons->addStretch();
    og->addLayout(runButtons, 0, 2, 3, 1);
    og->setColumnStretch(1, 1);
    return opts;
}

// The four result file names, each with its "Browse...".
QGroupBox* TMain::ResultFilesGroup(QWidget* page) {
    auto* files = forms::Make<QGroupBox>(page, "GroupBox3", Tr("Result files", "Resultatfiler"));
    auto* rg = new QGridLayout(files);
    // One row of the table below; target is the address of the window's member that will hold the
    // edit, so the loop can fill four different members.
    struct ResultRow {
        const char* label;
        Tr text;
        const char* edit;
        const char* browse;
        QLineEdit** target;
    };
    const ResultRow rows[] = {
        {"Label10", Tr("Current data will be saved in file:", "Strömdata sparas i filen:"),
         "currentfile", "browsecur", &currentfile},
        {"labelfarfield",
         Tr("Far-field data will be saved in file:", "Fjärrfältsdata sparas i filen:"),
         "farfieldfile", "browsefarfield", &farfieldfile},
        {"labelnearfield",
         Tr("Near-field data will be saved in file:", "Närfältsdata sparas i filen:"),
         "nearfieldfile", "browsenearfield", &nearfieldfile},
        {"labelspar",
         Tr("Scattering parameters will be saved in file:", "Spridningsparametrar sparas i filen:"),
         "sparfile", "browsespar", &sparfile}};
    // Each file takes two grid rows, a label and then the edit with its button, so r is advanced
    // twice a turn. After four files it is 8, the row of the options button.
    int r = 0;
    for (const ResultRow& row : rows) {
        rg->addWidget(forms::Make<QLabel>(files, row.label, row.text), r++, 0, 1, 2);
        auto* edit = forms::Make<QLineEdit>(files, row.edit);
        *row.target = edit;
        auto* browse = forms::Make<QPushButton>(files, row.browse, Tr("Browse...", "Bläddra..."));
        // The edit is captured, not the row, since the table is local to this method and gone when
        // the button is clicked.
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            const auto c =
                forms::SaveFile({.caption = Tr("Save result as...", "Spara resultat som..."),
                                 .filter = "Data file (*.dat)|*.dat",
                                 .folder = forms::Q(settings_.Projectfolder),
                                 .defaultExt = "dat"});
            if (c)
                edit->setText(c->path());
        });
        rg->addWidget(edit, r, 0);
        rg->addWidget(browse, r++, 1);
    }
    auto* option = forms::Make<QPushButton>(files, "optioncur", Tr("Options...", "Alternativ..."));
    // Made with this page and kept for the window's life, so the choice of wires to save lasts
    // from one run to the next until a project is opened or begun.
    CurSaveOpt = new TCurSaveOpt(this);
    connect(option, &QPushButton::clicked, this, [this] { CurSaveOpt->Choose(); });
    rg->addWidget(option, r, 1);
    rg->setColumnStretch(0, 1);
    return files;
}

// The result pages: the file group, and the data selection and grid that a
// load shows. Loading, listing and plotting come with the result viewers.
void TMain::BuildResultPage(int k, QWidget* page, QVBoxLayout* v) {
    // What differs between the three result pages: names, texts, drop-down lists, buttons and
    // column titles. The code after the table is the same for them.
    struct ResultPage {
        const char *edit, *browse, *load;
        Tr label;
        const char *group, *grid;
        std::vector<std::pair<const char*, Tr>> lists;   // drop-down lists with their labels
        std::vector<std::pair<const char*, Tr>> buttons; // right-aligned, last rightmost
        std::vector<const char*> titles;
    };
    const ResultPage pages[3] = {
        {"rescurrentfile", "browserescurrent", "loadcurrentfile", Tr("Current data file:", "Strömdatafil:"),
         "groupcurrselection", "currentgrid",
         {{"combocurrfreq", Tr("Frequency [MHz]", "Frekvens [MHz]")}, {"combowireid", Tr("Wire id.", "Tråd-id.")}},
         {{"plotif", Tr("Plot I(f)", "Rita I(f)")}, {"plotcurrent", Tr("Plot I(x)", "Rita I(x)")}},
         {"bas. fcn. id.", "x [m]", "y [m]", "z [m]", "re-part [A]", "im-part [A]", "abs [A]", "arg [deg]"}},
        {"resfarfieldfile", "browseresfarfield", "loadfarfieldfile", Tr("Far-field file:", "Fjärrfältsfil:"),
         "groupfarfieldselection", "farfieldgrid",
         {{"combofarfieldfreq", Tr("Frequency [MHz]", "Frekvens [MHz]")}},
         {{"PlotRad3D", Tr("3D plot", "3D-graf")},
          {"plotfarfieldoff", Tr("Plot E(f)", "Rita E(f)")},
          {"plotfarfield", Tr("Plot E(alfa)", "Rita E(alfa)")}},
         {"theta [deg]", "phi [deg]", "abs(Etheta) [V]", "arg(Etheta) [deg]", "abs(Ephi) [V]", "arg(Ephi) [deg]",
          "gain [dBi]", "rcs [dB]"}},
        {"resnearfieldfile", "browseresnearfield", "loadresnearfield", Tr("Near-field file:", "Närfältsfil:"),
         "groupnearselection", "neargrid",
         {{"combonearfreq", Tr("Frequency [MHz]", "Frekvens [MHz]")}},
         {{"plotnear2d", Tr("Plot 2D", "Rita 2D")},
          {"plotnearoffreq", Tr("Plot E(f),H(f)", "Rita E(f),H(f)")},
          {"plotnearofx", Tr("Plot E(x),H(x)", "Rita E(x),H(x)")}},
         {"x [m]", "y [m]", "z [m]", "Ex-re [V/m]", "Ex-im [V/m]", "Ey-re [V/m]", "Ey-im [V/m]", "Ez-re [V/m]",
          "Ez-im [V/m]"}},
    };
    // The result pages begin at 9, so page 10 takes entry 1. The same shift indexes
    // ResultSelection and ResultGrid.
    const ResultPage& r = pages[k - 9];
    auto* fileGroup = forms::Make<QGroupBox>(page, "ResultFileGroup", Tr("Result file", "Resultatfil"));
    auto* fg = new QGridLayout(fileGroup);
    auto* edit = forms::Make<QLineEdit>(fileGroup, r.edit);
    (k == 9 ? rescurrentfile : k == 10 ? resfarfieldfile : resnearfieldfile) = edit;
    auto* browse = forms::Make<QPushButton>(fileGroup, r.browse, Tr("Browse...", "Bläddra..."));
    // Page 9 gives 1, page 10 gives 2 and page 11 gives 3: the dialog's filters count from 1 and
    // list current, far field and near field in the order of the pages.
    const int filterIndex = k - 8;
    connect(browse, &QPushButton::clicked, this, [this, edit, filterIndex] {
        const auto c = forms::OpenFile(
            {.caption = Tr("Select result file...", "Välj resultatfil..."),
             .filter = "Current data file (*.current.dat)|*.current.dat|Far-field data file (*.farfield.dat)|"
                       "*.farfield.dat|Near-field data file (*.nearfield.dat)|*.nearfield.dat|Data file (*.dat)|"
                       "*.dat|Text file (*.txt)|*.txt|All files (*.*)|*.*",
             .filterIndex = filterIndex,
             .folder = forms::Q(settings_.Projectfolder),
             .defaultExt = "dat"});
        if (c)
            edit->setText(c->path());
    });
    auto* load = forms::Make<QPushButton>(fileGroup, r.load, Tr("Load data", "Läs in data"));
    fg->addWidget(forms::Make<QLabel>(fileGroup, "ResultFileLabel", r.label), 0, 0, 1, 2);
    fg->addWidget(edit, 1, 0);
    fg->addWidget(browse, 1, 1);
    fg->addWidget(load, 2, 1);
    fg->setColumnStretch(0, 1);
    v->addWidget(fileGroup);

    auto* selection = forms::Make<QGroupBox>(page, r.group, Tr("Data selection", "Dataurval"));
    auto* sg = new QHBoxLayout(selection);
    for (const auto& [name, label] : r.lists) {
        sg->addWidget(new QLabel(label, selection));
        sg->addWidget(forms::Make<QComboBox>(selection, name));
    }
    // The near-field page alone has two fields to choose between, E and H, over the same points.
    if (k == 11) {
        sg->addWidget(forms::Make<QRadioButton>(selection, "listefield", Tr("E-field", "E-fält")));
        sg->addWidget(forms::Make<QRadioButton>(selection, "listhfield", Tr("H-field", "H-fält")));
    }
    sg->addStretch(1);
    for (const auto& [name, text] : r.buttons) {
        auto* button = forms::Make<QPushButton>(selection, name, text);
        // The viewers enable what they serve; the rest waits.
        forms::MarkNotAvailable(button);
        sg->addWidget(button);
    }
    v->addWidget(selection);
    // Kept by page, so that ShowPage can hide the selection and the grid of the page it opens.
    ResultSelection[k - 9] = selection;

    auto* grid = forms::Make<QTableView>(page, r.grid);
    QStringList titles;
    for (const char* title : r.titles)
        titles << title;
    // The grid is the model's parent, so the two go together when the page is deleted.
    grid->setModel(new ResultRowsModel(titles, grid));
    grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // The window filters the viewport's events to fit the columns on a resize, as it does for the
    // input grids.
    grid->viewport()->installEventFilter(this);
    FitOnChange(grid);
    v->addWidget(grid, 1);
    ResultGrid[k - 9] = grid;
    // Holds the groups at the top while the list is hidden; a shown list
    // takes the height, as its stretch outweighs this one.
    v->addStretch(0);
    // Both start hidden and appear when a file is loaded; until then there is nothing to choose
    // from.
    selection->setVisible(false);
    grid->setVisible(false);
    // The viewers are made with the last page, when the controls of the three result pages exist.
    // They get functions that return the plot windows, so that a window is created at its first
    // use and not at the start.
    if (k == 11) {
        ResultViewers = new TResultViewers(this, [this]() -> TVisaGraf& { return SolverPlot(); });
        WirePatternPlot();
        ResultViewers->PolarWindow = [this]() -> TVisaPolar& { return SolverPolar(); };
        ResultViewers->MapWindow = [this]() -> TPlot2D& { return SolverMap(); };
    }
}

void TMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    BuildFileMenu(bar);
    BuildWiresMenu(bar);
    BuildUtilitiesMenu(bar);
    BuildPagesMenu(bar);
    BuildOptionMenus(bar);
}

// New, Open, Save, Save as, the recent projects and Exit.
void TMain::BuildFileMenu(QMenuBar* bar) {
    // The menu is kept in a member because SetRunning disables it during a run and File1Click
    // measures its font.
    file_ = bar->addMenu(Tr("File", "Arkiv"));
    file_->setObjectName("File1");
    file_->addAction(Tr("New...", "Nytt..."), this, &TMain::New1Click)->setObjectName("New1");
    file_->addAction(Tr("Open project...", "Öppna projekt..."), this, &TMain::Openproject1Click)
        ->setObjectName("Openproject1");
    QAction* save = file_->addAction(Tr("Save project", "Spara projekt"), this, &TMain::Saveproject1Click);
    save->setObjectName("Saveproject1");
    save->setShortcut(QKeySequence("Ctrl+S"));
    file_->addAction(Tr("Save project as...", "Spara projekt som..."), this, &TMain::Saveprojectas1Click)
        ->setObjectName("Saveprojectas1");
    // Five items are made once, empty and hidden; File1Click gives them their texts each time the
    // menu is about to open, so the list is never out of date.
    for (int i = 0; i < 5; ++i) {
        recent_[i] = file_->addAction(QString(), this, [this, i] { mru1Click(i); });
        recent_[i]->setObjectName(QString("mru%1").arg(i + 1));
        recent_[i]->setVisible(false);
    }
    recentSeparator_ = file_->addSeparator();
    recentSeparator_->setVisible(false);
    file_->addAction(Tr("Exit", "Avsluta"), this, &QWidget::close)->setObjectName("Exit1");
    // aboutToShow comes before the menu is laid out, so texts and visibility set in the handler
    // count for its size.
    connect(file_, &QMenu::aboutToShow, this, &TMain::File1Click);
}

// The wire operations and the geometry windows; the 3D view comes later.
void TMain::BuildWiresMenu(QMenuBar* bar) {
    QMenu* wires = bar->addMenu(Tr("Wires", "Trådar"));
    wires->setObjectName("Wires1");
    wires->setToolTipsVisible(true);
    // AttachStructureView is asked at each click; raise brings the view forward when it is already
    // open behind the window.
    QAction* view3d = wires->addAction(Tr("3D view of structure", "3D-vy av strukturen"), this, [this] {
        quill::TView3D* view = quill::AttachStructureView(*this);
        view->show();
        view->raise();
    });
    view3d->setObjectName("View3Dofstructure1");
    view3d->setShortcut(QKeySequence("Shift+F1"));
    wires->addSeparator();
    // An item that shows the geometry window `form` (made later with the window).
    const auto tool = [this](QMenu* menu, const Tr& text, const char* item, std::string form) {
        // The form name is captured by value as a string, since the action outlives this method. A
        // name that gives no window leaves the click without effect.
        menu->addAction(text, this, [this, form] {
            if (QWidget* w = GeometryTool(form))
                ShowTool(w);
        })->setObjectName(item);
    };
    QMenu* shapes = wires->addMenu(Tr("Shapes", "Former"));
    // The last text is the name by which GeometryTool finds the window; it is not shown to the
    // user.
    tool(shapes, Tr("Triangle...", "Triangel..."), "Triangle1", "DefTriangle");
    tool(shapes, Tr("Bilinear surface...", "Bilinjär yta..."), "Bilinearsurface1", "DefBilinearSurface");
    tool(shapes, Tr("Ellipse...", "Ellips..."), "Ellipse1", "DefEllipse");
    shapes->addSeparator();
    tool(shapes, Tr("Tetrahedron...", "Tetraeder..."), "Tetrahedron1", "DefTetraHedron");
    tool(shapes, Tr("Box...", "Låda..."), "Box1", "DefBox");
    tool(shapes, Tr("Cylinder/Cone...", "Cylinder/kon..."), "Cylinder1", "DefCylinder");
    tool(shapes, Tr("Sphere/Ellipsoid...", "Sfär/ellipsoid..."), "Sphere1", "DefSphere");
    tool(shapes, Tr("Helix...", "Helix..."), "Helix1", "DefHelix");
    wires->addSeparator();
    tool(wires, Tr("Edit radius...", "Ändra radie..."), "Editradius1", "EditRadius");
    tool(wires, Tr("Edit number of basis fcns...", "Ändra antal basfunktioner..."), "Editnoofbasisfcns1",
         "EditBas");
    tool(wires, Tr("Compute wire surface area...", "Beräkna trådarnas ytarea..."), "Computewiresurfacearea1",
         "WireSurface");
    wires->addSeparator();
    tool(wires, Tr("Set tag...", "Sätt etikett..."), "Settag1", "SetTag");
    wires->addSeparator();
    tool(wires, Tr("Copy wires...", "Kopiera trådar..."), "Copywires1", "CopyWires");
    tool(wires, Tr("Move wires...", "Flytta trådar..."), "Movewires1", "MoveWires");
    tool(wires, Tr("Rotate wires...", "Rotera trådar..."), "Rotatewires1", "RotateWires");
    tool(wires, Tr("Delete wires...", "Ta bort trådar..."), "Removewires1", "RemoveWires");
    wires->addSeparator();
    wires->addAction(Tr("Delete duplicate wires", "Ta bort dubbla trådar"), this, &TMain::DeleteDuplicatewires1Click)
        ->setObjectName("Deleteduplicatewires1");
    wires->addAction(Tr("Delete wires in ground plane", "Ta bort trådar i jordplanet"), this,
                     &TMain::DeleteWiresInGroundPlane1Click)
        ->setObjectName("Deletewiresingroundplane1");
    wires->addSeparator();
    tool(wires, Tr("Show alternative way to define wires", "Visa alternativt sätt att definiera trådar"),
         "Showaltwaytodefinewires1", "ConnectionMatrix");
}

void TMain::BuildUtilitiesMenu(QMenuBar* bar) {
    QMenu* util = bar->addMenu(Tr("Utilities", "Verktyg"));
    util->setToolTipsVisible(true);
    util->addAction(Tr("Plot S-parameters...", "Rita S-parametrar..."), this,
                    &TMain::PlotSparameters1Click)
        ->setObjectName("PlotSparameters1");
    util->addSeparator();
    util->addAction(Tr("Sweep parameter...", "Svep parameter..."), this, &TMain::Sweepparameter1Click)
        ->setObjectName("Sweepparameter1");
    util->addAction(Tr("Batch simulation...", "Satsvis simulering..."), this, &TMain::Batchsimulation1Click)
        ->setObjectName("Batchsimulation1");
    util->addSeparator();
    // The file names are read from the result pages at the click, so the window opens with what
    // stands there now.
    util->addAction(Tr("Compute near-field / far-field...", "Beräkna närfält / fjärrfält..."), this, [this] {
        ShowComputeFarField(this, settings_, rescurrentfile->text(), resfarfieldfile->text(),
                            resnearfieldfile->text());
    })->setObjectName("Computefarfield1");
    util->addAction(Tr("Compute radiated / scattered power...", "Beräkna utstrålad / spridd effekt..."), this,
                    [this] { ShowComputeRadPower(this, settings_, resfarfieldfile->text()); })
        ->setObjectName("Computeradiatedpower1");
}

// One checkable item per page, F1 to F12.
void TMain::BuildPagesMenu(QMenuBar* bar) {
    QMenu* pages = bar->addMenu(Tr("Pages", "Sidor"));
    pages_ = new QActionGroup(this);
    // Exclusive, so checking the action of the new page in ShowPage unchecks the previous one.
    pages_->setExclusive(true);
    for (int k = 0; k < kPageCount; ++k) {
        QAction* a = pages->addAction(PageMenuCaption(k), this, [this, k] { ShowPage(k); });
        a->setCheckable(true);
        // Qt numbers the function keys in sequence, so page 0 is F1 and page 11 is F12. The
        // application context makes them work while another window of the program has the focus.
        a->setShortcut(QKeySequence(Qt::Key_F1 + k));
        a->setShortcutContext(Qt::ApplicationShortcut);
        pages_->addAction(a);
        pageActions_[k] = a;
        // The separators fall after pages 5 and 8, the ends of the first two navigation groups.
        if (k == 5 || k == 8)
            pages->addSeparator();
    }
}

// Options, Special (shown by a setting) and Help.
void TMain::BuildOptionMenus(QMenuBar* bar) {
    QMenu* options = bar->addMenu(Tr("Options", "Alternativ"));
    options->setToolTipsVisible(true);
    // The solution method is chosen by these two items, which never show:
    // the runs solve by LU decomposition.
    for (const auto& [name, text] :
         {std::pair{"Solutionmethod1", Tr("Solution method...", "Lösningsmetod...")},
          std::pair{"Selectsolutionmethod1",
                    Tr("Select solution method...", "Välj lösningsmetod...")}}) {
        QAction* item = options->addAction(text, this, &TMain::Solutionmethod1Click);
        item->setObjectName(name);
        item->setVisible(false);
    }
    SelectGreensFunction = options->addAction(Tr("Select Green's function...", "Välj Greensfunktion..."), this,
                                              &TMain::SelectGreensFunctionClick);
    SelectGreensFunction->setObjectName("SelectGreensFunction");
    // Without a loaded library there is nothing to choose, so the item stays out of the menu.
    SelectGreensFunction->setVisible(engine::Engine().Simul.GreensLibrary != nullptr);
    options->addAction(Tr("Settings...", "Inställningar..."), this, &TMain::Settings1Click)
        ->setObjectName("Settings1");

    KavloMeny = bar->addMenu(Tr("Special", "Special"));
    KavloMeny->setObjectName("KavloMeny");
    KavloMeny->setToolTipsVisible(true);
    KavloMeny->addAction(Tr("Define CAN-bus...", "Definiera CAN-buss..."), this, [this] { ShowTool(CanBus); })
        ->setObjectName("Definebus1");
    KavloMeny->addAction(Tr("Convert time domain files...", "Konvertera tidsdomänfiler..."), this,
                         [this] { ShowTimeConversion(this, settings_); })
        ->setObjectName("Convert1");
    KavloMeny->addAction(Tr("Interpolate data file...", "Interpolera datafil..."), this,
                         [this] { ShowInterpolate(this, settings_); })
        ->setObjectName("Interpolatedatafile1");
    // The menu's own action is hidden, which takes the title out of the menu bar; hiding the menu
    // itself would not.
    KavloMeny->menuAction()->setVisible(settings_.ShowKavloMeny);

    QMenu* help = bar->addMenu(Tr("Help", "Hjälp"));
    help->addAction(Tr("About...", "Om..."), this, &TMain::About1Click)->setObjectName("About1");
}

// Brings the stack, the navigation bar, the menu and the tool box to one page. Numbers outside 0
// to 11 are ignored. The user's ways of changing page end here, so these four stay in step.
void TMain::ShowPage(int page) {
    if (page < 0 || page >= kPageCount)
        return;
    // The stack comes first. Setting the bar's group signals currentChanged, whose handler asks
    // for the active page; with the earlier page still there it would jump to another one.
    PageControl1->setCurrentIndex(page);
    const int group = GroupOf(page);
    DCOutBar1->setCurrentIndex(group);
    navGroups_[group]->setCurrentRow(page - kGroupBase[group]);
    pageActions_[page]->setChecked(true);
    // A result page always opens without a data selection: its file is loaded again.
    if (page >= 9) {
        ResultSelection[page - 9]->setVisible(false);
        ResultGrid[page - 9]->setVisible(false);
    }
    if (ToolBox)
        ToolBox->SetPage(page);
    // The grid of the new page may have been laid out at another width while it was hidden, so its
    // columns are fitted again.
    FormResize();
}

int TMain::ActivePage() const {
    return PageControl1->currentIndex();
}

// Copies the project into the controls. To be called after anything replaces or changes the
// project outside its controls, such as a read, a save under a new name or a check that turns an
// output off.
void TMain::LoadControls() {
    // While this is set, MarkModified, the memo's handler and the reading half of ApplySwitches do
    // nothing, so filling the controls changes neither the project nor its mark.
    loading_ = true;
    const quill::ProjectOptions& o = Session.project.options;
    for (const quill::NumericField& f : quill::NumericFields())
        if (QLineEdit* e = Field(f.name))
            e->setText(forms::Q(o.*f.text));
    const std::pair<QCheckBox*, bool> switches[] = {
        {compfarfield, o.compfarfield}, {compnearfield, o.compnearfield}, {compspar, o.compspar},
        {excplanewave, o.excplanewave}, {checknearfieldpointfile, o.checknearfieldpointfile}};
    for (auto [box, on] : switches) {
        // These boxes act on toggled, which setChecked emits; the blocker keeps the handler from
        // running for each box while the others still show the previous project.
        QSignalBlocker block(box);
        box->setChecked(on);
    }
    (o.linfreq ? linfreq : logfreq)->setChecked(true);
    (o.nearUnit == 3 ? nearmillimeters : o.nearUnit == 2 ? nearcentimeters : nearmeters)->setChecked(true);
    nearfieldpointfile->setText(forms::Q(o.nearfieldpointfile));
    const quill::InputGrids& g = Session.project.grids;
    // No blocker is needed for the planes and the radio buttons, as they act on clicked, which
    // setChecked leaves silent.
    groundplane->setChecked(g.groundplane);
    pmcplane->setChecked(g.pmcplane);
    (g.WireGridUnit == 1000 ? Millimeters : g.WireGridUnit == 100 ? Centimeters : Meters)->setChecked(true);
    QStringList notes;
    for (const std::string& line : Session.project.notes)
        notes << forms::Q(line);
    Memo1->setPlainText(notes.join('\n'));
    // The models get the same grids object for life, so after a change of project they are told to
    // read it again rather than made anew.
    for (CellGridModel* m : models_)
        m->Reload();
    const quill::ResultNames names = Session.Results();
    currentfile->setText(forms::Q(names.currentfile));
    farfieldfile->setText(forms::Q(names.farfieldfile));
    nearfieldfile->setText(forms::Q(names.nearfieldfile));
    sparfile->setText(forms::Q(names.sparfile));
    // The result pages are offered the names the simulation will write, so a finished run can be
    // loaded there without typing.
    rescurrentfile->setText(forms::Q(names.currentfile));
    resfarfieldfile->setText(forms::Q(names.farfieldfile));
    resnearfieldfile->setText(forms::Q(names.nearfieldfile));
    SetGreensFunction->Settings = o.Greens;
    // Cleared before the two calls below: an output that the chosen Green's function rules out is
    // then switched off as a real change to the project.
    loading_ = false;
    ApplySwitches();
    FollowGreensChoice();
    RefreshState();
    if (CurrentsChanged)
        CurrentsChanged(); // the result page may name another current file
}

// The switches keep their dependent controls enabled exactly while they are on.
void TMain::ApplySwitches() {
    // Works in two halves: the boxes are read into the options, then the options decide what is
    // enabled. During a load the first half is skipped, since the options are then the source.
    quill::ProjectOptions& o = Session.project.options;
    if (!loading_) {
        o.compfarfield = compfarfield->isChecked();
        o.compnearfield = compnearfield->isChecked();
        o.compspar = compspar->isChecked();
        o.excplanewave = excplanewave->isChecked();
        o.checknearfieldpointfile = checknearfieldpointfile->isChecked();
    }
    // The controls are found by object name anywhere in the window, and a name without a control
    // is passed over. The names listed below must match those given when the pages were built.
    const auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names)
            if (auto* w = findChild<QWidget*>(n))
                w->setEnabled(on);
    };
    enable({"labelfarfield", "farfieldfile", "browsefarfield"}, o.compfarfield);
    enable({"labelnearfield", "nearfieldfile", "browsenearfield"}, o.compnearfield);
    enable({"labelspar", "sparfile", "browsespar"}, o.compspar);
    enable({"planetheta", "planephi", "planegamma", "planethetalabel", "planephilabel", "planegammalabel"},
           o.excplanewave);
    // The points come either from a file or from the grid of fields, so one side is enabled
    // exactly when the other is not.
    const bool fromFile = o.checknearfieldpointfile;
    enable({"nearfieldpointfile", "browsenearfieldpointfile"}, fromFile);
    enable({"nearmeters", "nearcentimeters", "nearmillimeters"}, !fromFile);
    for (const char* n : {"xstart", "xstop", "xstep", "ystart", "ystop", "ystep", "zstart", "zstop", "zstep"})
        enable({n}, !fromFile);
    const char* whats[] = {"start", "stop", "step"};
    // Takes the label apart by position: in "labely3" character 5 is the axis, made 'Y' by
    // subtracting 32, and character 6 gives '3' - '1' = 2, "step". With unit 2 the text becomes
    // "Y-step [cm]".
    for (auto& [name, label] : nearLabels_) {
        label->setEnabled(!fromFile);
        label->setText(NearLabel(char(name[5] - 32), whats[name[6] - '1'], o.nearUnit));
    }
}

// The cavity has no ground plane, far field or plane wave: those switches go
// off and stay disabled while it is chosen.
void TMain::FollowGreensChoice() {
    const bool free = Session.project.options.Greens.GreenFreeSpace;
    // click is used instead of setChecked because the two plane boxes write to the project in
    // their clicked handlers; setChecked would change the picture and leave the project as it was.
    for (QCheckBox* box : {groundplane, pmcplane, compfarfield, excplanewave}) {
        if (!free && box->isChecked())
            box->click();
        box->setEnabled(free);
    }
    RefreshState();
}

void TMain::SelectGreensFunctionClick() {
    // The dialog is prepared before it opens, from the settings that LoadControls gave it;
    // afterwards its settings are copied back into the project whichever way it was closed.
    SetGreensFunction->FormActivate();
    SetGreensFunction->ShowModal();
    Session.project.options.Greens = SetGreensFunction->Settings;
    FollowGreensChoice();
    // The cavity's box comes and goes with the choice, whether or not a
    // ground plane went off with it.
    if (auto* view = findChild<quill::TView3D*>("View3D"))
        view->StructureChanged();
}

// The common end of an edit: the session notes the change and the title and status follow. Calls
// made while the controls are being loaded are ignored.
void TMain::MarkModified() {
    if (loading_)
        return;
    Session.NoteChange();
    RefreshState();
}

// Derives the title and the status panels from the present state and changes no data, so it may be
// called at any time after the panels are made.
void TMain::RefreshState() {
    setWindowTitle(forms::Q(Session.Caption()));
    StatusPanel[0]->setText(Session.Modified ? Tr("Modified", "Ändrad") : QString());
    const bool library = engine::Engine().Simul.GreensLibrary != nullptr;
    const auto& greens = Session.project.options.Greens;
    // Free space over a ground plane says which plane.
    const auto& grids = Session.project.grids;
    // The plane is named for free space only. The PEC plane is tested first; the boxes keep the
    // two from being on together.
    const char* plane = !greens.GreenFreeSpace ? ""
                        : grids.groundplane    ? ", PEC at z=0"
                        : grids.pmcplane       ? ", PMC at z=0"
                                               : "";
    // Without the cavity library there is no choice to show.
    StatusPanel[2]->setText(library ? forms::Q(quill::GreensStatusText(greens, mark_) + plane)
                                    : QString());
}

void TMain::New1Click() {
    if (running_)
        return;
    // The session asks about unsaved changes itself; false means the user cancelled, and the
    // window is left as it was.
    if (!Session.New())
        return;
    // The remembered run and the choice of wires to save belong to the earlier structure, so both
    // are dropped before the new project is shown.
    LastRun.reset();
    CurSaveOpt->Reset();
    LoadControls();
    ShowPage(0);
}

void TMain::Openproject1Click() {
    // The save question comes before the file dialog. After a cancel in either of them the present
    // project stays.
    if (running_ || !MayDiscardShown())
        return;
    const auto choice = forms::OpenFile({.caption = Tr("Open project...", "Öppna projekt..."),
                                         .filter = "Quillex project file (*.wip)|*.wip|All files (*.*)|*.*",
                                         .folder = forms::Q(settings_.Projectfolder),
                                         .defaultExt = "wip"});
    if (!choice)
        return;
    // The choice of wires is reset only when a project was really read, as a failed read keeps the
    // old one in the window.
    if (OpenProject(forms::S(choice->path())))
        CurSaveOpt->Reset();
}

bool TMain::OpenProject(const std::string& path) {
    // The save question was answered already. A project that cannot be read
    // leaves the one shown as it was, named and with its modified mark.
    if (!Session.Read(path))
        return false;
    // A current file beside the project may predate its last save: currents
    // show again after this structure's own run.
    LastRun.reset();
    LoadControls();
    ShowPage(0);
    // Tells a listener that the structure was replaced, after the controls and the page show it.
    if (ProjectRead)
        ProjectRead();
    return true;
}

void TMain::Saveproject1Click() {
    if (running_)
        return;
    // The controls are loaded again because a save can give a nameless project its name, and the
    // result file names follow from that.
    Session.Save();
    LoadControls();
}

void TMain::Saveprojectas1Click() {
    if (running_)
        return;
    Session.SaveAs();
    LoadControls();
}

void TMain::File1Click() {
    // A long path widens the menu to no more than half the screen.
    const QFontMetrics metrics(file_->font());
    // At most sixty average characters, and no more than half the available screen width when that
    // is less.
    const int width =
        std::min(60 * metrics.averageCharWidth(), forms::AvailableArea(*this).width() / 2);
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        const std::string caption = RecentCaption(i, settings_.RecentProjects[static_cast<std::size_t>(i)]);
        QString text = forms::Q(caption);
        // The first blank ends the "&1" part. It is the first one that counts, as the path behind
        // it may hold blanks of its own.
        const qsizetype space = text.indexOf(' ');
        // The number and its blank are kept and only the path is shortened, so the menu key stays.
        // An empty caption has no blank and skips this.
        if (space > 0)
            text = text.left(space + 1) + forms::ElidedPath(text.mid(space + 1), metrics, width);
        recent_[i]->setText(text);
        recent_[i]->setVisible(!caption.empty());
        recent_[i]->setEnabled(!running_);
        any = any || !caption.empty();
    }
    // The separator shows when at least one entry does, so an empty list leaves no double line
    // above Exit.
    recentSeparator_->setVisible(any);
}

void TMain::mru1Click(int entry) {
    // A copy of the path: should a save through the question below reorder the list, the entry the
    // user chose is still the one opened.
    const std::string path = settings_.RecentProjects[static_cast<std::size_t>(entry)];
    if (running_)
        return;
    // Tested before the save question, so the user is not asked to give up changes for a file that
    // is gone.
    if (!std::filesystem::exists(path)) {
        forms::MessageBox(Tr("File doesn't exist", "Filen finns inte"), Tr("Error", "Fel"),
                          forms::Icon::Information);
        return;
    }
    if (!MayDiscardShown())
        return;
    OpenProject(path);
}

bool TMain::MayDiscardShown() {
    // The mark is read before the question, since comparing it with the mark afterwards is how a
    // save is told from a discard.
    const bool modified = Session.Modified;
    const bool may = Session.MayDiscard();
    // A save through the question named the project and cleared its mark,
    // whatever follows (an open dialog cancelled, a file that cannot be read):
    // the window shows it as "Save project" does.
    if (modified && !Session.Modified)
        LoadControls();
    return may;
}

// Gathers what a check or a run needs besides the project: the decimal mark and the folder for
// relative names. An unnamed project has no folder of its own and uses the one in the settings.
quill::CheckContext TMain::Context() const {
    quill::CheckContext context;
    context.mark = mark_;
    // Relative file names in the grids belong to the project's folder.
    context.projectFolder = Session.ProjectFile == quill::kNotDefined
                                ? settings_.Projectfolder
                                : std::filesystem::path(Session.ProjectFile).parent_path().string();
    return context;
}

std::string TMain::ProjectFolder() const {
    return Context().projectFolder;
}

// Goes through check, question, save and run in that order, and leaves at the first step that
// fails or is declined. The save comes before the run, so the project file holds the structure
// that the results belong to.
void TMain::startsimulationClick() {
    if (running_)
        return;
    ShowError->Clear();
    ShowError->ProjectFile = Session.ProjectFile;
    quill::MessageList list;
    const std::optional<quill::StartFindings> checked =
        CheckOnWorker(list, quill::CheckMode::Start, abortbutton);
    if (!checked)
        return; // "Abort simulation" stopped the checks
    const quill::StartFindings& findings = *checked;
    ShowError->SetLines(list);
    // A check may have switched an output off (a missing point file).
    LoadControls();
    // A refusal shows the list of messages and goes no further; the user corrects the project and
    // starts again.
    if (findings.decision == quill::StartDecision::Refused) {
        ShowError->ShowList();
        return;
    }
    if (findings.decision == quill::StartDecision::Confirm && !ShowError->AskContinue())
        return;
    const bool named = Session.ProjectFile != quill::kNotDefined;
    // An unnamed project has to get a name first. A cancelled or failed save stops the start.
    if (!(named ? Session.Save() : Session.SaveAs()))
        return;
    // The result names follow a new project name; the status bar the save.
    LoadControls();
    RunProject(settings_);
}

namespace {

// Disables every widget under `root` but `keep` and its parents; returns
// those it disabled, for their return.
std::vector<QPointer<QWidget>> DisableAllBut(QWidget* root, QWidget* keep) {
    std::vector<QPointer<QWidget>> off;
    // Without a widget to keep, or with one outside the root, disabling the root is enough, as Qt
    // disables its children with it.
    if (!keep || !root->isAncestorOf(keep)) {
        root->setEnabled(false);
        off.emplace_back(root);
        return off;
    }
    // Climbs from the kept widget to the root and disables the siblings at each level. The parents
    // on the way stay enabled, because a widget under a disabled parent takes no clicks.
    for (QWidget* w = keep; w != root; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (sibling != w && sibling->isEnabledTo(parent)) {
                // A sibling that was disabled on its own account is neither touched nor listed, so
                // the restoring does not enable a field whose switch is off.
                sibling->setEnabled(false);
                off.emplace_back(sibling);
            }
    }
    return off;
}

} // namespace

std::optional<quill::StartFindings> TMain::CheckOnWorker(quill::MessageList& list,
                                                         quill::CheckMode mode, QWidget* abort) {
    // The checks of a large structure take seconds: they run on a copy on a
    // thread of their own while the window answers, its pages and menus
    // closed to edits so that what is saved and run is what was checked;
    // only `abort` stays open, and stops them.
    quill::SolverProject checked = Session.project;
    // The names and the context are read from the controls here, in the window's thread; the
    // worker then works with copies and touches no widget.
    const quill::ResultNames names = ResultNames();
    const quill::CheckContext context = Context();
    quill::StartFindings findings;
    // A guard whose destructor opens the window again. It runs on a normal return, on an abort and
    // when a check throws, so no way out leaves the pages disabled.
    struct Enabled {
        TMain& w;
        QWidget* abort;
        const bool running = w.running_;
        std::vector<QPointer<QWidget>> off;
        ~Enabled() {
            // The pointers turn null when a widget is deleted, and such a widget is skipped.
            for (const QPointer<QWidget>& widget : off)
                if (widget)
                    widget->setEnabled(true);
            if (abort)
                abort->setVisible(false);
            w.menuBar()->setEnabled(true);
            // Puts back the state found at the start instead of plain false, so a caller that was
            // already running stays so.
            w.SetRunning(running);
        }
    } enabled{*this, abort, running_, {}};
    // The guard exists before anything is closed, so an exception in the lines below is covered
    // too.
    SetRunning(true);
    enabled.off = DisableAllBut(centralWidget(), abort);
    menuBar()->setEnabled(false);
    // Clears a press left from an earlier run, which would otherwise stop these checks at once.
    engine::Engine().Simul.AbortRequested = 0;
    if (abort)
        abort->setVisible(true);
    forms::BusyCursor busy;
    engine::StopRequest() = false;
    // The async policy is needed: a deferred task would start only at get, wait_for would never
    // report it ready, and the loop below would not end. The worker writes findings and the list,
    // which are not read here until it has finished.
    auto done = std::async(std::launch::async, [&] {
        findings = quill::CheckStart(checked, names, list, context, mode);
    });
    // Handles the window's events and then waits up to 20 ms for the worker. The pause keeps the
    // loop from using a full processor, yet the window still answers quickly.
    do {
        QCoreApplication::processEvents();
        // The button sets the engine's abort flag; the checks watch the stop request, so the one
        // is passed on to the other.
        if (engine::Engine().Simul.AbortRequested)
            engine::StopRequest() = true;
    } while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    engine::StopRequest() = false;
    bool stopped = false;
    try {
        // get rethrows what the worker threw. StepStopped is the answer to the stop request and
        // becomes an empty result; another exception goes on to the caller.
        done.get();
    } catch (const engine::StepStopped&) {
        stopped = true;
    }
    // An abort pressed as the checks ended stops the start too.
    if (stopped || engine::Engine().Simul.AbortRequested) {
        // The flag has done its work and is cleared, so that it does not stop the next run.
        engine::Engine().Simul.AbortRequested = 0;
        return std::nullopt;
    }
    // A check may switch an output off; nothing else of the project changes.
    Session.project.options = checked.options;
    return findings;
}

// True when the result page names the file of the last run and the structure is still the one that
// was run. A wire moved since then makes it false, and so does another file name.
bool TMain::CurrentsOfShownStructure() const {
    return LastRun && LastRun->file == forms::S(rescurrentfile->text().trimmed()) &&
           quill::SameStructure(LastRun->grids, Session.project.grids, mark_);
}

// Runs the engine on the project as it stands; callers check and save first. The settings are a
// parameter because a start by another program uses a changed copy of them.
engine::RunResult TMain::RunProject(const quill::SolverSettings& runSettings) {
    engine::SimulationInput in =
        quill::MakeSimulationInput(Session.project, runSettings, ResultNames(), Context());
    // A null pointer means that no selection was made and the currents of all wires are saved;
    // otherwise only the listed wires are.
    if (const std::vector<int>* wires = CurSaveOpt->SavedWires()) {
        in.SaveAll = false;
        in.SavedWires = *wires;
    }
    // The observer lives in this method, so it outlasts the engine call that reports to it. Its
    // abort button is the one on the simulation page.
    TSimulObserver observer(Summary, ShowPower);
    observer.AbortButton = abortbutton;
    observer.SetStatus = [this](const QString& text) { StatusPanel[1]->setText(text); };
    SetRunning(true);
    // The set-up before the summary stops at an abort too.
    abortbutton->setVisible(true);
    engine::RunResult result;
    try {
        // Runs in the window's own thread; the observer is the link through which progress and
        // aborts pass meanwhile.
        result = engine::RunEngine(in, observer);
    } catch (const std::exception& e) {
        // An exception becomes a failed result with its text, so the lines that open the window
        // again are reached in this case as well.
        result.status = engine::RunStatus::Failed;
        result.message = e.what();
        forms::ErrorBox(forms::Text(e.what()));
    }
    SetRunning(false);
    abortbutton->setVisible(false);
    StatusPanel[1]->clear();
    // A run that wrote its current file wrote the currents of this structure.
    if (result.status == engine::RunStatus::Completed ||
        result.status == engine::RunStatus::Aborted)
        LastRun = RunCurrents{in.currentfile, Session.project.grids};
    // Called after a failed run too: LastRun is then unchanged, but the file may have been written
    // in part.
    if (CurrentsChanged)
        CurrentsChanged();
    return result;
}

// While a run processes events, nothing may start another or change the project.
void TMain::SetRunning(bool running) {
    // The flag stops handlers that can be reached in other ways, such as closing the window or a
    // button on a page; disabling the items shows the same to the user.
    running_ = running;
    file_->setEnabled(!running);
    startsimulation->setEnabled(!running);
    // The two items are found by name since no member holds them. The start by button, sweep and
    // batch are thus closed together.
    for (QAction* a : {findChild<QAction*>("Sweepparameter1"), findChild<QAction*>("Batchsimulation1")})
        if (a)
            a->setEnabled(!running);
}

void TMain::Settings1Click() {
    if (running_)
        return;
    SettingsDialog->ShowModal();
    // The project folder may have been changed in the dialog, and the batch window has its own
    // copy of it.
    BatchSimul->Folder = forms::Q(settings_.Projectfolder);
}

void TMain::Sweepparameter1Click() {
    if (!running_)
        SweepParam->ShowModal();
}

void TMain::Batchsimulation1Click() {
    if (!running_)
        BatchSimul->ShowModal();
}

void TMain::About1Click() {
    // Needs no test of the running flag, as it reads and changes nothing of the project.
    AboutBox->ShowModal();
}

void TMain::checkgeoClick() {
    CheckPageClick(quill::GridKind::Wire);
}

// The array order is the numbering of GridKind, as in GridButtons and models_.
QTableView* TMain::GridOf(quill::GridKind kind) const {
    QTableView* const grids[4] = {WireGrid, VoltGrid, CurrSourceGrid, ImpGrid};
    return grids[static_cast<int>(kind)];
}

void TMain::DeleteRowClick(quill::GridKind kind) {
    QTableView* grid = GridOf(kind);
    const QModelIndex at = grid->currentIndex();
    // Without a current cell there is no row to delete, as in a grid that was never clicked.
    if (running_ || !at.isValid())
        return;
    quill::InputGrids& g = Session.project.grids;
    const auto row = static_cast<std::size_t>(at.row());
    // Deleting a wire goes through a function that gets the four grids and not the wire grid
    // alone, so the other models are reloaded as well.
    if (kind == quill::GridKind::Wire) {
        quill::DeleteWireRow(g, row);
        for (CellGridModel* m : models_)
            m->Reload();
    } else {
        quill::DeleteRow(g.Grid(kind), kind, row);
        models_[static_cast<int>(kind)]->Reload();
    }
    // The cell stays chosen, so that the rows below can be deleted in turn.
    grid->setCurrentIndex(grid->model()->index(at.row(), at.column()));
    MarkModified();
}

void TMain::ClearGridClick(quill::GridKind kind) {
    if (running_)
        return;
    {
        // The wait cursor lasts for the inner block, which covers the clearing and the reloading.
        forms::BusyCursor busy;
        quill::InputGrids& g = Session.project.grids;
        if (kind == quill::GridKind::Wire) {
            // Clearing the wires clears the whole set of grids: sources and loads sit on wires and
            // mean nothing without them. The other kinds clear just their own grid.
            quill::ClearAll(g);
            for (CellGridModel* m : models_)
                m->Reload();
        } else {
            quill::ClearGrid(g.Grid(kind), kind);
            models_[static_cast<int>(kind)]->Reload();
        }
    }
    // A cleared grid is shown from its top again, and clearing the wires does this for all four.
    for (quill::GridKind k : {quill::GridKind::Wire, quill::GridKind::Volt,
                              quill::GridKind::CurrSource, quill::GridKind::Imp})
        if (k == kind || kind == quill::GridKind::Wire)
            GridOf(k)->scrollToTop();
    MarkModified();
}

void TMain::LoadGridClick(quill::GridKind kind) {
    if (running_)
        return;
    struct Dialog {
        Tr caption;
        const char* filter;
        const char* ext;
    };
    // Indexed by the kind: caption, filter and default extension for wire, voltage, current and
    // impedance files.
    const Dialog dialogs[4] = {
        {Tr("Open geometry file...", "Öppna geometrifil..."),
         "Geometry file (*.geo)|*.geo|All files (*.*)|*.*", "geo"},
        {Tr("Open voltage source excitation file...", "Öppna fil med spänningskällor..."),
         "Voltage sources (*.exc)|*.exc|All files (*.*)|*.*", "exc"},
        {Tr("Open current source excitation file...", "Öppna fil med strömkällor..."),
         "Current sources (*.cxc)|*.cxc|All files (*.*)|*.*", "cxc"},
        {Tr("Open impedance file...", "Öppna impedansfil..."),
         "Impedance file (*.imp)|*.imp|All files (*.*)|*.*", "imp"}};
    const Dialog& d = dialogs[static_cast<int>(kind)];
    const auto choice = forms::OpenFile({.caption = d.caption,
                                         .filter = d.filter,
                                         .folder = forms::Q(settings_.Projectfolder),
                                         .defaultExt = d.ext});
    if (!choice)
        return;
    quill::InputGrids& g = Session.project.grids;
    std::string error;
    const std::filesystem::path path = forms::S(choice->path());
    // Wires are added below the ones there (the grid turns to metres); the
    // sources and loads of a file replace their grid, a bad file changes nothing.
    const bool read = kind == quill::GridKind::Wire
                          ? quill::ReadGeometryFile(path, g, false, mark_, error)
                          : quill::LoadSourceFile(path, kind, g, mark_, error);
    {
        const QSignalBlocker block(Meters);
        (g.WireGridUnit == 1000  ? Millimeters
         : g.WireGridUnit == 100 ? Centimeters
                                 : Meters)
            ->setChecked(true);
    }
    models_[static_cast<int>(kind)]->Reload();
    MarkModified();
    if (!read)
        forms::MessageBox(QString(Tr("Error reading file", "Fel vid läsning av fil")) + "\n" +
                              forms::Q(error),
                          "Error!", forms::Icon::Warning);
}

void TMain::CheckPageClick(quill::GridKind kind) {
    // The messages of an earlier check are removed first and the project name is set, so the list
    // speaks of the present project.
    ShowError->Clear();
    ShowError->ProjectFile = Session.ProjectFile;
    quill::MessageList list;
    bool show = false;
    {
        // The geometry of a large structure takes a while.
        std::optional<forms::BusyCursor> busy;
        // The other kinds are checked without a wait cursor. The block ends before the list is
        // shown, so the list opens with the normal one.
        if (kind == quill::GridKind::Wire)
            busy.emplace();
        show = quill::CheckPage(kind, Session.project, list, Context());
    }
    ShowError->SetLines(list);
    if (show)
        ShowError->ShowList();
}

// The page after the last is the first: (11 + 1) % 12 is 0.
void TMain::FormMouseWheelDown() {
    ShowPage((ActivePage() + 1) % kPageCount);
}

// Adding eleven steps forward equals one step back and keeps the number positive: from page 0 it
// gives 11, where 0 - 1 would leave a negative remainder.
void TMain::FormMouseWheelUp() {
    ShowPage((ActivePage() + kPageCount - 1) % kPageCount);
}

namespace {
// A page's own scroll area while its page fits: no scrolling control.
bool IdlePageScroll(const QAbstractScrollArea& area) {
    // A maximum of 0 means that the whole page is in view. A page that has to scroll keeps the
    // wheel for itself, as a grid does.
    return area.objectName() == QLatin1String("ScreenScroll") &&
           area.verticalScrollBar()->maximum() == 0;
}
} // namespace

// A wheel turn that no control took for itself turns the pages. A grid or
// another scrolling control keeps its turns also at its ends, so scrolling
// through a grid never leaves the page.
void TMain::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Walks from the control under the pointer up to the window; a scrolling control on the way
    // ends the matter. The event was accepted before, so it does not travel on to a parent.
    for (QWidget* w = childAt(event->position().toPoint()); w && w != this; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && !IdlePageScroll(*area))
            return;
    // One page a notch (120 eighths of a degree); fine-grained wheels add up.
    wheelRest_ += event->angleDelta().y();
    for (; wheelRest_ <= -120; wheelRest_ += 120)
        FormMouseWheelDown();
    for (; wheelRest_ >= 120; wheelRest_ -= 120)
        FormMouseWheelUp();
}

void TMain::Solutionmethod1Click() {
    if (running_)
        return;
    // Made at the first call and then kept, so later calls reuse the same dialog.
    if (!SelectSolution)
        SelectSolution = new TSelectSolution(this);
    SelectSolution->Choose(settings_.UseLU, settings_.CGTolerance);
}

// The first activation, run once. Without a calling program it does nothing more; with one it
// opens the given project, checks it, runs it and may end the program with an exit code.
void TMain::FormActivate() {
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (!Caller.caller)
        return;
    // The code stands at failure until a run has completed, so each early way out leaves a failure
    // behind.
    CallerExitCode = 1;
    if (Caller.minimized)
        showMinimized();
    else
        showNormal();
    Session.Modified = false; // nothing was typed yet: no question
    // Begins from an empty project, so that nothing of the start-up state is mixed with the
    // caller's project.
    Session.New();
    LoadControls();
    // An empty name counts as a failure and is not tried. The row count given by the caller is
    // passed to the wire model next, with a negative count taken as 0.
    bool ok = !Caller.project.empty() && Session.Open(Caller.project);
    models_[0]->CallerRows = std::max(Caller.wireCount, 0);
    LoadControls();
    // Checked only when the file was read, as the checks of an empty project would hide the real
    // problem.
    if (ok) {
        quill::MessageList list;
        ok = quill::ValidateProject(Session.project, list, Context());
        ShowError->SetLines(list);
    }
    if (!ok) {
        // What went wrong stays on the screen for the user; the program goes on.
        // A negative wire count asks for the structure itself.
        showNormal();
        if (Caller.wireCount < 0) {
            quill::TView3D* view = quill::AttachStructureView(*this);
            view->show();
            view->raise();
        } else {
            // Lists the messages of the geometry check, the usual place of an error in a structure
            // written by another program.
            checkgeoClick();
        }
        return;
    }
    // A copy, so the changes for this one run do not reach the user's stored settings. The summary
    // is left out when the caller wants the window minimized.
    quill::SolverSettings runSettings = settings_;
    runSettings.Showsummary = !Caller.minimized;
    runSettings.Showtime = false;
    const engine::RunResult result = RunProject(runSettings);
    // Only a completed run gives 0; an aborted one counts as a failure for the caller.
    CallerExitCode = result.status == engine::RunStatus::Completed ? 0 : 1;
    // Ends the event loop with the code, when the caller asked for it; otherwise the window stays
    // and the code is kept in its member.
    if (Caller.closeApp)
        QCoreApplication::exit(*CallerExitCode);
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FirstActivation || shown_)
        return;
    // Later show events, for instance after the window was minimized, must not start this again;
    // shown_ covers the time until FormActivate clears its own flag.
    shown_ = true;
    if (settings_.Showtoolbox) {
        ToolBox->SetPage(ActivePage());
        ToolBox->show();
    }
    // A timer of 0 ms lets the window finish showing first. A long run started inside the show
    // event would hold it up.
    QTimer::singleShot(0, this, &TMain::FormActivate);
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    // A double click on a V(f)/Z(f) file cell opens the file menu, not the editor.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (auto [grid, kind, column] : {std::tuple{VoltGrid, quill::GridKind::Volt, 4},
                                          std::tuple{ImpGrid, quill::GridKind::Imp, 5}})
            if (grid && watched == grid->viewport()) {
                // The position is in the viewport's coordinates, as indexAt expects, because the
                // filter sits on the viewport and not on the view.
                const QModelIndex at = grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (!at.isValid() || at.column() != column)
                    break;
                // popup returns at once while the menu is still open, so the menu belongs to the
                // window and not to this method. Returning true keeps the double click from
                // opening the cell's editor.
                FileMenuFor(kind, at.row())->popup(QCursor::pos());
                return true;
            }
    // The fit runs before the event goes on. Grids are tested for null because a viewport can
    // change its size while later pages are still being built.
    if (event->type() == QEvent::Resize)
        for (QTableView* grid : {WireGrid, VoltGrid, CurrSourceGrid, ImpGrid, ResultGrid[0], ResultGrid[1],
                                 ResultGrid[2]})
            if (grid && watched == grid->viewport())
                FitColumns(grid);
    return QMainWindow::eventFilter(watched, event);
}

void TMain::FormResize() {
    for (QTableView* grid : {WireGrid, VoltGrid, CurrSourceGrid, ImpGrid, ResultGrid[0], ResultGrid[1],
                             ResultGrid[2]})
        if (grid)
            FitColumns(grid);
}

// Shares a grid's width among its columns. Each column passes its present width and the least it
// needs; FillColumnWidths decides, and the result is written back.
void TMain::FitColumns(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    const int n = header->count();
    // A grid without columns, or one that has no width yet, is left alone; it is fitted when its
    // viewport gets a size.
    if (n == 0 || grid->viewport()->width() <= 0)
        return;
    // The cast below is needed because the table view makes sizeHintForColumn protected while its
    // base class has it public.
    std::vector<int> widths, minimum;
    for (int j = 0; j < n; ++j) {
        widths.push_back(header->sectionSize(j));
        // A column keeps room for its title and for what its cells hold.
        minimum.push_back(std::max(header->sectionSizeHint(j),
                                    static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(j)));
    }
    const quill::ColumnFill fill = grid == WireGrid ? quill::kWireGridFill : quill::kOtherGridFill;
    // The rule's margin stands for what lies beside the columns; here that is
    // outside the viewport already.
    const std::vector<int> fitted =
        quill::FillColumnWidths(widths, grid->viewport()->width() + fill.margin, fill, minimum);
    // Columns that already have their width are skipped, which spares the header needless signals
    // and repaints.
    for (int j = 0; j < n; ++j)
        if (fitted[static_cast<std::size_t>(j)] != widths[static_cast<std::size_t>(j)])
            header->resizeSection(j, fitted[static_cast<std::size_t>(j)]);
}

void TMain::closeEvent(QCloseEvent* event) {
    // A run in progress refuses the close outright. Otherwise the session asks about unsaved
    // changes, and a cancel keeps the window open.
    if (running_ || !Session.MayDiscard()) {
        event->ignore();
        return;
    }
    // From here on the close is certain, so the states of the plot windows are stored. A window
    // that was never opened does not exist and its stored state stays as it is.
    if (VisaGraf)
        SolverPlotWindowClose(*VisaGraf);
    StoreViewsStayOnTop();
    if (VisaPolar) {
        VisaPolar->close();
        VisaPolar->WriteStayOnTop();
    }
    if (Plot2D)
        Plot2D->WriteStayOnTop();
    event->accept();
}

// Adds up what the wire grid needs to show its columns in full: row header, columns, two frames
// and a scroll bar.
int TMain::WidthShowingWireGrid() {
    const int columns =
        WireGrid->verticalHeader()->sizeHint().width() + WireGrid->horizontalHeader()->length() +
        2 * WireGrid->frameWidth() +
        WireGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, WireGrid);
    const int before = WireGrid->minimumWidth();
    // The minimum is raised for a moment so that the layout itself works out the bar and margins
    // around the grid, and is then put back, leaving the window free to be made narrower.
    WireGrid->setMinimumWidth(columns);
    const int width = sizeHint().width();
    WireGrid->setMinimumWidth(before);
    return width;
}

void RestoreMainBounds(sys::Registry& store, TMain& window) {
    constexpr std::string_view key = "Startup";
    // Remembered before the defaults are written, as writing them creates the section and would
    // make this start look like a later one.
    const bool firstStart = !store.SectionExists(key);
    if (firstStart) {
        store.WriteInteger(key, "Left", 275);
        store.WriteInteger(key, "Top", 155);
        store.WriteInteger(key, "Width", 725);
        store.WriteInteger(key, "Height", 519);
    }
    QRect r(store.ReadInteger(key, "Left", 275), store.ReadInteger(key, "Top", 155),
            store.ReadInteger(key, "Width", 725), store.ReadInteger(key, "Height", 519));
    // Stored sizes that are too small are raised to the layout's minimum and to 725 by 519.
    r.setSize(r.size().expandedTo(window.minimumSizeHint()).expandedTo(QSize(725, 519)));
    // The first start opens in the middle of the screen, as wide as the wire
    // grid's columns need where the screen has room.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); firstStart && screen) {
        const QRect area = screen->availableGeometry();
        r.setWidth(std::max(r.width(), window.WidthShowingWireGrid()));
        // Cut to the screen after the widening and before the centring, so the window does not
        // reach past the edges.
        r.setSize(r.size().boundedTo(area.size()));
        r.moveCenter(area.center());
    }
    // A stored place may lie on a screen that is no longer connected. Touching any screen is
    // enough to keep it.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(r);
    if (!visible)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // A window that would be out of sight is cut to the primary screen and put in its top
            // left corner, where its title bar can be reached.
            r.setSize(r.size().boundedTo(area.size()));
            r.moveTopLeft(area.topLeft());
        }
    window.resize(r.size());
    window.move(r.topLeft());
}

void StoreMainBounds(sys::Registry& store, const QWidget& window) {
    constexpr std::string_view key = "Startup";
    // The position is taken with the frame and the size without it, which is what move and resize
    // expect; using geometry for both would shift the window by its frame at each start.
    const QRect r = window.geometry();
    store.WriteInteger(key, "Left", window.x());
    store.WriteInteger(key, "Top", window.y());
    store.WriteInteger(key, "Width", r.width());
    store.WriteInteger(key, "Height", r.height());
}

// Gives the full path of the file named in a grid row, or an empty text when the cell is blank.
// The file is in column 4 of the voltage grid and column 5 of the impedance grid, the same columns
// that eventFilter tests.
std::string TMain::FrequencyFileOf(quill::GridKind kind, int row) const {
    const int column = kind == quill::GridKind::Volt ? 4 : 5;
    const std::string cell(
        quill::CellOf(Session.project.grids.Grid(kind), static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
    const std::filesystem::path name = forms::S(forms::Q(cell).trimmed());
    // An absolute name is used as it is. A relative one is joined to the project's folder: "z.dat"
    // in a project under "work" becomes "work/z.dat".
    if (name.empty() || name.is_absolute())
        return name.string();
    return (std::filesystem::path(Context().projectFolder) / name).string();
}

QMenu* TMain::FileMenuFor(quill::GridKind kind, int row) {
    // A reference to the stored pointer, so deleting and replacing the menu updates the member.
    // The old menu is deleted at the next call and not after use, because popup does not wait for
    // the choice.
    QMenu*& menu = fileMenus_[kind == quill::GridKind::Volt ? 0 : 1];
    delete menu;
    menu = new QMenu(this);
    menu->setObjectName(kind == quill::GridKind::Volt ? "VoltGridPopup" : "ImpGridPopup");
    // Browsing is possible on a blank cell; analyzing and plotting need a file name and are
    // disabled without one.
    const bool named = !FrequencyFileOf(kind, row).empty();
    menu->addAction(Tr("Browse...", "Bläddra..."), this, [this, kind, row] { BrowseFrequencyFile(kind, row); });
    menu->addAction(Tr("Analyze file...", "Analysera fil..."), this, [this, kind, row] {
        AnalyzeFrequencyFile(kind, row);
    })->setEnabled(named);
    menu->addAction(Tr("Plot file...", "Rita fil..."), this, [this, kind, row] {
        PlotFrequencyFile(kind, row);
    })->setEnabled(named);
    return menu;
}

void TMain::BrowseFrequencyFile(quill::GridKind kind, int row) {
    const auto choice = forms::OpenFile({.caption = Tr("Open file...", "Öppna fil..."),
                                         .filter = "Data file (*.dat)|*.dat|Text file (*.txt)|*.txt|All files (*.*)|*.*",
                                         .folder = forms::Q(settings_.Projectfolder),
                                         .defaultExt = "dat"});
    if (!choice)
        return;
    const int column = kind == quill::GridKind::Volt ? 4 : 5;
    CellGridModel* model = models_[static_cast<int>(kind)];
    // The path goes in through the model like a typed value, so the view is told of the change and
    // the column can widen for it.
    model->setData(model->index(row, column), choice->path(), Qt::EditRole);
    MarkModified();
}

void TMain::AnalyzeFrequencyFile(quill::GridKind kind, int row) {
    ShowError->Clear();
    // The analysis returns its findings as messages, which the error window lists even when none
    // of them is an error.
    ShowError->SetLines(quill::AnalyzeFrequencyFile(FrequencyFileOf(kind, row)));
    ShowError->ShowList();
}

void TMain::PlotSparameters1Click() {
    // The window is made once; its file name is set at each call, as the name on the simulation
    // page may have changed since.
    if (!PlotSparam)
        PlotSparam = new TPlotSparam([this]() -> TVisaGraf& { return SolverPlot(); }, this);
    PlotSparam->FileName = forms::S(sparfile->text());
    PlotSparam->Prepare();
    PlotSparam->show();
}

// Makes the plot window at the first request and returns the same one afterwards. The start step
// runs once, when it is made; closeEvent calls its counterpart.
TVisaGraf& TMain::SolverPlot() {
    if (!VisaGraf) {
        VisaGraf = new TVisaGraf(this);
        SolverPlotWindowStart(*VisaGraf);
    }
    return *VisaGraf;
}

TVisaPolar& TMain::SolverPolar() {
    if (!VisaPolar) {
        VisaPolar = new TVisaPolar(this);
        // The stored choice to stay on top is read when the window is made, and closeEvent writes
        // it back.
        VisaPolar->ReadStayOnTop();
    }
    return *VisaPolar;
}

TPlot2D& TMain::SolverMap() {
    if (!Plot2D) {
        Plot2D = new TPlot2D(this);
        Plot2D->ReadStayOnTop();
    }
    return *Plot2D;
}

void TMain::PlotFrequencyFile(quill::GridKind kind, int row) {
    const std::string file = FrequencyFileOf(kind, row);
    // A file that cannot be read as a frequency table ends the command before a plot window is
    // made or brought up.
    if (!quill::ReadFrequencyFileRange(file).valid)
        return;
    SolverPlot();
    // A plot window left open keeps its curves; a closed one starts empty.
    if (!VisaGraf->isVisible())
        VisaGraf->Chart1->RemoveAllSeries();
    const QString base = forms::Q(quill::CurveBaseName(file));
    VisaGraf->AddCurveFromFile(1, 2, forms::Q(file));
    // The title is set right after each curve is added, while that curve is the last series; after
    // the second one the index would point elsewhere.
    VisaGraf->Chart1->SeriesAt(VisaGraf->Chart1->SeriesCount() - 1)->title = "Re-part(" + base + ")";
    VisaGraf->AddCurveFromFile(1, 3, forms::Q(file));
    VisaGraf->Chart1->SeriesAt(VisaGraf->Chart1->SeriesCount() - 1)->title = "Im-part(" + base + ")";
    VisaGraf->Chart1->BottomAxis().title = "Frequency (Hz)";
    VisaGraf->Chart1->LeftAxis().title.clear();
    VisaGraf->show();
    // Scaled after both curves are in and the window is shown, so the axes cover the two of them.
    VisaGraf->AutoScale();
}

void TMain::FreqFromFilesBtnClick() {
    quill::FrequencySpan span;
    {
        // The inner block gives the cursor back before a message can open.
        forms::BusyCursor busy;
        span = quill::FrequenciesFromFiles(Session.project.grids, Context().projectFolder);
    }
    if (!span.ok) {
        forms::MessageBox(forms::Text(span.message), "Error!", forms::Icon::Information);
        return;
    }
    // The option texts use the user's decimal mark, as typed numbers do; the count is a whole
    // number and needs none.
    const std::pair<const char*, std::string> values[] = {{"startfreq", quill::CellText(span.startMHz, mark_)},
                                                          {"stopfreq", quill::CellText(span.stopMHz, mark_)},
                                                          {"nofreq", std::to_string(span.count)}};
    for (const auto& [name, text] : values)
        for (const quill::NumericField& f : quill::NumericFields())
            if (std::string(f.name) == name) {
                // Both the option and the field are set, as setText does not emit the signal that
                // copies a typed text into the project.
                Session.project.options.*f.text = text;
                Field(name)->setText(forms::Q(text));
            }
    MarkModified();
}

// Reads whether each of the five view windows stays on top. If one value is missing or is no
// number, the five are set to false and stored so, which gives the next start a readable set.
std::array<bool, 5> RestoreStayOnTop(sys::Registry& store) {
    constexpr std::string_view key = "Startup";
    const char* names[5] = {"View3DStayOnTop", "VisaGrafStayOnTop", "VisaPolarStayOnTop", "Pattern3DStayOnTop",
                            "Plot2DStayOnTop"};
    std::array<bool, 5> on{};
    bool readable = true;
    for (std::size_t k = 0; k < on.size(); ++k) {
        // A text that is no number reads as -1 one way and -2 the other.
        const int a = store.ReadInteger(key, names[k], -1), b = store.ReadInteger(key, names[k], -2);
        // A stored 1 reads as 1 both times and means on, a stored 0 means off. A missing value
        // gives -1 and -2; the two differ, so the set counts as unreadable.
        readable = readable && a == b;
        on[k] = a == b && a != 0;
    }
    if (!readable) {
        for (const char* name : names)
            store.WriteBool(key, name, false);
        on.fill(false);
    }
    return on;
}
