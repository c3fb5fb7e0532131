#pragma once
// The data-library file chooser. A caller sets Folder, Extension, FileName
// (the object's file or "Not defined") and DefaultFile, shows it modally and,
// only after OK with FileName naming an existing file, takes FileName and
// stores DefaultFile back into its default setting.
#include "platform/forms/Form.h"

#include <string>

class QComboBox;
class QFileSystemModel;
class QTreeView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

class TListFiles : public forms::Form {
    Q_OBJECT

public:
    explicit TListFiles(QWidget* parent = nullptr);

    std::string Folder;      // ends with "/"
    std::string DefaultFile; // full path or "Not defined"
    std::string Extension;   // mask, such as "*.par"; several separated by ";"
    std::string FileName;    // in: current file; out after OK: the choice or "Not defined"

    QLineEdit* EditFolder = nullptr;
    QLineEdit* EditExtension = nullptr;
    QComboBox* ComboExtension = nullptr;
    QTableWidget* fillista = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusBar1 = nullptr;
    QTreeView* DirectoryListBox = nullptr;
    // Set while Browse is pressed with Shift: the program's own folder dialog.
    bool BrowseWithShift = false;

    void FillFileList();
    void fillistaClick();
    void OKBtnClick();
    void DefaultBtnClick();
    void DeleteSelectedFile();
    void EditFolderChange();
    void EditExtensionChange();
    void Button1Click();

    // The file of a grid row: its name without the default mark, in Folder.
    std::string RowFile(int row) const;
    // The leading "*" lines of a file, without the "*".
    static std::vector<std::string> NoteLines(const std::string& path);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFileSystemModel* folderModel_ = nullptr;
};

extern TListFiles* ListFiles;
