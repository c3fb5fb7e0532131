#include "solver/view3d/ColorMap.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace quill {

std::vector<int> DefaultColorMap() {
    return {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x00FFFF};
}

int ColorIndex(double value, double low, double high, int count, bool logarithmic) {
    if (count < 1)
        return 0;
    double span, offset;
    if (logarithmic) {
        if (!(value > 0) || !(low > 0) || !(high > 0))
            return 0;
        span = 1.01 * std::log(high) - std::log(low);
        offset = std::log(value) - std::log(low);
    } else {
        span = 1.01 * high - low;
        offset = value - low;
    }
    if (span == 0 || !std::isfinite(span))
        return 0;
    const double t = std::trunc(count * offset / span);
    if (!(t > 0)) // negative or not a number
        return 0;
    return t >= count ? count - 1 : int(t);
}

void LogScaleRange(double& low, double& high) {
    if (high <= 0)
        high = 1;
    if (low <= 0)
        low = 0.001 * high;
}

std::string ColorMapText(const std::vector<int>& colors) {
    std::string text =
        std::string(kColorMapHeader) + "\r\n" + std::to_string(colors.size()) + "\r\n";
    for (const int c : colors)
        text += std::to_string(c) + "\r\n";
    return text;
}

namespace {
// The next blank- or line-separated word of `text` from `at`.
std::string_view NextWord(std::string_view text, std::size_t& at) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (at < text.size() && blank(text[at]))
        ++at;
    const std::size_t start = at;
    while (at < text.size() && !blank(text[at]))
        ++at;
    return text.substr(start, at - start);
}
} // namespace

bool ReadColorMapText(std::string_view text, std::vector<int>& out, std::string& message) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view first = text.substr(0, lineEnd);
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    if (first != kColorMapHeader || lineEnd == std::string_view::npos) {
        message = kNotAColorMap;
        return false;
    }
    std::size_t at = lineEnd + 1;
    const std::optional<int> count = base::ParseInt(NextWord(text, at));
    if (!count || *count < 1 || *count > kMaxColors) {
        message = kNotAColorMap;
        return false;
    }
    std::vector<int> colors(std::size_t(*count), 0);
    for (int& c : colors) {
        const std::optional<int> v = base::ParseInt(NextWord(text, at));
        if (!v || *v < 0 || *v > 0xFFFFFF)
            break;
        c = *v;
    }
    out = std::move(colors);
    return true;
}

bool ReadColorMapFile(const std::filesystem::path& path, std::vector<int>& out,
                      std::string& message) {
    std::string text, reason;
    if (!base::ReadFile(path, text, reason)) {
        message = "Cannot read \"" + path.string() + "\": " + reason;
        return false;
    }
    return ReadColorMapText(text, out, message);
}

std::string WriteColorMapFile(const std::filesystem::path& path, const std::vector<int>& colors) {
    const std::string reason = base::WriteFileAtomic(path, ColorMapText(colors));
    return reason.empty() ? reason : "Cannot write \"" + path.string() + "\": " + reason;
}

std::vector<int>
StoredColorMap(const std::function<std::optional<int>(const std::string&)>& value) {
    const std::optional<int> count = value("NoColors");
    if (!count || *count < 1 || *count > kMaxColors)
        return DefaultColorMap();
    std::vector<int> colors(std::size_t(*count), 0);
    for (std::size_t k = 0; k < colors.size(); ++k)
        colors[k] = value("Color" + std::to_string(k)).value_or(0);
    return colors;
}

std::vector<std::pair<std::string, int>> ColorMapValues(const std::vector<int>& colors) {
    std::vector<std::pair<std::string, int>> values{{"NoColors", int(colors.size())}};
    for (std::size_t k = 0; k < colors.size(); ++k)
        values.emplace_back("Color" + std::to_string(k), colors[k]);
    return values;
}

} // namespace quill
