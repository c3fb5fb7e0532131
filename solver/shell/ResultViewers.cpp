/*
 * Loads current, far-field, near-field and S-parameter results, lists rows in grids and draws
 * curves or maps. A page load runs through the modal progress form, which reads on a second
 * thread; on success it replaces the page's data and frequency list. The list handlers then pick a
 * block and hand its rows to the grid. The plot handlers work on that page state: they check the
 * amount of data, run a prebuilt choice dialog and pass the resulting curve or map to a window got
 * from a callback. The S-parameter form stands apart and rereads its file for each plot.
 */
#include "solver/shell/ResultViewers.h"

#include "solver/shell/ResultRowsModel.h"

#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "results/forms/VisaGraf.h"
#include "solver/shell/Plot2D.h"
#include "solver/shell/VisaPolar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <QFontMetrics>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <malloc.h>
#include <memory>

using forms::Tr;
using solres::CurrentPart;
using solres::ResultKind;

namespace {

// An empty message shows no box, so a caller may pass on a text that turned out empty.
void Warn(const std::string& message) {
    if (!message.empty())
        forms::MessageBox(message, "Error", forms::Icon::Warning);
}

// Gives the text a list shows for a value. The lists keep the double itself as item data beside it
// and the plot handlers read that back, so the text's format has no bearing on which cut is looked
// up.
QString Num(double v) {
    return QString::fromStdString(solres::ListText(v));
}

} // namespace

// --- TReadProgress ---

