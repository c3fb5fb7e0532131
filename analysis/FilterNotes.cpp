/*
 * Reads and replaces the block of note lines at the head of a filter file. Both directions find
 * the block in the same way: it ends at the first line that does not begin with "*", so a later
 * line with "*" counts as ordinary content.
 */
#include "analysis/FilterNotes.h"

#include "platform/base/Files.h"

namespace analysis {

namespace {

bool IsNote(const std::string& line) {
    return !line.empty() && line.front() == '*';
}

} // namespace

std::vector<std::string> ReadFilterNotes(const std::filesystem::path& file) {
    std::string text, error;
    std::vector<std::string> notes;
    if (!base::ReadFile(file, text, error))
        return notes;
    for (const std::string& line : base::SplitLines(text)) {
        if (!IsNote(line))
            break;
        notes.push_back(line.substr(1));
    }
    return notes;
}

std::string WriteFilterNotes(const std::filesystem::path& file,
                             const std::vector<std::string>& notes) {
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        return error;
    const std::vector<std::string> lines = base::SplitLines(text);
    // Only the old head block is skipped: with two old notes first becomes 2, and copying starts
    // at the third line.
    size_t first = 0;
    while (first < lines.size() && IsNote(lines[first]))
        ++first;
    std::string out;
    for (const std::string& note : notes)
        out += "*" + note + "\n";
    for (size_t i = first; i < lines.size(); ++i)
        out += lines[i] + "\n";
    return base::WriteFileAtomic(file, out);
}

} // namespace analysis
