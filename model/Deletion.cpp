/*
 * Removes cables, junctions, function units, ports and zones from a project and works out how the
 * connection tables at cable ends change. Deleting an object that cables attach to first drops
 * those cables, while every index still holds, then erases the object and renumbers what refers to
 * later ones. DeleteCable is the common step: it refits the tables at both ends, takes out the
 * cable's layers and then erases the cable. FitEndConnections works on copies and lists the
 * losses, so a caller can ask before Apply writes them. List indices count from 0; ports,
 * conductors, terminals and layers count from 1.
 */
#include "model/Deletion.h"

#include "cable/CableData.h"
#include "model/PortConnections.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Fields.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace {

// One cable end as the connection rules see it.
struct End {
    // AtJunction overrides OnZone: when it is set only Junction counts. Otherwise Owner is an
    // index into the project's zones with OnZone set, and into the cable's own zone's function
    // units without it.
    bool OnZone, AtJunction;
    int Owner, Port, Junction;
};

End EndOf(const senhet& c, int which) {
    if (which == 1)
        return {c.OnZone1, c.AtJunction1, c.Owner1, c.Port1, c.Junction1};
    return {c.OnZone2, c.AtJunction2, c.Owner2, c.Port2, c.Junction2};
}

bool SameObject(const End& a, const End& b) {
    // At a junction the owner and port fields play no part, so they are not compared. Junction and
    // function unit indices are local to a zone, so for those both ends must come from cables of
    // the same zone.
    if (a.AtJunction || b.AtJunction)
        return a.AtJunction && b.AtJunction && a.Junction == b.Junction;
    return a.OnZone == b.OnZone && a.Owner == b.Owner && a.Port == b.Port;
}

template <typename T> bool InRange(const std::vector<T>& v, int i) {
    return i >= 0 && size_t(i) < v.size();
}

// The table an end is attached to; null when the end refers to nothing.
i3Darray* TableOf(Project& project, int zone, const End& e, bool* isJunction = nullptr) {
    if (!InRange(project.ZoneList, zone))
        return nullptr;
    zon& z = project.ZoneList[size_t(zone)];
    if (isJunction)
        *isJunction = false;
    if (e.AtJunction) {
        if (!InRange(z.Junctions, e.Junction))
            return nullptr;
        if (isJunction)
            *isJunction = true;
        return &z.Junctions[size_t(e.Junction)].Connections;
    }
    if (e.OnZone) {
        if (!InRange(project.ZoneList, e.Owner))
            return nullptr;
        zon& owner = project.ZoneList[size_t(e.Owner)];
        if (!InRange(owner.Ports, e.Port - 1))
            return nullptr;
        eport& p = owner.Ports[size_t(e.Port - 1)];
        // A zone port has two tables. For a port of zone 2, a cable drawn in zone 2 gets
        // InnerConnections, and a cable drawn in any other zone gets OuterConnections.
        return e.Owner == zone ? &p.InnerConnections : &p.OuterConnections;
    }
    if (!InRange(z.FunctionUnits, e.Owner))
        return nullptr;
    fenhet& f = z.FunctionUnits[size_t(e.Owner)];
    if (!InRange(f.Ports, e.Port - 1))
        return nullptr;
    return &f.Ports[size_t(e.Port - 1)].OuterConnections;
}

// Builds a table one layer shorter and moves it into place, so the layers above close up: taking
// layer 2 out of 3 makes the old layer 3 the new layer 2. A layer number outside the table changes
// nothing.
void RemoveLayer(i3Darray& t, int layer) {
    if (t.sizeZ() == 0 || layer < 1 || layer > t.sizeZ())
        return;
    i3Darray kept(t.sizeX(), t.sizeY(), t.sizeZ() - 1);
    for (int k = 1, to = 1; k <= t.sizeZ(); ++k) {
        if (k == layer)
            continue;
        for (int i = 1; i <= t.sizeX(); ++i)
            for (int j = 1; j <= t.sizeY(); ++j)
                kept(i, j, to) = t(i, j, k);
        ++to;
    }
    t = std::move(kept);
}

std::vector<std::string_view> Fields(std::string_view line) {
    return base::SplitFields(line, {.separators = base::FieldRules::Separators::Whitespace});
}

