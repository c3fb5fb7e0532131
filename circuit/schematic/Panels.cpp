/*
 * Checks the texts of a property panel and, when they pass, rebuilds the component's line in the
 * schematic. The Apply functions follow one path: find the row, copy the old line, read the
 * numbers, test their ranges, check the name and only then write, so a rejection leaves the
 * circuit as it was. What a panel does not hold is carried over from the old line by field number,
 * which ties the code to the field order of each line type. Further functions change a line
 * without a possible rejection, take control nodes from another component, plan the time span of a
 * plot and check default values.
 */
#include "circuit/schematic/Panels.h"

#include "common/NumberText.h"

#include "excitation/core/WaveformChecks.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace schematic {
namespace {

using T = kinds::UiText;
// Rejections without a number in the message table carry their own text, English first and Swedish
// second.
constexpr T kInvalidName{"Invalid name", "Ogiltigt namn"};
constexpr T kSameName{"Two components cannot have the same name",
                      "Två komponenter kan inte ha samma namn"};
constexpr T kForwardDrop{
    "Voltage drop in forward direction must be larger or equal to zero",
    "Spänningsfallet i framriktningen måste vara större än eller lika med noll"};
constexpr T kZenerVoltage{"Zener voltage must be less or equal to zero",
                          "Zenerspänningen måste vara mindre än eller lika med noll"};
constexpr T kForwardR{"Resistance in forward direction must be larger than 10E-12",
                      "Resistansen i framriktningen måste vara större än 10E-12"};
constexpr T kReverseR{"Resistance in reverse direction must be larger or equal to zero",
                      "Resistansen i backriktningen måste vara större än eller lika med noll"};
constexpr T kZenerR{"Zener resistance must be larger or equal to zero",
                    "Zenerresistansen måste vara större än eller lika med noll"};
constexpr T kTime{"Time must be larger or equal to zero",
                  "Tiden måste vara större än eller lika med noll"};
constexpr T kVoltage{"Voltage must be larger than zero", "Spänningen måste vara större än noll"};
constexpr T kCurrent{"Current must be larger or equal to zero",
                     "Strömmen måste vara större än eller lika med noll"};
constexpr T kSamePoint{"The two control nodes cannot be in the same point",
                       "De två styrnoderna kan inte ligga i samma punkt"};
constexpr T kBothOnReference{"Both control nodes cannot be placed in reference plane",
                             "Båda styrnoderna kan inte placeras i referensplanet"};
constexpr T kUnitDistance{
    "Distance between control nodes must be unity for current controlled sources",
    "Avståndet mellan styrnoderna måste vara ett för strömstyrda källor"};

// Numbers in the message table, used where Rejection::message is set and its text stays empty.
constexpr int kInvalidFloat = 200;
constexpr int kBadFile = 912;

Rejection Reject(int message, std::string focus) {
    return {message, {}, std::move(focus)};
}
Rejection Reject(const T& text, std::string focus) {
    return {0, text, std::move(focus)};
}

// Two distinct grid ends: a component the control nodes can be taken from.
bool HasTwoEnds(const Ends& e) {
    // GetItemEnds gives -1 for missing coordinates, so M lines fail on the sign; one-point lines
    // fail because their two ends coincide.
    return e.x1 >= 0 && e.y1 >= 0 && e.x2 >= 0 && e.y2 >= 0 && (e.x1 != e.x2 || e.y1 != e.y2);
}

bool ValidRow(const Schematic& s, int row) {
    // Panels start with row -1, which fails here, so a panel that was given no row changes
    // nothing.
    return row >= 0 && size_t(row) < s.Size();
}

// A number field, in the forms every numeric field of the program takes
// ("2.5n", "1,5k", "1E-9"); nullopt after setting the rejection.
std::optional<double> Number(std::string_view text, const char* focus, Applied& fault) {
    const std::optional<double> v = ReadEngFloat(base::TrimBlanks(text), '.');
    // An earlier rejection is kept, so a caller may read several fields in turn and test once, and
    // the first bad field is the one reported. The result may be dereferenced only after `fault`
    // has been found empty.
    if (!v && !fault)
        fault = Reject(kInvalidFloat, focus);
    return v;
}

// The name rule: trimmed, blanks (and for generators "'") become "_", not
// empty, no other line of that name.
Applied CheckName(const Schematic& s, int row, std::string_view text, bool generator,
                  const char* focus, std::string& name) {
    name = NameRule(text);
    if (generator)
        for (char& c : name)
            if (c == '\'')
                c = '_';
    if (name.empty())
        return Reject(kInvalidName, focus);
    // The component's own row is skipped so that it can keep its name. The comparison is exact, so
    // "r1" and "R1" count as different names. X lines give an empty name and cannot clash.
    for (size_t i = 0; i < s.Size(); ++i)
        if (int(i) != row && GetItemName(s.Lines()[i]) == name)
            return Reject(kSameName, focus);
    return std::nullopt;
}

// The letter and the four ends as they stand.
std::string Prefix(std::string_view line) {
    // Joins fields 1 to 5 with single blanks, whatever spacing the old line had. It fits two-ended
    // lines only: on a one-point line, fields 4 and 5 are no coordinates.
    std::string out;
    for (int n = 1; n <= 5; ++n)
        out += (n > 1 ? " " : "") + GetField(line, n);
    return out;
}

std::string Real(double v) {
    return base::FloatToStr(v);
}

void Write(Schematic& s, int row, std::string line) {
    s.text.lines[size_t(row)] = std::move(line);
}

std::string RebuiltDiode(std::string_view line, std::string_view direction,
                         std::string_view zener) {
    // Diode fields after the ends: 6 forward voltage, 7 zener voltage, 8 to 10 the forward,
    // reverse and zener resistances, 11 direction, 12 zener flag, 13 name. The five values are
    // written anew in one number form; a field that is no number is copied as text, so that no
    // field shifts.
    std::string out = Prefix(line);
    for (int n = 6; n <= 10; ++n) {
        const std::optional<double> v = NumberField(line, n);
        out += ' ' + (v ? Real(*v) : GetField(line, n));
    }
    return out + ' ' + std::string(direction) + ' ' + std::string(zener) + ' ' + GetItemName(line);
}

} // namespace

