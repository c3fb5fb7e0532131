/*
 * Edits one function unit of a zone directly in the edited model: ticking a box or typing a name
 * changes the unit at once. FormShow takes a snapshot first, and FormClose puts it back on Cancel.
 * ZoneIndex and FunitIndex must name an existing unit before the form is shown, because nearly
 * everything here reaches it through Unit(). The tick boxes show whether the files exist, not what
 * the lists contain, so opening the form does not alter a list whose file is gone.
 */
#include "dialogs/EditFE.h"

#include "dialogs/CircuitEditing.h"
#include "dialogs/EditorSupport.h"
#include "dialogs/SetZonPos.h"
#include "environment/DefRadEg.h"
#include "environment/DefReRs.h"
#include "model/Groundings.h"
#include "platform/base/Messages.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using forms::Make;
using forms::MarkNotAvailable;
using forms::Tr;

TEditFE* EditFE = nullptr;

namespace {

// A requirement list is in use when its first file is set and exists.
bool ListInUse(const TextList& list) {
    return !list.empty() && DataFileExists(list.front());
}

// Names the first file only and marks that more follow: a list of three files gives the first
// title and " + ...", a list of one gives the title alone.
std::string ListSummary(const TextList& list) {
    const std::string first = list.empty() ? base::LoadStr(0) : FileTitle(list.front(), true);
    return first + (list.size() >= 2 ? " + ..." : "");
}

// A default file, or "Not defined" when it does not exist.
std::string DefaultOrNone(const std::string DefaultDataFiles::*field) {
    // The pointer to member selects which default is wanted, so the three tick boxes share one
    // lookup and one test of existence.
    forms::ProgramServices* program = forms::Program();
    const std::string name = program ? program->DefaultFiles().*field : std::string();
    return DataFileExists(name) ? name : base::LoadStr(0);
}

} // namespace

TEditFE::TEditFE(QWidget* parent) : TObjectEditor(parent, "tabort") {
    setObjectName("EditFE");
    SetCaption(Tr("Properties for functional unit", "Egenskaper för funktionsenhet"));
    auto* grid = new QGridLayout;
    // The table holds references to the form's own pointer members, so assigning r.box and
    // r.button in the loop sets emission, talighet, radio and their buttons. The const applies to
    // the references and not to the pointers behind them.
    const struct {
        QCheckBox*& box;
        QPushButton*& button;
        const char *boxName, *buttonName;
        Tr text;
    } rows[] = {
        {emission, emissionegenskaper, "emission", "emissionegenskaper",
         Tr("Radiated emission", "Fältemission")},
        {talighet, talighetegenskaper, "talighet", "talighetegenskaper",
         Tr("Radiated susceptibility", "Fälttålighet")},
        {radio, radioegenskaper, "radio", "radioegenskaper",
         Tr("Radio properties", "Radioegenskaper")},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.box = Make<QCheckBox>(this, r.boxName, r.text);
        r.button = Make<QPushButton>(this, r.buttonName, Tr("Properties", "Egenskaper"));
        grid->addWidget(r.box, row, 0);
        grid->addWidget(r.button, row++, 1);
    }
    jordegenskaper =
        Make<QPushButton>(this, "jordegenskaper",
                          Tr("Connection of port reference to reference in F-unit",
                             "Anslutning av portars referens till referens i F-enhet"));
    // The loop leaves row at 3, so this button fills both columns of row 3 and the next two share
    // row 4.
    grid->addWidget(jordegenskaper, row++, 0, 1, 2);
    utseende = Make<QPushButton>(this, "utseende", Tr("Appearance", "Utseende"));
    position = Make<QPushButton>(this, "position", Tr("Position", "Verklig position"));
    grid->addWidget(utseende, row, 0);
    grid->addWidget(position, row, 1);
    Fields->addLayout(grid);

    // The reference connections need the circuit editor (see FormShow).
    MarkNotAvailable(jordegenskaper);

    connect(namned, &QLineEdit::textChanged, this, &TEditFE::namnedChange);
    // The boxes use clicked, which Qt sends for the user's action but not for setChecked. With
    // toggled, FormShow would replace the unit's lists merely by showing their state.
    connect(emission, &QCheckBox::clicked, this, &TEditFE::emissionClick);
    connect(talighet, &QCheckBox::clicked, this, &TEditFE::talighetClick);
    connect(radio, &QCheckBox::clicked, this, &TEditFE::radioClick);
    connect(emissionegenskaper, &QPushButton::clicked, this, [this] { RequirementsClick(true); });
    connect(talighetegenskaper, &QPushButton::clicked, this, [this] { RequirementsClick(false); });
    connect(radioegenskaper, &QPushButton::clicked, this, &TEditFE::radioegenskaperClick);
    connect(utseende, &QPushButton::clicked, this, [this] { AppearanceClick(Unit()); });
    connect(position, &QPushButton::clicked, this, &TEditFE::positionClick);
    connect(jordegenskaper, &QPushButton::clicked, this, &TEditFE::jordegenskaperClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditFE::tabortClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditFE::HelpBtnClick);
    SetHelpContext(2);
}

void TEditFE::positionClick() {
    // Written into the unit at once; the editor's Cancel takes it back with the rest.
    if (EditObjectPosition(EditedModel(), ZoneIndex, FunitIndex))
        RedrawEditedCanvas();
    OKBtn->setFocus();
}

// The at calls throw on an index out of range. The reference points into the model's vectors, so
// it must not be kept while zones or units are added or removed.
fenhet& TEditFE::Unit() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex)).FunctionUnits.at(size_t(FunitIndex));
}

