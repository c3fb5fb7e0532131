/*
 * Lets the user edit one cable while the dialog is open, writing the name and the line data
 * straight into the model. FormShow takes the undo copy and fills the controls, the handlers then
 * replace the line data and the wire count together, and FormClose puts the copy back on Cancel.
 * The length and the connection tables at the cable's ends wait for OK, which can refuse and keep
 * the dialog open. ZoneIndex and CableIndex must name an existing cable before the dialog is
 * shown, because the cable is looked up from them at each use.
 */
#include "dialogs/EditSe.h"
#include "dialogs/EditorSupport.h"

#include "cable/CableData.h"
#include "cable/DefTra.h"
#include "cable/editor/BerTraParNew.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "dialogs/EditPort.h"
#include "model/CableTopology.h"
#include "model/Deletion.h"
#include "model/ObjectList.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <filesystem>

TEditSe* EditSe = nullptr;

namespace {

using namespace editors;
using forms::Make;
using forms::MarkNotAvailable;
using forms::Tr;

// The lines of a file; nothing when it cannot be read.
TextList FileLines(const std::string& path) {
    std::string text, error;
    // The error text is dropped here, so a caller that must report the failure reads the file
    // itself, as ReadLineDataFile does.
    if (!base::ReadFile(path, text, error))
        return {};
    return base::SplitLines(text);
}

} // namespace

// Builds the controls without touching a cable: both indices are still -1 here, and FormShow fills
// in the values.
TEditSe::TEditSe(QWidget* parent) : TObjectEditor(parent, "DeleteBtn") {
    setObjectName("EditSe");
    SetCaption(Tr("Properties for cable", "Egenskaper för kabel"));
    SetHelpContext(4);
    SetControlTopics();
    Label5 = Make<QLabel>(this, "Label5", Tr("Length:", "Längd:"));
    Length = Make<TNumEdit>(this, "Length");
    Label5->setBuddy(Length);
    // The range lets negative lengths through to OKBtnClick, which has a message of its own for
    // them.
    Length->SetFloatMin(-1e38);
    Length->SetFloatMax(1e38);
    Label2 = Make<QLabel>(this, "Label2", "meter");
    CheckBox1 = Make<QCheckBox>(this, "CheckBox1", Tr("Use default file", "Använd förhandsval"));
    ReadFileBtn = Make<QPushButton>(this, "ReadFileBtn", Tr("Read file", "Läs från fil"));
    copyfromother =
        Make<QPushButton>(this, "copyfromother", Tr("Copy another cable", "Kopiera annan kabel"));
    DefGeoCheck =
        Make<QRadioButton>(this, "DefGeoCheck", Tr("Cross section geometry", "Tvärsnittsgeometri"));
    // The two radio buttons share a parent, so Qt makes them exclusive: checking one clears the
    // other. That is why SelectKind only checks and has nothing to uncheck.
    DefGeoCheck->setChecked(true);
    DefParaCheck = Make<QRadioButton>(this, "DefParaCheck", Tr("Matrix data", "Matrisdata"));
    DefGeoBtn = Make<QPushButton>(this, "DefGeoBtn", Tr("Define / inspect", "Definiera / granska"));
    UtseendeBtn = Make<QPushButton>(this, "UtseendeBtn", Tr("Appearance", "Utseende"));
    auto* grid = new QGridLayout;
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(Label5);
    lengthRow->addWidget(Length);
    lengthRow->addWidget(Label2);
    lengthRow->addStretch(1);
    grid->addLayout(lengthRow, 0, 0, 1, 2);
    grid->addWidget(CheckBox1, 1, 0, 1, 2);
    grid->addWidget(ReadFileBtn, 2, 0);
    grid->addWidget(copyfromother, 2, 1);
    grid->addWidget(DefGeoCheck, 3, 0);
    grid->addWidget(DefParaCheck, 4, 0);
    // The button spans rows 3 and 4, beside both radio buttons, since it opens the editor of
    // whichever kind is checked.
    grid->addWidget(DefGeoBtn, 3, 1, 2, 1, Qt::AlignVCenter);
    Fields->addLayout(grid);
    // The appearance sits below the topology text.
    Panel->addWidget(UtseendeBtn, 0, Qt::AlignLeft);
    // The appearance dialog comes with the topology dialogs.
    forms::SetControlHelpContext(UtseendeBtn, 1007);
    UpdateDefineButton();

    // textChanged also fires when code sets the text, so FormShow has to block it; the clicked
    // signals below come from the user and not from setChecked.
    connect(namned, &QLineEdit::textChanged, this, &TEditSe::namnedChange);
    connect(CheckBox1, &QCheckBox::clicked, this, &TEditSe::CheckBox1Click);
    connect(ReadFileBtn, &QPushButton::clicked, this, &TEditSe::ReadFileBtnClick);
    connect(copyfromother, &QPushButton::clicked, this, &TEditSe::copyfromotherClick);
    connect(DefGeoBtn, &QPushButton::clicked, this, &TEditSe::DefGeoBtnClick);
    connect(DefGeoCheck, &QRadioButton::toggled, this, &TEditSe::UpdateDefineButton);
    connect(UtseendeBtn, &QPushButton::clicked, this, [this] { AppearanceClick(Cable()); });
    connect(DeleteBtn, &QPushButton::clicked, this, &TEditSe::DeleteBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditSe::HelpBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEditSe::OKBtnClick);
}