// Removes the cables of one zone that satisfy pred, last to first.
template <typename Pred> void RemoveCablesIf(Project& project, int zone, Pred pred) {
    auto& cables = project.ZoneList[size_t(zone)].Cables;
    // DeleteCable erases position c, which shifts only cables already visited. Counting upwards
    // would skip the cable that follows each removal.
    for (int c = int(cables.size()) - 1; c >= 0; --c)
        if (pred(cables[size_t(c)]))
            DeleteCable(project, zone, c);
}

// True for an end on some port of `zone`; the caller compares the port number. The junction flag
// has to be ruled out because it takes precedence over OnZone in TableOf too.
bool OnZonePort(bool onZone, bool atJunction, int owner, int zone) {
    return onZone && !atJunction && owner == zone;
}

// For such an end the owner is an index into the function units of the cable's own zone, so
// callers apply this only to the cables of that zone.
bool FunitEnd(bool onZone, bool atJunction) {
    return !onZone && !atJunction;
}

} // namespace

i3Darray* EndTable(Project& project, int zone, const senhet& cable, int end) {
    return TableOf(project, zone, EndOf(cable, end));
}

namespace {

struct LayerEnd {
    int Zone, Cable, End;
    bool operator==(const LayerEnd&) const = default;
};

// The cable ends that own the layers of the table `e` of a cable in zone
// `zone` is attached to, in layer order: zones in list order, cables in each
// zone's order, end 1 before end 2. A zone port's inside holds the cables of
// its own zone, its outside those of every other zone.
std::vector<LayerEnd> LayersAt(const Project& project, int zone, const End& e) {
    std::vector<LayerEnd> layers;
    for (int k = 0; k < int(project.ZoneList.size()); ++k) {
        const bool zonePort = e.OnZone && !e.AtJunction;
        // For a zone port the two comparisons agree only on the wanted side. With owner 2 seen
        // from zone 2, only k = 2 passes; seen from zone 0, every k except 2 passes. Junctions and
        // function units take only the cables of `zone`.
        if (zonePort ? (k == e.Owner) != (zone == e.Owner) : k != zone)
            continue;
        const auto& cables = project.ZoneList[size_t(k)].Cables;
        for (int c = 0; c < int(cables.size()); ++c)
            for (int w = 1; w <= 2; ++w)
                if (SameObject(EndOf(cables[size_t(c)], w), e))
                    layers.push_back({k, c, w});
    }
    return layers;
}

// The zone port's terminals: its filter circuit's nodes of the side, or
// numbers, then the reference.
std::string ZonePortTerminal(const eport& p, bool inside, int terminal) {
    // The last terminal of the side's table is the reference. `terminal` counts from 1; a 0 would
    // index before the start of the names below.
    if (terminal == (inside ? p.InnerConnections : p.OuterConnections).sizeY())
        return "Ref.";
    std::vector<std::string> names;
    // The side is A when inside and AInside agree, both true or both false, and B otherwise. The
    // filter lines are then matched by their first letter in either case.
    const char side = inside == p.AInside ? 'A' : 'B';
    for (const std::string& line : p.FilterCircuit)
        if (IsConnectionLine(line) &&
            base::AsciiUpper(base::TrimBlanks(line).front()) == side)
            names.push_back(ConnectionName(line));
    // A terminal without a matching connection line, as with an empty filter circuit, goes by its
    // number.
    return size_t(terminal) <= names.size() ? names[size_t(terminal - 1)]
                                            : std::to_string(terminal);
}

// Where a table hangs and the name of terminal `terminal` there.
std::pair<std::string, std::string> PlaceAndTerminal(const Project& project, int zone, const End& e,
                                                     int terminal) {
    // Nothing is range checked here: the end must be one for which TableOf has returned a table in
    // the same project.
    const zon& z = project.ZoneList[size_t(zone)];
    if (e.AtJunction)
        return {z.Junctions[size_t(e.Junction)].Name, std::to_string(terminal)};
    if (e.OnZone) {
        const zon& owner = project.ZoneList[size_t(e.Owner)];
        const eport& p = owner.Ports[size_t(e.Port - 1)];
        return {p.Name + " (" + owner.Name + ")", ZonePortTerminal(p, e.Owner == zone, terminal)};
    }
    const fenhet& f = z.FunctionUnits[size_t(e.Owner)];
    const eport& p = f.Ports[size_t(e.Port - 1)];
    std::vector<std::string> names;
    // An equivalent port contributes no names, so its terminals appear as numbers.
    if (!IsEquivalentPort(p.Circuit))
        names = CircuitConnectionNames(p.Circuit);
    return {p.Name + " (" + f.Name + ")", size_t(terminal) <= names.size()
                                              ? names[size_t(terminal - 1)]
                                              : std::to_string(terminal)};
}

} // namespace

