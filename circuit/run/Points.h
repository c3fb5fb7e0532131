#pragma once
// The computation points of a circuit: "v(" or "i(" + a component name + ")".
// The available points are listed in the standard order (voltages of A, B, R,
// L, C, D, V, I, Y, then currents of R, L, C, D, V, I, Y; within a letter the
// order of the circuit's lines); the chosen ones keep the order of choosing,
// which is the order of the computation file and of the result curves.
#include <string>
#include <vector>

namespace circuitrun {

class PointLists {
public:
    std::vector<std::string> Avail, Def;
    // Pixels a column of the lists needs: CharWidth per character of the
    // longest name among the available points, plus 16; 0 without points.
    int ColumnWidth = 0;
    int CharWidth = 8;

    // Avail = every point of the circuit, in the standard order.
    void FillAvailablePoints(const std::vector<std::string>& lines);
    // Def = every point of the circuit, in the standard order.
    void FillDefinedPoints(const std::vector<std::string>& lines);
    // Both lists brought up to date: Def keeps its order and loses the points
    // whose component is gone (or renamed); Avail holds the rest.
    void RefreshPoints(const std::vector<std::string>& lines);

    // ">": the entries of Avail at `selected` move to the end of Def, in
    // their order; returns their new places in Def. "<" the other way: they
    // go to the end of Avail, not back to their standard place.
    std::vector<size_t> MoveRight(const std::vector<size_t>& selected);
    std::vector<size_t> MoveLeft(const std::vector<size_t>& selected);
    // ">>": every point chosen, in the standard order; "<<": none.
    void AllToRight(const std::vector<std::string>& lines);
    void AllToLeft(const std::vector<std::string>& lines);
    void Clear();

private:
    void AddPoints(std::vector<std::string>& list, const std::vector<std::string>& lines,
                   bool widen);
};

// Columns of a list `listWidth` pixels wide: (listWidth div 2) div
// columnWidth, where one column is a plain list (0); 0 without a width.
int ColumnCount(int listWidth, int columnWidth);

// Whether a point is a voltage ("v(") or a current ("i(") point, by its
// first character.
bool IsVoltagePoint(const std::string& point);
bool IsCurrentPoint(const std::string& point);

} // namespace circuitrun
