/*
 * Keeps two lists of computation points, the available and the chosen, and moves entries between
 * them by index. A point is only text, v(name) or i(name), built from the circuit's lines, and the
 * lists are compared by that text. After the circuit changes, RefreshPoints brings both into line
 * with it.
 */
#include "circuit/run/Points.h"

#include "circuit/schematic/Lines.h"
#include "platform/base/AsciiCase.h"

#include <algorithm>
#include <cctype>

namespace circuitrun {

namespace {

// The order of the letters is the order of the points: items R1, C1, R2 give v(R1), v(R2), v(C1),
// then the currents likewise. A and B offer a voltage only.
constexpr char kVoltageLetters[] = "ABRLCDVIY";
constexpr char kCurrentLetters[] = "RLCDVIY";

// Returns the new positions in `to`. Selecting {2, 0, 2, 9} from a, b, c becomes {0, 2}: a and c
// are appended, then erased from the back so that the lower index stays valid.
std::vector<size_t> Move(std::vector<std::string>& from, std::vector<std::string>& to,
                         std::vector<size_t> selected) {
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    std::erase_if(selected, [&](size_t i) { return i >= from.size(); });
    std::vector<size_t> added;
    for (size_t i : selected) {
        added.push_back(to.size());
        to.push_back(from[i]);
    }
    for (auto i = selected.rbegin(); i != selected.rend(); ++i)
        from.erase(from.begin() + std::ptrdiff_t(*i));
    return added;
}

char FirstUpper(const std::string& point) {
    const std::string_view t = schematic::TrimLine(point);
    return t.empty() ? 0 : base::AsciiUpper(t[0]);
}

} // namespace

void PointLists::AddPoints(std::vector<std::string>& list, const std::vector<std::string>& lines,
                           bool widen) {
    for (int kind = 0; kind < 2; ++kind) {
        const char* letters = kind == 0 ? kVoltageLetters : kCurrentLetters;
        for (const char* l = letters; *l; ++l)
            for (const std::string& line : lines) {
                if (schematic::TrimLine(line).substr(0, 1) != std::string_view(l, 1))
                    continue;
                const std::string name = schematic::GetItemName(line);
                // A line without a name offers nothing to point at.
                if (name.empty())
                    continue;
                list.push_back((kind == 0 ? "v(" : "i(") + name + ")");
                if (widen)
                    ColumnWidth = std::max(ColumnWidth, CharWidth * int(name.size()) + 16);
            }
    }
}

void PointLists::FillAvailablePoints(const std::vector<std::string>& lines) {
    Avail.clear();
    ColumnWidth = 0;
    AddPoints(Avail, lines, true);
}

void PointLists::FillDefinedPoints(const std::vector<std::string>& lines) {
    Def.clear();
    AddPoints(Def, lines, false);
}

void PointLists::RefreshPoints(const std::vector<std::string>& lines) {
    FillAvailablePoints(lines);
    // Runs backwards so that erasing skips nothing. An unchanged size of Avail means the circuit
    // no longer has the point.
    for (size_t k = Def.size(); k-- > 0;) {
        const size_t before = Avail.size();
        std::erase(Avail, Def[k]);
        if (Avail.size() == before)
            Def.erase(Def.begin() + std::ptrdiff_t(k));
    }
}

std::vector<size_t> PointLists::MoveRight(const std::vector<size_t>& selected) {
    return Move(Avail, Def, selected);
}

std::vector<size_t> PointLists::MoveLeft(const std::vector<size_t>& selected) {
    return Move(Def, Avail, selected);
}

// Rebuilds from the lines instead of moving, which restores the circuit's order.
void PointLists::AllToRight(const std::vector<std::string>& lines) {
    Avail.clear();
    FillDefinedPoints(lines);
}

void PointLists::AllToLeft(const std::vector<std::string>& lines) {
    Def.clear();
    FillAvailablePoints(lines);
}

void PointLists::Clear() {
    Avail.clear();
    Def.clear();
    ColumnWidth = 0;
}

int ColumnCount(int listWidth, int columnWidth) {
    if (columnWidth <= 0 || listWidth <= 0)
        return 0;
    // Half the width is shared out: 300 and 50 give 3. A single column is reported as 0.
    const int n = (listWidth / 2) / columnWidth;
    return n == 1 ? 0 : n;
}

bool IsVoltagePoint(const std::string& point) {
    return FirstUpper(point) == 'V';
}

bool IsCurrentPoint(const std::string& point) {
    return FirstUpper(point) == 'I';
}

} // namespace circuitrun
