#pragma once
// Waiting for what a started program or another thread does: the condition a
// test then checks, looked at again and again until it holds, within a
// deadline a loaded machine still meets (starting a program there can take
// seconds). Never a fixed pause that guesses how long the other side takes.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::milliseconds kPatience{60000};

// True as soon as `done` holds; false when it still does not after `patience`.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds patience = kPatience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace testsupport
