/*
 * Writes a zone subtree or a function unit as text and puts such text back into a project in two
 * stages. PreparePaste reads the text against a const project and fills a PastePlan; CommitPaste
 * then moves that plan into the model. The plan already holds final zone indices, counted from the
 * size of the zone list when it was made, so no zone may be added or removed between the two
 * calls. Reading helpers report a fault by throwing, and PreparePaste turns that into a result.
 */
#include "model/ObjectCopy.h"

#include "model/PortConnections.h"
#include "model/ProjectFile.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_map>

namespace {

constexpr int kInvalidObjectMessage = 554;
// A zone pasted into a smaller one makes it this much larger than the zone.
constexpr int kTargetMargin = 15;

// The carriage return counts as blank, so a kind line from a text with Windows line ends still
// compares equal to "0" or "1". The result is a view into the caller's characters and must not
// outlive them.
std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void Invalid() {
    throw ReadFault{Result::Message(kInvalidObjectMessage)};
}

// A drawing position moved by the paste's shift; one that leaves the range the
// reader accepts would make the project unreadable once saved.
void Shift(int& v, int64_t d) {
    // The shift is a difference of two int positions and may not fit an int itself, so the sum is
    // made in 64 bits and narrowed only after the range check.
    const int64_t moved = int64_t(v) + d;
    if (moved < -LineSource::kMaxCoordinate || moved > LineSource::kMaxCoordinate)
        Invalid();
    v = int(moved);
}

void ShiftBox(boxer& b, int64_t dx, int64_t dy) {
    Shift(b.X, dx);
    Shift(b.Y, dy);
    for (eport& p : b.Ports) {
        Shift(p.X, dx);
        Shift(p.Y, dy);
    }
}

// Moves what this one zone holds, but not its child zones: ReadZones calls it for each zone of the
// subtree with the same shift.
void ShiftZone(zon& z, int64_t dx, int64_t dy) {
    ShiftBox(z, dx, dy);
    for (fenhet& f : z.FunctionUnits)
        ShiftBox(f, dx, dy);
    for (senhet& s : z.Cables) {
        for (xypoint& p : s.RoutePoints) {
            Shift(p.X, dx);
            Shift(p.Y, dy);
        }
        for (kenhet& k : s.CouplingUnits) {
            Shift(k.X, dx);
            Shift(k.Y, dy);
        }
    }
    for (knut& j : z.Junctions) {
        Shift(j.X, dx);
        Shift(j.Y, dy);
    }
}

// The outside tables of the pasted object's own ports list cable ends that are
// not pasted with it; emptied of layers, the first cable joined later is layer 1.
void DropOutsideLayers(boxer& b) {
    for (eport& p : b.Ports)
        FitTable(p.OuterConnections, p.OuterConnections.sizeX(), p.OuterConnections.sizeY(), 0);
}

// The text must be of the kind the caller asked for, so a function-unit text is refused in a zone
// paste; so is a text with no line at all.
void ReadKindLine(LineSource& in, int kind) {
    std::string_view line;
    if (!in.NextLine(line) || Trimmed(line) != (kind == kZoneObject ? "0" : "1"))
        Invalid();
}

// Cable ends on zone ports move to the pasted zone whose source index they
// name; ends at junctions to their own zone. Function-unit ports and junctions
// count within the zone and stay.
void RelinkCableEnds(std::vector<zon>& zones, int start) {
    // The first pasted zone of each source index.
    std::unordered_map<int, int> bySource;
    // Number is the zone's index in the source project and m its place in the text. With source
    // zones 4 and 7 and a start of 10, a cable end owned by 7 moves to zone 11.
    for (size_t m = 0; m < zones.size(); ++m)
        bySource.emplace(zones[m].Number, int(m));
    const auto pastedZone = [&bySource](int sourceIndex) {
        const auto found = bySource.find(sourceIndex);
        return found == bySource.end() ? -1 : found->second;
    };
    for (size_t k = 0; k < zones.size(); ++k)
        for (senhet& s : zones[k].Cables) {
            const auto relink = [&](bool onZone, bool atJunction, int& owner) {
                if (onZone) {
                    const int m = pastedZone(owner);
                    if (m >= 0)
                        owner = start + m;
                    else if (!atJunction)
                        Invalid(); // a port of a zone that is not in the text
                }
                // This comes last so that the junction wins when both flags are set; the owner is
                // then the zone that holds the cable, and a zone missing from the text is no
                // fault.
                if (atJunction)
                    owner = start + int(k);
            };
            relink(s.OnZone1, s.AtJunction1, s.Owner1);
            relink(s.OnZone2, s.AtJunction2, s.Owner2);
        }
}

// Levels from the outermost zone down to `zone` (0 for the outermost).
int ZoneDepth(const Project& project, int zone) {
    // The depth bound also ends the walk if the parent links form a loop; the value is then over
    // kMaxZoneDepth, and ReadZones refuses the paste.
    int depth = 0;
    for (int at = project.ZoneList[size_t(zone)].ParentZone;
         at >= 0 && at < int(project.ZoneList.size()) && depth <= kMaxZoneDepth;
         at = project.ZoneList[size_t(at)].ParentZone)
        ++depth;
    return depth;
}

void ReadZones(const Project& project, LineSource& in, PastePlan& plan) {
    const zon& target = project.ZoneList[size_t(plan.Target)];
    const int count = in.Count();
    if (count < 1)
        Invalid();
    // CommitPaste appends the zones at the end of the list, so the current size is the index the
    // first one will get.
    plan.Start = int(project.ZoneList.size());
    ZoneRecordContext context{project, false, plan.NodeCounter};
    int64_t dx = 0, dy = 0;
    // The model's walks over the tree recurse once per level.
    std::vector<int> depth;
    for (int k = 0; k < count; ++k) {
        int sequence = 0, parentSequence = -1;
        zon z = ReadZoneRecord(in, context, true, &sequence, &parentSequence);
        if (k == 0) {
            // The root lands 10 right of the target's X and 10 below its Y value: with target X
            // 100 and root X 40, dx is 70 and X becomes 110. The later zones reuse this shift,
            // which keeps the layout of the subtree.
            dx = int64_t(target.X) - z.X + 10;
            dy = int64_t(target.Y) - z.Y - 10;
            z.ParentZone = plan.Target;
            z.PositionLocked = false;
            DropOutsideLayers(z);
            depth.push_back(ZoneDepth(project, plan.Target) + 1);
        } else {
            // Each zone's parent comes before it in the text.
            if (parentSequence < 0 || parentSequence >= k)
                Invalid();
            z.ParentZone = plan.Start + parentSequence;
            depth.push_back(depth[size_t(parentSequence)] + 1);
        }
        if (depth.back() > kMaxZoneDepth)
            Invalid();
        z.Name = base::LoadStr(324) + z.Name;
        for (fenhet& f : z.FunctionUnits)
            f.ParentZone = plan.Start + k;
        ShiftZone(z, dx, dy);
        plan.Zones.push_back(std::move(z));
    }
    // Done after the last record is read, because a cable may end on a zone that comes later in
    // the text.
    RelinkCableEnds(plan.Zones, plan.Start);
    // The links now hold final indices, but the zones are still in the plan, so the lookup takes
    // Start off again; an index outside the pasted zones gives null.
    const ZoneAt pasted = [&plan](int i) {
        const int m = i - plan.Start;
        return m >= 0 && m < int(plan.Zones.size()) ? &plan.Zones[size_t(m)] : nullptr;
    };
    for (const zon& z : plan.Zones)
        CheckZoneCables(z, pasted);

    const zon& root = plan.Zones[0];
    // A root 100 wide needs 115: a target 114 wide sets the flag and is to grow to 115, while one
    // 200 wide keeps its 200. One side that is too small is enough to set the flag.
    plan.TooLarge =
        target.Width < root.Width + kTargetMargin || target.Height < root.Height + kTargetMargin;
    plan.TargetWidth = std::max(target.Width, root.Width + kTargetMargin);
    plan.TargetHeight = std::max(target.Height, root.Height + kTargetMargin);
    if (plan.TargetWidth > LineSource::kMaxCoordinate ||
        plan.TargetHeight > LineSource::kMaxCoordinate)
        Invalid();
}

// The counterpart of ReadZones for a single record, with the same offsets of 10. The parent is the
// existing target zone, so no index from Start is needed.
void ReadUnit(const Project& project, LineSource& in, PastePlan& plan) {
    const zon& target = project.ZoneList[size_t(plan.Target)];
    ZoneRecordContext context{project, false, plan.NodeCounter};
    fenhet f = ReadFenhetRecord(in, context);
    const int64_t dx = int64_t(target.X) - f.X + 10;
    const int64_t dy = int64_t(target.Y) - f.Y - 10;
    f.ParentZone = plan.Target;
    f.Name = base::LoadStr(324) + f.Name;
    f.PositionLocked = false;
    DropOutsideLayers(f);
    ShiftBox(f, dx, dy);
    plan.Unit = std::move(f);
}

} // namespace

