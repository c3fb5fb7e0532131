/*
 * Computes a far-field or near-field file from a chosen current file. SelectFile() analyses the
 * file into tables_ and presets the plane boxes from the geometry file of the same base name; the
 * Calc functions then check the plane and the ranges and pass them to Run(), which asks for the
 * output name and computes. Both long tasks go through RunBusy() with SetBusy() locking the
 * controls. During a computation events are still handled between blocks, so Abort and a close
 * request arrive as flags, which Run() acts on.
 */
#include "solver/shell/ComputeFarField.h"

#include "common/NumEdit.h"
#include "platform/base/Cores.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/engine/ResultFiles.h"
#include "solver/shell/BusyRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <thread>

using forms::Tr;

namespace {

TNumEdit* RangeField(QWidget* parent, const char* name, const char* text) {
    auto* f = forms::Make<TNumEdit>(parent, name);
    f->SetFormatEngineering(false);
    f->setText(text);
    return f;
}

// Start, stop and increment of each row under the column titles.
QWidget* RangePanel(QWidget* parent, const char* name, const std::vector<const char*>& rows,
                    const std::vector<std::array<TNumEdit*, 3>>& fields) {
    auto* panel = forms::Make<QWidget>(parent, name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const Tr titles[] = {Tr("Start", "Start"), Tr("Stop", "Stopp"), Tr("Increment", "Steg")};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(titles[c], panel), 0, c + 1);
    // fields needs an entry for each row label, in the same order, as both are reached by the same
    // index.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        grid->addWidget(new QLabel(rows[r], panel), static_cast<int>(r) + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // The fields were made as children of the dialog. Moved under the panel, they are
            // hidden and disabled along with it.
            fields[r][static_cast<std::size_t>(c)]->setParent(panel);
            grid->addWidget(fields[r][static_cast<std::size_t>(c)], static_cast<int>(r) + 1, c + 1);
        }
    }
    return panel;
}

void FieldMessage(const forms::Text& text) {
    forms::MessageBox(text, Tr("Error", "Fel"), forms::Icon::Warning);
}

} // namespace

