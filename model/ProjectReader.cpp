/*
 * Turns the bytes of a project file into a filled Project, or into the message of the first fault
 * found. ParseProjectFile decodes the bytes, counts the leading note lines with a separate scan,
 * then passes one LineSource through the header and the nested zone, port, unit, cable and
 * junction readers. These share its position and the node counter in the context, so the order of
 * their calls is both the file format and the node numbering. Parent links and cable ends are
 * checked after the last record, because they may name zones that come later. Faults travel as
 * ReadFault exceptions until ParseProjectFile turns them into a Result.
 */
#include "model/ProjectFile.h"

#include "core/kinds/GeneratorKinds.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

// Exclusive bound: a count of 99999 passes, 100000 is refused.
constexpr int kCountLimit = 100000;
constexpr int kReadErrorMessage = 36;
const char* const kReadErrorText = "Error in reading file";

// Line stays 0 here; ParseProjectFile replaces that with the line its source has reached.
[[noreturn]] void FailRead(std::string why = {}) {
    Result r = Result::Message(kReadErrorMessage);
    r.Why = std::move(why);
    throw ReadFault{std::move(r)};
}
// Structural faults carry the fixed text (the same words as message 36).
[[noreturn]] void FailFixed() {
    // The number is kNoMessageNumber and not 36, so ParseProjectFile passes this fault on without
    // a line.
    throw ReadFault{Result::Fixed(kReadErrorText)};
}

// CR counts as a blank, so a stray one between two values separates them instead of becoming part
// of a number.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Writes at most three bytes, so the code must be below 0x10000; the highest one in the table
// below is 0x2122. Example: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Windows-1252 bytes 0x80 .. 0x9F; the five unassigned ones keep their code.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// The choice is made for the whole text: one invalid sequence anywhere sends every byte through
// the Windows-1252 branch, including sequences before it that were valid UTF-8.
std::string DecodeFileText(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t len = base::Utf8Length(bytes, i);
        if (len == 0)
            break;
        i += len;
    }
    if (i == bytes.size())
        return std::string(bytes);
    // Older files hold the texts in the Windows code page.
    std::string out;
    // A guess at the growth that saves reallocations; the string still grows when more bytes need
    // two or three.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // From 0xA0 up, Windows-1252 and Unicode codes agree, so just 0x80 to 0x9F needs the
        // table: 0x80 gives U+20AC, while 0xE5 stays U+00E5.
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

void LineSource::Fail(std::string why) {
    FailRead(std::move(why));
}

void LineSource::Ended() const {
    FailRead(lines_ == 0 ? "the file is empty" : "the file ends here: it was cut short");
}

namespace {

// A value as a message quotes it: a long one cut at a character's start.
std::string Quoted(std::string_view token) {
    // The limit is 40 bytes, not characters. If a two-byte character lies at bytes 39 and 40, byte
    // 40 is a continuation byte and the cut moves back to 39.
    size_t n = std::min<size_t>(token.size(), 40);
    while (n < token.size() && n > 0 && (static_cast<unsigned char>(token[n]) & 0xC0) == 0x80)
        --n;
    return "\"" + std::string(token.substr(0, n)) + (n < token.size() ? "...\"" : "\"");
}

// A piece of a line as a message shows it: quoted, and a control character
// (a NUL of a damaged file) named by its code, never put into the text.
std::string Visible(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return "a control character (code " + std::to_string(int(c)) + ")";
    }
    return Quoted(text);
}

} // namespace

bool LineSource::NextLine(std::string_view& line) {
    if (pos_ >= text_.size())
        return false;
    size_t end = text_.find('\n', pos_);
    // A last line without LF ends at the end of the text, and a final LF does not open another
    // empty line: "a" and "a" with CR LF both give one line.
    const size_t next = end == std::string_view::npos ? text_.size() : end + 1;
    if (end == std::string_view::npos)
        end = text_.size();
    size_t stop = end;
    // Drops every CR before the line end, not just one; a CR further inside the line stays for the
    // caller.
    while (stop > pos_ && text_[stop - 1] == '\r')
        --stop;
    // The line is a view into the source text, so that text must outlive the LineSource and the
    // views taken from it.
    line = text_.substr(pos_, stop - pos_);
    pos_ = next;
    ++lines_;
    return true;
}