TReadProgress::TReadProgress(QWidget* parent) : Form(parent) {
    setObjectName("ReadProgress");
    SetCaption("Reading...");
    // Run pumps events while the load is under way. Modality keeps the user's clicks off the other
    // windows meanwhile, so a second load or a plot cannot be started in the middle of the first.
    setWindowModality(Qt::ApplicationModal);
    ProgressBar1 = forms::Make<QProgressBar>(this, "ProgressBar1");
    // A fixed scale of thousandths: the byte counts are 64 bits wide and would not fit the bar's
    // int range, so Run scales them to this.
    ProgressBar1->setRange(0, 1000);
    AbortBtn = forms::Make<QPushButton>(this, "AbortBtn", Tr("Abort", "Avbryt"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(ProgressBar1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(AbortBtn);
    v->addLayout(row);
    // The click just sets the flag. Run picks it up on its next turn and passes it to the reading
    // thread.
    connect(AbortBtn, &QPushButton::clicked, this, [this] { Aborted = true; });
}

// Blocks its caller until the load has ended, while the window stays alive. The load function runs
// on the other thread, so whatever it captures must be left alone by the window thread until Run
// returns.
solres::LoadOutcome TReadProgress::Run(const std::function<solres::LoadOutcome(
                                          const solres::Progress& progress)>& load) {
    // The load reads on a thread of its own; the window thread only moves
    // the bar and passes "Abort" on, every 20 ms, so it answers all the while.
    std::atomic<std::uint64_t> done{0}, total{0};
    // Aborted belongs to the window thread; this is the atomic copy that the reader looks at.
    std::atomic<bool> stop{false};
    // The form is used again for later loads: without the reset, an earlier abort would stop the
    // next one at its first progress report.
    Aborted = false;
    ProgressBar1->setValue(0);
    show();
    // A thread joined, not a future's: the data is made in the heap the C
    // library gives that thread, and only a thread that has ended gives its
    // heap to the next load. A load started before the last one's thread had
    // ended took a heap of its own, each keeping the free end of its largest
    // load (tens of megabytes a reload).
    std::promise<solres::LoadOutcome> result;
    // Carries the outcome across, and its ready state is what ends the loop below.
    std::future<solres::LoadOutcome> reading = result.get_future();
    // The reader works on this call's locals by reference, so the join further down has to come
    // before the return.
    std::thread reader([&] {
        // An exception that left the thread's function would end the program. Both handlers also
        // set a value, because the loop below waits for one and would otherwise go on for good.
        try {
            result.set_value(load([&](std::uint64_t d, std::uint64_t t) {
                done = d;
                total = t;
                // The answer tells the load whether to go on: true until the window thread has
                // passed on an abort.
                return !stop;
            }));
        } catch (const std::exception& e) {
            result.set_value(solres::LoadOutcome{solres::LoadStatus::Unreadable, e.what()});
        } catch (...) {
            result.set_value(solres::LoadOutcome{solres::LoadStatus::Unreadable, "read error"});
        }
    });
    // The body runs at least once, so the form gets its events even when the load is done at once.
    // The wait in the condition sets the pace and returns early when the result is there.
    do {
        QCoreApplication::processEvents();
        stop = Aborted;
        // Copies, so that the total tested against zero is the one divided by. Until the first
        // report it is 0 and the bar stays at 0; later, 3,000,000 of 12,000,000 gives 1000 * 0.25
        // = 250.
        const std::uint64_t d = done, t = total;
        ProgressBar1->setValue(t ? static_cast<int>(1000.0 * double(d) / double(t)) : 0);
    } while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    // The future is ready as soon as the value is set, which is before the thread has ended; the
    // join waits for the rest.
    reader.join();
    const solres::LoadOutcome outcome = reading.get();
    hide();
    // An "Abort" that came too late to stop the reading does not throw away a complete load.
    // Another outcome after "Abort" is reported as Aborted with no detail, so that Load stays
    // silent instead of showing a read error.
    return Aborted && outcome.status != solres::LoadStatus::Loaded
               ? solres::LoadOutcome{solres::LoadStatus::Aborted, {}}
               : outcome;
}

// --- TChoiceDialog ---

TChoiceDialog::TChoiceDialog(const char* name, const forms::Text& caption, QWidget* parent)
    : Form(parent) {
    setObjectName(name);
    SetCaption(caption);
    // The Add methods append to this column, so the order of the calls is the order on screen.
    body_ = new QVBoxLayout(this);
}

// The name serves twice: as the widget's name and as the key in Lists, by which the click handlers
// and the enabling rules reach the list.
QComboBox* TChoiceDialog::AddList(const char* name, const forms::Text& label) {
    auto* row = new QHBoxLayout;
    auto* list = forms::Make<QComboBox>(this, name);
    auto* caption = new QLabel(label.q(), this);
    caption->setBuddy(list);
    row->addWidget(caption);
    row->addWidget(list, 1);
    body_->addLayout(row);
    Lists[name] = list;
    return list;
}

// Adds a titled box of radio buttons with ids 0, 1, 2 and so on in the order given. Callers cast
// these ids to enums or use them as table indices, so reordering the buttons changes what is
// plotted. The group is returned without an object name; a caller that wants findChild to find it
// has to set one. The button list must not be empty, since button 0 is checked below.
QButtonGroup*
TChoiceDialog::AddRadios(const forms::Text& title,
                         const std::vector<std::pair<const char*, forms::Text>>& buttons) {
    auto* box = new QGroupBox(title.q(), this);
    auto* v = new QVBoxLayout(box);
    // The group is a child of the box, and so are its buttons, which lets plotifClick reach the
    // box through a button's parent.
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const auto& [name, text] : buttons) {
        auto* b = forms::Make<QRadioButton>(box, name, text.q());
        group->addButton(b, id++);
        v->addWidget(b);
    }
    // With one button checked from the start, checkedId is a usable index before the user has
    // touched the group.
    group->button(0)->setChecked(true);
    body_->addWidget(box);
    return group;
}

QCheckBox* TChoiceDialog::AddCheck(const char* name, const forms::Text& text) {
    auto* c = forms::Make<QCheckBox>(this, name, text.q());
    body_->addWidget(c);
    return c;
}

// Adds the OK and Cancel row at the bottom, so it has to be called after the last Add.
void TChoiceDialog::Finish() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto buttons = forms::AddDialogButtons(*this, row, forms::OkButton | forms::CancelButton);
    body_->addLayout(row);
    // OK runs the check first; a refusal keeps the dialog open.
    forms::SetButtonResult(buttons.Ok, forms::mrNone);
    // AcceptCheck is looked up at the click, not here, so it may be assigned after Finish, as
    // PlotNearSelection does. With none set, OK accepts at once.
    connect(buttons.Ok, &QPushButton::clicked, this, [this] {
        if (!AcceptCheck || AcceptCheck())
            SetModalResult(forms::mrOk);
    });
}

// Gives -1 when no button is checked, as QButtonGroup does.
int TChoiceDialog::Checked(const QButtonGroup* group) {
    return group->checkedId();
}

// --- TResultViewers ---

TChoiceDialog* MakeResultDialog(std::string_view name, QWidget* parent) {
    // Builds one of six dialogs by name, and gives nullptr for a name it does not know. The object
    // names and the order of the buttons are a contract with the click handlers, which find the
    // groups by name and turn the checked ids into quantities, axes and planes.
    const std::string n(name);
    if (n == "PlotSelection") {
        auto* d = new TChoiceDialog("PlotSelection", "Plot selection", parent);
        d->AddList("plotid", "Basis fcn. id.");
        d->AddCheck("plotimpedance", "Plot 1/current, i.e. in Ohm");
        // plotcurrentClick casts these ids, 0 to 4, straight to solres::CurrentX, so their order
        // has to follow that enum.
        d->AddRadios("X-axis", {{"basid", "Bas. fcn. id."},
                                {"nobas", "0 .. no. of bas. fcns."},
                                {"xm", "x [m]"},
                                {"ym", "y [m]"},
                                {"zm", "z [m]"}})
            ->setObjectName("groupxaxis");
        // The ids index the handlers' tables of Abs, Arg, Re and Im in this order.
        auto* y = d->AddRadios("Y-axis", {{"abs", "abs [A]"},
                                          {"arg", "arg [deg]"},
                                          {"rep", "re-part [A]"},
                                          {"imp", "im-part [A]"}});
        y->setObjectName("groupyaxis");
        d->Finish();
        // 1/current is in ohms: the choices say so while it is ticked.
        QObject::connect(
            d->findChild<QCheckBox*>("plotimpedance"), &QCheckBox::toggled, d, [y](bool ohm) {
                // The phase has no head here and is left out of the loop, as its unit stays
                // degrees. Ticking the box turns "abs [A]" into "abs [Ohm]". plotifClick uses the
                // checked button's text as the title of the left axis, so the label reaches the
                // chart too.
                const char* heads[] = {"abs", nullptr, "re-part", "im-part"};
                for (int id : {0, 2, 3})
                    y->button(id)->setText(QString("%1 [%2]").arg(heads[id], ohm ? "Ohm" : "A"));
            });
        return d;
    }
    // Shared by both far-field dialogs. The id is cast to solres::FarQuantity, so the order has to
    // follow that enum; ids 1 and 3, the two phases, are also named in the rule for polar plots
    // below.
    const std::vector<std::pair<const char*, forms::Text>> farQuantities = {
        {"ethetaabs", "abs(Etheta) [V]"}, {"ethetaarg", "arg(Etheta) [deg]"},
        {"ephiabs", "abs(Ephi) [V]"},     {"ephiarg", "arg(Ephi) [deg]"},
        {"gaindb", "gain [dBi]"},         {"rcsdb", "RCS [dB]"},
        {"etotabs", "abs(Etot) [V]"}};
    if (n == "PlotRadSelection") {
        auto* d = new TChoiceDialog("PlotRadSelection", "Plot selection", parent);
        auto* x = d->AddRadios("X-axis", {{"theta", "Theta [deg]"}, {"phi", "Phi [deg]"}});
        x->setObjectName("groupxaxis");
        auto* y = d->AddRadios("Y-axis", farQuantities);
        y->setObjectName("groupyaxis");
        // Every quantity but the two phases may be drawn polar.
        QCheckBox* polar = d->AddCheck("plotpolar", "Plot as polar plot");
        // idToggled reports the button that goes off as well as the one that goes on; the one now
        // checked decides. Greying the box does not clear its tick, which is why plotfarfieldClick
        // tests both.
        QObject::connect(y, &QButtonGroup::idToggled, d, [polar](int id, bool on) {
            if (on)
                polar->setEnabled(id != 1 && id != 3);
        });
        d->AddList("combophi", "Phi cut:");
        d->AddList("combotheta", "Theta cut:");
        d->Finish();
        // Only the cut list of the chosen axis is offered.
        const auto showCut = [d, x] {
            // A curve along theta (id 0) needs a fixed phi, and one along phi (id 1) a fixed
            // theta.
            d->Lists["combophi"]->setEnabled(x->checkedId() == 0);
            d->Lists["combotheta"]->setEnabled(x->checkedId() == 1);
        };
        QObject::connect(x, &QButtonGroup::idToggled, d, showCut);
        // Button 0 was checked before the signal was connected, so the first state has to be set
        // by hand.
        showCut();
        return d;
    }
    if (n == "PlotRadFreqSelection") {
        auto* d = new TChoiceDialog("PlotRadFreqSelection", "Plot selection", parent);
        // With frequency on the x-axis both angles are fixed, so both lists stay enabled.
        d->AddList("combotheta", "Theta");
        d->AddList("combophi", "Phi");
        d->AddRadios("Y-axis", farQuantities)->setObjectName("groupyaxis");
        d->Finish();
        return d;
    }
    // The three groups that the near-field dialogs have in common. NearChoice reads them back by
    // these group names, with id 1 of the first group meaning the magnetic field.
    const auto nearChoices = [](TChoiceDialog* d) {
        d->AddRadios("Field", {{"efield", "E-field"}, {"hfield", "H-field"}})
            ->setObjectName("groupfield");
        d->AddRadios("Component",
                     {{"xcomp", "x-comp."}, {"ycomp", "y-comp."}, {"zcomp", "z-comp."}})
            ->setObjectName("groupcomp");
        d->AddRadios(
             "Part",
             {{"abs", "abs"}, {"arg", "arg [deg.]"}, {"repart", "re-part"}, {"impart", "im-part"}})
            ->setObjectName("grouppart");
    };
    if (n == "PlotNearFreqSelection") {
        auto* d =
            new TChoiceDialog("PlotNearFreqSelection", "Selection for near-field plot", parent);
        d->AddList("combox", "x-coord.");
        d->AddList("comboy", "y-coord.");
        d->AddList("comboz", "z-coord.");
        nearChoices(d);
        d->Finish();
        return d;
    }
    if (n == "PlotNearSelection2D") {
        auto* d =
            new TChoiceDialog("PlotNearSelection2D", "Selection for near-field 2D-plot", parent);
        // The ids 0, 1, 2 for xy, xz, yz are also the indices of the planes array in
        // plotnear2dClick.
        auto* plane = d->AddRadios("Plot as a fcn. of:",
                                   {{"xyfunc", "xy"}, {"xzfunc", "xz"}, {"yzfunc", "yz"}});
        plane->setObjectName("groupplane");
        d->AddList("combox", "x-coord.");
        d->AddList("comboy", "y-coord.");
        d->AddList("comboz", "z-coord.");
        nearChoices(d);
        d->Finish();
        // The cut's axis alone is chosen: z for xy, y for xz, x for yz.
        const auto enableCut = [d, plane] {
            const char* names[] = {"combox", "comboy", "comboz"};
            // The ids run against the axis numbers: xy gives 2 - 0 = 2 and so comboz, xz gives 2 -
            // 1 = 1 and so comboy, yz gives 2 - 2 = 0 and so combox.
            for (int a = 0; a < 3; ++a)
                d->Lists[names[a]]->setEnabled(a == 2 - plane->checkedId());
        };
        QObject::connect(plane, &QButtonGroup::idToggled, d, enableCut);
        // Sets the first state, as button 0 was checked before the connection was made.
        enableCut();
        return d;
    }
    if (n != "PlotNearSelection")
        return nullptr;
    auto* d = new TChoiceDialog("PlotNearSelection", "Selection for near-field plot", parent);
    // The ids are axis numbers, 0 for x to 2 for z; they index the coordinate lists and go on to
    // NearAlongLine as they are.
    auto* running =
        d->AddRadios("Plot as a fcn. of:", {{"xfunc", "x"}, {"yfunc", "y"}, {"zfunc", "z"}});
    running->setObjectName("grouprunning");
    d->AddList("combox", "x-coord.");
    d->AddList("comboy", "y-coord.");
    d->AddList("comboz", "z-coord.");
    nearChoices(d);
    d->Finish();
    // The running axis' list is off; the other two fix the line.
    const auto enableFixed = [d, running] {
        const char* names[] = {"combox", "comboy", "comboz"};
        for (int a = 0; a < 3; ++a)
            d->Lists[names[a]]->setEnabled(a != running->checkedId());
    };
    QObject::connect(running, &QButtonGroup::idToggled, d, enableFixed);
    enableFixed();
    d->AcceptCheck = [d, running] {
        const char* names[] = {"combox", "comboy", "comboz"};
        // The running axis' list is greyed out but still filled, so its count is the number of
        // coordinates along that axis. Two are refused, three pass.
        if (d->Lists[names[running->checkedId()]]->count() < 3) {
            Warn("Too few points to plot");
            return false;
        }
        return true;
    };
    return d;
}

// Binds to widgets that already stand under root, looked up by object name, then builds the
// dialogs once and connects the handlers. The name arrays run in step: index 0 is currents, 1 far
// field, 2 near field, and the handlers use the same numbers with pages_. The plot window is a
// callback that is first called when a curve is drawn.
TResultViewers::TResultViewers(QWidget* root, std::function<TVisaGraf&()> plotWindow)
    : QObject(root), root_(root), plotWindow_(std::move(plotWindow)) {
    const char* edits[] = {"rescurrentfile", "resfarfieldfile", "resnearfieldfile"};
    const char* groups[] = {"groupcurrselection", "groupfarfieldselection", "groupnearselection"};
    const char* grids[] = {"currentgrid", "farfieldgrid", "neargrid"};
    const char* freqs[] = {"combocurrfreq", "combofarfieldfreq", "combonearfreq"};
    const ResultKind kinds[] = {ResultKind::Current, ResultKind::FarField, ResultKind::NearField};
    for (std::size_t k = 0; k < 3; ++k) {
        Page& p = pages_[k];
        p.kind = kinds[k];
        p.edit = root->findChild<QLineEdit*>(edits[k]);
        p.group = root->findChild<QWidget*>(groups[k]);
        p.grid = root->findChild<QTableView*>(grids[k]);
        p.freq = root->findChild<QComboBox*>(freqs[k]);
    }
    wires_ = root->findChild<QComboBox*>("combowireid");
    listE_ = root->findChild<QRadioButton*>("listefield");
    // Checked before its signal is connected further down, so listnearClick does not run while the
    // viewer is still being built.
    if (listE_)
        listE_->setChecked(true);

    ReadProgress = new TReadProgress(root);

    PlotSelection = MakeResultDialog("PlotSelection", root);
    PlotRadSelection = MakeResultDialog("PlotRadSelection", root);
    PlotRadFreqSelection = MakeResultDialog("PlotRadFreqSelection", root);
    PlotNearFreqSelection = MakeResultDialog("PlotNearFreqSelection", root);
    PlotNearSelection = MakeResultDialog("PlotNearSelection", root);
    PlotNearSelection2D = MakeResultDialog("PlotNearSelection2D", root);

    // Switches a button on, clears its tooltip and connects it. A name that is not found under
    // root is passed over.
    const auto click = [root, this](const char* name, void (TResultViewers::*handler)()) {
        if (auto* b = root->findChild<QPushButton*>(name)) {
            b->setEnabled(true);
            b->setToolTip({});
            connect(b, &QPushButton::clicked, this, handler);
        }
    };
    click("loadcurrentfile", &TResultViewers::loadcurrentfileClick);
    click("plotcurrent", &TResultViewers::plotcurrentClick);
    click("plotif", &TResultViewers::plotifClick);
    click("loadfarfieldfile", &TResultViewers::loadfarfieldfileClick);
    click("plotfarfield", &TResultViewers::plotfarfieldClick);
    click("plotfarfieldoff", &TResultViewers::plotfarfieldoffClick);
    click("loadresnearfield", &TResultViewers::loadresnearfieldClick);
    click("plotnearoffreq", &TResultViewers::plotnearoffreqClick);
    click("plotnearofx", &TResultViewers::plotnearofxClick);
    click("plotnear2d", &TResultViewers::plotnear2dClick);
    // A new choice in one of these lists fills the grid anew. Code that refills the frequency or
    // wire list blocks this signal and relists once at the end.
    const auto relist = [this](QComboBox* list, void (TResultViewers::*handler)()) {
        if (list)
            connect(list, &QComboBox::currentIndexChanged, this, handler);
    };
    relist(pages_[0].freq, &TResultViewers::listcurrentClick);
    relist(wires_, &TResultViewers::listcurrentClick);
    relist(pages_[1].freq, &TResultViewers::listfarfieldClick);
    relist(pages_[2].freq, &TResultViewers::listnearClick);
    // toggled comes both when E goes on and when it goes off, so this one connection covers both
    // fields.
    if (listE_)
        connect(listE_, &QRadioButton::toggled, this, &TResultViewers::listnearClick);
}

// Reads the file named in the page's field and swaps it in on success alone; after a failure or an
// abort the old data, lists and grid stand as they were. On true the caller has to relist, since
// the frequency list is filled here with its signals blocked and the grid is left empty.
bool TResultViewers::Load(Page& page) {
    const std::string path = page.edit->text().toStdString();
    // Read into a local, so the page keeps its old data until the new is known to be good. The
    // reading thread writes to it; Run has joined that thread before it is looked at here.
    solres::ResultData data;
    solres::LoadOutcome outcome;
    {
        // The block ends the busy cursor before a message box can come up.
        forms::BusyCursor busy;
        outcome = ReadProgress->Run([&](const solres::Progress& progress) {
            return solres::LoadResultFile(path, page.kind, data, progress);
        });
    }
    if (outcome.status != solres::LoadStatus::Loaded) {
        // What an aborted or refused load had read goes back to the system.
        data = {};
        // Freed memory may stay with the allocator until it is trimmed, so the data has to be
        // dropped first.
        malloc_trim(0);
        // The field names what the page shows, not the file it refused.
        if (!page.loadedPath.empty())
            page.edit->setText(QString::fromStdString(page.loadedPath));
    }
    // The user asked for this outcome, so there is no message.
    if (outcome.status == solres::LoadStatus::Aborted)
        return false;
    if (outcome.status != solres::LoadStatus::Loaded) {
        // Where the file breaks its layout (a cut file's line or block), after the page's message.
        const std::string where =
            !outcome.detail.empty() ? "\n\"" + path + "\": " + outcome.detail : std::string();
        Warn(solres::LoadMessage(outcome.status, page.kind) + where);
        return false;
    }
    // The grid lists the old data to the last: it lets go of it first.
    SetRows(page, nullptr);
    // These rows were picked from the data about to be replaced.
    page.chosen.clear();
    page.data = std::move(data);
    // Set on success alone, so it names the file whose data the page holds; a later refused load
    // puts it back in the field.
    page.loadedPath = path;
    // What the old data held goes back to the system, not only to the heap:
    // a reload of a large file then holds what one load does.
    malloc_trim(0);
    {
        // Without the block, clear and the first addItem would run the list handler half way
        // through; for currents that would pair the new blocks with the old file's wire list.
        const QSignalBlocker block(page.freq);
        page.freq->clear();
        // The block number travels as item data, so ChosenBlock does not depend on the item's
        // place in the list.
        for (const auto& item : solres::FrequencyItems(page.data))
            page.freq->addItem(QString::fromStdString(item.text), item.block);
        // With no items the index stays at -1, which ChosenBlock reports as no block.
        page.freq->setCurrentIndex(0);
    }
    page.group->setVisible(true);
    page.grid->setVisible(true);
    return true;
}

// Gives the index into data.blocks, or -1 while nothing is chosen. The list handlers test for -1
// before they index.
int TResultViewers::ChosenBlock(const Page& page) const {
    const int i = page.freq->currentIndex();
    return i < 0 ? -1 : page.freq->itemData(i).toInt();
}

std::string TResultViewers::FreqText(const Page& page) const {
    return page.freq->currentText().toStdString();
}

// Points the page and its grid at a set of rows, or at none. listed is left non-null, with kNoRows
// standing in, so the plot handlers can ask listed->empty() without a null test. It points to rows
// owned by the page, so call this with nullptr before those rows are changed or replaced. fields
// gives the row field shown in each grid column; without rows it has no effect. The cast needs the
// grid's model to be a ResultRowsModel.
void TResultViewers::SetRows(Page& page, const engine::ResultRows* rows,
                             std::vector<std::size_t> fields) {
    auto* model = static_cast<ResultRowsModel*>(page.grid->model());
    page.listed = rows ? rows : &kNoRows;
    if (rows)
        model->SetRows(*rows, std::move(fields));
    else
        model->Clear();
}

void TResultViewers::Plot(const solres::Curve& curve, const char* chartTitle,
                          const char* bottomTitle, const QString& leftTitle) {
    PlotCurve(plotWindow_(), curve, chartTitle, bottomTitle, leftTitle);
}

void PlotCurve(TVisaGraf& w, const solres::Curve& curve, const char* chartTitle,
               const char* bottomTitle, const QString& leftTitle) {
    // While the window is open, new curves join those already there; once it has been closed or
    // hidden, the next plot starts with an empty chart. The test has to come before show.
    if (!w.isVisible())
        w.Chart1->RemoveAllSeries();
    chart::Series* s = w.Chart1->AddSeries(QString::fromStdString(curve.title));
    s->SetXY(curve.x, curve.y);
    // There is one set of titles for the whole chart, so the curve added last decides them.
    w.Chart1->titleLines = QStringList{chartTitle};
    w.Chart1->titleVisible = true;
    w.Chart1->BottomAxis().title = bottomTitle;
    w.Chart1->LeftAxis().title = leftTitle;
    w.show();
    w.AutoScale();
}

// --- S-parameters ---

TPlotSparam::TPlotSparam(std::function<TVisaGraf&()> plotWindow, QWidget* parent)
    : Form(parent), plotWindow_(std::move(plotWindow)) {
    setObjectName("PlotSparam");
    SetCaption("Plot S-parameters");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    status = forms::Make<QLabel>(this, "status", "No file loaded");
    LoadBtn = forms::Make<QPushButton>(this, "LoadBtn", Tr("Browse...", "Bläddra..."));
    auto* label = forms::Make<QLabel>(this, "Label1", "Select S-parameter to plot:");
    ComboBox1 = forms::Make<QComboBox>(this, "ComboBox1");
    // Something to show before a file is loaded; LoadSparamFile replaces it with the names for the
    // file's ports.
    ComboBox1->addItem("S11");
    label->setBuddy(ComboBox1);
    // Button1Click uses these ids, 0 to 3, as indices into its table of parts.
    Parts = new QButtonGroup(this);
    auto* parts = new QHBoxLayout;
    int id = 0;
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"abs", "abs"}, {"arg", "arg [deg]"}, {"repart", "re-part"}, {"impart", "im-part"}}) {
        auto* b = forms::Make<QRadioButton>(this, name, text);
        Parts->addButton(b, id++);
        parts->addWidget(b);
    }
    Parts->button(0)->setChecked(true);
    db = forms::Make<QCheckBox>(this, "db", "dB");
    parts->addWidget(db);
    parts->addStretch(1);
    Button1 = forms::Make<QPushButton>(this, "Button1", "Add to plot");
    Button2 = forms::Make<QPushButton>(this, "Button2", "Close");
    SetDefaultButton(Button2);
    SetCancelButton(Button2);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(status, 1);
    top->addWidget(LoadBtn);
    v->addLayout(top);
    v->addWidget(label);
    v->addWidget(ComboBox1);
    v->addLayout(parts);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Button1);
    row->addWidget(Button2);
    v->addLayout(row);
    // dB goes with the magnitude, id 0, alone. The box keeps its tick while greyed, so
    // Button1Click also asks whether it is enabled.
    connect(Parts, &QButtonGroup::idToggled, this,
            [this] { db->setEnabled(Parts->checkedId() == 0); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { hide(); });
    // Comes last, as it reaches the label, the radio buttons, the check box and "Add to plot",
    // which must exist by then.
    SetFileLoaded(false);
}

