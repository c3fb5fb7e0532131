/*
 * Edits one zone of the edited project in place. ZoneIndex has to be set before the form is shown;
 * from then on the handlers fetch the zone through Zone() and write straight into it. FormShow
 * saves a copy of the zone before it fills the controls, and FormClose either puts that copy back
 * or settles the shield. The shield handlers finish with ShowInfo, so the information text follows
 * the change at once.
 */
#include "dialogs/EditZon.h"

#include "dialogs/CircuitEditing.h"
#include "dialogs/EditorSupport.h"
#include "dialogs/SetZonPos.h"
#include "environment/SetMil.h"
#include "model/EditSession.h"
#include "model/Groundings.h"
#include "model/ZoneShield.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include "platform/forms/Kit.h"
#include "shield/BerSkal.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

using forms::Make;
using forms::MarkNotAvailable;
using forms::Tr;

TEditZon* EditZon = nullptr;

TEditZon::TEditZon(QWidget* parent) : TObjectEditor(parent, "Delete") {
    setObjectName("EditZon");
    SetCaption(Tr("Properties for zone", "Egenskaper för zon"));
    auto* grid = new QGridLayout;
    skarm = Make<QCheckBox>(this, "skarm", Tr("Shield", "Skärm"));
    skarmegenskaper = Make<QPushButton>(this, "skarmegenskaper", Tr("Properties", "Egenskaper"));
    Defmil = Make<QPushButton>(this, "Defmil",
                               Tr("Initial electromagnetic environment in outer zone",
                                  "Initialt elektromagnetiskt fält i yttre zon"));
    Bevel4 = forms::Separator(this, "Bevel4");
    aperturer = Make<QCheckBox>(this, "aperturer", Tr("Apertures", "Aperturer"));
    aperturer->setEnabled(false); // apertures carry no function
    aperturegenskaper =
        Make<QPushButton>(this, "aperturegenskaper", Tr("Properties", "Egenskaper"));
    aperturegenskaper->setEnabled(false);
    jordegenskaper = Make<QPushButton>(
        this, "jordegenskaper", Tr("Grounding of object in zone", "Jordning av objekt i zon"));
    utseende = Make<QPushButton>(this, "utseende", Tr("Appearance", "Utseende"));
    RealSize = Make<QPushButton>(this, "RealSize", Tr("Real size", "Verklig storlek"));
    grid->addWidget(skarm, 0, 0);
    grid->addWidget(skarmegenskaper, 0, 1);
    grid->addWidget(Defmil, 1, 0, 1, 2);
    grid->addWidget(Bevel4, 2, 0, 1, 2);
    grid->addWidget(aperturer, 3, 0);
    grid->addWidget(aperturegenskaper, 3, 1);
    grid->addWidget(jordegenskaper, 4, 0, 1, 2);
    grid->addWidget(utseende, 5, 0);
    grid->addWidget(RealSize, 5, 1);
    Fields->addLayout(grid);

    // The grounding circuit needs the circuit editor (see FormShow).
    MarkNotAvailable(jordegenskaper);

    connect(namned, &QLineEdit::textChanged, this, &TEditZon::namnedChange);
    // The clicked signal is not emitted by setChecked, so FormShow and skarmClick can set the box
    // from code without running this handler. The name field above differs: textChanged also fires
    // on setText.
    connect(skarm, &QCheckBox::clicked, this, &TEditZon::skarmClick);
    connect(skarmegenskaper, &QPushButton::clicked, this, &TEditZon::skarmegenskaperClick);
    connect(Defmil, &QPushButton::clicked, this, &TEditZon::DefmilClick);
    // Zone() is looked up at the click and not here, where ZoneIndex is still -1.
    connect(utseende, &QPushButton::clicked, this, [this] { AppearanceClick(Zone()); });
    connect(RealSize, &QPushButton::clicked, this, &TEditZon::RealSizeClick);
    connect(jordegenskaper, &QPushButton::clicked, this, &TEditZon::jordegenskaperClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditZon::DeleteClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditZon::HelpBtnClick);
}

// The environment dialog is one shared instance, so it must be told the zone before it opens.
void TEditZon::DefmilClick() {
    TSetMil& environment = TSetMil::Instance();
    environment.ZoneIndex = ZoneIndex;
    environment.ShowModal();
    OKBtn->setFocus();
}

// With ZoneIndex at -1 the cast gives a huge index and at() throws, instead of reading outside the
// list.
zon& TEditZon::Zone() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex));
}

void TEditZon::FormShow() {
    // Cleared at each show, since a flag left set would make jordegenskaperClick return before it
    // opens the list editor.
    GroundingSyncOnly = false;
    const zon& z = Zone();
    // Comes before the test for an empty zone, which then has the last word and can switch the
    // button off even when a list editor exists.
    circuitediting::ShowAvailable(jordegenskaper, bool(circuitediting::EditList));
    // A zone with nothing inside has nothing to ground.
    if (z.ChildZones.empty() && z.FunctionUnits.empty() && z.Ports.empty())
        jordegenskaper->setEnabled(false);
    // Lists are copied as they stand: a missing first file must not cost the others.
    undo_ = EditSnapshot<zon>(z);
    // Must follow the snapshot: a changed text runs namnedChange, which already writes to the zone
    // and redraws the canvas.
    namned->setText(QString::fromStdString(z.Name));
    // A negative ParentZone marks the outer zone. It offers the initial environment, while shield,
    // apertures and deletion are hidden.
    const bool outer = z.ParentZone < 0;
    if (outer)
        skarm->setChecked(false);
    // The casts give the list a single element type, which a loop over a braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(skarm), static_cast<QWidget*>(skarmegenskaper),
                       static_cast<QWidget*>(aperturer), static_cast<QWidget*>(aperturegenskaper),
                       static_cast<QWidget*>(Bevel4), static_cast<QWidget*>(DeleteBtn)})
        w->setVisible(!outer);
    Defmil->setVisible(outer);
    DeleteRequested = false;
    skarm->setChecked(!z.ShieldData.empty());
    skarmegenskaper->setEnabled(skarm->isChecked());
    ShowInfo();
    namned->setFocus();
}

