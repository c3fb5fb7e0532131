#pragma once
// The program's general exception: carries the text that the user is shown.
#include <stdexcept>
#include <string>

namespace base {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

} // namespace base