std::string LineSource::Text() {
    std::string_view line;
    // After a value read without EndLine, the text is what remains of that line, including the
    // blank that followed the value.
    if (inLine_) {
        line = rest_;
        rest_ = {};
        inLine_ = false;
    } else if (!NextLine(line)) {
        Ended();
    }
    std::string text(line);
    for (char& c : text)
        if (c == '\r')
            c = ' ';
    return text;
}

// The token returned is not empty. A value missing from its line is taken from the next one, so
// Ints(a, b) accepts "3 1" as well as "3" and "1" on two lines.
std::string_view LineSource::Token() {
    for (;;) {
        while (!rest_.empty() && IsBlank(rest_.front()))
            rest_.remove_prefix(1);
        if (!rest_.empty())
            break;
        // Line ends before a value are skipped, as a stream does.
        std::string_view line;
        if (!NextLine(line))
            Ended();
        rest_ = line;
        // Stays set even when the last value has used up the line; EndLine relies on it to know
        // that a line is already open.
        inLine_ = true;
    }
    size_t n = 0;
    while (n < rest_.size() && !IsBlank(rest_[n]))
        ++n;
    const std::string_view token = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return token;
}

int LineSource::Int() {
    const std::string_view token = Token();
    const auto value = base::ParseInt(token);
    if (!value)
        Fail(Quoted(token) + " is not a whole number");
    return *value;
}

bool LineSource::Bool() {
    // Compared as text, not as a number: "01" and "true" are refused.
    const std::string_view t = Token();
    if (t == "1")
        return true;
    if (t != "0")
        Fail(Quoted(t) + " is not 0 or 1");
    return false;
}

double LineSource::Double() {
    const std::string_view token = Token();
    // An exponent of more than five digits is out of any double's range; the
    // number parser is not given the chance to overflow its own arithmetic on it.
    const size_t e = token.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view exponent = token.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
            exponent.remove_prefix(1);
        // Leading zeros do not count towards the length, and the last digit is kept: 1e0000005 is
        // measured as "5" and goes on to the parser, 1e+123456 is refused here.
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.remove_prefix(1);
        if (exponent.size() > 5)
            Fail(Quoted(token) + " is not a number");
    }
    // Non-finite values are taken back as the writer wrote them.
    const auto value = base::ParseDouble(token, '.', true);
    if (!value)
        Fail(Quoted(token) + " is not a number");
    return *value;
}

namespace {

// What a line holds beyond the values the format gives it: a word there means
// the file is not what the values read from it would suggest.
void RefuseRest(std::string_view rest) {
    // Blanks are trimmed at both ends so that the message quotes the surplus words alone.
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back()))
        rest.remove_suffix(1);
    if (!rest.empty())
        FailRead("the line holds more than its values: " + Visible(rest));
}

} // namespace

void LineSource::EndLine() {
    // The line was opened by a value, so it is closed here without taking another; taking one
    // would swallow the next record line.
    if (inLine_) {
        RefuseRest(rest_);
        rest_ = {};
        inLine_ = false;
        return;
    }
    // No value was read: the line holds none (a table row without columns).
    std::string_view line;
    if (!NextLine(line))
        Ended();
    RefuseRest(line);
}

void LineSource::EndOfFile() {
    std::string_view line;
    // NextLine counts as it goes, so when a word turns up, LinesRead gives the line that holds it.
    while (NextLine(line))
        for (char c : line)
            if (!IsBlank(c))
                FailRead("the file goes on after its last record: " + Visible(line));
}

namespace {

std::string TooMany(int n) {
    return "the count " + std::to_string(n) + " is not below " + std::to_string(kCountLimit);
}

} // namespace

int LineSource::Count() {
    const int n = Int();
    // Closing the count's own line does not move to the next one, so a count refused below is
    // still reported at its own line.
    EndLine();
    if (n >= kCountLimit)
        Fail(TooMany(n));
    return n < 0 ? 0 : n;
}

