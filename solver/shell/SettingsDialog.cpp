/*
 * Edits the program's settings through a reference to the caller's object. FormShow loads the
 * controls and keeps a copy of some of them in kept_, from which FormClose restores them unless
 * the result is mrOk. Most choices wait for OkBtnClick, which gathers them in a copy and assigns
 * it to the settings after the checks. The navigation bar, the toolbox and the clearing of the
 * recent list act at once, through the hooks ShowOutbar, ShowToolbox and RecentCleared, each of
 * which may be left unset.
 */
#include "solver/shell/SettingsDialog.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/shell/CheckedButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

using forms::Tr;

namespace {

QSpinBox* Rows(QWidget* parent, const char* name) {
    auto* box = forms::Make<QSpinBox>(parent, name);
    // A spin box clamps what it is given, so a stored row count outside these limits shows as the
    // nearest limit.
    box->setRange(quill::kMinGridRows, quill::kMaxGridRows);
    box->setSingleStep(100);
    return box;
}

QPushButton* Reset(QWidget* parent, const char* name, const std::function<void()>& action) {
    auto* b = forms::Make<QPushButton>(parent, name, Tr("Reset", "Återställ"));
    // The button is also the connection's context, so the action goes away with it. The actions
    // passed in change controls only; the settings follow on OK.
    QObject::connect(b, &QPushButton::clicked, b, action);
    return b;
}

} // namespace

