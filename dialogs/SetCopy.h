#pragma once
// The copy dialog: copies a zone with everything in it, or a function unit
// with its ports, into the program's object clipboard, shows what the
// clipboard holds and saves it as a zone or function-unit file. The one
// instance keeps the clipboard for the whole run; the paste dialog reads it.
#include "model/ObjectCopy.h"
#include "platform/forms/Form.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TSetCopy : public forms::Form {
    Q_OBJECT

public:
    explicit TSetCopy(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* Combo = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The object clipboard: a copy text, or a file's text as loaded; empty at start.
    std::string Clipboard;
    // Runs after each copy (the main window's paste item is enabled by it).
    std::function<void()> Copied;

    void FillObjectList();
    void ComboChange();
    void OKBtnClick();
    void ListBox1DblClick();
    void Button1Click();
    // Label3 and Label4 after the clipboard.
    void ShowClipboardState();
    // Replaces the clipboard with a zone or function-unit file; on failure a
    // box names the file and the clipboard stays.
    bool LoadClipboard(const std::filesystem::path& path);

protected:
    void FormActivate() override;
    void FormShow() override;

private:
    std::vector<CopyListRow> rows_;
};

extern TSetCopy* SetCopy;
