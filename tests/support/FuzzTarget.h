#pragma once
// Fuzz targets, one per reader of outside files, all in one fuzzing program
// (tests/support/FuzzMain.cpp): the name it is started under, fuzz_<name> (a
// link to it), picks the target. YRLA_FUZZ_ENTRY(name) opens a target's body
// over `data` and `size`; YRLA_FUZZ_TARGET(name, check) makes one around a
// check function that returns an empty text when the input passes, and
// prints a fault and aborts, so that libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzztarget {

using Entry = int (*)(const uint8_t* data, size_t size);

// Adds a target under its name; true, so that a constant can call it.
bool Register(const char* name, Entry entry);

} // namespace fuzztarget

#define YRLA_FUZZ_ENTRY(name)                                                                  \
    static int FuzzEntry_##name(const uint8_t* data, size_t size);                             \
    [[maybe_unused]] static const bool fuzzRegistered_##name =                                 \
        fuzztarget::Register(#name, FuzzEntry_##name);                                         \
    static int FuzzEntry_##name(const uint8_t* data, size_t size)

#define YRLA_FUZZ_TARGET(name, check)                                                          \
    YRLA_FUZZ_ENTRY(name) {                                                                    \
        const std::string fault =                                                              \
            (check)(std::string_view(reinterpret_cast<const char*>(data), size));              \
        if (!fault.empty()) {                                                                  \
            std::fprintf(stderr, "%s\n", fault.c_str());                                       \
            std::abort();                                                                      \
        }                                                                                      \
        return 0;                                                                              \
    }
