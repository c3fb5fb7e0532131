#pragma once
// The radio receiver (".rae") editor of a function unit: notes, the band,
// the bandwidth and the permissible noise level. The caller sets ZoneIndex and
// UnitIndex and shows it. Showing changes nothing in the unit; OK saves when
// the content differs from the unit's file (or it has none) and then makes the
// saved file the unit's; Cancel leaves the unit as it was.
#include "platform/forms/Form.h"

#include <string>

class QPlainTextEdit;
class QPushButton;
class TNumEdit;
class fenhet;

class TDefRadEg : public forms::Form {
    Q_OBJECT

public:
    explicit TDefRadEg(QWidget* parent = nullptr);
    static TDefRadEg& Instance();

    int ZoneIndex = 0, UnitIndex = 0;
    std::string SavedFile; // the unit's reference when shown, verbatim
    bool Modified = false;

    QPlainTextEdit* Memo1 = nullptr;
    TNumEdit *fstart = nullptr, *fstop = nullptr, *bandwidth = nullptr, *emi = nullptr;
    QPushButton *computeemi = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr,
                *Button4 = nullptr;

    bool ReadFile(const std::string& file);
    bool CheckValues();
    void Button1Click(); // OK
    void Button4Click(); // read file
    void computeemiClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    fenhet& Unit() const;
    // The file the dialog shows: the unit's, or one read since.
    std::string shown_;
};
