#pragma once
// The table itself, sorted by number (a test checks the order).
#include <span>
#include <string_view>

namespace base {

struct MessageEntry {
    int number;
    std::string_view text;
};

std::span<const MessageEntry> MessageTable();

} // namespace base
