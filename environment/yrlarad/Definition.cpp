/*
 * Reads the definition file "frad.xxx" and the data files it names into a Definition, checking
 * values as they are read. ReadDefinition supplies the disk loader and ParseDefinition runs a
 * DefinitionReader, which picks the immunity or the reception layout. Both layouts take lines in
 * strict sequence from one LineReader, so each branch must consume exactly its own lines.
 * ReadShell handles shielding blocks, and the Parse functions read the named files with a
 * LineReader of their own. Checks end in the LineReader's Fail functions, and the code after them
 * relies on those not returning.
 */
#include "environment/yrlarad/Definition.h"

#include "environment/yrlarad/LineReader.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <cmath>

namespace yrlarad {

namespace fs = std::filesystem;

namespace {

std::string Num(double v) { return base::FormatShortest(v); }

// Rows of numbers up to the end of the file or the first blank line, each
// with at least `columns` numbers and a frequency above 0 Hz.
struct DataRows {
    std::vector<Eigen::RowVectorXd> rows;
    // Line number of the first row. Rows are consecutive because a blank line ends them, so row i
    // stands at firstLine + i in error texts.
    size_t firstLine = 0;
};

DataRows ReadDataRows(LineReader& in, Eigen::Index columns, const std::string& what) {
    DataRows d;
    d.firstLine = in.LineNo() + 1;
    while (!in.AtEnd()) {
        const std::string_view line = in.Next(what);
        if (base::TrimBlanks(line).empty())
            break;
        Eigen::RowVectorXd row = in.Numbers(line);
        if (row.size() < columns)
            in.Fail("expected " + what);
        // The negated test also refuses NaN. Reading row[0] is valid because callers ask for two
        // or three columns and the row's length was checked just above.
        if (!(row[0] > 0))
            in.Fail("the frequency " + Num(row[0]) + " Hz is not above 0 Hz");
        d.rows.push_back(std::move(row));
    }
    if (d.rows.empty())
        in.FailFile("holds no rows of " + what);
    return d;
}

// Frequencies must not fall; equal neighbours (older editors allowed them) are
// moved apart by moving the earlier one down, so the curve can be interpolated.
void OrderBreakpoints(Eigen::VectorXd& f, const LineReader& in, size_t firstLine) {
    // Three passes: refuse falling frequencies, separate equal ones, then confirm that the result
    // rises strictly.
    const Eigen::Index n = f.size();
    for (Eigen::Index i = 1; i < n; ++i)
        if (f[i] < f[i - 1])
            in.FailAt(firstLine + size_t(i), "the frequencies must ascend (" + Num(f[i]) +
                                                 " Hz after " + Num(f[i - 1]) + " Hz)");
    // Running from the end lets a run of equal values spread out: for 100, 100, 100 the last
    // stays, the second becomes 100(1 - mindf) and the first is moved below that.
    for (Eigen::Index i = n - 2; i >= 0; --i)
        if (f[i] >= f[i + 1])
            f[i] = f[i + 1] * (1 - mindf);
    // Catches values that the factor could not separate, and NaN, which slips through the
    // comparisons of the first two loops when it has a neighbour.
    for (Eigen::Index i = 1; i < n; ++i)
        if (!(f[i] > f[i - 1]))
            in.FailAt(firstLine + size_t(i),
                      "the frequency " + Num(f[i]) + " Hz repeats and cannot be moved apart");
}

// Takes the first two columns and leaves further ones alone. Point i of the curve remains row i of
// the data, which ParseEmission needs to pair each value with its bandwidth.
Curve ToCurve(const DataRows& d, const LineReader& in) {
    Curve c;
    c.f.resize(Eigen::Index(d.rows.size()));
    c.v.resize(c.f.size());
    for (size_t i = 0; i < d.rows.size(); ++i) {
        c.f[Eigen::Index(i)] = d.rows[i][0];
        c.v[Eigen::Index(i)] = d.rows[i][1];
    }
    OrderBreakpoints(c.f, in, d.firstLine);
    return c;
}

void RequirePositive(const LineReader& in, double v, const std::string& what) {
    if (!(v > 0))
        in.Fail(what + " must be above 0, not " + Num(v));
}

// A row of a shielding block with at least `count` numbers.
Eigen::RowVectorXd ShellRow(LineReader& in, Eigen::Index count, const std::string& what) {
    Eigen::RowVectorXd row = in.Numbers(in.Next("a row of a shielding block"));
    if (row.size() < count)
        in.Fail("expected " + what);
    return row;
}

// One shielding block: its row count line (already read) and that many rows.
Shell ReadShell(LineReader& in, std::string_view countLine) {
    Shell s;
    // Recorded before more lines are read, so that it names the line of the row count.
    s.where = in.Name() + ", line " + std::to_string(in.LineNo());
    const long n = in.Integer(countLine, "the row count of a shielding block", 1, 1000000);
    // Compared with the lines left before any table is sized, so a large count in a short file
    // fails here without the allocation.
    if (size_t(n) > in.Remaining())
        in.Fail("the shielding block has " + std::to_string(n) + " rows but the file ends after " +
                std::to_string(in.Remaining()));
    // Kept because the type row is read before the count can be judged; a wrong count is then
    // reported at its own line.
    const size_t countLineNo = in.LineNo();
    const Eigen::RowVectorXd head = ShellRow(in, 1, "the shield type");
    const double type = head[0];
    if (type == 3) {
        s.type = 3;
        // The count includes the type row, so a count of 4 means three points and a count of 1
        // means none.
        if (n < 2)
            in.FailAt(countLineNo, "a frequency-point shield needs at least one point");
        // Line of the first point, taken before the loop moves on, for OrderBreakpoints to name
        // the row at fault.
        const size_t first = in.LineNo() + 1;
        s.table.f.resize(n - 1);
        s.table.v.resize(n - 1);
        for (long i = 0; i + 1 < n; ++i) {
            const Eigen::RowVectorXd row = ShellRow(in, 2, "frequency and shielding [dB]");
            s.table.f[i] = row[0];
            s.table.v[i] = row[1];
        }
        OrderBreakpoints(s.table.f, in, first);
        return s;
    }
    if (type != 1 && type != 2)
        in.Fail("the shield type " + Num(type) + " is not 1, 2 or 3");
    s.type = int(type);
    // Types 1 and 2 share their first two rows, type with radius and then material; the third
    // holds mesh width and wire diameter for type 1, the layer thickness for type 2.
    if (n < 3)
        in.FailAt(countLineNo, "a mesh or layer shield needs three rows");
    if (head.size() < 2)
        in.Fail("expected the shield type and the equivalent radius");
    s.radius = head[1];
    RequirePositive(in, s.radius, "the equivalent radius");
    const Eigen::RowVectorXd material = ShellRow(in, 2, "conductivity and relative permeability");
    s.sigma = material[0];
    s.mur = material[1];
    RequirePositive(in, s.sigma, "the conductivity");
    RequirePositive(in, s.mur, "the relative permeability");
    if (s.type == 1) {
        const Eigen::RowVectorXd mesh = ShellRow(in, 2, "mesh width and wire diameter");
        s.meshWidth = mesh[0];
        s.wireDiameter = mesh[1];
        RequirePositive(in, s.meshWidth, "the mesh width");
        RequirePositive(in, s.wireDiameter, "the wire diameter");
    } else {
        s.thickness = ShellRow(in, 1, "the layer thickness")[0];
        RequirePositive(in, s.thickness, "the layer thickness");
    }
    // Rows beyond the third are consumed unread, so the caller's next line is the one after the
    // block. A count of 5 skips two rows.
    for (long i = 3; i < n; ++i)
        in.Next("a row of a shielding block");
    return s;
}

// A relative name is taken from the definition's folder, not from the working directory of the
// process.
fs::path Resolve(std::string_view line, const fs::path& folder) {
    fs::path p{std::string(line)};
    return p.is_absolute() ? p : folder / p;
}

class DefinitionReader {
public:
    // The loader is held by reference and must outlive the reader; ParseDefinition meets this by
    // using the reader within a single expression.
    DefinitionReader(std::string text, const std::string& name, const fs::path& folder,
                     const FileLoader& load)
        : in_(std::move(text), name), folder_(folder), load_(load) {}

