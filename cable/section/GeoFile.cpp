/*
 * Turns a cross-section into the text of its geometry file and back. Writing runs the geometry
 * check, lays out the text and reads it back into a scratch section before it goes to disk.
 * Reading moves one line cursor through the reference, the counts and the four lists, so the read
 * calls must follow the order in which the writer emits its lines. The readers throw Refused at
 * the first fault, and ReadGeometryText turns that into a ReadResult. The reference and lists
 * reach the caller's section only after the last check has passed.
 */
#include "cable/section/GeoFile.h"

#include "cable/CableData.h"
#include "cable/ParFile.h"
#include "cable/section/Arrange.h"
#include "cable/section/Compute.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace section {

namespace {

constexpr double kToMetre = 0.001, kToMillimetre = 1000;
constexpr int kWouldNotReadBack = 974;
// Group numbers are small counts; a larger one is no file of the editor's and
// would overflow the next free number.
constexpr int kMaxGroupNumber = 1000000;

std::string Num(double v) {
    return cable::FormatParNumber(v);
}

// Puts a blank before a value only when the line already holds text, so it can be called
// repeatedly on one line, as for the braid numbers of a shield.
void Fields(std::string& line, std::initializer_list<double> values) {
    for (double v : values) {
        if (!line.empty())
            line += ' ';
        line += Num(v);
    }
}

void Line(std::string& out, const std::string& line) {
    out += line;
    out += '\n';
}

// The first `n` blank-separated fields of a line and what follows them
// (trimmed), or nullopt when the line has fewer fields.
struct Split {
    std::vector<double> numbers;
    std::string rest;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Gives up at the first field that is missing or is no finite number. With n = 2 the line "1 2
// left wire" yields {1, 2} and the rest "left wire", its inner blank kept.
std::optional<Split> TakeNumbers(std::string_view line, std::size_t n) {
    Split out;
    std::size_t pos = 0;
    while (out.numbers.size() < n) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos]))
            ++pos;
        if (start == pos)
            return std::nullopt;
        const std::optional<double> v = base::ParseDouble(line.substr(start, pos - start));
        if (!v || !std::isfinite(*v))
            return std::nullopt;
        out.numbers.push_back(*v);
    }
    out.rest = std::string(base::TrimBlanks(line.substr(pos)));
    return out;
}

