#pragma once
// The zone port editor without its form. A zone port joins the cables inside
// its zone to those outside it, through plain through conductors, a measured
// filter file or a filter circuit whose "A" and "B" lines are the terminals
// of its two sides. The editor changes the port in place as the user works,
// keeps both connection tables sized to the filter, and puts back what the
// port held when it was opened on Cancel. The form mirrors `State`.
#include "model/EditSession.h"
#include "model/PortConnections.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The numbers of circuit lines that begin with "A" and with "B" (either case,
// blanks trimmed).
std::pair<int, int> CountCircuitNodes(const TextList& circuit);
// The terminals of one side of a measured ".trm" filter, its reference
// included, from the first data row (a row of 1 + n(n + 1) values, one
// decimal mark each, for n connections); -1 when the file cannot be read, has
// no data row or is no ".trm".
int ReadFilterPortCount(const std::filesystem::path& file);
// An existing file with the extension ".trm" in any case.
bool IsMeasuredFilterFile(const std::string& file);
// The leading note lines of a measured filter ("*" lines) without their "*";
// empty unless the file is a readable ".trm".
std::vector<std::string> ReadFilterNotes(const std::filesystem::path& file);

// What the form shows besides the port itself.
struct ZonePortState {
    bool Filter = false;          // "Filter" ticked
    bool UseDefault = false;      // "Use default file" ticked
    int Through = 1;              // the through-conductor counter, 1..100
    bool DirectionEnabled = true; // the direction buttons can be used
};

// Another zone port whose filter can be copied.
struct FilterSource {
    int Zone = -1, Port = -1;
    bool Circuit = false; // a circuit, else a filter file
};

class ZonePortEditor {
public:
    static constexpr int kMinThrough = 1, kMaxThrough = 100;

    ZonePortEditor(Project& project, int zone, int port);

    eport& Port() const;
    const eport& Opening() const { return undo_.Saved(); }
    ZonePortState State;

    // Takes the opening copy and sets the state from the port.
    void Open();
    // "Filter" ticked or unticked.
    void FilterCheck(bool ticked);
    // "Use default file": false when ticking found no default file (the box
    // is then unticked and the filter stays as it was). Unticking gives back
    // the filter the tick replaced.
    bool DefaultCheck(bool ticked, const std::string& defaultFile);
    // A file chosen with "Read file": 0, or the message to show (723 no
    // connection nodes, 756 one side missing, 50 neither ".ckt" nor ".trm";
    // 35 a circuit that cannot be read or has a generator time its panel
    // refuses: the port stays as it was and `fault` says where).
    int ReadFile(const std::string& path, std::string* fault = nullptr);
    // The through-conductor counter.
    void SetThrough(int count);
    // The direction buttons: A nodes inside.
    void SetDirection(bool aInside);
    // Sizes the terminals of both tables to the filter state.
    void ResizeTables();

    // Circuit lines with a connection node.
    bool HasFilterNodes() const;
    // "Filter" ticked for an existing ".trm" file.
    bool MeasuredFilter() const;
    // Terminals of the inside or the outside as the filter state gives them.
    std::vector<std::string> TerminalNames(bool inside) const;
    // Cable ends at the port from inside its zone and from outside it.
    int CableEnds(bool inside) const;
    // The four lines of the information box.
    std::vector<std::string> InfoLines() const;

    // Other zone ports with a circuit or a filter file, zones and ports in order.
    std::vector<FilterSource> OtherFilters() const;
    // Their list entries: "<port> on <zone> (circuit)".
    std::vector<std::string> OtherFilterEntries() const;
    bool CanCopyFromOther() const { return State.Filter && !OtherFilters().empty(); }
    void CopyFrom(const FilterSource& source);

    // The cable connection editor's opening for the inside (table 1) or the
    // outside (table 2).
    ConnectionOpening OpenConnections(bool inside);

    // Cancel: the port as it was opened. Shield connection values the cable
    // connection editor wrote meanwhile stay.
    void Cancel();
    // Those values differ from when the port was opened.
    bool ShieldValuesChanged() const;
    // Forgets the opening copy.
    void Close();

private:
    // The filter of the opening copy back, or none when its file is gone.
    void OpeningFilterBack();
    // The terminals of a side as a filter circuit names them (unnamed
    // otherwise), for a table of `count` of them.
    PortTerminals Terminals(bool inside, int count) const;
    bool FilterFileExists() const;
    int MeasuredCount() const;

    Project& project_;
    int zone_, port_;
    EditSnapshot<eport> undo_;
    DefaultFileChoice<std::pair<std::string, TextList>> default_;
    std::vector<std::vector<ShieldConnectionValues>> shieldsAtOpen_;
    // The terminals the tables were last fitted to: a connection stays on its
    // terminal when the filter changes them.
    PortTerminals inner_, outer_;
};