Applied ApplyRlcPanel(Schematic& s, const RlcPanel& p, bool checkFile, const DataFileCheck& files) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    // This has to be a copy: Write replaces the stored line, and the old name is still needed
    // afterwards to find the M lines that use it.
    const std::string old = s.Lines()[size_t(p.row)];
    const char letter = Letter(old);
    Applied fault;
    double v = 0, i0 = 0;
    if (!p.fromFile) {
        const std::optional<double> value = Number(p.value, "rlcvalue", fault);
        if (fault)
            return fault;
        // Zero is accepted. A negative resistance cannot be let through here, because in the line
        // a negative value tells ReadsResistanceFromFile that the resistor reads from a file.
        if (*value < 0)
            return Reject(letter == 'L' ? 708 : letter == 'C' ? 709 : 707, "rlcvalue");
        v = *value;
        if (p.initVisible) {
            const std::optional<double> init = Number(p.init, "rlcinitvalue", fault);
            if (fault)
                return fault;
            i0 = *init;
        }
    } else {
        // Read from a file: the magnitude is kept negative, never 0, so that
        // the line reopens with the file ticked.
        v = -std::abs(ParseNumber(base::TrimBlanks(p.value)).value_or(0));
        // The text "50" has become -50 by now. Text that is no number became 0 and takes minus the
        // size of the default resistance, or -1 when that is 0 as well.
        if (v == 0)
            v = s.defaults.res != 0 ? -std::abs(s.defaults.res) : -1;
        const std::string file(base::TrimBlanks(p.fileName));
        // A missing checker counts as a failed check. With checkFile false, the path goes into the
        // line without a test.
        if (checkFile && (!files || !files(file, DataFile::Resistance)))
            return Reject(kBadFile, "ResFileName");
    }
    std::string name;
    if (Applied bad = CheckName(s, p.row, p.name, false, "rlcname", name))
        return bad;
    std::string line = Prefix(old) + ' ' + Real(v);
    // The initial value, when shown, is field 7, and the name follows the last value in either
    // case, since GetItemName takes the last field.
    if (p.initVisible)
        line += ' ' + Real(i0);
    line += ' ' + name;
    if (p.fromFile)
        line = WithFileName(line, p.fileName);
    Write(s, p.row, line);
    const std::string oldName = GetItemName(old);
    // M lines refer to their inductors by name, so a renamed inductor has to be renamed there too
    // or the coupling would point to nothing. Renaming L1 to L7 turns "M L1 L2 0.5 M1" into "M L7
    // L2 0.5 M1"; the coupling factor is copied as text.
    if (letter == 'L' && oldName != name) {
        for (std::string& l : s.text.lines) {
            if (Letter(l) != 'M')
                continue;
            auto [a, b] = GetMutualInductorNames(l);
            if (a != oldName && b != oldName)
                continue;
            if (a == oldName)
                a = name;
            if (b == oldName)
                b = name;
            l = "M " + a + ' ' + b + ' ' + GetItemValue(l, -2) + ' ' + GetItemName(l);
        }
    }
    return std::nullopt;
}

