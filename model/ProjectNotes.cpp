/*
 * Fetches a project's leading notes for a preview; each line is decoded alone, so an old-code-page
 * line leaves its UTF-8 neighbours unchanged.
 */
#include "model/ProjectNotes.h"

#include "model/ProjectFile.h"

std::optional<std::vector<std::string>> ProjectNotesPreview(const std::filesystem::path& selected) {
    std::filesystem::path project = selected;
    project.replace_extension(".pro");
    // A preview shows the head of long notes.
    auto notes = ReadLeadingNotes(project, 2047, 1000);
    if (notes)
        for (std::string& line : *notes)
            line = DecodeFileText(line);
    return notes;
}
