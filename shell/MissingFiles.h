#pragma once
// The archived files an import cannot find: continue without them or stop.
#include "platform/forms/Form.h"

class QPlainTextEdit;

class TMissingFiles : public forms::Form {
    Q_OBJECT

public:
    explicit TMissingFiles(QWidget* parent = nullptr);
    ~TMissingFiles() override;

    QPlainTextEdit* Memo1 = nullptr;
};

extern TMissingFiles* MissingFiles;
