// libFuzzer target on the computation file through the circuit module's entry (clang only).
#include "tests/circuit/somnaber/fuzz/CircuitCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0; // long files only repeat lines; keep the runs short
    const std::string fault =
        circuitcheck::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