int LineSource::ListCount() {
    const int n = Int();
    EndLine();
    if (n >= kCountLimit)
        Fail(TooMany(n));
    // Fails with the fixed text, so a negative list count is reported without a line, unlike one
    // that is too large.
    if (n < 0)
        FailFixed();
    return n;
}

void LineSource::Table(i3Darray& table) {
    int rows = 0, columns = 0, layers = 0;
    Ints(rows, columns, layers);
    if (rows >= kCountLimit || columns >= kCountLimit || layers >= kCountLimit)
        Fail(TooMany(std::max({rows, columns, layers})));
    if (rows < 0 || columns < 0 || layers < 0)
        FailFixed();
    // Every element takes at least two characters and every row a line end:
    // a table that cannot be in the rest of the file is refused before it is sized.
    const int64_t lines = int64_t(rows) * layers;
    // Three dimensions below 100000 keep the product below 10^15, which fits in int64_t but not in
    // int.
    const int64_t elements = lines * columns;
    const auto remaining = int64_t(RemainingBytes());
    // Both tests are needed: without columns there are no elements, and the line count alone
    // bounds the loops. A 200 x 200 x 1 table has 40000 elements and so needs at least 80000
    // bytes.
    if (lines > remaining || elements > remaining / 2)
        Fail("a table of " + std::to_string(rows) + " x " + std::to_string(columns) + " x " +
             std::to_string(layers) + " does not fit in the rest of the file");
    table.resize(rows, columns, layers);
    // The file holds one layer after another, one row to a line, and the table's indexes start at
    // 1. In a table without columns, EndLine takes the row's empty line.
    for (int k = 1; k <= layers; ++k)
        for (int i = 1; i <= rows; ++i) {
            for (int j = 1; j <= columns; ++j)
                table(i, j, k) = Int();
            EndLine();
        }
}