NodeData TEditSe::Self() const {
    return NodeData(ZoneIndex, -1, -1, CableIndex, -1, -1);
}

// A stale index, or the initial -1 turned into a huge size_t, makes at() throw instead of reading
// outside the lists.
senhet& TEditSe::Cable() const {
    return EditedModel().ZoneList.at(size_t(ZoneIndex)).Cables.at(size_t(CableIndex));
}

// defTra_ has no parent that would delete it, so it goes here; it is null if matrix data were
// never edited, and deleting null does nothing.
TEditSe::~TEditSe() {
    delete defTra_;
}

// The dialog is made on first use and kept until the destructor, so later calls return the same
// one.
TDefTra* TEditSe::DefTra() {
    // A window of its own, not a child: its controls' names must stay unique.
    if (!defTra_)
        defTra_ = forms::Create<TDefTra>();
    return defTra_;
}

// Both kinds of line data have an editor, so the button is enabled and without a hint whichever
// kind is checked.
void TEditSe::UpdateDefineButton() {
    DefGeoBtn->setEnabled(true);
    DefGeoBtn->setToolTip(QString());
}

// Whatever is not "Matrisdata" selects the cross section geometry, including a kind unknown here.
void TEditSe::SelectKind(const std::string& kind) {
    (kind == "Matrisdata" ? DefParaCheck : DefGeoCheck)->setChecked(true);
}

void TEditSe::FormShow() {
    DeleteRequested = false;
    const senhet& s = Cable();
    {
        // Without the blocker setText would run namnedChange, which writes to the cable and
        // redraws the canvas.
        const QSignalBlocker block(namned);
        namned->setText(QString::fromStdString(s.Name));
    }
    Length->SetText(QString::fromStdString(base::FormatG(s.Length, 6)));
    // This copy must be taken before the user can change anything: FormClose restores from it, and
    // OKBtnClick compares its rows with the final line data.
    undo_ = EditSnapshot<senhet>(s);
    default_.Forget();
    SelectKind(LineDataKind(s.CableData));
    {
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(false);
    }
    copyfromother->setEnabled(!OtherCablesWithData(EditedModel(), Self()).empty());
    ShowInfo();
    namned->setFocus();
}

// Only mrCancel undoes the edits. The redraw is needed because namnedChange has already drawn the
// typed name.
void TEditSe::FormClose() {
    if (ModalResult() != forms::mrCancel)
        return;
    undo_.Restore(Cable());
    Services().RedrawCanvas();
}

void TEditSe::namnedChange() {
    Cable().Name = namned->text().toStdString();
    Services().RedrawCanvas();
}

void TEditSe::ShowInfo() {
    const senhet& s = Cable();
    // The count shown is one less than WireCount: 4 gives "3", while 1 and 0 both give "-".
    const std::string wires = s.WireCount < 2 ? "-" : std::to_string(s.WireCount - 1);
    ShowInfoText(base::Msg(400) + EditedModel().ZoneList.at(size_t(ZoneIndex)).Name + "\n" +
                 base::Msg(407) + wires);
}

