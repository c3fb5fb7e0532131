#pragma once
// The text of the module error a call ends with, empty when it returns.
#include "platform/matrix/Module.h"

#include <functional>
#include <string>

namespace pulses::test {

inline std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
    return "";
}

} // namespace pulses::test