int CopyTextKind(std::string_view text) {
    LineSource in(text);
    std::string_view line;
    if (!in.NextLine(line))
        return -1;
    line = Trimmed(line);
    return line == "0" ? kZoneObject : line == "1" ? kFunitObject : -1;
}

ClipboardSummary DescribeClipboard(std::string_view text) {
    const std::vector<std::string_view> lines = base::LineViews(text);
    if (lines.empty())
        return {555, {}};
    const int kind = CopyTextKind(text);
    // The name follows the kind line directly in a function-unit text, but comes after the zone
    // count in a zone text.
    const size_t nameLine = kind == kZoneObject ? 2 : 1;
    if (kind < 0)
        return {0, {}};
    return {kind == kZoneObject ? 556 : 558,
            nameLine < lines.size() ? std::string(lines[nameLine]) : std::string()};
}

std::vector<CopyListRow> CopyListRows(const Project& project, int kind) {
    std::vector<CopyListRow> rows;
    const auto& zones = project.ZoneList;
    for (size_t z = 0; z < zones.size(); ++z) {
        if (kind == kZoneObject) {
            if (zones[z].ParentZone != -1)
                rows.push_back({int(z), -1, zones[z].Name});
            continue;
        }
        for (size_t u = 0; u < zones[z].FunctionUnits.size(); ++u)
            rows.push_back({int(z), int(u),
                            zones[z].FunctionUnits[u].Name + base::LoadStr(655) + zones[z].Name});
    }
    return rows;
}

