/*
 * Applies the user's filter choices straight to a port of the project and refits its two
 * connection tables. Open comes first: it takes the undo copy, the shield values and the terminals
 * the tables start from. Reading, copying or switching a filter then changes the port and State
 * and finishes in ResizeTables, unless a circuit is refused early. ResizeTables leaves at most one
 * of filter file and filter circuit in place and carries the connections from the remembered
 * terminals to the new ones. Cancel needs the copy taken by Open, so it has to run before Close.
 */
#include "model/ZonePortEditor.h"

#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/ProjectNotes.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = base::AsciiLower(c);
    return s;
}

bool IsTrm(const std::filesystem::path& file) {
    return Lower(file.extension().string()) == ".trm";
}

// The first character of a circuit line after its blanks, in upper case.
char LineLetter(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    return t.empty() ? '\0' : base::AsciiUpper(t.front());
}

// The file name without folder ("\" or "/") and extension.
std::string FilterTitle(const std::string& path) {
    // Only the last extension goes, so "a.b.trm" gives "a.b"; a name whose only dot comes first,
    // such as ".trm", stays whole.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// An end on zone port `port` (0-based) of zone `zone`; junction ends never are.
bool OnThisPort(bool onZone, bool atJunction, int owner, int number, int zone, int port) {
    // Cable ends store port numbers from 1 while the editor counts from 0, hence the + 1.
    return onZone && !atJunction && owner == zone && number == port + 1;
}

} // namespace

std::pair<int, int> CountCircuitNodes(const TextList& circuit) {
    std::pair<int, int> counts{0, 0};
    for (const std::string& line : circuit) {
        const char c = LineLetter(line);
        counts.first += c == 'A';
        counts.second += c == 'B';
    }
    return counts;
}

int ReadFilterPortCount(const std::filesystem::path& file) {
    std::string text, error;
    if (!IsTrm(file) || !base::ReadFile(file, text, error))
        return -1;
    const std::vector<std::string_view> lines = base::LineViews(text);
    size_t i = 0;
    // An empty line ends the skipping too and is then taken as the data row.
    while (i < lines.size() && !lines[i].empty() && lines[i][0] == '*')
        ++i;
    if (i >= lines.size())
        return -1;
    // A row of a filter with n connections holds 1 + n(n + 1) numbers, one
    // decimal mark each. The first row is read (a one-row file has its count),
    // whole (a row of 13 or more connections too).
    const long marks = std::count_if(lines[i].begin(), lines[i].end(),
                                     [](char c) { return c == ',' || c == '.'; });
    // The connections of both sides are counted together in n. For n = 4 the row has 21 marks, so
    // d = 20; the loop stops at g = 5, the first with g(g + 1) above 20, and 5 / 2 + 1 gives 3:
    // two conductors and the reference. A row without marks still gives 1, so -1 remains the sign
    // of failure.
    const long d = marks - 1;
    long g = 1;
    while (g * (g + 1) <= d)
        ++g;
    return int(g / 2 + 1);
}

bool IsMeasuredFilterFile(const std::string& file) {
    std::error_code ec;
    // The overload with an error code reports a failed lookup as false instead of throwing.
    return IsTrm(file) && std::filesystem::is_regular_file(file, ec);
}

std::vector<std::string> ReadFilterNotes(const std::filesystem::path& file) {
    if (!IsTrm(file))
        return {};
    std::optional<std::vector<std::string>> notes = ReadLeadingNotes(file, 2047, 1000);
    if (!notes)
        return {};
    for (std::string& line : *notes)
        line = DecodeFileText(line);
    return *notes;
}

ZonePortEditor::ZonePortEditor(Project& project, int zone, int port)
    : project_(project), zone_(zone), port_(port) {}

eport& ZonePortEditor::Port() const {
    // Looked up anew at each call, so no reference into the vectors is kept between calls. A zone
    // or port number out of range throws std::out_of_range.
    return project_.ZoneList.at(size_t(zone_)).Ports.at(size_t(port_));
}

bool ZonePortEditor::FilterFileExists() const {
    const std::string& file = Port().FilterFile;
    // String 0 is the text a port holds in place of a path when it has no filter file, so it must
    // not be looked up on disk.
    return file != base::LoadStr(0) && base::FileExists(file);
}

int ZonePortEditor::MeasuredCount() const {
    // The file is read again at each call; -1 stands for a missing file as well as for one without
    // a usable row.
    return FilterFileExists() ? ReadFilterPortCount(Port().FilterFile) : -1;
}