void TEditFE::FormShow() {
    GroundingSyncOnly = false;
    const fenhet& u = Unit();
    // The order matters: ShowAvailable may enable the button, and the test for ports has to be
    // able to disable it afterwards.
    circuitediting::ShowAvailable(jordegenskaper, bool(circuitediting::EditList));
    // Only ports have a reference to connect.
    if (u.Ports.empty())
        jordegenskaper->setEnabled(false);
    // Every list is kept as it stands: a first file that has gone (a moved
    // project) shows the box cleared, and only the user's click replaces the list.
    undo_ = EditSnapshot<fenhet>(u);
    emission->setChecked(ListInUse(u.Emission));
    talighet->setChecked(ListInUse(u.Susceptibility));
    // Setting the text can run namnedChange, which writes the name into the unit and redraws the
    // canvas. The snapshot must therefore be taken before this line.
    namned->setText(QString::fromStdString(u.Name));
    DeleteRequested = false;
    radio->setChecked(DataFileExists(u.RadioFile));
    // setChecked does not run the click handlers, so the buttons are brought into line with the
    // boxes here.
    EnableProperties();
    ShowInfo();
    namned->setFocus();
}

void TEditFE::ShowInfo() {
    const Project& p = EditedModel();
    const fenhet& u = Unit();
    std::string lines;
    // The line break goes in front of each line but the first, so the text neither starts nor ends
    // with an empty line.
    auto add = [&](const std::string& s) { lines += (lines.empty() ? "" : "\n") + s; };
    add(base::LoadStr(400) + p.ZoneList.at(size_t(ZoneIndex)).Name);
    add(base::LoadStr(405) + std::to_string(u.Ports.size()));
    add(base::LoadStr(99) + ListSummary(u.Emission));
    add(base::LoadStr(107) + ListSummary(u.Susceptibility));
    add(base::LoadStr(412) + FileTitle(u.RadioFile, true));
    ShowInfoText(lines);
}

// A properties button works while its box is ticked.
void TEditFE::EnableProperties() {
    emissionegenskaper->setEnabled(emission->isChecked());
    talighetegenskaper->setEnabled(talighet->isChecked());
    radioegenskaper->setEnabled(radio->isChecked());
}

// One dialog serves both lists, and Emission tells it which. All three fields must be set before
// ShowModal, since the same instance was perhaps last used for another unit. The summary is built
// again afterwards because the files may have changed.
void TEditFE::RequirementsClick(bool emissionFiles) {
    TDefReRs& editor = TDefReRs::Instance();
    editor.ZoneIndex = ZoneIndex;
    editor.UnitIndex = FunitIndex;
    editor.Emission = emissionFiles;
    editor.ShowModal();
    ShowInfo();
    OKBtn->setFocus();
}

void TEditFE::radioegenskaperClick() {
    TDefRadEg& editor = TDefRadEg::Instance();
    editor.ZoneIndex = ZoneIndex;
    editor.UnitIndex = FunitIndex;
    editor.ShowModal();
    ShowInfo();
    OKBtn->setFocus();
}

void TEditFE::emissionClick() {
    // The whole list is replaced by a single entry, so further files are dropped until Cancel
    // brings them back. If the default file does not exist, the entry is the not-defined text, yet
    // the box stays ticked and its button is enabled, so a file can still be chosen there.
    Unit().Emission = {emission->isChecked() ? DefaultOrNone(&DefaultDataFiles::DefaultEmissionFile)
                                             : base::LoadStr(0)};
    EnableProperties();
    ShowInfo();
}

void TEditFE::talighetClick() {
    Unit().Susceptibility = {talighet->isChecked()
                                 ? DefaultOrNone(&DefaultDataFiles::DefaultImmunityFile)
                                 : base::LoadStr(0)};
    EnableProperties();
    ShowInfo();
}

void TEditFE::radioClick() {
    // The radio properties are a single file name, not a list, but otherwise follow the same rule.
    Unit().RadioFile = radio->isChecked()
                           ? DefaultOrNone(&DefaultDataFiles::DefaultRadioPropertiesFile)
                           : base::LoadStr(0);
    EnableProperties();
    ShowInfo();
}

void TEditFE::namnedChange() {
    const auto& zones = EditedModel().ZoneList;
    // Text can change while the indices name no unit, and Unit() would then throw.
    if (!Has(zones, ZoneIndex) || !Has(zones[size_t(ZoneIndex)].FunctionUnits, FunitIndex))
        return;
    Unit().Name = namned->text().toStdString();
    RedrawEditedCanvas();
}

void TEditFE::tabortClick() {
    AskDelete(base::LoadStr(105) + "'" + namned->text().toStdString() + "'" + base::LoadStr(476));
}

void TEditFE::HelpBtnClick() {
    ShowDialogHelp();
}

void TEditFE::jordegenskaperClick() {
    fenhet& u = Unit();
    // Noted before the sync, which may fill the list. If the editor then gives nothing back, a
    // list that was empty is emptied again.
    const bool wasEmpty = u.Notes.empty();
    SyncGroundingList(u.Notes, UnitGroundedObjects(u));
    // With this flag set, the method only brings the list up to date and the editor stays closed.
    // FormShow clears the flag.
    if (GroundingSyncOnly)
        return;
    // Cancel keeps the synced list, unless the unit had none before.
    if (std::optional<TextList> edited =
            circuitediting::EditList ? circuitediting::EditList(u.Notes, false) : std::nullopt)
        u.Notes = std::move(*edited);
    else if (wasEmpty)
        u.Notes.clear();
    OKBtn->setFocus();
}

void TEditFE::FormClose() {
    // Restore has to come before Clear. Any result other than Cancel leaves the edits in place and
    // does not call Unit(), so the unit need not exist then.
    if (ModalResult() == forms::mrCancel)
        undo_.Restore(Unit());
    undo_.Clear();
}
