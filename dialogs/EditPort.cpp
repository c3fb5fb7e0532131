/*
 * Edits one port of a function unit in place: its name, its circuit description and the table that
 * wires cables to its terminals. The circuit is either an equivalent, held as "E" and a file path,
 * or circuit text. It can come from a default file, a library file, another port or the circuit
 * editor, and each way follows the same order: read Terminals, replace Circuit, then call
 * FitConnectionTable with the old terminals. Cancel restores the port from the copy made in
 * FormShow. WireCableEnds also serves the junction editor.
 */
#include "dialogs/EditPort.h"
#include "dialogs/CircuitEditing.h"
#include "dialogs/EditorSupport.h"
#include "model/ObjectList.h"

#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <filesystem>

TEditPort* EditPort = nullptr;
// Hook for the dialog that wires cable ends, used by the port and junction editors alike. While it
// is empty their Connection buttons are grey.
std::function<int(CableConnectionRequest&)> TEditPort::CableConnection;
// Reads type, node count and node names from an equivalent's file. While it is empty,
// EquivalentNodeCount answers -1.
std::function<bool(const std::string&, EquivalentTexts&)> TEditPort::ReadEquivalentTexts;
std::function<int(const std::string&, const forms::Text&)> TEditPort::ShowEquivalent;

namespace editors {

// Runs the connection dialog on a prepared opening and undoes the table unless the dialog ends
// with mrOk. A nonzero Message means that the opening failed: it is shown and the table is left
// alone.
void WireCableEnds(const ConnectionOpening& opening, i3Darray& table) {
    if (opening.Message != 0) {
        forms::ErrorBox(base::Msg(opening.Message));
        return;
    }
    if (opening.Resized)
        forms::MessageBox(base::Msg(754), base::Msg(3), forms::Icon::Warning);
    // Taken after the opening was prepared, so Cancel goes back to the table as the opening left
    // it, including a resize already reported.
    const i3Darray before = table;
    // The dialog takes its request by non-const reference, so it gets a copy of the one in the
    // const opening.
    CableConnectionRequest request = opening.Request;
    Project& model = EditedModel();
    // Entry k holds the shield values of zone CableZonId[k] before the dialog; the comparison
    // below pairs them by position.
    std::vector<std::vector<ShieldConnectionValues>> shields;
    for (int zone : request.CableZonId)
        shields.push_back(ShieldConnectionsOf(model.ZoneList.at(size_t(zone))));
    // The hook is tested first because calling an empty std::function throws. A missing dialog is
    // treated like Cancel.
    if (!TEditPort::CableConnection || TEditPort::CableConnection(request) != forms::mrOk) {
        table = before;
        // Shield values edited meanwhile stay; the project must not lose them.
        for (size_t k = 0; k < shields.size(); ++k)
            if (ShieldConnectionsOf(model.ZoneList.at(size_t(request.CableZonId[k]))) !=
                shields[k]) {
                Services().SetModified(true, false);
                // One changed zone is enough to mark the project modified.
                break;
            }
    }
}

} // namespace editors

namespace {

using namespace editors;
using forms::Make;
using forms::MarkNotAvailable;
using forms::Tr;

} // namespace