// Reads the file to learn its port count and fill the list of names; the data is dropped on
// return, and Button1Click reads it again. The status line is made from FileName, not from the
// argument, so FileName has to be set before the call. After a failure the old names stay in the
// list, greyed out.
bool TPlotSparam::LoadSparamFile(const std::string& name) {
    solres::ResultData data;
    const auto outcome = solres::LoadResultFile(name, ResultKind::SParameters, data, {});
    // A port count line alone is still a file to choose from.
    const bool loaded = outcome.status == solres::LoadStatus::Loaded ||
                        (outcome.status == solres::LoadStatus::Empty && data.ports > 0);
    if (loaded) {
        ComboBox1->clear();
        // An item's place in this list is the entry number that Button1Click passes to
        // SParameterCurve.
        for (const auto& n : solres::SParameterNames(data.ports))
            ComboBox1->addItem(QString::fromStdString(n));
        ComboBox1->setCurrentIndex(0);
    }
    SetFileLoaded(loaded);
    return loaded;
}

void TPlotSparam::SetFileLoaded(bool loaded) {
    for (QWidget* c : std::initializer_list<QWidget*>{findChild<QLabel*>("Label1"), ComboBox1,
                                                      Parts->button(0), Parts->button(1),
                                                      Parts->button(2), Parts->button(3), Button1})
        c->setEnabled(loaded);
    // Two conditions for this one: a file, and the magnitude chosen.
    db->setEnabled(loaded && Parts->checkedId() == 0);
    if (!loaded) {
        status->setText("No file loaded");
        return;
    }
    const QString name =
        QString::fromStdString(std::filesystem::path(FileName).filename().string());
    const QFontMetrics metrics(status->font());
    QString shown = "File: " + name;
    // Cuts one character at a time from the end until the text fits in 150 pixels:
    // "antenna.sparam.dat" is first tried as "File: antenna.sparam.da...". A name that fits is
    // shown whole. The test for an empty rest ends the loop even where the bare "File: ..." is too
    // wide.
    for (QString cut = name; metrics.horizontalAdvance(shown) > 150 && !cut.isEmpty();) {
        cut.chop(1);
        shown = "File: " + cut + "...";
    }
    status->setText(shown);
}

