/*
 * Cable files are read here from text into one record that keeps both the source lines and what
 * was understood of them. ReadCableDataText and ReadCableData only split the input; ReadRecord
 * then finds the keywords and passes the lines to the geometry, matrix and topology readers. Bad
 * content does not stop the reading: it becomes an error text, an empty result or NaN cells, and a
 * bad geometry number throws only when Real asks for it. FindCut works afterwards on the finished
 * record and tells whether the file breaks off too early. Lines are indexed from 0, topology rows
 * and shields from 1.
 */
#include "cable/CableData.h"

#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cable {

namespace {

// Blanks may stand before a carriage return as well as after it, so each one removed is followed
// by a new trim: "Topologi \r" becomes "Topologi".
std::string_view Trimmed(std::string_view line) {
    std::string_view t = base::TrimBlanks(line);
    while (!t.empty() && t.back() == '\r')
        t = base::TrimBlanks(t.substr(0, t.size() - 1));
    return t;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next blank-separated field of `line` from `pos`; `pos` moves past it.
std::string_view NextField(std::string_view line, size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    // Empty when the line holds no more fields; `pos` is then at the end, and further calls give
    // empty again.
    return line.substr(start, pos - start);
}

// Found is set because a refusal is given only once the keyword has been seen: a bad topology must
// differ from a file without one.
TopologyRead Refused(std::string why) {
    TopologyRead read;
    read.Found = true;
    read.Error = std::move(why);
    return read;
}

// Pairs closing and opening rows from the bottom up; false when a row has no
// partner.
bool PairShields(CableTopology& t) {
    // Holds shield numbers from 1, not pointers, because Shields may move as it grows.
    std::vector<int> stack;
    // Shields are numbered by their closing rows from the bottom. With rows 1 and 2 opening and
    // rows 3 and 4 closing, row 4 starts shield 1 and row 3 shield 2; row 2 then opens the latest,
    // shield 2, and row 1 shield 1. The outer shield thus comes before those it holds.
    for (int r = t.RowCount(); r >= 1; --r) {
        const int type = t.Row(r).Type;
        if (type == ShieldClosing) {
            t.Shields.push_back({0, r});
            stack.push_back(int(t.Shields.size()));
        } else if (type == ShieldOpening) {
            if (stack.empty())
                return false;
            t.Shields[size_t(stack.back() - 1)].Opening = r;
            stack.pop_back();
        }
    }
    // Anything left is a closing row whose opening is still 0.
    return stack.empty();
}

// The count, the rows and the columns after line `from`, read across lines;
// `next` moves past them. Stops at the first field that is no whole number.
std::vector<int> TopologyHead(const std::vector<std::string>& lines, size_t& next,
                              std::string& bad) {
    std::vector<int> head;
    // The lines "3 5" and "5" give 3, 5, 5, and `next` ends after the second. Whatever follows the
    // third number on its line is ignored, and the rows start on the next line.
    for (; next < lines.size() && head.size() < 3; ++next) {
        size_t pos = 0;
        const std::string_view line = lines[next];
        for (std::string_view f = NextField(line, pos); !f.empty() && head.size() < 3;
             f = NextField(line, pos)) {
            const std::optional<int> v = base::ParseInt(f);
            if (!v) {
                // Returns with the numbers before the bad field, and `next` still on its line. The
                // caller tells a bad field from missing ones by whether `bad` is empty.
                bad = std::string(f);
                return head;
            }
            head.push_back(*v);
        }
    }
    return head;
}

// Expects a trimmed line: the numbers first, then the name, which may hold blanks because it is
// simply the rest of the line.
std::optional<TopologyRow> ReadTopologyRow(std::string_view line) {
    TopologyRow row;
    size_t pos = 0;
    for (double& value : row.Values) {
        const std::optional<double> v = base::ParseDouble(NextField(line, pos));
        // Types and conductor numbers become ints: keep them well inside.
        if (!v || std::fabs(*v) > 1e9)
            return std::nullopt;
        value = *v;
    }
    row.Type = int(row.Values[0]);
    row.Conductor = int(row.Values[2]);
    row.Name = std::string(Trimmed(line.substr(pos)));
    return row;
}

TopologyRead ReadTopologyAfter(const std::vector<std::string>& lines, size_t next,
                               const std::vector<int>& head) {
    CableTopology t;
    t.Count = head[0];
    const int rows = head[1];
    t.Columns = head[2];
    if (t.Columns < 5)
        return Refused("the topology has " + std::to_string(t.Columns) +
                       " columns; five are needed");
    // Checked before the count sizes anything. The negative test comes first, as the cast would
    // make a negative count huge, and `next` is at most lines.size(), so the subtraction cannot
    // wrap.
    if (rows < 0 || rows > kMaxTopologyRows || size_t(rows) > lines.size() - next)
        return Refused("the topology names " + std::to_string(rows) + " rows but holds " +
                       std::to_string(lines.size() - next));
    t.Rows.reserve(size_t(rows));
    // Rows must follow each other directly: a blank line here is not passed over but refused as a
    // row without numbers.
    for (int r = 1; r <= rows; ++r, ++next) {
        std::optional<TopologyRow> row = ReadTopologyRow(Trimmed(lines[next]));
        if (!row)
            return Refused("topology row " + std::to_string(r) + " has no five numbers");
        t.Rows.push_back(std::move(*row));
    }
    if (!PairShields(t))
        return Refused("a shield of the topology lacks its opening or closing row");
    // Both rows of a shield get the opening row's conductor number, whatever the closing row said;
    // its Values still hold the number read. This needs the pairs, so it comes after PairShields.
    for (const ShieldRows& s : t.Shields)
        t.Rows[size_t(s.Closing - 1)].Conductor = t.Row(s.Opening).Conductor;
    // Count is not set here: ReadTopology fills it in for good and refused topologies alike.
    TopologyRead read;
    read.Found = true;
    read.Topology = std::move(t);
    return read;
}

// ---- Matrix kinds ----

struct KindText {
    MatrixKind kind;
    std::string_view word;
    std::string_view note;
};

// Serves both directions, from kind to texts and from word to kind. The notes start with "*", so
// IsDataLine passes over them.
constexpr KindText kKinds[] = {
    {MatrixKind::Le, "Le", "*Induktansmatris, Epsilon"},
    {MatrixKind::Ce, "Ce", "*Kapacitansmatris, Epsilon"},
    {MatrixKind::LC, "LC", "*Induktans- och kapacitansmatris"},
    {MatrixKind::CC, "CC", "*Två kapacitansmatriser, fri rymd följd av generell"},
};

const KindText& TextsOf(MatrixKind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind)
            return k;
    return kKinds[0];
}

// Fields separated by blanks, tabs or ";", as the column-file checks split them.
constexpr base::FieldRules kMatrixSizeFields{base::FieldRules::Separators::BlanksAndTabs};

// Fields that are no numbers are skipped, not stopped at, and either decimal mark is taken: "1,5;2
// x" counts as 2.
int CountNumericFields(std::string_view line) {
    std::string fields(line);
    std::replace(fields.begin(), fields.end(), ';', ' ');
    int count = 0;
    for (std::string_view field : base::SplitFields(fields, kMatrixSizeFields))
        count += ParseEitherMark(field).has_value();
    return count;
}

// Row by row, as far as the numbers go; cells after the first token that is
// no number stay NaN.
void ReadNumbers(const std::vector<std::string_view>& tokens, size_t& next, Eigen::MatrixXd& m) {
    for (Eigen::Index r = 0; r < m.rows(); ++r)
        for (Eigen::Index c = 0; c < m.cols(); ++c) {
            if (next >= tokens.size())
                return;
            const std::optional<double> v = base::ParseDouble(tokens[next]);
            if (!v) {
                // Moves to the end so that a second matrix read with the same `next` finds nothing
                // and stays NaN too, instead of starting in the middle of the first.
                next = tokens.size();
                return;
            }
            m(r, c) = *v;
            ++next;
        }
}

// ---- Geometry ----

GeometryValue ValueOf(std::string_view line, int k) {
    GeometryValue v;
    v.Text = base::Field(line, k, kGeometryFields);
    v.Value = base::ParseDouble(v.Text);
    return v;
}

// The rest of the line after its first `fields` fields, trimmed.
std::string NameAfter(std::string_view line, int fields) {
    size_t pos = 0;
    // A line with fewer fields leaves `pos` at its end, and the name is then empty.
    for (int i = 0; i < fields; ++i)
        NextField(line, pos);
    return std::string(Trimmed(line.substr(pos)));
}

FlatConductor ReadFlat(std::string_view line) {
    FlatConductor f;
    // The order here is the order of the columns in the file.
    GeometryValue* named[] = {&f.x, &f.y, &f.wh, &f.t, &f.my, &f.sigma, &f.grupp};
    for (int k = 1; k <= 7; ++k)
        *named[k - 1] = ValueOf(line, k);
    f.namn = NameAfter(line, 7);
    return f;
}

ShieldConductor ReadShield(std::string_view line) {
    ShieldConductor s;
    GeometryValue* named[] = {&s.x,         &s.y,       &s.ri, &s.t,     &s.ti, &s.epsfyllre,
                              &s.epsfyllim, &s.epsisol, &s.my, &s.sigma, &s.typ};
    for (int k = 1; k <= 11; ++k)
        *named[k - 1] = ValueOf(line, k);
    int fields = 11;
    // A typ that is no number has no value and compares unequal, so the line is read without braid
    // fields.
    if (s.typ.Value == 2.0) {
        GeometryValue* braid[] = {&s.diam, &s.vinkel, &s.antcar, &s.anttrad};
        for (int k = 12; k <= 15; ++k)
            *braid[k - 12] = ValueOf(line, k);
        // The four braid fields stand before the name, which therefore starts after field 15 and
        // not after field 11.
        fields = 15;
    }
    s.namn = NameAfter(line, fields);
    return s;
}

RoundConductor ReadRound(std::string_view line) {
    RoundConductor c;
    GeometryValue* named[] = {&c.x, &c.y, &c.r, &c.t, &c.eps, &c.my, &c.sigma};
    for (int k = 1; k <= 7; ++k)
        *named[k - 1] = ValueOf(line, k);
    c.namn = NameAfter(line, 7);
    return c;
}

// A row count: a whole number from 0 below kMaxGeometryRows.
std::optional<int> RowCount(std::string_view field) {
    const std::optional<double> v = ParseEitherMark(field);
    // "2", "2.0" and "2,0" all give 2, while "2.5" is refused. The comparison with floor also
    // refuses NaN, which passes both range tests.
    if (!v || *v < 0 || *v >= kMaxGeometryRows || *v != std::floor(*v))
        return std::nullopt;
    return int(*v);
}

// Blank lines and note lines between the rows of a block are passed over.
bool IsDataLine(std::string_view line) {
    // Trimmed first, so a line of blanks is empty and a "*" after leading blanks still marks a
    // note.
    const std::string_view t = Trimmed(line);
    return !t.empty() && t.front() != '*';
}

// The rows of the block whose keyword is line `keyword`; `next` ends past them.
CableGeometry ReadGeometry(const std::vector<std::string>& lines, size_t keyword, size_t& next) {
    // When a line is missing or a count is bad, g is returned with its Error and with all that was
    // read before it, so a block can be partly filled.
    CableGeometry g;
    next = keyword + 1;
    // Gives the next data line and moves `next` past it, or sets the error and gives null when the
    // lines run out. Each caller must return on null.
    const auto take = [&](const char* what) -> const std::string* {
        while (next < lines.size() && !IsDataLine(lines[next]))
            ++next;
        if (next < lines.size())
            return &lines[next++];
        g.Error = "List index out of bounds (" + std::to_string(next) + "): the " + what +
                  " line is missing";
        return nullptr;
    };
    const std::string* ground = take("ground");
    if (!ground)
        return g;
    g.Ground = {ValueOf(*ground, 1), ValueOf(*ground, 2), ValueOf(*ground, 3), ValueOf(*ground, 4)};
    // Four counts, read on across lines as a stream of numbers would be.
    int n[4] = {};
    for (int read = 0; read < 4;) {
        const std::string* line = take("count");
        if (!line)
            return g;
        for (std::string_view f : base::SplitFields(*line, kGeometryFields)) {
            const std::optional<int> c = RowCount(f);
            if (!c) {
                g.Error = "'" + std::string(f) + "' is not a valid row count";
                return g;
            }
            // Counts may share a line or be spread over several; fields after the fourth are
            // dropped with the rest of their line.
            n[read++] = *c;
            if (read == 4)
                break;
        }
    }
    g.Horizontals = n[0], g.Verticals = n[1], g.ShieldCount = n[2], g.Rounds = n[3];
    // Set before the rows are read: the counts are then valid even if the block ends early and the
    // lists are shorter than they say.
    g.CountsRead = true;
    // Horizontal and vertical conductors have the same row format and are told apart by position
    // alone: with counts 2 and 3, rows 0 and 1 are horizontal and rows 2 to 4 vertical.
    for (int i = 0; i < n[0] + n[1]; ++i) {
        const std::string* line = take("flat conductor");
        if (!line)
            return g;
        (i < n[0] ? g.Horizontal : g.Vertical).push_back(ReadFlat(*line));
    }
    for (int i = 0; i < n[2]; ++i) {
        const std::string* line = take("shield");
        if (!line)
            return g;
        g.Shields.push_back(ReadShield(*line));
        ShieldConductor& s = g.Shields.back();
        if (s.HasFile()) {
            const std::string* file = take("transfer-impedance file");
            if (!file)
                return g;
            // `take` has already moved on, so the name's own line is one back. IsFileNameLine
            // looks for this index.
            s.FileLine = next - 1;
            s.ztfil = std::string(Trimmed(*file));
        }
    }
    for (int i = 0; i < n[3]; ++i) {
        const std::string* line = take("round conductor");
        if (!line)
            return g;
        g.Round.push_back(ReadRound(*line));
    }
    return g;
}

} // namespace

