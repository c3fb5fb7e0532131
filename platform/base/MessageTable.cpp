#include "platform/base/MessageTable.h"

namespace base {

namespace {

// Sorted by number. English texts below 1000; 1000 is the Swedish "none".
constexpr MessageEntry kTable[] = {
    {0, "Not defined"},
    {1, "Error !"},
    {2, "Warning !"},
    {3, "Information"},
    {6, "Confirm delete"},
    {1000, "Ej definierad"},
    {9990, "Invalid floating point value"},
    {9991, "Invalid integer value"},
    {9992, "Out of range. Value should be in range: "},
    {9993, " < x < "},
    {9994, " < x <= "},
    {9995, " <= x < "},
    {9996, " <= x <= "},
};

} // namespace

std::span<const MessageEntry> MessageTable() { return kTable; }

} // namespace base
