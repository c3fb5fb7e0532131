#pragma once
// The summary of the equivalent being edited: its generators and impedances
// as two editable tables, checked and normalised on OK.
#include "excitation/equivalent/Summary.h"
#include "platform/forms/Form.h"

class QPushButton;
class QTableWidget;

class TShowSummary : public forms::Form {
    Q_OBJECT

public:
    explicit TShowSummary(QWidget* parent = nullptr);

    QTableWidget *GenTable = nullptr, *ImpTable = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HlpBtn = nullptr;

    // The tables of the equivalent's arrays, and after OK the arrays of the tables.
    void Fill(const excitation::Equivalent& e);
    void ReadBack(excitation::Equivalent& e) const;
    void OkBtnClick();

protected:
    void FormShow() override;

private:
    excitation::SummaryTables Tables() const;
    void Put(const excitation::SummaryTables& t);
};

extern TShowSummary* ShowSummary;
