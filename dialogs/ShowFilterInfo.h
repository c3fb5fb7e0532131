#pragma once
// What is known of a measured filter file: its name, type, connection count
// and notes; the notes can be edited and written back into the file.
#include "platform/forms/Form.h"

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TMultiLineButton;

class TShowFilterInfo : public forms::Form {
    Q_OBJECT

public:
    explicit TShowFilterInfo(QWidget* parent = nullptr);

    // Set by the caller before the show.
    std::string FilterFile;
    int ConnectionCount = -1;

    QLabel* LabelAntal = nullptr;
    QLabel* LabelFileName = nullptr;
    QPlainTextEdit* Anteckningar = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    TMultiLineButton* CreateNewBtn = nullptr;

    void Button1Click();
    void CreateNewBtnClick();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFileName();
};

extern TShowFilterInfo* ShowFilterInfo;
