#include "dialogs/EditZon.h"

#include "dialogs/EditorSupport.h"
#include "model/EditSession.h"
#include "model/Groundings.h"
#include "model/ZoneShield.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

TEditZon* EditZon = nullptr;

TEditZon::TEditZon(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("EditZon");
    SetCaption(Cap("Egenskaper för zon", "Properties for zone"));
    setFixedSize(470, 330);
    Bevel1->setGeometry(8, 8, 360, 314);
    OKBtn->setGeometry(384, 8, 75, 25);
    CancelBtn->setGeometry(384, 38, 75, 25);
    CancelBtn->setText(Cap("Avbryt", "Cancel"));

    Label1 = MakeControl<QLabel>(this, "Label1", 16, 18, 60, 20);
    Label1->setText(Cap("Namn:", "Name:"));
    namned = MakeControl<QLineEdit>(this, "namned", 80, 16, 280, 22);
    skarm = MakeControl<QCheckBox>(this, "skarm", 16, 48, 150, 20);
    skarm->setText(Cap("Skärm", "Shield"));
    skarmegenskaper = MakeControl<QPushButton>(this, "skarmegenskaper", 200, 46, 100, 24);
    skarmegenskaper->setText(Cap("Egenskaper", "Properties"));
    Bevel4 = MakeControl<QFrame>(this, "Bevel4", 16, 74, 344, 2);
    Bevel4->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    aperturer = MakeControl<QCheckBox>(this, "aperturer", 16, 80, 150, 20);
    aperturer->setText(Cap("Aperturer", "Apertures"));
    aperturer->setEnabled(false); // apertures carry no function
    aperturegenskaper = MakeControl<QPushButton>(this, "aperturegenskaper", 200, 78, 100, 24);
    aperturegenskaper->setText(Cap("Egenskaper", "Properties"));
    aperturegenskaper->setEnabled(false);
    Defmil = MakeControl<QPushButton>(this, "Defmil", 16, 46, 344, 24);
    Defmil->setText(Cap("Initialt elektromagnetiskt fält i yttre zon",
                        "Initial electromagnetic environment in outer zone"));
    jordegenskaper = MakeControl<QPushButton>(this, "jordegenskaper", 16, 108, 344, 24);
    jordegenskaper->setText(Cap("Jordning av objekt i zon", "Grounding of object in zone"));
    utseende = MakeControl<QPushButton>(this, "utseende", 16, 138, 168, 24);
    utseende->setText(Cap("Utseende", "Appearance"));
    RealSize = MakeControl<QPushButton>(this, "RealSize", 192, 138, 168, 24);
    RealSize->setText(Cap("Verklig storlek", "Real size"));
    Label3 = MakeControl<QLabel>(this, "Label3", 16, 168, 200, 18);
    Label3->setText(Cap("Topologisk information:", "Topology information:"));
    Info = MakeControl<QTextEdit>(this, "Info", 16, 188, 344, 126);
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Delete = MakeControl<QPushButton>(this, "Delete", 384, 260, 75, 25);
    Delete->setText(Cap("Ta bort", "Delete"));
    HelpBtn = MakeControl<QPushButton>(this, "HelpBtn", 384, 292, 75, 25);
    HelpBtn->setText(Cap("&Hjälp", "&Help"));

    // The shield, initial-field, grounding-circuit, appearance and size dialogs
    // are not in the program yet.
    for (QWidget* w : {static_cast<QWidget*>(skarmegenskaper), static_cast<QWidget*>(Defmil),
                       static_cast<QWidget*>(jordegenskaper), static_cast<QWidget*>(utseende),
                       static_cast<QWidget*>(RealSize)})
        MarkNotAvailable(w);

    connect(namned, &QLineEdit::textChanged, this, &TEditZon::namnedChange);
    connect(skarm, &QCheckBox::clicked, this, &TEditZon::skarmClick);
    connect(Delete, &QPushButton::clicked, this, &TEditZon::DeleteClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditZon::HelpBtnClick);
}

zon& TEditZon::Zone() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex));
}

void TEditZon::FormShow() {
    GroundingSyncOnly = false;
    const zon& z = Zone();
    // Lists are copied as they stand: a missing first file must not cost the others.
    undo_ = EditSnapshot<zon>(z);
    namned->setText(QString::fromStdString(z.Name));
    const bool outer = z.ParentZone < 0;
    if (outer)
        skarm->setChecked(false);
    for (QWidget* w : {static_cast<QWidget*>(skarm), static_cast<QWidget*>(skarmegenskaper),
                       static_cast<QWidget*>(aperturer), static_cast<QWidget*>(aperturegenskaper),
                       static_cast<QWidget*>(Bevel4), static_cast<QWidget*>(Delete)})
        w->setVisible(!outer);
    Defmil->setVisible(outer);
    DeleteRequested = false;
    skarm->setChecked(!z.ShieldData.empty());
    ShowInfo();
    namned->setFocus();
}

void TEditZon::ShowInfo() {
    const Project& p = EditedModel();
    const zon& z = Zone();
    QStringList lines;
    auto add = [&](const std::string& s) { lines << QString::fromStdString(s); };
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
    Info->setPlainText(lines.join('\n'));
    Info->moveCursor(QTextCursor::Start);
}

void TEditZon::skarmClick() {
    zon& z = Zone();
    if (skarm->isChecked()) {
        // The lines the zone had at show; a zone that had none would get them from
        // the shield dialog, which is not in the program yet: it stays without.
        z.ShieldData = undo_.Saved().ShieldData;
    } else {
        z.ShieldData.clear();
        aperturer->setChecked(false);
    }
    ShowInfo();
}

void TEditZon::namnedChange() {
    if (ZoneIndex < 0 || size_t(ZoneIndex) >= EditedModel().ZoneList.size())
        return;
    Zone().Name = namned->text().toStdString();
    RedrawEditedCanvas();
}

void TEditZon::DeleteClick() {
    const std::string text =
        base::LoadStr(103) + "'" + namned->text().toStdString() + "'" + base::LoadStr(476);
    if (!ConfirmDelete(QString::fromStdString(text)))
        DeleteRequested = false;
    OKBtn->setFocus();
}

void TEditZon::HelpBtnClick() {
    SetHelpContext(Defmil->isVisibleTo(this) ? 114 : 1);
    ShowDialogHelp();
}

void TEditZon::jordegenskaperClick() {
    Project& p = EditedModel();
    zon& z = Zone();
    const bool wasEmpty = z.Notes.empty();
    SyncGroundingList(z.Notes, ZoneGroundedObjects(p, ZoneIndex));
    if (GroundingSyncOnly)
        return;
    // The circuit editor is not in the program yet: as if it were cancelled.
    if (wasEmpty)
        z.Notes.clear();
    OKBtn->setFocus();
}

void TEditZon::FormClose() {
    zon& z = Zone();
    if (ModalResult() == forms::mrCancel)
        undo_.Restore(z);
    else
        ApplyShieldKind(z);
    undo_.Clear();
}
