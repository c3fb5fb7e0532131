#pragma once
// The typed record of a cable's parameter text (the lines of its ".par" file
// that the cable keeps), parsed once and read by every user of the text.
//
// So far it holds the topology section: after the line "Topologi" three
// integers (a count, the number of rows, the number of columns), then one
// line per row with five numbers and the row's name to the end of the line.
// Column 1 is the row type: 1 and 3 conductors, 2 the opening row of a
// shield, 4 its closing row; column 3 is the conductor number. A shield
// encloses the rows between its opening and its closing row; shields nest.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cable {

enum RowType : int {
    PlainConductor = 1,
    ShieldOpening = 2,
    ShieldedConductor = 3,
    ShieldClosing = 4
};

struct TopologyRow {
    int Type = 0;                   // column 1, truncated
    std::array<double, 5> Values{}; // the five numbers as written
    int Conductor = 0;              // column 3 truncated; a closing row takes its opening row's
    std::string Name;               // the rest of the line, blanks trimmed

    bool IsConductor() const { return Type == PlainConductor || Type == ShieldedConductor; }
};

// One shield: its opening and closing rows (1-based). Shields are numbered
// from the bottom up: shield 1 is the one whose closing row is lowest.
struct ShieldRows {
    int Opening = 0;
    int Closing = 0;
};

struct CableTopology {
    int Count = 0;   // the first integer (rows whose type is not 4); not relied on
    int Columns = 0; // the number of columns the section declares
    std::vector<TopologyRow> Rows;
    std::vector<ShieldRows> Shields;

    int RowCount() const { return int(Rows.size()); }
    // Row r, 1-based.
    const TopologyRow& Row(int r) const { return Rows.at(size_t(r - 1)); }
    // Rows of type 1; a shield's connection values sit at its conductor
    // number less this count.
    int PlainConductorCount() const;
    // The shield index of a conductor number (conductor less the type-1 rows).
    int ShieldIndex(int conductor) const { return conductor - PlainConductorCount(); }
    // The shield (1-based) whose closing row is `row`; 0 when none.
    int ShieldClosedAt(int row) const;
    // Shield s lies inside another shield.
    bool IsNested(int shield) const;
    // Row r lies strictly between the opening and closing rows of some shield.
    bool InsideShield(int row) const;
};

// The record of one cable's parameter text.
struct CableData {
    std::optional<CableTopology> Topology;
};

// Topology rows and columns beyond these are taken as unreadable.
inline constexpr int kMaxTopologyRows = 10000;

struct TopologyRead {
    std::optional<CableTopology> Topology; // set when the section was read
    bool Found = false;                    // a "Topologi" line exists
    std::string Error;                     // why a section that exists cannot be read
};

// Reads the topology section of `lines` (lines trimmed of blanks; CR
// dropped). Without a "Topologi" line: not found, no error. A section whose
// numbers are missing or not numbers, with fewer than five columns, more rows
// than lines, or a shield row without its partner is refused with a reason.
TopologyRead ReadTopology(const std::vector<std::string>& lines);
TopologyRead ReadTopologyText(std::string_view text);

// The record of a cable's parameter text.
CableData ReadCableData(const std::vector<std::string>& lines);

} // namespace cable