// A comma is read as a decimal mark, never as a thousands separator: "1,5" is 1.5 and "1,000" is
// 1.
std::optional<double> ParseEitherMark(std::string_view text) {
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return base::ParseDouble(copy);
}

// Bad numbers surface here, on use, so a record with a broken field can still be read and copied.
double GeometryValue::Real() const {
    if (!Value)
        throw base::Exception("'" + Text + "' is not a valid floating point value");
    return *Value;
}

std::string_view KindWord(MatrixKind kind) {
    return TextsOf(kind).word;
}

std::optional<MatrixKind> KindFromWord(std::string_view word) {
    for (const KindText& k : kKinds)
        if (word == k.word)
            return k.kind;
    return std::nullopt;
}

std::string_view KindNote(MatrixKind kind) {
    return TextsOf(kind).note;
}

bool HasPermittivity(MatrixKind kind) {
    return kind == MatrixKind::Le || kind == MatrixKind::Ce;
}

bool HasSecondMatrix(MatrixKind kind) {
    return kind == MatrixKind::LC || kind == MatrixKind::CC;
}

// After the keyword come the kind word, a permittivity line for the kinds that have one, and the
// matrix rows. An unknown kind or an unusable size gives no matrices at all, whereas missing cells
// give matrices with NaN in them.
MatricesRead ReadMatrices(const std::vector<std::string>& lines, size_t keyword) {
    size_t next = keyword + 1;
    // Past the end it gives an empty line, which is no kind word, so a file ending at its keyword
    // is handled as an unknown kind.
    const auto takeLine = [&]() -> std::string_view {
        return next < lines.size() ? std::string_view(lines[next++]) : std::string_view();
    };
    const std::optional<MatrixKind> kind = KindFromWord(base::TrimBlanks(takeLine()));
    if (!kind)
        return {};
    CableMatrices m;
    m.Kind = *kind;
    if (HasPermittivity(*kind))
        m.EpsText = std::string(base::TrimBlanks(takeLine()));

    // The first matrix row gives the size; it is checked before it sizes anything.
    const size_t firstRow = next;
    const int n = firstRow < lines.size() ? CountNumericFields(lines[firstRow]) : 0;
    if (n < 1 || n > kMaxMatrixConductors)
        return {};

    std::vector<std::string_view> tokens;
    // A first row of 3 numbers asks for 9 values, or 18 when a second matrix follows. From here on
    // line breaks carry no meaning; the values are one stream.
    const size_t wanted = size_t(n) * size_t(n) * (HasSecondMatrix(*kind) ? 2 : 1);
    for (size_t i = firstRow; i < lines.size() && tokens.size() < wanted; ++i)
        for (std::string_view token : base::SplitFields(lines[i], kMatrixSizeFields))
            tokens.push_back(token);
    // NaN marks a cell that was never read, which a zero could not do.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m.First = Eigen::MatrixXd::Constant(n, n, nan);
    // Shared by both reads: the second matrix begins where the first one ended.
    size_t at = 0;
    ReadNumbers(tokens, at, m.First);
    if (HasSecondMatrix(*kind)) {
        m.Second = Eigen::MatrixXd::Constant(n, n, nan);
        ReadNumbers(tokens, at, m.Second);
    }
    return {std::move(m)};
}

