/*
 * Converts a circuit between its lines in memory and the text of its file, and checks every
 * component line on the way in. Loading reads the file, then parses it line by line; the first
 * fault ends the parse and no partial circuit is handed out. Saving and the test for changes both
 * go through the same formatter, so the test compares with exactly what a save would write.
 */
#include "circuit/schematic/CircuitFile.h"

#include "circuit/schematic/Lines.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/base/TextTokens.h"

namespace schematic {

// One note "n" and the lines "a" and "b" give "*n", "a" and "b" with a break after the first two
// only. Without component lines the text ends with the last note's break.
std::string FormatCircuit(const CircuitText& circuit) {
    std::string out;
    for (const std::string& note : circuit.notes)
        out += '*' + note + "\r\n";
    for (size_t i = 0; i < circuit.lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += FileForm(circuit.lines[i]);
    }
    return out;
}

namespace {

// The fields of each letter's line, its name included, and how many grid
// coordinates follow the letter; the values come after them.
struct LineShape {
    char letter;
    size_t fields, coordinates;
};
// An R line has 7 fields: the letter, 4 coordinates, 1 value and the name. An M line has two
// inductor names in place of coordinates, and an X line ends with its group instead of a name.
constexpr LineShape kShapes[] = {{'R', 7, 4},  {'L', 8, 4},  {'C', 8, 4},  {'M', 5, 0},
                                 {'V', 13, 4}, {'I', 13, 4}, {'Y', 12, 8}, {'D', 13, 4},
                                 {'S', 12, 4}, {'X', 6, 4},  {'A', 4, 2},  {'B', 4, 2},
                                 {'J', 7, 2}};

// Far beyond any drawing, and small enough that pixel sums stay in range.
constexpr int kMaxGrid = 100000;

} // namespace

// The checks run from coarse to fine and the first fault is returned. The later ones index the
// fields directly, so they depend on the field count having been checked.
std::string LineFault(std::string_view text) {
    const std::string_view line = TrimLine(text);
    // A NUL or another control byte inside the line is damage, which the
    // field reader would drop without a word.
    for (char ch : line)
        if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7F)
            return "the line holds a control character (code " +
                   std::to_string(static_cast<unsigned char>(ch)) + ")";
    const char c = Letter(line);
    const LineShape* shape = nullptr;
    for (const LineShape& s : kShapes)
        if (s.letter == c)
            shape = &s;
    const std::vector<std::string_view> all = base::SplitFields(line, kLineFields);
    if (!shape || all.empty() || all[0].size() != 1)
        return "\"" + std::string(all.empty() ? line.substr(0, 1) : all[0].substr(0, 40)) +
               "\" is not a component letter";
    std::string_view fields = line;
    // The quoted part is cut off before the fields are counted, since blanks inside it would add
    // fields. A single quote at the very end of the line is refused, or it would pass as its own
    // closing quote.
    if (c == 'R' || c == 'V' || c == 'I') {
        const size_t q = line.find('\'');
        if (q != std::string_view::npos) {
            if (q + 1 >= line.size() || line.back() != '\'')
                return "the data-file part has no closing \"'\"";
            fields = TrimLine(line.substr(0, q));
        }
    }
    const std::vector<std::string_view> f = base::SplitFields(fields, kLineFields);
    if (f.size() != shape->fields)
        return "a \"" + std::string(1, c) + "\" line has " + std::to_string(shape->fields) +
               " fields, this one " + std::to_string(f.size()) +
               (f.size() < shape->fields ? " (is it cut short?)" : "");
    auto quoted = [&](size_t k) {
        return "field " + std::to_string(k + 1) + " \"" + std::string(f[k].substr(0, 40)) + "\"";
    };
    for (size_t k = 1; k <= shape->coordinates; ++k) {
        const std::optional<int> v = base::ParseInt(f[k]);
        if (!v)
            return quoted(k) + " is not a whole grid coordinate";
        if (*v < 0 || *v > kMaxGrid)
            return quoted(k) + " is not a grid coordinate from 0 to " + std::to_string(kMaxGrid);
    }
    // Values run from after the coordinates (after the two inductor names of
    // an M line) up to the name; a lead's last field is its group.
    const size_t first = c == 'M' ? 3 : shape->coordinates + 1;
    // For R this leaves field index 5, for M index 3 and for X index 5, the group. For A and B
    // first and end are both 3, so no value is checked.
    const size_t end = c == 'X' ? f.size() : f.size() - 1;
    for (size_t k = first; k < end; ++k)
        if (!ParseNumber(f[k]))
            return quoted(k) + " is not a number";
    return {};
}

CircuitRead ParseCircuit(std::string_view text, const std::string& name, GeneratorTimes times) {
    base::TextTokens in(text, name);
    CircuitText c;
    c.notes = in.NoteLines();
    for (; !in.AtEnd(); in.SkipLine()) {
        const std::string_view line = TrimLine(in.Line());
        if (line.empty())
            break;
        if (line.front() == '*')
            return {std::nullopt, in.Fault("a note line after the first component line")};
        // Each refusal returns before SkipLine, while the reader still stands on the line the
        // message has to name.
        if (const std::string fault = LineFault(line); !fault.empty())
            return {std::nullopt, in.Fault(fault)};
        if (times == GeneratorTimes::Refused)
            if (const std::string fault = GeneratorTimeFault(line); !fault.empty())
                return {std::nullopt, in.Fault(fault)};
        c.lines.emplace_back(line);
    }
    // Only blank lines may follow the last component line.
    for (; !in.AtEnd(); in.SkipLine())
        if (!TrimLine(in.Line()).empty())
            return {std::nullopt, in.Fault("a line after the blank line that ends the circuit")};
    return {std::move(c), {}};
}

std::string SaveCircuit(const std::filesystem::path& file, const CircuitText& circuit) {
    return base::WriteFileAtomic(file, FormatCircuit(circuit));
}

// Text that was read but refused by the parser also gives 35; only the error text tells it from a
// failed read.
int LoadResult::Message() const {
    return failure == LoadFailure::Missing ? 30 : failure == LoadFailure::Unreadable ? 35 : 0;
}

LoadResult LoadCircuit(const std::filesystem::path& file, GeneratorTimes times) {
    LoadResult r;
    if (!base::FileExists(file)) {
        r.failure = LoadFailure::Missing;
        return r;
    }
    std::string text, error;
    if (!base::ReadFile(file, text, error)) {
        r.failure = LoadFailure::Unreadable;
        r.error = file.string() + ": " + error;
        return r;
    }
    CircuitRead read = ParseCircuit(text, file.string(), times);
    if (!read.circuit) {
        r.failure = LoadFailure::Unreadable;
        r.error = std::move(read.error);
    } else {
        r.circuit = std::move(*read.circuit);
    }
    return r;
}

// The file is compared as text and is not parsed, so a file that LoadCircuit would refuse can
// still be compared.
bool IsModified(const CircuitText& circuit, const std::filesystem::path& file) {
    std::string text, error;
    if (!base::FileExists(file) || !base::ReadFile(file, text, error))
        return true;
    return base::SplitLines(text) != base::SplitLines(FormatCircuit(circuit));
}

} // namespace schematic
