/*
 * Keeps a run's results as named quantities, writes them as text, reads that text back and
 * compares two such sets. The Add functions flatten matrices column by column, and every later
 * index relies on that order. SnapshotText and ReadSnapshotText share one line format and must
 * change together. CompareSnapshots pairs quantities by name, checks kind and size, and then
 * judges numbers field by field, where a column layout may join two columns into one complex
 * value. The layouts for the solver's result blocks stand at the end and are found by the
 * quantity's name.
 */
#include "tests/regression/Snapshot.h"

#include "platform/base/Fields.h"
#include "platform/base/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace regression {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same double, so a
// snapshot loses no digits. It adds no terminating zero, hence the string built from two pointers.
std::string Number(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Three digits are enough for an error.
std::string Short(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 2);
    return std::string(buf, r.ptr);
}

bool ParseNumber(std::string_view s, double& v) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v);
    // The whole field must be used up: "12x" stops at the x and is refused, as is an empty field.
    return r.ec == std::errc() && r.ptr == end;
}

const char* KindName(QuantityKind k) {
    switch (k) {
    case QuantityKind::Real:
        return "real";
    case QuantityKind::Complex:
        return "complex";
    case QuantityKind::Text:
        return "text";
    }
    return "?";
}

// Position (1-based, as the result files' users count) of element k.
std::string Position(const Quantity& q, size_t k) {
    if (q.kind == QuantityKind::Text)
        return "row " + std::to_string(k + 1);
    // Elements are stored by column: with 3 rows, k = 4 is row 4 % 3 = 1 and column 4 / 3 = 1,
    // shown as (2,2). The test for zero rows avoids a division by zero.
    const long r = q.rows > 0 ? long(k) % q.rows : 0, c = q.rows > 0 ? long(k) / q.rows : 0;
    return "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ")";
}

std::string Value(const Quantity& q, std::complex<double> v) {
    // Number writes the minus sign itself, so only the plus has to be added: 1-2i, 1+2i.
    return q.kind == QuantityKind::Complex
               ? Number(v.real()) + (v.imag() < 0 ? "" : "+") + Number(v.imag()) + "i"
               : Number(v.real());
}

// NaN never equals NaN, so matching non-finite results need this test of their own. Each part must
// agree separately: inf does not match -inf, while a NaN beside an equal finite part does match.
bool BothNonFinite(std::complex<double> a, std::complex<double> b) {
    auto same = [](double x, double y) {
        return (std::isnan(x) && std::isnan(y)) || (std::isinf(x) && x == y);
    };
    return !std::isfinite(std::abs(a)) && (same(a.real(), b.real()) || a.real() == b.real()) &&
           (same(a.imag(), b.imag()) || a.imag() == b.imag());
}

// The number of neighbouring columns a field takes up, starting at its column.
int Width(const Field& f) {
    return f.use == FieldUse::ReIm || f.use == FieldUse::MagDegrees ? 2 : 1;
}

// The layout of a quantity; without one every element is a plain field of
// one group (a complex matrix's elements are complex numbers already).
std::vector<Field> FieldsOf(const Quantity& q, const ColumnLayouts& layouts) {
    const size_t open = q.name.find('[');
    // Only digits may stand between the brackets and the bracket must end the name, so
    // "farfield[2]" gets a layout but "farfield[2].marker" does not.
    const bool indexed = open != std::string::npos && q.name.back() == ']' &&
                         q.name.find_first_not_of("0123456789", open + 1) == q.name.size() - 1;
    const std::string base = q.name.substr(0, open);
    if (q.kind == QuantityKind::Real && indexed)
        for (const auto& [name, make] : layouts)
            if (name == base)
                return make(q.cols);
    // With everything in group 0, the largest element of the whole matrix sets the scale for
    // judging small ones.
    std::vector<Field> plain;
    for (long c = 0; c < q.cols; ++c)
        plain.push_back({FieldUse::Plain, int(c), 0});
    return plain;
}

