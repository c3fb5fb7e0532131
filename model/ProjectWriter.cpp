/*
 * Turns the project model into the text of a project file and puts that text on disk.
 * FormatProjectFile writes a header and then one record per zone, and each zone record takes in
 * the records of its ports, function units, cables and junctions, all appended to one LineWriter
 * buffer. The text carries no field names: a value is known only by its position, and the lists
 * inside records have their counts ahead of them. Any change of order here therefore needs the
 * same change in the reading code. The whole text exists before the disk is touched.
 */
#include "model/ProjectFile.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

std::string FileInt(int value) {
    return std::to_string(value);
}
std::string FileBool(bool value) {
    return value ? "1" : "0";
}

// Raises the precision until the text parses back to the very same double, so reading and saving a
// project again does not shift its numbers.
std::string FileDouble(double value) {
    // A NaN's sign means nothing and reads back lost: "-nan" would not save again the same.
    if (std::isnan(value))
        return "nan";
    // Infinities have no digits to lose, and the digit count below would make no sense for them.
    if (!std::isfinite(value))
        return base::FormatG(value, 6);
    // Six digits as before wherever they suffice; more only when they would lose
    // the value. No precision below the shortest exact form's digit count can
    // read back, so the search starts there.
    std::array<char, 64> buf;
    const auto shortest =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    // Only mantissa digits count, so sign, point and exponent are skipped. 1234567.0 comes out as
    // 1.234567e+06, which gives 7, and the search starts at 7 instead of 6. For 0.5 the count is 1
    // and the search starts at 6.
    int digits = 0;
    for (const char* c = buf.data(); c != shortest.ptr && *c != 'e'; ++c)
        digits += *c >= '0' && *c <= '9';
    for (int precision = std::max(6, digits); precision < 17; ++precision) {
        std::string text = base::FormatG(value, precision);
        // Comparing bits instead of values keeps -0.0 apart from 0.0, which == would call equal.
        const auto back = base::ParseDouble(text);
        if (back && std::bit_cast<uint64_t>(*back) == std::bit_cast<uint64_t>(value))
            return text;
    }
    // Seventeen significant digits identify every finite double, so this last step needs no check.
    return base::FormatG(value, 17);
}

// Appends the line as it stands; a line break inside it would split the value in two and shift
// everything read after it. Use Text for strings that come from the model.
void LineWriter::Raw(std::string_view line) {
    data_.append(line);
    data_.append("\r\n");
}

void LineWriter::Text(std::string_view text) {
    // Only the part just appended is scanned, since the buffer before it holds the line ends of
    // earlier lines. Each break character becomes one blank, so a "\r\n" inside a name turns into
    // two.
    const size_t start = data_.size();
    data_.append(text);
    for (size_t i = start; i < data_.size(); ++i)
        if (data_[i] == '\r' || data_[i] == '\n')
            data_[i] = ' ';
    data_.append("\r\n");
}

void LineWriter::Int(int value) {
    Raw(FileInt(value));
}
void LineWriter::Bool(bool value) {
    Raw(FileBool(value));
}
void LineWriter::Double(double value) {
    Raw(FileDouble(value));
}

void LineWriter::Fields(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first)
            data_.push_back(' ');
        data_.append(f);
        first = false;
    }
    data_.append("\r\n");
}

// The count goes first, so an empty list is the single line "0" and entries may themselves be
// blank lines.
void LineWriter::TextList(const ::TextList& lines) {
    Int(int(lines.size()));
    for (const std::string& line : lines)
        Text(line);
}

// Writes the three sizes, then layer by layer one line per row, with 1-based indexes. A table of 2
// x 3 x 2 gives the line "2 3 2" and then four lines of three numbers.
void LineWriter::Table(const i3Darray& table) {
    Fields({FileInt(table.sizeX()), FileInt(table.sizeY()), FileInt(table.sizeZ())});
    for (int k = 1; k <= table.sizeZ(); ++k)
        for (int i = 1; i <= table.sizeX(); ++i) {
            // Every element is followed by one blank, the last one too.
            for (int j = 1; j <= table.sizeY(); ++j) {
                data_.append(FileInt(table(i, j, k)));
                data_.push_back(' ');
            }
            data_.append("\r\n");
        }
}

namespace {

void SaveFontLines(LineWriter& out, const LabelFont& f) {
    out.Text(f.FontName);
    out.Fields({FileInt(f.FontSize), FileInt(f.FontColor)});
}

void SaveStyles(LineWriter& out, const LabelFont& f) {
    out.Fields({FileBool(f.Bold), FileBool(f.Italic), FileBool(f.Underline)});
}

void SaveDoubles3(LineWriter& out, double a, double b, double c) {
    out.Fields({FileDouble(a), FileDouble(b), FileDouble(c)});
}

// The order is X, Width, Y, Height: each position is followed by its extent, not by the other
// position.
void SaveBoxPosition(LineWriter& out, const boxer& b) {
    out.Fields({FileInt(b.X), FileInt(b.Width), FileInt(b.Y), FileInt(b.Height)});
}

} // namespace

