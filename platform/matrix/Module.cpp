#include "platform/matrix/Module.h"

#include <exception>
#include <mutex>
#include <optional>

namespace matrix {

namespace {

// A module runs on one thread, but its frequency loops may warn from worker
// threads: the handler and the last error are read and written under this lock,
// and warnings reach the handler one at a time.
std::mutex& StateMutex() {
    static std::mutex m;
    return m;
}

// One last error for the process.
std::string& LastError() {
    static std::string text;
    return text;
}

// Where the running module's warnings go; null outside RunModule and once
// the module switched them off.
const PrintHandler*& WarningHandler() {
    static const PrintHandler* handler = nullptr;
    return handler;
}

// Runs one step; on failure returns the text it ended with.
std::optional<std::string> RunStep(const std::function<void()>& step) {
    if (!step)
        return std::nullopt;
    try {
        step();
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("Unknown error");
    }
    return std::nullopt;
}

} // namespace

void mlfError(const std::string& text) {
    throw ModuleError(text);
}

void mlfWarning(const std::string& text) {
    const std::lock_guard<std::mutex> lock(StateMutex());
    if (const PrintHandler* print = WarningHandler(); print && *print)
        (*print)("Warning: " + text);
}

void WarningsOff() {
    const std::lock_guard<std::mutex> lock(StateMutex());
    WarningHandler() = nullptr;
}

void CheckArgumentCounts(const std::string& function, int line, int outputs, int declaredOutputs,
                         int inputs, int declaredInputs) {
    auto refuse = [&](const char* what, int declared) {
        mlfError("Run-time Error: File: " + function + " Line: " + std::to_string(line) +
                 " Column: 1 The function \"" + function + "\" was called with more than the declared number of " +
                 what + " (" + std::to_string(declared) + ").");
    };
    if (outputs > declaredOutputs)
        refuse("outputs", declaredOutputs);
    if (inputs > declaredInputs)
        refuse("inputs", declaredInputs);
}

void UndefinedValue(std::string_view name) {
    mlfError("Undefined variable '" + std::string(name) + "'");
}

bool RunModule(const std::function<void()>& initialise, const std::function<void()>& entry,
               const std::function<void()>& terminate, const PrintHandler& print) {
    // Modules may call modules: the outer run's warnings come back after the inner one.
    const PrintHandler* outerWarnings = nullptr;
    {
        const std::lock_guard<std::mutex> lock(StateMutex());
        outerWarnings = WarningHandler();
        WarningHandler() = &print;
    }
    std::optional<std::string> error = RunStep(initialise);
    if (!error)
        error = RunStep(entry);
    {
        const std::lock_guard<std::mutex> lock(StateMutex());
        WarningHandler() = outerWarnings;
    }
    // terminate releases what initialise made, whatever happened before; the
    // first failure is the one the user needs to see.
    std::optional<std::string> terminateError = RunStep(terminate);
    if (!error)
        error = std::move(terminateError);
    if (!error)
        return true;
    {
        const std::lock_guard<std::mutex> lock(StateMutex());
        LastError() = *error;
    }
    if (print)
        print(*error);
    return false;
}

std::string mlfLasterr() {
    const std::lock_guard<std::mutex> lock(StateMutex());
    return LastError();
}

} // namespace matrix