// Every column in exactly one field.
bool Covers(const std::vector<Field>& fields, long cols) {
    std::vector<int> uses(size_t(std::max(cols, 0L)), 0);
    for (const Field& f : fields)
        for (int k = 0; k < Width(f); ++k) {
            // Checked before counting, as the column indexes the vector. At has no bounds check
            // and relies on this too.
            if (f.column + k < 0 || f.column + k >= cols)
                return false;
            ++uses[size_t(f.column + k)];
        }
    // A count of 0 would leave a column uncompared without notice, and 2 would judge it twice.
    return std::all_of(uses.begin(), uses.end(), [](int n) { return n == 1; });
}

std::complex<double> At(const std::vector<std::complex<double>>& v, long rows, long r, long c) {
    return v[size_t(c * rows + r)];
}

// What the field's numbers in row r stand for.
std::complex<double> FieldValue(const std::vector<std::complex<double>>& v, long rows,
                                const Field& f, long r) {
    const std::complex<double> a = At(v, rows, r, f.column);
    switch (f.use) {
    case FieldUse::Plain:
        return a;
    case FieldUse::ReIm:
        return {a.real(), At(v, rows, r, f.column + 1).real()};
    case FieldUse::MagDegrees: {
        // Comparing the complex number instead of the angle makes -180 and 180 degrees agree, and
        // lets the phase of a vanishing magnitude count for little. Magnitude 2 at 90 degrees
        // becomes about 0+2i.
        const double phase = At(v, rows, r, f.column + 1).real() * (std::numbers::pi / 180);
        return {a.real() * std::cos(phase), a.real() * std::sin(phase)};
    }
    case FieldUse::PowerDb:
        // Back from decibels to a power ratio: 10 dB gives 10 and -300 dB gives 1e-30, so deep
        // minima count as nearly zero instead of as large negative numbers.
        return std::pow(10.0, a.real() / 10);
    }
    return a;
}

// Compares the stored numbers, not the value they stand for. This is the one way for NaN or
// infinity to pass, since the tolerance test refuses a non-finite error.
bool SameNumbers(const std::vector<std::complex<double>>& x,
                 const std::vector<std::complex<double>>& y, long rows, const Field& f, long r) {
    for (int k = 0; k < Width(f); ++k) {
        const std::complex<double> a = At(x, rows, r, f.column + k),
                                   b = At(y, rows, r, f.column + k);
        if (a != b && !BothNonFinite(a, b))
            return false;
    }
    return true;
}

std::string FieldPosition(const Quantity& q, const Field& f, long r) {
    // The inverse of Position's division: column times rows plus row gives the element's index.
    std::string out = Position(q, size_t(f.column * q.rows + r));
    if (Width(f) == 2)
        out += "+" + Position(q, size_t((f.column + 1) * q.rows + r));
    return out;
}

// Prints the numbers as stored, such as magnitude and degrees, so they can be found in the result
// file. The values come separately from q because the caller prints the results with the expected
// quantity's shape.
std::string FieldNumbers(const Quantity& q, const std::vector<std::complex<double>>& v,
                         const Field& f, long r) {
    std::string out = Value(q, At(v, q.rows, r, f.column));
    if (Width(f) == 2)
        out += " " + Value(q, At(v, q.rows, r, f.column + 1));
    return out;
}

} // namespace

void Snapshot::AddReal(const std::string& name, const Eigen::MatrixXd& m) {
    Quantity q{name, QuantityKind::Real, long(m.rows()), long(m.cols()), {}, {}};
    // Eigen stores these matrices by column, the order At and Position assume.
    q.values.assign(m.data(), m.data() + m.size());
    quantities.push_back(std::move(q));
}

void Snapshot::AddComplex(const std::string& name, const Eigen::MatrixXcd& m) {
    Quantity q{name, QuantityKind::Complex, long(m.rows()), long(m.cols()), {}, {}};
    q.values.assign(m.data(), m.data() + m.size());
    quantities.push_back(std::move(q));
}

