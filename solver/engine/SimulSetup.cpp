// The set-up operations of a run: wires from the wire grid, sources, loads
// and the plane wave, and the V(f)/Z(f) file interpolation.
#include "solver/engine/Simulation.h"

#include "platform/base/AsciiCase.h"
#include "solver/engine/Loads.h"
#include "solver/engine/Steps.h"
#include "solver/engine/Wire.h"

#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

// One grid of the input. Its numbers are read here only, with the mark they
// were typed with. Cells are checked before a run; what still fails to read
// counts as 0.
class Grid {
public:
    Grid(const CellTable& t, char mark) : t_(t), mark_(mark) {}

    std::size_t Rows() const { return t_.size(); }
    std::string_view Text(std::size_t row, std::size_t col) const {
        // A row or column outside the table reads as an empty cell, so short rows need no check by
        // the callers: Real and Integer then give 0 and Filled gives false.
        if (row >= t_.size() || col >= t_[row].size())
            return {};
        return base::TrimBlanks(t_[row][col]);
    }
    bool Filled(std::size_t row) const { return !Text(row, 0).empty(); }
    double Real(std::size_t row, std::size_t col) const {
        return CellNumber(Text(row, col), mark_).value_or(0);
    }
    // Whole numbers are parsed directly; other text goes through Real and loses its fraction, so
    // "2.7" gives 2. The 2e9 bound keeps the cast inside the range of int, and larger values count
    // as 0.
    int Integer(std::size_t row, std::size_t col) const {
        if (const auto i = base::ParseInt(TrimCell(Text(row, col))))
            return *i;
        const double v = Real(row, col);
        return std::abs(v) < 2e9 ? static_cast<int>(v) : 0;
    }

private:
    // Only a reference is kept, so the table must outlive the Grid.
    const CellTable& t_;
    char mark_;
};

const SimulationInput& InputOf(const TSimul& simul) {
    if (!simul.Input)
        throw base::Exception("No simulation input");
    return *simul.Input;
}

// The unknown of grid row `row` (data index) of a source or load table:
// wire w (column 0) at relative position p (column 1).
int SourceUnknown(const Grid& g, std::size_t row, const char* grid) {
    const EngineState& s = Engine();
    const int w = g.Integer(row, 0);
    if (w < 1 || w > static_cast<int>(s.WireList.size()))
        throw base::Exception("Row " + std::to_string(row + 1) + " of the " + grid +
                              " names wire " + std::to_string(w) + ", which does not exist");
    const Wire& wire = *s.WireList[w - 1];
    // With 5 basis functions, p = 0.5 gives trunc(4 * 0.5) = 2, the third unknown of the wire, and
    // p = 1 gives the last one. The clamp keeps the index on this wire, so the negative positions
    // of the impedance grid land on its first unknown.
    const double p = std::clamp(g.Real(row, 1), 0.0, 1.0);
    return wire.FirstUnknown + static_cast<int>(std::trunc((wire.BasisCount - 1) * p));
}

} // namespace

std::string_view TrimCell(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the ends of
    // non-ASCII text would be trimmed as if blank.
    const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    // For text that is all blanks, first is the end and last is the beginning, so the test also
    // keeps &*first from touching the end iterator.
    return first < last ? std::string_view(&*first, static_cast<std::size_t>(last - first))
                        : std::string_view();
}

// Accepts either decimal mark: with mark '.', "1,5" is read as 1.5. Only the first foreign mark is
// exchanged. The result is empty when the text is no number, and Grid::Real turns that into 0.
std::optional<double> CellNumber(std::string_view text, char mark) {
    std::string s(TrimCell(text));
    const char other = mark == '.' ? ',' : '.';
    if (const auto at = s.find(other); at != std::string::npos)
        s[at] = mark;
    return base::ParseDouble(s, mark);
}

std::string ResolveProjectFile(const std::string& name, const std::string& folder) {
    const std::filesystem::path p(name);
    if (name.empty() || p.is_absolute() || folder.empty())
        return name;
    return (std::filesystem::path(folder) / p).string();
}

// Calls SourceUnknown only for its exception; the indices are dropped. Execute does this before
// the result files are started, so a wrong wire number stops the run before the first frequency.
void CheckSourceRows(const SimulationInput& in) {
    const std::pair<Grid, const char*> grids[] = {
        {{in.VoltGrid, in.DecimalMark}, "voltage source grid"},
        {{in.CurrSourceGrid, in.DecimalMark}, "current source grid"},
        {{in.ImpGrid, in.DecimalMark}, "impedance grid"}};
    for (const auto& [grid, name] : grids)
        for (std::size_t r = 0; r < grid.Rows(); ++r)
            if (grid.Filled(r))
                SourceUnknown(grid, r, name);
}

