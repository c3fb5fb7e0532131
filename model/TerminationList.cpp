#include "model/Objects.h"

#include "platform/base/Numbers.h"

namespace {

std::string Value(double v) {
    return base::FloatToStr(v, '.');
}

// The elements of one wire end: terminal A (the wire) and B, resistance and
// inductance in series between them (a link where zero) and the capacitance
// across both (absent where zero). Columns c .. c + 2, rows y and y + 1.
void AppendEnd(TextList& lines, int c, int y, int n, double rv, double lv, double cv) {
    using std::to_string;
    const std::string x1 = to_string(c), x2 = to_string(c + 1), x3 = to_string(c + 2);
    const std::string row = to_string(y), lower = to_string(y + 1), num = to_string(n);
    lines.push_back("A " + x1 + " " + row + " A" + num);
    lines.push_back("B " + x3 + " " + row + " B" + num);
    if (rv == 0)
        lines.push_back("X " + x1 + " " + row + " " + x2 + " " + row + " 0");
    else
        lines.push_back("R " + x1 + " " + row + " " + x2 + " " + row + " " +
                        (rv < 0 ? std::string("1e9") : Value(rv)) + " R" + num);
    if (lv == 0)
        lines.push_back("X " + x2 + " " + row + " " + x3 + " " + row + " 0");
    else
        lines.push_back("L " + x2 + " " + row + " " + x3 + " " + row + " " + Value(lv) + " 0 L" +
                        num);
    if (cv != 0) {
        lines.push_back("C " + x1 + " " + row + " " + x1 + " " + lower + " " + Value(cv) + " 0 C" +
                        num);
        lines.push_back("X " + x1 + " " + lower + " " + x3 + " " + row + " 0");
    }
}

bool AnyNonZero(const d1Darray& a) {
    for (int i = 1; i <= a.size(); ++i)
        if (a(i) != 0)
            return true;
    return false;
}

} // namespace

void senhet::buildTerminationList() {
    TerminationList.clear();
    bool loaded = false;
    for (const d1Darray* a : {&LoadR1, &LoadL1, &LoadC1, &LoadR2, &LoadL2, &LoadC2})
        loaded = loaded || AnyNonZero(*a);
    if (!loaded)
        return;
    const int n1 = LoadR1.size();
    // The six arrays are kept equally long; a shorter one reads as zero loads.
    auto at = [](const d1Darray& a, int i) { return i <= a.size() ? a(i) : 0.0; };
    for (int j = 1; j <= n1; ++j)
        AppendEnd(TerminationList, 1, 2 * j - 1, j, LoadR1(j), at(LoadL1, j), at(LoadC1, j));
    for (int i = 1; i <= LoadR2.size(); ++i)
        AppendEnd(TerminationList, 4, 2 * i - 1, n1 + i, LoadR2(i), at(LoadL2, i), at(LoadC2, i));
}