void TEditSe::CheckBox1Click() {
    senhet& s = Cable();
    const std::string file = Services().DefaultFiles().DefaultCableFile;
    if (!CheckBox1->isChecked()) {
        // default_ changes the cable's lines in place, both here and in Tick, so the wire count is
        // read again after the branches.
        default_.Clear(s.CableData);
    } else if (base::FileExists(file)) {
        default_.Tick(s.CableData, FileLines(file));
    } else {
        forms::WarningBox(base::Msg(606));
        // With no default file the tick is taken back and the line data stay as they were.
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(false);
    }
    s.WireCount = ReadWireCount(s.CableData);
    ShowInfo();
}

void TEditSe::ReadFileBtnClick() {
    ListFiles->Folder = Services().LibraryFolders().PathCablePara;
    ListFiles->Extension = "*.par";
    ListFiles->FileName = base::LoadStr(0);
    ListFiles->DefaultFile = Services().DefaultFiles().DefaultCableFile;
    // OK alone is not enough: if the named file does not exist, the cable keeps its data.
    if (ListFiles->ShowModal() == forms::mrOk && base::FileExists(ListFiles->FileName))
        ReadLineDataFile(ListFiles->FileName);
    ShowInfo();
    OKBtn->setFocus();
}

// All checks come before the first write, so a refused file leaves the cable, the default file
// name and the radio buttons unchanged.
void TEditSe::ReadLineDataFile(const std::string& path) {
    std::string text, error;
    if (!base::ReadFile(path, text, error)) {
        forms::ErrorBox(base::ReadErrorText(path, 0, error));
        return;
    }
    // A cut file would leave the cable without its wires: it keeps its data.
    if (const std::optional<cable::FileCut> cut = cable::FindCut(cable::ReadCableDataText(text))) {
        forms::ErrorBox(base::ReadErrorText(path, cut->Line, cut->Why));
        return;
    }
    senhet& s = Cable();
    const TextList lines = base::SplitLines(text);
    s.CableData = NormalizedLineData(lines);
    s.WireCount = ReadWireCount(lines);
    Services().DefaultFiles().DefaultCableFile = ListFiles->DefaultFile;
    // The checked kind follows the new data, so "Define / inspect" opens the editor that fits
    // them.
    SelectKind(LineDataKind(s.CableData));
}

void TEditSe::copyfromotherClick() {
    const Project& model = EditedModel();
    // The list box is filled in the order of this vector, so the chosen row is also the index into
    // it.
    const std::vector<NodeData> cables = OtherCablesWithData(model, Self());
    ListFEZonPort->ListBox1->clear();
    for (const NodeData& r : cables)
        ListFEZonPort->ListBox1->addItem(QString::fromStdString(
            CableOf(model, r)->Name + base::Msg(655) + ZoneOf(model, r)->Name));
    ListFEZonPort->SetCaption(base::Msg(857));
    const int result = ListFEZonPort->ShowModal();
    OKBtn->setFocus();
    // currentRow is -1 when nothing is selected, hence the test for chosen >= 0 before indexing.
    const int chosen = ListFEZonPort->ListBox1->currentRow();
    if (result == forms::mrOk && chosen >= 0 && size_t(chosen) < cables.size()) {
        const senhet& from = *CableOf(model, cables[size_t(chosen)]);
        senhet& s = Cable();
        // The wire count must go with the line data it was read from; the name and length of this
        // cable stay.
        s.CableData = from.CableData;
        s.WireCount = from.WireCount;
    }
    ShowInfo();
}

TBerTraParNew* TEditSe::CrossSectionEditor() {
    // The global editor is looked for on each call, so it is preferred even after one has been
    // made here.
    if (BerTraParNew)
        return BerTraParNew;
    if (!editor_)
        editor_.reset(forms::Create<TBerTraParNew>());
    return editor_.get();
}

void TEditSe::EditGeometry() {
    senhet& s = Cable();
    TBerTraParNew* editor = CrossSectionEditor();
    editor->PathCablePara = Services().LibraryFolders().PathCablePara;
    editor->PathCableShield = Services().LibraryFolders().PathCableShield;
    if (forms::ProgramServices* program = forms::Program())
        editor->ShowSaveChangedObject = program->AskToSaveChangedObject();
    const bool geometry = LineDataKind(s.CableData) == "Geometridata";
    // Only geometry data are handed over; for other data the editor gets an empty list. No
    // returned file means the cable keeps what it has.
    const std::optional<std::string> file =
        editor->EditCable(geometry ? s.CableData : std::vector<std::string>());
    if (file) {
        // The file must be read before the working file is removed below. Empty lines are dropped:
        // "a", "", "b" become two lines.
        s.WireCount = ReadWireCount(std::filesystem::path(*file));
        s.CableData.clear();
        for (std::string& line : FileLines(*file))
            if (!line.empty())
                s.CableData.push_back(std::move(line));
    }
    std::error_code ec;
    // The error_code form does not throw, so a working file that was never written does no harm.
    std::filesystem::remove(editor->WorkingFile(), ec);
    ShowInfo();
    OKBtn->setFocus();
}