int CableTopology::PlainConductorCount() const {
    int n = 0;
    for (const TopologyRow& r : Rows)
        n += r.Type == PlainConductor;
    return n;
}

// Gives the shield's number from 1, so 0 is free to mean that no shield closes at this row.
int CableTopology::ShieldClosedAt(int row) const {
    for (size_t s = 0; s < Shields.size(); ++s)
        if (Shields[s].Closing == row)
            return int(s) + 1;
    return 0;
}

bool CableTopology::IsNested(int shield) const {
    // The number counts from 1; at() throws for one out of range, 0 included.
    const ShieldRows& inner = Shields.at(size_t(shield - 1));
    for (const ShieldRows& s : Shields)
        if (s.Opening < inner.Opening && s.Closing > inner.Closing)
            return true;
    return false;
}

bool CableTopology::InsideShield(int row) const {
    for (const ShieldRows& s : Shields)
        if (s.Opening < row && row < s.Closing)
            return true;
    return false;
}

// Uses the first line that is exactly the keyword, blanks around it aside; without one the result
// is left at its defaults.
TopologyRead ReadTopology(const std::vector<std::string>& lines) {
    size_t i = 0;
    while (i < lines.size() && Trimmed(lines[i]) != "Topologi")
        ++i;
    if (i == lines.size())
        return {};
    size_t next = i + 1;
    std::string bad;
    const std::vector<int> head = TopologyHead(lines, next, bad);
    TopologyRead read;
    if (head.empty() && !bad.empty())
        read = Refused("the topology's size is not a whole number: \"" + bad + "\"");
    else if (head.size() < 3)
        read = Refused(bad.empty() ? "the topology's size is missing"
                                   : "the topology's size is not a whole number: \"" + bad + "\"");
    else
        read = ReadTopologyAfter(lines, next, head);
    // Kept even when the topology is refused, as long as the first number was readable.
    if (!head.empty())
        read.Count = head[0];
    return read;
}

