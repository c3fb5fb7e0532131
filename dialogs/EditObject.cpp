/*
 * Lists the objects of one kind and turns a chosen row into an editor call and, if asked for, a
 * deletion. The combo index is the kind and the list row is the position in ListObjects;
 * EditObject builds that list again and picks by the same position. It sets the indices of the
 * matching editor, shows it through EditorAccepted, deletes only after the editor has closed, and
 * ends in Finish, which marks the project modified and redraws. The list is refilled afterwards,
 * since names and positions may have changed.
 */
#include "dialogs/EditObject.h"
#include "dialogs/CouplingUnitEditor.h"

#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZPort.h"
#include "dialogs/EditZon.h"
#include "dialogs/EditorSupport.h"
#include "model/Deletion.h"
#include "model/ObjectList.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"

#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TEditObject* EditObject = nullptr;

using forms::Make;
using forms::Tr;

namespace {

// Shows the editor unless the object goes without asking; true when accepted.
bool EditorAccepted(TOKRightDlg* editor, bool deleteWithoutAsking, bool& wantDelete) {
    if (deleteWithoutAsking) {
        wantDelete = true;
        return true;
    }
    const bool ok = editor->ShowModal() == forms::mrOk;
    wantDelete = ok && editor->DeleteRequested;
    return ok;
}

void Finish() {
    forms::ProgramServices* program = forms::Program();
    if (!program)
        return;
    program->SetModified(true, true);
    program->RedrawCanvas();
}

} // namespace

TEditObject::TEditObject(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("EditObject");
    SetCaption(Tr("Properties for object", "Egenskaper för objekt"));
    Label1 = Make<QLabel>(this, "Label1", Tr("List object of type:", "Lista objekt av typ:"));
    Combo = Make<QComboBox>(this, "Combo");
    // The position in the combo is passed on as the kind, so this order must match the kList
    // constants.
    for (const Tr& kind :
         {Tr("Zone", "Zon"), Tr("Functional unit", "Funktionsenhet"), Tr("Cable", "Kabel"),
          Tr("Port", "Port"), Tr("Junction", "Knutpunkt"), Tr("Coupling unit", "Kopplingsenhet")})
        Combo->addItem(kind);
    // Qt selects the first item added to an empty combo; -1 brings back "no kind chosen", for
    // which FillList leaves the list empty.
    Combo->setCurrentIndex(-1);
    Label2 = Make<QLabel>(this, "Label2",
                          Tr("Double click in list to change properties",
                             "Dubbelklicka på objekt i listan för att ändra egenskaper"));
    ListBox1 = Make<QListWidget>(this, "ListBox1");
    ListBox1->setMinimumSize(260, 200);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Combo, Label2, ListBox1})
        Panel->addWidget(w);
    OKBtn->setText(Tr("Edit", "Redigera"));
    // Editing keeps the list open.
    forms::SetButtonResult(OKBtn, forms::mrNone);
    CancelBtn->setText(Tr("Close", "Stäng"));
    HelpBtn = Make<QPushButton>(this, "HelpBtn", Tr("&Help", "&Hjälp"));
    Buttons->insertWidget(2, HelpBtn); // right below Cancel
    SetHelpContext(9);

    connect(Combo, &QComboBox::currentIndexChanged, this, &TEditObject::ComboChange);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TEditObject::ListBox1DblClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEditObject::OKBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditObject::ShowDialogHelp);
}

void TEditObject::FormShow() {
    FillList();
    OKBtn->setFocus();
}

void TEditObject::FormActivate() {
    FillList();
}

// Adds one row per object in the order of ListObjects. EditObject relies on this: row 2 must be
// objects[2].
void TEditObject::FillList() {
    ListBox1->clear();
    const int kind = Combo->currentIndex();
    if (kind < 0)
        return;
    const Project& p = EditedModel();
    for (const NodeData& o : ListObjects(p, kind))
        ListBox1->addItem(QString::fromStdString(ListLine(p, kind, o)));
}

void TEditObject::ComboChange() {
    FillList();
}

void TEditObject::ListBox1DblClick() {
    OKBtnClick();
}