// Each At points into the project, so the fit must be applied before anything adds, removes or
// moves the zones, units, ports or junctions that hold those tables.
void EndTablesFit::Apply() const {
    for (const Table& t : Tables)
        *t.At = t.Fitted;
}

EndTablesFit FitEndConnections(Project& project, int zone, int cable, bool includeCable,
                               const MoveRow& moveRow) {
    EndTablesFit fit;
    // A bad index gives an empty fit, for which Apply does nothing.
    if (!InRange(project.ZoneList, zone) || !InRange(project.ZoneList[size_t(zone)].Cables, cable))
        return fit;
    // Each fitted table: where it hangs (for the names of what it drops), its
    // width, and the cable's own layers in it. Both ends of a cable may sit on
    // one table.
    struct Fitting {
        End Place;
        int Width = 0;
        std::vector<int> OwnLayers;
    };
    std::vector<Fitting> fittings;
    for (int which = 1; which <= 2; ++which) {
        const zon& z = project.ZoneList[size_t(zone)];
        const End end = EndOf(z.Cables[size_t(cable)], which);
        int w = 0;
        for (size_t c = 0; c < z.Cables.size(); ++c) {
            if (int(c) == cable && !includeCable)
                continue;
            if (SameObject(EndOf(z.Cables[c], 1), end) || SameObject(EndOf(z.Cables[c], 2), end))
                w = std::max(w, z.Cables[c].WireCount);
        }
        // WireCount includes the reference, which takes no conductor row: cables of 4 and 7 wires
        // give a width of 6. With no cable left to count, the width is 0 instead of -1.
        w = std::max(w - 1, 0);
        bool junction = false;
        i3Darray* t = TableOf(project, zone, end, &junction);
        if (!t)
            continue;
        // When both ends sit on one table, the second end finds the entry made for the first. Two
        // separate copies would overwrite each other in Apply.
        auto it = std::find_if(fit.Tables.begin(), fit.Tables.end(),
                               [t](const EndTablesFit::Table& f) { return f.At == t; });
        if (it == fit.Tables.end()) {
            fit.Tables.push_back({t, *t});
            fittings.push_back({end, t->sizeX(), {}});
            it = fit.Tables.end() - 1;
        }
        Fitting& f = fittings[size_t(it - fit.Tables.begin())];
        f.Width = junction ? std::max(f.Width, w) : w; // a junction table only grows
        // Without moveRow no layer is listed as the cable's own, so its connections are treated
        // like those of other cables and stay where they are.
        if (!moveRow)
            continue;
        const std::vector<LayerEnd> layers = LayersAt(project, zone, end);
        // The end's place in the layer order is its layer, counted from 0 here and stored from 1.
        // An end ranked beyond the table's depth has no layer and is left out.
        const auto own = std::find(layers.begin(), layers.end(), LayerEnd{zone, cable, which});
        if (own != layers.end() && int(own - layers.begin()) < t->sizeZ())
            f.OwnLayers.push_back(int(own - layers.begin()) + 1);
    }
    for (size_t n = 0; n < fit.Tables.size(); ++n) {
        const i3Darray& was = *fit.Tables[n].At;
        i3Darray& is = fit.Tables[n].Fitted;
        const Fitting& f = fittings[n];
        // Only the width changes; terminals and layers keep their number, so the same j and k
        // address both tables below.
        FitTable(is, f.Width, is.sizeY(), is.sizeZ());
        const std::vector<LayerEnd> layers = LayersAt(project, zone, f.Place);
        const auto drop = [&](int i, int j, int k, int r) {
            DroppedConnection d;
            std::tie(d.Place, d.Terminal) = PlaceAndTerminal(project, zone, f.Place, j);
            d.Conductor = i;
            d.Row = r;
            // A table may hold more layers than there are cable ends on it; a connection in such a
            // layer is reported with zone and cable -1.
            if (size_t(k) <= layers.size())
                d.Zone = layers[size_t(k - 1)].Zone, d.Cable = layers[size_t(k - 1)].Cable;
            else
                d.Zone = -1, d.Cable = -1;
            fit.Dropped.push_back(std::move(d));
        };
        // Compares the project's untouched table with the fitted copy, so that each connection
        // missing from the copy is reported once.
        for (int k = 1; k <= was.sizeZ(); ++k) {
            const bool own = std::ranges::find(f.OwnLayers, k) != f.OwnLayers.end();
            // The layer is emptied first because moved connections may land on conductors that
            // others are leaving; an old value there would look like an occupied place.
            if (own) // the cable's own connections follow their rows
                for (int j = 1; j <= is.sizeY(); ++j)
                    for (int i = 1; i <= is.sizeX(); ++i)
                        is(i, j, k) = 0;
            for (int j = 1; j <= was.sizeY(); ++j)
                for (int i = 1; i <= was.sizeX(); ++i) {
                    const int r = was(i, j, k);
                    if (r == 0)
                        continue;
                    if (!own) {
                        // The width is tested first so that the fitted table is not read beyond
                        // its last conductor.
                        if (i > is.sizeX() || is(i, j, k) != r)
                            drop(i, j, k, r);
                        continue;
                    }
                    // If moveRow(3, 2) gives row 4 on conductor 3, the value 3 at conductor 2
                    // becomes a 4 at conductor 3 of the same terminal. If two connections are sent
                    // to one place, the first keeps it and the second is reported as dropped.
                    const KeptRows::Place to = moveRow(r, i);
                    if (to.Row > 0 && to.Conductor >= 1 && to.Conductor <= is.sizeX() &&
                        is(to.Conductor, j, k) == 0)
                        is(to.Conductor, j, k) = to.Row;
                    else
                        drop(i, j, k, r);
                }
        }
    }
    return fit;
}

