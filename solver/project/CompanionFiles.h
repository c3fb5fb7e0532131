#pragma once
// The four companion files of a project: wires ".geo", voltage sources ".exc",
// current sources ".cxc" and loads ".imp". Numbers in them use "." only; the
// grids use the locale's decimal mark `mark`.
#include "solver/project/InputGrids.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Readers of a file's text. They return false with the reason in `error` when
// the text does not hold what its format says; the rows read before stay.
// The geometry reader with `replace` empties all four grids first and takes
// the ground flag; without it the wires go below the ones there.
bool ReadGeometryText(std::string_view text, InputGrids& g, bool replace, char mark,
                      std::string& error);
bool ReadSourceText(std::string_view text, GridKind kind, InputGrids& g, char mark,
                    std::string& error);

// Readers of a file: false when it does not exist (nothing changes) or cannot
// be read, and as the text readers.
bool ReadGeometryFile(const std::filesystem::path& path, InputGrids& g, bool replace, char mark,
                      std::string& error);
bool ReadSourceFile(const std::filesystem::path& path, GridKind kind, InputGrids& g, char mark,
                    std::string& error);

// "Load..." of a source or load grid: as ReadSourceFile, but a file that
// cannot be read wholly leaves the grid as it was.
bool LoadSourceFile(const std::filesystem::path& path, GridKind kind, InputGrids& g, char mark,
                    std::string& error);

// The text of a file from the filled rows; false with the reason when a cell
// that has to be written does not hold a number.
bool GeometryText(const InputGrids& g, char mark, std::string& text, std::string& error);
bool SourceText(const InputGrids& g, GridKind kind, char mark, std::string& text,
                std::string& error);

// Whether two inputs hold the same structure: the four companion files a save
// would write from them are the same (so a change of the wire unit alone is
// none). Grids with a cell that does not convert are compared cell by cell.
bool SameStructure(const InputGrids& a, const InputGrids& b, char mark);

// The message of a failed write of a companion file.
std::string WriteErrorText(GridKind kind);

// The file's extension, with the dot.
const char* CompanionExtension(GridKind kind);

} // namespace quill