    Definition Read() {
        // The language line has to be present, but its content is not used.
        in_.Next("the language line");
        const std::string_view kind = in_.Next("the kind of assessment");
        // The first byte decides, so the spelling or encoding of the rest of the heading has no
        // effect. "T" may be in either case, "R" must be a capital.
        if (!kind.empty() && (kind[0] == 'T' || kind[0] == 't'))
            return ReadImmunity();
        if (!kind.empty() && kind[0] == 'R')
            return ReadReception();
        in_.Fail("the kind of assessment must begin with \"T\" (immunity) or \"R\" "
                 "(radio reception)");
    }

private:
    std::string Load(std::string_view line) {
        // Without this check an empty line would resolve to the folder itself.
        if (line.empty())
            in_.Fail("expected a file name");
        return load_(Resolve(line, folder_));
    }

    Immunity ReadImmunity() {
        Immunity d;
        in_.Next("the environment line");
        in_.Next("the line \"radio\"");
        std::string_view line = in_.Next("the transmitter file or the line \"radar\"");
        // The transmitter file is optional: when "radar" comes straight after "radio", the line
        // just read is already the radar heading and no further one is consumed.
        if (Upper(line) != "RADAR") {
            d.radio = ParseTransmitter(Load(line), std::string(line));
            in_.Next("the line \"radar\"");
        }
        line = in_.Next("the radar line budget or the shielding line");
        // With no radars the shielding line stands here. Any other line must be the budget, a
        // whole number from 1 to 100000 that is stored once for the radars that follow.
        if (!StartsWithUpper(line, "SKALSK")) {
            d.nR = in_.Integer(line, "the radar line budget", 1, 100000);
            // The condition reads the line it tests, so the loop ends with the shielding line
            // consumed and the next read starts at the first block.
            while (!StartsWithUpper(line = in_.Next("a radar file or the shielding line"),
                                    "SKAL"))
                d.radars.push_back(ParseRadar(Load(line), std::string(line)));
        }
        // A line other than "Slut" is handed to ReadShell as the row count of a block.
        while (Upper(line = in_.Next("a shielding block or \"Slut\"")) != "SLUT")
            d.shells.push_back(ReadShell(in_, line));
        return d;
    }

