#pragma once
// Shows the note lines at the top of a text data file (the lines that begin
// with "*"), picked from the frequency-data library.
#include "platform/forms/Form.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

class TConvertASCIIToMatfile : public forms::Form {
    Q_OBJECT
public:
    explicit TConvertASCIIToMatfile(QWidget* parent = nullptr);

    QLineEdit* ASCIIFileNameT;
    QPushButton* BrowseBtn;
    QPushButton* ExtractInfoBtn;
    QTextEdit* MemoNotes;
    QTextEdit* MemoInfo;
    QPushButton* CloseBtn;

    // The library file chooser: gets the current name, gives the chosen file
    // or an empty text. The program sets it; without it Browse does nothing.
    std::function<QString(const QString& current)> ChooseFile;

    void BrowseBtnClick();
    void ExtractInfoBtnClick();

protected:
    void FormShow() override;

private:
    void ReadNotes(const QString& file);
    void ReadFileInfo(const QString& file);
};
