// libFuzzer target on the computation file through the circuit module's entry (clang only).
#include "tests/circuit/somnaber/fuzz/CircuitCheck.h"
#include "platform/base/Numbers.h"
#include "tests/support/FuzzTarget.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// An analysis of many time points or frequencies is valid but takes minutes
// unoptimised under the sanitizers, and the fuzzer would report it as a hang.
// The module's own bound on the result size is tested by the ordinary tests.
bool LongAnalysis(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> w = somnaber::lazrad(line).words;
        if (w.empty())
            continue;
        const size_t at = w[0] == "tid" ? 2 : w[0] == "flin" || w[0] == "flog" ? 3 : 0;
        if (at == 0 || w.size() <= at)
            continue;
        const std::optional<double> n = base::ParseDouble(w[at]);
        if (n && *n > 2000)
            return true;
    }
    return false;
}

} // namespace

YRLA_FUZZ_ENTRY(circuit) {
    if (size > 4096)
        return 0; // long files only repeat lines; keep the runs short
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (LongAnalysis(bytes))
        return 0;
    const std::string fault = circuitcheck::Check(bytes);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
