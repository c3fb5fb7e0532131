#pragma once
// The project file text: the line writer and the line source that the record
// writers and readers share, the whole-file writer and reader, and the text
// encoding rules (UTF-8 written; UTF-8 read when valid, else Windows-1252).
#include "model/Project.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// Builds the lines of a project file or copy text, each ending in CR LF.
class LineWriter {
public:
    // A text alone on its line; a CR or LF in it becomes a blank so that it
    // cannot shift the records after it.
    void Text(std::string_view text);
    void Int(int value);
    void Bool(bool value);
    void Double(double value);
    // Several values on one line, separated by one blank.
    void Fields(std::initializer_list<std::string> fields);
    void TextList(const TextList& lines);
    void Table(const i3Darray& table);
    void Raw(std::string_view line);

    std::string& Data() { return data_; }

private:
    std::string data_;
};

// Number texts of the file.
std::string FileInt(int value);
std::string FileBool(bool value);
// "%.Pg" with the smallest P from 6 to 17 that reads back exactly: 200, 0.1,
// 1e+09 stay as six digits wrote them, 123.4567 keeps its digits.
std::string FileDouble(double value);

// The whole project file text.
std::string FormatProjectFile(const Project& project);

// Bytes of a file as UTF-8: unchanged when valid UTF-8, else read as Windows-1252.
std::string DecodeFileText(std::string_view bytes);

// Parses a project file into `fresh` (a new project carrying the settings new
// objects need): header, zones with every object, parent links, node numbers.
// Returns the message of the first fault; `fresh` is then to be dropped.
Result ParseProjectFile(std::string_view bytes, Project& fresh);

// Lines of a decoded text with the reading rules of the project file:
// LF or CR LF line ends, lines of any length, numbers read as a stream reads
// them (line ends before a value are skipped, the rest of the line dropped).
// Every fault throws ReadFault carrying its message.
struct ReadFault {
    Result message;
};

class LineSource {
public:
    explicit LineSource(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size() && rest_.empty(); }
    // Bytes not read yet: an upper bound on what the rest of the file can hold.
    size_t RemainingBytes() const { return text_.size() - pos_ + rest_.size(); }

    std::string Text();
    int Int();
    bool Bool();
    double Double();
    // Ends the line of the values just read; anything but blanks after them
    // is refused.
    void EndLine();
    // After the last record only blank lines may follow.
    void EndOfFile();
    // A count of lines or objects: below 100 000, a negative one taken as 0.
    int Count();
    // A per-wire list or load count: below 100 000, negative is a fault.
    int ListCount();
    // A connection table: dimensions, then its rows.
    void Table(i3Darray& table);

    // Convenience: a whole line of n values.
    template <typename... T> void Ints(T&... values) {
        ((values = Int()), ...);
        EndLine();
    }
    // Drawing positions and sizes: within +-100 000 000 units, so that the
    // geometry's sums of a few of them stay inside int.
    template <typename... T> void Coordinates(T&... values) {
        Ints(values...);
        if (((values < -kMaxCoordinate || values > kMaxCoordinate) || ...))
            Fail("a drawing position beyond 100000000");
    }
    static constexpr int kMaxCoordinate = 100000000;
    template <typename... T> void Doubles(T&... values) {
        ((values = Double()), ...);
        EndLine();
    }
    template <typename... T> void Bools(T&... values) {
        ((values = Bool()), ...);
        EndLine();
    }

    // Reads one line whole; false at the end of the text.
    bool NextLine(std::string_view& line);
    // Lines taken so far: the line being read, or the last one when the text ended.
    int LinesRead() const { return lines_; }

private:
    std::string_view Token();
    // Message 36, and what was wrong.
    [[noreturn]] static void Fail(std::string why = {});
    [[noreturn]] void Ended() const;

    std::string_view text_;
    size_t pos_ = 0;
    std::string_view rest_;
    bool inLine_ = false;
    int lines_ = 0;
};

// Parents must form a tree no deeper than the walks over it can go.
inline constexpr int kMaxZoneDepth = 1000;

// Record readers, shared with the paste of copy texts. `copyForm` reads line 10
// of a zone record as the three numbers of the copy form into `sequence`,
// `parentSequence` and `zon::Number`.
struct ZoneRecordContext {
    const Project& defaults;
    bool oldLayout = false;
    int& nodeCounter;
};
zon ReadZoneRecord(LineSource& in, ZoneRecordContext& context, bool copyForm, int* sequence,
                   int* parentSequence);
fenhet ReadFenhetRecord(LineSource& in, ZoneRecordContext& context);

// The reader's checks of the cables of zone `z`: ends on existing ports and
// junctions, at least two route points, coupling units on a segment. `zoneAt`
// gives the zone of a zone index at a zone-port end (nullptr: none). A fault
// throws ReadFault.
using ZoneAt = std::function<const zon*(int)>;
void CheckZoneCables(const zon& z, const ZoneAt& zoneAt);
