/*
 * Loads the built library at run time and checks it as a foreign caller sees it: which symbols it
 * exposes, and what the entry point does with its 21 pointers, 13 inputs followed by 8 outputs.
 * Each test holds its own Library, which must outlive any pointer taken from it.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>

namespace {

using Fn = int (*)(double*, double*, double*, double*, double*, double*, double*, double*, double*,
                   double*, double*, double*, double*, double*, double*, double*, double*, double*,
                   double*, double*, double*);

// RTLD_NOW makes an unresolved symbol fail at loading, not at the first call.
struct Library {
    void* handle = dlopen(VAMORAL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ~Library() {
        if (handle)
            dlclose(handle);
    }
};

TEST(VamoralLibrary, ExportsOnlyItsEntryPoint) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(lib.handle, "DYADICVAMORAL"), nullptr);
    // The sums stay inside.
    EXPECT_EQ(dlsym(lib.handle, "_ZN7vamoral12CavityGreensERKNS_11CavityQueryE"), nullptr);
    // These mangled names encode the parameter types, so they must follow any change of signature:
    // an outdated name is absent too.
    EXPECT_EQ(dlsym(lib.handle, "_ZN7vamoral8FaddeevaESt7complexIdE"), nullptr);
}

// Inputs unchanged, all eight outputs written, the test call's negative first
// size summed as its magnitude.
TEST(VamoralLibrary, EntryPointKeepsInputsAndWritesEveryOutput) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    const auto fn = reinterpret_cast<Fn>(dlsym(lib.handle, "DYADICVAMORAL"));
    ASSERT_NE(fn, nullptr);
    double results[2][8];
    for (int call = 0; call < 2; ++call) {
        double in[13] = {
            call ? -1.0 : 1.0, 0.6, 0.8, 20.0, -0.5, 1.0, 1e-5, 0.3, 0.2, 0.1, 0.6, 0.4, 0.5};
        double saved[13];
        std::copy(in, in + 13, saved);
        double* out = results[call];
        // NAN marks each output, so one left unwritten fails the finiteness check.
        std::fill(out, out + 8, NAN);
        fn(&in[0], &in[1], &in[2], &in[3], &in[4], &in[5], &in[6], &in[7], &in[8], &in[9], &in[10],
           &in[11], &in[12], &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
           &out[7]);
        for (int i = 0; i < 13; ++i) {
            // Argument 5 is also written by the call: it goes in as 1 and must come back within 1
            // to 100.
            if (i != 5) {
                EXPECT_EQ(in[i], saved[i]) << i;
            }
        }
        EXPECT_GE(in[5], 1.0);
        EXPECT_LE(in[5], 100.0);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(std::isfinite(out[i])) << i;
    }
    // Exact equality holds because both calls should sum the same magnitudes.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(results[0][i], results[1][i]) << i;
}

} // namespace
