#include "environment/envfiles/EnvFiles.h"

#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "results/common/ColumnFile.h"

#include <cmath>
#include <fstream>

namespace envfiles {

namespace fs = std::filesystem;

namespace {

std::string G(double v) {
    return base::FormatG(v, 6);
}

// Number files: a number at the start of each line, the rest of the line skipped.
template <class Data, size_t N>
NumbersRead<Data> ParseNumberLines(std::string_view text, double Data::*const (&fields)[N]) {
    NumbersRead<Data> r;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t next = 0;
    r.data.notes = ReadNotes(lines, next);
    for (const auto field : fields) {
        r.line = next + 1;
        if (next >= lines.size())
            return r;
        const auto v = base::ParseDouble(base::BlankSeparatedField(lines[next++], 1));
        if (!v)
            return r;
        r.data.*field = *v;
        ++r.count;
    }
    r.ok = true;
    r.line = 0;
    return r;
}

template <class Data, size_t N>
std::string NumberLinesText(const Data& data, double Data::*const (&fields)[N]) {
    std::string out = NotesText(data.notes);
    for (const auto field : fields)
        out += G(data.*field) + "\n";
    return out;
}

constexpr double ReceiverData::*kReceiverFields[] = {
    &ReceiverData::fstart, &ReceiverData::fstop, &ReceiverData::bandwidth, &ReceiverData::level};
constexpr double LightningData::*kLightningFields[] = {&LightningData::et,   &LightningData::tret,
                                                       &LightningData::thet, &LightningData::ht,
                                                       &LightningData::trht, &LightningData::thht};
constexpr double RadarData::*kRadarFields[] = {&RadarData::f0, &RadarData::fp, &RadarData::tau,
                                               &RadarData::E};
constexpr double BackgroundData::*kBackgroundFields[] = {
    &BackgroundData::c, &BackgroundData::d, &BackgroundData::fmin, &BackgroundData::fmax};

// A line end of CRs belongs to no note: a file of old line ends reads as one of new.
std::string WithoutTrailingCR(std::string note) {
    while (!note.empty() && note.back() == '\r')
        note.pop_back();
    return note;
}

// The fields of an emission or susceptibility line: cut at blanks, "," read as ".".
constexpr base::FieldRules kCurveFields = results::kResultLineFields;

} // namespace

Notes ReadNotes(const std::vector<std::string>& lines, size_t& next) {
    Notes notes;
    next = 0;
    while (next < lines.size() && !lines[next].empty() && lines[next][0] == '*')
        notes.push_back(WithoutTrailingCR(lines[next++].substr(1)));
    return notes;
}

std::string NotesText(const Notes& notes) {
    std::string out;
    for (const std::string& n : notes)
        out += "*" + WithoutTrailingCR(n) + "\n";
    return out;
}

namespace {

// A field that is no number but began as one ("1e\x006", "12#4") or holds a
// byte no text holds: a damaged number, not a word that ends the points.
bool IsDamagedNumber(std::string_view field) {
    for (char c : field)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    const char c = field.empty() ? ' ' : field.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string NoNumber(std::string_view field) {
    for (char c : field)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "a number holds a byte that is no part of one";
    return "\"" + std::string(field) + "\" is no number";
}

} // namespace

TransmitterRead ReadTransmitter(std::string_view text) {
    TransmitterRead r;
    TransmitterData& d = r.data;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t next = 0;
    d.notes = ReadNotes(lines, next);
    // The data part is a stream of numbers; its lines do not matter.
    struct Token {
        std::string_view text;
        size_t line; // 1-based
    };
    std::vector<Token> tokens;
    for (size_t i = next; i < lines.size(); ++i)
        for (std::string_view t : base::SplitFields(lines[i]))
            tokens.push_back({t, i + 1});
    size_t last = lines.size(); // the last line that holds anything
    while (last > 0 && base::TrimBlanks(lines[last - 1]).empty())
        --last;
    size_t k = 0;
    bool word = false; // reading stopped at a token that is no number
    const auto number = [&]() -> std::optional<double> {
        if (k >= tokens.size())
            return std::nullopt;
        const std::optional<double> v = base::ParseDouble(tokens[k].text);
        if (!v) {
            word = true;
            return std::nullopt;
        }
        ++k;
        return v;
    };
    const auto refuse = [&](std::string why) {
        r.cut = k < tokens.size() ? tokens[k].line : last;
        r.why = std::move(why);
        return r;
    };
    const bool ended = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    // Where a number failed: the last thing in a text without a line end
    // after it is a number cut short; any other is no number.
    const auto failed = [&](const char* where) {
        if (!word)
            return refuse(std::string("the file ends ") + where);
        if (k + 1 == tokens.size() && !ended)
            return refuse("the file ends inside a number");
        return refuse(NoNumber(tokens[k].text));
    };
    // The header's three numbers: a file without them is none of these.
    for (int i = 0; i < 3; ++i)
        if (!number())
            return failed("before its first three numbers");
    while (true) {
        const auto f = number();
        if (!f) {
            // A word where a point begins ends the reading, unless it is a
            // number cut short or damaged.
            if (word && ((k + 1 == tokens.size() && !ended) || IsDamagedNumber(tokens[k].text)))
                return failed("");
            return r;
        }
        const auto E = number();
        const auto third = E ? number() : std::nullopt;
        if (!third)
            return failed("inside a point");
        d.points.push_back({*f, *E});
    }
}

TransmitterData ParseTransmitter(std::string_view text) {
    return ReadTransmitter(text).data;
}

std::string TransmitterText(const TransmitterData& data) {
    std::string out = NotesText(data.notes) + "0 0 0\n";
    for (const TransmitterPoint& p : data.points)
        out += G(p.f) + " " + G(p.E) + " 1\n";
    return out;
}

NumbersRead<ReceiverData> ParseReceiver(std::string_view text) {
    return ParseNumberLines(text, kReceiverFields);
}
std::string ReceiverText(const ReceiverData& data) {
    return NumberLinesText(data, kReceiverFields);
}

NumbersRead<LightningData> ParseLightning(std::string_view text) {
    return ParseNumberLines(text, kLightningFields);
}
std::string LightningText(const LightningData& data) {
    return NumberLinesText(data, kLightningFields);
}

NumbersRead<RadarData> ParseRadar(std::string_view text) {
    return ParseNumberLines(text, kRadarFields);
}
std::string RadarText(const RadarData& data) {
    return NumberLinesText(data, kRadarFields);
}

NumbersRead<BackgroundData> ParseBackground(std::string_view text) {
    return ParseNumberLines(text, kBackgroundFields);
}
std::string BackgroundText(const BackgroundData& data) {
    return NumberLinesText(data, kBackgroundFields);
}

namespace {

// A curve file cut inside its last line `line`, with the column check's reason.
CurveRead& Cut(CurveRead& r, std::string_view text, size_t line) {
    r.outcome = CurveOutcome::Cut;
    r.cut = line;
    const auto fault = results::ColumnTextFault(text);
    r.why = fault && fault->line == line ? fault->reason
                                         : "it holds fewer numbers than the lines before it";
    return r;
}

} // namespace

CurveRead ParseCurve(std::string_view text, bool emission, double distance) {
    CurveRead r;
    const int columns = emission ? 3 : 2;
    const std::vector<std::string> lines = base::SplitLines(text);
    size_t next = 0;
    const Notes notes = ReadNotes(lines, next);
    size_t last = lines.size(); // the last line that holds anything
    while (last > next && base::TrimBlanks(lines[last - 1]).empty())
        --last;
    if (results::CheckColumnText(text) != columns) {
        if (last == next)
            return r;
        // Whole but for its last line, which lacks numbers: cut inside that line.
        const std::string_view tail = lines[last - 1];
        std::string head;
        for (size_t i = 0; i + 1 < last; ++i)
            head += lines[i] + "\n";
        if (results::IsNumericLine(tail) && results::CountNumericFields(tail) < columns &&
            results::CheckColumnText(head) == columns)
            return Cut(r, text, last);
        return r;
    }
    // A last line without its line end whose field is no number was cut
    // inside it, though the column rules skip it as a line of words.
    if (const auto fault = results::ColumnTextFault(text); fault && fault->line == last)
        return Cut(r, text, last);
    r.data.notes = notes;
    r.data.distance = distance;
    r.outcome = CurveOutcome::Ok;
    for (; next < lines.size(); ++next) {
        const std::string_view line = base::TrimBlanks(lines[next]);
        if (line.empty())
            continue;
        double v[3] = {0, 0, 0};
        for (int k = 0; k < columns; ++k) {
            const std::string field = base::Field(line, k + 1, kCurveFields);
            const auto x = base::ParseDouble(field);
            if (!x) {
                r.outcome = CurveOutcome::NotANumber;
                r.stop = "'" + field + "' is not a valid floating point value";
                return r;
            }
            v[k] = *x;
        }
        if (emission && r.data.points.empty() && v[1] == 0) {
            r.data.distance = v[0];
            continue;
        }
        r.data.points.push_back({v[0], v[1], emission ? v[2] : 0});
    }
    return r;
}

std::string CurveText(const CurveData& data, bool emission) {
    std::string out = NotesText(data.notes);
    if (emission)
        out += G(data.distance) + " 0 0\n";
    for (const CurvePoint& p : data.points) {
        out += G(p.f) + " " + G(p.E);
        if (emission)
            out += " " + G(p.b);
        out += "\n";
    }
    return out;
}

double PulseSeconds(double percent, double fp) {
    return percent * (1 / fp) * 0.01;
}

double LevelToField(double dBuVm) {
    return std::pow(10.0, dBuVm * 0.05) * 1e-6;
}
double FieldToLevel(double Vm) {
    return 20 * std::log10(Vm * 1e6);
}

std::optional<std::string> ReadText(const fs::path& file) {
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        return std::nullopt;
    return text;
}

std::string WriteText(const fs::path& file, std::string_view text) {
    return base::WriteFileAtomic(file, text);
}

bool FileOpens(std::string_view reference) {
    if (reference.empty() || reference == kNotDefined)
        return false;
    std::error_code ec;
    const fs::path p{std::string(reference)};
    if (!fs::is_regular_file(p, ec))
        return false;
    return std::ifstream(p, std::ios::binary).is_open();
}

std::string NamePart(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string BaseName(std::string_view path) {
    std::string name = NamePart(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace envfiles
