/*
 * Looks texts up by number in the sorted message table and builds the messages of file readers
 * around them. The language is taken from the shared flag SwedishUI at each call, so texts built
 * earlier keep the language they were made in.
 */
#include "platform/base/Messages.h"

#include "platform/base/MessageTable.h"

#include <algorithm>

namespace base {

bool SwedishUI = false;

namespace {

const MessageEntry* Find(int n) {
    const auto table = MessageTable();
    auto it = std::lower_bound(table.begin(), table.end(), n,
                               [](const MessageEntry& e, int key) { return e.number < key; });
    // lower_bound stops at the first number not below n, so a gap lands on a neighbour: 4 finds
    // the entry 6 and is refused here.
    if (it == table.end() || it->number != n)
        return nullptr;
    return &*it;
}

} // namespace

std::string LoadStr(int n) {
    const MessageEntry* e = Find(n);
    return e ? std::string(e->text) : std::string();
}

bool HasMessage(int n) {
    return Find(n) != nullptr;
}

std::string Msg(int n) {
    // Without a Swedish entry the English one is used: 0 becomes 1000, but 1 has no 1001 and stays
    // 1.
    if (SwedishUI && n >= 0 && n < 1000 && HasMessage(n + 1000))
        return LoadStr(n + 1000);
    return LoadStr(n);
}

std::string NamingFileAndLine(const std::string& text, const std::string& path, std::size_t line) {
    std::string out = text + ": " + path;
    if (line > 0)
        out += (SwedishUI ? ", rad " : ", line ") + std::to_string(line);
    return out;
}

std::string ReadErrorText(const std::string& path, std::size_t line) {
    return NamingFileAndLine(Msg(36), path, line);
}

std::string ReadErrorText(const std::string& path, std::size_t line, const std::string& why) {
    return ReadErrorText(path, line) + (why.empty() ? "" : ": " + why);
}

std::string NotAvailableText() {
    return SwedishUI ? "Inte tillgängligt ännu" : "Not available yet";
}

} // namespace base