void TEditZon::ShowInfo() {
    const Project& p = EditedModel();
    const zon& z = Zone();
    std::string lines;
    // The line break goes before a line, and not before the first, so adding "a" and then "b"
    // gives "a\nb" with no empty line at either end.
    auto add = [&](const std::string& s) { lines += (lines.empty() ? "" : "\n") + s; };
    // A parent index past the end is shown like no parent: with 3 zones, ParentZone 3 gives
    // "None". The test also guards the lookup in the else branch, which is unchecked.
    if (z.ParentZone < 0 || size_t(z.ParentZone) >= p.ZoneList.size()) {
        add(base::LoadStr(400) + "None");
    } else {
        add(base::LoadStr(400) + p.ZoneList[size_t(z.ParentZone)].Name);
        add(base::LoadStr(595) + base::LoadStr(z.ShieldData.empty() ? 0 : 716));
    }
    add(base::LoadStr(403) + std::to_string(z.ChildZones.size()));
    add(base::LoadStr(404) + std::to_string(z.FunctionUnits.size()));
    add(base::LoadStr(405) + std::to_string(z.Ports.size()));
    add(base::LoadStr(406) + std::to_string(z.Cables.size()));
    ShowInfoText(lines);
}

// An empty ShieldData means no shield, so the box and the list must agree when this returns.
// Unticking empties the list; ticking takes the lines from the snapshot, so a shield that was
// there at show survives being unticked and ticked again.
void TEditZon::skarmClick() {
    zon& z = Zone();
    if (skarm->isChecked()) {
        // The lines the zone had at show; a zone that had none gets them from
        // the shield dialog, and stays without when it is cancelled.
        z.ShieldData = undo_.Saved().ShieldData;
        if (z.ShieldData.empty()) {
            if (const std::optional<TextList> lines = EditZoneShield(EditedModel(), ZoneIndex))
                z.ShieldData = *lines;
            // Takes the tick away again when the dialog gave no lines.
            skarm->setChecked(!z.ShieldData.empty());
        }
    } else {
        z.ShieldData.clear();
        aperturer->setChecked(false);
    }
    skarmegenskaper->setEnabled(skarm->isChecked());
    ShowInfo();
}

// Without a value from the dialog, both the lines and the box stay as they were.
void TEditZon::skarmegenskaperClick() {
    if (const std::optional<TextList> lines = EditZoneShield(EditedModel(), ZoneIndex)) {
        Zone().ShieldData = *lines;
        skarm->setChecked(true);
    }
    ShowInfo();
}

void TEditZon::namnedChange() {
    // Text can change while ZoneIndex names no zone, as with the initial -1, and Zone() would then
    // throw.
    if (!Has(EditedModel().ZoneList, ZoneIndex))
        return;
    Zone().Name = namned->text().toStdString();
    RedrawEditedCanvas();
}

// The last argument, -1, selects the zone itself; ListDialogForms reads a zone's position with the
// same value.
void TEditZon::RealSizeClick() {
    // Written into the zone at once; the editor's Cancel takes it back with the rest.
    if (EditObjectPosition(EditedModel(), ZoneIndex, -1))
        RedrawEditedCanvas();
    OKBtn->setFocus();
}

// The question quotes the name as it now stands in the field, between two message texts.
void TEditZon::DeleteClick() {
    AskDelete(base::LoadStr(103) + "'" + namned->text().toStdString() + "'" + base::LoadStr(476));
}

// FormShow makes Defmil visible just for the outer zone, so its visibility chooses the topic: 114
// for the outer zone, 1 for an inner one. isVisibleTo gives the answer relative to this form,
// whether or not the form itself is on screen.
void TEditZon::HelpBtnClick() {
    SetHelpContext(Defmil->isVisibleTo(this) ? 114 : 1);
    ShowDialogHelp();
}

// Works in two steps: the list in Notes is first matched to the objects now in the zone, then
// handed to the list editor. A caller that sets GroundingSyncOnly gets the first step alone. An
// unset EditList is tested before the call, because calling an empty std::function throws; it then
// counts as a cancelled edit.
void TEditZon::jordegenskaperClick() {
    Project& p = EditedModel();
    zon& z = Zone();
    // Has to be read before the sync, which may fill the list.
    const bool wasEmpty = z.Notes.empty();
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, ZoneIndex));
    if (GroundingSyncOnly)
        return;
    // Cancel keeps the synced list, unless the zone had none before.
    if (std::optional<TextList> edited =
            circuitediting::EditList ? circuitediting::EditList(z.Notes, true) : std::nullopt)
        z.Notes = std::move(*edited);
    else if (wasEmpty)
        z.Notes.clear();
    OKBtn->setFocus();
}

// Any result other than mrCancel keeps the edits. The snapshot is cleared last, since Restore
// still needs it.
void TEditZon::FormClose() {
    zon& z = Zone();
    if (ModalResult() == forms::mrCancel)
        undo_.Restore(z);
    else
        ApplyShieldKind(z);
    undo_.Clear();
}