int TSimul::BuildWires() {
    const SimulationInput& in = InputOf(*this);
    const Grid g(in.WireGrid, in.DecimalMark);
    const double u = in.GridUnit;
    std::vector<WireRow> rows;
    for (std::size_t r = 0; r < g.Rows(); ++r) {
        // A row counts as a wire when column 1 is filled, not column 0 as in the source and load
        // grids. A skipped row adds nothing to the list, so it does not take up a wire number.
        if (g.Text(r, 1).empty())
            continue;
        rows.push_back({g.Real(r, 1) / u, g.Real(r, 2) / u, g.Real(r, 3) / u, g.Real(r, 4) / u,
                        g.Real(r, 5) / u, g.Real(r, 6) / u, g.Real(r, 7) / u,
                        std::max(g.Integer(r, 8), 1)});
    }
    // The qualification is needed, because inside this member the plain name would find
    // TSimul::BuildWires itself.
    const int unknowns = engine::BuildWires(rows);
    auto& list = Engine().WireList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // SavedWires holds numbers counted from 1, while the list counts from 0.
        const int number = static_cast<int>(i) + 1;
        list[i]->SaveCurrent = in.SaveAll || std::find(in.SavedWires.begin(), in.SavedWires.end(),
                                                       number) != in.SavedWires.end();
    }
    return unknowns;
}

// voltRow counts from 1, blank rows included; the helper takes a data index from 0.
int TSimul::PortUnknown(int voltRow) const {
    const SimulationInput& in = InputOf(*this);
    return SourceUnknown({in.VoltGrid, in.DecimalMark}, static_cast<std::size_t>(voltRow - 1),
                         "voltage source grid");
}

// Clears the whole right-hand side first, so it has to run before the other excitations of the
// same frequency. If two rows meet on one unknown, the later row replaces the earlier. On false
// the vector is only partly filled and must not be solved.
bool TSimul::SetupVoltageSources(double f, std::string& error) {
    const SimulationInput& in = InputOf(*this);
    EngineState& s = Engine();
    const Grid g(in.VoltGrid, in.DecimalMark);
    s.ExcitationVector.setZero();
    for (std::size_t r = 0; r < g.Rows(); ++r) {
        if (!g.Filled(r))
            continue;
        // The typed value stands unless column 4 names a file, whose value at f then replaces it.
        Complex v(g.Real(r, 2), g.Real(r, 3));
        const std::string_view file = g.Text(r, 4);
        if (!file.empty()) {
            std::string why;
            const std::string path = ResolveProjectFile(std::string(file), in.ProjectFolder);
            if (!InterpolateFrequencyFile(path, f, v, why)) {
                error = "Error when reading voltage source file\n" + why;
                return false;
            }
        }
        s.ExcitationVector[SourceUnknown(g, r, "voltage source grid")] = v;
    }
    return true;
}

void TSimul::SetupPlaneWave() {
    const SimulationInput& in = InputOf(*this);
    constexpr double Degree = Pi / 180;
    engine::SetupPlaneWave(in.planetheta * Degree, in.planephi * Degree, in.planegamma * Degree);
}

// Changes ZMatrix as well as the right-hand side, so it needs a freshly filled matrix and must
// come before the factorisation. All rows are read first, so an exception for a wrong wire leaves
// both untouched.
void TSimul::SetupCurrentSources() {
    const SimulationInput& in = InputOf(*this);
    EngineState& s = Engine();
    const Grid g(in.CurrSourceGrid, in.DecimalMark);
    std::vector<std::pair<int, Complex>> sources;
    for (std::size_t r = 0; r < g.Rows(); ++r)
        if (g.Filled(r))
            sources.emplace_back(SourceUnknown(g, r, "current source grid"),
                                 Complex(g.Real(r, 2), g.Real(r, 3)));
    // The known current moves to the right-hand side; its row and column
    // then only say I_k = I.
    for (const auto& [k, current] : sources) {
        // This needs the column as it was filled, so it precedes the zeroing. With Z = [2 1; 1 3],
        // V = [5 0] and a current of 2 at the second unknown, the first entry becomes 5 - 1 * 2 =
        // 3 and the first row then gives 1.5.
        s.ExcitationVector -= s.ZMatrix.col(k) * current;
        s.ZMatrix.col(k).setZero();
        s.ZMatrix.row(k).setZero();
        s.ZMatrix(k, k) = 1.0;
    }
    // A pass of its own, because the subtractions above also change the entries of the source
    // unknowns.
    for (const auto& [k, current] : sources)
        s.ExcitationVector[k] = current;
}

