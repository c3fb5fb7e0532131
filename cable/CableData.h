#pragma once
// The typed record of a cable's parameter text (the lines of its ".par" file
// that the cable keeps, and that travel inside projects and network files),
// parsed once and read by every user of the text.
//
// Note lines beginning with "*" come first; the first line that does not is
// the keyword line, "Geometridata" or "Matrisdata"; older text holds bare
// matrix rows. Geometry text goes on with the ground line, four counts and one
// line per flat conductor, shield and round conductor; matrix text with the
// kind ("Le", "Ce", "LC", "CC"), the permittivity (Le, Ce) and the matrix
// rows. Both end with the topology section.
//
// Topology: after the line "Topologi" three integers (a count, the number of
// rows, the number of columns), then one line per row with five numbers and
// the row's name to the end of the line. Column 1 is the row type: 1 and 3
// conductors, 2 the opening row of a shield, 4 its closing row; column 3 is
// the conductor number. A shield encloses the rows between its opening and its
// closing row; shields nest.
//
// The record keeps every line as written, so the text it gives back is the
// text it was read from, byte for byte.
#include "platform/base/Fields.h"

#include <Eigen/Core>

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

// Topology rows and columns beyond these are taken as unreadable.
inline constexpr int kMaxTopologyRows = 10000;

struct TopologyRead {
    std::optional<CableTopology> Topology; // set when the section was read
    bool Found = false;                    // a "Topologi" line exists
    std::string Error;                     // why a section that exists cannot be read
    std::optional<int> Count;              // its first number, when that is a whole number
};

// Reads the topology section of `lines` (lines trimmed of blanks; CR
// dropped). Without a "Topologi" line: not found, no error. A section whose
// numbers are missing or not numbers, with fewer than five columns, more rows
// than lines, or a shield row without its partner is refused with a reason.
TopologyRead ReadTopology(const std::vector<std::string>& lines);
TopologyRead ReadTopologyText(std::string_view text);

// ---- Flavours and matrix kinds ---------------------------------------------

enum class ParFlavour { Geometry, Matrix, NoKeyword };

// Le: inductance and permittivity; Ce: capacitance and permittivity; LC:
// inductance and capacitance; CC: capacitance in free space and with dielectrics.
enum class MatrixKind { Le, Ce, LC, CC };

std::string_view KindWord(MatrixKind kind);
// The kind of a trimmed kind line; nullopt when it is none of the four.
std::optional<MatrixKind> KindFromWord(std::string_view word);
// The note line the matrix dialog writes first for the kind.
std::string_view KindNote(MatrixKind kind);
bool HasPermittivity(MatrixKind kind); // Le, Ce
bool HasSecondMatrix(MatrixKind kind); // LC, CC

// A number with "," or "." as decimal mark.
std::optional<double> ParseEitherMark(std::string_view text);

// The largest number of conductors a matrix text may hold.
constexpr int kMaxMatrixConductors = 100;

// ---- Geometry ---------------------------------------------------------------

// Fields of geometry lines: cut at blanks, trimmed of control characters, ","
// read as "."; a field beyond the last gives the last one.
inline constexpr base::FieldRules kGeometryFields{base::FieldRules::Separators::Blanks,
                                                  base::FieldRules::Trim::Controls,
                                                  base::FieldRules::Beyond::LastField, true};

// A field that is not a number is kept as nullopt, with its text for messages.
struct GeometryValue {
    std::optional<double> Value;
    std::string Text;
    // The number, or a base::Exception "'<text>' is not a valid floating point value".
    double Real() const;
};

// The line after the keyword.
struct GroundLine {
    GeometryValue SoilEps, SoilMy, SoilSigma, RefPlaneY;
};

// Horizontal and vertical flat conductors.
struct FlatConductor {
    GeometryValue x, y, wh, t, my, sigma, grupp;
    std::string namn;
};

// Kind 2 is braided (diam, vinkel, antcar and anttrad follow), kind 3 is
// given by a transfer-impedance file named on the next line.
struct ShieldConductor {
    GeometryValue x, y, ri, t, ti, epsfyllre, epsfyllim, epsisol, my, sigma, typ;
    GeometryValue diam, vinkel, antcar, anttrad; // kind 2 only
    std::string namn;
    std::string ztfil;              // kind 3 only
    std::optional<size_t> FileLine; // kind 3: index of the line naming the file
    bool HasFile() const { return typ.Value == 3.0; }
};