void Snapshot::AddText(const std::string& name, std::vector<std::string> rows) {
    // A braced list is evaluated from left to right, so the size is read before the rows are moved
    // away.
    Quantity q{name, QuantityKind::Text, long(rows.size()), 1, {}, std::move(rows)};
    quantities.push_back(std::move(q));
}

void Snapshot::AddMat(const matrix::MatVariables& vars) {
    for (const auto& [name, v] : vars)
        AddMat(name, v);
}

// Cells and structs are taken apart by recursion until plain values remain, with 1-based indexes
// in the names: field x of a struct in the second cell of A becomes "A{2}(1).x". An empty cell or
// struct array leaves no quantity.
void Snapshot::AddMat(const std::string& name, const matrix::MatValue& v) {
    using matrix::MatKind;
    switch (v.Kind()) {
    case MatKind::Double:
    case MatKind::Logical:
        AddReal(name, v.Real());
        break;
    case MatKind::Complex:
        AddComplex(name, v.ComplexValues());
        break;
    case MatKind::Char:
        AddText(name, v.IsEmpty() ? std::vector<std::string>{} : v.TextRows());
        break;
    case MatKind::Cell:
        for (size_t k = 0; k < v.Items().size(); ++k)
            AddMat(name + "{" + std::to_string(k + 1) + "}", v.Items()[k]);
        break;
    case MatKind::Struct:
        for (long e = 0; e < long(v.Numel()); ++e)
            for (const std::string& f : v.FieldNames())
                AddMat(name + "(" + std::to_string(e + 1) + ")." + f, v.Field(f, e));
        break;
    }
}

std::string SnapshotText(const Snapshot& s, const std::string& title) {
    std::string out = "# " + title + "\n";
    for (const Quantity& q : s.quantities) {
        // The reader expects exactly four fields here, so a name must not contain a space.
        out += q.name + " " + std::to_string(q.rows) + " " + std::to_string(q.cols) + " " +
               KindName(q.kind) + "\n";
        if (q.kind == QuantityKind::Text) {
            // The bar keeps an empty row visible as a line of data.
            for (const std::string& row : q.text)
                out += "|" + row + "\n";
            continue;
        }
        for (std::complex<double> v : q.values)
            out += q.kind == QuantityKind::Complex
                       ? Number(v.real()) + " " + Number(v.imag()) + "\n"
                       : Number(v.real()) + "\n";
    }
    return out;
}

// On failure out stays as it was and error names the line; out is replaced only once the whole
// text has been read.
bool ReadSnapshotText(std::string_view text, Snapshot& out, std::string& error) {
    const std::vector<std::string> lines = base::SplitLines(text);
    Snapshot s;
    size_t i = 0;
    // Captures i by reference, so the message gives the line reached at the time of the call,
    // counted from 1.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(i + 1) + ": " + why;
        return false;
    };
    while (i < lines.size()) {
        const std::string_view line = lines[i];
        // Blank lines and comments are skipped only between quantities. Inside a block each line
        // counts as data, so a comment there is an error.
        if (line.empty() || line[0] == '#') {
            ++i;
            continue;
        }
        const auto w = base::SplitFields(line);
        double rows = 0, cols = 0;
        if (w.size() != 4 || !ParseNumber(w[1], rows) || !ParseNumber(w[2], cols) || rows < 0 ||
            cols < 0)
            return fail("expected \"name rows cols kind\"");
        Quantity q;
        q.name = std::string(w[0]);
        q.rows = long(rows), q.cols = long(cols);
        if (w[3] == "real")
            q.kind = QuantityKind::Real;
        else if (w[3] == "complex")
            q.kind = QuantityKind::Complex;
        else if (w[3] == "text")
            q.kind = QuantityKind::Text;
        else
            return fail("unknown kind \"" + std::string(w[3]) + "\"");
        ++i;
        const size_t count = q.kind == QuantityKind::Text ? size_t(q.rows) : size_t(rows * cols);
        // Checked up front so that the loop below cannot run past the last line. i is at most
        // lines.size() here, so the subtraction cannot wrap.
        if (count > lines.size() - i)
            return fail(q.name + " ends early");
        for (size_t k = 0; k < count; ++k, ++i) {
            if (q.kind == QuantityKind::Text) {
                if (lines[i].empty() || lines[i][0] != '|')
                    return fail("a text row starts with \"|\"");
                q.text.emplace_back(lines[i].substr(1));
                continue;
            }
            const auto n = base::SplitFields(lines[i]);
            double re = 0, im = 0;
            const size_t want = q.kind == QuantityKind::Complex ? 2 : 1;
            // The field count is tested first, which makes reading n[0] and n[1] valid.
            if (n.size() != want || !ParseNumber(n[0], re) || (want == 2 && !ParseNumber(n[1], im)))
                return fail("not " + std::to_string(want) + " number(s)");
            q.values.emplace_back(re, im);
        }
        s.quantities.push_back(std::move(q));
    }
    out = std::move(s);
    return true;
}

