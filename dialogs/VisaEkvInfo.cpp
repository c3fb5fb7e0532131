/*
 * Shows the description, notes and node names of a computed equivalent and saves an edited or new
 * one under a name the user picks. The texts travel through files in the working folder:
 * ReadEquivalentTexts writes them from the matrix file and sizes the name grid, and FormShow then
 * loads them, so the read must come before the show. Memo3 keeps the names as they were read, and
 * OkBtnClick compares the grid with it to decide whether anything needs saving. ReadForPort uses
 * the same read without showing the dialog.
 */
#include "dialogs/VisaEkvInfo.h"

#include "analysis/EquivalentFiles.h"
#include "dialogs/EditPort.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/DataFiles.h"
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace fs = std::filesystem;
using forms::Make;
using forms::Tr;

TVisaEkvInfo* VisaEkvInfo = nullptr;

namespace {

// More nodes than any port can have: a count from a damaged file, which must
// not size the grid or a connection table.
constexpr int kMostNodes = 10000;

// A count from the file truncated toward zero, kept inside what an int holds.
int Truncated(double v) {
    // NaN is the one value that differs from itself. It becomes 0, since converting it to int is
    // undefined.
    if (!(v == v))
        return 0;
    // The clamp comes before the conversion because a double outside the range of int must not be
    // converted. So 3.9 gives 3, -2.7 gives -2 and 1e12 gives 2147483647.
    return int(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Without program services the system's temporary folder takes the place of the working folder.
// Only the path is built; no file is created.
fs::path WorkFile(const char* name) {
    const forms::ProgramServices* p = forms::Program();
    return (p ? p->WorkingFolder() : fs::temp_directory_path()) / name;
}

// The lines of a text file; none when it cannot be read.
QStringList FileLines(const fs::path& file) {
    std::string text, error;
    QStringList lines;
    if (base::ReadFile(file, text, error))
        for (const std::string& line : base::SplitLines(text))
            lines << forms::Q(line);
    return lines;
}

QPlainTextEdit* TextBox(QWidget* parent, const char* name, bool readOnly) {
    auto* memo = Make<QPlainTextEdit>(parent, name);
    memo->setReadOnly(readOnly);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

fs::path TVisaEkvInfo::NotesFile() {
    return WorkFile("ekvant.txt");
}
fs::path TVisaEkvInfo::InfoFile() {
    return WorkFile("ekvinfo.txt");
}
fs::path TVisaEkvInfo::NodeNamesFile() {
    return WorkFile("nodnames.txt");
}
fs::path TVisaEkvInfo::TemporaryEquivalent() {
    return WorkFile("ekvdata.mat");
}

TVisaEkvInfo::TVisaEkvInfo(QWidget* parent) : Form(parent) {
    setObjectName("VisaEkvInfo");
    SetCaption(Tr("Details for computed equivalent", "Information om beräknad ekvivalent"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(536, 354);
    setMinimumSize(265, 195);

    Label3 = Make<QLabel>(this, "Label3", Tr("Properties:", "Egenskaper:"));
    LabelNodname = Make<QLabel>(this, "LabelNodname", Tr("Node names:", "Nodnamn:"));
    Memo1 = TextBox(this, "Memo1", true);
    NameGrid = Make<QTableWidget>(this, "NameGrid");
    NameGrid->setColumnCount(1);
    NameGrid->horizontalHeader()->hide();
    NameGrid->verticalHeader()->hide();
    NameGrid->horizontalHeader()->setStretchLastSection(true);
    NameGrid->verticalHeader()->setDefaultSectionSize(20);
    NameGrid->setShowGrid(false);
    NameGrid->setTabKeyNavigation(true);
    NameGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Added to no layout and never shown by this class: it serves as the reference that
    // NodeNamesChanged compares the grid with.
    Memo3 = TextBox(this, "Memo3", false);
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo3->hide();
    auto* upper = new QGridLayout;
    upper->addWidget(Label3, 0, 0);
    upper->addWidget(LabelNodname, 0, 1);
    upper->addWidget(Memo1, 1, 0);
    upper->addWidget(NameGrid, 1, 1);
    upper->setColumnStretch(0, 1);
    upper->setColumnStretch(1, 1);
    upper->setHorizontalSpacing(16);

    Label2 = Make<QLabel>(this, "Label2", Tr("Descriptive text:", "Beskrivande text:"));
    Memo2 = TextBox(this, "Memo2", false);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // Unlike Cancel, OK is given no modal result here, because OkBtnClick has to check the names
    // and perhaps save before the dialog may close.
    OkBtn = forms::AddButton(*this, row, "OkBtn", "OK");
    CancelBtn = forms::AddButton(*this, row, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    row->addStretch();
    SetDefaultButton(OkBtn);
    StatusBar1 = Make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addWidget(Label2);
    layout->addWidget(Memo2, 1);
    layout->addLayout(row);
    layout->addWidget(StatusBar1);
    connect(OkBtn, &QPushButton::clicked, this, &TVisaEkvInfo::OkBtnClick);
}

bool TVisaEkvInfo::ReadEquivalentTexts(const std::string& matFile, const std::string& notesFile,
                                       const std::string& infoFile,
                                       const std::string& nodeNamesFile, int& type, int& nodeCount,
                                       int& frequencyCount, double& maxFrequency) {
    // The module returns its four results in one row: type, node count, frequency count and
    // highest frequency. The texts themselves come back through the three files.
    Eigen::RowVector4d r;
    const double sveng = base::SwedishUI ? 0 : 1;
    const bool ok = matrix::RunModule([] {},
                                      [&] {
                                          r = ekvmatfiltext2yrla::mlfEkvmatfiltext2yrla(
                                              matFile, notesFile, infoFile, nodeNamesFile, sveng);
                                      },
                                      [] {}, forms::MatlabPrintHandler);
    // Rows left from an earlier equivalent must not remain when this one cannot be read. The
    // output arguments keep the values the caller gave them.
    if (!ok) {
        NameGrid->setRowCount(0);
        return false;
    }
    type = Truncated(r(0));
    nodeCount = Truncated(r(1));
    frequencyCount = Truncated(r(2));
    maxFrequency = r(3);
    // Only the grid is limited; the caller gets the count as it was read. A count of 25000 gives
    // 10000 rows but is still reported as 25000, which lets ReadForPort reject it, and a negative
    // count gives no rows.
    NameGrid->setRowCount(std::clamp(nodeCount, 0, kMostNodes));
    return true;
}

bool TVisaEkvInfo::WriteEquivalentTexts(const std::string& notesFile,
                                        const std::string& nodeNamesFile,
                                        const std::string& matFile) {
    return matrix::RunModule(
        [] {}, [&] { yrla2matfiltext::mlfYrla2matfiltext(notesFile, nodeNamesFile, matFile); },
        [] {}, forms::MatlabPrintHandler);
}

int TVisaEkvInfo::Review(const std::string& matFile, const forms::Text& cancelText) {
    std::error_code ec;
    auto removeExchangeFiles = [&] {
        for (const fs::path& f : {NotesFile(), InfoFile(), NodeNamesFile()})
            fs::remove(f, ec);
    };
    // FormShow loads whatever exchange files it finds, so texts left by another equivalent have to
    // go before this one is read.
    removeExchangeFiles();
    int type = -1, nodes = 0, frequencies = 0;
    double fmax = 0;
    // The numbers are not used here. The call is needed for the three files and the grid's row
    // count, which FormShow relies on.
    if (!ReadEquivalentTexts(matFile, NotesFile().string(), InfoFile().string(),
                             NodeNamesFile().string(), type, nodes, frequencies, fmax))
        return forms::mrNone;
    // Marks the file as one that already exists, so that OK without any edit closes the dialog
    // without asking for a file name.
    IsNewEquivalent = false;
    EquivalentFile = matFile;
    const QString cancel = CancelBtn->text();
    if (!cancelText.q().isEmpty())
        CancelBtn->setText(cancelText);
    const int result = ShowModal();
    // The form outlives this call, so the usual caption is put back for the next opener.
    CancelBtn->setText(cancel);
    // The save is given these same paths, so the files are cleared again once the dialog has
    // closed.
    removeExchangeFiles();
    return result;
}

bool TVisaEkvInfo::ReadForPort(const std::string& matFile, EquivalentTexts& texts) {
    int type = -1, nodes = 0, frequencies = 0;
    double fmax = 0;
    if (!ReadEquivalentTexts(matFile, NotesFile().string(), InfoFile().string(),
                             NodeNamesFile().string(), type, nodes, frequencies, fmax))
        return false;
    // Checked before anything is stored, so a rejected file leaves the caller's texts untouched. A
    // count of 10000 passes and 10001 fails.
    if (nodes > kMostNodes)
        return false;
    texts.Type = type == 0 ? "E" : "";
    texts.NodeCount = nodes;
    texts.NodeNames.clear();
    std::string text, error;
    // A node-name file that cannot be read is no failure: the list stays empty and the result is
    // still true, so the number of names may differ from NodeCount.
    if (base::ReadFile(NodeNamesFile(), text, error))
        texts.NodeNames = base::SplitLines(text);
    return true;
}

// A cell that never got an item counts as an empty name instead of being skipped. The result
// therefore has one entry for each grid row, and an index into it is also a row number, as
// AllNodeNamesGiven needs.
std::vector<std::string> TVisaEkvInfo::GridRows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < NameGrid->rowCount(); ++r) {
        const QTableWidgetItem* item = NameGrid->item(r, 0);
        rows.push_back(item ? forms::S(item->text()) : std::string());
    }
    return rows;
}

std::vector<std::string> TVisaEkvInfo::Lines(const QPlainTextEdit& memo) const {
    std::vector<std::string> lines;
    const QString text = memo.toPlainText();
    // Splitting an empty text would give one empty line, so an empty box is kept apart and gives
    // no lines at all. A line break at the end does count: a text of one line and a break gives
    // two entries, the second empty.
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines.push_back(forms::S(line));
    return lines;
}

void TVisaEkvInfo::FormShow() {
    Memo1->clear();
    Memo2->clear();
    Memo3->clear();
    std::error_code ec;
    if (fs::exists(InfoFile(), ec))
        Memo1->setPlainText(FileLines(InfoFile()).join(QLatin1Char('\n')));
    // The file is used up by this show, so a later show without a new read does not bring the old
    // description back.
    fs::remove(InfoFile(), ec);
    if (fs::exists(NotesFile(), ec))
        Memo2->setPlainText(FileLines(NotesFile()).join(QLatin1Char('\n')));
    // From here on a modified document means that the user has changed the notes, which OkBtnClick
    // relies on.
    Memo2->document()->setModified(false);
    fs::remove(NotesFile(), ec);
    if (fs::exists(NodeNamesFile(), ec)) {
        Memo3->setPlainText(FileLines(NodeNamesFile()).join(QLatin1Char('\n')));
        // The row count was set by the latest ReadEquivalentTexts, and the names are fitted to it.
        // Memo3 must be filled first, as the names are taken from its lines.
        const std::vector<std::string> rows =
            analysis::GridRowsOf(Lines(*Memo3), size_t(NameGrid->rowCount()));
        for (size_t r = 0; r < rows.size(); ++r)
            NameGrid->setItem(int(r), 0, new QTableWidgetItem(forms::Q(rows[r])));
    }
    OkBtn->setFocus();
}

// Judged from the two lists alone; no flag is kept while the user types.
bool TVisaEkvInfo::NodeNamesChanged() const {
    return analysis::NodeNamesChanged(GridRows(), Lines(*Memo3));
}

bool TVisaEkvInfo::AllNodeNamesGiven() {
    const int blank = analysis::FirstBlankNodeName(GridRows());
    if (blank < 0)
        return true;
    NameGrid->setCurrentCell(blank, 0);
    return false;
}

void TVisaEkvInfo::OkBtnClick() {
    const bool changed = NodeNamesChanged();
    // Blank names stop the user only when the names were edited. An equivalent that came with
    // blank names can still be accepted, or saved with new notes, as long as its names are left
    // alone.
    if (changed && !AllNodeNamesGiven()) {
        forms::ErrorBox(base::Msg(378));
        return;
    }
    // A new equivalent goes on to the save dialog even when nothing was edited.
    if (!Memo2->document()->isModified() && !changed && !IsNewEquivalent) {
        SetModalResult(forms::mrOk);
        return;
    }
    const fs::path temporary = TemporaryEquivalent();
    std::error_code ec;
    // The name of the temporary file is not offered as a suggestion; the last chosen name, if
    // there is one, stays instead. The plain comparison comes first because equivalent needs
    // existing files, and with an error code it returns false rather than throwing.
    if (!(fs::path(EquivalentFile) == temporary || fs::equivalent(EquivalentFile, temporary, ec)))
        saveName_ = forms::Q(EquivalentFile);
    forms::ProgramServices* program = forms::Program();
    const auto chosen = forms::SaveFile(
        {.caption = Tr("Save computed equivalent as...", "Spara beräknad ekvivalent som..."),
         .filter = Tr("Computed equivalent (*.mat)|*.mat", "Beräknad ekvivalent (*.mat)|*.mat"),
         .folder = program ? forms::Q(program->LibraryFolders().PathPorts) : QString(),
         .fileName = saveName_,
         .defaultExt = "*.mat"});
    // Cancelling the file dialog returns to this dialog with all edits still in place.
    if (!chosen)
        return;
    // Stored before the save is tried, so that after a failure the next attempt suggests the same
    // name.
    saveName_ = chosen->path();
    analysis::EquivalentSave save;
    save.Source = EquivalentFile;
    save.Target = forms::S(chosen->path());
    save.Notes = Lines(*Memo2);
    // Names are handed over only when they were changed; otherwise the member keeps its default.
    if (changed)
        save.NodeNames = analysis::FileLinesOf(GridRows());
    save.NotesFile = NotesFile();
    save.InfoFile = InfoFile();
    save.NodeNamesFile = NodeNamesFile();
    save.TemporaryEquivalent = temporary;
    save.sveng = base::SwedishUI ? 0 : 1;
    // An empty string means success; any other text is the reason, shown after the general
    // message.
    if (const std::string why = analysis::SaveEquivalentAs(save); !why.empty()) {
        // Everything stays as it was; the user may choose another name.
        forms::ErrorBox(base::Msg(970) + why);
        return;
    }
    // Set before the dialog closes, so that the opener finds the new name when ShowModal returns.
    EquivalentFile = save.Target.string();
    SetModalResult(forms::mrOk);
}