// Puts the form back to the first entry and abs, then reads FileName again, so the controls
// reflect the file as it is now. The dB tick is left as it was.
void TPlotSparam::Prepare() {
    ComboBox1->setCurrentIndex(0);
    Parts->button(0)->setChecked(true);
    LoadSparamFile(FileName);
}

void TPlotSparam::LoadBtnClick() {
    const auto c =
        forms::OpenFile({.caption = "Open S-parameter file...",
                         .filter = "S-parameters (*.sparam.dat)|*.sparam.dat|All files (*.*)|*.*",
                         .defaultExt = "sparam.dat"});
    if (!c)
        return;
    // Set before the load, because SetFileLoaded takes the name it shows from here. If the load
    // fails, the name stays and the controls go off.
    FileName = c->path().toStdString();
    if (!LoadSparamFile(FileName))
        Warn("The specified file is not a S-parameter file");
}

// Reads the file anew at each click, so the curve follows what is on disk now, not what was there
// when the list was filled.
void TPlotSparam::Button1Click() {
    solres::ResultData data;
    const auto outcome = solres::LoadResultFile(FileName, ResultKind::SParameters, data, {});
    // Empty is let through here, so a file with too little in it gets the message about
    // frequencies instead of being called the wrong kind.
    if (outcome.status != solres::LoadStatus::Loaded && outcome.status != solres::LoadStatus::Empty)
        return Warn("The specified file is not a S-parameter file");
    if (data.blocks.size() < 2)
        return Warn("Not enough number of frequencies to plot");
    static const CurrentPart parts[] = {CurrentPart::Abs, CurrentPart::Arg, CurrentPart::Re,
                                        CurrentPart::Im};
    // The list was filled by an earlier read, and the file may have fewer ports now. Entry 3 is
    // within a two-port file, 3 < 2 * 2, but not within a one-port file, where the limit is 1.
    const int entry = ComboBox1->currentIndex();
    if (entry < 0 || entry >= data.ports * data.ports)
        return;
    forms::BusyCursor busy;
    PlotCurve(plotWindow_(),
              solres::SParameterCurve(data, entry, parts[Parts->checkedId()],
                                      db->isChecked() && db->isEnabled()),
              "Scattering parameters", "Frequency [Hz]");
}

