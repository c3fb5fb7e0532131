/*
 * Lets the user describe a sweep of a group of wires and plays it as a preview or a full run. The
 * constructor builds the fields in steps whose order matters, because the radio buttons fire their
 * handlers while parts of the form do not exist yet. ExecuteBtnClick is the one path for both
 * modes: it turns the fields into a SweepSpec, calls the Run or Preview callback, and reports a
 * failure. That call blocks, so its hooks handle pending events themselves to keep the point
 * counter and the Abort button alive. The running_ flag keeps a second sweep from starting and the
 * form from closing meanwhile.
 */
#include "solver/shell/SweepParam.h"

#include "common/NumEdit.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/engine/EngineState.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using forms::Tr;

namespace {

// The integer flag goes with the way ReadSpec reads the field: those made with true are read by
// GetIntValue, the others by GetFloatValue. Keep the two in step when adding a field.
TNumEdit* Number(QWidget* parent, const char* name, const char* text, bool integer) {
    auto* f = forms::Make<TNumEdit>(parent, name);
    f->SetFormatEngineering(false);
    f->SetPlainIntegers(integer);
    f->setText(text);
    return f;
}

// The focus is set after the message box has returned. Selecting the whole text lets the next
// keystroke replace the refused value; a widget that is no QLineEdit just gets the focus.
void Refuse(QWidget* field, const forms::Text& text) {
    forms::MessageBox(text, "Error !", forms::Icon::Warning);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    field->setFocus();
}

} // namespace

// The page stack is made after the kind radios, and KindClick is called by hand once the buttons
// exist, because it ends in ShowPreview, which uses the preview button and the slow-motion box.
// LayOut comes after all the builders since it places what they made.
TSweepParam::TSweepParam(QWidget* parent) : Form(parent) {
    setObjectName("SweepParam");
    SetCaption(Tr("Sweep parameter", "Svep parameter"));
    QGroupBox* kinds = BuildKindGroup();
    QGroupBox* group = BuildWireGroup();
    QHBoxLayout* points = BuildPointCount();
    kindPanels = forms::Make<QStackedWidget>(this, "kindPanels");
    BuildMoveAndRotatePanels();
    BuildStepPanels();
    BuildButtons();
    LayOut(kinds, group, points);
    // Abort takes its turn with Execute and Close: SetRunning shows it while a sweep runs.
    Button3->setVisible(false);
    KindClick();
    radiotagClick();
    FormShow();
}

// What is swept: move, rotate, radius, basis count or length.
QGroupBox* TSweepParam::BuildKindGroup() {
    auto* kinds = forms::Make<QGroupBox>(this, "GroupBox1", Tr("Sweep", "Svep"));
    auto* kv = new QVBoxLayout(kinds);
    sweepmove = forms::Make<QRadioButton>(kinds, "sweepmove",
                                          Tr("Move group of wires", "Flytta grupp av trådar"));
    sweeprotate = forms::Make<QRadioButton>(kinds, "sweeprotate",
                                            Tr("Rotate group of wires", "Rotera grupp av trådar"));
    sweepradius = forms::Make<QRadioButton>(
        kinds, "sweepradius", Tr("Radius for group of wires", "Radie för grupp av trådar"));
    sweepnobas = forms::Make<QRadioButton>(kinds, "sweepnobas",
                                           Tr("No. of basis fcns. for group of wires",
                                              "Antal basfkn. för grupp av trådar"));
    sweeplength = forms::Make<QRadioButton>(
        kinds, "sweeplength", Tr("Length for group of wires", "Längd för grupp av trådar"));
    for (QRadioButton* b : {sweepmove, sweeprotate, sweepradius, sweepnobas, sweeplength}) {
        kv->addWidget(b);
        // A change of kind emits toggled twice, from the radio going off and from the one going
        // on. KindClick only reads the present state, so running it twice does no harm.
        connect(b, &QRadioButton::toggled, this, [this] { KindClick(); });
    }
    // This already fires KindClick, which returns at once because the page stack is still missing.
    // The matching page is chosen by the constructor's later call.
    sweeplength->setChecked(true);
    return kinds;
}