Applied ApplyNodePanel(Schematic& s, const NodePanel& p) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    const std::string old = s.Lines()[size_t(p.row)];
    Applied fault;
    double k = 0;
    if (p.coupling) {
        const std::optional<double> v = Number(p.k, "mvalue", fault);
        if (fault)
            return fault;
        if (std::abs(*v) > 1)
            return Reject(689, "mvalue");
        k = *v;
    } else if (!p.nameEnabled || Letter(old) == 'J') {
        // This counts as accepted, not rejected: nothing is written and the name is not even
        // checked.
        return std::nullopt;
    }
    std::string name;
    if (Applied bad = CheckName(s, p.row, p.name, false, "mname", name))
        return bad;
    if (p.coupling) {
        const auto [a, b] = GetMutualInductorNames(old);
        // An M line has inductor names where other lines have coordinates, so Prefix cannot be
        // used for it.
        Write(s, p.row, "M " + a + ' ' + b + ' ' + Real(k) + ' ' + name);
    } else {
        // The line is cut to letter, one point and name; anything else the old line held between
        // them is dropped.
        Write(s, p.row,
              GetField(old, 1) + ' ' + GetField(old, 2) + ' ' + GetField(old, 3) + ' ' + name);
    }
    return std::nullopt;
}

Applied ApplyGeneratorPanel(Schematic& s, const GeneratorPanel& p, bool checkFile,
                            const DataFileCheck& files) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    const std::string old = s.Lines()[size_t(p.row)];
    const kinds::GeneratorKind* kind = kinds::FindGenerator(double(p.code));
    const kinds::WaveformForm* form = kind ? kind->circuitPanel : nullptr;
    // A code that has no circuit panel has no parameter rules to check against, so the call ends
    // without writing or rejecting.
    if (!form)
        return std::nullopt;
    Applied fault;
    excitation::WaveParams w{};
    const bool tdat = p.code == 15, fdat = p.code == 16;
    if (tdat) {
        // The file kinds fill only some of the six places: code 15 puts scale, delay and
        // repetition in places 1, 3 and 6, code 16 its scale in place 1. The others stay 0.
        w[0] = Number(p.tdatScale, "TdatScale", fault).value_or(0);
        w[2] = Number(p.tdatDelay, "TdatDelay", fault).value_or(0);
        w[5] = Number(p.tdatRep, "TdatRep", fault).value_or(0);
    } else if (fdat) {
        w[0] = Number(p.fdatScale, "FdatScale", fault).value_or(0);
    } else {
        static const char* const kFields[] = {"p1value", "p2value", "p3value",
                                              "p4value", "p5value", "p6value"};
        for (int k = 1; k <= 6; ++k)
            if (excitation::UsesParameter(*form, k))
                w[size_t(k - 1)] = Number(p.p[size_t(k - 1)], kFields[k - 1], fault).value_or(0);
    }
    // One test is enough for all the reads above, because Number keeps the first rejection. It
    // must come before CheckWaveform, since an unreadable field stands as 0 in `w` and would be
    // judged as if 0 had been typed.
    if (fault)
        return fault;
    if (const std::optional<excitation::WaveFault> bad = excitation::CheckWaveform(*form, w))
        return Reject(bad->message, "p" + std::to_string(bad->focus) + "value");
    const char* nameField = tdat ? "TdatName" : fdat ? "FdatName" : "genname";
    std::string name;
    if (Applied bad = CheckName(s, p.row,
                                tdat   ? p.tdatName
                                : fdat ? p.fdatName
                                       : p.name,
                                true, nameField, name))
        return bad;
    excitation::ClearUnused(*form, w);
    const Ends e = GetItemEnds(old);
    // The code becomes field 6 and the parameters fields 7 to 12, the positions from which
    // PlanPlot and GeneratorTimeFault read them. Ends that were not integers come out as -1.
    std::string line = std::string(1, Letter(old)) + ' ' + std::to_string(e.x1) + ' ' +
                       std::to_string(e.y1) + ' ' + std::to_string(e.x2) + ' ' +
                       std::to_string(e.y2) + ' ' + std::to_string(p.code);
    for (const double v : w)
        line += ' ' + Real(v);
    line += ' ' + name;
    if (tdat || fdat) {
        if (checkFile) {
            const std::string file(base::TrimBlanks(tdat ? p.tdatFile : p.fdatFile));
            const char* focus = tdat ? "TdatFileName" : "FdatFileName";
            // An empty path is refused here because WithFileName would otherwise return the line
            // with no data-file part.
            if (file.empty() || !files ||
                !files(file, tdat ? DataFile::TimeData : DataFile::FrequencyData))
                return Reject(kBadFile, focus);
            line = WithFileName(line, file);
        } else {
            // Unchecked (typing, a cancelled Browse): the file part stays.
            line = WithFileName(line, GetItemFileName(old));
        }
    }
    Write(s, p.row, line);
    return std::nullopt;
}

