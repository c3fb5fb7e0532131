#pragma once
// "Save wire current option": the wires whose currents the next runs write.
// Not stored in the project; File/New and opening a project reset it.
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TCurSaveOpt : public forms::Form {
    Q_OBJECT

public:
    explicit TCurSaveOpt(QWidget* parent = nullptr);

    QCheckBox* SaveAll = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    // The accepted wire-number texts (distinct as texts, in the order typed).
    std::vector<std::string> Memo2;

    // Shows the dialog; Cancel gives back the choice it was shown with.
    bool Choose();
    // All wires, empty list.
    void Reset();
    // The wire numbers a run saves; null when it saves every wire.
    const std::vector<int>* SavedWires();

    void SaveAllClick();
    void OkBtnClick();

private:
    std::vector<int> wires_;
};
