#pragma once
// A tool window's long step (a file analysis, a computation): the window is
// busy while it runs and idle again however the step ends, so an exception
// of any kind (out of memory, a logic error) cannot leave it busy and
// unclosable.
#include <functional>
#include <string>

// Runs `work` between setBusy(true) and setBusy(false). False, with the
// reason in `failure`, when it threw.
bool RunBusy(const std::function<void(bool busy)>& setBusy, const std::function<void()>& work,
             std::string& failure);