void TEditSe::DefGeoBtnClick() {
    if (!DefParaCheck->isChecked())
        return EditGeometry();
    senhet& s = Cable();
    TDefTra* dialog = DefTra();
    dialog->PathCablePara = Services().LibraryFolders().PathCablePara;
    const QString handOver = dialog->WorkingFile();
    const std::filesystem::path handOverPath = handOver.toStdString();
    std::error_code ec;
    // The dialog takes its input from a file, so matrix lines are joined with line breaks, "a" and
    // "b" giving "a\nb", and written out first. If that fails, the dialog does not open and the
    // cable is untouched.
    if (LineDataKind(s.CableData) == "Matrisdata") {
        std::string text;
        for (size_t i = 0; i < s.CableData.size(); ++i)
            text += (i ? "\n" : "") + s.CableData[i];
        if (const std::string why = base::WriteFileAtomic(handOverPath, text); !why.empty()) {
            forms::ErrorBox(why);
            return;
        }
    } else {
        std::filesystem::remove(handOverPath, ec); // the dialog starts empty
    }
    dialog->ParFileName = handOver;
    if (dialog->ShowModal() == forms::mrOk) {
        // The file name is read back from the dialog after OK and not assumed to be still the one
        // handed over.
        const std::string file = dialog->ParFileName.toStdString();
        s.WireCount = ReadWireCount(std::filesystem::path(file));
        s.CableData.clear();
        for (std::string& line : FileLines(file))
            if (!line.empty())
                s.CableData.push_back(std::move(line));
    }
    // Removed after OK and Cancel alike, so one cable's matrix does not wait there for the next
    // opening.
    std::filesystem::remove(handOverPath, ec);
    ShowInfo();
    OKBtn->setFocus();
}

void TEditSe::DeleteBtnClick() {
    AskDelete(base::Msg(102) + "'" + Cable().Name + "' ?");
}

// Checks first and writes last: until all questions are answered neither the length nor the
// connection tables change, so each early return leaves them as they were. Setting mrNone
// withdraws the OK and keeps the dialog open.
void TEditSe::OKBtnClick() {
    const double length = Length->GetFloatValue();
    if (Length->ErrorFlag) {
        forms::ErrorBox(forms::FieldMessage(forms::Str(200), *Length));
        SetModalResult(forms::mrNone);
        return;
    }
    // Zero is accepted; only lengths below it are refused.
    if (length < 0) {
        forms::ErrorBox(base::Msg(360));
        Length->setFocus();
        SetModalResult(forms::mrNone);
        return;
    }
    senhet& s = Cable();
    // The connections of the conductors that stay follow their rows through
    // renumbering; those of the conductors that are gone go only once the
    // user has been told which.
    const TextList& before = undo_.Saved().CableData;
    const KeptRows kept = KeptTopologyRows(before, s.CableData);
    // This only works out the new tables; fit.Apply() below writes them, after the user has agreed
    // to the losses.
    const EndTablesFit fit =
        FitEndConnections(EditedModel(), ZoneIndex, CableIndex, true,
                          [&kept](int row, int conductor) { return kept.Moved(row, conductor); });
    if (!fit.Dropped.empty() &&
        forms::MessageBox(
            DroppedConnectionsText(EditedModel(), fit.Dropped, ZoneIndex, CableIndex, before),
            base::Msg(2), forms::Icon::Warning, forms::buttons::OKCancel,
            forms::mrCancel) != forms::mrOk) {
        SetModalResult(forms::mrNone);
        return;
    }
    s.Length = length;
    fit.Apply();
    // A negative shield count leaves the conductor count alone; zero is still set.
    if (const int shields = ReadShieldCount(s.CableData); shields >= 0)
        s.setConductorCount(shields);
}

void TEditSe::HelpBtnClick() {
    ShowDialogHelp();
}
