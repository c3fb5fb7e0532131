/*
 * Converts an equivalent to editable text tables and back. SummaryOf writes the rows, CheckSummary
 * rewrites the cells as plain numbers and returns the first fault by message number, and
 * ApplySummary stores the values. Rows are tied to elements by position alone, through the same
 * two element lists in both directions, so N, Thevenin and Passive must not change between
 * SummaryOf and ApplySummary. The check has to come before applying, because applying reads an
 * unreadable cell as 0.
 */
#include "excitation/equivalent/Summary.h"

#include "common/NumberText.h"
#include "platform/base/Numbers.h"

namespace excitation {

namespace {

constexpr int kInvalidType = 607, kInvalidGenerator = 608, kTypeRange = 609,
              kInvalidImpedance = 610, kNegativeCapacitance = 279;

std::string CellText(double v, char sep) {
    return base::FloatToStr(v, sep);
}

// The fallback to 0 hides bad text, so a caller that must report it has to use NormaliseReal
// first.
double ReadReal(const std::string& text, char sep) {
    return ReadEngFloat(text, sep).value_or(0);
}

// The element of each generator row, in the order of the rows.
std::vector<std::pair<int, int>> GeneratorElements(const Equivalent& e) {
    // A passive equivalent gives an empty list, so SummaryOf writes no generator rows and
    // ApplySummary leaves the stored generators untouched.
    std::vector<std::pair<int, int>> out;
    if (e.Passive)
        return out;
    for (int i = 1; i <= e.N; ++i) {
        if (!e.Thevenin) {
            out.push_back({i, i});
            continue;
        }
        for (int j = i; j <= e.N; ++j)
            out.push_back({i, j});
    }
    return out;
}

std::vector<std::pair<int, int>> PairElements(const Equivalent& e) {
    // Upper triangle row by row, without the earth: N = 2 gives (1,1), (1,2), (2,2).
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= e.N; ++i)
        for (int j = i; j <= e.N; ++j)
            out.push_back({i, j});
    return out;
}

// Normalises cells [from, to) of every row; false when any failed.
bool NormaliseCells(Table& t, size_t from, size_t to, char sep) {
    // A failure doesn't stop the loop: the bad cell keeps its text for the user to correct, and
    // the remaining cells are still normalised.
    bool ok = true;
    for (auto& row : t)
        for (size_t c = from; c < to && c < row.size(); ++c) {
            const std::string v = NormaliseReal(row[c], sep);
            if (v.empty())
                ok = false;
            else
                row[c] = v;
        }
    return ok;
}

} // namespace

std::string NormaliseReal(const std::string& text, char sep) {
    const std::optional<double> v = ReadEngFloat(text, sep);
    // Empty can stand for failure because a number's text is never empty.
    return v ? base::FloatToStr(*v, sep) : std::string();
}

std::string NormaliseInt(const std::string& text, char sep) {
    const std::optional<int> v = ReadEngInt(text, sep);
    return v ? std::to_string(*v) : std::string();
}

SummaryTables SummaryOf(const Equivalent& e, char sep) {
    SummaryTables t;
    t.GeneratorsShown = !e.Passive;
    for (const auto& [i, j] : GeneratorElements(e))
        t.Generators.push_back({std::to_string(i), std::to_string(j),
                                std::to_string(e.GenType(i, j)), CellText(e.GenP1(i, j), sep),
                                CellText(e.GenP2(i, j), sep), CellText(e.GenP3(i, j), sep),
                                CellText(e.GenP4(i, j), sep), CellText(e.GenP5(i, j), sep)});
    for (const auto& [i, j] : PairElements(e))
        t.Impedances.push_back({std::to_string(i), std::to_string(j), CellText(e.ImpR(i, j), sep),
                                CellText(e.ImpL(i, j), sep), CellText(e.ImpC(i, j), sep)});
    // The element lists stop at N, so the earth at (N + 1, N + 1) gets its own row, which must
    // stay last for ApplySummary to find it.
    const int n = e.N + 1;
    t.Impedances.push_back({"Jord", "", CellText(e.ImpR(n, n), sep), CellText(e.ImpL(n, n), sep),
                            CellText(e.ImpC(n, n), sep)});
    return t;
}

int CheckSummary(SummaryTables& t, char sep) {
    if (t.GeneratorsShown) {
        bool typeFault = false;
        for (auto& row : t.Generators) {
            const std::string v = NormaliseInt(row[2], sep);
            if (v.empty())
                typeFault = true;
            else
                row[2] = v;
        }
        // Runs even after a type fault, so all readable generator cells are normalised before the
        // first return. The type fault is still reported ahead of a bad number.
        const bool numbersOk = NormaliseCells(t.Generators, 3, 8, sep);
        if (typeFault)
            return kInvalidType;
        if (!numbersOk)
            return kInvalidGenerator;
        for (const auto& row : t.Generators) {
            // The cell now holds the output of std::to_string, so std::stoi can't fail on it.
            const int type = std::stoi(row[2]);
            if (type < 0 || type > 4)
                return kTypeRange;
        }
    }
    // Reached only when the generators are hidden or have passed. Starting at column 2 skips the
    // index cells, one of which is blank in the earth row.
    if (!NormaliseCells(t.Impedances, 2, 5, sep))
        return kInvalidImpedance;
    // Only C is tested for its sign, since a negative R or L means infinite.
    for (const auto& row : t.Impedances)
        if (ReadReal(row[4], sep) < 0)
            return kNegativeCapacitance;
    return 0;
}

void ApplySummary(const SummaryTables& t, Equivalent& e, char sep) {
    // The list is rebuilt from the equivalent; the row and column texts in the first two cells are
    // not read back.
    const auto gens = GeneratorElements(e);
    for (size_t r = 0; r < gens.size() && r < t.Generators.size(); ++r) {
        const auto [i, j] = gens[r];
        const auto& row = t.Generators[r];
        e.GenType(i, j) = ReadEngInt(row[2], sep).value_or(0);
        e.GenP1(i, j) = ReadReal(row[3], sep);
        e.GenP2(i, j) = ReadReal(row[4], sep);
        e.GenP3(i, j) = ReadReal(row[5], sep);
        e.GenP4(i, j) = ReadReal(row[6], sep);
        e.GenP5(i, j) = ReadReal(row[7], sep);
    }
    const auto pairs = PairElements(e);
    // The double bound lets a short table update only the elements it has rows for.
    for (size_t r = 0; r < pairs.size() && r < t.Impedances.size(); ++r) {
        const auto [i, j] = pairs[r];
        const auto& row = t.Impedances[r];
        e.ImpR(i, j) = InfiniteIfNegative(ReadReal(row[2], sep));
        e.ImpL(i, j) = InfiniteIfNegative(ReadReal(row[3], sep));
        e.ImpC(i, j) = ReadReal(row[4], sep);
    }
    // Only a table with exactly one row more than the pairs has an earth row: N = 2 has 3 pairs
    // and so needs 4 rows. With another count the earth keeps its values.
    if (t.Impedances.size() == pairs.size() + 1) {
        const int n = e.N + 1;
        const auto& row = t.Impedances.back();
        e.ImpR(n, n) = ReadReal(row[2], sep);
        e.ImpL(n, n) = ReadReal(row[3], sep);
        e.ImpC(n, n) = ReadReal(row[4], sep);
    }
}

} // namespace excitation
