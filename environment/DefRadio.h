#pragma once
// The radio transmitter (".sre") editor: notes, a grid of break points
// (frequency in MHz, field strength in V/m) and their chart. The caller sets
// DataFile ("Not defined" for none), shows it and, after OK, takes DataFile
// back: the file saved, or the one shown when nothing changed.
#include "platform/forms/Form.h"

#include <string>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
namespace chart {
class Chart;
}

class TDefRadio : public forms::Form {
    Q_OBJECT

public:
    explicit TDefRadio(QWidget* parent = nullptr);
    static TDefRadio& Instance();

    std::string DataFile;
    bool Modified = false;

    QPlainTextEdit* Memo1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    chart::Chart* Chart1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;

    // False, after its message, when the file is unreadable or cut: nothing changes.
    bool ReadFile(const std::string& file);
    void StringGrid1SetEditText();
    void Button1Click(); // OK
    void Button4Click(); // delete list
    void Button5Click(); // number of points
    void Button6Click(); // delete row
    void Button7Click(); // read file
    void Button8Click(); // sort

protected:
    void FormShow() override;

private:
    void Plot();
    bool filling_ = false;
};