// --- Currents ---

void TResultViewers::loadcurrentfileClick() {
    Page& p = pages_[0];
    if (!Load(p))
        return;
    // Filling the list would otherwise relist the grid on the way; the one call at the end does it
    // when the list is complete.
    const QSignalBlocker block(wires_);
    wires_->clear();
    for (int w : solres::WireNumbers(p.data))
        wires_->addItem(QString::number(w), w);
    wires_->setCurrentIndex(0);
    listcurrentClick();
}

void TResultViewers::listcurrentClick() {
    Page& p = pages_[0];
    // The grid lists p.chosen itself, so it has to let go before the rows are cleared and picked
    // anew.
    SetRows(p, nullptr);
    p.chosen.clear();
    // Without a frequency or a wire, chosen stays empty. The grid then lists no rows and
    // plotcurrentClick refuses to plot.
    if (ChosenBlock(p) >= 0 && wires_->currentIndex() >= 0)
        p.chosen = solres::CurrentRows(p.data, ChosenBlock(p), wires_->currentData().toInt());
    // The wire column is the list's choice, not a column of the grid.
    SetRows(p, &p.chosen, {0, 2, 3, 4, 5, 6, 7, 8});
}

void TResultViewers::plotcurrentClick() {
    if (pages_[0].chosen.empty())
        return Warn("Unsufficient number of data points to plot");
    auto* x = PlotSelection->findChild<QButtonGroup*>("groupxaxis");
    auto* y = PlotSelection->findChild<QButtonGroup*>("groupyaxis");
    // The dialog is shared with plotifClick. The basis function and 1/current play no part along a
    // wire, so they are greyed for this one showing and put back before the result is looked at,
    // which covers Cancel as well.
    PlotSelection->Lists["plotid"]->setEnabled(false);
    PlotSelection->findChild<QCheckBox*>("plotimpedance")->setEnabled(false);
    const int result = PlotSelection->ShowModal();
    PlotSelection->Lists["plotid"]->setEnabled(true);
    PlotSelection->findChild<QCheckBox*>("plotimpedance")->setEnabled(true);
    if (result != forms::mrOk)
        return;
    static const CurrentPart parts[] = {CurrentPart::Abs, CurrentPart::Arg, CurrentPart::Re,
                                        CurrentPart::Im};
    const auto axis = static_cast<solres::CurrentX>(x->checkedId());
    // The chosen button's text, such as "abs [A]", doubles as the title of the left axis.
    Plot(solres::CurrentAlongWire(pages_[0].chosen, axis, parts[y->checkedId()],
                                  wires_->currentText().toStdString(), FreqText(pages_[0])),
         "Total current", solres::CurrentXTitle(axis), y->checkedButton()->text());
}

