#pragma once
// Shows a simulation run: the summary, the power window, the busy cursor, the
// abort button and status panel 1 through the caller's hooks, and the run's
// message boxes; pending window messages at every checkpoint and while a
// long step computes.
#include "solver/engine/Simulation.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class TSummary;
class TShowPower;
namespace forms {
class BusyCursor;
}

class TSimulObserver : public engine::SimulationObserver {
public:
    TSimulObserver(TSummary* summary, TShowPower* power);
    ~TSimulObserver() override;

    // The main window's status panel 1 and its "Abort simulation" button.
    std::function<void(const QString&)> SetStatus;
    QPointer<QWidget> AbortButton;

    bool ConfirmSummary(const engine::RunSummary& summary) override;
    void RunStarted() override;
    void Status(const std::string& text) override;
    void Checkpoint() override;
    void KeepAlive() override;
    void PowerHeading() override;
    void PowerLine(const engine::PowerBudget& budget) override;
    void RunEnded() override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     engine::MessageIcon icon) override;

private:
    QPointer<TSummary> summary_;
    QPointer<TShowPower> power_;
    std::unique_ptr<forms::BusyCursor> busy_;
};