void ResizeEndConnections(Project& project, int zone, int cable, bool includeCable) {
    FitEndConnections(project, zone, cable, includeCable).Apply();
}

std::string DroppedConnectionsText(const Project& project,
                                   const std::vector<DroppedConnection>& dropped, int zone,
                                   int cable, const TextList& lineData) {
    const auto rowName = [&](const DroppedConnection& d) -> std::string {
        // A dropped connection records its row number from before the move, so for the edited
        // cable the name is looked up in `lineData` and not in the data stored in the project.
        const bool edited = d.Zone == zone && d.Cable == cable;
        const senhet* owner =
            d.Zone < 0 ? nullptr : &project.ZoneList[size_t(d.Zone)].Cables[size_t(d.Cable)];
        // A layer that no cable end owns names nothing.
        const TextList* data = edited ? &lineData : owner ? &owner->CableData : nullptr;
        const cable::TopologyRead t = data ? cable::ReadTopology(*data) : cable::TopologyRead{};
        // Without a readable topology, a row inside it and a name for that row, the text shows
        // just the conductor number.
        const bool named = t.Topology && d.Row >= 1 && d.Row <= t.Topology->RowCount() &&
                           !t.Topology->Row(d.Row).Name.empty();
        return (named ? " (" + t.Topology->Row(d.Row).Name + ")" : std::string()) +
               (owner && !edited ? base::Msg(966) + owner->Name : std::string());
    };
    std::string text = base::Msg(962);
    for (const DroppedConnection& d : dropped)
        text += "\n" + d.Place + base::Msg(963) + d.Terminal + base::Msg(964) +
                std::to_string(d.Conductor) + rowName(d);
    return text + "\n" + base::Msg(965);
}