// Plots one basis function's current over the frequencies in the file, so it takes two blocks or
// more. It uses the page's whole data, not the block and wire the grid lists.
void TResultViewers::plotifClick() {
    Page& p = pages_[0];
    if (p.data.blocks.size() < 2)
        return Warn("Not enough number of frequencies to plot");
    QComboBox* ids = PlotSelection->Lists["plotid"];
    ids->clear();
    for (int id : solres::BasisIds(p.data))
        ids->addItem(QString::number(id), id);
    // A QButtonGroup is not a widget and cannot be hidden; the box around the buttons is reached
    // through the first button's parent.
    QWidget* xGroup =
        PlotSelection->findChild<QButtonGroup*>("groupxaxis")->buttons().front()->parentWidget();
    auto* reciprocal = PlotSelection->findChild<QCheckBox*>("plotimpedance");
    auto* y = PlotSelection->findChild<QButtonGroup*>("groupyaxis");
    // Starts unticked, which also brings the labels back to amperes through the toggled signal.
    reciprocal->setChecked(false);
    xGroup->setVisible(false);
    const int result = PlotSelection->ShowModal();
    const bool inverse = reciprocal->isChecked();
    // With abs and the tick set this reads "abs [Ohm]"; after the setChecked(false) below it would
    // read "abs [A]".
    const QString unit = y->checkedButton()->text(); // before the box goes off
    reciprocal->setChecked(false);
    xGroup->setVisible(true);
    // Tested after the dialog has been put back, so Cancel leaves it ready for plotcurrentClick
    // too.
    if (result != forms::mrOk || ids->currentIndex() < 0)
        return;
    static const CurrentPart parts[] = {CurrentPart::Abs, CurrentPart::Arg, CurrentPart::Re,
                                        CurrentPart::Im};
    forms::BusyCursor busy;
    Plot(solres::CurrentAgainstFrequency(p.data, ids->currentData().toInt(), parts[y->checkedId()],
                                         inverse),
         inverse ? "1/Total current in basis function" : "Total current in basis function",
         "Frequency [Hz]", unit);
}

