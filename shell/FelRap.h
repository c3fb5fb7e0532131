#pragma once
// The error report: a description sent by e-mail to the configured receiver,
// with the project file attached when asked.
#include "platform/forms/Form.h"

#include <filesystem>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFelRapInst;

class TFelRap : public forms::Form {
    Q_OBJECT

public:
    explicit TFelRap(QWidget* parent = nullptr);
    ~TFelRap() override;

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* avs = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr; // Close
    QPushButton* Button2 = nullptr; // Send
    // Not a child: its controls share names with this form's.
    std::unique_ptr<TFelRapInst> Settings;
    // The authority the server's certificate must chain to; empty: the
    // system's store (tests give their own).
    std::filesystem::path CaFile;

    void Button2Click();
    void Button4Click();

protected:
    void FormShow() override;
};

extern TFelRap* FelRap;