void DisconnectCableEnds(Project& project, int zone, int cable) {
    if (!InRange(project.ZoneList, zone) || !InRange(project.ZoneList[size_t(zone)].Cables, cable))
        return;
    // The cable must still be in its zone's list here: its ends are read from there, and it is
    // passed as not included so that the tables shrink to what the other cables need.
    ResizeEndConnections(project, zone, cable, false);
    for (int which = 1; which <= 2; ++which) {
        const zon& z = project.ZoneList[size_t(zone)];
        const End end = EndOf(z.Cables[size_t(cable)], which);
        // The layer is the end's rank among this zone's ends on the same object.
        int layer = 0;
        // Counts up to and including the end itself, so the first end on an object has rank 1. If
        // cables 0 and 2 each have one end on a junction, cable 2 gets layer 2 there.
        for (int c = 0; c <= cable; ++c)
            for (int w = 1; w <= 2; ++w) {
                if (c == cable && w > which)
                    break;
                if (SameObject(EndOf(z.Cables[size_t(c)], w), end))
                    ++layer;
            }
        if (i3Darray* t = TableOf(project, zone, end))
            RemoveLayer(*t, layer);
    }
}

int FindCircuitLine(const TextList& list, const std::array<std::string, 7>& patterns) {
    for (size_t i = 0; i < list.size(); ++i) {
        const auto f = Fields(list[i]);
        if (f.size() < 7)
            continue;
        bool match = true;
        // The comparison stops at the first mismatch. Fields beyond the seventh are ignored, so a
        // name of several words is matched by its first word alone.
        for (size_t k = 0; k < 7 && match; ++k)
            match = patterns[k] == "nc" || patterns[k] == f[k];
        if (match)
            return int(i);
    }
    return -1;
}

void RemoveGroundingLine(TextList& list, int position, int kind) {
    if (list.empty() || kind < 0 || kind > 2)
        return;
    // Fields 3, 4 and 5 hold the position for kinds 0, 1 and 2, and the two that do not apply are
    // -1. Port position 2 therefore looks for "J nc nc -1 -1 2 nc".
    std::array<std::string, 7> pat{"J", "nc", "nc", "-1", "-1", "-1", "nc"};
    pat[size_t(3 + kind)] = std::to_string(position);
    const int found = FindCircuitLine(list, pat);
    if (found < 0)
        return;
    list.erase(list.begin() + found);
    for (std::string& line : list) {
        const auto f = Fields(line);
        if (f.size() < 6 || f[0] != "J")
            continue;
        int num[5];
        bool ok = true;
        // The five fields after "J" must be whole numbers. A field like "3x" is refused by the
        // length check, and text or an overflowing number by the exception; such a line stays as
        // it is.
        for (int k = 0; k < 5 && ok; ++k) {
            size_t used = 0;
            try {
                num[k] = std::stoi(std::string(f[size_t(k + 1)]), &used);
            } catch (...) {
                ok = false;
            }
            ok = ok && used == f[size_t(k + 1)].size();
        }
        // Symbols of the other kinds hold -1 in this field and so fall under this test. After
        // position 2 goes, a 5 becomes 4 and a 1 stays.
        if (!ok || num[2 + kind] <= position)
            continue;
        --num[2 + kind];
        std::string name;
        // The name may have been split at its blanks, so the fields from the seventh on are joined
        // again with single blanks.
        for (size_t k = 6; k < f.size(); ++k)
            name += (k > 6 ? " " : "") + std::string(f[k]);
        std::string rebuilt = "J";
        for (int n : num)
            rebuilt += " " + std::to_string(n);
        line = rebuilt + " " + name;
    }
}

void DeleteCable(Project& project, int zone, int cable) {
    if (!InRange(project.ZoneList, zone) || !InRange(project.ZoneList[size_t(zone)].Cables, cable))
        return;
    // Has to come before the erase, since the layers are found from the cable's position in the
    // list.
    DisconnectCableEnds(project, zone, cable);
    auto& cables = project.ZoneList[size_t(zone)].Cables;
    cables.erase(cables.begin() + cable);
}

void DeleteCouplingUnit(Project& project, int zone, int cable, int unit) {
    if (!InRange(project.ZoneList, zone) || !InRange(project.ZoneList[size_t(zone)].Cables, cable))
        return;
    // Only the cable's own list changes; no connection table or grounding line depends on it here.
    auto& units = project.ZoneList[size_t(zone)].Cables[size_t(cable)].CouplingUnits;
    if (InRange(units, unit))
        units.erase(units.begin() + unit);
}

