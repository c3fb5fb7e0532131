#pragma once
// The libFuzzer entry of a fuzz target around a check function that returns
// an empty text when the input passes: a fault is printed and aborts, so that
// libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define YRLA_FUZZ_TARGET(check)                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                  \
        const std::string fault =                                                              \
            check(std::string_view(reinterpret_cast<const char*>(data), size));                \
        if (!fault.empty()) {                                                                  \
            std::fprintf(stderr, "%s\n", fault.c_str());                                       \
            std::abort();                                                                      \
        }                                                                                      \
        return 0;                                                                              \
    }
