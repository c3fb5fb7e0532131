/*
 * Runs a list of projects in order on one shared project object and keeps a status and a reason
 * for each row. A row is read, checked, turned into driver input and run, and a failure at one of
 * these stages marks it and moves on to the next row. The message list is shared by the check and
 * the run, so positions in it decide which lines become a row's reason. An abort is the one
 * outcome that ends the loop early.
 */
#include "solver/project/BatchJob.h"

namespace quill {

const char* StatusWord(BatchStatus status) {
    switch (status) {
    case BatchStatus::Pending: return "Pending";
    case BatchStatus::Computing: return "Computing";
    case BatchStatus::Finished: return "Finished";
    case BatchStatus::Error: return "Error";
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case BatchStatus::Aborted: break;
    }
    return "Aborted";
}

namespace {

// The driver's messages go to the list; its checkpoints to the hooks.
class ListObserver : public engine::SimulationObserver {
public:
    ListObserver(MessageList& list, const BatchHooks& hooks) : list_(list), hooks_(hooks) {}
    void Checkpoint() override {
        if (hooks_.checkpoint)
            hooks_.checkpoint();
    }
    void KeepAlive() override { Checkpoint(); }
    void ShowMessage(const std::string& text, const std::string& caption,
                     engine::MessageIcon) override {
        list_.push_back(caption + ": " + text);
    }

private:
    MessageList& list_;
    const BatchHooks& hooks_;
};

} // namespace

void RunBatch(std::vector<BatchRow>& rows, SolverProject& project, const SolverSettings& settings,
              MessageList& list, const BatchHooks& hooks) {
    engine::TSimul& simul = engine::Engine().Simul;
    // Cleared once for the whole job; a request left from an earlier run would otherwise abort the
    // first row.
    simul.AbortRequested = 0;
    const auto set = [&](std::size_t r, BatchStatus status) {
        rows[r].status = status;
        if (hooks.statusChanged)
            hooks.statusChanged(r);
    };
    // Joins the list's lines from `firstLine` on into the reason; `otherwise` is used only when
    // there are none.
    const auto fail = [&](std::size_t r, std::size_t firstLine, const std::string& otherwise) {
        std::string& reason = rows[r].reason;
        for (std::size_t k = firstLine; k < list.size(); ++k)
            reason += (reason.empty() ? "" : "\n") + list[k];
        if (reason.empty())
            reason = otherwise.empty() ? "The simulation did not complete" : otherwise;
        set(r, BatchStatus::Error);
    };
    // Done for the whole list before the first run, so that rows after an abort already read
    // "Pending".
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].reason.clear();
        set(r, BatchStatus::Pending);
    }
    SolverSettings runSettings = settings;
    runSettings.Showsummary = runSettings.Showtime = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ResetToNew(project);
        const std::filesystem::path wip = ProjectPath(rows[r].file);
        const ReadReport report = ReadProject(wip, project, '.');
        const CheckContext context{wip.parent_path().string(), '.', {}};
        if (hooks.projectRead)
            hooks.projectRead(r, report.projectRead);
        // A damaged companion would run without some of the project's wires
        // or sources.
        if (!report.Complete() || !ValidateProject(project, list, context)) {
            // The check is skipped after an incomplete read, so the read's problems replace
            // whatever the list held and become the reason.
            if (!report.Complete())
                list = report.problems;
            fail(r, 0, {});
            continue;
        }
        set(r, BatchStatus::Computing);
        // Marks where the run's own lines begin; what the check left in the list stays out of a
        // failed run's reason.
        const std::size_t runLines = list.size();
        const engine::SimulationInput in =
            MakeSimulationInput(project, runSettings, ResultNamesFor(wip.string()), context);
        ListObserver observer(list, hooks);
        const engine::RunResult result = engine::RunEngine(in, observer);
        // Called before the flag is read, so an abort raised in this hook still counts, even when
        // the run itself completed.
        if (hooks.checkpoint)
            hooks.checkpoint();
        if (simul.AbortRequested || result.status == engine::RunStatus::Aborted) {
            set(r, BatchStatus::Aborted);
            return;
        }
        if (result.status == engine::RunStatus::Completed)
            set(r, BatchStatus::Finished);
        else
            fail(r, runLines, result.message);
    }
}

} // namespace quill