void ZonePortEditor::Open() {
    eport& p = Port();
    // The copy keeps a missing filter file's path, so that Cancel keeps it too.
    undo_ = EditSnapshot<eport>(p);
    default_.Forget();
    shieldsAtOpen_.clear();
    for (const zon& z : project_.ZoneList)
        shieldsAtOpen_.push_back(ShieldConnectionsOf(z));
    const std::string notDefined = base::LoadStr(0);
    State = ZonePortState{};
    // The table size includes the reference: 4 rows mean 3 through conductors. The clamp turns an
    // empty table's -1 into 1.
    State.Through = std::clamp(p.OuterConnections.sizeY() - 1, kMinThrough, kMaxThrough);
    if (p.FilterFile != notDefined && !FilterFileExists())
        p.FilterFile = notDefined;
    // A file wins over a circuit when the port holds both. A missing file was replaced just above,
    // so here the name belongs to an existing one.
    if (p.FilterFile != notDefined) {
        State.Filter = true;
        p.FilterCircuit.clear();
    } else if (!p.FilterCircuit.empty()) {
        State.Filter = true;
    }
    // These take the tables' present sizes and need State.Filter already set, because Terminals
    // reads it. The FilterCheck that follows refits the tables from this starting point.
    inner_ = Terminals(true, p.InnerConnections.sizeY());
    outer_ = Terminals(false, p.OuterConnections.sizeY());
    FilterCheck(State.Filter);
}

void ZonePortEditor::OpeningFilterBack() {
    // Prefers the opening copy's file and falls back to its circuit when that file is gone. The
    // copy itself is not changed, so this can be repeated.
    eport& p = Port();
    p.FilterFile = Opening().FilterFile;
    p.FilterCircuit.clear();
    if (!FilterFileExists()) {
        p.FilterFile = base::LoadStr(0);
        p.FilterCircuit = Opening().FilterCircuit;
    }
}

void ZonePortEditor::FilterCheck(bool ticked) {
    eport& p = Port();
    State.Filter = ticked;
    // Unticking drops file and circuit alike. Ticking again straight afterwards finds no file name
    // and so brings back the filter of the opening copy, not one read in between.
    if (!ticked) {
        State.UseDefault = false;
        p.FilterFile = base::LoadStr(0);
        p.FilterCircuit.clear();
    } else if (p.FilterFile == base::LoadStr(0)) {
        OpeningFilterBack();
    } else {
        p.FilterCircuit.clear();
        if (!FilterFileExists()) {
            p.FilterFile = base::LoadStr(0);
            p.FilterCircuit = Opening().FilterCircuit;
        }
    }
    ResizeTables();
}

bool ZonePortEditor::DefaultCheck(bool ticked, const std::string& defaultFile) {
    eport& p = Port();
    std::error_code ec;
    const bool found = ticked && defaultFile != base::LoadStr(0) &&
                       std::filesystem::is_regular_file(defaultFile, ec);
    State.UseDefault = found;
    // File and circuit travel as one value, so that unticking gives back both together. When
    // ticking finds no file, neither branch runs and the pair returns unchanged.
    std::pair<std::string, TextList> filter{p.FilterFile, p.FilterCircuit};
    if (found)
        default_.Tick(filter, {defaultFile, {}});
    else if (!ticked)
        default_.Clear(filter);
    std::tie(p.FilterFile, p.FilterCircuit) = std::move(filter);
    // State.Filter must be on by now: with it off, this call would clear the default file just
    // set.
    ResizeTables();
    return found || !ticked;
}

int ZonePortEditor::ReadFile(const std::string& path, std::string* fault) {
    eport& p = Port();
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    TextList circuit;
    if (ext == ".ckt") {
        // The circuit is read and checked in a local list before the port is touched, which is
        // what lets message 35 leave the port as it was. An empty text means no fault.
        const std::string why =
            !ReadDescriptionFile(path, circuit) ? path : GeneratorTimeFault(path, circuit);
        if (!why.empty()) {
            if (fault)
                *fault = why;
            return 35;
        }
    }
    State.UseDefault = false;
    int message = 0;
    if (ext == ".ckt") {
        p.FilterFile = base::LoadStr(0);
        p.FilterCircuit = std::move(circuit);
        // The check looks at the port's own circuit, so the circuit has to be stored first and is
        // cleared again on refusal. The tables then shrink to the reference alone if the filter is
        // ticked.
        if (!HasFilterNodes()) {
            p.FilterCircuit.clear();
            message = 723;
        } else if (const auto [a, b] = CountCircuitNodes(p.FilterCircuit); a == 0 || b == 0) {
            p.FilterCircuit.clear();
            message = 756;
        }
    } else if (ext == ".trm") {
        p.FilterCircuit.clear();
        p.FilterFile = path;
        const int m = ReadFilterPortCount(path);
        if (m < 1) {
            p.FilterFile = base::LoadStr(0);
            State.Through = kMinThrough;
        } else {
            // Keeps the conductor counter in step with the file: 3 terminals with the reference
            // give 2 conductors, and unticking the filter later leaves that many.
            State.Through = std::clamp(m - 1, kMinThrough, kMaxThrough);
        }
    } else {
        message = 50;
    }
    ResizeTables();
    return message;
}

