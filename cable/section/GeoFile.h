#pragma once
// The cross-section's geometry file: the "Geometridata" flavour of the cable
// parameter file, saved as ".par" or ".geo" with the same content. Lengths
// are metres in the file, millimetres in memory; numbers have 6 significant
// digits and "." whatever the locale. No Qt.
//
//   *notes…
//   Geometridata
//   SoilEps SoilMy SoilSigma RefPlaneY       ("1e9" for a perfect plane)
//   nH nV nS nC
//   x y wh t my sigma grupp name             (each strip)
//   x y ri t ti epsre epsim epsisol my sigma typ [diam vinkel antcar anttrad] name
//   ztfil                                    (the line after a shield of typ 3)
//   x y r t eps my sigma name                (each circular conductor)
//   Topologi
//   conductors, rows and columns, one line per topology row (+ name)
//
// A name runs to the end of its line and may be empty or hold blanks; the
// numbers before it are taken by count.
#include "cable/section/CrossSection.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace section {

// The string number of "Error in reading file".
inline constexpr int kErrorReadingFile = 36;

// The file as Save writes it: tidies up the strips, unmarks everything,
// runs the geometry check and lays out lines and topology. Empty with the
// check's error text in `error` when the check fails.
std::string GeometryFileText(CrossSection& cs, std::string& error);

struct SaveResult {
    std::string checkError; // the geometry check failed: nothing was written
    // The system's reason the file could not be written, or message 974 and
    // the reader's reason when the text would not read back (nothing written).
    std::string writeError;
    bool ok() const { return checkError.empty() && writeError.empty(); }
};
// The complete save, written atomically: a file that cannot be written keeps
// its old content.
SaveResult WriteGeometryFile(CrossSection& cs, const std::filesystem::path& path);

struct ReadResult {
    bool ok = false;
    bool missing = false; // no such file: nothing but the notes changed
    int message = 0;      // kErrorReadingFile when the content is refused
    std::string reason;   // what was wrong, for the log and tests
    std::string why;      // the same for the user, without the line
    std::size_t line = 0; // 1-based line where reading stopped; 0 for an empty file
};

// Reads a geometry file's text: notes, reference and the four lists
// (conductors unmarked). A text cut short, also inside its topology section
// (which it may leave out), is refused. On failure the four lists are empty and the
// reference is unchanged. A braided shield's wall becomes 4 × diam, its
// jacket keeping the outer radius.
ReadResult ReadGeometryText(std::string_view text, CrossSection& cs);

// Reads the file `name`. On a refused file ParFileName becomes "Not defined"
// unless it names the cable dialog's working file (`isWorkingFile`).
ReadResult ReadParFile(CrossSection& cs, const std::filesystem::path& name, bool isWorkingFile);

// Whether `name` differs from what Save would write now: true for "Not
// defined", a missing file, or a failing geometry check. Compares in memory.
bool FileChanged(CrossSection& cs, const std::string& name);

} // namespace section
