// The fuzzing program of every fuzz target: started as fuzz_<name>, it runs
// that target under libFuzzer's own main. One program links once, where a
// program per target linked every reader's libraries over again.
#include "tests/support/FuzzTarget.h"

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

namespace fuzztarget {
namespace {

std::map<std::string, Entry>& Targets() {
    static std::map<std::string, Entry> targets;
    return targets;
}

Entry chosen = nullptr;

// FUZZ_STOP_AFTER=<seconds> (tests/fuzz.sh's short runs) ends the run at
// that time to the tenth: libFuzzer's -max_total_time counts whole seconds
// and ends one late. The interrupt is raised on a thread of its own, so
// libFuzzer's handler, which prints the statistics, never waits on a lock
// that the interrupted input holds.
void StopAfter(const char* text) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text || !(seconds > 0)) {
        std::fprintf(stderr, "FUZZ_STOP_AFTER=%s is not a time in seconds\n", text);
        std::exit(2);
    }
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        std::raise(SIGINT);
    }).detach();
}

} // namespace

bool Register(const char* name, Entry entry) {
    // A name given twice would leave one of the two unreachable.
    if (!Targets().emplace(name, entry).second) {
        std::fprintf(stderr, "fuzz target %s is registered twice\n", name);
        std::abort();
    }
    return true;
}

} // namespace fuzztarget

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string_view program = (*argv)[0];
    program.remove_prefix(program.rfind('/') + 1); // npos + 1 is 0
    constexpr std::string_view prefix = "fuzz_";
    const auto& targets = fuzztarget::Targets();
    const auto found = program.starts_with(prefix)
                           ? targets.find(std::string(program.substr(prefix.size())))
                           : targets.end();
    if (found == targets.end()) {
        std::fprintf(stderr, "%.*s: start this program as one of its fuzz targets:\n",
                     static_cast<int>(program.size()), program.data());
        for (const auto& target : targets)
            std::fprintf(stderr, "  fuzz_%s\n", target.first.c_str());
        std::exit(2);
    }
    fuzztarget::chosen = found->second;
    if (const char* stop = std::getenv("FUZZ_STOP_AFTER"))
        fuzztarget::StopAfter(stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzztarget::chosen(data, size);
}
