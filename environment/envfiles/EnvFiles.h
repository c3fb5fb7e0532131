#pragma once
// The environment data files as their editors read and write them: radio
// transmitter (".sre"), radio receiver (".rae"), radiated emission (".ref"),
// susceptibility (".rsf"), lightning (".ask"), radar (".rad") and radio
// background (".itu"). Every file begins with its note lines, each "*" and the
// note; numbers follow in "%g" form with "." whatever the locale. Files are
// written with LF and read with LF or CR LF. The readers keep the notes, which
// the field module skips, and give the module's numbers for the same file.
// No Qt.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace envfiles {

using Notes = std::vector<std::string>;

// The text a file reference holds when it names no file.
inline constexpr std::string_view kNotDefined = "Not defined";

// ".sre": break points of the transmitter field over frequency.
struct TransmitterPoint {
    double f = 0; // Hz
    double E = 0; // V/m
    bool operator==(const TransmitterPoint&) const = default;
};
struct TransmitterData {
    Notes notes;
    std::vector<TransmitterPoint> points;
    bool operator==(const TransmitterData&) const = default;
};

// ".rae": the receiver's band and permissible noise level.
struct ReceiverData {
    Notes notes;
    double fstart = 0, fstop = 0; // Hz
    double bandwidth = 0;         // Hz
    double level = 0;             // dBµV/m
    bool operator==(const ReceiverData&) const = default;
};

// ".ref" and ".rsf": a curve over frequency; emission adds the measuring
// distance and the measuring bandwidth of each point.
struct CurvePoint {
    double f = 0; // Hz
    double E = 0; // V/m
    double b = 0; // Hz, emission only
    bool operator==(const CurvePoint&) const = default;
};
struct CurveData {
    Notes notes;
    double distance = 0; // m, emission only
    std::vector<CurvePoint> points;
    bool operator==(const CurveData&) const = default;
};

// ".ask": the double-exponential pulses of the electric and magnetic field.
struct LightningData {
    Notes notes;
    double et = 0, tret = 0, thet = 0; // V/m, s, s
    double ht = 0, trht = 0, thht = 0; // A/m, s, s
    bool operator==(const LightningData&) const = default;
};

// ".rad": one pulse radar; the pulse length is always in seconds in the file.
struct RadarData {
    Notes notes;
    double f0 = 0, fp = 0; // Hz
    double tau = 0;        // s
    double E = 0;          // V/m
    bool operator==(const RadarData&) const = default;
};

// ".itu": the man-made noise constants and the band they hold for.
struct BackgroundData {
    Notes notes;
    double c = 0, d = 0;
    double fmin = 0, fmax = 0; // Hz
    bool operator==(const BackgroundData&) const = default;
};

// Files of one number a line (.rae, .ask, .rad, .itu): what a read found. A
// read stopped by a line that holds no number keeps the values before it.
template <class Data> struct NumbersRead {
    Data data;
    int count = 0;   // values read, in file order
    bool ok = false; // all of them
    // Not ok: the 1-based line that held no number where one belongs, or the
    // line after the last where the file ends early.
    size_t line = 0;
};

// The note lines at the start of a file, each without its "*"; `next` is the
// index of the first line after them.
Notes ReadNotes(const std::vector<std::string>& lines, size_t& next);
// Note lines as written: "*" before each.
std::string NotesText(const Notes& notes);

// The transmitter reader takes the three numbers of the header, then numbers
// three at a time, whatever the line structure, up to the end or the first
// text that is no number; the points read until then are kept.
TransmitterData ParseTransmitter(std::string_view text);
// The same read, and where the text is refused: the 1-based line (0 for a
// text of blanks) when it ends before the header's three numbers, inside a
// point, or inside a number that has no line end after it, and where a
// header number, a point's number or a number that began as one ("1e\x006")
// is none; `why` says which.
struct TransmitterRead {
    TransmitterData data;
    std::optional<size_t> cut;
    std::string why;
};
TransmitterRead ReadTransmitter(std::string_view text);
std::string TransmitterText(const TransmitterData& data);

NumbersRead<ReceiverData> ParseReceiver(std::string_view text);
std::string ReceiverText(const ReceiverData& data);

NumbersRead<LightningData> ParseLightning(std::string_view text);
std::string LightningText(const LightningData& data);

NumbersRead<RadarData> ParseRadar(std::string_view text);
std::string RadarText(const RadarData& data);

NumbersRead<BackgroundData> ParseBackground(std::string_view text);
std::string BackgroundText(const BackgroundData& data);

// Emission and susceptibility files: "." or "," as decimal mark, blank lines
// skipped.
enum class CurveOutcome {
    Ok,
    WrongFormat, // not a column file of 3 (emission) or 2 columns: nothing read
    NotANumber,  // reading stopped at a field that is no number; `stop` says which
    Cut,         // cut short: nothing read; `cut` says where
};
struct CurveRead {
    CurveOutcome outcome = CurveOutcome::WrongFormat;
    CurveData data;
    std::string stop; // the class library's conversion message
    // Cut: the 1-based line of a last line that holds fewer numbers than the
    // lines before it or, without its line end, a field that is no number;
    // `why` says which.
    size_t cut = 0;
    std::string why;
};
// In an emission file the first data line is the distance line when its
// second number is 0; otherwise it is a point and `distance` keeps its value.
CurveRead ParseCurve(std::string_view text, bool emission, double distance = 0);
std::string CurveText(const CurveData& data, bool emission);

// A pulse length given in percent of the period 1/fp, in seconds.
double PulseSeconds(double percent, double fp);

// Grid units of the editors.
double LevelToField(double dBuVm); // dBµV/m → V/m
double FieldToLevel(double Vm);    // V/m → dBµV/m

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file);
// Writes atomically; an empty text on success, otherwise why not.
std::string WriteText(const std::filesystem::path& file, std::string_view text);

// True when the reference names a file that exists and can be opened.
bool FileOpens(std::string_view reference);

// A file name without folder and extension.
std::string BaseName(std::string_view path);
// A file name without folder.
std::string NamePart(std::string_view path);

} // namespace envfiles
