#pragma once
// Module errors and module life. A numerical module reports an error by
// throwing matrix::ModuleError with its text; the caller runs the module
// through RunModule, which always terminates it and hands the text of a
// failure to the print handler (GUI callers pass one that shows a warning box).
#include "platform/base/Exception.h"

#include <functional>
#include <string>
#include <string_view>

namespace matrix {

class ModuleError : public base::Exception {
public:
    using base::Exception::Exception;
};

// Ends the running module with `text` (the run time's mlfError).
[[noreturn]] void mlfError(const std::string& text);

using PrintHandler = std::function<void(const std::string& text)>;

// Runs initialise, entry and terminate in that order. terminate runs on both
// paths (also when initialise or entry threw). A ModuleError, or any other
// std::exception, ends the call: its text is recorded as the last error and
// passed to `print` (when set), and false is returned. True on success.
bool RunModule(const std::function<void()>& initialise, const std::function<void()>& entry,
               const std::function<void()>& terminate, const PrintHandler& print);

// The run time's warning: "Warning: " + `text` goes to the print handler of
// the running module's RunModule and the module goes on. Nothing is shown
// outside RunModule or after the module switched its warnings off.
void mlfWarning(const std::string& text);
// Switches the running module's warnings off, until the next RunModule.
void WarningsOff();

// Refuses a call by argument list that asks for more outputs or passes more
// inputs than `function` declares, with the run time's text naming the file
// `function`, its line and the declared number.
void CheckArgumentCounts(const std::string& function, int line, int outputs, int declaredOutputs,
                         int inputs, int declaredInputs);

// The run time's error for a value that is used but was never set.
[[noreturn]] void UndefinedValue(std::string_view name);

// Text of the most recent failure seen by RunModule (the run time's mlfLasterr).
std::string mlfLasterr();

} // namespace matrix