namespace {

// The Swedish placeholder of older files becomes "Not defined".
std::string Placeholder(std::string text) {
    // Looked up at the first call and kept for the life of the process.
    static const std::string swedish = base::LoadStr(1000);
    return text == swedish ? base::LoadStr(0) : text;
}

// For texts that may hold the placeholder. Object and font names are read with in.Text() directly,
// so a name equal to the placeholder is kept.
std::string PlainText(LineSource& in) {
    return Placeholder(in.Text());
}

TextList PlainTextList(LineSource& in) {
    const int n = in.Count();
    TextList lines;
    // The list grows line by line instead of being sized from the count, so a false count runs
    // into the end of the text and fails there.
    for (int i = 0; i < n; ++i)
        lines.push_back(PlainText(in));
    return lines;
}

// The font is read in two parts, this one and ReadStyles, because ScaleFont stands between them,
// alone on its line or, in box records, together with LineWidth.
void ReadFontLines(LineSource& in, LabelFont& f) {
    f.FontName = in.Text();
    in.Ints(f.FontSize, f.FontColor);
}

void ReadStyles(LineSource& in, LabelFont& f) {
    in.Bools(f.Bold, f.Italic, f.Underline);
}

void ReadBoxTail(LineSource& in, boxer& b) {
    in.Bools(b.PositionLocked);
    in.Ints(b.LineColor, b.FillColor);
    ReadFontLines(in, b);
    // A number and a flag share this line, so they are read one by one and the line is closed by
    // hand.
    b.LineWidth = in.Int();
    b.ScaleFont = in.Bool();
    in.EndLine();
    ReadStyles(in, b);
}

eport ReadEport(LineSource& in, ZoneRecordContext& context, int nodeStep) {
    // The constructor needs the position, which comes after these texts, so they are kept in
    // locals and moved in afterwards.
    std::string name = in.Text();
    TextList circuit = PlainTextList(in);
    TextList filterCircuit = PlainTextList(in);
    std::string filterFile = PlainText(in);
    bool aInside = false;
    in.Bools(aInside);
    int x = 0, y = 0;
    in.Coordinates(x, y);
    eport p(context.defaults, context.nodeCounter, 0, x, y);
    p.Name = std::move(name);
    p.Circuit = std::move(circuit);
    p.FilterCircuit = std::move(filterCircuit);
    p.FilterFile = std::move(filterFile);
    p.AInside = aInside;
    in.Doubles(p.RealX, p.RealY, p.RealZ);
    ReadFontLines(in, p);
    in.Bools(p.ScaleFont);
    ReadStyles(in, p);
    in.Table(p.InnerConnections);
    in.Table(p.OuterConnections);
    // Zone ports advance the counter by 2 and function unit ports by 1: from 1, this step leads to
    // 3 or to 2. Reading ports in another order would give them other node numbers.
    context.nodeCounter += nodeStep;
    return p;
}

void ReadPorts(LineSource& in, ZoneRecordContext& context, int count, int nodeStep,
               std::vector<eport>& ports) {
    for (int i = 0; i < count; ++i)
        ports.push_back(ReadEport(in, context, nodeStep));
}

kenhet ReadKenhet(LineSource& in, ZoneRecordContext& context) {
    std::string name = in.Text();
    int x = 0, y = 0, p1 = 0, p2 = 0;
    double t = 0;
    in.Coordinates(x, y);
    in.Ints(p1, p2);
    in.Doubles(t);
    kenhet k(context.defaults, 0, x, y, p1, p2, t);
    k.Name = std::move(name);
    in.Doubles(k.DirX, k.DirY, k.Height);
    in.Doubles(k.Start, k.Stop);
    in.Doubles(k.GroundSigma, k.GroundEpsR);
    in.Doubles(k.Theta, k.Phi, k.Gamma);
    auto& w = k.WaveParams;
    in.Doubles(w[0], w[1], w[2], w[3], w[4], w[5]);
    // The waveform can be judged only when its type is known, one line further on. The line is
    // noted here so that a fault points at the six values and not at the type.
    const int valuesLine = in.LinesRead();
    in.Ints(k.CouplingType, k.WaveformType, k.ShieldType);
    // The network file takes the waveform as it stands: times the waveform
    // dialog refuses (a negative rise of a repeated pulse) are refused here.
    const std::array<double, 7> row{double(k.WaveformType), w[0], w[1], w[2], w[3], w[4], w[5]};
    // Zero means no fault; any other value is the number of the message that gives the reason.
    if (const int message = kinds::FileRowFault(row)) {
        Result r = Result::Message(kReadErrorMessage);
        // Set here because ParseProjectFile fills in a line only where it is still 0.
        r.Line = valuesLine;
        r.Why = "the waveform of coupling unit " + k.Name + ": " + base::LoadStr(message);
        throw ReadFault{r};
    }
    // An unknown shield type does not stop the reading, unlike a bad waveform: a 7, for example,
    // becomes -1.
    if (k.ShieldType < -1 || k.ShieldType > 2)
        k.ShieldType = -1;
    in.Doubles(k.ExtraValue);
    k.ExtraText1 = PlainText(in);
    k.ExtraText2 = PlainText(in);
    ReadFontLines(in, k);
    in.Bools(k.ScaleFont);
    ReadStyles(in, k);
    return k;
}

senhet ReadSenhet(LineSource& in, ZoneRecordContext& context) {
    // Every field the constructor sets is stored in the record; the others
    // keep their defaults.
    senhet s;
    s.Name = in.Text();
    s.CableData = PlainTextList(in);
    in.Ints(s.LineColor, s.LineWidth);
    ReadFontLines(in, s);
    in.Bools(s.ScaleFont);
    ReadStyles(in, s);
    in.Ints(s.Owner1, s.Owner2);
    in.Ints(s.Port1, s.Port2);
    in.Bools(s.OnZone1, s.OnZone2);
    in.Bools(s.AtJunction1, s.AtJunction2);
    in.Ints(s.Junction1, s.Junction2);
    s.WireCount = in.Int();
    s.Length = in.Double();
    in.EndLine();

    // Codes and loads are held in temporary lists because the number of wires comes from the end-1
    // loads, which follow the codes in the file.
    std::vector<int> codes(size_t(in.ListCount()));
    for (int& c : codes)
        in.Ints(c);
    auto readLoads = [&](std::vector<std::array<double, 3>>& loads) {
        // ListCount keeps this below 100000 entries of three doubles, about 2.4 MB, so a false
        // count cannot ask for much memory before the lines run out.
        loads.resize(size_t(in.ListCount()));
        for (auto& l : loads)
            in.Doubles(l[0], l[1], l[2]);
    };
    std::vector<std::array<double, 3>> end1, end2;
    readLoads(end1);
    readLoads(end2);
    // Both counts stand ahead of the records they count: all route points follow, then all
    // coupling units.
    const int routeCount = in.Count();
    const int couplingCount = in.Count();

    // The end-1 list gives the number of wires; longer lists are cut to it.
    const int wires = int(end1.size());
    // Shorter lists would be indexed past their end below. With 3 loads at end 1, 4 at end 2 and 3
    // codes, the cable gets 3 wires; with 2 codes it is refused.
    if (end2.size() < end1.size() || codes.size() < end1.size())
        FailFixed();
    s.setConductorCount(wires);
    // The cable's wire accessors count from 1, the lists read above from 0.
    for (int j = 1; j <= wires; ++j) {
        const size_t i = size_t(j - 1);
        s.LoadR1(j) = end1[i][0];
        s.LoadL1(j) = end1[i][1];
        s.LoadC1(j) = end1[i][2];
        s.LoadR2(j) = end2[i][0];
        s.LoadL2(j) = end2[i][1];
        s.LoadC2(j) = end2[i][2];
        s.ConductorCodes(j) = codes[i];
    }
    for (int i = 0; i < routeCount; ++i) {
        int x = 0, y = 0;
        in.Coordinates(x, y);
        xypoint p(x, y);
        in.Doubles(p.RealX, p.RealY, p.RealZ);
        s.RoutePoints.push_back(p);
    }
    // The units' route point indexes are taken as read; CheckZoneCables compares them with the
    // route later.
    for (int i = 0; i < couplingCount; ++i)
        s.CouplingUnits.push_back(ReadKenhet(in, context));
    return s;
}

knut ReadKnut(LineSource& in, ZoneRecordContext& context) {
    std::string name = in.Text();
    // The font lines come before the position the constructor needs, so they are read into a
    // separate LabelFont first.
    LabelFont font;
    ReadFontLines(in, font);
    in.Bools(font.ScaleFont);
    ReadStyles(in, font);
    int x = 0, y = 0;
    in.Coordinates(x, y);
    knut k(context.defaults, context.nodeCounter, 0, x, y);
    // Assigning through the base replaces just the LabelFont part of the junction with what the
    // file holds.
    static_cast<LabelFont&>(k) = font;
    k.Name = std::move(name);
    in.Doubles(k.RealX, k.RealY, k.RealZ);
    in.Table(k.Connections);
    context.nodeCounter += 1;
    return k;
}

// Takes the index in a wider type: a read value shifted by one (a port
// number of -2147483648 made 0-based) must not overflow before it is checked.
bool IndexInRange(int64_t i, size_t size) {
    return i >= 0 && uint64_t(i) < size;
}

// The flags decide what the numbers mean: with both set, junction is an index into this zone's
// junctions; with onZone alone, owner is a zone index; otherwise owner is a function unit of this
// zone. Ports count from 1, so with 4 ports 1 to 4 pass and 0 and 5 fail.
bool ValidEnd(const ZoneAt& zoneAt, const zon& z, bool onZone, bool atJunction, int owner, int port,
              int junction) {
    if (onZone && atJunction)
        return IndexInRange(junction, z.Junctions.size());
    if (onZone) {
        const zon* ownerZone = zoneAt(owner);
        return ownerZone && IndexInRange(int64_t(port) - 1, ownerZone->Ports.size());
    }
    // The owner must be tested first, since the second test indexes the unit list with it.
    return IndexInRange(owner, z.FunctionUnits.size()) &&
           IndexInRange(int64_t(port) - 1, z.FunctionUnits[size_t(owner)].Ports.size());
}

} // namespace

