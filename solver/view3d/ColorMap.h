#pragma once
// Colour tables of the 3D views: the index of a value on a linear or
// logarithmic scale, the default table, and the colour-map file (".col").
// Colours are Windows RGB integers (red in the low byte).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr const char* kColorMapHeader = "Quillex color map file";
inline constexpr const char* kNotAColorMap =
    "The specified file doesn't seems to be a color map file";
// A table outside 1..kMaxColors cannot be coloured with or would allocate
// without bound; such a count is refused (file) or ignored (settings).
inline constexpr int kMaxColors = 1024;

// Black, blue, green, red, yellow: lowest values first.
std::vector<int> DefaultColorMap();

// The colour of `value` among `count` colours spanning `low`..`high`:
// linear trunc(M (v - L) / (1.01 H - L)), logarithmic with the logarithms
// (0 for a value not above 0), clamped to 0..M-1; 0 when the span is zero.
int ColorIndex(double value, double low, double high, int count, bool logarithmic);
// The logarithmic scale's repair of its ends: a high end not above 0 becomes
// 1, a low end not above 0 becomes 0.001 times the high end.
void LogScaleRange(double& low, double& high);

// The file's text: header, count, one colour a line.
std::string ColorMapText(const std::vector<int>& colors);
// Reads a ".col" text into `out`; false with the message (and `out` as it
// was) when the header or the count is not that of a colour map. Colours
// that cannot be read stay black.
bool ReadColorMapText(std::string_view text, std::vector<int>& out, std::string& message);
bool ReadColorMapFile(const std::filesystem::path& path, std::vector<int>& out,
                      std::string& message);
// Writes atomically; an empty text, or the message naming file and reason.
std::string WriteColorMapFile(const std::filesystem::path& path, const std::vector<int>& colors);

// A table kept in the settings: "NoColors" and "Color0".. read by `value`
// (nullopt when missing). A missing key or a count outside 1..kMaxColors
// gives the default table; a missing colour keeps black.
std::vector<int> StoredColorMap(const std::function<std::optional<int>(const std::string&)>& value);
// The values "Set as default" writes, in order ("NoColors" first).
std::vector<std::pair<std::string, int>> ColorMapValues(const std::vector<int>& colors);

} // namespace quill
