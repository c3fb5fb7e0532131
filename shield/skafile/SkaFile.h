#pragma once
// A zone's shield description: the lines of a ".ska" file, as a zone keeps
// them, and what they mean. One reader and one writer for the shield dialog,
// the zones and the network file.
//
// Lines: note lines "*<note>"; the type line "1 R" (mesh), "2 R" (homogeneous)
// or "3 1|0" (frequency points, logarithmic axis or not); then "σ μr" and
// "a d" (mesh size and wire diameter, m) or "t 0" (wall thickness, m), or one
// "f A" line per point (Hz, dB), ascending. R [m] is the radius of the sphere
// with the zone's volume-to-surface ratio.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shield {

enum class ShieldType { Mesh = 1, Homogeneous = 2, Points = 3 };

struct AttenuationPoint {
    double f; // Hz
    double A; // dB
    bool operator==(const AttenuationPoint&) const = default;
};

struct ShieldDescription {
    std::vector<std::string> notes;
    ShieldType type = ShieldType::Mesh;
    double R = 0;
    double sigma = 5.76e7;
    double mur = 1;
    double meshSize = 0.1;
    double wireDiameter = 0.004;
    double thickness = 0.001;
    bool logAxis = true;
    std::vector<AttenuationPoint> points;
};

// R = 3·L·W·H / (2·(L·W + L·H + W·H)).
double EquivalentRadius(double length, double width, double height);

// The points a frequency-point shield starts from.
std::vector<AttenuationPoint> DefaultAttenuationPoints();

// The description's lines, numbers in general format with 6 digits.
std::vector<std::string> SkaLines(const ShieldDescription& shield);
// The file's text: every line followed by a line break.
std::string SkaText(const std::vector<std::string>& lines);

enum class SkaOutcome {
    Ok,
    Failed,      // not a shield description; `shield` is meaningless
    TooFewPoints // frequency points with fewer than two: `shield` holds the default points
};
struct SkaRead {
    SkaOutcome outcome = SkaOutcome::Failed;
    ShieldDescription shield;
    // Not Ok: the 1-based line where reading stopped; 0 when nothing but
    // blanks was there (or the file could not be read). `why` says why.
    size_t line = 0;
    std::string why;
};

// Reads lines (LF or CR LF already removed). Every number must be there and
// parse ("." or "," as decimal mark); ill-formed input fails as a whole, and
// so does a last point without its attenuation.
SkaRead ParseSkaLines(const std::vector<std::string>& lines);
// Reads a file's text. A last line without its line break (as files made by
// hand or by other tools end) is read when it is whole: a note, or numbers
// only, two or more; otherwise the file was cut inside it and fails there.
SkaRead ParseSkaText(std::string_view text);
// The same from a file; a missing or unreadable file fails.
SkaRead ReadSkaFile(const std::filesystem::path& file);
// Writes the description atomically; an empty text on success, else why not.
std::string WriteSkaFile(const std::filesystem::path& file, const ShieldDescription& shield);

// True when `current` (as SkaLines writes them) needs saving over `stored`:
// a different line count, or any differing line other than a type line whose
// radius alone follows the zone's size.
bool SkaLinesDiffer(const std::vector<std::string>& current,
                    const std::vector<std::string>& stored);

} // namespace shield