TopologyRead ReadTopologyText(std::string_view text) {
    return ReadTopology(base::SplitLines(text));
}

// For a record from ReadCableDataText this gives the input back character for character, mixed
// line endings and a missing last one included.
std::string CableData::Text() const {
    std::string out;
    for (const SourceLine& l : Lines) {
        out += l.Text;
        out += l.End;
    }
    return out;
}

bool CableData::IsFileNameLine(size_t line) const {
    const auto names = [line](const CableGeometry& g) {
        for (const ShieldConductor& s : g.Shields)
            if (s.HasFile() && s.FileLine == line)
                return true;
        return false;
    };
    // The later geometry blocks count too, since their shields name files as well.
    return (Geometry && names(*Geometry)) ||
           std::any_of(MoreGeometry.begin(), MoreGeometry.end(), names);
}

namespace {

CableData ReadRecord(std::vector<SourceLine> source) {
    CableData d;
    d.Lines = std::move(source);
    // raw, Trimmed and Lines run in parallel, so one index means the same line in all three.
    std::vector<std::string> raw;
    raw.reserve(d.Lines.size());
    for (const SourceLine& l : d.Lines) {
        raw.push_back(l.Text);
        d.Trimmed.emplace_back(Trimmed(l.Text));
    }
    // Only lines that begin with "*" are passed over. An empty line therefore ends the search too,
    // and the flavour is then NoKeyword.
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i].empty() || raw[i].front() != '*') {
            d.KeywordLine = i;
            break;
        }
    if (d.KeywordLine) {
        const std::string_view keyword = d.Trimmed[*d.KeywordLine];
        d.Flavour = keyword == "Geometridata" ? ParFlavour::Geometry
                    : keyword == "Matrisdata" ? ParFlavour::Matrix
                                              : ParFlavour::NoKeyword;
    }
    // Runs over the whole file whatever its flavour, so a geometry block after a matrix block is
    // found as well. The first geometry line is kept, but the last keyword.
    for (size_t i = 0; i < d.Trimmed.size(); ++i) {
        const std::string& t = d.Trimmed[i];
        if (t == "Geometridata" || t == "Matrisdata")
            d.LastKeyword = t;
        if (t == "Geometridata" && !d.GeometryLine)
            d.GeometryLine = i;
    }
    // Blocks after the first are kept for the copy into network files only.
    for (size_t at = d.GeometryLine.value_or(raw.size()), end = at; at < raw.size(); at = end) {
        CableGeometry g = ReadGeometry(raw, at, end);
        if (d.Geometry)
            d.MoreGeometry.push_back(std::move(g));
        else
            d.Geometry = std::move(g);
        while (end < raw.size() && d.Trimmed[end] != "Geometridata")
            ++end;
    }
    if (d.Flavour == ParFlavour::Matrix)
        d.Matrices = ReadMatrices(raw, *d.KeywordLine).Matrices;
    TopologyRead topology = ReadTopology(raw);
    d.Topology = std::move(topology.Topology);
    d.TopologyError = std::move(topology.Error);
    d.TopologyCount = topology.Count;
    return d;
}

} // namespace

