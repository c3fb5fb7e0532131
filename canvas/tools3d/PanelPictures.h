#pragma once
// The pictures of a 3D panel, as every 3D view makes them: a file by the
// chosen name's type (GIF, JPEG, bitmap or SVG, without the bevel), and the
// printed page (a PDF file when no printer is set up).
#include "platform/forms/Text.h"

#include <filesystem>
#include <string>

class QPrinter;
class TDraw3D;

namespace panelpictures {

// Writes the panel to `name` as picture `type`; empty text, or the reason.
std::string WritePanel(TDraw3D& panel, const std::string& name, int type);
// The save dialog titled `caption`, its questions and the write; a failed
// write is reported.
void SavePanel(TDraw3D& panel, const forms::Text& caption, const std::filesystem::path& folder);
// The panel as large as the page allows; false when the painter failed.
bool PrintPanel(TDraw3D& panel, QPrinter& printer);
// The print preview of the panel; without a printer the page goes to `pdf`.
void PreviewPanel(TDraw3D& panel, const std::filesystem::path& pdf);

} // namespace panelpictures