TComputeFarField::TComputeFarField(const quill::SolverSettings& settings, QWidget* parent)
    : Form(parent), settings_(settings) {
    setObjectName("ComputeFarField");
    SetCaption(Tr("Compute near-field / far-field from current file",
                  "Beräkna närfält / fjärrfält från strömfil"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    cfile = forms::Make<QLabel>(this, "cfile", Tr("No file selected", "Ingen fil vald"));
    BrowseBtn = forms::Make<QPushButton>(this, "BrowseBtn", Tr("Browse...", "Bläddra..."));
    nofreqlabel = forms::Make<QLabel>(this, "nofreqlabel");
    gplabel = forms::Make<QLabel>(this, "gplabel");
    pecplane = forms::Make<QCheckBox>(this, "pecplane", "PEC at z=0");
    pmcplane = forms::Make<QCheckBox>(this, "pmcplane", "PMC at z=0");
    ComputeFarField = forms::Make<QRadioButton>(this, "ComputeFarField",
                                                Tr("Compute far-field", "Beräkna fjärrfält"));
    ComputeNearField = forms::Make<QRadioButton>(this, "ComputeNearField",
                                                 Tr("Compute near-field", "Beräkna närfält"));
    ComputeFarField->setChecked(true);
    thetastartt = RangeField(this, "thetastartt", "0");
    // A stop of 90 passes the check in CalcFarField() with a plane chosen as well as without one;
    // 180 would be refused with a plane.
    thetastopt = RangeField(this, "thetastopt", "90");
    thetainct = RangeField(this, "thetainct", "3");
    phistartt = RangeField(this, "phistartt", "0");
    phistopt = RangeField(this, "phistopt", "360");
    phiinct = RangeField(this, "phiinct", "3");
    FarFieldPanel =
        RangePanel(this, "FarFieldPanel", {"Theta [deg]", "Phi [deg]"},
                   {{thetastartt, thetastopt, thetainct}, {phistartt, phistopt, phiinct}});
    xstartt = RangeField(this, "xstartt", "0");
    xstopt = RangeField(this, "xstopt", "1");
    xinct = RangeField(this, "xinct", "1");
    ystartt = RangeField(this, "ystartt", "0");
    ystopt = RangeField(this, "ystopt", "1");
    yinct = RangeField(this, "yinct", "1");
    zstartt = RangeField(this, "zstartt", "0");
    zstopt = RangeField(this, "zstopt", "1");
    zinct = RangeField(this, "zinct", "1");
    NearFieldPanel =
        RangePanel(this, "NearFieldPanel", {"x [m]", "y [m]", "z [m]"},
                   {{xstartt, xstopt, xinct}, {ystartt, ystopt, yinct}, {zstartt, zstopt, zinct}});
    // The toggled handler is connected further down, after the far-field button was ticked, so the
    // first state of the panels has to be set by hand.
    NearFieldPanel->setVisible(false);
    ComputeBtn = forms::Make<QPushButton>(this, "ComputeBtn", Tr("Compute", "Beräkna"));
    AbortBtn = forms::Make<QPushButton>(this, "AbortBtn", Tr("Abort", "Avbryt"));
    AbortBtn->setVisible(false);
    CloseBtn = forms::Make<QPushButton>(this, "CloseBtn", Tr("Close", "Stäng"));
    SetCancelButton(CloseBtn);
    progresslabel = forms::Make<QLabel>(this, "progresslabel");
    progresslabel->setVisible(false);
    ProgressBar1 = forms::Make<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setVisible(false);

    auto* v = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(forms::Make<QLabel>(this, "Label1", Tr("Current file:", "Strömfil:")));
    fileRow->addWidget(cfile, 1);
    fileRow->addWidget(BrowseBtn);
    v->addLayout(fileRow);
    v->addWidget(nofreqlabel);
    v->addWidget(gplabel);
    auto* planes = new QHBoxLayout;
    planes->addWidget(pecplane);
    planes->addWidget(pmcplane);
    planes->addStretch(1);
    v->addLayout(planes);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(ComputeFarField);
    kinds->addWidget(ComputeNearField);
    kinds->addStretch(1);
    v->addLayout(kinds);
    v->addWidget(FarFieldPanel);
    v->addWidget(NearFieldPanel);
    v->addStretch(1);
    v->addWidget(progresslabel);
    v->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ComputeBtn);
    buttons->addWidget(AbortBtn);
    buttons->addWidget(CloseBtn);
    v->addLayout(buttons);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(ComputeBtn, &QPushButton::clicked, this, [this] { ComputeBtnClick(); });
    // This only leaves a note: the computation goes on until its next call of keepGoing in Run()
    // sees the flag.
    connect(AbortBtn, &QPushButton::clicked, this, [this] { Aborted = true; });
    // Shown without waiting: a result alone would not close it.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The two radio buttons share a parent and exclude each other, so following one of them covers
    // both directions.
    connect(ComputeFarField, &QRadioButton::toggled, this, [this](bool far) {
        FarFieldPanel->setVisible(far);
        NearFieldPanel->setVisible(!far);
    });
    // At most one plane can be ticked, and both may be off. clicked comes from the user only, not
    // from setChecked(), so the two handlers do not set each other off, and ticks set by code must
    // keep this rule themselves.
    connect(pecplane, &QCheckBox::clicked, this, [this] {
        if (pecplane->isChecked())
            pmcplane->setChecked(false);
    });
    connect(pmcplane, &QCheckBox::clicked, this, [this] {
        if (pmcplane->isChecked())
            pecplane->setChecked(false);
    });
    FormShow();
}

void TComputeFarField::FormShow() {
    nofreqlabel->clear();
    SetFileSelected(false);
}

bool TComputeFarField::FormCloseQuery() {
    // A close asked for while computing comes when the computation has ended.
    closeWhenDone_ = busy_;
    return !busy_;
}

void TComputeFarField::FormClose() {
    tables_ = {};
}

// With true, CurrentFileName must already hold the new path, as the label and the tool tip are
// made from it.
void TComputeFarField::SetFileSelected(bool selected) {
    ComputeBtn->setEnabled(selected);
    gplabel->setVisible(selected);
    nofreqlabel->setVisible(selected);
    if (!selected) {
        cfile->setText(Tr("No file selected", "Ingen fil vald"));
        return;
    }
    const QString name = QFileInfo(CurrentFileName).fileName();
    // The label is cut to about 30 average characters so that a long name cannot widen the dialog;
    // the tool tip has the full path.
    cfile->setText(
        fontMetrics().elidedText(name, Qt::ElideRight, fontMetrics().averageCharWidth() * 30));
    cfile->setToolTip(CurrentFileName);
}

// Calls must come in pairs, true and then false: Qt stacks override cursors, and each restore
// takes off just one. busy_ is set first because the event handling at the end can already run
// other handlers, which look at it.
void TComputeFarField::SetBusy(bool busy, const forms::Text& what) {
    busy_ = busy;
    for (QWidget* w : {static_cast<QWidget*>(BrowseBtn), static_cast<QWidget*>(CloseBtn),
                       static_cast<QWidget*>(ComputeFarField),
                       static_cast<QWidget*>(ComputeNearField), FarFieldPanel, NearFieldPanel})
        w->setEnabled(!busy);
    // The images need every element above the plane.
    pecplane->setEnabled(!busy && tables_.allAboveGround);
    pmcplane->setEnabled(!busy && tables_.allAboveGround);
    ComputeBtn->setVisible(!busy);
    AbortBtn->setVisible(busy);
    progresslabel->setText(busy ? what.q() : QString());
    progresslabel->setVisible(busy);
    ProgressBar1->setVisible(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // Lets the new label, buttons and cursor appear before the long work takes over the thread.
    QApplication::processEvents();
}

void TComputeFarField::BrowseBtnClick() {
    const auto choice =
        forms::OpenFile({.caption = Tr("Select current file...", "Välj strömfil..."),
                         .filter = "Current file (*.current.dat)|*.current.dat|Data file "
                                   "(*.dat)|*.dat|All files (*.*)|*.*",
                         .folder = forms::Q(settings_.Projectfolder),
                         .fileName = CurrentFileName,
                         .defaultExt = "*.current.dat"});
    if (choice)
        SelectFile(choice->path());
}

void TComputeFarField::SelectFile(const QString& path) {
    // A refused file leaves the file chosen before as it was: its name, its
    // tables, its texts and "Compute".
    if (!postfield::IsCurrentFile(forms::S(path))) {
        // The file and the line that failed, below the box's words.
        FieldMessage(
            Tr("The specified file is not a current file", "Den angivna filen är ingen strömfil")
                .q() +
            forms::Q("\n" +
                     engine::ResultHeaderFault(forms::S(path), engine::ResultKind::Current)));
        return;
    }
    // The analysis fills local tables. The members are replaced only after every check below has
    // passed, which is what keeps the former file usable when this one is refused.
    postfield::ElementTables tables;
    std::string error, failure;
    bool read = false;
    const auto busy = [this](bool on) {
        SetBusy(on, Tr("Analysing file...", "Analyserar filen..."));
        // Analyse() is given no way to be stopped, so the Abort button that SetBusy() has just
        // shown is hidden again.
        AbortBtn->setVisible(false);
        ComputeBtn->setVisible(!on);
    };
    // Three things can go wrong, each with its own words: the task itself fails and leaves its
    // text in failure, Analyse() returns false with its reason in error, or the file is read but
    // holds no frequency.
    if (!RunBusy(
            busy, [&] { read = Analyse(forms::S(path), tables, error); }, failure)) {
        FieldMessage(forms::Q(failure));
        return;
    }
    if (!read || tables.noFrequencies <= 0) {
        FieldMessage(read ? forms::Text(Tr("The specified current file is empty",
                                           "Den angivna strömfilen är tom"))
                          : forms::Text(error));
        return;
    }
    // Set before the calls below, since CheckGeometryFile() looks for the .geo file by this name
    // and SetFileSelected() displays it.
    CurrentFileName = path;
    const QString base = forms::Q(postfield::BaseName(forms::S(path)));
    FarFieldFileName = base + ".farfield.dat";
    NearFieldFileName = base + ".nearfield.dat";
    tables_ = std::move(tables);
    CheckGeometryFile();
    SetFileSelected(true);
    const int n = tables_.noFrequencies;
    // One frequency and 40 elements read "File contains one frequency and 40 current elements";
    // with three frequencies the text begins "File contains 3 frequencies".
    nofreqlabel->setText((n == 1 ? QString("File contains one frequency")
                                 : QString("File contains %1 frequencies").arg(n)) +
                         QString(" and %1 current elements").arg(tables_.noElements));
    // When the analysis ended, SetBusy() set these boxes while tables_ still belonged to the
    // former file, so they are set again from the new tables.
    pecplane->setEnabled(tables_.allAboveGround);
    pmcplane->setEnabled(tables_.allAboveGround);
    // CheckGeometryFile() may just have ticked a box. A disabled box that stays ticked would still
    // count in ChosenPlane(), so both are cleared. GroundPlaneType keeps the file's plane, and
    // PlaneQuestion() will therefore ask before computing without it.
    if (!tables_.allAboveGround) {
        pecplane->setChecked(false);
        pmcplane->setChecked(false);
    }
}

void TComputeFarField::CheckGeometryFile() {
    const std::string geo = postfield::BaseName(forms::S(CurrentFileName)) + ".geo";
    // -1 means that nothing is known about the plane. PlaneQuestion() has no case for it, so
    // without a geometry file any choice of boxes goes ahead unasked. The ticks are cleared too,
    // so that none is carried over from the former file.
    GroundPlaneType = -1;
    pecplane->setChecked(false);
    pmcplane->setChecked(false);
    if (!QFileInfo::exists(forms::Q(geo))) {
        gplabel->setText("No matching geometry file found");
        return;
    }
    GroundPlaneType = postfield::ReadGroundPlaneType(geo);
    if (GroundPlaneType == 0)
        gplabel->setText("No ground plane is defined in geometry file");
    else if (GroundPlaneType == 1) {
        gplabel->setText("PEC ground plane is defined in geometry file");
        pecplane->setChecked(true);
    } else if (GroundPlaneType == 2) {
        gplabel->setText("PMC ground plane is defined in geometry file");
        pmcplane->setChecked(true);
    }
}

void TComputeFarField::ComputeBtnClick() {
    // Events are handled in the middle of a run, so a second start is turned away here as well as
    // by hiding the button.
    if (busy_)
        return;
    if (ComputeFarField->isChecked())
        CalcFarField();
    else
        CalcNearField();
}

postfield::Plane TComputeFarField::ChosenPlane() const {
    return pecplane->isChecked()   ? postfield::Plane::PEC
           : pmcplane->isChecked() ? postfield::Plane::PMC
                                   : postfield::Plane::None;
}

// Asks only when the boxes disagree with the geometry file. With type 1 (PEC), a ticked PEC box
// passes silently, while a ticked PMC box or no tick at all brings a warning. Any answer but Yes
// gives false, and the computation is not started.
bool TComputeFarField::PlaneQuestion() {
    const bool pec = pecplane->isChecked(), pmc = pmcplane->isChecked();
    const char* warning = nullptr;
    if (GroundPlaneType == 0 && (pec || pmc))
        warning = "Warning! You have requested a computation taking a ground plane into account "
                  "but no plane is "
                  "defined in the geometry file.";
    else if (GroundPlaneType == 1 && !pec && !pmc)
        warning = "Warning! You have requested a computation without taking a ground plane into "
                  "account but a "
                  "PEC plane is defined in the geometry file.";
    else if (GroundPlaneType == 1 && pmc)
        warning = "Warning! You have requested a computation taking a PMC plane into account but a "
                  "PEC plane is "
                  "defined in the geometry file.";
    else if (GroundPlaneType == 2 && !pec && !pmc)
        warning = "Warning! You have requested a computation without taking a ground plane into "
                  "account but a "
                  "PMC plane is defined in the geometry file.";
    else if (GroundPlaneType == 2 && pec)
        warning = "Warning! You have requested a computation taking a PEC plane into account but a "
                  "PMC plane is "
                  "defined in the geometry file.";
    if (!warning)
        return true;
    return forms::MessageBox(QString(warning) + " Continue anyway?", Tr("Confirm", "Bekräfta"),
                             forms::Icon::Question, forms::buttons::YesNo) == forms::mrYes;
}

bool TComputeFarField::Read(TNumEdit* field, double& value) {
    // The value is assigned before the flag is looked at, so after a false return the caller must
    // stop and not use it.
    value = field->GetFloatValue();
    if (!field->ErrorFlag)
        return true;
    FieldMessage(Tr("Not a valid float value", "Inget giltigt flyttal"));
    return false;
}

// The result is false in every case; the Calc functions drop it with a cast and use the call only
// to show the message, move the focus and leave in one statement.
bool TComputeFarField::Refuse(const forms::Text& message, QWidget* focus) {
    FieldMessage(message);
    focus->setFocus();
    return false;
}

void TComputeFarField::CalcFarField() {
    if (!PlaneQuestion())
        return;
    // Theta is measured from the z axis, so with a plane at z=0 only directions up to 90 degrees
    // lie above it. A stop of 120 is accepted without a plane and refused with PEC or PMC. The
    // plane question comes first because the limit depends on the ticks.
    const double thetaMax = ChosenPlane() == postfield::Plane::None ? 180 : 90;
    const QString range = QString("Theta angle should be in range 0 - %1").arg(thetaMax);
    postfield::AngleRange th, ph;
    if (!Read(thetastartt, th.start))
        return;
    if (th.start < 0 || th.start > thetaMax)
        return (void)Refuse(range, thetastartt);
    if (!Read(thetastopt, th.stop))
        return;
    if (th.stop < 0 || th.stop > thetaMax)
        return (void)Refuse(range, thetastopt);
    // Equal start and stop are allowed and ask for a single angle, but the increment must be above
    // zero even then.
    if (th.stop < th.start)
        return (void)Refuse("Theta start angle should be smaller or equal to theta stop angle",
                            thetastartt);
    if (!Read(thetainct, th.inc))
        return;
    if (th.inc <= 0)
        return (void)Refuse("Theta increment should be greater than zero", thetainct);
    if (!Read(phistartt, ph.start))
        return;
    // Unlike theta, phi goes all the way round whether or not a plane is chosen.
    if (ph.start < 0 || ph.start > 360)
        return (void)Refuse("Phi angle should be in range 0 - 360", phistartt);
    if (!Read(phistopt, ph.stop))
        return;
    if (ph.stop < 0 || ph.stop > 360)
        return (void)Refuse("Phi angle should be in range 0 - 360", phistopt);
    if (ph.stop < ph.start)
        return (void)Refuse("Phi start angle should be smaller or equal to phi stop angle",
                            phistartt);
    if (!Read(phiinct, ph.inc))
        return;
    if (ph.inc <= 0)
        return (void)Refuse("Phi increment should be greater than zero", phiinct);
    // Run() takes the ranges of both kinds and uses those of the kind asked for; these axes only
    // fill the place, as the empty angles do in CalcNearField().
    const postfield::AxisRange none[3];
    Run(true, th, ph, none);
}

void TComputeFarField::CalcNearField() {
    if (!PlaneQuestion())
        return;
    // With a plane the points must not start below z=0. Without one the limit is so far down that
    // it stops no ordinary value.
    const double lower = ChosenPlane() == postfield::Plane::None ? -1e98 : 0;
    postfield::AxisRange axes[3];
    TNumEdit* fields[3][3] = {
        {xstartt, xstopt, xinct}, {ystartt, ystopt, yinct}, {zstartt, zstopt, zinct}};
    const char names[3] = {'x', 'y', 'z'};
    // The axes are checked in the order x, y, z and each as start, stop, increment; the first
    // fault ends the check, so one message is shown at a time.
    for (int a = 0; a < 3; ++a) {
        const QString n(names[a]);
        if (!Read(fields[a][0], axes[a].start))
            return;
        // Only z has a lower limit, and testing its start is enough: the stop may not be below the
        // start. With a limit of 0 and a start of 0.5, a stop of 0.2 is refused by the next test.
        if (a == 2 && axes[a].start < lower)
            return (void)Refuse("z-start should be greater or equal to " +
                                    forms::Q(base::FormatShortest(lower)),
                                zstartt);
        if (!Read(fields[a][1], axes[a].stop))
            return;
        if (axes[a].stop < axes[a].start)
            return (void)Refuse(n + "-stop should be greater or equal to " + n + "-start",
                                fields[a][1]);
        if (!Read(fields[a][2], axes[a].inc))
            return;
        if (axes[a].inc <= 0)
            return (void)Refuse(n + "-increment should be greater than zero", fields[a][2]);
    }
    Run(false, {}, {}, axes);
}

void TComputeFarField::Run(bool farField, const postfield::AngleRange& theta,
                           const postfield::AngleRange& phi,
                           const postfield::AxisRange (&axes)[3]) {
    // The name is asked for after all checks have passed, and cancelling here leaves everything as
    // it was. The suggested names were set by SelectFile().
    const auto choice = forms::SaveFile(
        farField
            ? forms::FileRequest{.caption = Tr("Save far-field as...", "Spara fjärrfält som..."),
                                 .filter = "Far-field file (*.farfield.dat)|*.farfield.dat",
                                 .folder = forms::Q(settings_.Projectfolder),
                                 .fileName = FarFieldFileName,
                                 .defaultExt = "*.farfield.dat"}
            : forms::FileRequest{.caption = Tr("Save near-field as...", "Spara närfält som..."),
                                 .filter = "Near-field file (*.nearfield.dat)|*.nearfield.dat",
                                 .folder = forms::Q(settings_.Projectfolder),
                                 .fileName = NearFieldFileName,
                                 .defaultExt = "*.nearfield.dat"});
    if (!choice)
        return;
    postfield::FieldRun run;
    run.currentFile = forms::S(CurrentFileName);
    run.outputFile = forms::S(choice->path());
    run.plane = ChosenPlane();
    run.precision = settings_.FilePrecision;
    run.threads = base::UsableCores();
    run.rcs = postfield::RcsAvailable(run.currentFile);
    // Cleared for each run; a flag left from an earlier abort would end this one at its first
    // block.
    Aborted = false;
    // A range from 0 to 0 would turn the bar into Qt's endless busy display, hence at least 1.
    ProgressBar1->setRange(0, std::max(tables_.noFrequencies, 1));
    ProgressBar1->setValue(0);
    run.keepGoing = [this](int block) {
        // Blocks count from 1 and the bar shows how many came before: with three frequencies,
        // block 1 gives 0 and block 3 gives 2.
        ProgressBar1->setValue(block - 1);
        // This call is what lets a click on Abort or a close request be handled during the run, so
        // Aborted is read after it.
        QApplication::processEvents();
        return !Aborted;
    };
    postfield::RunOutcome out;
    std::string failure;
    const bool ran =
        RunBusy([this](bool busy) { SetBusy(busy, Tr("Computing...", "Beräknar...")); },
                [&] {
                    out = farField ? FarFieldRun(tables_, run, theta, phi)
                                   : NearFieldRun(tables_, run, axes[0], axes[1], axes[2]);
                },
                failure);
    // Has to wait until RunBusy() is over: FormCloseQuery() refuses as long as busy_ is set. The
    // user has already asked to leave, so no box about the outcome is shown, whether the run
    // succeeded or not.
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        close();
        return;
    }
    // Tested first because out is filled only by a computation that returned; after a failure of
    // the task itself its end says nothing. An abort is the user's own wish and gets an
    // information box, not an error.
    if (!ran)
        FieldMessage(forms::Q(failure));
    else if (out.end == postfield::RunEnd::Aborted)
        forms::MessageBox(Tr("Computation aborted!", "Beräkningen avbröts!"),
                          Tr("Computation done!", "Beräkningen klar!"), forms::Icon::Information);
    else if (out.end == postfield::RunEnd::Failed)
        FieldMessage(out.message);
    else
        forms::MessageBox((farField ? Tr("Far-field written to", "Fjärrfältet skrevs till")
                                    : Tr("Near-field written to", "Närfältet skrevs till"))
                                  .q() +
                              "\n" + choice->path(),
                          Tr("Computation done!", "Beräkningen klar!"), forms::Icon::Information);
}