TSettingsDialog::TSettingsDialog(quill::SolverSettings& settings, QWidget* parent)
    : Form(parent), settings_(settings) {
    setObjectName("SettingsDialog");
    SetCaption(Tr("Settings", "Inställningar"));

    auto* general = forms::Make<QGroupBox>(this, "GroupBox1", Tr("General", "Allmänt"));
    auto* g = new QGridLayout(general);
    showsum = forms::Make<QCheckBox>(general, "showsum",
                                     Tr("Show parameters before simulation", "Visa parametrar före simulering"));
    showtime = forms::Make<QCheckBox>(general, "showtime",
                                      Tr("Show elapsed time after simulation", "Visa tidsåtgång efter simulering"));
    showoutbar = forms::Make<QCheckBox>(general, "showoutbar", Tr("Show navigation bar", "Visa navigeringslist"));
    showtoolbox = forms::Make<QCheckBox>(general, "showtoolbox", Tr("Show toolbox", "Visa verktygslåda"));
    compeff = forms::Make<QCheckBox>(general, "compeff",
                                     Tr("Compute power budget (results shown in separate window)",
                                        "Beräkna effektbudget (resultat i separat fönster)"));
    // Counts grid rows across both parts: the five boxes take rows 0 to 4, so the digits line
    // lands on row 5.
    int r = 0;
    for (QCheckBox* box : {showsum, showtime, showoutbar, showtoolbox, compeff})
        g->addWidget(box, r++, 0, 1, 3);
    PrecUpDown = forms::Make<QSpinBox>(general, "PrecUpDown");
    PrecUpDown->setRange(4, 18);
    g->addWidget(new QLabel(Tr("Number of significant digits in data files",
                               "Antal värdesiffror i datafiler"), general), r, 0);
    g->addWidget(PrecUpDown, r, 1);
    g->addWidget(Reset(general, "ResetPrec", [this] { PrecUpDown->setValue(6); }), r++, 2);
    g->setColumnStretch(0, 1);

    auto* spar = forms::Make<QGroupBox>(this, "GroupBox2",
                                        Tr("Reference impedance for S-parameters [Ohm]",
                                           "Referensimpedans för S-parametrar [Ohm]"));
    auto* sg = new QHBoxLayout(spar);
    sre = forms::Make<TNumEdit>(spar, "sre");
    sim = forms::Make<TNumEdit>(spar, "sim");
    sre->setText("50");
    sim->setText("0");
    sg->addWidget(new QLabel(Tr("Real-part", "Realdel"), spar));
    sg->addWidget(sre);
    sg->addWidget(new QLabel(Tr("Imaginary-part", "Imaginärdel"), spar));
    sg->addWidget(sim);
    sg->addWidget(Reset(spar, "ResetSpar", [this] {
        sre->setText("50");
        sim->setText("0");
    }));

    auto* grids = forms::Make<QGroupBox>(this, "GroupBox3", Tr("Grids", "Tabeller"));
    auto* gg = new QGridLayout(grids);
    WireUpDown = Rows(grids, "WireUpDown");
    VoltUpDown = Rows(grids, "VoltUpDown");
    CurrUpDown = Rows(grids, "CurrUpDown");
    ImpUpDown = Rows(grids, "ImpUpDown");
    // One entry for each grid: its box, label, reset button name and default count. The three
    // source and impedance grids share one default.
    const struct {
        QSpinBox* box;
        Tr label;
        const char* reset;
        int value;
    } rows[] = {
        {WireUpDown, Tr("Number of rows in wire grid", "Antal rader i trådtabellen"), "ResetWire",
         quill::kDefaultWireRows},
        {VoltUpDown, Tr("Number of rows in voltage source grid", "Antal rader i spänningskälltabellen"),
         "ResetVolt", quill::kDefaultSourceRows},
        {CurrUpDown, Tr("Number of rows in current source grid", "Antal rader i strömkälltabellen"),
         "ResetCurr", quill::kDefaultSourceRows},
        {ImpUpDown, Tr("Number of rows in impedance grid", "Antal rader i impedanstabellen"), "ResetImp",
         quill::kDefaultSourceRows}};
    r = 0;
    for (const auto& row : rows) {
        gg->addWidget(new QLabel(row.label, grids), r, 0);
        gg->addWidget(row.box, r, 1);
        // Copied out for the lambda below, which runs long after the loop and the local table are
        // gone.
        QSpinBox* box = row.box;
        const int value = row.value;
        gg->addWidget(Reset(grids, row.reset, [box, value] { box->setValue(value); }), r++, 2);
    }
    gg->setColumnStretch(0, 1);

    auto* folder = forms::Make<QGroupBox>(this, "GroupBox4",
                                          Tr("Default folder for project files:", "Standardmapp för projektfiler:"));
    auto* fg = new QHBoxLayout(folder);
    profolder = forms::Make<QLineEdit>(folder, "profolder");
    // Room for about 40 average characters, so that a usual path can be read without scrolling.
    profolder->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* browse = forms::Make<QPushButton>(folder, "BrowseBtn", Tr("Browse...", "Bläddra..."));
    connect(browse, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    fg->addWidget(profolder, 1);
    fg->addWidget(browse);

    auto* clear = forms::Make<QPushButton>(this, "ClearMru",
                                           Tr("Clear list with most recently used project files",
                                              "Töm listan med senast använda projektfiler"));
    connect(clear, &QPushButton::clicked, this, [this] { ClearMruClick(); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(spar);
    column->addWidget(grids);
    column->addWidget(folder);
    auto* clearRow = new QHBoxLayout;
    clearRow->addWidget(clear);
    clearRow->addStretch(1);
    column->addLayout(clearRow);
    // OK runs OkBtnClick, which sets mrOk itself, so a refused value can keep the dialog open.
    const forms::DialogButtons b = AddCheckedOkCancel(*this, column, [this] { OkBtnClick(); });
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    // Wired to clicked, not toggled, so that setChecked in FormShow, ToolboxClosed and FormClose
    // doesn't set off the handlers.
    connect(showoutbar, &QCheckBox::clicked, this, [this] { showoutbarClick(); });
    connect(showtoolbox, &QCheckBox::clicked, this, [this] { showtoolboxClick(); });
    // Must follow the creation of the controls, since it writes to them and takes the first copy
    // into kept_.
    FormShow();
}

void TSettingsDialog::FormShow() {
    const quill::SolverSettings& s = settings_;
    PrecUpDown->setValue(s.FilePrecision);
    profolder->setText(forms::Q(s.Projectfolder));
    showsum->setChecked(s.Showsummary);
    showtime->setChecked(s.Showtime);
    showoutbar->setChecked(s.Showoutbar);
    showtoolbox->setChecked(s.Showtoolbox);
    compeff->setChecked(s.compeff);
    WireUpDown->setValue(s.WireGridRowCount);
    VoltUpDown->setValue(s.VoltGridRowCount);
    CurrUpDown->setValue(s.CurrGridRowCount);
    ImpUpDown->setValue(s.ImpGridRowCount);
    // Taken after the boxes are loaded, so that it holds the state at opening. FormClose walks the
    // boxes in the same order, and the two lists must stay alike.
    int k = 0;
    for (QCheckBox* box : {showsum, showtime, showoutbar, showtoolbox, compeff})
        kept_.boxes[k++] = box->isChecked();
    kept_.sre = sre->text();
    kept_.sim = sim->text();
}

void TSettingsDialog::showoutbarClick() {
    // Stored before OK, so that the setting agrees with what is on screen; FormClose takes it back
    // on Cancel.
    settings_.Showoutbar = showoutbar->isChecked();
    if (ShowOutbar)
        ShowOutbar(settings_.Showoutbar);
}

void TSettingsDialog::showtoolboxClick() {
    settings_.Showtoolbox = showtoolbox->isChecked();
    if (ShowToolbox)
        ShowToolbox(settings_.Showtoolbox);
}

// Brings the box and the setting in line with a toolbox that is already closed. It doesn't call
// ShowToolbox, as setChecked emits no clicked.
void TSettingsDialog::ToolboxClosed() {
    showtoolbox->setChecked(false);
    settings_.Showtoolbox = false;
}

void TSettingsDialog::FormClose() {
    if (ModalResult() == forms::mrOk)
        return;
    // Cancel: the boxes that acted at once act back.
    int k = 0;
    for (QCheckBox* box : {showsum, showtime, showoutbar, showtoolbox, compeff})
        box->setChecked(kept_.boxes[k++]);
    // The box now shows the state at opening, so a difference means the bar was switched
    // meanwhile. Opened with the bar on and then switched off, the box is ticked again while the
    // setting is false, and the handler stores true and shows the bar.
    if (settings_.Showoutbar != showoutbar->isChecked())
        showoutbarClick();
    if (settings_.Showtoolbox != showtoolbox->isChecked())
        showtoolboxClick();
    sre->setText(kept_.sre);
    sim->setText(kept_.sim);
}

void TSettingsDialog::OkBtnClick() {
    // Reports a bad value and leads the user back to its field. Line edits also get their text
    // selected; a spin box only gets the focus. It returns nothing, so the checks below can leave
    // OkBtnClick with "return refuse(...)" before anything is stored.
    const auto refuse = [](QWidget* field, const forms::Text& text, const forms::Text& caption,
                           forms::Icon icon = forms::Icon::Warning) {
        forms::MessageBox(text, caption, icon);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        field->setFocus();
    };
    const Tr error("Error", "Fel");
    // The error flag belongs to the latest read, so each field is read first and its flag tested
    // right after.
    const double re = sre->GetFloatValue();
    if (sre->ErrorFlag)
        return refuse(sre, sre->ErrorText, error);
    const double im = sim->GetFloatValue();
    if (sim->ErrorFlag)
        return refuse(sim, sim->ErrorText, error);
    // Judges the two parts together, once each is a valid number; the focus goes to the real part
    // whichever is at fault.
    if (const auto refusal = quill::ReferenceImpedanceRefusal(re, im))
        return refuse(sre, forms::Text(refusal->message), error);

    // A copy, so a refusal further down leaves the real settings alone. Starting from settings_
    // also carries over what isn't gathered here, such as the bar and toolbox states already
    // stored.
    quill::SolverSettings next = settings_;
    next.WireGridRowCount = WireUpDown->value();
    next.VoltGridRowCount = VoltUpDown->value();
    next.CurrGridRowCount = CurrUpDown->value();
    next.ImpGridRowCount = ImpUpDown->value();
    // Without grids there is nothing to compare the new row counts with, and the check is left
    // out.
    if (Grids) {
        const std::string refusal = quill::RowCountRefusal(*Grids, next);
        if (!refusal.empty()) {
            // The refusal is plain text, so the box to focus is found by the grid's name in it.
            // These phrases must match the wording of RowCountRefusal; if none does, the wire box
            // gets the focus, and if several do, the last one.
            const std::pair<QSpinBox*, bool> boxes[] = {
                {WireUpDown, refusal.find("wire grid") != std::string::npos},
                {VoltUpDown, refusal.find("voltage source") != std::string::npos},
                {CurrUpDown, refusal.find("current source") != std::string::npos},
                {ImpUpDown, refusal.find("impedance") != std::string::npos}};
            QWidget* field = WireUpDown;
            for (auto [box, named] : boxes)
                if (named)
                    field = box;
            return refuse(field, forms::Text(refusal), error);
        }
    }

    const std::filesystem::path folder = forms::S(profolder->text());
    std::error_code ec;
    // With an error code the test doesn't throw: a path that can't be examined counts as no folder
    // and leads to the question.
    if (!std::filesystem::is_directory(folder, ec)) {
        switch (forms::MessageBox(Tr("The specified project files folder doesn't exist, would you like the "
                                     "folder to be created?",
                                     "Den angivna mappen för projektfiler finns inte, vill du skapa den?"),
                                  Tr("Confirm", "Bekräfta"), forms::Icon::Question, forms::buttons::YesNoCancel)) {
        case forms::mrYes:
            // create_directories returns false when it made nothing new, even if the folder is
            // there, so a second look decides. An empty path is refused without trying.
            if (folder.empty() || (!std::filesystem::create_directories(folder, ec) &&
                                   !std::filesystem::is_directory(folder, ec)))
                return refuse(profolder, Tr("The folder couldn't be created", "Mappen kunde inte skapas"),
                              error, forms::Icon::Error);
            break;
        case forms::mrNo:
            // No goes back to the stored folder and carries on saving the other settings.
            profolder->setText(forms::Q(settings_.Projectfolder));
            break;
        default:
            // Any other answer returns to the dialog with nothing stored.
            return;
        }
    }

    next.FilePrecision = PrecUpDown->value();
    // Read again from the field, because the answer No may have replaced the text since the check.
    next.Projectfolder = forms::S(profolder->text());
    next.Showsummary = showsum->isChecked();
    next.Showtime = showtime->isChecked();
    next.compeff = compeff->isChecked();
    next.ReferenceImpedance = {re, im};
    // Has to be worked out before the assignment below, which makes the old and new counts equal.
    const bool rowsChanged = next.WireGridRowCount != settings_.WireGridRowCount ||
                             next.VoltGridRowCount != settings_.VoltGridRowCount ||
                             next.CurrGridRowCount != settings_.CurrGridRowCount ||
                             next.ImpGridRowCount != settings_.ImpGridRowCount;
    settings_ = next;
    // Called after the assignment, so that the hook finds the new row counts in the settings.
    if (rowsChanged && RowCountsChanged)
        RowCountsChanged();
    SetModalResult(forms::mrOk);
}

void TSettingsDialog::BrowseBtnClick() {
    // A dialog left without a choice keeps the text. A chosen folder only fills the field and is
    // checked and stored by OK.
    if (const auto chosen = forms::ChooseFolder(Tr("Select a folder", "Välj en mapp"), profolder->text()))
        profolder->setText(*chosen);
}

void TSettingsDialog::ClearMruClick() {
    if (forms::MessageBox(Tr("This will clear the list with most recently used project files, proceed?",
                             "Listan med senast använda projektfiler töms, fortsätta?"),
                          Tr("Confirm!", "Bekräfta!"), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    // Blanks each slot in the settings at once. kept_ holds no copy of the list, so Cancel doesn't
    // bring it back.
    settings_.RecentProjects.fill(std::string());
    if (RecentCleared)
        RecentCleared();
}
