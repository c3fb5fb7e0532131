/*
 * Shows and edits one zone port through a ZonePortEditor that is made in FormShow and dropped in
 * FormClose. Most handlers pass the user's choice to that object, then call ShowState to set the
 * controls from its state and RefreshInfo to enable the buttons and write the text. Edits are made
 * while the dialog is open, and Cancel has the editor object take them back. ZoneIndex and
 * PortIndex must be set before the dialog is shown, and the handlers rely on editor_ being there.
 */
#include "dialogs/EditZPort.h"

#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "dialogs/CircuitEditing.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditorSupport.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TEditZPort* EditZPort = nullptr;
// While this is unset, a measured filter has no viewer, and DefCircuitClick treats the port like
// one with a circuit.
std::function<int(const std::string&, int)> TEditZPort::ShowFilterInfo;

using namespace editors;
using forms::Make;
using forms::Tr;

namespace {

// A message of the editor's failure table, captioned "Error !".
void ErrorInfo(int message) {
    forms::MessageBox(base::LoadStr(message), base::LoadStr(1), forms::Icon::Information);
}

} // namespace

// Only builds and connects the controls; there is no editor_ yet, so nothing here may call Port().
TEditZPort::TEditZPort(QWidget* parent) : TObjectEditor(parent, "DeleteBtn") {
    setObjectName("EditZPort");
    SetCaption(Tr("Properties for port belonging to zone", "Egenskaper för port tillhörande zon"));
    SetHelpContext(122);
    SetControlTopics();
    FilterCheck = Make<QCheckBox>(this, "FilterCheck", Tr("Filter", "Filter"));
    DefaultCheck =
        Make<QCheckBox>(this, "DefaultCheck", Tr("Use default file", "Använd förhandsval"));
    ReadFile = Make<QPushButton>(this, "ReadFile", Tr("Read file", "Läs från fil"));
    DefCircuit =
        Make<QPushButton>(this, "DefCircuit", Tr("Define / inspect", "Definiera / granska"));
    copyfromother = Make<QPushButton>(this, "copyfromother",
                                      Tr("Copy another port", "Kopiera från annan port"));
    utseende = Make<QPushButton>(this, "utseende", Tr("Appearance", "Utseende"));
    forms::SetControlHelpContext(utseende, 1008);
    DirectionLabel = Make<QLabel>(this, "Label2", Tr("Direction", "Riktning"));
    inout = Make<QRadioButton>(
        this, "inout",
        Tr("A-ports on inside, B-ports on outside", "A-portar på insida, B-portar på utsida"));
    outin = Make<QRadioButton>(
        this, "outin",
        Tr("B-ports on inside, A-ports on outside", "B-portar på insida, A-portar på utsida"));
    inout->setChecked(true);

    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Connections", "Anslutning"));
    PlintLabel = Make<QLabel>(GroupBox1, "Label4",
                              Tr("No. of through wires:", "Antal genom- gående ledare:"));
    PlintSize = Make<QLineEdit>(GroupBox1, "PlintSize", "1");
    // A read-only copy of the spin box value; ShowState and PlintUpDownClick keep the two equal.
    PlintSize->setReadOnly(true);
    PlintSize->setMaximumWidth(60);
    PlintUpDown = Make<QSpinBox>(GroupBox1, "PlintUpDown");
    PlintUpDown->setRange(ZonePortEditor::kMinThrough, ZonePortEditor::kMaxThrough);
    ConnectionInBtn =
        Make<QPushButton>(GroupBox1, "ConnectionInBtn",
                          Tr("Cables on inside of zone", "Anslutning av kablar inuti zon"));
    ConnectionOutBtn =
        Make<QPushButton>(GroupBox1, "ConnectionOutBtn",
                          Tr("Cables on outside of zone", "Anslutning av kablar utanför zon"));

    auto* filter = new QGridLayout;
    filter->addWidget(FilterCheck, 0, 0);
    filter->addWidget(DefaultCheck, 0, 1);
    filter->addWidget(ReadFile, 1, 0);
    filter->addWidget(DefCircuit, 1, 1);
    filter->addWidget(copyfromother, 2, 0);
    filter->addWidget(utseende, 2, 1);
    filter->addWidget(DirectionLabel, 3, 0, 1, 2);
    filter->addWidget(inout, 4, 0, 1, 2);
    filter->addWidget(outin, 5, 0, 1, 2);
    Fields->addLayout(filter);
    auto* count = new QHBoxLayout;
    count->addWidget(PlintLabel, 1);
    count->addWidget(PlintSize);
    count->addWidget(PlintUpDown);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addLayout(count);
    group->addWidget(ConnectionInBtn);
    group->addWidget(ConnectionOutBtn);
    Fields->addWidget(GroupBox1);

    // The connections come after the initial values. setRange can move the spin box value, which
    // would otherwise run PlintUpDownClick while editor_ is still null.
    connect(namned, &QLineEdit::textChanged, this, &TEditZPort::namnedChange);
    connect(FilterCheck, &QCheckBox::clicked, this, &TEditZPort::FilterCheckClick);
    connect(DefaultCheck, &QCheckBox::clicked, this, &TEditZPort::DefaultCheckClick);
    connect(ReadFile, &QPushButton::clicked, this, &TEditZPort::ReadFileClick);
    connect(DefCircuit, &QPushButton::clicked, this, &TEditZPort::DefCircuitClick);
    // Both radio buttons lead to one handler, which reads the direction from inout alone.
    connect(inout, &QRadioButton::clicked, this, &TEditZPort::inoutClick);
    connect(outin, &QRadioButton::clicked, this, &TEditZPort::inoutClick);
    connect(PlintUpDown, &QSpinBox::valueChanged, this, &TEditZPort::PlintUpDownClick);
    connect(copyfromother, &QPushButton::clicked, this, &TEditZPort::copyfromotherClick);
    connect(ConnectionInBtn, &QPushButton::clicked, this, &TEditZPort::ConnectionInBtnClick);
    connect(ConnectionOutBtn, &QPushButton::clicked, this, &TEditZPort::ConnectionOutBtnClick);
    connect(utseende, &QPushButton::clicked, this, [this] { AppearanceClick(Port()); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditZPort::DeleteBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditZPort::HelpBtnClick);
}

TEditZPort::~TEditZPort() = default;

// Valid only between FormShow and FormClose, while editor_ exists.
eport& TEditZPort::Port() const {
    return editor_->Port();
}

void TEditZPort::FormShow() {
    DeleteRequested = false;
    // A new editor object for each showing, so no state is carried over from the port shown
    // before. Open must come before ShowState, which reads its State.
    editor_ = std::make_unique<ZonePortEditor>(EditedModel(), ZoneIndex, PortIndex);
    editor_->Open();
    ShowState();
    {
        // Setting the text would otherwise run namnedChange, which writes the name and redraws the
        // canvas.
        const QSignalBlocker block(namned);
        namned->setText(forms::Q(Port().Name));
    }
    RefreshInfo();
    namned->setFocus();
}

void TEditZPort::FormClose() {
    // Closing without a preceding show leaves nothing to undo or release.
    if (!editor_)
        return;
    if (ModalResult() == forms::mrCancel) {
        // Cancel comes first and the shield question after it, and both need editor_, which is
        // therefore released last.
        editor_->Cancel();
        // Shield values kept by the cable connection editor: still a change.
        if (editor_->ShieldValuesChanged())
            Services().SetModified(true, false);
        Services().RedrawCanvas();
    }
    editor_.reset();
}

void TEditZPort::ShowState() {
    const ZonePortState& s = editor_->State;
    {
        // Signals are held back while the controls are set: setValue would run PlintUpDownClick
        // and so send the shown count back to the editor as if the user had entered it.
        const QSignalBlocker a(FilterCheck), b(DefaultCheck), c(PlintUpDown), d(inout), e(outin);
        FilterCheck->setChecked(s.Filter);
        DefaultCheck->setChecked(s.UseDefault);
        PlintUpDown->setValue(s.Through);
        inout->setChecked(Port().AInside);
        outin->setChecked(!Port().AInside);
    }
    // The blocked signal did not update this field, so it is written here, from the spin box and
    // thus after any limiting to its range.
    PlintSize->setText(QString::number(PlintUpDown->value()));
    // The filter controls and the wire count exclude each other: with Filter ticked the default
    // file and "Read file" are open and the count is locked, without it the reverse. The direction
    // also needs DirectionEnabled.
    for (QWidget* w : std::initializer_list<QWidget*>{DefaultCheck, ReadFile})
        w->setEnabled(s.Filter);
    for (QWidget* w : std::initializer_list<QWidget*>{DirectionLabel, inout, outin})
        w->setEnabled(s.Filter && s.DirectionEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{PlintLabel, PlintSize, PlintUpDown})
        w->setEnabled(!s.Filter);
}

void TEditZPort::RefreshInfo() {
    // Without the cable connection dialog both buttons are disabled and say so in a hint. With it,
    // each needs at least one cable end on its own side: two inside and none outside enables only
    // the inside button.
    const bool wiring = bool(TEditPort::CableConnection);
    ConnectionInBtn->setEnabled(wiring && editor_->CableEnds(true) >= 1);
    ConnectionOutBtn->setEnabled(wiring && editor_->CableEnds(false) >= 1);
    for (QPushButton* b : {ConnectionInBtn, ConnectionOutBtn})
        b->setToolTip(wiring ? QString() : forms::Q(forms::NotAvailableText()));
    copyfromother->setEnabled(editor_->CanCopyFromOther());
    // A measured filter's notes are shown; a filter circuit is edited.
    const bool notes = ShowFilterInfo && editor_->MeasuredFilter();
    circuitediting::ShowAvailable(DefCircuit,
                                  notes || (editor_->State.Filter && circuitediting::EditLines));
    // Without a filter there is nothing to define: the hint says so.
    if (!notes && !editor_->State.Filter)
        DefCircuit->setToolTip(forms::Q(forms::Tr("Tick Filter to define the port's filter",
                                                  "Markera Filter för att definiera portens filter")
                                            .str()));
    // The line break goes in front of each line once there is text: "a" and "b" give "a\nb", with
    // none at the end.
    std::string text;
    for (const std::string& line : editor_->InfoLines())
        text += (text.empty() ? "" : "\n") + line;
    ShowInfoText(text);
}

void TEditZPort::namnedChange() {
    // Each keystroke goes straight to the port, so the canvas shows the name while it is typed.
    Port().Name = forms::S(namned->text());
    Services().RedrawCanvas();
}

void TEditZPort::FilterCheckClick() {
    editor_->FilterCheck(FilterCheck->isChecked());
    // The controls are set again from the editor's state, because the tick also decides which of
    // them are enabled.
    ShowState();
    RefreshInfo();
}

void TEditZPort::DefaultCheckClick() {
    // On failure the user is warned, and ShowState then puts the tick back to what the state
    // holds.
    if (!editor_->DefaultCheck(DefaultCheck->isChecked(),
                               Services().DefaultFiles().DefaultFilterFile))
        forms::WarningBox(base::LoadStr(606));
    ShowState();
    RefreshInfo();
}

void TEditZPort::ReadFileClick() {
    OKBtn->setFocus();
    ListFiles->Folder = Services().LibraryFolders().PathFilter;
    ListFiles->Extension = "*.trm";
    ListFiles->FileName = Port().FilterFile;
    ListFiles->DefaultFile = Services().DefaultFiles().DefaultFilterFile;
    // The port is read only after OK and only from a file that exists; otherwise just the info is
    // refreshed.
    if (ListFiles->ShowModal() == forms::mrOk && base::FileExists(ListFiles->FileName)) {
        std::string fault;
        // 0 means success. 35 leaves the port alone, so nothing is shown again. 723 updates the
        // controls and then stops, leaving the default file as it was. Other codes are reported,
        // but the default file is still taken over.
        const int message = editor_->ReadFile(ListFiles->FileName, &fault);
        if (message == 35) { // the port is as it was
            forms::WarningBox(base::Msg(35) + "\n" + fault);
            return;
        }
        if (message != 0)
            ErrorInfo(message);
        ShowState();
        // A circuit without nodes stops before anything else.
        if (message == 723)
            return;
        Services().DefaultFiles().DefaultFilterFile = ListFiles->DefaultFile;
    }
    RefreshInfo();
}

void TEditZPort::DefCircuitClick() {
    OKBtn->setFocus();
    // A measured filter goes on to a new circuit only by "Create new filter" (-1).
    const bool measured = ShowFilterInfo && editor_->MeasuredFilter();
    // The order of the tests matters: for a port without a measured filter, or with no viewer set,
    // ShowFilterInfo is not called at all. A viewer result other than -1 ends the matter there.
    if ((!measured ||
         ShowFilterInfo(Port().FilterFile, ReadFilterPortCount(Port().FilterFile)) == -1) &&
        circuitediting::EditLines) {
        // A measured filter starts from an empty circuit, any other from the port's present lines.
        // When the editor returns no lines the port is not changed.
        if (std::optional<TextList> lines = circuitediting::EditLines(
                measured ? TextList{} : Port().FilterCircuit,
                Services().LibraryFolders().PathFilter, true, base::Msg(580) + Port().Name)) {
            eport& p = Port();
            p.FilterFile = base::LoadStr(0);
            p.FilterCircuit = std::move(*lines);
            // The lines stay whatever they lack.
            if (!editor_->HasFilterNodes())
                ErrorInfo(721);
            else if (const auto [a, b] = CountCircuitNodes(p.FilterCircuit); a == 0 || b == 0)
                ErrorInfo(756);
            // This must follow the assignment of the circuit, so that the tables are sized for the
            // new lines.
            editor_->ResizeTables();
        }
    }
    RefreshInfo();
}

void TEditZPort::inoutClick() {
    // inout checked means A-ports inside. When outin was clicked, inout is already cleared, so
    // this passes false.
    editor_->SetDirection(inout->isChecked());
}

void TEditZPort::PlintUpDownClick() {
    editor_->SetThrough(PlintUpDown->value());
    PlintSize->setText(QString::number(PlintUpDown->value()));
    RefreshInfo();
}

void TEditZPort::copyfromotherClick() {
    // Rows of the list box are used as indices into this vector, so OtherFilterEntries must list
    // the same ports in the same order.
    const std::vector<FilterSource> sources = editor_->OtherFilters();
    ListFEZonPort->ListBox1->clear();
    for (const std::string& entry : editor_->OtherFilterEntries())
        ListFEZonPort->ListBox1->addItem(forms::Q(entry));
    ListFEZonPort->SetCaption(base::LoadStr(856));
    const int result = ListFEZonPort->ShowModal();
    OKBtn->setFocus();
    const int chosen = ListFEZonPort->ListBox1->currentRow();
    // A row of -1 means nothing was selected; then, as after Cancel, the port stays as it is.
    if (result == forms::mrOk && chosen >= 0 && size_t(chosen) < sources.size()) {
        editor_->CopyFrom(sources[size_t(chosen)]);
        ShowState();
    }
    RefreshInfo();
}

// Shared by both connection buttons. The opening and the table must be for the same side, so both
// are chosen by `inside`. WireCableEnds also shows the message when the connection editor is not
// to open.
void TEditZPort::Connect(bool inside) {
    OKBtn->setFocus();
    const ConnectionOpening opening = editor_->OpenConnections(inside);
    WireCableEnds(opening, inside ? Port().InnerConnections : Port().OuterConnections);
    RefreshInfo();
}

void TEditZPort::ConnectionInBtnClick() {
    Connect(true);
}

void TEditZPort::ConnectionOutBtnClick() {
    Connect(false);
}

void TEditZPort::DeleteBtnClick() {
    // The question quotes the field's text, which namnedChange keeps equal to the port's name.
    AskDelete(base::LoadStr(104) + "'" + forms::S(namned->text()) + "'" + base::LoadStr(476));
}

void TEditZPort::HelpBtnClick() {
    ShowDialogHelp();
}
