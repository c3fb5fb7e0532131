#pragma once
// The window listing a computed cross-section's per-unit-length parameters,
// each matrix row followed by its conductor's name, with a choice of decimals.
#include "cable/ParListing.h"
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TShowCablePar : public forms::Form {
    Q_OBJECT

public:
    explicit TShowCablePar(QWidget* parent = nullptr);

    // Set by the editor before ShowParameters: the results and the name of
    // each result row (cable::ResultRowNames).
    cable::CableParResults Results;
    std::vector<std::string> RowNames;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *OkBtn = nullptr, *Button1 = nullptr;
    // The number of decimals, 1 to 17, stepped by its arrows.
    QSpinBox* nodec = nullptr;

    // Rebuilds the listing with the decimals chosen.
    void ShowParameters();

protected:
    void FormShow() override;
};