    Reception ReadReception() {
        Reception d;
        in_.Next("the receiver band line");
        const std::string_view bandLine = in_.Next("the receiver bandwidth, fmin and fmax");
        const Eigen::RowVectorXd band = in_.Numbers(bandLine);
        if (band.size() < 3)
            in_.Fail("expected the receiver bandwidth, fmin and fmax");
        d.B = band[0];
        d.fmin = band[1];
        d.fmax = band[2];
        in_.Next("the permitted level line");
        const Eigen::RowVectorXd level = in_.Numbers(in_.Next("the permitted level"));
        if (level.size() > 1)
            in_.Fail("expected one permitted level");
        // A level line without a number leaves maxlevel unset; two or more numbers are refused.
        if (level.size() == 1)
            d.maxlevel = level[0];
        in_.Next("the environment line");
        in_.Next("the background line");
        std::string_view line = in_.Next("the background file or the shielding line");
        // The background file is optional in the same way: if the shielding line comes first, it
        // has been consumed already.
        if (!StartsWithUpper(line, "SKAL")) {
            d.background = ParseBackground(Load(line), std::string(line));
            in_.Next("the shielding line");
        }
        const auto endsReceiverShells = [](std::string_view l) {
            return l.size() >= 4 && (StartsWithUpper(l, "SLUT") || StartsWithUpper(l, "BAND"));
        };
        while (!endsReceiverShells(line = in_.Next("a shielding block or \"Slut\"")))
            d.shells.push_back(ReadShell(in_, line));
        // The code decides how many columns an emission file must have and how its values are
        // scaled, so objects cannot be read before it is known. A file without objects may omit
        // it.
        bool haveB = false;
        if (StartsWithUpper(line, "BAND")) {
            d.b = int(in_.Integer(in_.Next("the bandwidth-correction code"),
                                  "the bandwidth-correction code", 0, 2));
            haveB = true;
            line = in_.Next("an interfering object or \"Slut\"");
        }
        // On each round `line` holds an object's heading; ReadObject moves it on to the next
        // heading or to "Slut", which is what lets the loop end.
        while (Upper(line) != "SLUT") {
            if (!haveB)
                in_.Fail("an interfering object needs the bandwidth-correction code before it");
            d.objects.push_back(ReadObject(line, d.b));
        }
        return d;
    }

    // Leaves `line` at the line after the object's shielding blocks.
    InterferingObject ReadObject(std::string_view& line, int b) {
        InterferingObject o;
        // The first name is taken without looking at it, so it may begin with a digit; from the
        // second line on, a leading digit marks the distance. The views are kept across later
        // reads and depend on the LineReader holding its text.
        std::vector<std::string_view> paths{in_.Next("the emission file of an interfering object")};
        while (true) {
            line = in_.Next("an emission file or the distance of an interfering object");
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                break;
            paths.push_back(line);
        }
        const Eigen::RowVectorXd avst = in_.Numbers(line);
        if (avst.size() != 1)
            in_.Fail("expected the distance to the receiver");
        o.avst = avst[0];
        RequirePositive(in_, o.avst, "the distance to the receiver");
        // Two letters are enough to tell "Slut" or the next "Störande objekt:" from a row count,
        // and they stop before the first letter outside ASCII.
        const auto endsObjectShells = [](std::string_view l) {
            return l.size() >= 4 && (StartsWithUpper(l, "SL") || StartsWithUpper(l, "ST"));
        };
        in_.Next("the shielding line of an interfering object");
        while (!endsObjectShells(line = in_.Next("a shielding block, an object or \"Slut\"")))
            o.shells.push_back(ReadShell(in_, line));
        // The emission files are opened after the object's distance and shells have been read, so
        // an error in the definition's layout is reported ahead of an unreadable file.
        for (std::string_view p : paths)
            o.emissions.push_back(ParseEmission(Load(p), std::string(p), b));
        return o;
    }

