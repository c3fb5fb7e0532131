/*
 * Lists the files of one folder that match a mask, with the first note line of each, and lets the
 * user choose, delete or mark one as default. Folder and Extension decide what is listed: typing,
 * the tree, the mask box and Browse all write to the two edit fields, whose change handlers update
 * these strings and refill the grid. Grid rows are turned back into paths by RowFile, on which
 * selection, OK, default and delete all depend. FormShow copies the caller's values into the
 * fields, so they must be set before the dialog is shown.
 */
#include "common/ListFiles.h"

#include "platform/base/LeadingNotes.h"
#include "platform/forms/Kit.h"

#include "common/BrowseFolder.h"
#include "common/MultiLineButton.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "platform/system/WorkingFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <filesystem>
#include <system_error>

using forms::Tr;

namespace fs = std::filesystem;

TListFiles* ListFiles = nullptr;

namespace {

// Put before the default file's name in the grid. RowFile strips it again by erasing 3 characters,
// so a mark of another length needs a change there too.
const char* const kDefaultMark = "-->";
// As many note lines as a project can hold.
constexpr size_t kMaxNoteLines = 99998;

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

using forms::Q;

// The masks offered with a mask.
QStringList Companions(const std::string& extension) {
    // The whole mask is compared, letter case included: "*.par;*.pul" or "*.PAR" gets no
    // companions.
    if (extension == "*.par")
        return {"*.pul"};
    if (extension == "*.ckt")
        return {"*.mat", "*.trm"};
    if (extension == "*.trm")
        return {"*.ckt"};
    if (extension == "*.ref")
        return {"*.rsf"};
    if (extension == "*.rsf")
        return {"*.ref"};
    if (extension == "*.dat")
        return {"*.mat", "*.txt"};
    return {};
}

} // namespace

TListFiles::TListFiles(QWidget* parent) : Form(parent) {
    setObjectName("ListFiles");
    SetCaption(Tr("Select file", "Välj fil"));
    resize(640, 420); // a starting size: the layout keeps every text whole
    SetHelpContext(57);
    auto* grid = new QGridLayout(this);
    auto* folderLabel = new QLabel(Tr("Folder:", "Mapp:"), this);
    grid->addWidget(folderLabel, 0, 0);
    EditFolder = new QLineEdit(this);
    EditFolder->setObjectName("EditFolder");
    grid->addWidget(EditFolder, 0, 1, 1, 2);
    auto* browse = new QPushButton(Tr("Browse...", "Bläddra..."), this);
    browse->setObjectName("Button1");
    grid->addWidget(browse, 0, 3);
    grid->addWidget(new QLabel(Tr("Extension:", "Filändelse:"), this), 1, 0);
    EditExtension = new QLineEdit(this);
    EditExtension->setObjectName("EditExtension");
    grid->addWidget(EditExtension, 1, 1);
    ComboExtension = new QComboBox(this);
    ComboExtension->setObjectName("ComboExtension");
    grid->addWidget(ComboExtension, 1, 2);
    DirectoryListBox = MakeFolderTree(this, folderModel_);
    DirectoryListBox->setObjectName("DirectoryListBox");
    DirectoryListBox->setMaximumWidth(180);
    grid->addWidget(DirectoryListBox, 2, 0, 2, 1);
    fillista = new QTableWidget(1, 2, this);
    fillista->setObjectName("fillista");
    fillista->setHorizontalHeaderLabels({Q(base::LoadStr(647)), Q(base::LoadStr(649))});
    fillista->setSelectionBehavior(QAbstractItemView::SelectRows);
    fillista->setSelectionMode(QAbstractItemView::SingleSelection);
    fillista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fillista->verticalHeader()->hide();
    // Names and notes are shown whole; the grid scrolls sideways when they are long.
    fillista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fillista->setWordWrap(false);
    // Key events reach the table itself but wheel events reach its viewport, so eventFilter must
    // be installed on both.
    fillista->installEventFilter(this);
    fillista->viewport()->installEventFilter(this);
    grid->addWidget(fillista, 2, 1, 1, 3);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    grid->addWidget(Memo1, 3, 1, 1, 3);
    const forms::DialogButtons buttons = forms::AddDialogButtons(*this, nullptr);
    QPushButton* ok = buttons.Ok;
    for (int column = 0; QPushButton * b : {buttons.Ok, buttons.Cancel, buttons.Help})
        grid->addWidget(b, 4, column++);
    auto* def = new TMultiLineButton(Tr("Set file as default", " Välj fil som förhandsval"), this);
    def->setObjectName("DefaultBtn");
    grid->addWidget(def, 4, 3);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName("StatusBar1");
    grid->addWidget(StatusBar1, 5, 0, 1, 4);

    connect(ok, &QPushButton::clicked, this, &TListFiles::OKBtnClick);
    connect(def, &QPushButton::clicked, this, &TListFiles::DefaultBtnClick);
    // Shift is read at the press, which comes before clicked, so letting go of the key before the
    // mouse button still opens the program's own dialog.
    connect(browse, &QPushButton::pressed, this,
            [this] { BrowseWithShift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; });
    connect(browse, &QPushButton::clicked, this, &TListFiles::Button1Click);
    connect(DirectoryListBox, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        EditFolder->setText(folderModel_->filePath(index));
    });
    EditFolder->installEventFilter(this);
    EditExtension->installEventFilter(this);
    connect(EditFolder, &QLineEdit::textChanged, this, &TListFiles::EditFolderChange);
    connect(EditExtension, &QLineEdit::textChanged, this, &TListFiles::EditExtensionChange);
    connect(ComboExtension, &QComboBox::activated, this,
            [this](int i) { EditExtension->setText(ComboExtension->itemText(i)); });
    connect(fillista, &QTableWidget::itemSelectionChanged, this, &TListFiles::fillistaClick);
    // FileName must be set before the modal result ends the dialog, since the caller reads it
    // after that.
    connect(fillista, &QTableWidget::cellDoubleClicked, this, [this] {
        OKBtnClick();
        SetModalResult(forms::mrOk);
    });
}

