#pragma once
// The lightning (".ask") editor: notes and the double-exponential pulses of
// the electric and the magnetic field. DataFile names the file shown. No
// command opens it yet: the zone's lightning reference has no editor.
#include "platform/forms/Form.h"

#include <array>
#include <string>

class QPlainTextEdit;
class QPushButton;
class TNumEdit;

class TDefAska : public forms::Form {
    Q_OBJECT

public:
    explicit TDefAska(QWidget* parent = nullptr);
    static TDefAska& Instance();

    std::string DataFile;
    bool Modified = false;

    QPlainTextEdit* Memo1 = nullptr;
    TNumEdit *et = nullptr, *tret = nullptr, *thet = nullptr, *ht = nullptr, *trht = nullptr,
             *thht = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

    void ReadFile(const std::string& file);
    void Button1Click(); // OK
    void Button4Click(); // read file

protected:
    void FormShow() override;

private:
    std::array<TNumEdit*, 6> Fields() const { return {et, tret, thet, ht, trht, thht}; }
    bool filling_ = false;
};
