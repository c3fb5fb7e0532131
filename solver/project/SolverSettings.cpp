/*
 * Keeps the settings within their ranges, builds input grids from the row counts and refuses
 * values that cannot be used. A refusal is handed back as text and changes nothing. Recent
 * projects live in a fixed array, with unused places left as empty strings.
 */
#include "solver/project/SolverSettings.h"

#include <algorithm>

namespace quill {

void SolverSettings::Clamp() {
    FilePrecision = std::clamp(FilePrecision, 4, 18);
    // Each count is clamped by itself: 50 rows become 100 and 40000 become 30000.
    for (int* rows : {&WireGridRowCount, &VoltGridRowCount, &CurrGridRowCount, &ImpGridRowCount})
        *rows = std::clamp(*rows, kMinGridRows, kMaxGridRows);
}

InputGrids GridsFor(const SolverSettings& s) {
    return InputGrids(s.WireGridRowCount, s.VoltGridRowCount, s.CurrGridRowCount,
                      s.ImpGridRowCount);
}

std::string RowCountRefusal(const InputGrids& g, const SolverSettings& s) {
    const struct {
        GridKind kind;
        int rows;
        const char* name;
    } grids[] = {{GridKind::Wire, s.WireGridRowCount, "wire grid"},
                 {GridKind::Volt, s.VoltGridRowCount, "voltage source grid"},
                 {GridKind::CurrSource, s.CurrGridRowCount, "current source grid"},
                 {GridKind::Imp, s.ImpGridRowCount, "impedance grid"}};
    for (const auto& grid : grids) {
        // The index counts from 0, so + 1 gives the row number shown to the user: last index 149
        // means at least 150 rows.
        const int last = LastFilledRow(g.Grid(grid.kind), grid.kind) + 1;
        if (grid.rows < last)
            return "Row " + std::to_string(last) + " of the " + grid.name +
                   " is filled: the number of rows cannot be less than " + std::to_string(last);
    }
    return {};
}

std::optional<SettingsRefusal> ReferenceImpedanceRefusal(double re, double im) {
    if (re < 0)
        return SettingsRefusal{"Real-part (resistance) must be positive or zero", "sre"};
    // Written with a negation so that NaN is refused too.
    if (!(re * re + im * im > 0))
        return SettingsRefusal{"Absolut value of reference impedance must be greater than zero", "sre"};
    return std::nullopt;
}

void AddRecentProject(SolverSettings& s, const std::string& project) {
    auto& list = s.RecentProjects;
    auto end = std::remove(list.begin(), list.end(), project);
    // std::remove leaves unspecified text in the tail. Adding C to A B C D E gives A B D E and a
    // blank; the rotation brings the blank to the front, where C is written. For a new project the
    // oldest entry is rotated there and overwritten.
    std::fill(end, list.end(), std::string());
    std::rotate(list.begin(), list.end() - 1, list.end());
    list.front() = project;
}

} // namespace quill