CableData ReadCableDataText(std::string_view text) {
    std::vector<SourceLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // The last line has no line break and gets an empty End, which is how
        // EndsInsideTopologyKeyword recognises it. A text that does end in a break gives no extra
        // empty line.
        if (end == std::string_view::npos) {
            lines.push_back({std::string(text.substr(pos)), ""});
            break;
        }
        // The test on `end` keeps an empty line from looking at the character before its own
        // start.
        const bool cr = end > pos && text[end - 1] == '\r';
        lines.push_back({std::string(text.substr(pos, end - pos - cr)), cr ? "\r\n" : "\n"});
        pos = end + 1;
    }
    return ReadRecord(std::move(lines));
}

CableData ReadCableData(const std::vector<std::string>& lines) {
    std::vector<SourceLine> source;
    source.reserve(lines.size());
    for (const std::string& l : lines)
        source.push_back({l, "\n"});
    return ReadRecord(std::move(source));
}

bool EndsInsideTopologyKeyword(const CableData& data) {
    if (data.Lines.empty() || !data.Lines.back().End.empty())
        return false;
    const std::string& last = data.Trimmed.back();
    // Shorter than the 8 letters of the keyword and equal to its start: "Topo" is a cut, the whole
    // word is not.
    return !last.empty() && last.size() < 8 && std::string_view("Topologi").starts_with(last);
}

