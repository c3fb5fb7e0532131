#pragma once
// "File project...": the open project and every data file it refers to,
// copied into one folder with the archive list and a project that names the
// copies.
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TExportProject : public forms::Form {
    Q_OBJECT

public:
    explicit TExportProject(QWidget* parent = nullptr);
    ~TExportProject() override;

    QLineEdit* destfolder = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // the archive list
    QPushButton* Button1 = nullptr;  // OK
    std::vector<std::string> List;

    void Button1Click();
    void Button4Click();

protected:
    void FormShow() override;
};

extern TExportProject* ExportProject;

// Lists every copy that failed in one warning box (nothing when none did).
void ReportFailedCopies(const std::vector<std::string>& failed);