// The group of wires: a range of wire numbers or a tag.
QGroupBox* TSweepParam::BuildWireGroup() {
    auto* group =
        forms::Make<QGroupBox>(this, "GroupBox2", Tr("Group of wires", "Grupp av trådar"));
    auto* gv = new QVBoxLayout(group);
    // These two radios have the group box as their parent, which makes them exclusive with each
    // other and independent of the kind radios in their own box.
    radiowire = forms::Make<QRadioButton>(group, "radiowire", Tr("Wire numbers", "Trådnummer"));
    radiotag = forms::Make<QRadioButton>(group, "radiotag", Tr("Tag", "Etikett"));
    radiowire->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(radiowire);
    radios->addWidget(radiotag);
    radios->addStretch(1);
    gv->addLayout(radios);
    wirePanel = new QWidget(group);
    auto* wf = new QFormLayout(wirePanel);
    wf->setContentsMargins(0, 0, 0, 0);
    startt = Number(wirePanel, "startt", "1", true);
    stopt = Number(wirePanel, "stopt", "1", true);
    wf->addRow(Tr("No. for first wire", "Nr för första tråd"), startt);
    wf->addRow(Tr("No. for last wire", "Nr för sista tråd"), stopt);
    tagPanel = new QWidget(group);
    auto* tf = new QFormLayout(tagPanel);
    tf->setContentsMargins(0, 0, 0, 0);
    tagt = forms::Make<QLineEdit>(tagPanel, "tagt");
    tf->addRow(Tr("All wires with tag:", "Alla trådar med etikett:"), tagt);
    gv->addWidget(wirePanel);
    gv->addWidget(tagPanel);
    // One connection is enough: radiotag toggles both when it is chosen and when radiowire takes
    // over. The first state comes from the constructor's own call of radiotagClick.
    connect(radiotag, &QRadioButton::toggled, this, [this] { radiotagClick(); });
    return group;
}

// The number of sweep points with its up and down arrows.
QHBoxLayout* TSweepParam::BuildPointCount() {
    auto* points = new QHBoxLayout;
    nostepst = Number(this, "nostepst", "2", true);
    auto* up = forms::Make<QToolButton>(this, "nostepsUp");
    auto* down = forms::Make<QToolButton>(this, "nostepsDown");
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // The arrows stay within 2 to 1000; what is typed is not limited.
    const auto step = [this](int by) {
        bool ok = false;
        const int n = nostepst->text().trimmed().toInt(&ok);
        // Text that is not a whole number becomes 2, whichever arrow is pressed. Otherwise the sum
        // is clamped: 1000 with the up arrow stays 1000, and a typed 5000 with the down arrow
        // gives 4999 and so drops to 1000.
        nostepst->setText(QString::number(std::clamp(ok ? n + by : 2, 2, 1000)));
    };
    connect(up, &QToolButton::clicked, this, [step] { step(1); });
    connect(down, &QToolButton::clicked, this, [step] { step(-1); });
    points->addWidget(new QLabel(Tr("Number of sweep points", "Antal svep-punkter"), this));
    points->addWidget(nostepst);
    points->addWidget(up);
    points->addWidget(down);
    return points;
}

// The next page of the kind panels: a titled box with a form layout.
QFormLayout* TSweepParam::AddKindPanel(const char* name, const QString& title) {
    auto* box = forms::Make<QGroupBox>(kindPanels, name, title);
    // The stack numbers its pages in the order they are added, and KindClick relies on that order:
    // move, rotate, radius, basis count, length. A new page must go in at the same place in both.
    kindPanels->addWidget(box);
    return new QFormLayout(box);
}

// The move increments, and the rotation point with the turn of each step.
void TSweepParam::BuildMoveAndRotatePanels() {
    QFormLayout* move = AddKindPanel("MovePanel", Tr("Move in increment of:", "Flytta i steg om:"));
    const std::pair<const char*, const char*> moves[] = {
        {"dxt", "dx [m]"}, {"dyt", "dy [m]"}, {"dzt", "dz [m]"}};
    // These fields have no member pointers. ReadSpec finds them again by object name, so a name
    // changed here must be changed there too.
    for (auto [name, label] : moves)
        move->addRow(label, Number(move->parentWidget(), name, "0", false));
    QFormLayout* rotate =
        AddKindPanel("RotatePanel", Tr("Rotate around point:", "Rotera kring punkt:"));
    const std::pair<const char*, const char*> points3[] = {
        {"xt", "x [m]"}, {"yt", "y [m]"}, {"zt", "z [m]"}};
    for (auto [name, label] : points3)
        rotate->addRow(label, Number(rotate->parentWidget(), name, "0", false));
    rotate->addRow(new QLabel(Tr("Rotation increment around axis:", "Rotationssteg kring axel:"),
                              rotate->parentWidget()));
    const std::pair<const char*, Tr> axes[] = {{"rxt", Tr("x-axis [deg]", "x-axel [grader]")},
                                               {"ryt", Tr("y-axis [deg]", "y-axel [grader]")},
                                               {"rzt", Tr("z-axis [deg]", "z-axel [grader]")}};
    for (const auto& [name, label] : axes)
        rotate->addRow(label, Number(rotate->parentWidget(), name, "0", false));
}