// Returns an empty string when the sets agree, otherwise one line per difference, at most limit of
// them and then a count of the rest.
std::string CompareSnapshots(const std::string& deck, const Snapshot& expected, const Snapshot& got,
                             const ColumnLayouts& layouts, int limit) {
    std::vector<std::string> lines;
    std::map<std::string, const Quantity*> byName;
    // Names should be unique within a snapshot: of two equal ones the later replaces the earlier
    // here.
    for (const Quantity& q : got.quantities)
        byName[q.name] = &q;
    for (const Quantity& e : expected.quantities) {
        const auto it = byName.find(e.name);
        if (it == byName.end()) {
            lines.push_back(deck + ": " + e.name + " is missing from the results");
            continue;
        }
        const Quantity& g = *it->second;
        // Removed as soon as it is found, even if its size turns out wrong, so that what remains
        // at the end is exactly what was not expected.
        byName.erase(it);
        // The loops below index both quantities with the expected sizes, so unequal shapes must
        // not get past this point.
        if (g.kind != e.kind || g.rows != e.rows || g.cols != e.cols) {
            lines.push_back(deck + ": " + e.name + " expected " + std::to_string(e.rows) + "x" +
                            std::to_string(e.cols) + " " + KindName(e.kind) + ", got " +
                            std::to_string(g.rows) + "x" + std::to_string(g.cols) + " " +
                            KindName(g.kind));
            continue;
        }
        if (e.kind == QuantityKind::Text) {
            for (size_t k = 0; k < e.text.size(); ++k)
                if (e.text[k] != g.text[k])
                    lines.push_back(deck + ": " + e.name + " " + Position(e, k) + " expected \"" +
                                    e.text[k] + "\" got \"" + g.text[k] + "\"");
            continue;
        }
        const std::vector<Field> fields = FieldsOf(e, layouts);
        if (!Covers(fields, e.cols)) {
            lines.push_back(deck + ": " + e.name + " has " + std::to_string(e.cols) +
                            " columns, which its column layout does not fit");
            continue;
        }
        // The largest finite magnitude among the expected values of each group. The results do not
        // contribute, so a wrong huge result cannot loosen its own tolerance.
        std::map<int, double> scale; // by group
        for (const Field& f : fields)
            for (long r = 0; r < e.rows; ++r)
                if (const double m = std::abs(FieldValue(e.values, e.rows, f, r)); std::isfinite(m))
                    scale[f.group] = std::max(scale[f.group], m);
        for (long r = 0; r < e.rows; ++r)
            for (const Field& f : fields) {
                if (SameNumbers(e.values, g.values, e.rows, f, r))
                    continue;
                const std::complex<double> x = FieldValue(e.values, e.rows, f, r),
                                           y = FieldValue(g.values, e.rows, f, r);
                const double err = std::abs(y - x);
                // A value near zero is measured against its group instead of itself: in a group
                // that reaches 100, an expected 0 is judged against kZeroFraction * 100.
                const double ref = std::max(std::abs(x), kZeroFraction * scale[f.group]);
                // The finite test matters when infinity is expected and 5 arrives: error and
                // reference are both infinite, and the comparison alone would accept them.
                if (std::isfinite(err) && err <= kRelativeTolerance * ref)
                    continue;
                // If the reference is zero, the plain error is printed, as there is nothing to
                // divide by.
                lines.push_back(deck + ": " + e.name + " " + FieldPosition(e, f, r) + " expected " +
                                FieldNumbers(e, e.values, f, r) + " got " +
                                FieldNumbers(e, g.values, f, r) + " relative error " +
                                Short(ref > 0 ? err / ref : err));
            }
    }
    for (const auto& [name, q] : byName)
        lines.push_back(deck + ": " + name + " is in the results but not expected");
    std::string out;
    for (size_t k = 0; k < lines.size() && k < size_t(limit); ++k)
        out += lines[k] + "\n";
    // With a limit of 20, 25 differences print 20 lines and "... and 5 more differences".
    if (lines.size() > size_t(limit))
        out += "... and " + std::to_string(lines.size() - size_t(limit)) + " more differences\n";
    return out;
}