fenhet ReadFenhetRecord(LineSource& in, ZoneRecordContext& context) {
    std::string name = in.Text();
    TextList emission = PlainTextList(in);
    TextList susceptibility = PlainTextList(in);
    std::string radioFile = PlainText(in);
    TextList notes = PlainTextList(in);
    int parent = 0, x = 0, width = 0, y = 0, height = 0;
    in.Ints(parent);
    // Each position is followed by its size: x, width, y, height. Zone records use the same order.
    in.Coordinates(x, width, y, height);
    fenhet f(context.defaults, 0, x, width, y, height, parent);
    f.Name = std::move(name);
    f.Emission = std::move(emission);
    f.Susceptibility = std::move(susceptibility);
    f.RadioFile = std::move(radioFile);
    f.Notes = std::move(notes);
    in.Doubles(f.OffsetX, f.OffsetY, f.OffsetZ);
    ReadBoxTail(in, f);
    const int ports = in.Count();
    ReadPorts(in, context, ports, 1, f.Ports);
    return f;
}

zon ReadZoneRecord(LineSource& in, ZoneRecordContext& context, bool copyForm, int* sequence,
                   int* parentSequence) {
    std::string name = in.Text();
    bool locked = false;
    // The old layout has no line for this flag; reading one would shift every later line of the
    // record.
    if (!context.oldLayout)
        in.Bools(locked);
    TextList shield = PlainTextList(in);
    std::string emp = PlainText(in);
    std::string radio = PlainText(in);
    std::string lightning = PlainText(in);
    TextList radar = PlainTextList(in);
    std::string background = PlainText(in);
    TextList notes = PlainTextList(in);
    int parent = -1, number = 0, seq = 0, parentSeq = -1;
    // The copy form gives no parent index, so the zone is built with parent -1 and the caller gets
    // the sequence numbers to link the pasted zones itself.
    if (copyForm)
        in.Ints(seq, parentSeq, number);
    else
        in.Ints(parent);
    int x = 0, width = 0, y = 0, height = 0;
    in.Coordinates(x, width, y, height);

    zon z(context.defaults, 0, x, width, y, height, parent);
    z.Name = std::move(name);
    z.Locked = locked;
    z.ShieldData = std::move(shield);
    z.EmpFile = std::move(emp);
    z.RadioFile = std::move(radio);
    z.LightningFile = std::move(lightning);
    z.RadarFiles = std::move(radar);
    z.RadioBackgroundFile = std::move(background);
    z.Notes = std::move(notes);
    if (copyForm) {
        z.Number = number;
        // A caller that does not need the sequence numbers may pass null for either pointer.
        if (sequence)
            *sequence = seq;
        if (parentSequence)
            *parentSequence = parentSeq;
    }
    in.Doubles(z.RealSizeX, z.RealSizeY, z.RealSizeZ);
    in.Doubles(z.OriginX, z.OriginY, z.OriginZ);
    in.Doubles(z.OffsetX, z.OffsetY, z.OffsetZ);
    in.Ints(z.Reserved);
    ReadBoxTail(in, z);
    // All four counts come before the first port, so they must be read together here.
    const int ports = in.Count();
    const int units = in.Count();
    const int cables = in.Count();
    const int junctions = in.Count();
    // Ports, units, cables, junctions is the order of the file. It also sets the node numbers: the
    // zone's ports come first, then the ports of its units, then its junctions.
    ReadPorts(in, context, ports, 2, z.Ports);
    for (int i = 0; i < units; ++i)
        z.FunctionUnits.push_back(ReadFenhetRecord(in, context));
    // Cables come before the junctions they may end on, which is why their ends are checked only
    // once the zone is complete.
    for (int i = 0; i < cables; ++i)
        z.Cables.push_back(ReadSenhet(in, context));
    for (int i = 0; i < junctions; ++i)
        z.Junctions.push_back(ReadKnut(in, context));
    return z;
}

