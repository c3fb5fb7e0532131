/*
 * Turns a project into lines of text and writes such lines to disk as plain text or RTF.
 * DetailsReportLines lets AddZone append to one shared vector for each zone in turn, with labels
 * taken from the message table. Saving is a separate path: SaveDetailsReport takes lines from its
 * caller rather than a project, so text that was edited after the report was made can be saved
 * too.
 */
#include "shell/core/DetailsReport.h"

#include "model/Project.h"
#include "model/SourceText.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"

#include <filesystem>

namespace {

const std::string kIndent(5, ' ');
const std::string kGeneratorIndent(24, ' ');

using base::Msg;

std::string Count(size_t n) { return std::to_string(n); }

// A filter circuit takes precedence over a filter file. The file is named only if it exists as a
// regular file; otherwise the port reads as Msg(0). Passing ec makes a failed lookup count as "no
// file" instead of throwing.
std::string FilterText(const eport& port) {
    if (!port.FilterCircuit.empty())
        return Msg(719) + " " + Msg(724);
    std::error_code ec;
    if (port.FilterFile != base::LoadStr(0) && std::filesystem::is_regular_file(port.FilterFile, ec))
        return port.FilterFile;
    return Msg(0);
}

// Writes one status line for a circuit that is empty, can't be counted or is usable. Only the last
// gets source lines, numbered from 1 for each kind: two voltage sources and one current source add
// V 1, V 2 and I 1.
void AddCircuit(std::vector<std::string>& out, const TextList& circuit) {
    if (circuit.empty()) {
        out.push_back(kIndent + Msg(415) + Msg(0));
        return;
    }
    int voltages = 0, currents = 0;
    if (!CountSources(circuit, voltages, currents)) {
        out.push_back(kIndent + Msg(415) + Msg(67));
        return;
    }
    out.push_back(kIndent + Msg(415) + Msg(68));
    for (int n = 1; n <= voltages; ++n)
        out.push_back(kGeneratorIndent + Msg(108) + DescribeSource(circuit, 'V', n));
    for (int n = 1; n <= currents; ++n)
        out.push_back(kGeneratorIndent + Msg(109) + DescribeSource(circuit, 'I', n));
}

// The first line of a unit's data list; a list the unit lost reads as unset.
std::string FirstLine(const TextList& list) { return list.empty() ? Msg(0) : list[0]; }

void AddZone(std::vector<std::string>& out, const Project& project, const zon& z) {
    const auto& zones = project.ZoneList;
    out.push_back(Msg(593) + z.Name);
    // ParentZone is an index into ZoneList. With five zones, -1 and 5 are both out of range and
    // print Msg(89), so no element is read outside the list.
    const bool outer = z.ParentZone < 0 || z.ParentZone >= static_cast<int>(zones.size());
    out.push_back(kIndent + Msg(88) + (outer ? Msg(89) : zones[size_t(z.ParentZone)].Name));
    out.push_back(kIndent + Msg(595) + (z.ShieldData.empty() ? Msg(0) : Msg(719)));
    if (z.ParentZone == -1) {
        out.push_back(kIndent + Msg(97) + z.RadioFile);
        out.push_back(kIndent + Msg(599) + z.RadioBackgroundFile);
    }
    out.push_back(kIndent + Msg(403) + Count(z.ChildZones.size()));
    out.push_back(kIndent + Msg(405) + Count(z.Ports.size()));
    out.push_back(kIndent + Msg(404) + Count(z.FunctionUnits.size()));
    out.push_back(kIndent + Msg(406) + Count(z.Cables.size()));
    out.push_back(kIndent + Msg(714) + Count(z.Junctions.size()));
    for (const eport& p : z.Ports) {
        // The empty line sets each port, unit, cable and junction off from what comes before it.
        out.emplace_back();
        out.push_back(kIndent + Msg(580) + p.Name);
        out.push_back(kIndent + Msg(451) + FilterText(p));
        out.push_back(kIndent + Msg(79) + std::to_string(p.NodeNumber));
        // A port is listed with two consecutive nodes: NodeNumber 12 prints 12 and then 13.
        out.push_back(kIndent + Msg(98) + std::to_string(p.NodeNumber + 1));
    }
    for (const fenhet& f : z.FunctionUnits) {
        out.emplace_back();
        out.push_back(kIndent + Msg(582) + f.Name);
        out.push_back(kIndent + Msg(99) + FirstLine(f.Emission));
        out.push_back(kIndent + Msg(107) + FirstLine(f.Susceptibility));
        out.push_back(kIndent + Msg(412) + f.RadioFile);
        for (const eport& p : f.Ports) {
            out.push_back(kIndent + Msg(580) + p.Name);
            AddCircuit(out, p.Circuit);
            out.push_back(kIndent + Msg(116) + std::to_string(p.NodeNumber));
        }
    }
    for (const senhet& c : z.Cables) {
        out.emplace_back();
        out.push_back(kIndent + Msg(591) + c.Name);
        out.push_back(kIndent + Msg(715) + (c.CableData.empty() ? Msg(717) : Msg(716)));
        out.push_back(kIndent + Msg(117) + std::to_string(c.WireCount));
        for (const kenhet& k : c.CouplingUnits) {
            out.push_back(kIndent + Msg(590) + k.Name);
            // Types 0 to 5 map to messages 761 to 766, so type 3 prints Msg(764). Any other value
            // gets no type line, as it would pick an unrelated message.
            if (k.CouplingType >= 0 && k.CouplingType <= 5)
                out.push_back(kIndent + Msg(118) + Msg(761 + k.CouplingType));
        }
    }
    for (const knut& j : z.Junctions) {
        out.emplace_back();
        out.push_back(kIndent + Msg(588) + j.Name);
        out.push_back(kIndent + Msg(363) + std::to_string(j.Connections.sizeY()));
        out.push_back(kIndent + Msg(116) + std::to_string(j.NodeNumber));
    }
    // Ends the zone with an empty line, so the next zone's heading stands apart.
    out.emplace_back();
}

// Appends one UTF-8 line as RTF text: specials escaped, beyond ASCII as \uN?.
void AppendRtfLine(std::string& rtf, const std::string& line) {
    // The step is left to the branches, since a character takes one to four bytes.
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += char(c);
            ++i;
        } else if (c < 0x80) {
            // Tab becomes a control word, and the other control characters below 0x20 are dropped.
            if (c == '\t')
                rtf += "\\tab ";
            else if (c >= 0x20)
                rtf += char(c);
            ++i;
        } else {
            // Decode one UTF-8 sequence; a broken one becomes U+FFFD.
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
            char32_t code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
            size_t j = i + 1;
            for (int k = 0; k < extra && j < line.size(); ++k, ++j) {
                const auto d = static_cast<unsigned char>(line[j]);
                // A byte that doesn't continue the sequence voids it. Only the lead byte is then
                // consumed, so this byte is read again as a start of its own.
                if ((d & 0xC0) != 0x80) {
                    extra = -1;
                    break;
                }
                code = (code << 6) | (d & 0x3F);
            }
            if (extra < 0 || j - i != size_t(extra) + 1)
                code = 0xFFFD;
            i = extra < 0 ? i + 1 : j;
            auto unit = [&](unsigned u) {
                // RTF takes a signed 16-bit number here, so U+FFFD is written as -3. The question
                // mark is what readers without Unicode show.
                rtf += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
            };
            if (code > 0xFFFF) {
                // Beyond 16 bits a character is written as a surrogate pair: U+1F600 leaves
                // 0xF600, which gives D83D and DE00.
                code -= 0x10000;
                unit(0xD800 + (code >> 10));
                unit(0xDC00 + (code & 0x3FF));
            } else {
                unit(code);
            }
        }
    }
}

} // namespace

std::vector<std::string> DetailsReportLines(const Project& project) {
    std::vector<std::string> out;
    for (const zon& z : project.ZoneList)
        AddZone(out, project, z);
    return out;
}

std::string RichTextDocument(const std::vector<std::string>& lines, int points) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}"
                      "\\uc1\\f0\\fs" +
                      std::to_string(points * 2) + "\n";
    for (const std::string& line : lines) {
        AppendRtfLine(rtf, line);
        rtf += "\\par\n";
    }
    rtf += "}\n";
    return rtf;
}

// The whole file is built in memory and handed over in one write, whose result text is returned
// unchanged. Every line gets a line end, the last one too.
std::string SaveDetailsReport(const std::filesystem::path& file,
                              const std::vector<std::string>& lines, bool richText) {
    std::string data;
    if (richText) {
        data = RichTextDocument(lines);
    } else {
        for (const std::string& line : lines)
            data += line + "\n";
    }
    return base::WriteFileAtomic(file, data);
}