namespace {

// The coordinates share a group, so one near zero is judged by the extent of all three. Both forms
// of the current share another. The fields cover nine columns; Covers reports any other count.
ColumnLayout CurrentLayout(long) {
    // n wire | x y z | re im abs arg
    return {{FieldUse::Plain, 0, 0},     {FieldUse::Plain, 1, 0}, {FieldUse::Plain, 2, 1},
            {FieldUse::Plain, 3, 1},     {FieldUse::Plain, 4, 1}, {FieldUse::ReIm, 5, 2},
            {FieldUse::MagDegrees, 7, 2}};
}
// Both field components share a group, so a weak one is measured against the stronger. Gain and
// RCS each keep their own scale.
ColumnLayout FarFieldLayout(long) {
    // Theta Phi | EThetaAmp EThetaArg EPhiAmp EPhiArg | GaindB | RCSdB
    return {{FieldUse::Plain, 0, 0},      {FieldUse::Plain, 1, 0},   {FieldUse::MagDegrees, 2, 1},
            {FieldUse::MagDegrees, 4, 1}, {FieldUse::PowerDb, 6, 2}, {FieldUse::PowerDb, 7, 3}};
}
ColumnLayout NearFieldLayout(long) {
    // x y z | Ex Ey Ez | Hx Hy Hz, each re im
    ColumnLayout l = {{FieldUse::Plain, 0, 0}, {FieldUse::Plain, 1, 0}, {FieldUse::Plain, 2, 0}};
    // Pairs start at columns 3, 5 and 7 for E (group 1) and 9, 11 and 13 for H (group 2), as the
    // two differ in scale.
    for (int c = 3; c < 15; c += 2)
        l.push_back({FieldUse::ReIm, c, c < 9 ? 1 : 2});
    return l;
}
ColumnLayout SParameterLayout(long cols) {
    // freq | s11 s12 ..., each re im
    ColumnLayout l = {{FieldUse::Plain, 0, 0}};
    // Nine columns give pairs at 1, 3, 5 and 7. With an even count the last column stays without a
    // field, and Covers then refuses the layout.
    for (int c = 1; c + 1 < cols; c += 2)
        l.push_back({FieldUse::ReIm, c, 1});
    return l;
}
} // namespace

const ColumnLayouts& SolverResultLayouts() {
    // The names must equal the part before the bracket in the quantity names; a block whose name
    // is not listed is compared column by column as plain numbers.
    static const ColumnLayouts layouts = {{"current", CurrentLayout},
                                          {"farfield", FarFieldLayout},
                                          {"nearfield", NearFieldLayout},
                                          {"sparam", SParameterLayout}};
    return layouts;
}

} // namespace regression
