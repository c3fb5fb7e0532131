/*
 * Writes the input bytes to a scratch file, offers that file to the generators as their only data
 * file and makes five calls on it, with row code 15 for time data and 16 for frequency data. Size
 * mismatches are recorded in one shared string while the calls run, and texts from the error
 * wrapper are looked at afterwards. The result is the first fault kept, or an empty string if
 * there is none.
 */
#pragma once
// What must hold for any file given to a generator as its time data (TDAT) or
// frequency data (FDAT): the waveform, the spectrum and the repeated pulse's
// lines come back sized by their grids, or the module's error says why.
#include "core/pulses/Generators.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>
#include <vector>

namespace pulsedatacheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("pulse.dat", bytes);
    const std::vector<std::string> names = {file.string()};
    // Takes the address of names, so names has to outlive the calls below.
    const pulses::GeneratorFiles files{&names, file.parent_path()};
    // 64 points 1 µs apart; the repeated pulse at 1e5 Hz has a period of 10 µs and so wraps six
    // times within them.
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(64, 0, 63) * 1e-6;
    Eigen::RowVectorXcd jw(5);
    jw << 0.0, std::complex<double>(0, 1e5), std::complex<double>(0, 2e5),
        std::complex<double>(0, 3e5), std::complex<double>(0, 4e5);
    // The inner lambda returns an empty string once the call completes, so a text can only come
    // from the wrapper.
    const auto refusedWithText = [](auto&& call) {
        return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
            call();
            return {};
        });
    };
    std::string fault;
    const auto sized = [&](Eigen::Index got, Eigen::Index want, const char* what) {
        if (fault.empty() && got != want)
            fault = std::string(what) + " of the wrong size";
    };
    // The whole list is built before the loop body first runs, so all five calls are made even
    // after a fault, and a size mismatch from a later call takes precedence over an earlier call's
    // text.
    for (const std::string& f : {
             refusedWithText([&] {
                 sized(pulses::tgenerator(t, {15, 2, 0, 0, 0, 1, 0}, files,
                                          pulses::Variant::Circuit)
                           .size(),
                       t.size(), "a time-data waveform");
             }),
             refusedWithText([&] {
                 sized(pulses::tgenerator(t, {15, 1, 0, 0, 0, 1, 1e5}, files,
                                          pulses::Variant::Core)
                           .size(),
                       t.size(), "a repeated time-data waveform");
             }),
             refusedWithText([&] {
                 sized(pulses::fgenerator(jw, {15, 1, 0, 0, 0, 1, 0}, files,
                                          pulses::Variant::Circuit)
                           .z.size(),
                       jw.size(), "a time-data spectrum");
             }),
             refusedWithText([&] {
                 // The expected 21 is 40/2 + 1, so it has to change with the 40.
                 sized(pulses::reppulsgenerator(1e4, 40, {15, 1, 0, 0, 0, 1, 1e4}, files).size(),
                       21, "a time-data line spectrum");
             }),
             refusedWithText([&] {
                 sized(pulses::tgenerator(t, {16, 1, 0, 0, 0, 1, 0}, files, pulses::Variant::Core)
                           .size(),
                       t.size(), "a frequency-data waveform");
             }),
         })
        if (fault.empty() && !f.empty())
            fault = f;
    return fault;
}

} // namespace pulsedatacheck
