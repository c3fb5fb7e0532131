/*
 * Turns the model and a request into the text of the field module's definition file, or into a
 * message number or an error with the text left empty. FradText hands over to a FradWriter, which
 * finds the exposed unit by its running index and appends lines to one FradResult through Line and
 * Path. The sections stand in the sequence in which DefinitionReader takes them, so moving one
 * means changing both sides. Running order ties the request to the model: the exposed index counts
 * in it, and the distances follow the list from InterferingUnits.
 */
#include "environment/envfiles/Frad.h"

#include "model/Objects.h"
#include "model/Project.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace envfiles {

namespace fs = std::filesystem;

namespace {

bool Defined(std::string_view reference) {
    return !reference.empty() && reference != kNotDefined;
}

// The static string lets an empty list yield a reference that stays valid after the return.
const std::string& First(const TextList& list) {
    static const std::string none(kNotDefined);
    return list.empty() ? none : list.front();
}

class FradWriter {
public:
    FradWriter(const Project& project, const FradRequest& request)
        : project_(project), request_(request) {}

    FradResult Write() {
        const std::vector<UnitRef> units = UnitsInRunningOrder(project_);
        if (request_.exposed < 0 || size_t(request_.exposed) >= units.size()) {
            result_.error = "the exposed unit is not in the model";
            return result_;
        }
        exposed_ = units[size_t(request_.exposed)];
        Line(request_.swedish ? "SV" : "ENG");
        if (request_.radio)
            Reception();
        else
            Immunity();
        // Path and Reception record a failure and return, so later sections may still have added
        // lines; clearing here keeps a caller from getting part of a file.
        if (result_.message || !result_.error.empty())
            result_.text.clear();
        return result_;
    }

private:
    void Line(std::string_view l) {
        result_.text += l;
        result_.text += '\n';
    }

    // The module's parser reads paths line by line and by their first
    // characters, so each stands alone, absolute and normalised.
    void Path(const std::string& reference) {
        // The first refused reference keeps its error text; later ones are skipped without
        // replacing it.
        if (reference.find_first_of("\r\n") != std::string::npos) {
            if (result_.error.empty())
                result_.error = "The file name \"" + reference +
                                "\" holds a line break and cannot be passed to the computation";
            return;
        }
        // If no absolute path can be formed, the reference is used as given. The normalising works
        // on the text alone: "/a/b/../c" becomes "/a/c".
        std::error_code ec;
        fs::path p = fs::absolute(fs::path(reference), ec);
        if (ec)
            p = fs::path(reference);
        Line(p.lexically_normal().string());
    }

    std::vector<int> ExposedChain() const {
        return exposed_.zone > 0 ? ZoneChain(project_, exposed_.zone) : std::vector<int>{};
    }

    // Zones are written in the order given, innermost first for a ZoneChain. A zone without shield
    // data adds nothing, not even a count line.
    void Blocks(const std::vector<int>& zones) {
        for (int z : zones)
            for (const std::string& l : ShieldBlock(project_.ZoneList[size_t(z)]))
                Line(l);
    }

    void Immunity() {
        const zon& outer = project_.ZoneList.front();
        Line("Tålighetsbedömning");
        Line("Miljö i yttre zon:");
        Line("radio");
        if (FileOpens(outer.RadioFile))
            Path(outer.RadioFile);
        Line("radar");
        bool first = true;
        for (const std::string& r : outer.RadarFiles) {
            if (!FileOpens(r))
                continue;
            // The radar line budget goes out once, before the first radar file that opens. With no
            // such file the shielding line follows "radar" directly, which ReadImmunity accepts in
            // place of a budget.
            if (first)
                Line("200");
            first = false;
            Path(r);
        }
        Line("Skalskydd:");
        Blocks(ExposedChain());
        result_.text += "Slut";
    }

    void Reception() {
        const fenhet& unit = Unit(project_, exposed_);
        const auto text = FileOpens(unit.RadioFile) ? ReadText(unit.RadioFile) : std::nullopt;
        const NumbersRead<ReceiverData> rx =
            text ? ParseReceiver(*text) : NumbersRead<ReceiverData>{};
        // The band and level lines need the receiver's values, so the section stops here with just
        // the language line written, and Write then drops that too.
        if (!rx.ok) {
            result_.message = 35;
            return;
        }
        const zon& outer = project_.ZoneList.front();
        Line("Radiomottagningsbedömning");
        Line("Radiobandbredd, fmin, fmax");
        Line(base::FormatG(rx.data.bandwidth) + " " + base::FormatG(rx.data.fstart) + " " +
             base::FormatG(rx.data.fstop));
        Line("Tillåten störnivå:");
        Line(base::FormatG(rx.data.level));
        Line("Miljö i yttre zon:");
        Line("bakgrundsnivå");
        // This reference is tested for being set, not for opening, so a missing background file is
        // reported when ReadDefinition's loader tries to read it.
        if (Defined(outer.RadioBackgroundFile))
            Path(outer.RadioBackgroundFile);
        Line("Skalskydd för radio:");
        const std::vector<int> exposedChain = ExposedChain();
        Blocks(exposedChain);
        // The reader ends the receiver's shielding blocks at a line beginning "BAND" and refuses
        // an object without this code, so it comes before Objects.
        Line("Bandbreddskorrektion");
        Line(std::to_string(request_.correction));
        if (request_.useDistances)
            Objects(exposedChain);
        Line("Slut");
    }

