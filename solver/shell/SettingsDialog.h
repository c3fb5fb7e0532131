#pragma once
// "Settings": the solver's program settings. The navigation bar and tool box
// boxes act at once and Cancel undoes them; everything else takes effect on
// an OK whose checks pass (reference impedance, project folder, row counts
// that would drop filled rows).
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/project/SolverSettings.h"
#endif

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TNumEdit;

class TSettingsDialog : public forms::Form {
    Q_OBJECT

public:
    // `settings` outlives the dialog; `grids` (when given) is what the row
    // counts are checked against.
    explicit TSettingsDialog(quill::SolverSettings& settings, QWidget* parent = nullptr);

    const quill::InputGrids* Grids = nullptr;
    // The main window's answers to the boxes that act at once, and to new row
    // counts and a cleared recent list after OK.
    std::function<void(bool)> ShowOutbar, ShowToolbox;
    std::function<void()> RowCountsChanged, RecentCleared;

    QSpinBox* PrecUpDown = nullptr;
    QCheckBox *showsum = nullptr, *showtime = nullptr, *showoutbar = nullptr, *showtoolbox = nullptr,
              *compeff = nullptr;
    TNumEdit *sre = nullptr, *sim = nullptr;
    QSpinBox *WireUpDown = nullptr, *VoltUpDown = nullptr, *CurrUpDown = nullptr, *ImpUpDown = nullptr;
    QLineEdit* profolder = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

    void OkBtnClick();
    void BrowseBtnClick();
    void ClearMruClick();
    void showoutbarClick();
    void showtoolboxClick();
    // The tool box was closed by the user: the box follows without acting.
    void ToolboxClosed();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    quill::SolverSettings& settings_;
    struct Kept {
        bool boxes[5] = {};
        QString sre, sim;
    } kept_;
};