// The increments of radius, basis count and length (with the ends that move).
void TSweepParam::BuildStepPanels() {
    // This step must follow BuildMoveAndRotatePanels, as its pages take the places 2, 3 and 4 in
    // the stack.
    QFormLayout* radius =
        AddKindPanel("RadiusPanel", Tr("Increment radius with:", "Öka radien med:"));
    dradiust = Number(radius->parentWidget(), "dradiust", "1E-4", false);
    radius->addRow("dr [m]", dradiust);
    QFormLayout* basis = AddKindPanel("BasisPanel", Tr("Increment number of basis functions with:",
                                                       "Öka antalet basfunktioner med:"));
    dnobast = Number(basis->parentWidget(), "dnobast", "1", true);
    basis->addRow(dnobast);
    QFormLayout* length =
        AddKindPanel("LengthPanel", Tr("Increment length with:", "Öka längden med:"));
    dlengtht = Number(length->parentWidget(), "dlengtht", "1e-3", false);
    length->addRow("dL [m]", dlengtht);
    QWidget* box = length->parentWidget();
    // The three end choices are children of the length page's box, so picking one leaves the kind
    // radios alone.
    bothends =
        forms::Make<QRadioButton>(box, "bothends", Tr("Change both ends", "Ändra båda ändar"));
    onlyend1 =
        forms::Make<QRadioButton>(box, "onlyend1", Tr("Change only end 1", "Ändra bara ände 1"));
    onlyend2 =
        forms::Make<QRadioButton>(box, "onlyend2", Tr("Change only end 2", "Ändra bara ände 2"));
    bothends->setChecked(true);
    for (QRadioButton* b : {bothends, onlyend1, onlyend2})
        length->addRow(b);
}

void TSweepParam::BuildButtons() {
    ExecuteBtn = forms::Make<QPushButton>(this, "ExecuteBtn", Tr("Execute", "Kör"));
    Button3 = forms::Make<QPushButton>(this, "Button3", Tr("Abort", "Avbryt"));
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    PreViewBtn = forms::Make<QPushButton>(this, "PreViewBtn", Tr("Preview", "Förhandsvisa"));
    SlowSweepCheck =
        forms::Make<QCheckBox>(this, "SlowSweepCheck", Tr("Slow-motion", "Slow-motion"));
    status = forms::Make<QLabel>(this, "status");
    SetDefaultButton(ExecuteBtn);
    SetCancelButton(CloseBtn);
    connect(ExecuteBtn, &QPushButton::clicked, this, [this] { ExecuteBtnClick(); });
    connect(PreViewBtn, &QPushButton::clicked, this, [this] { PreViewBtnClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(forms::mrCancel); });
}

// Kind and group left of the kind's panel, the buttons below.
void TSweepParam::LayOut(QGroupBox* kinds, QGroupBox* group, QHBoxLayout* points) {
    auto* left = new QVBoxLayout;
    left->addWidget(kinds);
    left->addWidget(group);
    left->addLayout(points);
    auto* right = new QVBoxLayout;
    right->addWidget(kindPanels);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreViewBtn);
    buttons->addWidget(SlowSweepCheck);
    buttons->addWidget(status);
    buttons->addStretch(1);
    buttons->addWidget(ExecuteBtn);
    // Abort shares the row with Execute and Close; hidden widgets take no room in a layout, so the
    // swap during a run leaves no gap.
    buttons->addWidget(Button3);
    buttons->addWidget(CloseBtn);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(buttons);
    // Ties the window to its size hint: it follows when widgets are shown or hidden, and the user
    // cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Also called at the end of the constructor, so that a new form and one shown again start from the
// same state.
void TSweepParam::FormShow() {
    status->setVisible(false);
    PreviewMode = false;
    ShowPreview();
}

void TSweepParam::ShowPreview() {
    // The steps play in the structure view, so only while it shows; a radius
    // does not show there.
    const bool on = Preview && ViewShown && ViewShown() && !sweepradius->isChecked();
    PreViewBtn->setVisible(on);
    SlowSweepCheck->setVisible(on);
}

// PreviewMode steers ExecuteBtnClick to the Preview callback. The call returns only when the
// preview is over, so the mode can be reset right after it and a later Execute is a real run
// again.
void TSweepParam::PreViewBtnClick() {
    PreviewMode = true;
    PreViewBtn->setEnabled(false);
    ExecuteBtnClick();
    PreviewMode = false;
    PreViewBtn->setEnabled(true);
}

