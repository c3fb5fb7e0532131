#pragma once
// The rule of the core's reader checks: a reader may refuse its input only
// with the module's error, and that error must say why.
#include "platform/matrix/Module.h"

#include <exception>
#include <string>

namespace fuzzcheck {

// Runs `body` (which returns a fault, empty when none) under that rule.
template <class Body> std::string ModuleErrorsOnly(Body&& body) {
    try {
        return body();
    } catch (const matrix::ModuleError& e) {
        if (std::string(e.what()).empty())
            return "a module error without a text";
    } catch (const std::exception& e) {
        return std::string("not a module error: ") + e.what();
    }
    return {};
}

} // namespace fuzzcheck
