/*
 * Builds a folder tree over the file system and a small modal dialog around it. The two free
 * functions make the tree and select a folder in it, and need nothing of the dialog, so other
 * forms can use them too. Inside the dialog a click in the tree and a caller's SetFolder take the
 * same path: the folder is stored, written to the label and then selected in the tree.
 */
#include "common/BrowseFolder.h"
#include "platform/forms/Kit.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

using forms::Tr;

TBrowseFolder* BrowseFolder = nullptr;

QTreeView* MakeFolderTree(QWidget* parent, QFileSystemModel*& model) {
    model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath("/");
    auto* tree = new QTreeView(parent);
    tree->setModel(model);
    // Column 0 holds the folder name; the model's other columns, such as size and date, are
    // hidden.
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    // Deep folders scroll sideways rather than being cut.
    tree->setTextElideMode(Qt::ElideNone);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    return tree;
}

bool ShowFolderInTree(QTreeView& tree, QFileSystemModel& model, const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // cleanPath drops a closing "/", so "/lib/data/" is looked up as "/lib/data".
    const QModelIndex index = model.index(QDir::cleanPath(folder));
    if (!index.isValid())
        return false;
    // Starts at the parent, so the folder itself is selected but not opened.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        tree.expand(up);
    tree.setCurrentIndex(index);
    tree.scrollTo(index);
    return true;
}

TBrowseFolder::TBrowseFolder(QWidget* parent) : Form(parent) {
    setObjectName("BrowseFolder");
    SetCaption(Tr("Select folder", "Markera mapp"));
    resize(280, 175); // a starting size: the layout keeps every text whole
    auto* grid = new QGridLayout(this);
    DirectoryListBox = MakeFolderTree(this, model_);
    DirectoryListBox->setObjectName("DirectoryListBox");
    grid->addWidget(DirectoryListBox, 0, 0, 1, 2);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    grid->addWidget(Label1, 1, 0, 1, 2);
    grid->addWidget(forms::AddButton(*this, nullptr, "OKBtn", "OK", forms::mrOk), 2, 0);
    grid->addWidget(
        forms::AddButton(*this, nullptr, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel), 2,
        1);
    connect(DirectoryListBox, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { SetFolder(model_->filePath(index)); });
}

// The text is stored and shown even when it names no folder; the tree then stays where it was and
// Folder() still returns the text.
void TBrowseFolder::SetFolder(const QString& folder) {
    folder_ = folder;
    Label1->setText(folder);
    ShowFolderInTree(*DirectoryListBox, *model_, folder);
}

QString TBrowseFolder::Folder() const {
    return folder_;
}

void TBrowseFolder::FormShow() {
    findChild<QPushButton*>("OKBtn")->setFocus();
}