    void Objects(const std::vector<int>& exposedChain) {
        const std::vector<UnitRef> objects = InterferingUnits(project_, request_.exposed);
        for (size_t n = 0; n < objects.size(); ++n) {
            const fenhet& u = Unit(project_, objects[n]);
            Line("Störande objekt:");
            // InterferingUnits lists units whose first emission file opens, so the list has a
            // front element; the further files are tested one by one.
            Path(u.Emission.front());
            for (size_t i = 1; i < u.Emission.size(); ++i)
                if (FileOpens(u.Emission[i]))
                    Path(u.Emission[i]);
            // A missing distance counts as 1 and a smaller one is raised to 1: 0.4 gives 1, 2.5
            // stays. The reader ends the list of emission files at the first line that starts with
            // a digit, which is this one.
            const double d = n < request_.distances.size() ? request_.distances[n] : 1;
            Line(base::FormatG(d < 1 ? 1 : d));
            Line("Skalskydd för störande objekt:");
            const std::vector<int> chain =
                objects[n].zone > 0 ? ZoneChain(project_, objects[n].zone) : std::vector<int>{};
            // Zones that enclose both units do not lie between them and are left out. With chains
            // {3, 1} and {4, 1} the blocks of 3 and then 4 are written, and 1 is dropped.
            const auto outside = [](const std::vector<int>& a, const std::vector<int>& b) {
                std::vector<int> r;
                for (int z : a)
                    if (std::find(b.begin(), b.end(), z) == b.end())
                        r.push_back(z);
                return r;
            };
            Blocks(outside(exposedChain, chain));
            Blocks(outside(chain, exposedChain));
        }
    }

    const Project& project_;
    const FradRequest& request_;
    UnitRef exposed_;
    FradResult result_;
};

} // namespace

// Zones holding 2, 0 and 1 units give the running indices 0 and 1 to the first zone and 2 to the
// third.
std::vector<UnitRef> UnitsInRunningOrder(const Project& project) {
    std::vector<UnitRef> units;
    for (size_t z = 0; z < project.ZoneList.size(); ++z)
        for (size_t u = 0; u < project.ZoneList[z].FunctionUnits.size(); ++u)
            units.push_back({int(z), int(u)});
    return units;
}

const fenhet& Unit(const Project& project, UnitRef u) {
    return project.ZoneList.at(size_t(u.zone)).FunctionUnits.at(size_t(u.unit));
}

std::string UnitItemText(const Project& project, UnitRef u, bool swedish) {
    return Unit(project, u).Name + (swedish ? " i " : " in ") +
           project.ZoneList[size_t(u.zone)].Name;
}

bool IsEmitter(const fenhet& unit) {
    return FileOpens(First(unit.Emission));
}

// Skipping the exposed unit shifts the positions after it: with four emitters and unit 1 exposed,
// the request's distances[1] belongs to unit 2.
std::vector<UnitRef> InterferingUnits(const Project& project, int exposed) {
    std::vector<UnitRef> r;
    const std::vector<UnitRef> units = UnitsInRunningOrder(project);
    for (size_t i = 0; i < units.size(); ++i)
        if (int(i) != exposed && IsEmitter(Unit(project, units[i])))
            r.push_back(units[i]);
    return r;
}

std::vector<int> ZoneChain(const Project& project, int zone) {
    std::vector<int> chain;
    const size_t n = project.ZoneList.size();
    // The size limit ends the walk when parent links form a loop: among three zones, 1 and 2
    // naming each other give {1, 2, 1} and stop.
    while (zone >= 0 && size_t(zone) < n && chain.size() < n) {
        const zon& z = project.ZoneList[size_t(zone)];
        if (z.ParentZone == -1)
            break;
        chain.push_back(zone);
        zone = z.ParentZone;
    }
    return chain;
}

std::vector<std::string> ShieldBlock(const zon& z) {
    std::vector<std::string> data;
    for (const std::string& l : z.ShieldData)
        if (!l.empty() && l[0] != '*')
            data.push_back(l);
    if (data.empty())
        return data;
    // ReadShell uses this count to find the end of the block, so it covers the kept lines and
    // leaves out notes and empty lines.
    data.insert(data.begin(), std::to_string(data.size()));
    return data;
}

RealPoint UnitPosition(const Project& project, UnitRef u) {
    RealPoint p = AbsoluteZoneCentre(project, u.zone);
    const fenhet& f = Unit(project, u);
    p.x += f.OffsetX;
    p.y += f.OffsetY;
    p.z += f.OffsetZ;
    return p;
}

double TruncatedDistance(const RealPoint& a, const RealPoint& b) {
    // A distance of 1.4142 becomes 14.142, is cut to 14 and returns as 1.4; 0.07 returns as 0.
    const double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                               (a.z - b.z) * (a.z - b.z));
    return std::trunc(10 * d) / 10;
}

FradResult FradText(const Project& project, const FradRequest& request) {
    // Both kinds of assessment take the front of the zone list, so an empty list has to be stopped
    // here.
    if (project.ZoneList.empty())
        return {{}, 0, "the model has no zone"};
    return FradWriter(project, request).Write();
}

} // namespace envfiles
