#pragma once
// The computation points dialog: every zone-port side, unit port and junction
// of the model in the upper list, the terminals of the selected one below, so a
// point can be limited to some of its terminals. OK stores the chosen points;
// the lists keep their checks between showings until the model changes.
#include "analysis/NetworkWriter.h"
#include "platform/forms/Form.h"

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class TSetMultiBerNod : public forms::Form {
    Q_OBJECT

public:
    explicit TSetMultiBerNod(const Project& project, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* CheckListBox2 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* MarkAllBtn = nullptr;
    QPushButton* UnmarkAllBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QCheckBox* FDTDComp = nullptr;

    bool RebuildList = true;
    bool Preselect = false;
    int PreselectZone = -1, PreselectUnit = -1, PreselectPort = -1;
    bool PreselectInside = true;

    // The stored choice of the last close: empty unless it was OK. A point
    // with some of its terminals carries their mask, of any width.
    std::vector<analysis::ComputationPoint> Points;

    void MarkAllBtnClick();
    void UnmarkAllBtnClick();
    void FillTerminalList();
    void CheckListBox2ClickCheck();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void SetAll(bool checked);
    int TerminalCount(const analysis::ComputationPoint& p) const;

    const Project& project_;
    std::vector<analysis::ComputationPoint> entries_;
    std::vector<std::vector<bool>> entryMasks_;
    bool filling_ = false;
};
