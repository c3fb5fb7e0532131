#include "core/kinds/GeneratorKinds.h"

#include <string>

namespace kinds {

namespace {

using W = TimeWindow;
using C = SurveyCount;

constexpr const char* kPulse = "{name}, {7} {unit}";

// clang-format off
constexpr GeneratorKind kGenerators[] = {
//  code delay repetition   time window      count            description                                                    name         message
    {0,  11,   12, 1.0,     W::Trapezoid,    C::None,         "{name}, {7} {unit}, ta={8}, tb={9}, tc={10}, frep={12} Hz", "Trapezoid", 0},
    {1,  10,   12, 1.0,     W::Exponential,  C::None,         "{name}, {7} {unit}, tr={8}, tw={9}, frep={12} Hz",          "DEXP",      0},
    {2,  10,   12, 1.0,     W::Exponential,  C::None,         "{name}, {7} {unit}, tr={8}, tw={9}, frep={12} Hz",          "QEXP",      0},
    {3,  10,   12, 1.0,     W::DampedSine,   C::None,         "{name}, {7} {unit}, f={8}, Q={9}, frep={12} Hz",            "DSIN",      0},
    {4,  10,   12, 1.0,     W::DampedSine,   C::None,         "{name}, {7} {unit}, f={8}, Q={9}, frep={12} Hz",            "DCOS",      0},
    {5,  9,    12, 1.0,     W::Gauss,        C::None,         "{name}, {7} {unit}, tw={8}, frep={12} Hz",                  "Gauss",     0},
    {6,  9,    12, 1.0,     W::Gauss,        C::None,         "{name}, {7} {unit}, tw={8}, frep={12} Hz",                  "DGausss",   0},
    {7,  8,    12, 1.0,     W::Dirac,        C::None,         "{name}, {7} {unit}, frep={12} Hz",                          "Dirac",     0},
    {8,  0,    0,  0.0,     W::Step,         C::None,         kPulse,                                                      "",          339},
    {9,  0,    8,  0.5,     W::None,         C::Cos,          "{name}, {7} {unit}, f={8} Hz",                              "COS",       0},
    {10, 0,    0,  0.0,     W::None,         C::None,         "{name}",                                                    "PM",        0},
    {11, 0,    0,  0.0,     W::None,         C::None,         "{name}",                                                    "AM",        0},
    {12, 0,    0,  0.0,     W::None,         C::None,         "{name}",                                                    "FM",        0},
    {13, 0,    0,  0.0,     W::None,         C::Dc,           kPulse,                                                      "DC",        0},
    {14, 0,    0,  0.0,     W::None,         C::Sweep,        "{name}, {7} {unit}, f={8} - {9} Hz",                        "SSIN",      0},
    {15, 0,    0,  0.0,     W::TimeData,     C::None,         "{name}, {file}",                                            "TDAT",      0},
    {16, 0,    0,  0.0,     W::FrequencyData, C::FrequencyData, "{name}, {file}",                                          "FDAT",      0},
};
// clang-format on

} // namespace

std::span<const GeneratorKind> Generators() {
    return kGenerators;
}

const GeneratorKind* FindGenerator(double code) {
    for (const GeneratorKind& g : kGenerators)
        if (code == g.code)
            return &g;
    return nullptr;
}

const GeneratorKind* FindGenerator(std::string_view text) {
    for (const GeneratorKind& g : kGenerators)
        if (text == std::to_string(g.code))
            return &g;
    return nullptr;
}

} // namespace kinds