void eport::save(LineWriter& out) const {
    out.Text(Name);
    out.TextList(Circuit);
    out.TextList(FilterCircuit);
    out.Text(FilterFile);
    out.Bool(AInside);
    out.Fields({FileInt(X), FileInt(Y)});
    SaveDoubles3(out, RealX, RealY, RealZ);
    SaveFontLines(out, *this);
    out.Bool(ScaleFont);
    SaveStyles(out, *this);
    out.Table(InnerConnections);
    out.Table(OuterConnections);
}

// The closing lines shared by function units and zones; a change here alters both kinds of record.
void boxer::saveBoxTail(LineWriter& out) const {
    out.Bool(PositionLocked);
    out.Fields({FileInt(LineColor), FileInt(FillColor)});
    SaveFontLines(out, *this);
    out.Fields({FileInt(LineWidth), FileBool(ScaleFont)});
    SaveStyles(out, *this);
}

void fenhet::save(LineWriter& out) const {
    out.Text(Name);
    out.TextList(Emission);
    out.TextList(Susceptibility);
    out.Text(RadioFile);
    out.TextList(Notes);
    out.Int(ParentZone);
    SaveBoxPosition(out, *this);
    SaveDoubles3(out, OffsetX, OffsetY, OffsetZ);
    saveBoxTail(out);
    out.Int(int(Ports.size()));
    for (const eport& p : Ports)
        p.save(out);
}

void xypoint::save(LineWriter& out) const {
    out.Fields({FileInt(X), FileInt(Y)});
    SaveDoubles3(out, RealX, RealY, RealZ);
}

void kenhet::save(LineWriter& out) const {
    out.Text(Name);
    out.Fields({FileInt(X), FileInt(Y)});
    out.Fields({FileInt(Point1), FileInt(Point2)});
    out.Double(SegmentPos);
    SaveDoubles3(out, DirX, DirY, Height);
    out.Fields({FileDouble(Start), FileDouble(Stop)});
    out.Fields({FileDouble(GroundSigma), FileDouble(GroundEpsR)});
    SaveDoubles3(out, Theta, Phi, Gamma);
    out.Fields({FileDouble(WaveParams[0]), FileDouble(WaveParams[1]), FileDouble(WaveParams[2]),
                FileDouble(WaveParams[3]), FileDouble(WaveParams[4]), FileDouble(WaveParams[5])});
    out.Fields({FileInt(CouplingType), FileInt(WaveformType), FileInt(ShieldType)});
    out.Double(ExtraValue);
    out.Text(ExtraText1);
    out.Text(ExtraText2);
    SaveFontLines(out, *this);
    out.Bool(ScaleFont);
    SaveStyles(out, *this);
}

// Writes a cable: its look, then both ends in pairs (first end, second end), its conductors and
// loads, and last its route and coupling units.
void senhet::save(LineWriter& out) const {
    out.Text(Name);
    out.TextList(CableData);
    out.Fields({FileInt(LineColor), FileInt(LineWidth)});
    SaveFontLines(out, *this);
    out.Bool(ScaleFont);
    SaveStyles(out, *this);
    out.Fields({FileInt(Owner1), FileInt(Owner2)});
    out.Fields({FileInt(Port1), FileInt(Port2)});
    out.Fields({FileBool(OnZone1), FileBool(OnZone2)});
    out.Fields({FileBool(AtJunction1), FileBool(AtJunction2)});
    out.Fields({FileInt(Junction1), FileInt(Junction2)});
    out.Fields({FileInt(WireCount), FileDouble(Length)});
    out.Int(ConductorCodes.size());
    for (int j = 1; j <= ConductorCodes.size(); ++j)
        out.Int(ConductorCodes(j));
    // One line per load with its R, L and C values. Only the length of r is written and used for
    // all three, so l and c must have at least as many entries.
    auto loads = [&](const d1Darray& r, const d1Darray& l, const d1Darray& c) {
        out.Int(r.size());
        for (int j = 1; j <= r.size(); ++j)
            SaveDoubles3(out, r(j), l(j), c(j));
    };
    loads(LoadR1, LoadL1, LoadC1);
    loads(LoadR2, LoadL2, LoadC2);
    // Both counts come before either list, so the points cannot be moved up between them without
    // changing the format.
    out.Int(int(RoutePoints.size()));
    out.Int(int(CouplingUnits.size()));
    for (const xypoint& p : RoutePoints)
        p.save(out);
    for (const kenhet& k : CouplingUnits)
        k.save(out);
}

void knut::save(LineWriter& out) const {
    out.Text(Name);
    SaveFontLines(out, *this);
    out.Bool(ScaleFont);
    SaveStyles(out, *this);
    out.Fields({FileInt(X), FileInt(Y)});
    SaveDoubles3(out, RealX, RealY, RealZ);
    out.Table(Connections);
}