// --- Far field ---

void TResultViewers::loadfarfieldfileClick() {
    Page& p = pages_[1];
    if (!Load(p))
        return;
    // The cut lists are filled once for each load, so the dialog keeps the user's choice from one
    // plot to the next until another file is loaded.
    const auto cuts = solres::FarFieldCuts(p.data);
    QComboBox* phi = PlotRadSelection->Lists["combophi"];
    QComboBox* theta = PlotRadSelection->Lists["combotheta"];
    phi->clear();
    theta->clear();
    for (double v : cuts.phi)
        phi->addItem(Num(v), v);
    for (double v : cuts.theta)
        theta->addItem(Num(v), v);
    // Load blocked the frequency list's signal, so the grid is filled by this call.
    listfarfieldClick();
}

// Lists the block's rows where they lie in p.data, without a copy; this is why Load detaches the
// grid before it moves new data in.
void TResultViewers::listfarfieldClick() {
    Page& p = pages_[1];
    const int b = ChosenBlock(p);
    SetRows(p, b >= 0 ? &p.data.blocks[static_cast<std::size_t>(b)].rows : nullptr,
            {0, 1, 2, 3, 4, 5, 6, 7});
}

void TResultViewers::plotfarfieldClick() {
    if (pages_[1].listed->empty())
        return Warn("Unsufficient number of data points to plot");
    if (PlotRadSelection->ShowModal() != forms::mrOk)
        return;
    // The axis not plotted gives the cut: with theta running, the value comes from the phi list,
    // so 90 chosen there draws the pattern over theta at phi = 90.
    const bool againstTheta =
        PlotRadSelection->findChild<QButtonGroup*>("groupxaxis")->checkedId() == 0;
    QComboBox* cut = PlotRadSelection->Lists[againstTheta ? "combophi" : "combotheta"];
    if (cut->currentIndex() < 0)
        return;
    const auto q = static_cast<solres::FarQuantity>(
        PlotRadSelection->findChild<QButtonGroup*>("groupyaxis")->checkedId());
    const solres::Curve curve =
        solres::FarFieldCut(pages_[1].data, ChosenBlock(pages_[1]), q, againstTheta,
                            cut->currentData().toDouble(), FreqText(pages_[1]));
    // A ticked box that is greyed out gives the cartesian plot.
    const auto* polar = PlotRadSelection->findChild<QCheckBox*>("plotpolar");
    // The cartesian plot is also what the user gets when no polar window callback has been set.
    if (!polar->isChecked() || !polar->isEnabled() || !PolarWindow)
        return Plot(curve, "Normalised far-field", "Angle [deg]");
    TVisaPolar& w = PolarWindow();
    // The same rule as in PlotCurve: curves gather while the window is open, and a closed one
    // starts over.
    if (!w.isVisible())
        w.ClearCurves();
    w.AddCurve(QString::fromStdString(curve.title))->SetXY(curve.x, curve.y);
    w.show();
    w.Chart1->Invalidate();
}

// Plots one direction over the frequencies in the file. The block chosen on the page plays no
// part, so what is needed is two blocks, not listed rows.
void TResultViewers::plotfarfieldoffClick() {
    Page& p = pages_[1];
    if (p.data.blocks.size() < 2)
        return Warn("Not enough number of frequencies to plot");
    // Refilled at each click, unlike the lists of PlotRadSelection, so the choice starts from the
    // first angles again.
    const auto cuts = solres::FarFieldCuts(p.data);
    QComboBox* theta = PlotRadFreqSelection->Lists["combotheta"];
    QComboBox* phi = PlotRadFreqSelection->Lists["combophi"];
    theta->clear();
    phi->clear();
    for (double v : cuts.theta)
        theta->addItem(Num(v), v);
    for (double v : cuts.phi)
        phi->addItem(Num(v), v);
    // A list without angles has index -1 and ends here quietly, before its missing value could be
    // used.
    if (PlotRadFreqSelection->ShowModal() != forms::mrOk || theta->currentIndex() < 0 ||
        phi->currentIndex() < 0)
        return;
    const auto q = static_cast<solres::FarQuantity>(
        PlotRadFreqSelection->findChild<QButtonGroup*>("groupyaxis")->checkedId());
    forms::BusyCursor busy;
    Plot(solres::FarFieldAgainstFrequency(p.data, q, theta->currentData().toDouble(),
                                          phi->currentData().toDouble()),
         "Normalised far-field", "Frequency [Hz]");
}

// --- Near field ---

void TResultViewers::loadresnearfieldClick() {
    // The coordinate lists are not filled here: the plot handlers fill them from the listed rows
    // just before their dialog opens.
    if (Load(pages_[2]))
        listnearClick();
}

void TResultViewers::listnearClick() {
    Page& p = pages_[2];
    const int b = ChosenBlock(p);
    // Without the radio button the electric field is listed.
    const bool e = !listE_ || listE_->isChecked();
    auto* model = p.grid->model();
    static const char* const heads[] = {"x-re", "x-im", "y-re", "y-im", "z-re", "z-im"};
    // Columns 0 to 2 hold the coordinates, so the six field columns start at 3. Column 3 reads
    // "Ex-re [V/m]" for the electric field and "Hx-re [A/m]" for the magnetic.
    for (int c = 0; c < 6; ++c)
        model->setHeaderData(3 + c, Qt::Horizontal,
                             QString(e ? "E" : "H") + heads[c] + (e ? " [V/m]" : " [A/m]"));
    // A near-field row has the three coordinates first, the electric field in fields 3 to 8 and
    // the magnetic in 9 to 14. For H, grid column 3 thus shows field 9 and column 8 shows field
    // 14.
    const std::size_t first = e ? 3 : 9;
    SetRows(p, b >= 0 ? &p.data.blocks[static_cast<std::size_t>(b)].rows : nullptr,
            {0, 1, 2, first, first + 1, first + 2, first + 3, first + 4, first + 5});
}

