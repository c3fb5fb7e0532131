#pragma once
// "Sweep parameter": one run on the structure as it stands and one after each
// step of a group of wires. The dialog reads and checks what was typed; the
// main window runs the points through `Run` and puts the grid back.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/project/Sweep.h"
#endif

#include <array>
#include <functional>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class TNumEdit;

class TSweepParam : public forms::Form {
    Q_OBJECT

public:
    explicit TSweepParam(QWidget* parent = nullptr);

    // The wire grid the group is looked up in.
    const quill::InputGrids* Grids = nullptr;
    // The sweep's input check with the message list; true when it may run.
    std::function<bool()> ValidateProject;
    // Runs the points; the grid is back as it was afterwards.
    std::function<quill::SweepOutcome(const quill::SweepSpec&, const quill::SweepHooks&)> Run;
    // Set by the structure view: whether it is shown, and the steps played
    // in it without simulating.
    std::function<bool()> ViewShown;
    std::function<quill::SweepOutcome(const quill::SweepSpec&, const quill::SweepHooks&)> Preview;
    bool PreviewMode = false;

    QRadioButton *sweepmove = nullptr, *sweeprotate = nullptr, *sweepradius = nullptr,
                 *sweepnobas = nullptr, *sweeplength = nullptr;
    QRadioButton *radiowire = nullptr, *radiotag = nullptr;
    TNumEdit *startt = nullptr, *stopt = nullptr, *nostepst = nullptr;
    QLineEdit* tagt = nullptr;
    QWidget *wirePanel = nullptr, *tagPanel = nullptr;
    QStackedWidget* kindPanels = nullptr;
    TNumEdit *dradiust = nullptr, *dnobast = nullptr, *dlengtht = nullptr;
    QRadioButton *bothends = nullptr, *onlyend1 = nullptr, *onlyend2 = nullptr;
    QPushButton *ExecuteBtn = nullptr, *Button3 = nullptr, *CloseBtn = nullptr, *PreViewBtn = nullptr;
    QCheckBox* SlowSweepCheck = nullptr;
    QLabel* status = nullptr;
    bool AbortRequested = false;

    // The sweep as typed, or nullopt after a message naming the field at fault.
    std::optional<quill::SweepSpec> ReadSpec();
    void ExecuteBtnClick();
    void PreViewBtnClick();
    void Button3Click();
    void KindClick();
    void radiotagClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    QGroupBox* BuildKindGroup();
    QGroupBox* BuildWireGroup();
    QHBoxLayout* BuildPointCount();
    QFormLayout* AddKindPanel(const char* name, const QString& title);
    void BuildMoveAndRotatePanels();
    void BuildStepPanels();
    void BuildButtons();
    void LayOut(QGroupBox* kinds, QGroupBox* group, QHBoxLayout* points);
    void SetRunning(bool running);
    // Reads three real fields in order; false after refusing the first in error.
    bool ReadTriple(const std::array<const char*, 3>& names, double* values, const forms::Text& invalid);
    void ShowPreview();
    bool running_ = false;
};