void ZonePortEditor::SetThrough(int count) {
    State.Through = std::clamp(count, kMinThrough, kMaxThrough);
    ResizeTables();
}

void ZonePortEditor::SetDirection(bool aInside) {
    eport& p = Port();
    // Set before the terminals are rebuilt, since TerminalNames picks the A or B lines by it. No
    // resizing is needed while both sides have the same number of terminals; ResizeTables disables
    // the direction choice when they differ.
    p.AInside = aInside;
    // The tables stay as they are; their terminals take the names of the
    // sides they now face.
    inner_ = Terminals(true, p.InnerConnections.sizeY());
    outer_ = Terminals(false, p.OuterConnections.sizeY());
}

PortTerminals ZonePortEditor::Terminals(bool inside, int count) const {
    PortTerminals t;
    // Only a circuit names its terminals; through conductors and a measured
    // filter's connections are numbered, and keep their numbers.
    if (State.Filter && !Port().FilterCircuit.empty()) {
        t.Names = TerminalNames(inside);
        // TerminalNames puts the reference last in every case, so there is an entry to remove.
        // Count still includes it, and the Reference flag marks it.
        t.Names.pop_back(); // the reference
    }
    t.Count = count;
    t.Reference = true;
    return t;
}

void ZonePortEditor::ResizeTables() {
    eport& p = Port();
    int inside = State.Through + 1, outside = State.Through + 1;
    State.DirectionEnabled = true;
    if (State.Filter && FilterFileExists()) {
        p.FilterCircuit.clear();
        // An existing file that gives no count returns -1, which becomes two empty tables here.
        inside = outside = std::max(0, MeasuredCount());
    } else if (State.Filter) {
        p.FilterFile = base::LoadStr(0);
        const auto [a, b] = CountCircuitNodes(p.FilterCircuit);
        // One more than the lines, for the reference: 3 A lines and 2 B lines give 4 terminals
        // inside and 3 outside, which also fixes the direction.
        inside = a + 1;
        outside = b + 1;
        if (inside != outside) {
            // The sides differ in size: which faces the inside is fixed.
            p.AInside = true;
            State.DirectionEnabled = false;
        }
    } else {
        p.FilterCircuit.clear();
        p.FilterFile = base::LoadStr(0);
    }
    // Built only now, because the names depend on the filter and direction settled above. The
    // remembered terminals are replaced after both fits, since the fits need the old ones to find
    // where each connection belongs.
    const PortTerminals innerNow = Terminals(true, inside), outerNow = Terminals(false, outside);
    FitTerminals(p.InnerConnections, inner_, innerNow);
    FitTerminals(p.OuterConnections, outer_, outerNow);
    inner_ = innerNow;
    outer_ = outerNow;
}

bool ZonePortEditor::HasFilterNodes() const {
    const TextList& c = Port().FilterCircuit;
    return std::any_of(c.begin(), c.end(), IsConnectionLine);
}

bool ZonePortEditor::MeasuredFilter() const {
    return State.Filter && Port().FilterCircuit.empty() && IsMeasuredFilterFile(Port().FilterFile);
}

std::vector<std::string> ZonePortEditor::TerminalNames(bool inside) const {
    const eport& p = Port();
    std::vector<std::string> names;
    if (State.Filter && !p.FilterCircuit.empty()) {
        // The two flags agree for the A side: with AInside false, the outside gets the A lines and
        // the inside the B lines.
        const char aSide = inside == p.AInside ? 'A' : 'B';
        for (const std::string& line : p.FilterCircuit)
            if (LineLetter(line) == aSide)
                names.push_back(ConnectionName(line));
    } else {
        // A count of 3 gives the names 1 and 2. A failed count makes n negative, the loop does not
        // run and the reference stands alone.
        const int n = State.Filter ? MeasuredCount() - 1 : State.Through;
        for (int k = 1; k <= n; ++k)
            names.push_back(std::to_string(k));
    }
    names.emplace_back("Ref.");
    return names;
}