// Needs the zone's ports, units and junctions complete, and every zone that zoneAt can return. It
// changes nothing and throws at the first cable that breaks a rule.
void CheckZoneCables(const zon& z, const ZoneAt& zoneAt) {
    for (const senhet& s : z.Cables) {
        if (s.RoutePoints.size() < 2)
            FailFixed();
        if (!ValidEnd(zoneAt, z, s.OnZone1, s.AtJunction1, s.Owner1, s.Port1, s.Junction1) ||
            !ValidEnd(zoneAt, z, s.OnZone2, s.AtJunction2, s.Owner2, s.Port2, s.Junction2))
            FailFixed();
        for (const kenhet& k : s.CouplingUnits) {
            // The points must be neighbours on the route: with 3 route points, 0-1 and 1-2 pass.
            // The sum is made in 64 bits because Point1 may be the largest int.
            if (k.Point1 < 0 || k.Point2 != int64_t(k.Point1) + 1 ||
                !IndexInRange(k.Point2, s.RoutePoints.size()))
                FailFixed();
            // The geometry places the unit from its segment position: that place
            // must be a coordinate a file can hold, or the next save cannot be read.
            const xypoint& a = s.RoutePoints[size_t(k.Point1)];
            const xypoint& b = s.RoutePoints[size_t(k.Point2)];
            // Route points were read within +-100000000, so the difference fits in int. From X 100
            // to 300 with SegmentPos 0.25, the unit lies at 150.
            const double x = a.X + double(b.X - a.X) * k.SegmentPos;
            const double y = a.Y + double(b.Y - a.Y) * k.SegmentPos;
            // Written as a negated "within range" because comparisons with NaN are false: a NaN
            // segment position is refused too.
            if (!(std::fabs(x) <= LineSource::kMaxCoordinate &&
                  std::fabs(y) <= LineSource::kMaxCoordinate))
                FailFixed();
        }
    }
}