Applied ApplyDiodePanel(Schematic& s, const DiodePanel& p) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    const std::string old = s.Lines()[size_t(p.row)];
    Applied fault;
    const std::optional<double> vf = Number(p.vf, "vfvalue", fault);
    if (fault)
        return fault;
    if (*vf < 0)
        return Reject(kForwardDrop, "vfvalue");
    // Without the zener tick, field 7 is kept as text and the panel's zener voltage is not read,
    // so a bad entry there cannot block the other values.
    std::string vz = GetField(old, 7);
    if (p.zener) {
        const std::optional<double> v = Number(p.vz, "vzvalue", fault);
        if (fault)
            return fault;
        if (*v > 0)
            return Reject(kZenerVoltage, "vzvalue");
        vz = Real(*v);
    }
    const std::optional<double> rf = Number(p.rf, "rfvalue", fault);
    if (fault)
        return fault;
    if (*rf < 1e-12)
        return Reject(kForwardR, "rfvalue");
    const std::optional<double> rr = Number(p.rr, "rrvalue", fault);
    if (fault)
        return fault;
    if (*rr < 0)
        return Reject(kReverseR, "rrvalue");
    const std::optional<double> rz = Number(p.rz, "rzvalue", fault);
    if (fault)
        return fault;
    if (*rz < 0)
        return Reject(kZenerR, "rzvalue");
    std::string name;
    if (Applied bad = CheckName(s, p.row, p.name, false, "diodname", name))
        return bad;
    // The direction in field 11 is not part of the panel and is copied from the old line;
    // FlipDiode is what changes it.
    Write(s, p.row,
          Prefix(old) + ' ' + Real(*vf) + ' ' + vz + ' ' + Real(*rf) + ' ' + Real(*rr) + ' ' +
              Real(*rz) + ' ' + GetField(old, 11) + ' ' + (p.zener ? "1" : "0") + ' ' + name);
    return std::nullopt;
}

