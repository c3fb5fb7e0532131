#pragma once
// The maintenance tool that brings chosen project files up to the current
// layout of their cable cross-section data, one report line per file.
#include "platform/forms/Form.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TFilFixare : public forms::Form {
    Q_OBJECT

public:
    explicit TFilFixare(QWidget* parent = nullptr);

    QPushButton* SelectFiles = nullptr;
    QPlainTextEdit* Memo2 = nullptr; // the report

    void SelectFilesClick();
    // Updates the files in order; a malformed file stops the run (it and the
    // rest are not written) with its message.
    void UpdateFiles(const QStringList& files);
};

extern TFilFixare* FilFixare;