// Closing is refused during a sweep, because ExecuteBtnClick is still on the stack and goes on
// using the form when the callback returns. The user has to abort first.
bool TSweepParam::FormCloseQuery() {
    return !running_;
}

void TSweepParam::KindClick() {
    if (!kindPanels)
        return; // while the radios are built
    // The array order must equal the page order in the stack: sweepnobas at index 3 opens the
    // basis page, which was added fourth.
    const QRadioButton* kinds[] = {sweepmove, sweeprotate, sweepradius, sweepnobas, sweeplength};
    for (int k = 0; k < 5; ++k)
        if (kinds[k]->isChecked())
            kindPanels->setCurrentIndex(k);
    ShowPreview();
}

void TSweepParam::radiotagClick() {
    if (!tagPanel)
        return;
    tagPanel->setVisible(radiotag->isChecked());
    wirePanel->setVisible(!radiotag->isChecked());
}

// An empty result means that the user has already been told and the field at fault has the focus,
// so the caller simply stops. Checking ends at the first bad field, which keeps it to one message
// per attempt.
std::optional<quill::SweepSpec> TSweepParam::ReadSpec() {
    quill::SweepSpec spec;
    spec.points = nostepst->GetIntValue();
    if (nostepst->ErrorFlag) {
        Refuse(nostepst, nostepst->ErrorText);
        return std::nullopt;
    }
    // Length is the fallback of the chain. The kind is named outright and not derived from the
    // page index, so the enum's order is free.
    spec.kind = sweepradius->isChecked()  ? quill::SweepKind::Radius
                : sweepnobas->isChecked() ? quill::SweepKind::BasisCount
                : sweepmove->isChecked()  ? quill::SweepKind::Move
                : sweeprotate->isChecked() ? quill::SweepKind::Rotate
                                           : quill::SweepKind::Length;
    spec.byTag = radiotag->isChecked();
    spec.tag = forms::S(tagt->text());
    // Returning nullopt from the helper lets each case below refuse and leave in a single
    // statement.
    const auto refuseNumber = [](TNumEdit* field, const Tr& text) {
        Refuse(field, text);
        return std::nullopt;
    };
    // Only the fields of the chosen kind are read, so bad text left on a hidden page does not
    // block the sweep.
    switch (spec.kind) {
    case quill::SweepKind::Radius:
        spec.radiusStep = dradiust->GetFloatValue();
        if (dradiust->ErrorFlag)
            return refuseNumber(dradiust, Tr("Invalid floating point value for radius increment",
                                             "Ogiltigt flyttal för radieökningen"));
        break;
    case quill::SweepKind::BasisCount:
        spec.basisStep = dnobast->GetIntValue();
        if (dnobast->ErrorFlag)
            return refuseNumber(dnobast, Tr("Invalid integer value for basis functions increment",
                                            "Ogiltigt heltal för ökningen av basfunktioner"));
        break;
    case quill::SweepKind::Length:
        spec.lengthStep = dlengtht->GetFloatValue();
        spec.ends = onlyend1->isChecked()   ? quill::LengthEnds::OnlyEnd1
                    : onlyend2->isChecked() ? quill::LengthEnds::OnlyEnd2
                                            : quill::LengthEnds::Both;
        if (dlengtht->ErrorFlag)
            return refuseNumber(dlengtht, Tr("Invalid floating point value for length increment",
                                             "Ogiltigt flyttal för längdökningen"));
        break;
    case quill::SweepKind::Move:
        if (!ReadTriple({"dxt", "dyt", "dzt"}, spec.move,
                        Tr("Invalid floating point value in increment", "Ogiltigt flyttal i steget")))
            return std::nullopt;
        break;
    case quill::SweepKind::Rotate: {
        const Tr invalid("Invalid floating point value", "Ogiltigt flyttal");
        // The || stops at a bad centre, so the turn angles are not read and no second message
        // follows.
        if (!ReadTriple({"xt", "yt", "zt"}, spec.centre, invalid) ||
            !ReadTriple({"rxt", "ryt", "rzt"}, spec.turn, invalid))
            return std::nullopt;
        break;
    }
    }
    // The wire numbers are skipped for a tag, as their panel is hidden then and the user could not
    // see what was refused.
    if (!spec.byTag) {
        spec.first = startt->GetIntValue();
        // Both numbers are read before either is refused; if both are bad, the first wire's field
        // gets the message.
        TNumEdit* bad = startt->ErrorFlag ? startt : nullptr;
        spec.last = stopt->GetIntValue();
        if (!bad && stopt->ErrorFlag)
            bad = stopt;
        if (bad)
            return refuseNumber(bad, Tr("Invalid integer value in wire number", "Ogiltigt heltal i trådnummer"));
    }
    if (Grids)
        if (const auto refusal = quill::SweepRefusal(*Grids, spec)) {
            QWidget* field = spec.byTag ? static_cast<QWidget*>(tagt) : startt;
            if (refusal->find("ncrement") != std::string::npos)
                field = spec.kind == quill::SweepKind::Radius       ? dradiust
                        : spec.kind == quill::SweepKind::BasisCount ? static_cast<QWidget*>(dnobast)
                        : spec.kind == quill::SweepKind::Move       ? findChild<QWidget*>("dxt")
                        : spec.kind == quill::SweepKind::Rotate     ? findChild<QWidget*>("rxt")
                                                                    : dlengtht;
            Refuse(field, forms::Text(*refusal));
            return std::nullopt;
        }
    return spec;
}