namespace {

void LinkZones(std::vector<zon>& zones) {
    const int n = int(zones.size());
    for (int i = 0; i < n; ++i) {
        const int parent = zones[size_t(i)].ParentZone;
        // -1 marks a zone without a parent; it has no list to be entered in.
        if (parent == -1)
            continue;
        // Checked before the index is used, here and in the walk below, which follows the same
        // parent numbers.
        if (parent < 0 || parent >= n)
            FailFixed();
        zones[size_t(parent)].ChildZones.push_back(i);
    }
    // Depth of every zone, each found once: -1 unknown, -2 on the current walk.
    std::vector<int> depth(size_t(n), -1);
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        path.clear();
        int at = i;
        // Climbs until it leaves the tree or meets a zone already visited. With parents 1, 2, -1
        // the walk from zone 0 collects 0, 1, 2, and the way back gives zone 2 depth 0, zone 1
        // depth 1 and zone 0 depth 2.
        while (at != -1 && depth[size_t(at)] == -1) {
            depth[size_t(at)] = -2;
            path.push_back(at);
            at = zones[size_t(at)].ParentZone;
        }
        // A finished walk leaves no -2 behind, so meeting one means this walk has come back to its
        // own path; a zone that is its own parent is caught this way too.
        if (at != -1 && depth[size_t(at)] == -2)
            FailFixed(); // a cycle
        int d = at == -1 ? -1 : depth[size_t(at)];
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            ++d;
            // Depth counts from 0 at the top zone, so 1000 passes and 1001 is refused.
            if (d > kMaxZoneDepth)
                FailFixed();
            depth[size_t(*it)] = d;
        }
    }
}

// What the geometry, drawing and network code index without further checks.
void CheckCables(const std::vector<zon>& zones) {
    // A cable end may name any zone of the file, also a later one, so this runs on the complete
    // list.
    const ZoneAt zoneAt = [&zones](int i) {
        return IndexInRange(i, zones.size()) ? &zones[size_t(i)] : nullptr;
    };
    for (const zon& z : zones)
        CheckZoneCables(z, zoneAt);
}

