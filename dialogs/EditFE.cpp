#include "dialogs/EditFE.h"

#include "dialogs/EditorSupport.h"
#include "model/Groundings.h"
#include "platform/base/Messages.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

TEditFE* EditFE = nullptr;

namespace {

// A requirement list is in use when its first file is set and exists.
bool ListInUse(const TextList& list) {
    return !list.empty() && DataFileExists(list.front());
}

std::string ListSummary(const TextList& list) {
    const std::string first = list.empty() ? base::LoadStr(0) : FileTitle(list.front(), true);
    return first + (list.size() >= 2 ? " + ..." : "");
}

// A default file, or "Not defined" when it does not exist.
std::string DefaultOrNone(const std::string DefaultDataFiles::*field) {
    forms::ProgramServices* program = forms::Program();
    const std::string name = program ? program->DefaultFiles().*field : std::string();
    return DataFileExists(name) ? name : base::LoadStr(0);
}

} // namespace

TEditFE::TEditFE(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("EditFE");
    SetCaption(Cap("Egenskaper för funktionsenhet", "Properties for functional unit"));
    setFixedSize(470, 360);
    Bevel1->setGeometry(8, 8, 360, 344);
    OKBtn->setGeometry(384, 8, 75, 25);
    CancelBtn->setGeometry(384, 38, 75, 25);
    CancelBtn->setText(Cap("Avbryt", "Cancel"));

    Label1 = MakeControl<QLabel>(this, "Label1", 16, 18, 60, 20);
    Label1->setText(Cap("Namn:", "Name:"));
    namned = MakeControl<QLineEdit>(this, "namned", 80, 16, 280, 22);
    const struct {
        QCheckBox*& box;
        QPushButton*& button;
        const char *boxName, *buttonName, *sv, *en;
    } rows[] = {
        {emission, emissionegenskaper, "emission", "emissionegenskaper", "Fältemission",
         "Radiated emission"},
        {talighet, talighetegenskaper, "talighet", "talighetegenskaper", "Fälttålighet",
         "Radiated susceptibility"},
        {radio, radioegenskaper, "radio", "radioegenskaper", "Radioegenskaper", "Radio properties"},
    };
    int y = 48;
    for (const auto& r : rows) {
        r.box = MakeControl<QCheckBox>(this, r.boxName, 16, y, 180, 20);
        r.box->setText(Cap(r.sv, r.en));
        r.button = MakeControl<QPushButton>(this, r.buttonName, 230, y - 2, 100, 24);
        r.button->setText(Cap("Egenskaper", "Properties"));
        y += 30;
    }
    jordegenskaper = MakeControl<QPushButton>(this, "jordegenskaper", 16, 140, 344, 24);
    jordegenskaper->setText(Cap("Anslutning av portars referens till referens i F-enhet",
                                "Connection of port reference to reference in F-unit"));
    utseende = MakeControl<QPushButton>(this, "utseende", 16, 170, 168, 24);
    utseende->setText(Cap("Utseende", "Appearance"));
    position = MakeControl<QPushButton>(this, "position", 192, 170, 168, 24);
    position->setText(Cap("Verklig position", "Position"));
    Label3 = MakeControl<QLabel>(this, "Label3", 16, 200, 200, 18);
    Label3->setText(Cap("Topologisk information:", "Topology information:"));
    Info = MakeControl<QTextEdit>(this, "Info", 16, 220, 344, 124);
    Info->setReadOnly(true);
    Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tabort = MakeControl<QPushButton>(this, "tabort", 384, 290, 75, 25);
    tabort->setText(Cap("Ta bort", "Delete"));
    HelpBtn = MakeControl<QPushButton>(this, "HelpBtn", 384, 322, 75, 25);
    HelpBtn->setText(Cap("&Hjälp", "&Help"));

    // The requirement, radio, grounding-circuit, appearance and position dialogs
    // are not in the program yet.
    for (QWidget* w :
         {static_cast<QWidget*>(emissionegenskaper), static_cast<QWidget*>(talighetegenskaper),
          static_cast<QWidget*>(radioegenskaper), static_cast<QWidget*>(jordegenskaper),
          static_cast<QWidget*>(utseende), static_cast<QWidget*>(position)})
        MarkNotAvailable(w);

    connect(namned, &QLineEdit::textChanged, this, &TEditFE::namnedChange);
    connect(emission, &QCheckBox::clicked, this, &TEditFE::emissionClick);
    connect(talighet, &QCheckBox::clicked, this, &TEditFE::talighetClick);
    connect(radio, &QCheckBox::clicked, this, &TEditFE::radioClick);
    connect(tabort, &QPushButton::clicked, this, &TEditFE::tabortClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditFE::HelpBtnClick);
    SetHelpContext(2);
}