TEditPort::TEditPort(QWidget* parent) : TObjectEditor(parent, "DeleteBtn") {
    setObjectName("EditPort");
    SetCaption(Tr("Properties for port belonging to functional unit",
                  "Egenskaper för port tillhörande funktionsenhet"));
    SetHelpContext(3);
    SetControlTopics();
    CheckBox1 = Make<QCheckBox>(this, "CheckBox1", Tr("Use default file", "Använd förhandsval"));
    ReadEkvBtn = Make<QPushButton>(this, "ReadEkvBtn", Tr("Equivalent", "Ekvivalent"));
    ReadFileBtn = Make<QPushButton>(this, "ReadFileBtn", Tr("Read file", "Läs från fil"));
    copyfromother = Make<QPushButton>(this, "copyfromother",
                                      Tr("Copy another port", "Kopiera från annan port"));
    egenskaper =
        Make<QPushButton>(this, "egenskaper", Tr("Define / inspect", "Definiera / granska"));
    // An equivalent is shown here; the circuit editor comes with its own dialog.
    MarkNotAvailable(egenskaper);
    ConnectionBtn = Make<QPushButton>(this, "ConnectionBtn", Tr("Connection", "Anslutning"));
    ConnectionBtn->setEnabled(false);
    utseende = Make<QPushButton>(this, "utseende", Tr("Appearance", "Utseende"));
    forms::SetControlHelpContext(ConnectionBtn, 1012);
    forms::SetControlHelpContext(utseende, 1008);
    auto* grid = new QGridLayout;
    grid->addWidget(CheckBox1, 0, 0, 1, 2);
    grid->addWidget(ReadEkvBtn, 1, 0);
    grid->addWidget(ReadFileBtn, 1, 1);
    grid->addWidget(copyfromother, 2, 0);
    grid->addWidget(egenskaper, 2, 1);
    grid->addWidget(ConnectionBtn, 3, 0);
    grid->addWidget(utseende, 3, 1);
    Fields->addLayout(grid);
    MemoNames = Make<QPlainTextEdit>(this, "MemoNames");
    // Never shown; ConnectionBtnClick gathers an equivalent's node names in it.
    MemoNames->hide();

    connect(namned, &QLineEdit::textChanged, this, &TEditPort::namnedChange);
    // clicked comes from the user's action, not from setChecked, so resetting the box in code does
    // not change the circuit.
    connect(CheckBox1, &QCheckBox::clicked, this, &TEditPort::CheckBox1Click);
    connect(ReadEkvBtn, &QPushButton::clicked, this, &TEditPort::ReadEkvBtnClick);
    connect(ReadFileBtn, &QPushButton::clicked, this, &TEditPort::ReadFileBtnClick);
    connect(copyfromother, &QPushButton::clicked, this, &TEditPort::copyfromotherClick);
    connect(ConnectionBtn, &QPushButton::clicked, this, &TEditPort::ConnectionBtnClick);
    connect(egenskaper, &QPushButton::clicked, this, &TEditPort::egenskaperClick);
    connect(utseende, &QPushButton::clicked, this, [this] { AppearanceClick(Port()); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditPort::DeleteBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditPort::HelpBtnClick);
}

// Identifies this port among the model's objects, so that OtherDescribedPorts can leave it out.
NodeData TEditPort::Self() const {
    return NodeData(ZoneIndex, FunitIndex, PortIndex, -1, -1, -1);
}

// Looks the port up at each call. The three indices must be set before the form is shown: an unset
// -1 becomes the largest size_t, outside the list.
eport& TEditPort::Port() const {
    return EditedModel()
        .ZoneList.at(size_t(ZoneIndex))
        .FunctionUnits.at(size_t(FunitIndex))
        .Ports.at(size_t(PortIndex));
}

void TEditPort::FormShow() {
    DeleteRequested = false;
    eport& p = Port();
    // Must come before anything can change the port, since Cancel restores exactly this copy.
    undo_ = EditSnapshot<eport>(p);
    default_.Forget();
    shieldsAtShow_ = ShieldConnectionsOf(EditedModel().ZoneList.at(size_t(ZoneIndex)));
    {
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(false);
    }
    {
        // Without the blocker, filling the field would run namnedChange, which writes the name
        // back and redraws.
        const QSignalBlocker block(namned);
        namned->setText(QString::fromStdString(p.Name));
    }
    // Copying is offered only when another port has a description to copy.
    copyfromother->setEnabled(!OtherDescribedPorts(EditedModel(), Self()).empty());
    ShowInfo();
    namned->setFocus();
}

void TEditPort::FormClose() {
    if (ModalResult() == forms::mrCancel) {
        undo_.Restore(Port());
        // The port's undo copy does not cover the zone's shield values. If they differ from those
        // at show, the project is marked modified although the port itself was restored.
        if (ShieldConnectionsOf(EditedModel().ZoneList.at(size_t(ZoneIndex))) != shieldsAtShow_)
            Services().SetModified(true, false);
        Services().RedrawCanvas();
    }
    // The copy is dropped after either answer, but only once Restore has had its chance to use it.
    undo_.Clear();
}

void TEditPort::namnedChange() {
    Port().Name = namned->text().toStdString();
    Services().RedrawCanvas();
}

bool TEditPort::IsEquivalentPort() const {
    // The :: is needed because this method hides the free function of the same name.
    return ::IsEquivalentPort(Port().Circuit);
}

// Gives the node count of an equivalent's file, or -1 if the file is absent, is no MAT file,
// cannot be read, is not of type E or has no nodes. Type "e" with 4 nodes gives 4; with 0 nodes it
// gives -1, so callers never get 0.
int TEditPort::EquivalentNodeCount(const std::string& path) const {
    if (!base::FileExists(path) || !HasMatExtension(path) || !ReadEquivalentTexts)
        return -1;
    EquivalentTexts texts;
    if (!ReadEquivalentTexts(path, texts))
        return -1;
    if (texts.Type != "E" && texts.Type != "e")
        return -1;
    return texts.NodeCount > 0 ? texts.NodeCount : -1;
}

bool TEditPort::HasConnectionNodes() const {
    const TextList& d = Port().Circuit;
    // An equivalent with its MAT file in place is judged by the node count. Otherwise the lines
    // themselves are searched, also for an equivalent whose file has gone.
    if (::IsEquivalentPort(d) && base::FileExists(d[1]) && HasMatExtension(d[1]))
        return EquivalentNodeCount(d[1]) >= 1;
    return std::any_of(d.begin(), d.end(), IsConnectionLine);
}

int TEditPort::ConnectionCount() const {
    const TextList& d = Port().Circuit;
    // The file is read only for an equivalent. For circuit text -1 is passed and the count has to
    // come from the lines.
    return PortConnectionCount(d, ::IsEquivalentPort(d) ? EquivalentNodeCount(d[1]) : -1);
}

// Derived from the current Circuit at each call, so the old terminals must be fetched before the
// circuit is replaced.
PortTerminals TEditPort::Terminals() const {
    const TextList& d = Port().Circuit;
    return TerminalsOf(d, ::IsEquivalentPort(d) ? EquivalentNodeCount(d[1]) : -1);
}

// Call it after Circuit has changed, with the terminals from before: the new ones are worked out
// here. Called earlier, it would compare the old circuit with itself.
void TEditPort::FitConnectionTable(const PortTerminals& was) {
    FitTerminals(Port().OuterConnections, was, Terminals());
}

// Brings text and buttons into line with the circuit, so each handler that may have changed the
// circuit or the wiring ends here.
void TEditPort::ShowInfo() {
    const zon& z = EditedModel().ZoneList.at(size_t(ZoneIndex));
    const int k = int(CableEndsOnPort(z, FunitIndex, PortIndex).size());
    const int n = ConnectionCount();
    std::string text = "Belongs to F-unit: " + z.FunctionUnits.at(size_t(FunitIndex)).Name +
                       "\nNumber of connected cables: " + std::to_string(k);
    if (n > 1)
        text += "\nConnections in circuit: " + std::to_string(n);
    ShowInfoText(text);
    // An equivalent is inspected, a circuit is edited in the circuit editor.
    const bool equivalent = IsEquivalentPort();
    const bool fileGone = equivalent && !base::FileExists(Port().Circuit[1]);
    // An equivalent needs its file and the viewer; circuit text needs the circuit editor.
    egenskaper->setEnabled(equivalent ? !fileGone && bool(ShowEquivalent)
                                      : bool(circuitediting::EditLines));
    // A greyed button says why: the equivalent's file has gone, or its work is missing.
    QString why;
    if (fileGone)
        why = forms::Q(
            Tr("The equivalent file does not exist: ", "Ekvivalentfilen finns inte: ").str() +
            Port().Circuit[1]);
    else if (!egenskaper->isEnabled())
        why = forms::Q(forms::NotAvailableText());
    egenskaper->setToolTip(why);
    const bool available = bool(CableConnection);
    // With a single connection there is nothing to choose, and without a cable nothing to wire: n
    // = 1 or k = 0 keeps the button grey.
    ConnectionBtn->setEnabled(available && n > 1 && k > 0);
    ConnectionBtn->setToolTip(available ? QString() : forms::Q(forms::NotAvailableText()));
}

// Turns a file into the lines of a description without touching the port. "a.mat" gives {"E",
// "a.mat"}; other files are read as text. False means the user has already been warned, so callers
// add no message.
bool TEditPort::DescriptionFromFile(const std::string& path, TextList& lines) const {
    // A MAT file is never circuit text, whatever its node count says.
    if (EquivalentNodeCount(path) >= 1 || HasMatExtension(path)) {
        lines = {"E", path};
        return true;
    }
    // A generator time its panel refuses is refused here, naming the file:
    // the computation would only name its own working copy.
    std::string fault;
    if (!ReadDescriptionFile(path, lines))
        fault = path;
    else
        fault = GeneratorTimeFault(path, lines);
    if (fault.empty())
        return true;
    forms::WarningBox(base::Msg(35) + "\n" + fault);
    return false;
}

void TEditPort::CheckBox1Click() {
    eport& p = Port();
    if (CheckBox1->isChecked()) {
        const std::string file = Services().DefaultFiles().DefaultEquivalentFile;
        TextList lines;
        // "Not defined" is no file, whatever lies in the working folder.
        const bool exists = DataFileExists(file);
        // The file is read before the port is touched, so a refused file leaves circuit and table
        // unchanged.
        if (exists && DescriptionFromFile(file, lines)) {
            const PortTerminals was = Terminals();
            default_.Tick(p.Circuit, std::move(lines));
            FitConnectionTable(was);
        } else {
            if (!exists) // else the reading said why
                forms::WarningBox(base::Msg(606));
            const QSignalBlocker block(CheckBox1);
            // The default was not taken, so the tick the user just made is removed.
            CheckBox1->setChecked(false);
        }
    } else {
        const PortTerminals was = Terminals();
        default_.Clear(p.Circuit);
        FitConnectionTable(was);
    }
    ShowInfo();
}

// Lets the user pick a library file and makes it the port's circuit. captionMessage is the message
// number for the caption of the notice about missing connection nodes.
void TEditPort::ReadFromLibrary(const std::string& folder, const char* mask, int captionMessage) {
    // The file dialog is shared, so its fields are set anew before each use.
    ListFiles->Folder = folder;
    ListFiles->Extension = mask;
    ListFiles->FileName = base::LoadStr(0);
    ListFiles->DefaultFile = Services().DefaultFiles().DefaultEquivalentFile;
    if (ListFiles->ShowModal() == forms::mrOk && base::FileExists(ListFiles->FileName)) {
        try {
            TextList lines;
            if (DescriptionFromFile(ListFiles->FileName, lines)) {
                const PortTerminals was = Terminals();
                Port().Circuit = std::move(lines);
                // The default chosen in the dialog is kept only when the picked file was accepted
                // as a description.
                Services().DefaultFiles().DefaultEquivalentFile = ListFiles->DefaultFile;
                // Only a notice: the circuit stays, and its table is still fitted below.
                if (!HasConnectionNodes())
                    forms::MessageBox(base::Msg(721), base::Msg(captionMessage),
                                      forms::Icon::Information);
                FitConnectionTable(was);
            }
        } catch (const std::exception&) {
            // A file that cannot be taken leaves the port as it was.
        }
    }
    ShowInfo();
    OKBtn->setFocus();
}

void TEditPort::ReadEkvBtnClick() {
    ReadFromLibrary(Services().LibraryFolders().PathPorts, "*.mat", 1);
}

void TEditPort::ReadFileBtnClick() {
    ReadFromLibrary(Services().LibraryFolders().PathCircuit, "*.ckt", 2);
}

void TEditPort::copyfromotherClick() {
    const Project& model = EditedModel();
    // Row and index match, because the list is cleared and then filled with one row per entry; the
    // chosen row is used directly as an index into ports.
    const std::vector<NodeData> ports = OtherDescribedPorts(model, Self());
    ListFEZonPort->ListBox1->clear();
    for (const NodeData& r : ports)
        ListFEZonPort->ListBox1->addItem(QString::fromStdString(PortOf(model, r)->Name + " on " +
                                                                UnitOf(model, r)->Name + " in " +
                                                                ZoneOf(model, r)->Name));
    ListFEZonPort->SetCaption(base::Msg(855));
    const int result = ListFEZonPort->ShowModal();
    OKBtn->setFocus();
    const int chosen = ListFEZonPort->ListBox1->currentRow();
    if (result == forms::mrOk && chosen >= 0 && size_t(chosen) < ports.size()) {
        const PortTerminals was = Terminals();
        // Only the circuit is copied. The port keeps its own wiring table, fitted to the new
        // terminals.
        Port().Circuit = PortOf(model, ports[size_t(chosen)])->Circuit;
        FitConnectionTable(was);
    }
    ShowInfo();
}

void TEditPort::ConnectionBtnClick() {
    OKBtn->setFocus();
    const TextList d = Port().Circuit;
    // Stays 0 for circuit text. For an equivalent it becomes the node count, or -1 if that cannot
    // be had.
    int nodes = 0;
    EquivalentTexts texts;
    if (::IsEquivalentPort(d)) {
        nodes = EquivalentNodeCount(d[1]);
        MemoNames->clear();
        // When reading the names fails, what was gathered stands.
        if (ReadEquivalentTexts && ReadEquivalentTexts(d[1], texts))
            for (const std::string& name : texts.NodeNames)
                MemoNames->appendPlainText(QString::fromStdString(name));
    }
    const ConnectionOpening opening = OpenUnitPortConnections(EditedModel(), ZoneIndex, FunitIndex,
                                                              PortIndex, nodes, texts.NodeNames);
    // The table is passed by reference, so that WireCableEnds can put it back when the dialog is
    // not accepted.
    WireCableEnds(opening, Port().OuterConnections);
    ShowInfo();
}

void TEditPort::egenskaperClick() {
    // An equivalent is inspected; its Cancel offers a new circuit in its place.
    // The reference goes only when the new circuit is taken.
    TextList start = Port().Circuit;
    bool edit = bool(circuitediting::EditLines);
    if (IsEquivalentPort()) {
        // The hook's own result is tested last, so an equivalent can be inspected even without a
        // circuit editor. Closing with anything but mrCancel ends the matter there.
        edit = ShowEquivalent &&
               ShowEquivalent(Port().Circuit[1], Tr("Create new", "Skapa ny")) == forms::mrCancel &&
               edit;
        // The new circuit starts from no lines; the port still holds its reference to the
        // equivalent.
        start.clear();
    }
    if (edit) {
        // No value returned means no new circuit: Circuit and the wiring table stay as they were.
        if (std::optional<TextList> lines = circuitediting::EditLines(
                start, Services().LibraryFolders().PathPorts, true, base::Msg(580) + Port().Name)) {
            const PortTerminals was = Terminals();
            Port().Circuit = std::move(*lines);
            if (!HasConnectionNodes())
                forms::MessageBox(base::Msg(721), base::Msg(2), forms::Icon::Information);
            FitConnectionTable(was);
        }
    }
    ShowInfo();
    OKBtn->setFocus();
}

// Only asks; TEditObject::EditObject deletes the port after the editor has closed.
void TEditPort::DeleteBtnClick() {
    AskDelete(base::Msg(104) + "'" + namned->text().toStdString() + "'" + base::Msg(476));
}

void TEditPort::HelpBtnClick() {
    ShowDialogHelp();
}
