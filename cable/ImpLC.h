#pragma once
// The import of a cable's inductance and capacitance matrices from other
// programs' files (the line-parameter tool's matrix files, or a PUL.DAT
// parameter file), shown row by row and saved as a parameter file without
// keyword.
#include "platform/forms/Form.h"

#include <QString>
#include <filesystem>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TImpLC : public forms::Form {
    Q_OBJECT

public:
    explicit TImpLC(QWidget* parent = nullptr);

    // The file saved by OK ("Not defined" until then) and the number of
    // conductors it holds.
    QString ParFileName;
    int ConductorCount = 0;
    // Where the save dialog starts.
    std::filesystem::path PathCablePara;

    QComboBox* ComboBox1 = nullptr;
    QGroupBox *KestroBox = nullptr, *PulBox = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr, *Memo3 = nullptr, *Memo4 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr;

    void ComboBox1Change();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button1Click();

protected:
    void FormShow() override;

private:
    void ReadEntryFile(QPlainTextEdit* memo, const QString& filter);
};