void TEditObject::OKBtnClick() {
    const int row = ListBox1->currentRow();
    if (row < 0 || Combo->currentIndex() < 0)
        return;
    // Inside the class this name means the method, not the global pointer to the dialog.
    EditObject(Combo->currentIndex(), row, false);
    FillList();
}

void TEditObject::EditObject(int kind, int n, bool deleteWithoutAsking) {
    Project& p = EditedModel();
    const auto objects = ListObjects(p, kind);
    // All five editors must exist, even for a deletion that opens none. The zone-port and
    // coupling-unit editors are checked in their own cases, where they are needed only for
    // editing.
    if (n < 0 || size_t(n) >= objects.size() || !EditZon || !EditFE || !EditSe || !EditPort ||
        !EditKnut)
        return;
    // Holds the indices that both the editor and the deletion use. The deletion waits until the
    // editor has closed, because an open editor reaches its object through those indices.
    const NodeData o = objects[size_t(n)];
    const bool d = deleteWithoutAsking;
    bool wantDelete = false;
    // Editors whose dialogs come later: their objects can go, not be edited.
    auto notAvailable = [] { forms::InfoBox(forms::NotAvailableText()); };
    switch (kind) {
    case kListZone:
        // A locked zone is neither edited nor deleted, also when deleteWithoutAsking is set.
        if (p.ZoneList[size_t(o.Zone)].Locked)
            return;
        EditZon->ZoneIndex = o.Zone;
        // Cancel returns here and so skips Finish: the project is not marked modified by this
        // method.
        if (!EditorAccepted(EditZon, d, wantDelete))
            return;
        if (wantDelete)
            DeleteZone(p, o.Zone);
        break;
    case kListUnit:
        EditFE->ZoneIndex = o.Zone;
        EditFE->FunitIndex = o.FunctionUnit;
        if (!EditorAccepted(EditFE, d, wantDelete))
            return;
        if (wantDelete)
            DeleteFunctionUnit(p, o.Zone, o.FunctionUnit);
        break;
    case kListCable:
        EditSe->ZoneIndex = o.Zone;
        EditSe->CableIndex = o.Cable;
        if (!EditorAccepted(EditSe, d, wantDelete))
            return;
        if (wantDelete)
            DeleteCable(p, o.Zone, o.Cable);
        break;
    case kListPort:
        // A port without a function unit belongs to the zone itself and has its own editor and
        // deletion.
        if (o.FunctionUnit < 0) {
            if (!d && !EditZPort)
                return notAvailable();
            if (!d) {
                EditZPort->ZoneIndex = o.Zone;
                EditZPort->PortIndex = o.Port;
            }
            // Finished whatever the zone-port editor answered.
            if (EditorAccepted(EditZPort, d, wantDelete) && wantDelete)
                DeleteZonePort(p, o.Zone, o.Port + 1);
            break;
        }
        EditPort->ZoneIndex = o.Zone;
        EditPort->FunitIndex = o.FunctionUnit;
        EditPort->PortIndex = o.Port;
        // Finished whatever the port editor answered.
        if (EditorAccepted(EditPort, d, wantDelete) && wantDelete)
            DeleteFunitPort(p, o.Zone, o.FunctionUnit, o.Port + 1);
        break;
    case kListJunction:
        EditKnut->ZoneIndex = o.Zone;
        EditKnut->JunctionIndex = o.Junction;
        if (!EditorAccepted(EditKnut, d, wantDelete))
            return;
        if (wantDelete)
            DeleteJunction(p, o.Zone, o.Junction);
        break;
    case kListCouplingUnit:
        if (!d && !CouplingUnitEditor)
            return notAvailable();
        // The editor is fetched only when it will be shown; for a direct deletion null is passed,
        // which EditorAccepted does not use.
        if (!EditorAccepted(d ? nullptr : CouplingUnitEditor(o.Zone, o.Cable, o.CouplingUnit), d,
                            wantDelete))
            return;
        if (wantDelete)
            DeleteCouplingUnit(p, o.Zone, o.Cable, o.CouplingUnit);
        break;
    default:
        return;
    }
    Finish();
}
