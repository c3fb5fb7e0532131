#pragma once
// Printing that never leaves a broken file: Qt's PDF writer truncates its file
// and writes in place, ignoring a full disk, so a printout to a file goes to a
// temporary file beside it first.
#include <functional>
#include <string>
#include <string_view>

class QPrinter;

namespace forms {

// Runs `print`, which paints the pages on `printer` and returns whether its
// painter ended cleanly. A printer that writes a file writes a temporary file
// beside it, which replaces the file only when the painter ended cleanly and
// the file is complete; otherwise the earlier file stays as it was and no
// temporary file is left. Empty text on success, else message 973 and why.
std::string PrintSafely(QPrinter& printer, const std::function<bool(QPrinter&)>& print);

// PrintSafely, a failure shown in a box; true when printed.
bool PrintReported(QPrinter& printer, const std::function<bool(QPrinter&)>& print);

// True when `pdf` is a whole PDF file: it ends with its trailer, and the
// cross-reference table lies where the trailer says, so no byte before it
// was lost.
bool PdfComplete(std::string_view pdf);

} // namespace forms