void DeleteJunction(Project& project, int zone, int junction) {
    if (!InRange(project.ZoneList, zone) ||
        !InRange(project.ZoneList[size_t(zone)].Junctions, junction))
        return;
    // The cables go while the junction still exists, so that the tables at their far ends lose the
    // matching layers too.
    RemoveCablesIf(project, zone, [&](const senhet& c) {
        return (c.AtJunction1 && c.Junction1 == junction) ||
               (c.AtJunction2 && c.Junction2 == junction);
    });
    zon& z = project.ZoneList[size_t(zone)];
    z.Junctions.erase(z.Junctions.begin() + junction);
    for (senhet& c : z.Cables) {
        if (c.Junction1 >= junction)
            --c.Junction1;
        if (c.Junction2 >= junction)
            --c.Junction2;
    }
}

void DeleteZonePort(Project& project, int zone, int port) {
    if (!InRange(project.ZoneList, zone) ||
        !InRange(project.ZoneList[size_t(zone)].Ports, port - 1))
        return;
    // All zones are searched because cables can reach the port from inside its zone and from
    // outside.
    for (size_t k = 0; k < project.ZoneList.size(); ++k)
        RemoveCablesIf(project, int(k), [&](const senhet& c) {
            return (OnZonePort(c.OnZone1, c.AtJunction1, c.Owner1, zone) && c.Port1 == port) ||
                   (OnZonePort(c.OnZone2, c.AtJunction2, c.Owner2, zone) && c.Port2 == port);
        });
    zon& z = project.ZoneList[size_t(zone)];
    // A port number appears in cables inside the zone and in those of its parent. A parent index
    // outside the list, as for a zone without a parent, is skipped. After port 2 goes, an end on
    // port 3 refers to port 2.
    for (int k : {z.ParentZone, zone}) {
        if (!InRange(project.ZoneList, k))
            continue;
        for (senhet& c : project.ZoneList[size_t(k)].Cables) {
            if (OnZonePort(c.OnZone1, c.AtJunction1, c.Owner1, zone) && c.Port1 >= port)
                --c.Port1;
            if (OnZonePort(c.OnZone2, c.AtJunction2, c.Owner2, zone) && c.Port2 >= port)
                --c.Port2;
        }
    }
    // Grounding positions count from 0 while ports count from 1, hence port - 1.
    RemoveGroundingLine(z.Notes, port - 1, 2);
    z.Ports.erase(z.Ports.begin() + (port - 1));
}

void DeleteFunctionUnit(Project& project, int zone, int unit) {
    if (!InRange(project.ZoneList, zone) ||
        !InRange(project.ZoneList[size_t(zone)].FunctionUnits, unit))
        return;
    RemoveCablesIf(project, zone, [&](const senhet& c) {
        return (FunitEnd(c.OnZone1, c.AtJunction1) && c.Owner1 == unit) ||
               (FunitEnd(c.OnZone2, c.AtJunction2) && c.Owner2 == unit);
    });
    zon& z = project.ZoneList[size_t(zone)];
    RemoveGroundingLine(z.Notes, unit, 1);
    z.FunctionUnits.erase(z.FunctionUnits.begin() + unit);
    // No cable on the deleted unit is left, so in effect only later units move down: an end on
    // unit 4 becomes 3 when unit 2 goes. Ends on zone ports are passed over because their owner is
    // a zone index.
    for (senhet& c : z.Cables) {
        if (FunitEnd(c.OnZone1, c.AtJunction1) && c.Owner1 >= unit)
            --c.Owner1;
        if (FunitEnd(c.OnZone2, c.AtJunction2) && c.Owner2 >= unit)
            --c.Owner2;
    }
}