std::optional<int> WholeNumber(double v) {
    // The range test comes before the cast because converting a double outside int's range is
    // undefined. 2.0 gives 2; 2.5 gives nullopt.
    if (v != std::floor(v) || std::fabs(v) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

struct Refused {
    // Without a plain text, why copies reason and not text, which has been moved from by then;
    // this relies on reason being declared before why.
    Refused(std::string text, std::size_t at, std::optional<std::string> plain = std::nullopt)
        : reason(std::move(text)), line(at), why(plain ? std::move(*plain) : reason) {}
    std::string reason;
    std::size_t line; // 1-based
    std::string why;  // the reason without its line, for the user
};

// "(shield) needs 11 numbers" without its line: "needs 11 numbers (shield)".
std::string Unbracketed(const std::string& why) {
    const std::size_t close = why.find(") ");
    if (why.empty() || why[0] != '(' || close == std::string::npos)
        return why;
    return why.substr(close + 2) + " " + why.substr(0, close + 1);
}

} // namespace

std::string GeometryFileText(CrossSection& cs, std::string& error) {
    TidyUp(cs);
    cs.MarkAll(false);
    error = DetGeometry(cs);
    if (!error.empty())
        return {};
    std::string out;
    for (const std::string& note : cs.Notes)
        Line(out, "*" + note);
    Line(out, "Geometridata");
    // GroundIsSoil has no field of its own: a perfect plane is written as conductivity 1e9, and
    // the reader derives the flag from that number. The SoilSigma held in memory for such a plane
    // is therefore not saved.
    Line(out, Num(cs.SoilEps) + " " + Num(cs.SoilMy) + " " +
                  (cs.GroundIsSoil ? Num(cs.SoilSigma) : std::string("1e9")) + " " +
                  Num(cs.RefPlaneY * kToMetre));
    Line(out, std::to_string(cs.HorList.size()) + " " + std::to_string(cs.VertList.size()) + " " +
                  std::to_string(cs.ShieldList.size()) + " " + std::to_string(cs.CircList.size()));
    auto strip = [&](const flatledare& c) {
        std::string line;
        Fields(line,
               {c.x * kToMetre, c.y * kToMetre, c.wh * kToMetre, c.t * kToMetre, c.my, c.sigma});
        Line(out, line + " " + std::to_string(c.grupp) + " " + c.namn);
    };
    for (const horledare& c : cs.HorList)
        strip(c);
    for (const vertledare& c : cs.VertList)
        strip(c);
    for (const skarmledare& s : cs.ShieldList) {
        std::string line;
        Fields(line, {s.x * kToMetre, s.y * kToMetre, s.ri * kToMetre, s.t * kToMetre,
                      s.ti * kToMetre, s.epsfyllre, s.epsfyllim, s.epsisol, s.my, s.sigma});
        line += " " + std::to_string(s.typ);
        if (s.typ == 2) {
            Fields(line, {s.diam * kToMetre, s.vinkel});
            line += " " + std::to_string(s.antcar) + " " + std::to_string(s.anttrad);
        }
        Line(out, line + " " + s.namn);
        if (s.typ == 3)
            Line(out, s.ztfil);
    }
    for (const cledare& c : cs.CircList) {
        std::string line;
        Fields(line, {c.x * kToMetre, c.y * kToMetre, c.r * kToMetre, c.t * kToMetre, c.eps, c.my,
                      c.sigma});
        Line(out, line + " " + c.namn);
    }
    const Eigen::MatrixXd& T = cs.TopologyMatrix;
    Eigen::Index conductors = 0;
    for (Eigen::Index r = 0; r < T.rows(); ++r)
        conductors += T(r, 0) != 4;
    Line(out, "Topologi");
    Line(out, std::to_string(conductors));
    // Each row puts its line break in front of itself, so the text ends without one. With no rows
    // the size line reads "0 5", whatever column count the empty matrix has.
    out += std::to_string(T.rows()) + " " + std::to_string(T.rows() > 0 ? T.cols() : 5);
    for (Eigen::Index r = 0; r < T.rows(); ++r) {
        std::string line;
        for (Eigen::Index c = 0; c < T.cols(); ++c)
            Fields(line, {T(r, c)});
        // Column 3 holds the kind and column 4 the number that picks the name, so a matrix with
        // rows needs at least five columns.
        const int kind = int(T(r, 3));
        if (kind == kVertical || kind == kHorizontal || kind == kShield || kind == kCircular)
            line += " " + cs.NameOf(kind, int(T(r, 4)));
        out += '\n';
        out += line;
    }
    return out;
}

SaveResult WriteGeometryFile(CrossSection& cs, const std::filesystem::path& path) {
    SaveResult result;
    const std::string text = GeometryFileText(cs, result.checkError);
    if (!result.checkError.empty())
        return result;
    // What would not read back is never written: saved under the name it was
    // opened from, it would replace a readable file with an unreadable one.
    CrossSection check;
    // The trial read gets its own section, because reading clears the lists and notes of the
    // section it is given. A group number above kMaxGroupNumber in the text, for instance, stops
    // the save here.
    if (const ReadResult back = ReadGeometryText(text, check); !back.ok) {
        result.writeError = base::Msg(kWouldNotReadBack) + back.reason;
        return result;
    }
    result.writeError = base::WriteFileAtomic(path, text);
    return result;
}

namespace {

// The lines of a geometry file after its notes, read in order; each fault
// is Refused with its line.
class GeometryLines {
public:
    // Keeps a reference to the lines, so the vector must outlive this object. `at` is the index of
    // the first line to read and may equal the size.
    GeometryLines(const std::vector<std::string_view>& lines, std::size_t at)
        : lines_(lines), at_(at) {}

    std::string_view Next(const char* what) {
        if (at_ >= lines_.size())
            throw Refused{std::string("the file ends before ") + what, lines_.size()};
        // After the increment at_ is the zero-based index of the next line and so the one-based
        // number of the line just returned, which is what At and Fail report.
        return lines_[at_++];
    }
    Split Numbers(const char* what, std::size_t n) {
        const std::string_view line = Next(what);
        std::optional<Split> s = TakeNumbers(line, n);
        if (!s)
            Fail(std::string("(") + what + ") needs " + std::to_string(n) + " numbers", " ");
        return *s;
    }
    // Metres in the file, millimetres in memory: a value that overflows on
    // the way would be saved as "inf", which no reader takes.
    double Mm(double metres) const {
        const double v = metres * kToMillimetre;
        if (!std::isfinite(v))
            Fail("a length too large to hold");
        return v;
    }
    int Whole(double v, const char* what) const {
        const std::optional<int> i = WholeNumber(v);
        if (!i)
            Fail(std::string(what) + " is no integer");
        return *i;
    }
    // "line <n>: <why>" at the line read last (`after` the number: " " joins
    // a bracketed name of what the line holds).
    [[noreturn]] void Fail(const std::string& why, const char* after = ": ") const {
        throw Refused{"line " + std::to_string(at_) + after + why, at_, Unbracketed(why)};
    }
    std::size_t At() const { return at_; }
    std::size_t LinesLeft() const { return lines_.size() - at_; }

private:
    const std::vector<std::string_view>& lines_;
    std::size_t at_;
};

void ReadKeywordAndReference(GeometryLines& in, CrossSection& read) {
    if (base::TrimBlanks(in.Next("the keyword")) != "Geometridata")
        throw Refused{"no \"Geometridata\" keyword", in.At()};
    const Split header = in.Numbers("reference", 4);
    read.SoilEps = header.numbers[0];
    read.SoilMy = header.numbers[1];
    read.SoilSigma = header.numbers[2];
    read.RefPlaneY = in.Mm(header.numbers[3]);
    read.GroundIsSoil = read.SoilSigma < cable::kPerfectConductivity;
}

// The four list sizes: horizontal and vertical strips, shields, circles.
std::array<int, 4> ReadCounts(GeometryLines& in, std::size_t fileLines) {
    // Counts of "2 1 0 3" need at least six lines to follow. A shield of kind 3 takes a second
    // line, so passing this test does not prove the file long enough; Next still catches an early
    // end.
    const Split counts = in.Numbers("counts", 4);
    std::size_t total = 0;
    std::array<int, 4> n{};
    for (std::size_t k = 0; k < n.size(); ++k) {
        n[k] = in.Whole(counts.numbers[k], "a count");
        // Tested before the cast to size_t, where a negative count would turn into a huge one.
        if (n[k] < 0)
            throw Refused{"a negative count", in.At()};
        total += std::size_t(n[k]);
    }
    // Every conductor takes a line: the counts must fit the file.
    if (total > in.LinesLeft())
        throw Refused{"the counts announce more conductors than the file has lines", fileLines};
    return n;
}

void ReadStrip(GeometryLines& in, flatledare& c, const char* what) {
    const Split s = in.Numbers(what, 7);
    c.x = in.Mm(s.numbers[0]);
    c.y = in.Mm(s.numbers[1]);
    c.wh = in.Mm(s.numbers[2]);
    c.t = in.Mm(s.numbers[3]);
    c.my = s.numbers[4];
    c.sigma = s.numbers[5];
    c.grupp = in.Whole(s.numbers[6], "a group");
    // WholeNumber has already refused the lowest int, the one value whose std::abs would overflow.
    if (std::abs(c.grupp) > kMaxGroupNumber)
        in.Fail("group number out of range");
    c.namn = s.rest;
}

// A braided shield (kind 2) carries four numbers more; its wall becomes four
// braid-wire radii, the jacket keeping the outer radius.
void ReadBraid(GeometryLines& in, skarmledare& sh, const std::vector<double>& u) {
    // The caller must have taken 15 numbers; the indices here are not checked.
    sh.diam = in.Mm(u[11]);
    sh.vinkel = u[12];
    sh.antcar = in.Whole(u[13], "a carrier count");
    sh.anttrad = in.Whole(u[14], "a wire count");
    const double old = sh.t;
    sh.t = 4 * sh.diam;
    // Adding the old wall minus the new keeps ri + t + ti constant: wire diameter 0.15, wall 0.5
    // and jacket 1 become wall 0.6 and jacket 0.9. A file saved after such a read already has a
    // wall of 4 × diam, so reading it again changes nothing beyond rounding.
    sh.ti += old - sh.t;
    if (!std::isfinite(sh.t) || !std::isfinite(sh.ti))
        in.Fail("a braid too large to hold");
}

void ReadShield(GeometryLines& in, skarmledare& sh) {
    const std::string_view line = in.Next("shield");
    std::optional<Split> s = TakeNumbers(line, 11);
    // The kind is known only after eleven numbers, so a braid line is taken again from its start
    // with fifteen; otherwise its last four numbers would end up in the name. A braid with fewer
    // gives nullopt and fails below.
    if (s && s->numbers[10] == 2)
        s = TakeNumbers(line, 15);
    if (!s)
        in.Fail("(shield) needs 11 numbers, 15 for a braid", " ");
    const std::vector<double>& u = s->numbers;
    sh.x = in.Mm(u[0]);
    sh.y = in.Mm(u[1]);
    sh.ri = in.Mm(u[2]);
    sh.t = in.Mm(u[3]);
    sh.ti = in.Mm(u[4]);
    sh.epsfyllre = u[5];
    sh.epsfyllim = u[6];
    sh.epsisol = u[7];
    sh.my = u[8];
    sh.sigma = u[9];
    const int typ = in.Whole(u[10], "a shield kind");
    // Every other kind is read as 1, and a later save writes it as 1.
    sh.typ = typ == 2 || typ == 3 ? typ : 1;
    if (typ == 2)
        ReadBraid(in, sh, u);
    sh.namn = s->rest;
    // Taken as it stands, blanks included. Without this call the file name would be read as the
    // next conductor.
    if (typ == 3)
        sh.ztfil = std::string(in.Next("transfer-impedance file name"));
}

void ReadCircle(GeometryLines& in, cledare& c) {
    const Split s = in.Numbers("circular conductor", 7);
    c.x = in.Mm(s.numbers[0]);
    c.y = in.Mm(s.numbers[1]);
    c.r = in.Mm(s.numbers[2]);
    c.t = in.Mm(s.numbers[3]);
    c.eps = s.numbers[4];
    c.my = s.numbers[5];
    c.sigma = s.numbers[6];
    c.namn = s.rest;
}

// The topology is not read here, and a file may end before it; but one cut
// inside it, or inside its keyword, is no whole file.
void CheckTopologyWhole(std::string_view text) {
    const cable::CableData data = cable::ReadCableDataText(text);
    // FindCut is consulted only if the topology has at least begun, so a file that stops after its
    // lists is accepted.
    if (cable::EndsInsideTopologyKeyword(data) ||
        std::find(data.Trimmed.begin(), data.Trimmed.end(), "Topologi") != data.Trimmed.end())
        if (const std::optional<cable::FileCut> cut = cable::FindCut(data))
            throw Refused{cut->Why, cut->Line};
}

// Moves only what the geometry file holds. Assigning the whole section would also replace the
// notes already stored in cs, its view and its ParFileName.
void TakeOver(CrossSection& cs, CrossSection&& read) {
    cs.SoilEps = read.SoilEps;
    cs.SoilMy = read.SoilMy;
    cs.SoilSigma = read.SoilSigma;
    cs.RefPlaneY = read.RefPlaneY;
    cs.GroundIsSoil = read.GroundIsSoil;
    cs.CircList = std::move(read.CircList);
    cs.ShieldList = std::move(read.ShieldList);
    cs.HorList = std::move(read.HorList);
    cs.VertList = std::move(read.VertList);
}

} // namespace

ReadResult ReadGeometryText(std::string_view text, CrossSection& cs) {
    ReadResult result;
    cs.Notes.clear();
    const std::vector<std::string_view> lines = base::LineViews(text);
    std::size_t at = 0;
    // An empty line also ends the notes; it is then taken for the keyword line and refused.
    for (; at < lines.size() && !lines[at].empty() && lines[at][0] == '*'; ++at)
        cs.Notes.emplace_back(lines[at].substr(1));
    cs.ClearLists();
    CrossSection read; // the reference and the lists, taken over on success
    try {
        GeometryLines in(lines, at);
        ReadKeywordAndReference(in, read);
        const std::array<int, 4> n = ReadCounts(in, lines.size());
        for (int i = 0; i < n[0]; ++i)
            ReadStrip(in, read.HorList.emplace_back(), "horizontal conductor");
        for (int i = 0; i < n[1]; ++i)
            ReadStrip(in, read.VertList.emplace_back(), "vertical conductor");
        for (int i = 0; i < n[2]; ++i)
            ReadShield(in, read.ShieldList.emplace_back());
        for (int i = 0; i < n[3]; ++i)
            ReadCircle(in, read.CircList.emplace_back());
        CheckTopologyWhole(text);
    } catch (const Refused& r) {
        result.message = kErrorReadingFile;
        result.reason = r.reason;
        result.why = r.why;
        result.line = r.line;
        return result;
    }
    TakeOver(cs, std::move(read));
    result.ok = true;
    return result;
}

ReadResult ReadParFile(CrossSection& cs, const std::filesystem::path& name, bool isWorkingFile) {
    std::error_code ec;
    // With the error_code form a path that cannot be examined counts as missing instead of
    // throwing. The lists and ParFileName stay as they were.
    if (!std::filesystem::exists(name, ec)) {
        cs.Notes.clear();
        ReadResult missing;
        missing.missing = true;
        return missing;
    }
    std::string text, error;
    ReadResult result;
    if (base::ReadFile(name, text, error)) {
        result = ReadGeometryText(text, cs);
    } else {
        // ReadGeometryText has not run here, so its clearing is repeated to leave the lists as a
        // refused text would.
        cs.Notes.clear();
        cs.ClearLists();
        result.message = kErrorReadingFile;
        result.reason = result.why = error;
    }
    if (!result.ok && !isWorkingFile)
        cs.ParFileName = kNotDefined;
    return result;
}

// Answers true whenever the comparison cannot be made. Laying out the text also tidies the strips
// and drops all marks in cs, so asking has side effects.
bool FileChanged(CrossSection& cs, const std::string& name) {
    std::error_code ec;
    if (name == kNotDefined || !std::filesystem::exists(name, ec))
        return true;
    std::string error, stored;
    const std::string now = GeometryFileText(cs, error);
    if (!error.empty() || !base::ReadFile(name, stored, error))
        return true;
    // Both sides are text with rounded numbers, so a change below the sixth digit does not count:
    // widths of 12.34567 and 12.34568 mm both stand as 0.0123457.
    return base::SplitLines(now) != base::SplitLines(stored);
}

} // namespace section