    LineReader in_;
    fs::path folder_;
    const FileLoader& load_;
};

} // namespace

Definition ParseDefinition(std::string text, const std::string& name, const fs::path& folder,
                           const FileLoader& load) {
    return DefinitionReader(std::move(text), name, folder, load).Read();
}

Definition ReadDefinition(const fs::path& folder) {
    // The same loader serves the definition file and the files it names, so a failed read of
    // either throws a ModuleError with the path.
    const auto load = [](const fs::path& p) {
        std::string text, error;
        if (!base::ReadFile(p, text, error))
            throw matrix::ModuleError(p.string() + ": cannot be read (" + error + ")");
        return text;
    };
    const fs::path file = folder / "frad.xxx";
    return ParseDefinition(load(file), file.string(), folder, load);
}

Curve ParseTransmitter(std::string text, const std::string& name) {
    LineReader in(std::move(text), name);
    in.SkipNotes();
    // This line must exist but is passed over without checking what it holds.
    in.Next("the line \"0 0 0\"");
    return ToCurve(ReadDataRows(in, 2, "frequency and field strength"), in);
}

Radar ParseRadar(std::string text, const std::string& name) {
    LineReader in(std::move(text), name);
    in.SkipNotes();
    Radar r;
    r.fB = in.FirstNumber(in.Next("the carrier frequency"), "the carrier frequency");
    r.fP = in.FirstNumber(in.Next("the pulse repetition frequency"),
                          "the pulse repetition frequency");
    r.tau = in.FirstNumber(in.Next("the pulse length"), "the pulse length");
    r.A = in.FirstNumber(in.Next("the peak field strength"), "the peak field strength");
    if (!(r.fB > 0))
        in.FailFile("the carrier frequency must be above 0 Hz, not " + Num(r.fB));
    if (!(r.fP > 0))
        in.FailFile("the pulse repetition frequency must be above 0 Hz, not " + Num(r.fP));
    // A pulse of 1e-6 s at 1000 Hz gives D = 0.001. The test on 1 / D refuses a D so small that
    // its reciprocal overflows.
    const double D = r.tau * r.fP;
    if (!(D > 0 && D <= 1) || !std::isfinite(1 / D))
        in.FailFile("the duty cycle (pulse length times repetition frequency) " + Num(D) +
                    " is outside (0, 1]");
    // Tests a frequency 5 * ceil(1 / D) repetition steps above the carrier for overflow: with D =
    // 0.001 and 1000 Hz that is 5000 steps, or 5 MHz.
    if (!std::isfinite(r.fB + 5 * std::ceil(1 / D) * r.fP))
        in.FailFile("the spectral lines reach beyond the largest number");
    return r;
}

Background ParseBackground(std::string text, const std::string& name) {
    LineReader in(std::move(text), name);
    in.SkipNotes();
    Background g;
    g.c = in.FirstNumber(in.Next("the constant c"), "the constant c");
    g.d = in.FirstNumber(in.Next("the constant d"), "the constant d");
    return g;
}

Curve ParseEmission(std::string text, const std::string& name, int b) {
    LineReader in(std::move(text), name);
    in.SkipNotes();
    const double dm = in.FirstNumber(in.Next("the measuring distance"), "the measuring distance");
    RequirePositive(in, dm, "the measuring distance");
    // The third column is required when a bandwidth correction is asked for; with code 0 it may be
    // missing and is ignored.
    const DataRows d = ReadDataRows(in, b == 0 ? 2 : 3,
                                    b == 0 ? "frequency and field strength"
                                           : "frequency, field strength and measuring bandwidth");
    Curve c = ToCurve(d, in);
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const Eigen::Index k = Eigen::Index(i);
        if (b != 0) {
            const double bw = d.rows[i][2];
            if (!(bw > 0))
                in.FailAt(d.firstLine + i, "the measuring bandwidth must be above 0 Hz");
            // Code 1 divides by the root of the bandwidth, code 2 by the bandwidth itself. A value
            // of 10 measured in 100 Hz at distance 3 ends as 10 / 10 * 3 = 3 with code 1 and 0.3
            // with code 2.
            c.v[k] /= b == 1 ? std::sqrt(bw) : bw;
        }
        // Multiplying by the measuring distance refers the value to unit distance for a field that
        // falls as one over distance, so files measured at different distances share one scale.
        c.v[k] *= dm;
    }
    return c;
}

} // namespace yrlarad