namespace {

// Turns the groups made by nearChoices into a query. The component id goes through unchanged, 0
// for x to 2 for z, and the part id indexes the table, so both rest on the button order there.
solres::NearQuantity NearChoice(const TChoiceDialog* d) {
    static const CurrentPart parts[] = {CurrentPart::Abs, CurrentPart::Arg, CurrentPart::Re,
                                        CurrentPart::Im};
    solres::NearQuantity q;
    q.magnetic = d->findChild<QButtonGroup*>("groupfield")->checkedId() == 1;
    q.component = d->findChild<QButtonGroup*>("groupcomp")->checkedId();
    q.part = parts[d->findChild<QButtonGroup*>("grouppart")->checkedId()];
    return q;
}

// Fills the three lists with the coordinates found in the given rows and goes back to the first of
// each. PlotNearSelection's check counts these items, so this has to run before that dialog is
// shown.
void FillCoordinates(TChoiceDialog* d, const engine::ResultRows& rows) {
    const auto lists = solres::CoordinateLists(rows);
    const char* names[] = {"combox", "comboy", "comboz"};
    for (std::size_t a = 0; a < 3; ++a) {
        QComboBox* c = d->Lists[names[a]];
        c->clear();
        for (double v : lists[a])
            c->addItem(Num(v), v);
        c->setCurrentIndex(0);
    }
}

// Reads a greyed list as well as an enabled one. An empty list would give 0, the value of an
// invalid QVariant.
double Chosen(TChoiceDialog* d, const char* name) {
    return d->Lists[name]->currentData().toDouble();
}

} // namespace

void TResultViewers::plotnearoffreqClick() {
    Page& p = pages_[2];
    if (p.data.blocks.size() < 2)
        return Warn("Not enough number of frequencies to plot");
    // The points on offer come from the block now listed, while the curve is drawn from the data
    // of the whole file.
    FillCoordinates(PlotNearFreqSelection, *pages_[2].listed);
    // With nothing listed there is no point to choose, and the click ends without a dialog.
    if (pages_[2].listed->empty() || PlotNearFreqSelection->ShowModal() != forms::mrOk)
        return;
    forms::BusyCursor busy;
    Plot(solres::NearAgainstFrequency(
             p.data, NearChoice(PlotNearFreqSelection), Chosen(PlotNearFreqSelection, "combox"),
             Chosen(PlotNearFreqSelection, "comboy"), Chosen(PlotNearFreqSelection, "comboz")),
         "Near-field", "Frequency [Hz]");
}

void TResultViewers::plotnearofxClick() {
    Page& p = pages_[2];
    if (pages_[2].listed->empty())
        return Warn("Not enough number of points to plot");
    FillCoordinates(PlotNearSelection, *pages_[2].listed);
    if (PlotNearSelection->ShowModal() != forms::mrOk)
        return;
    // The value from the running axis' own list is passed along with the other two; the axis
    // number tells NearAlongLine which one runs.
    const int axis = PlotNearSelection->findChild<QButtonGroup*>("grouprunning")->checkedId();
    forms::BusyCursor busy;
    Plot(solres::NearAlongLine(p.data, ChosenBlock(p), NearChoice(PlotNearSelection), axis,
                               {Chosen(PlotNearSelection, "combox"),
                                Chosen(PlotNearSelection, "comboy"),
                                Chosen(PlotNearSelection, "comboz")},
                               FreqText(p)),
         "Near-Field", "Coordinate");
}

void TResultViewers::plotnear2dClick() {
    Page& p = pages_[2];
    const auto lists = solres::CoordinateLists(*pages_[2].listed);
    // One flag for each plane, in the order of the dialog's buttons: xy, xz, yz.
    const auto planes = solres::MapPlanes(lists);
    // Two axes of two values at least, or no plane to map.
    if (pages_[2].listed->empty() || !(planes[0] || planes[1] || planes[2]))
        return Warn("Not enough number of points to plot");
    TChoiceDialog* d = PlotNearSelection2D;
    FillCoordinates(d, *pages_[2].listed);
    auto* plane = d->findChild<QButtonGroup*>("groupplane");
    // Set anew at each click, as the rows now listed may allow other planes than those of the last
    // plot.
    for (int k = 0; k < 3; ++k)
        plane->button(k)->setEnabled(planes[static_cast<std::size_t>(k)]);
    // Moves the choice to the first plane that can be drawn, since the one left from the last time
    // may be disabled now. The change also runs the dialog's rule for which cut list is enabled.
    for (int k = 0; k < 3; ++k)
        if (planes[static_cast<std::size_t>(k)]) {
            plane->button(k)->setChecked(true);
            break;
        }
    if (d->ShowModal() != forms::mrOk || !MapWindow)
        return;
    const int chosen = plane->checkedId();
    // Indexed by the plane: the cut is taken along the axis the plane leaves out, so xz, id 1,
    // reads comboy. It has to agree with the enabling rule in MakeResultDialog.
    const char* cutList[] = {"comboz", "comboy", "combox"};
    solres::NearMap map;
    bool placed = false;
    {
        // The block ends the busy cursor before the warning below can appear.
        forms::BusyCursor busy;
        placed = solres::BuildNearMap(p.data, ChosenBlock(p), NearChoice(d), chosen, lists,
                                      Chosen(d, cutList[chosen]), FreqText(p), map);
    }
    if (!placed)
        return Warn("Not enough number of points to plot");
    // Asked for after the map has been built, so a failed build leaves an earlier map on screen
    // untouched.
    TPlot2D& w = MapWindow();
    chart::ContourSeries& s = *w.Series1;
    // A new map replaces the old one, where curves in the plot window are added to each other.
    s.Clear();
    // The value goes in as the middle argument, between the two positions; the three arrays run in
    // step.
    for (std::size_t k = 0; k < map.value.size(); ++k)
        s.AddXYZ(map.i[k], map.value[k], map.j[k]);
    // Stops at the shorter of the two lists, so the number of levels is still the series' own.
    for (std::size_t k = 0; k < s.levels.size() && k < map.levels.size(); ++k)
        s.levels[k].value = map.levels[k];
    w.Chart1->titleLines = {QString::fromStdString(map.title)};
    w.Chart1->titleVisible = true;
    w.Chart1->BottomAxis().title = QString::fromStdString(map.bottomTitle);
    w.Chart1->LeftAxis().title = QString::fromStdString(map.leftTitle);
    w.SetLatticeRanges(map.n1, map.n2);
    w.show();
}
