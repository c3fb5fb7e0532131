/*
 * Shows a simulation run to the user by passing the engine's calls on to windows, the cursor, the
 * abort button and the status text. RunStarted and RunEnded frame the run's busy state. A missing
 * window, button or status hook is skipped and the run goes on.
 */
#include "solver/shell/SimulObserver.h"

#include "solver/shell/ShowPower.h"
#include "solver/shell/Summary.h"

#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <QWidget>

TSimulObserver::TSimulObserver(TSummary* summary, TShowPower* power)
    : summary_(summary), power_(power) {}

TSimulObserver::~TSimulObserver() = default;

bool TSimulObserver::ConfirmSummary(const engine::RunSummary& summary) {
    // Without a summary window there is nobody to ask, so the run is let through.
    if (!summary_)
        return true;
    summary_->Fill(summary);
    return summary_->ShowModal() == forms::mrOk;
}

void TSimulObserver::RunStarted() {
    busy_ = std::make_unique<forms::BusyCursor>();
    if (AbortButton)
        AbortButton->setVisible(true);
}

void TSimulObserver::Status(const std::string& text) {
    if (SetStatus)
        SetStatus(QString::fromStdString(text));
}

// The abort button's click can be handled during a run because pending events are processed here
// and in KeepAlive.
void TSimulObserver::Checkpoint() {
    QCoreApplication::processEvents();
}

void TSimulObserver::KeepAlive() {
    QCoreApplication::processEvents();
}

void TSimulObserver::PowerHeading() {
    if (!power_)
        return;
    power_->Heading();
    power_->ShowCentred();
}

void TSimulObserver::PowerLine(const engine::PowerBudget& budget) {
    if (power_)
        power_->AddLine(budget);
}

// Undoes RunStarted and clears the last status text.
void TSimulObserver::RunEnded() {
    busy_.reset();
    if (AbortButton)
        AbortButton->setVisible(false);
    Status("");
}

void TSimulObserver::ShowMessage(const std::string& text, const std::string& caption,
                                 engine::MessageIcon icon) {
    forms::MessageBox(QString::fromStdString(text), QString::fromStdString(caption),
                      icon == engine::MessageIcon::Warning ? forms::Icon::Warning
                                                           : forms::Icon::Information);
}