namespace {

// Zone record lines 1 .. 9, then line 10 as the caller writes it, then 11 .. 25
// and the records of the zone's objects.
template <typename Line10> void SaveZoneRecord(LineWriter& out, const zon& z, Line10 line10) {
    out.Text(z.Name);
    out.Bool(z.Locked);
    out.TextList(z.ShieldData);
    out.Text(z.EmpFile);
    out.Text(z.RadioFile);
    out.Text(z.LightningFile);
    out.TextList(z.RadarFiles);
    out.Text(z.RadioBackgroundFile);
    out.TextList(z.Notes);
    line10();
    SaveBoxPosition(out, z);
    SaveDoubles3(out, z.RealSizeX, z.RealSizeY, z.RealSizeZ);
    SaveDoubles3(out, z.OriginX, z.OriginY, z.OriginZ);
    SaveDoubles3(out, z.OffsetX, z.OffsetY, z.OffsetZ);
    out.Int(z.Reserved);
    z.saveBoxTail(out);
    // All four counts precede the first object, and the objects then follow in the same order as
    // their counts.
    out.Int(int(z.Ports.size()));
    out.Int(int(z.FunctionUnits.size()));
    out.Int(int(z.Cables.size()));
    out.Int(int(z.Junctions.size()));
    for (const eport& p : z.Ports)
        p.save(out);
    for (const fenhet& f : z.FunctionUnits)
        f.save(out);
    for (const senhet& s : z.Cables)
        s.save(out);
    for (const knut& k : z.Junctions)
        k.save(out);
}

} // namespace

void zon::save(LineWriter& out) const {
    SaveZoneRecord(out, *this, [&] { out.Int(ParentZone); });
}

// Writes this zone and then its descendants depth first, numbering them in the order written. On
// entry counter holds this zone's own number, on return the last number given out. Starting at 1,
// a zone with children A and B, where A has one child, yields 1, A 2, A's child 3, B 4; the
// parents of the last three are 1, 2 and 1.
void zon::saveTree(const Project& project, LineWriter& out, int& counter, int parentSeq) const {
    const int sequence = counter;
    SaveZoneRecord(out, *this, [&] {
        out.Fields({FileInt(sequence), FileInt(parentSeq), FileInt(Number)});
    });
    for (int child : ChildZones) {
        // An index outside the zone list is passed over before the counter moves, so it leaves no
        // gap in the numbering.
        if (child < 0 || child >= int(project.ZoneList.size()))
            continue;
        ++counter;
        project.ZoneList[size_t(child)].saveTree(project, out, counter, sequence);
    }
}

std::string FormatProjectFile(const Project& project) {
    LineWriter out;
    // Notes have no count ahead of them; the leading star is what sets them apart from the version
    // line that follows.
    for (const std::string& note : project.Header.Notes)
        out.Text("*" + note);
    out.Fields({FileInt(kProgramVersion.Major), FileInt(kProgramVersion.Minor)});
    out.Int(1);
    out.Int(project.Header.DrawingColor);
    const CanvasFont& font = project.Header.Font;
    out.Text(font.Name);
    out.Int(font.Size);
    out.Int(font.Color);
    out.Raw(font.Bold ? "fsBold" : "-");
    out.Raw(font.Italic ? "fsItalic" : "-");
    out.Raw(font.Underline ? "fsUnderline" : "-");
    out.Int(int(project.ZoneList.size()));
    // Zones go out in list order because ParentZone is an index into that list; another order
    // would make the stored parents point at the wrong zones.
    for (const zon& z : project.ZoneList)
        z.save(out);
    return std::move(out.Data());
}

namespace {

Result WriteText(const Project::FileWriter& writer, const std::filesystem::path& path,
                 const std::string& text) {
    // Every temporary file of a project is locked from its first moment: what
    // a killed save left goes now, however young, and another copy's save
    // under way stays.
    if (!writer)
        base::RemoveLeftoverTemporaries(path.string() + ".tmp", std::chrono::seconds(0));
    // An empty reason means success, from the replaceable writer as well as from the built-in one.
    const std::string reason = writer ? writer(path, text) : base::WriteFileAtomic(path, text);
    if (!reason.empty())
        return Result::Fixed(path.string() + ": " + reason);
    return Result::Ok();
}

} // namespace

// Leaves the remembered path and stamp alone. The undo and recovery copies are written through
// here, and they must not pass for the user's own file.
Result Project::WriteProjectFile(const std::filesystem::path& path) const {
    return WriteText(Writer, path, FormatProjectFile(*this));
}

// Saves the user's file and remembers what was written. The modified mark is not cleared here.
Result Project::SaveProjectFile(const std::filesystem::path& path) {
    const std::string text = FormatProjectFile(*this);
    Result r = WriteText(Writer, path, text);
    if (r.ok()) {
        seenPath_ = path;
        // The stamp is taken from the text in memory, not from the file, so a change made by
        // another program right after the save still shows up. After a failed save the old stamp
        // stays.
        seen_ = base::StampOfBytes(text);
    }
    return r;
}

// Tells whether the file last read or saved now has other contents. False for any other path and
// for a file that no longer exists. Paths are compared as text only, without following links.
bool Project::ChangedOnDisk(const std::filesystem::path& path) const {
    if (seenPath_.empty() || path.lexically_normal() != seenPath_.lexically_normal())
        return false;
    const base::FileStamp now = base::StampOf(path);
    return now.exists && now != seen_;
}