// Number of leading note lines ("*"); the notes may hold at most 99 998 lines.
int CountNoteLines(std::string_view text) {
    // Uses a source of its own, so the main one still stands at the first line when the header is
    // read.
    LineSource scan(text);
    std::string_view line;
    int k = 0;
    while (scan.NextLine(line) && !line.empty() && line.front() == '*') {
        ++k;
        if (k >= kCountLimit - 1) {
            Result r = Result::Message(kReadErrorMessage);
            // The main source has read nothing yet, so the line must come from this scan.
            r.Line = k;
            r.Why = "more than " + std::to_string(kCountLimit - 2) + " note lines";
            throw ReadFault{r};
        }
    }
    return k;
}

void ReadHeader(LineSource& in, int noteLines, ProjectHeader& header, bool& oldLayout) {
    // The scan has found a "*" at the start of each of these lines, so there is always a first
    // character to drop.
    for (int i = 0; i < noteLines; ++i)
        header.Notes.push_back(in.Text().substr(1));
    int major = 0, minor = 0;
    in.Ints(major, minor);
    // Versions 2.0 and 3.0 lack the locked flag of a zone. They count as 3.1 from here on, so the
    // version test below lets them pass, while 3.3 is refused by a 3.2 program.
    oldLayout = (major == 2 || major == 3) && minor == 0;
    if (oldLayout) {
        major = 3;
        minor = 1;
    }
    // Newer versions than this program's are refused; older accepted ones stay.
    if (major > kProgramVersion.Major || minor > kProgramVersion.Minor)
        throw ReadFault{Result::Message(39)};
    int one = 0;
    // The line must hold one whole number, but its value is not used.
    in.Ints(one);
    in.Ints(header.DrawingColor);
    CanvasFont& font = header.Font;
    font = CanvasFont{};
    font.Name = in.Text();
    // A NUL or another control byte is no part of a font's name: damage the
    // line reader would keep and the next save would write again.
    for (char c : font.Name)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            FailRead("the font name holds a control character (code " +
                     std::to_string(static_cast<unsigned char>(c)) + ")");
    in.Ints(font.Size);
    in.Ints(font.Color);
    // Each style has its own line, and any text but the exact word, an empty line included, leaves
    // that style off.
    font.Bold = in.Text() == "fsBold";
    font.Italic = in.Text() == "fsItalic";
    font.Underline = in.Text() == "fsUnderline";
}

} // namespace

Result ParseProjectFile(std::string_view bytes, Project& fresh) {
    // Must stay alive as long as the source below, which holds views into it.
    const std::string text = DecodeFileText(bytes);
    LineSource in(text);
    // The line at which reading stopped goes with message 36.
    const auto stopped = [&in](Result r) {
        if (r.Line == 0)
            r.Line = in.LinesRead();
        return r;
    };
    try {
        const int noteLines = CountNoteLines(text);
        bool oldLayout = false;
        fresh.Header = ProjectHeader{};
        ReadHeader(in, noteLines, fresh.Header, oldLayout);
        // Must be reset before the first zone: the context refers to this counter, and the readers
        // number the nodes from it.
        fresh.NodeCounter = 1;
        fresh.ZoneList.clear();
        const int zones = in.Count();
        ZoneRecordContext context{fresh, oldLayout, fresh.NodeCounter};
        for (int i = 0; i < zones; ++i) {
            zon z = ReadZoneRecord(in, context, false, nullptr, nullptr);
            fresh.ZoneList.push_back(std::move(z));
        }
        in.EndOfFile();
        // Links come first, so cables are checked on a zone list whose parents already form a
        // proper tree.
        LinkZones(fresh.ZoneList);
        CheckCables(fresh.ZoneList);
    } catch (const ReadFault& fault) {
        // Message 36 alone gets a line; the version message and the fixed text go out as they are.
        return fault.message.Number == kReadErrorMessage ? stopped(fault.message) : fault.message;
    } catch (const base::Exception&) {
        return Result::Fixed(kReadErrorText);
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading is reported as an unreadable file instead of leaving
        // this function as an exception.
        return Result::Fixed(kReadErrorText);
    }
    return Result::Ok();
}
