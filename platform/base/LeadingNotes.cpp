/*
 * Gathers the text of a file's leading star lines into a list, one line at a time, and stops at
 * the first line that is empty or begins with anything else.
 */
#include "platform/base/LeadingNotes.h"

#include <fstream>

std::optional<std::vector<std::string>> ReadLeadingNotes(const std::filesystem::path& path,
                                                         size_t maxLineLength, size_t maxLines) {
    std::error_code ec;
    // On Linux an ifstream may open a folder and fail only when read, which would look like a file
    // without notes.
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> notes;
    std::string line;
    // Character by character: a file without line ends is not read whole.
    const auto nextLine = [&]() {
        line.clear();
        bool any = false;
        for (char c; in.get(c);) {
            any = true;
            if (c == '\n')
                break;
            // Characters past the limit are read and dropped, so the next call begins at the next
            // line.
            if (line.size() < maxLineLength)
                line += c;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return any;
    };
    // The count is tested first, so no further line is read once the list is full.
    while (notes.size() < maxLines && nextLine() && !line.empty() && line[0] == '*')
        notes.push_back(line.substr(1));
    return notes;
}
