#pragma once
// The program's own select-folder dialog: a folder tree, the current folder
// under it, OK and Cancel. The caller sets the folder before showing it and
// reads it after OK.
#include "platform/forms/Form.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

class TBrowseFolder : public forms::Form {
    Q_OBJECT

public:
    explicit TBrowseFolder(QWidget* parent = nullptr);

    QTreeView* DirectoryListBox = nullptr;
    QLabel* Label1 = nullptr;

    void SetFolder(const QString& folder);
    QString Folder() const;

protected:
    void FormShow() override;

private:
    QFileSystemModel* model_ = nullptr;
    QString folder_;
};

extern TBrowseFolder* BrowseFolder;

// A tree of the file system's folders, for the folder dialogs.
QTreeView* MakeFolderTree(QWidget* parent, QFileSystemModel*& model);
// Selects `folder` in such a tree, its parents opened and it scrolled into view;
// false (nothing changed) when it is no folder.
bool ShowFolderInTree(QTreeView& tree, QFileSystemModel& model, const QString& folder);