// With no row or an empty cell the result is Folder alone, which IsFile rejects, so callers need
// no separate test for a blank row. With Folder "/lib/" the cell "-->a.par" gives "/lib/a.par".
std::string TListFiles::RowFile(int row) const {
    if (row < 0 || row >= fillista->rowCount() || !fillista->item(row, 0))
        return Folder;
    std::string name = fillista->item(row, 0)->text().toStdString();
    if (name.rfind(kDefaultMark, 0) == 0)
        name.erase(0, 3);
    return Folder + name;
}

// A file for which no notes can be returned gives an empty list, the same as one without notes.
std::vector<std::string> TListFiles::NoteLines(const std::string& path) {
    return ReadLeadingNotes(path, 255, kMaxNoteLines).value_or(std::vector<std::string>{});
}

void TListFiles::FillFileList() {
    forms::BusyCursor busy;
    fillista->clearContents();
    // One blank row stays when nothing matches, so the grid is never without a row; clearContents
    // has emptied it of the earlier name.
    fillista->setRowCount(1);
    QStringList masks;
    // "*.par; *.pul" becomes two masks, the space trimmed. An empty Extension gives no masks at
    // all, and QDir then lists every file.
    for (const QString& m : Q(Extension).split(';', Qt::SkipEmptyParts))
        masks << m.trimmed();
    // Masks match in any letter case ("X.PAR" is a "*.par" file).
    const QDir dir(Q(Folder));
    const QStringList names =
        dir.exists() ? dir.entryList(masks, QDir::Files | QDir::Hidden, QDir::Name) : QStringList();
    if (!names.isEmpty())
        fillista->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const std::string path = Folder + names[i].toStdString();
        // The default is recognised by comparing path texts, so DefaultFile must be spelled as
        // Folder plus name to get the mark.
        fillista->setItem(
            i, 0, new QTableWidgetItem(path == DefaultFile ? kDefaultMark + names[i] : names[i]));
        const auto notes = NoteLines(path);
        fillista->setItem(i, 1, new QTableWidgetItem(notes.empty() ? QString() : Q(notes.front())));
    }
    StatusBar1->setText(Q(base::LoadStr(605) + DefaultFile));
}

// The memo is emptied first, so the notes of the row left do not stay when the new row has no
// file.
void TListFiles::fillistaClick() {
    Memo1->clear();
    const std::string file = RowFile(fillista->currentRow());
    if (!IsFile(file))
        return;
    for (const std::string& line : NoteLines(file))
        Memo1->appendPlainText(Q(line));
}

void TListFiles::FormShow() {
    const std::string notDefined = base::LoadStr(0);
    // An existing current file overrides the caller's Folder: "/lib/a.par" opens the list at
    // "/lib/".
    if (FileName != notDefined && IsFile(FileName))
        Folder = fs::path(FileName).parent_path().string() + "/";
    {
        // Without the blockers each setText would run its change handler and read the whole folder
        // again; the single FillFileList below does it once both fields are set.
        const QSignalBlocker a(EditFolder), b(EditExtension);
        EditFolder->setText(Q(Folder));
        EditExtension->setText(Q(Extension));
    }
    // The tree opens at the library folder, not at the top of the file system.
    ShowFolderInTree(*DirectoryListBox, *folderModel_, Q(Folder));
    FillFileList();
    // Row 0 is kept when the current file is not listed. The comparison goes through RowFile, so
    // the default mark does not hinder a match.
    int row = 0;
    for (int i = 0; i < fillista->rowCount(); ++i)
        if (RowFile(i) == FileName)
            row = i;
    fillista->selectRow(row);
    fillista->setCurrentCell(row, 0);
    // Called directly because the selection signal is not sent when the row was already selected,
    // and the notes would then be missing.
    fillistaClick();
    // Filling the box does not emit activated, which comes only from the user, so the mask stays
    // as the caller set it.
    ComboExtension->clear();
    ComboExtension->addItem(Q(Extension));
    ComboExtension->addItems(Companions(Extension));
    ComboExtension->addItem("*.*");
    fillista->setFocus();
}