Applied ApplySwitchPanel(Schematic& s, const SwitchPanel& p) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    const std::string old = s.Lines()[size_t(p.row)];
    // The kinds not chosen keep what the line held.
    std::string t = GetField(old, 6), u = GetField(old, 7), i = GetField(old, 8);
    // Switch fields after the ends: 6 time, 7 voltage, 8 current, 9 kind, 10 action, 11 a fixed 0,
    // 12 name. The action is taken from the panel for kind 1 only.
    std::string action = GetField(old, 10);
    Applied fault;
    if (p.kind == 1) {
        action = p.openAtT ? "1" : "0";
        const std::optional<double> v = Number(p.taction, "taction", fault);
        if (fault)
            return fault;
        if (*v < 0)
            return Reject(kTime, "taction");
        t = Real(*v);
    } else if (p.kind == 2) {
        const std::optional<double> v = Number(p.uclose, "uclose", fault);
        if (fault)
            return fault;
        if (*v <= 0)
            return Reject(kVoltage, "uclose");
        const std::optional<double> c = Number(p.iopen, "iopen", fault);
        if (fault)
            return fault;
        if (*c < 0)
            return Reject(kCurrent, "iopen");
        u = Real(*v), i = Real(*c);
    } else {
        // Kinds 2 and 3 have separate current controls but share field 8, so whichever kind was
        // applied last determines the stored current.
        const std::optional<double> c = Number(p.iopen2, "iopen2", fault);
        if (fault)
            return fault;
        if (*c < 0)
            return Reject(kCurrent, "iopen2");
        i = Real(*c);
    }
    std::string name;
    if (Applied bad = CheckName(s, p.row, p.name, false, "switchname", name))
        return bad;
    Write(s, p.row,
          Prefix(old) + ' ' + t + ' ' + u + ' ' + i + ' ' + std::to_string(p.kind) + ' ' + action +
              " 0 " + name);
    return std::nullopt;
}

Applied ApplyControlledSourcePanel(Schematic& s, const ControlledSourcePanel& p) {
    if (!ValidRow(s, p.row))
        return std::nullopt;
    const std::string old = s.Lines()[size_t(p.row)];
    Applied fault;
    const std::optional<double> gain = Number(p.gain, "cgengain", fault);
    if (fault)
        return fault;
    // The node rules concern several values at once, so they name no control and the focus stays
    // where it is.
    if (p.x3 == p.x4 && p.y3 == p.y4)
        return Reject(kSamePoint, "");
    // Row 0 of the grid is the reference plane; with both nodes on it there would be no voltage
    // between them to control the source.
    if (p.y3 == 0 && p.y4 == 0)
        return Reject(kBothOnReference, "");
    // Grid coordinates are integers, so the squared distance is a whole number: neighbours give 1
    // and pass, a diagonal step gives 1 + 1 = 2 and fails. The limit 1.01 leaves room for
    // rounding. Coinciding nodes were refused above.
    const double dx = p.x4 - p.x3, dy = p.y4 - p.y3;
    if ((p.kind == 2 || p.kind == 4) && dx * dx + dy * dy > 1.01)
        return Reject(kUnitDistance, "");
    std::string name;
    if (Applied bad = CheckName(s, p.row, p.name, false, "cgenname", name))
        return bad;
    std::string line;
    // Fields 1 to 9 are the letter, the ends and the control nodes, all taken from the line and
    // not from `p`. Nodes changed in the panel must therefore have been written by
    // UpdateControlledSourceLine before this call.
    for (int n = 1; n <= 9; ++n)
        line += (n > 1 ? " " : "") + GetField(old, n);
    Write(s, p.row, line + ' ' + std::to_string(p.kind) + ' ' + Real(*gain) + ' ' + name);
    return std::nullopt;
}

void SetGeneratorType(Schematic& s, int row, int code) {
    if (!ValidRow(s, row))
        return;
    const std::string old = s.Lines()[size_t(row)];
    const std::vector<std::string_view> f = base::SplitFields(TrimLine(old), kLineFields);
    // Field 6 holds the code; a shorter line has none to replace and is left alone.
    if (f.size() < 6)
        return;
    std::string line = Prefix(old) + ' ' + std::to_string(code);
    if (f.size() > 6) {
        // Everything from field 7 on is copied as text, so parameters, name and quoted path stay
        // as they were. The offset is valid because `f` and `s6` are both views into `old`. The
        // kept parameters are not checked against the new code.
        const std::string_view s6 = TrimLine(old);
        line += ' ';
        line += s6.substr(size_t(f[6].data() - s6.data()));
    }
    Write(s, row, line);
}

void SetZener(Schematic& s, int row, bool zener) {
    if (ValidRow(s, row) && Letter(s.Lines()[size_t(row)]) == 'D') {
        const std::string& l = s.Lines()[size_t(row)];
        // `l` refers to the line that Write replaces. This works because RebuiltDiode has finished
        // its new string before the assignment.
        Write(s, row, RebuiltDiode(l, GetField(l, 11), zener ? "1" : "0"));
    }
}

