/*
 * Lets the user pick a circuit file as the test generator of a port and connect its terminals to
 * those of the port. EditTestGenerator fills in the fields, shows the dialog and stores the file
 * name after OK. Until then the name lives in GeneratorFile, while the connection table is edited
 * in the port itself, guarded by a snapshot from FormShow to FormClose. Whether AnslBtn is enabled
 * also serves as state: OkBtnClick takes a disabled button to mean that there is nothing to
 * connect.
 */
#include "analysis/run/DefTestGen.h"

#include "analysis/TestGenerator.h"
#include "analysis/run/AnslTestGen.h"
#include "common/ListFiles.h"
#include "dialogs/CircuitEditing.h"
#include "dialogs/EditorSupport.h"
#include "model/PortConnections.h"
#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

using forms::Tr;

TDefTestGen::TDefTestGen(QWidget* parent) : Form(parent) {
    setObjectName("DefTestGen");
    SetCaption(Tr("Properties for test generator", "Egenskaper för testgenerator"));
    SetHelpContext(84);
    TestGenBtn = forms::Make<QPushButton>(this, "TestGenBtn", Tr("Define", "Definiera"));
    InspectGenBtn = forms::Make<QPushButton>(this, "InspectGenBtn", Tr("Inspect", "Granska"));
    AnslBtn = forms::Make<QPushButton>(this, "AnslBtn", Tr("Connections", "Anslutning"));
    Label1 = forms::Make<QLabel>(this, "Label1", Tr("File name:", "Filnamn:"));
    FileNameLabel = forms::Make<QLabel>(this, "FileNameLabel");
    FileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* body = new QVBoxLayout;
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {TestGenBtn, InspectGenBtn, AnslBtn})
        commands->addWidget(b);
    commands->addStretch(1);
    auto* file = new QHBoxLayout;
    file->addWidget(Label1);
    file->addWidget(FileNameLabel, 1);
    body->addLayout(commands);
    body->addLayout(file);
    body->addStretch(1);
    QBoxLayout* row = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok, CancelBtn = b.Cancel, HelpBtn = b.Help;
    OkBtn->setDefault(true);
    // OK clears the connections of a generator that cannot be connected first.
    connect(OkBtn, &QPushButton::clicked, this, &TDefTestGen::OkBtnClick);
    connect(TestGenBtn, &QPushButton::clicked, this, &TDefTestGen::TestGenBtnClick);
    connect(InspectGenBtn, &QPushButton::clicked, this, &TDefTestGen::InspectGenBtnClick);
    connect(AnslBtn, &QPushButton::clicked, this, &TDefTestGen::AnslBtnClick);
}

// The port is found again at each use, because a pointer into these vectors is good only until
// they change. A negative index becomes a huge size_t, so the single comparison at each level
// rejects it along with an index past the end.
eport* TDefTestGen::FindPort() {
    auto& zones = EditedModel().ZoneList;
    if (size_t(ZoneIndex) >= zones.size())
        return nullptr;
    auto& units = zones[size_t(ZoneIndex)].FunctionUnits;
    if (size_t(UnitIndex) >= units.size())
        return nullptr;
    auto& ports = units[size_t(UnitIndex)].Ports;
    return size_t(PortIndex) < ports.size() ? &ports[size_t(PortIndex)] : nullptr;
}

// For callers that cannot go on without the port. The message counts from 1, so PortIndex 2 is
// reported as port 3.
eport& TDefTestGen::Port() {
    if (eport* port = FindPort())
        return *port;
    throw std::out_of_range("no port " + std::to_string(PortIndex + 1));
}

void TDefTestGen::ShowFileName() {
    FileNameLabel->setText(forms::Q(FileTitle(GeneratorFile, false)));
    // Inspect shows the generator's circuit: there is none while no file is chosen.
    if (circuitediting::EditFile)
        InspectGenBtn->setEnabled(DataFileExists(GeneratorFile));
}

void TDefTestGen::NoTerminals() {
    forms::MessageBox(base::LoadStr(722), base::LoadStr(2), forms::Icon::Information);
}

void TDefTestGen::FormShow() {
    // Taken before anything in the dialog can resize or clear the table, so that FormClose can
    // bring back the state from before the showing.
    if (const eport* port = FindPort())
        saved_ = EditSnapshot<eport>(*port);
    // Always the English caption text, with the port's name.
    SetCaption(forms::Text(base::LoadStr(659) + PortName));
    // A file that is gone or whose terminals cannot be read is replaced by string 0. One that can
    // be read but names no terminals stays chosen, with the connections button off.
    std::vector<std::string> names;
    if (DataFileExists(GeneratorFile) && analysis::GeneratorTerminalNames(GeneratorFile, names)) {
        AnslBtn->setEnabled(!names.empty());
    } else {
        GeneratorFile = base::LoadStr(0);
        AnslBtn->setEnabled(false);
    }
    // Comes before ShowFileName, which has the last word on the Inspect button by checking that
    // the file exists.
    circuitediting::ShowAvailable(InspectGenBtn, bool(circuitediting::EditFile));
    ShowFileName();
    OkBtn->setFocus();
}