void DeleteFunitPort(Project& project, int zone, int unit, int port) {
    if (!InRange(project.ZoneList, zone) ||
        !InRange(project.ZoneList[size_t(zone)].FunctionUnits, unit) ||
        !InRange(project.ZoneList[size_t(zone)].FunctionUnits[size_t(unit)].Ports, port - 1))
        return;
    RemoveCablesIf(project, zone, [&](const senhet& c) {
        return (FunitEnd(c.OnZone1, c.AtJunction1) && c.Owner1 == unit && c.Port1 == port) ||
               (FunitEnd(c.OnZone2, c.AtJunction2) && c.Owner2 == unit && c.Port2 == port);
    });
    zon& z = project.ZoneList[size_t(zone)];
    for (senhet& c : z.Cables) {
        if (FunitEnd(c.OnZone1, c.AtJunction1) && c.Owner1 == unit && c.Port1 >= port)
            --c.Port1;
        if (FunitEnd(c.OnZone2, c.AtJunction2) && c.Owner2 == unit && c.Port2 >= port)
            --c.Port2;
    }
    // The grounding lines for a unit's ports are in the unit's own notes, unlike the line for the
    // unit itself, which is in the zone's notes.
    fenhet& f = z.FunctionUnits[size_t(unit)];
    RemoveGroundingLine(f.Notes, port - 1, 2);
    f.Ports.erase(f.Ports.begin() + (port - 1));
}

void DeleteZone(Project& project, int zone) {
    auto& zones = project.ZoneList;
    if (!InRange(zones, zone))
        return;
    const int n = int(zones.size());
    // The subtree by parent links; a box test would take a parent along with a
    // child clamped to its full box.
    std::vector<char> gone(size_t(n), 0);
    gone[size_t(zone)] = 1;
    // A child may stand before its parent in the list, so passes repeat until one adds nothing.
    // With zone 0 deleted, zone 3 under 0 and zone 1 under 3, the first pass marks 3 and the
    // second marks 1.
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < n; ++i) {
            const int p = zones[size_t(i)].ParentZone;
            if (!gone[size_t(i)] && InRange(zones, p) && gone[size_t(p)] && p != i) {
                gone[size_t(i)] = 1;
                grew = true;
            }
        }
    }
    for (int k = 0; k < n; ++k) {
        if (gone[size_t(k)])
            continue;
        // Runs before any zone is moved, because fitting and disconnecting the ends still use the
        // old zone indices. Cables inside the marked zones go with their zones.
        RemoveCablesIf(project, k, [&](const senhet& c) {
            const bool e1 =
                c.OnZone1 && !c.AtJunction1 && InRange(zones, c.Owner1) && gone[size_t(c.Owner1)];
            const bool e2 =
                c.OnZone2 && !c.AtJunction2 && InRange(zones, c.Owner2) && gone[size_t(c.Owner2)];
            return e1 || e2;
        });
    }
    // The symbol's position is the zone's place among its parent's children, so it must be looked
    // up before the child lists are cleared below.
    const int parent = zones[size_t(zone)].ParentZone;
    if (InRange(zones, parent) && !gone[size_t(parent)]) {
        zon& p = zones[size_t(parent)];
        const auto it = std::find(p.ChildZones.begin(), p.ChildZones.end(), zone);
        if (it != p.ChildZones.end())
            RemoveGroundingLine(p.Notes, int(it - p.ChildZones.begin()), 0);
    }
    // Maps old indices to new ones. With five zones of which 1 and 3 go, it reads 0, -1, 1, -1, 2.
    std::vector<int> newIndex(size_t(n), -1);
    std::vector<zon> kept;
    for (int i = 0; i < n; ++i)
        if (!gone[size_t(i)]) {
            newIndex[size_t(i)] = int(kept.size());
            kept.push_back(std::move(zones[size_t(i)]));
        }
    // An index outside the old list, such as a parent link of -1, passes through unchanged.
    auto remap = [&](int i) { return i >= 0 && i < n ? newIndex[size_t(i)] : i; };
    for (size_t i = 0; i < kept.size(); ++i) {
        zon& z = kept[i];
        z.ParentZone = remap(z.ParentZone);
        for (fenhet& f : z.FunctionUnits)
            f.ParentZone = int(i);
        // Owners are remapped only with OnZone set; otherwise the owner is a function unit index,
        // which the removal of zones does not alter.
        for (senhet& c : z.Cables) {
            if (c.OnZone1)
                c.Owner1 = remap(c.Owner1);
            if (c.OnZone2)
                c.Owner2 = remap(c.Owner2);
        }
        z.ChildZones.clear();
    }
    zones = std::move(kept);
    // Child lists are rebuilt from the remapped parent links, so they come out in zone list order.
    for (size_t i = 0; i < zones.size(); ++i)
        if (InRange(zones, zones[i].ParentZone))
            zones[size_t(zones[i].ParentZone)].ChildZones.push_back(int(i));
}