void FlipDiode(Schematic& s, int row) {
    if (ValidRow(s, row) && Letter(s.Lines()[size_t(row)]) == 'D') {
        const std::string& l = s.Lines()[size_t(row)];
        // A field 11 of "0" becomes "1", and any other text becomes "0", so the result is one of
        // the two flags even if the line held something else.
        Write(s, row, RebuiltDiode(l, GetField(l, 11) == "0" ? "1" : "0", GetField(l, 12)));
    }
}

void UpdateControlledSourceLine(Schematic& s, const ControlledSourcePanel& p) {
    if (!ValidRow(s, p.row) || Letter(s.Lines()[size_t(p.row)]) != 'Y')
        return;
    const std::string old = s.Lines()[size_t(p.row)];
    // This command cannot reject: a gain that is no number becomes 0, and a kind outside 1 to 4
    // becomes 1. The old name is kept because the panel's name has not been through CheckName
    // here.
    const double gain = ParseNumber(base::TrimBlanks(p.gain)).value_or(0);
    Write(s, p.row,
          Prefix(old) + ' ' + std::to_string(p.x3) + ' ' + std::to_string(p.y3) + ' ' +
              std::to_string(p.x4) + ' ' + std::to_string(p.y4) + ' ' +
              std::to_string(p.kind >= 1 && p.kind <= 4 ? p.kind : 1) + ' ' + Real(gain) + ' ' +
              GetItemName(old));
}

std::vector<std::string> ComponentNames(const Schematic& s, int source) {
    std::vector<std::string> names;
    for (size_t k = 0; k < s.Size(); ++k) {
        const std::string& line = s.Lines()[k];
        // The two-ends test leaves out M lines and one-point lines, and the source itself is
        // skipped so that it is not offered its own ends.
        if (std::string name = GetItemName(line);
            int(k) != source && !name.empty() && HasTwoEnds(GetItemEnds(line)))
            names.push_back(std::move(name));
    }
    return names;
}

bool NodesFromComponent(const Schematic& s, std::string_view name, ControlledSourcePanel& p) {
    const std::vector<std::string>& lines = s.Lines();
    // Searching from the end makes the last line of that name decide. If it lacks two distinct
    // ends the search stops there, and `p` has not been touched.
    for (size_t k = lines.size(); k-- > 0;) {
        if (GetItemName(lines[k]) != name)
            continue;
        const Ends e = GetItemEnds(lines[k]);
        if (!HasTwoEnds(e))
            return false;
        p.x3 = e.x1, p.y3 = e.y1, p.x4 = e.x2, p.y4 = e.y2;
        return true;
    }
    return false;
}

std::string ResistanceFromFileValue(std::string_view field, bool ticked, double defaultRes) {
    double r = std::abs(ParseNumber(base::TrimBlanks(field)).value_or(0));
    // Follows the same fallback as ApplyRlcPanel, so the field shows the value that would be
    // written. Ticked, "50" gives -50, while "0" with a default of 0 gives -1.
    if (r == 0)
        r = defaultRes != 0 ? std::abs(defaultRes) : 1;
    return Real(ticked ? -r : r);
}

bool ReadsResistanceFromFile(std::string_view line) {
    const std::optional<double> v = NumberField(line, 6);
    // A value of -50 counts as ticked with or without a path, 0 only with a path, and 50 not even
    // then. A field that is no number counts as unticked.
    return v && (*v < 0 || (*v == 0 && !GetItemFileName(line).empty()));
}