void TListFiles::EditFolderChange() {
    // Typed or chosen by the user: a "\" is part of a name.
    const QString text = EditFolder->text();
    // RowFile joins Folder and name directly, so the closing "/" is needed: "/lib" becomes
    // "/lib/", and an empty field becomes "/", the top of the file system.
    Folder = text.toStdString();
    if (!text.trimmed().endsWith('/'))
        Folder += "/";
    FillFileList();
    fillistaClick();
    // Runs at each keystroke; while the text is only half a folder name the tree stays put.
    // Selecting here does not emit clicked, so the tree does not write back to the field.
    ShowFolderInTree(*DirectoryListBox, *folderModel_, Q(Folder));
}

void TListFiles::EditExtensionChange() {
    Extension = EditExtension->text().toStdString();
    FillFileList();
    fillistaClick();
}

// Both results are checked against the disk here, so a default file that has since disappeared is
// also turned into the "not defined" text.
void TListFiles::OKBtnClick() {
    const std::string notDefined = base::LoadStr(0);
    FileName = RowFile(fillista->currentRow());
    if (!IsFile(FileName))
        FileName = notDefined;
    if (!IsFile(DefaultFile))
        DefaultFile = notDefined;
}

void TListFiles::DefaultBtnClick() {
    const int row = fillista->currentRow();
    if (row < 0)
        return;
    const std::string file = RowFile(row);
    // Choosing the blank row of an empty list clears the default.
    DefaultFile = IsFile(file) ? file : base::LoadStr(0);
    // The refill moves the mark to the new default; it rebuilds the cells, hence the row is
    // selected again afterwards.
    FillFileList();
    fillista->selectRow(row);
}

void TListFiles::DeleteSelectedFile() {
    const int row = fillista->currentRow();
    const std::string file = RowFile(row);
    // Without this test a blank row would offer to delete Folder itself, as that is what RowFile
    // returns for it.
    if (row < 0 || !IsFile(file))
        return;
    if (forms::MessageBox("Do you want to delete the file '" + file + "' ?", base::LoadStr(6),
                          forms::Icon::Question, forms::buttons::YesNo) != forms::mrYes)
        return;
    std::error_code ec;
    fs::remove(file, ec);
    if (file == DefaultFile)
        DefaultFile = base::LoadStr(0);
    FillFileList();
}

// Both dialogs hand their result to EditFolder, whose change handler then refills the list and
// moves the tree; Cancel leaves the field as it was.
void TListFiles::Button1Click() {
    if (!BrowseWithShift) {
        const auto folder = forms::ChooseFolder(base::LoadStr(296), EditFolder->text());
        if (folder)
            EditFolder->setText(*folder);
        return;
    }
    // With Shift: the program's own folder dialog.
    BrowseWithShift = false;
    std::error_code ec;
    const std::string typed = EditFolder->text().toStdString();
    // A typed text that is no folder cannot be a starting point, so the dialog begins at the
    // program's folder, or at "/" when there is no program object.
    const std::string start =
        fs::is_directory(typed, ec)
            ? typed
            : (forms::Program() ? sys::WorkingFolders::ProgramFolder().string() : std::string("/"));
    // Made at the first use and kept in the global pointer for later ones.
    if (!BrowseFolder)
        BrowseFolder = forms::Create<TBrowseFolder>();
    BrowseFolder->SetFolder(Q(start));
    if (BrowseFolder->ShowModal() == forms::mrOk)
        EditFolder->setText(BrowseFolder->Folder());
}

bool TListFiles::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the folder or mask field takes what was typed and goes to the
    // list; the dialog's OK is not pressed, so no file opens unseen.
    if ((watched == EditFolder || watched == EditExtension) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fillista->setFocus();
            return true;
        }
    }
    if (watched == fillista && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedFile();
        return true;
    }
    // The wheel does not move the list.
    if (watched == fillista->viewport() && event->type() == QEvent::Wheel)
        return true;
    return Form::eventFilter(watched, event);
}