// Rebuilds all three load arrays from zero. Without load files f is not used, and one call with f
// = 0 serves the whole run; with files it is called at each frequency.
bool TSimul::SetupImpedances(double f, std::string& error) {
    const SimulationInput& in = InputOf(*this);
    EngineState& s = Engine();
    std::fill(s.LoadR.begin(), s.LoadR.end(), 0.0);
    std::fill(s.LoadL.begin(), s.LoadL.end(), 0.0);
    std::fill(s.LoadC.begin(), s.LoadC.end(), 0.0);
    const bool fileForm = s.LoadsFromFiles != 0;
    const double omega = TwoPi * f;
    const Grid g(in.ImpGrid, in.DecimalMark);
    auto store = [&](int k, LoadEntry e, const Wire& w) {
        // As soon as one row names a file, typed loads are converted too, because the arrays hold
        // one form for the whole run and ComputePowerBudget picks its formula by the same flag.
        if (fileForm)
            e = LoadFileForm(e, omega, w.Length / w.BasisCount, w.Radius);
        s.LoadR[k] = e.R;
        s.LoadL[k] = e.L;
        s.LoadC[k] = e.C;
    };
    for (std::size_t r = 0; r < g.Rows(); ++r) {
        if (!g.Filled(r))
            continue;
        const int k = SourceUnknown(g, r, "impedance grid");
        // The index is valid because SourceUnknown has already thrown for a wire that does not
        // exist.
        const Wire& wire = *s.WireList[g.Integer(r, 0) - 1];
        const std::string_view file = g.Text(r, 5);
        if (!file.empty()) {
            Complex z;
            std::string why;
            if (!InterpolateFrequencyFile(ResolveProjectFile(std::string(file), in.ProjectFolder),
                                          f, z, why)) {
                error = "Error when reading impedance file\n" + why;
                return false;
            }
            s.LoadR[k] = z.real();
            s.LoadL[k] = z.imag();
            s.LoadC[k] = 0;
            continue;
        }
        const std::string rText = base::AsciiUpper(g.Text(r, 2));
        // INF, in upper or lower case, is stored as a resistance of -1.
        const double rValue = rText == "INF" ? -1.0 : g.Real(r, 2);
        if (g.Real(r, 1) >= 0) {
            store(k, {rValue, g.Real(r, 3), g.Real(r, 4)}, wire);
            continue;
        }
        // A negative position loads every unknown of the wire with the same resistance; columns 3
        // and 4 are not read here.
        for (int b = 0; b < wire.BasisCount; ++b)
            store(wire.FirstUnknown + b, {rValue, -1, 0}, wire);
    }
    return true;
}

namespace {

// Fields of a V(f)/Z(f) data line: split at blanks, tabs and ";", one
// leading and trailing "," or ";" dropped, the first "," read as ".".
bool DataLine(std::string_view line) {
    // Blanks are among the characters accepted below, so an empty line has to be turned away
    // first.
    if (base::TrimBlanks(line).empty())
        return false;
    return line.find_first_not_of("0123456789Ee+,-.\t ;") == std::string_view::npos;
}

// "1e6, 50,5; 3" gives 1e6, 50.5 and 3. A comma inside a field is a decimal mark, so it does not
// separate columns. A field that is no number is left out and those after it move up.
std::vector<double> DataFields(std::string_view line) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t end = line.find_first_of(" \t;", i);
        std::string field(line.substr(i, end == std::string_view::npos ? end : end - i));
        i = end == std::string_view::npos ? line.size() : end + 1;
        if (!field.empty() && field.front() == ',')
            field.erase(0, 1);
        if (!field.empty() && field.back() == ',')
            field.pop_back();
        if (const auto comma = field.find(','); comma != std::string::npos)
            field[comma] = '.';
        if (const auto v = base::ParseDouble(field))
            out.push_back(*v);
    }
    return out;
}

} // namespace

// Reads rows in file order up to the first frequency at or above f, so the rows have to be in
// ascending order. value is written only on success.
bool InterpolateFrequencyFile(const std::string& path, double f, Complex& value,
                              std::string& error) {
    std::string text, reason;
    if (!base::ReadFile(path, text, reason)) {
        error = "\"" + path + "\": " + reason;
        return false;
    }
    double prevF = 0, curF = 0;
    Complex prev, cur;
    bool havePrev = false, haveCur = false;
    for (std::string_view line : base::LineViews(text)) {
        if (!DataLine(line))
            continue;
        const std::vector<double> v = DataFields(line);
        if (v.empty())
            continue;
        if (haveCur) {
            prevF = curF;
            prev = cur;
            havePrev = true;
        }
        curF = v[0];
        // A row with fewer than three numbers keeps the missing parts of the row before it; for
        // the first row they are 0.
        cur = Complex(v.size() > 1 ? v[1] : cur.real(), v.size() > 2 ? v[2] : cur.imag());
        haveCur = true;
        if (curF >= f)
            break;
    }
    if (haveCur && curF == f) {
        value = cur;
        return true;
    }
    // Only between two rows that enclose f: never beyond the first or last.
    if (!haveCur || !havePrev || !(prevF < f && f < curF)) {
        error = "\"" + path + "\" holds no value at " + base::FormatG(f, 6) + " Hz";
        return false;
    }
    // The strict test above makes the divisor positive and t lie between 0 and 1. Rows of 50 at 1
    // MHz and 70 at 3 MHz give t = 0.25 and 55 at 1.5 MHz.
    const double t = (f - prevF) / (curF - prevF);
    value = prev + t * (cur - prev);
    return true;
}

} // namespace engine