PlotPlan PlanPlot(std::string_view line, double axisMax) {
    PlotPlan plan;
    // Fields 7 to 12 become p[0] to p[5]; a missing or unreadable one counts as 0. They are filled
    // in before the refusals, so a refused plan holds them too.
    for (int k = 0; k < 6; ++k)
        plan.p[size_t(k)] = NumberField(line, 7 + k).value_or(0);
    const kinds::GeneratorKind* kind = kinds::FindGenerator(GetField(line, 6));
    const std::array<double, 6>& p = plan.p;
    // The peak value is tested before the kind, so a line that fails on both counts gets message
    // 653.
    if (p[0] == 0) {
        plan.message = 653;
        return plan;
    }
    const kinds::PlotSpan rule = kind ? kind->plot : kinds::PlotSpan::None;
    // At frequency 0 a damped sine has no span and never decays.
    if (rule == kinds::PlotSpan::None || (rule == kinds::PlotSpan::DampedSine && p[1] <= 0)) {
        plan.message = 482;
        return plan;
    }
    // `kind` is not null from here on, since an unknown code has the rule None and has returned.
    // Any kind with a plot rule must also have a circuitPanel, as its caption is read without a
    // test.
    plan.code = kind->code;
    plan.title = kind->circuitPanel->caption;
    const double P2 = p[1], P3 = p[2], P4 = p[3], P5 = kind->code == 0 ? p[4] : 0, P6 = p[5];
    // 1e17 stands for "no frequency" and is replaced below only when a repetition or a cosine sets
    // one. `t` starts at 0, and the max calls keep negative parameters from giving a negative
    // span.
    double t = 0, f = 1e17;
    bool repeats = true;
    switch (rule) {
    case kinds::PlotSpan::Trapezoid:
        // Twice the pulse is shown: 1, 4 and 1 for P2 to P4 with P5 = 0 give 2 * 6 = 12. P5 counts
        // for code 0 only, having been set to 0 for the others.
        if (P2 + P3 + P4 + P5 > 0)
            t = 2 * (P2 + P3 + P4 + P5);
        break;
    case kinds::PlotSpan::Exponential:
        t = std::max(t, 10 * P3 + P4);
        break;
    case kinds::PlotSpan::DampedSine:
        // The division is sound because a damped sine with P2 of 0 or less was refused above.
        t = std::max(t, 2 * P3 / P2 + P4);
        break;
    case kinds::PlotSpan::Gauss:
        t = std::max(t, 4 * P2 + P3);
        break;
    case kinds::PlotSpan::Dirac:
        t = std::max(t, 1.1 * P2);
        break;
    case kinds::PlotSpan::Step:
        t = std::max(t, 4 * P2);
        repeats = false;
        break;
    case kinds::PlotSpan::Cos:
        repeats = false;
        // Halving the frequency makes one period of `f` cover two of the cosine: P2 = 50 gives f =
        // 25 and a span of 0.04.
        if (P2 > 0)
            f = P2 / 2; // two periods
        break;
    case kinds::PlotSpan::Constant:
    case kinds::PlotSpan::None:
        repeats = false;
        break;
    }
    // A repeated pulse gets one repetition period on top of its own span: P6 = 0.05 adds 20, so
    // the 12 of a trapezoid becomes 32. Step, cosine and constant curves ignore P6.
    if (repeats && P6 > 0 && P6 < f)
        f = P6;
    if (f < 1e17 && f > 0)
        t += 1 / f;
    // Catches curves with no time of their own, such as a constant, and uses the plot's axis or
    // 0.1. Written as a negation, the test would also catch a span that is not a number.
    if (!(t > 0))
        t = axisMax > 0 ? axisMax : 0.1;
    plan.span = t;
    return plan;
}

std::variant<DefaultValues, Rejection> CheckDefaults(std::string_view res, std::string_view ind,
                                                     std::string_view cap,
                                                     std::string_view mutual) {
    DefaultValues v;
    struct Field {
        std::string_view text;
        const char* focus;
        int message; // when out of range
        double* value;
    } fields[] = {{res, "rest", 707, &v.res},
                  {ind, "indt", 708, &v.ind},
                  {cap, "capt", 709, &v.cap},
                  {mutual, "mutualt", 689, &v.mutual}};
    // The fields are checked in the order of the dialog and the first bad one is reported. Values
    // already stored in `v` are then dropped with it, so the caller gets either all four or none.
    for (const Field& f : fields) {
        const std::optional<double> x = ParseNumber(base::TrimBlanks(f.text));
        if (!x)
            return Reject(kInvalidFloat, f.focus);
        // The target pointer tells the coupling factor from the rest: it may run from -1 to 1,
        // both included, while the other three need only be 0 or more.
        const bool coupling = f.value == &v.mutual;
        if (coupling ? std::abs(*x) > 1 : *x < 0)
            return Reject(f.message, f.focus);
        *f.value = *x;
    }
    return v;
}

} // namespace schematic
