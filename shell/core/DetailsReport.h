#pragma once
// The project details report: the whole model as plain lines of text, and the
// two files it is saved as (plain text and rich text).
#include <filesystem>
#include <string>
#include <vector>

class Project;

// The report's lines in the interface language.
std::vector<std::string> DetailsReportLines(const Project& project);

// The lines as a rich-text document in a fixed-pitch font of `points` size.
// Characters beyond ASCII are written as Unicode escapes.
std::string RichTextDocument(const std::vector<std::string>& lines, int points = 8);

// Saves the lines as plain text (LF ends) or rich text, atomically; returns
// an empty text or the reason it failed.
std::string SaveDetailsReport(const std::filesystem::path& file,
                              const std::vector<std::string>& lines, bool richText);
