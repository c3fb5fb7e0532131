#pragma once
// The list of the data files a project refers to that cannot be read, with a
// replacement per row (double-click) and "Replace path", which looks for each
// file by name in the data-library folders of its kind.
#include "platform/forms/Form.h"
#include "shell/core/FileCheck.h"

#include <vector>

class QPushButton;
class QTableWidget;

class TCheckFiles : public forms::Form {
    Q_OBJECT

public:
    explicit TCheckFiles(QWidget* parent = nullptr);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr; // Close
    QPushButton* Button3 = nullptr; // Replace path
    bool FilesMissing = false;
    // The row references, row for row below the header.
    std::vector<MissingFile> Rows;

    void CheckClick();
    void StringGrid1DblClick();
    void Button3Click();

protected:
    void FormShow() override;
};

extern TCheckFiles* CheckFiles;

// The menu command: checks, then shows the list or says all files exist.
void CheckFilesAndPaths();