// Needs room for three values and names that exist as object names, since the field found is used
// at once. On failure the values before the bad one are already stored; ReadSpec then drops the
// whole spec.
bool TSweepParam::ReadTriple(const std::array<const char*, 3>& names, double* values,
                             const forms::Text& invalid) {
    for (std::size_t k = 0; k < 3; ++k) {
        auto* field = findChild<TNumEdit*>(names[k]);
        values[k] = field->GetFloatValue();
        if (field->ErrorFlag) {
            Refuse(field, invalid);
            return false;
        }
    }
    return true;
}

void TSweepParam::SetRunning(bool running) {
    // Set before events are handled below, so a click that arrives there already meets the guard
    // in ExecuteBtnClick.
    running_ = running;
    ExecuteBtn->setVisible(!running);
    CloseBtn->setVisible(!running);
    Button3->setVisible(running);
    status->setVisible(running);
    // Paints the swapped buttons now; the sweep that follows holds up the event loop.
    QApplication::processEvents();
}

void TSweepParam::ExecuteBtnClick() {
    // Needed because events are handled during a sweep: a click on Preview in the middle of a run
    // ends here.
    if (running_)
        return;
    const std::optional<quill::SweepSpec> spec = ReadSpec();
    // A reference to the chosen callback, which may be empty; that is tested last in the condition
    // below, after the spec and the project check.
    const auto& run = PreviewMode ? Preview : Run;
    // A preview computes nothing but checks the input as a run does: the
    // steps it plays are those of a structure the run would take.
    if (!spec || (ValidateProject && !ValidateProject()) || !run)
        return;
    // At least one point is shown, so a typed 0 reads "1(1)" in the status; the callback still
    // receives the number as typed.
    const int n = std::max(spec->points, 1);
    // Cleared before SetRunning, which shows Abort and handles events; clearing it afterwards
    // could lose an early click.
    AbortRequested = false;
    status->setText(QString("1(%1)").arg(n));
    SetRunning(true);
    quill::SweepHooks hooks;
    // The callback runs inside this very call, so a click on Abort is delivered only when events
    // are handled here. Only then does the flag tell the current state.
    hooks.abortRequested = [this] {
        QApplication::processEvents();
        return AbortRequested;
    };
    // Handling events makes the new count visible: point 3 of 21 reads "3(21)".
    hooks.pointStarted = [this, n](int point) {
        status->setText(QString("%1(%2)").arg(point).arg(n));
        QApplication::processEvents();
    };
    quill::SweepOutcome outcome;
    bool failed = false;
    {
        // The inner block ends the busy cursor before any message box is opened.
        forms::BusyCursor busy;
        try {
            outcome = run(*spec, hooks);
        } catch (const std::exception&) {
            // A std::exception becomes a flag, so the buttons are restored by the same
            // SetRunning(false) as after a normal end, and the message comes after that.
            failed = true;
        }
    }
    SetRunning(false);
    if (failed) {
        Refuse(startt, Tr("Sweep couldn't be performed", "Svepet kunde inte utföras"));
        return;
    }
    // An abort ends without a message; a point that failed says why.
    if (!outcome.completed && !AbortRequested && !outcome.message.empty())
        forms::MessageBox(forms::Text(outcome.message), "Error !", forms::Icon::Warning);
}

void TSweepParam::Button3Click() {
    // Two flags are raised: the engine's own, and the dialog's, which the abortRequested hook
    // hands to the sweep and which also keeps ExecuteBtnClick from showing an outcome message.
    engine::Engine().Simul.AbortRequested = 1;
    AbortRequested = true;
}
