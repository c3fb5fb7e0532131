#include "solver/view3d/ColorMapEditor.h"

#include "platform/base/Numbers.h"

#include <algorithm>

namespace quill {

int ColorMapEditor::ColorAt(int listRow) const {
    const int index = Rows() - 1 - listRow;
    return index >= 0 && index < Rows() ? colors[std::size_t(index)] : 0;
}

void ColorMapEditor::WriteDataRange() {
    minText = base::FormatG(dataMin, 15);
    maxText = base::FormatG(dataMax, 15);
}

void ColorMapEditor::Show() {
    savedAuto_ = autoscale;
    savedMin_ = minText;
    savedMax_ = maxText;
    if (autoscale)
        WriteDataRange();
    row = 0;
}

void ColorMapEditor::Close(bool ok) {
    if (!ok) {
        autoscale = savedAuto_;
        minText = savedMin_;
        maxText = savedMax_;
    }
    if (autoscale)
        WriteDataRange();
}

bool ColorMapEditor::MoveUp() {
    const int n = Rows();
    if (row <= 0 || row >= n)
        return false;
    std::swap(colors[std::size_t(n - 1 - row)], colors[std::size_t(n - row)]);
    --row;
    return true;
}

bool ColorMapEditor::MoveDown() {
    const int n = Rows();
    if (row < 0 || row >= n - 1)
        return false;
    std::swap(colors[std::size_t(n - 1 - row)], colors[std::size_t(n - 2 - row)]);
    ++row;
    return true;
}

bool ColorMapEditor::Delete() {
    const int n = Rows();
    if (n <= 1 || row < 0 || row >= n)
        return false;
    colors.erase(colors.begin() + (n - 1 - row));
    row = std::min(row, n - 2);
    return true;
}

bool ColorMapEditor::Add(int color) {
    if (Rows() >= kMaxColors)
        return false;
    colors.insert(colors.begin(), color);
    row = Rows() - 1;
    return true;
}

bool ColorMapEditor::Drag(int from, int to) {
    const int n = Rows();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    const int a = n - 1 - from, b = n - 1 - to;
    const int moved = colors[std::size_t(a)];
    colors.erase(colors.begin() + a);
    colors.insert(colors.begin() + b, moved);
    row = to;
    return true;
}

void ColorMapEditor::Load(std::vector<int> table) {
    colors = std::move(table);
    row = 0;
}

ColorMapEditor::Verdict ColorMapEditor::CheckOk(std::optional<double> low,
                                                const std::string& lowError,
                                                std::optional<double> high,
                                                const std::string& highError) {
    if (autoscale) {
        WriteDataRange();
        return {};
    }
    if (!low)
        return {false, lowError, Field::Low};
    if (!high)
        return {false, highError, Field::High};
    if (!(*low < *high))
        return {false, "High value should be larger than low", Field::High};
    if (logscale && !(*low > 0))
        return {false, "Low value should be larger than zero when logarithmic scale is used",
                Field::Low};
    return {};
}

std::pair<double, double> ColorMapEditor::CallerRange(double low, double high, bool logarithmic) {
    if (logarithmic && !(low > 0))
        low = 0.001 * high;
    return {low, high};
}

const char* ColorMapEditor::DefaultSection() const {
    return caller == kPatternCaller ? "PatternColor" : "View3DPatternColor";
}

std::vector<std::pair<std::string, int>> ColorMapEditor::DefaultValues() const {
    std::vector<std::pair<std::string, int>> values;
    if (caller == kPatternCaller)
        values.emplace_back("Background", background);
    for (auto& v : ColorMapValues(colors))
        values.push_back(std::move(v));
    return values;
}

} // namespace quill