void TDefTestGen::FormClose() {
    // Cancel and the close box give the port back its connections as they
    // were: the file they belong to is not taken either.
    if (eport* port = FindPort(); port && ModalResult() != forms::mrOk)
        saved_.Restore(*port);
    // Cleared after OK too, so that the snapshot of one port is not carried over to the next
    // showing.
    saved_.Clear();
}

void TDefTestGen::TestGenBtnClick() {
    ListFiles->Folder = Services().LibraryFolders().PathTestgen;
    ListFiles->Extension = "*.ckt";
    ListFiles->FileName = GeneratorFile;
    ListFiles->DefaultFile = base::LoadStr(0);
    const int result = ListFiles->ShowModal();
    OkBtn->setFocus();
    // On false the message has been given and the label and button are already set, so nothing is
    // left to do. After a Cancel the code goes on, since the file chosen earlier may no longer
    // exist.
    if (result == forms::mrOk && !TakeGeneratorFile(ListFiles->FileName))
        return;
    if (DataFileExists(GeneratorFile)) {
        // Existence is enough here, as AnslBtnClick reads the terminals again and turns the button
        // off if it finds none.
        AnslBtn->setEnabled(true);
    } else {
        GeneratorFile = base::LoadStr(0);
        AnslBtn->setEnabled(false);
    }
    ShowFileName();
}

// True does not mean that the file was taken: a missing or unreadable one also gives true and
// leaves GeneratorFile and the table as they were.
bool TDefTestGen::TakeGeneratorFile(const std::string& file) {
    std::vector<std::string> names;
    if (!DataFileExists(file) || !analysis::GeneratorTerminalNames(file, names))
        return true;
    // Set before the terminals are counted, so a file without terminals is still shown as the
    // chosen one.
    GeneratorFile = file;
    if (names.empty()) {
        NoTerminals();
        AnslBtn->setEnabled(false);
        ShowFileName();
        return false;
    }
    // One row more than the terminals, for the generator's reference. Two terminals and a
    // PortNodeCount of 4 give a table of 3 by 4.
    Port().resizeGenTable(int(names.size()) + 1, PortNodeCount);
    return true;
}

void TDefTestGen::InspectGenBtnClick() {
    OkBtn->setFocus();
    if (!circuitediting::EditFile)
        return;
    // The editor may end on another file (Open, Save as): that one is the generator.
    const std::optional<std::string> file =
        circuitediting::EditFile(GeneratorFile, Services().LibraryFolders().PathTestgen);
    // No file from the editor leaves the choice as it was; a file without terminals has already
    // been dealt with in TakeGeneratorFile.
    if (!file || !TakeGeneratorFile(*file))
        return;
    AnslBtn->setEnabled(DataFileExists(GeneratorFile));
    ShowFileName();
}

void TDefTestGen::AnslBtnClick() {
    eport& port = Port();
    // The names are read from the file again, as its circuit may have been edited since it was
    // chosen.
    std::vector<std::string> generator;
    analysis::GeneratorTerminalNames(GeneratorFile, generator);
    if (generator.empty()) {
        NoTerminals();
        AnslBtn->setEnabled(false);
        return;
    }
    const int rows = int(generator.size()) + 1;
    // Must precede the copy into the dialog, whose node counts and table have to agree.
    port.resizeGenTable(rows, PortNodeCount);
    if (!Connections)
        Connections =
            forms::Create<TAnslTestGen>(parentWidget()); // a sibling: its controls share names
    TAnslTestGen& d = *Connections;
    d.GeneratorNodeCount = rows;
    d.PortNodeCount = PortNodeCount;
    d.ConnectionTable = port.TestGeneratorConnections;
    // This is the extra node already counted in rows: two terminals give three rows and, from
    // here, three names.
    generator.push_back("Ref.");
    d.GeneratorNodeNames = generator;
    d.PortNodeNames = CircuitConnectionNames(port.Circuit); // ends with "Ref."
    // Port() is called again after the modal dialog instead of relying on the reference taken
    // before it.
    if (d.ShowModal() == forms::mrOk)
        Port().TestGeneratorConnections = d.ConnectionTable;
    OkBtn->setFocus();
}

void TDefTestGen::OkBtnClick() {
    // A generator without usable terminals or file is connected to nothing.
    if (!AnslBtn->isEnabled())
        Port().TestGeneratorConnections.zero();
}

// The project has to be the one EditedModel() returns, because the dialog looks up the port there
// with the same indices. An index out of range throws from at() before anything is shown.
void EditTestGenerator(TDefTestGen& dialog, Project& project, int zone, int unit, int port) {
    eport& e =
        project.ZoneList.at(size_t(zone)).FunctionUnits.at(size_t(unit)).Ports.at(size_t(port));
    dialog.ZoneIndex = zone, dialog.UnitIndex = unit, dialog.PortIndex = port;
    dialog.PortName = e.Name;
    dialog.GeneratorFile = e.TestGeneratorFile;
    dialog.PortNodeCount = int(CircuitConnectionNames(e.Circuit).size()); // with "Ref."
    // The port is reached through the indices once more, since a reference from before the dialog
    // would dangle if the vectors had been reallocated meanwhile.
    if (dialog.ShowModal() == forms::mrOk)
        project.ZoneList.at(size_t(zone))
            .FunctionUnits.at(size_t(unit))
            .Ports.at(size_t(port))
            .TestGeneratorFile = dialog.GeneratorFile;
}