std::string ZoneCopyText(Project& project, int zone) {
    // RelinkCableEnds matches the owners of cable ends with these numbers, so they must be set
    // before saveTree writes the records.
    for (size_t i = 0; i < project.ZoneList.size(); ++i)
        project.ZoneList[i].Number = int(i);
    const zon& z = project.ZoneList.at(size_t(zone));
    LineWriter out;
    out.Int(kZoneObject);
    // ReadZones reads exactly as many records as this line says.
    out.Int(z.countTree(project));
    int counter = 0;
    z.saveTree(project, out, counter, -1);
    return std::move(out.Data());
}

std::string FenhetCopyText(const Project& project, int zone, int unit) {
    LineWriter out;
    out.Int(kFunitObject);
    // at() throws std::out_of_range for a bad index; -1 becomes a huge size_t and throws as well.
    project.ZoneList.at(size_t(zone)).FunctionUnits.at(size_t(unit)).save(out);
    return std::move(out.Data());
}

std::string SaveClipboardFile(const std::filesystem::path& path, std::string_view text) {
    return base::WriteFileAtomic(path, text);
}

bool LoadClipboardFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::string bytes;
    if (!base::ReadFile(path, bytes, error, base::FileKind::Description))
        return false;
    // Files written elsewhere may hold their texts in the Windows code page.
    text = DecodeFileText(bytes);
    return true;
}

Result PreparePaste(const Project& project, std::string_view text, int kind, int target,
                    PastePlan& plan) {
    plan = PastePlan{};
    plan.Kind = kind;
    plan.Target = target;
    // Reading starts from the project's counter but works on the plan's copy, which goes back to
    // the project only in CommitPaste.
    plan.NodeCounter = project.NodeCounter;
    if (target < 0 || target >= int(project.ZoneList.size()) ||
        (kind != kZoneObject && kind != kFunitObject))
        return Result::Message(kInvalidObjectMessage);
    try {
        // As the project reader: texts that are no valid UTF-8 are in the Windows code page.
        const std::string decoded = DecodeFileText(text);
        LineSource in(decoded);
        ReadKindLine(in, kind);
        if (kind == kZoneObject)
            ReadZones(project, in, plan);
        else
            ReadUnit(project, in, plan);
    } catch (const ReadFault&) {
        plan = PastePlan{};
        return Result::Message(kInvalidObjectMessage);
    } catch (const std::exception&) {
        // Other exceptions, such as std::bad_alloc, end the same way: the plan is emptied, so no
        // half-read zones are left in it.
        plan = PastePlan{};
        return Result::Message(kInvalidObjectMessage);
    }
    return Result::Ok();
}

void CommitPaste(Project& project, PastePlan plan) {
    zon& target = project.ZoneList.at(size_t(plan.Target));
    if (plan.Kind == kFunitObject) {
        target.FunctionUnits.push_back(std::move(plan.Unit));
    } else {
        // target refers to an element of ZoneList, so its size is set before the push_back calls
        // below, which may move the elements and leave the reference dangling.
        if (plan.TooLarge) {
            target.setWidth(plan.TargetWidth);
            target.setHeight(plan.TargetHeight);
        }
        // The order must stay that of the plan, as parents and cable ends already name zone s as
        // Start + s.
        for (zon& z : plan.Zones)
            project.ZoneList.push_back(std::move(z));
        // The child lists are rebuilt from ParentZone alone, in ascending index order, so a pasted
        // root becomes the last child of its target. A zone with parent -1 enters no list.
        for (zon& z : project.ZoneList)
            z.ChildZones.clear();
        for (size_t i = 0; i < project.ZoneList.size(); ++i) {
            const int parent = project.ZoneList[i].ParentZone;
            if (parent >= 0 && parent < int(project.ZoneList.size()))
                project.ZoneList[size_t(parent)].ChildZones.push_back(int(i));
        }
    }
    project.NodeCounter = plan.NodeCounter;
    // Nothing moves; each box, port and route point takes the real position
    // its new place gives it.
    for (size_t i = 0; i < project.ZoneList.size(); ++i) {
        // The shift is zero, and existing zones and units are visited along with the new ones.
        int dx = 0, dy = 0;
        project.ZoneList[i].moveBy(project, dx, dy, int(i), false);
        for (size_t u = 0; u < project.ZoneList[i].FunctionUnits.size(); ++u) {
            int fdx = 0, fdy = 0;
            project.ZoneList[i].FunctionUnits[u].moveBy(project, fdx, fdy, int(i), int(u), false);
        }
    }
}
