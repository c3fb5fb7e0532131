#pragma once
// A list of projects run one after another: each is read, checked and run;
// its status follows it through the job. The run's messages go to the message
// list: nothing waits for a user.
#include "solver/project/CallerRun.h"

#include <functional>
#include <string>
#include <vector>

namespace quill {

enum class BatchStatus { Pending, Computing, Finished, Error, Aborted };
const char* StatusWord(BatchStatus status);

struct BatchRow {
    std::string file;
    BatchStatus status = BatchStatus::Pending;
    // Why the row ended in "Error": the read's, the check's or the run's
    // messages, one a line.
    std::string reason = {};
};

struct BatchHooks {
    // Called while a run is in progress and between projects (the window
    // processes its events here); an abort sets the driver's abort request.
    std::function<void()> checkpoint;
    // Called whenever a row's status changes.
    std::function<void(std::size_t row)> statusChanged;
    // Called after each read: whether the row's project now stands in `project`.
    std::function<void(std::size_t row, bool read)> projectRead;
};

// Runs every row; the project last read stays in `project`. A row whose
// files could not all be read, whose check refused it or whose run failed is
// marked "Error" with its reason; an abort marks its row "Aborted" and ends
// the job with the rows after it "Pending".
void RunBatch(std::vector<BatchRow>& rows, SolverProject& project, const SolverSettings& settings,
              MessageList& list, const BatchHooks& hooks = {});

} // namespace quill
