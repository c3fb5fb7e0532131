#include "solver/project/BatchJob.h"

namespace quill {

const char* StatusWord(BatchStatus status) {
    switch (status) {
    case BatchStatus::Pending: return "Pending";
    case BatchStatus::Computing: return "Computing";
    case BatchStatus::Finished: return "Finished";
    case BatchStatus::Error: return "Error";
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
    simul.AbortRequested = 0;
    const auto set = [&](std::size_t r, BatchStatus status) {
        rows[r].status = status;
        if (hooks.statusChanged)
            hooks.statusChanged(r);
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        set(r, BatchStatus::Pending);
    SolverSettings runSettings = settings;
    runSettings.Showsummary = runSettings.Showtime = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ResetToNew(project);
        const std::filesystem::path wip = ProjectPath(rows[r].file);
        const ReadReport report = ReadProject(wip, project, '.');
        const CheckContext context{wip.parent_path().string(), '.', {}};
        if (hooks.projectRead)
            hooks.projectRead(r, report.projectRead);
        if (!report.projectRead || !ValidateProject(project, list, context)) {
            if (!report.projectRead)
                list = report.problems;
            set(r, BatchStatus::Error);
            continue;
        }
        set(r, BatchStatus::Computing);
        const engine::SimulationInput in =
            MakeSimulationInput(project, runSettings, ResultNamesFor(wip.string()), context);
        ListObserver observer(list, hooks);
        const engine::RunResult result = engine::RunEngine(in, observer);
        if (hooks.checkpoint)
            hooks.checkpoint();
        if (simul.AbortRequested || result.status == engine::RunStatus::Aborted) {
            set(r, BatchStatus::Aborted);
            return;
        }
        set(r, result.status == engine::RunStatus::Completed ? BatchStatus::Finished
                                                             : BatchStatus::Error);
    }
}

} // namespace quill