// The line given with a cut is the one after the last line that holds anything, whatever the
// reason for the cut.
std::optional<FileCut> FindCut(const CableData& data) {
    const std::vector<std::string>& lines = data.Trimmed;
    size_t end = lines.size(); // past the last line that holds anything
    while (end > 0 && lines[end - 1].empty())
        --end;
    const auto cut = [&end](const char* why) { return std::optional<FileCut>(FileCut{end, why}); };
    // Tested first, since a piece of the keyword would otherwise be taken for a data line below.
    if (EndsInsideTopologyKeyword(data))
        return cut("the file ends inside its \"Topologi\" keyword: it was cut short");
    std::vector<size_t> rows; // data lines: neither empty nor notes
    for (size_t i = 0; i < end; ++i)
        if (IsDataLine(lines[i]))
            rows.push_back(i);
    if (rows.empty())
        return cut("the file holds no line data");
    if (data.LastKeyword.empty()) {
        // Older data: two matrix rows a wire.
        if (rows.size() % 2 != 0)
            return cut("the matrices are cut short: a wire takes two rows");
        // Catches a break inside the last row: 3 numbers there against 4 in the first row is a
        // cut.
        if (CountNumericFields(lines[rows.back()]) < CountNumericFields(lines[rows.front()]))
            return cut("the last matrix row has fewer numbers than the first");
        return std::nullopt;
    }
    const auto topology = std::find(lines.begin(), lines.begin() + std::ptrdiff_t(end), "Topologi");
    if (topology == lines.begin() + std::ptrdiff_t(end))
        return cut("the file ends before its topology section");
    const char* const topologyCut = "the topology section is cut short";
    size_t next = size_t(topology - lines.begin()) + 1;
    std::string bad;
    const std::vector<int> head = TopologyHead(lines, next, bad);
    // Too few sizes with no bad field means the file ended among them. A field that is no whole
    // number is an error in the content, which ReadTopology reports, and not a cut.
    if (head.size() < 3)
        return bad.empty() ? cut(topologyCut) : std::nullopt;
    // Rows the section declares that the file does not hold, or a last row
    // cut inside its numbers (as many as the section has columns). Sizes out
    // of range are the reader's to refuse.
    if (head[1] < 0 || head[1] > kMaxTopologyRows || head[2] < 0 || head[2] > kMaxTopologyRows)
        return std::nullopt;
    // Reading the sizes may have run into the blank lines after `end`; the min keeps the
    // subtraction from wrapping and makes it 0 rows left.
    if (size_t(head[1]) > end - std::min(end, next))
        return cut(topologyCut);
    // The last row is examined only when it is also the last line with content; if more follows,
    // the file did not break off in it.
    if (head[1] > 0 && next + size_t(head[1]) == end) {
        size_t pos = 0, numbers = 0;
        const std::string_view row = lines[end - 1];
        // Stops at the declared number of columns or at the first field that is no number. With 5
        // columns, a last row "1 0 2 0" gives 4 and is a cut.
        while (numbers < size_t(head[2]) && base::ParseDouble(NextField(row, pos)))
            ++numbers;
        if (numbers < size_t(head[2]))
            return cut(topologyCut);
    }
    return std::nullopt;
}

std::optional<size_t> CutLine(const CableData& data) {
    const std::optional<FileCut> cut = FindCut(data);
    return cut ? std::optional<size_t>(cut->Line) : std::nullopt;
}

} // namespace cable