fenhet& TEditFE::Unit() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex)).FunctionUnits.at(size_t(FunitIndex));
}

void TEditFE::FormShow() {
    GroundingSyncOnly = false;
    const fenhet& u = Unit();
    // Every list is kept as it stands: a first file that has gone (a moved
    // project) shows the box cleared, and only the user's click replaces the list.
    undo_ = EditSnapshot<fenhet>(u);
    emission->setChecked(ListInUse(u.Emission));
    talighet->setChecked(ListInUse(u.Susceptibility));
    namned->setText(QString::fromStdString(u.Name));
    DeleteRequested = false;
    radio->setChecked(DataFileExists(u.RadioFile));
    ShowInfo();
    namned->setFocus();
}

void TEditFE::ShowInfo() {
    const Project& p = EditedModel();
    const fenhet& u = Unit();
    QStringList lines;
    auto add = [&](const std::string& s) { lines << QString::fromStdString(s); };
    add(base::LoadStr(400) + p.ZoneList.at(size_t(ZoneIndex)).Name);
    add(base::LoadStr(405) + std::to_string(u.Ports.size()));
    add(base::LoadStr(99) + ListSummary(u.Emission));
    add(base::LoadStr(107) + ListSummary(u.Susceptibility));
    add(base::LoadStr(412) + FileTitle(u.RadioFile, true));
    Info->setPlainText(lines.join('\n'));
    Info->moveCursor(QTextCursor::Start);
}

void TEditFE::emissionClick() {
    Unit().Emission = {emission->isChecked() ? DefaultOrNone(&DefaultDataFiles::DefaultEmissionFile)
                                             : base::LoadStr(0)};
    ShowInfo();
}

void TEditFE::talighetClick() {
    Unit().Susceptibility = {talighet->isChecked()
                                 ? DefaultOrNone(&DefaultDataFiles::DefaultImmunityFile)
                                 : base::LoadStr(0)};
    ShowInfo();
}

void TEditFE::radioClick() {
    Unit().RadioFile = radio->isChecked()
                           ? DefaultOrNone(&DefaultDataFiles::DefaultRadioPropertiesFile)
                           : base::LoadStr(0);
    ShowInfo();
}

void TEditFE::namnedChange() {
    const auto& zones = EditedModel().ZoneList;
    if (ZoneIndex < 0 || size_t(ZoneIndex) >= zones.size() || FunitIndex < 0 ||
        size_t(FunitIndex) >= zones[size_t(ZoneIndex)].FunctionUnits.size())
        return;
    Unit().Name = namned->text().toStdString();
    RedrawEditedCanvas();
}

void TEditFE::tabortClick() {
    const std::string text =
        base::LoadStr(105) + "'" + namned->text().toStdString() + "'" + base::LoadStr(476);
    if (!ConfirmDelete(QString::fromStdString(text)))
        DeleteRequested = false;
    OKBtn->setFocus();
}

void TEditFE::HelpBtnClick() {
    ShowDialogHelp();
}

void TEditFE::jordegenskaperClick() {
    fenhet& u = Unit();
    const bool wasEmpty = u.Notes.empty();
    SyncGroundingList(u.Notes, UnitGroundedObjects(u));
    if (GroundingSyncOnly)
        return;
    // The circuit editor is not in the program yet: as if it were cancelled.
    if (wasEmpty)
        u.Notes.clear();
    OKBtn->setFocus();
}

void TEditFE::FormClose() {
    if (ModalResult() == forms::mrCancel)
        undo_.Restore(Unit());
    undo_.Clear();
}
