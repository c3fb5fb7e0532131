// The fuzzing program of every fuzz target: started as fuzz_<name>, it runs
// that target under libFuzzer's own main. One program links once, where a
// program per target linked every reader's libraries over again.
#include "tests/support/FuzzTarget.h"

#include <map>

namespace fuzztarget {
namespace {

std::map<std::string, Entry>& Targets() {
    static std::map<std::string, Entry> targets;
    return targets;
}

Entry chosen = nullptr;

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzztarget::chosen(data, size);
}