struct RoundConductor {
    GeometryValue x, y, r, t, eps, my, sigma;
    std::string namn;
};

struct CableGeometry {
    GroundLine Ground;
    int Horizontals = 0, Verticals = 0, ShieldCount = 0, Rounds = 0; // the count line
    bool CountsRead = false;
    std::vector<FlatConductor> Horizontal, Vertical;
    std::vector<ShieldConductor> Shields;
    std::vector<RoundConductor> Round;
    // Why the rows end early (a missing line, counts that are no counts);
    // the rows read up to there are kept.
    std::string Error;
};

// Counts of geometry rows at or above this are refused.
inline constexpr int kMaxGeometryRows = 1000000;

// ---- Matrices -----------------------------------------------------------------

// The matrices of matrix text in file units (H/m, F/m): First is L for Le and
// LC, C for Ce, the free-space C for CC; Second is C for LC and CC. Cells for
// which the text held no more numbers are NaN.
struct CableMatrices {
    MatrixKind Kind = MatrixKind::Le;
    std::string EpsText; // the permittivity line, trimmed (Le, Ce)
    Eigen::MatrixXd First, Second;
};

struct MatricesRead {
    std::optional<CableMatrices> Matrices;
    bool Refused() const { return !Matrices; } // a kind that is none, or no sane size
};

// Reads the matrices that follow line `keyword`: the kind line must be one of
// the four words and the first matrix row gives N (its numeric fields, "," or
// "." as mark; 1 ... 100). Then N x N numbers (2N x N for LC and CC) are read
// row by row across lines, as far as they go.
MatricesRead ReadMatrices(const std::vector<std::string>& lines, size_t keyword);

// ---- The whole record ---------------------------------------------------------

struct SourceLine {
    std::string Text; // without its line end
    std::string End;  // "\n", "\r\n" or "" (the last line without one)
};

struct CableData {
    std::vector<SourceLine> Lines;
    std::vector<std::string> Trimmed; // each line trimmed of blanks and CR
    ParFlavour Flavour = ParFlavour::NoKeyword;
    std::optional<size_t> KeywordLine; // the first line that is not a note
    // The last line that is "Geometridata" or "Matrisdata"; empty when none.
    std::string LastKeyword;
    // The block from the first line that is "Geometridata", wherever it stands
    // (a tower cable's text names its tower file first).
    std::optional<size_t> GeometryLine;
    std::optional<CableGeometry> Geometry;
    std::vector<CableGeometry> MoreGeometry; // further "Geometridata" blocks
    std::optional<CableMatrices> Matrices;   // matrix flavour with a readable kind and size
    // The first number after "Topologi": the conductors without the reference.
    std::optional<int> TopologyCount;
    std::optional<CableTopology> Topology;
    std::string TopologyError; // why a topology section that exists cannot be read

    // The text as it was read.
    std::string Text() const;
    bool IsFileNameLine(size_t line) const;
};

// The record of a text; every line keeps its own line end.
CableData ReadCableDataText(std::string_view text);
// The record of lines without line ends (a cable's stored lines); Text()
// ends each with "\n".
CableData ReadCableData(const std::vector<std::string>& lines);

// Where the text of a parameter file shows that the file was cut short: its
// 1-based line (the last line that holds anything; 0 when none does);
// nullopt when it reads as whole. Text with a keyword ends with
// its topology section, which must be there with its three numbers and every
// row it declares, each of five numbers; text without a keyword holds two
// matrix rows a wire, the last as long as the first.
std::optional<size_t> CutLine(const CableData& data);
// The same with what shows the cut, for the user ("the topology section is
// cut short").
struct FileCut {
    size_t Line;
    std::string Why;
};
std::optional<FileCut> FindCut(const CableData& data);
// Whether the text ends, without its last line end, inside the keyword
// "Topologi" ("Topo"): cut there, whatever data came before. FindCut says so.
bool EndsInsideTopologyKeyword(const CableData& data);

} // namespace cable