int ZonePortEditor::CableEnds(bool inside) const {
    int count = 0;
    for (size_t z = 0; z < project_.ZoneList.size(); ++z) {
        // For the inside only the port's own zone is searched, for the outside only the other
        // zones. A cable with both ends on the port counts twice.
        if ((int(z) == zone_) != inside)
            continue;
        for (const senhet& c : project_.ZoneList[z].Cables) {
            count += OnThisPort(c.OnZone1, c.AtJunction1, c.Owner1, c.Port1, zone_, port_);
            count += OnThisPort(c.OnZone2, c.AtJunction2, c.Owner2, c.Port2, zone_, port_);
        }
    }
    return count;
}

std::vector<std::string> ZonePortEditor::InfoLines() const {
    const eport& p = Port();
    return {base::LoadStr(400) + project_.ZoneList.at(size_t(zone_)).Name,
            base::LoadStr(449) + std::to_string(CableEnds(true)),
            base::LoadStr(450) + std::to_string(CableEnds(false)),
            base::LoadStr(451) +
                (p.FilterCircuit.empty() ? FilterTitle(p.FilterFile) : base::LoadStr(719))};
}

std::vector<FilterSource> ZonePortEditor::OtherFilters() const {
    std::vector<FilterSource> sources;
    const std::string notDefined = base::LoadStr(0);
    for (size_t z = 0; z < project_.ZoneList.size(); ++z) {
        const std::vector<eport>& ports = project_.ZoneList[z].Ports;
        for (size_t k = 0; k < ports.size(); ++k) {
            if (int(z) == zone_ && int(k) == port_)
                continue;
            const eport& e = ports[k];
            // The file is not looked up on disk here, so a listed filter may name one that is
            // gone; ResizeTables then drops the name after copying.
            if (!e.FilterCircuit.empty() || (!e.FilterFile.empty() && e.FilterFile != notDefined))
                sources.push_back({int(z), int(k), !e.FilterCircuit.empty()});
        }
    }
    return sources;
}

std::vector<std::string> ZonePortEditor::OtherFilterEntries() const {
    std::vector<std::string> entries;
    for (const FilterSource& s : OtherFilters()) {
        const zon& z = project_.ZoneList[size_t(s.Zone)];
        // Entries follow the order of OtherFilters, so an entry's position also selects its source
        // there.
        entries.push_back(z.Ports[size_t(s.Port)].Name + base::LoadStr(656) + z.Name +
                          base::LoadStr(s.Circuit ? 854 : 853));
    }
    return entries;
}

void ZonePortEditor::CopyFrom(const FilterSource& source) {
    const eport from = project_.ZoneList.at(size_t(source.Zone)).Ports.at(size_t(source.Port));
    eport& p = Port();
    p.FilterCircuit = from.FilterCircuit;
    p.FilterFile = from.FilterFile;
    // Needs the filter ticked, as CanCopyFromOther requires; otherwise this call would clear what
    // was just copied.
    ResizeTables();
}

ConnectionOpening ZonePortEditor::OpenConnections(bool inside) {
    const eport& p = Port();
    const bool measured = State.Filter && p.FilterCircuit.empty();
    return OpenZonePortConnections(project_, zone_, port_, inside, TerminalNames(inside),
                                   measured ? p.FilterFile : base::LoadStr(0));
}

void ZonePortEditor::Cancel() {
    // Only the port goes back. State and the remembered terminals keep their last values, so Open
    // is needed before editing again.
    undo_.Restore(Port());
}

bool ZonePortEditor::ShieldValuesChanged() const {
    // A changed number of zones counts as a change and also keeps the index below in range. Close
    // empties the saved list, so ask before closing.
    if (shieldsAtOpen_.size() != project_.ZoneList.size())
        return true;
    for (size_t z = 0; z < project_.ZoneList.size(); ++z)
        if (ShieldConnectionsOf(project_.ZoneList[z]) != shieldsAtOpen_[z])
            return true;
    return false;
}

void ZonePortEditor::Close() {
    undo_.Clear();
    shieldsAtOpen_.clear();
}
