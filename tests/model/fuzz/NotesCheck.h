#pragma once
// What must hold for any file a dialog previews: the notes reader returns, no
// line longer than asked, no more lines than asked, every line valid UTF-8
// after the preview's decoding, and the notes are the file's leading "*" lines.
#include "model/ProjectFile.h"
#include "model/ProjectNotes.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace notescheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("notes.pro", bytes);
    const auto notes = ReadLeadingNotes(file, 16, 8);
    if (!notes)
        return "an existing file was not read";
    if (notes->size() > 8)
        return "more lines than asked";
    for (const std::string& line : *notes)
        if (line.size() > 15)
            return "a line longer than asked";
    // Every note is the head of a "*" line of the file, in order.
    size_t at = 0;
    for (const std::string& line : *notes) {
        if (at >= bytes.size() || bytes[at] != '*' || bytes.substr(at + 1, line.size()) != line)
            return "a note that is not the file's";
        const size_t end = bytes.find('\n', at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    const auto preview = ProjectNotesPreview(file);
    if (!preview)
        return "the preview did not read the file";
    for (const std::string& line : *preview)
        if (DecodeFileText(line) != line)
            return "a preview line is not UTF-8";
    return {};
}

} // namespace notescheck
