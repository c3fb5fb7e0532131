/*
 * Finds the data-file references of a project that cannot be opened and lets a caller repair them
 * one at a time. FindMissingFiles walks the zones and records each bad reference as a MissingFile
 * with a kind label and the indices of its owner. FindInKindFolders takes that label to look for a
 * file of the same name in the library folders, and ReplaceReference takes label and indices to
 * write a path back into the model. The labels are plain strings and must be spelled the same in
 * the kind table, the check and the lookup.
 */
#include "shell/core/FileCheck.h"

#include "model/Project.h"
#include "platform/system/DataFiles.h"

#include <filesystem>
#include <fstream>

namespace {

// The model's text for a reference left unset; the check skips it instead of trying to open it.
const char* const kNotDefined = "Not defined";

bool Readable(const std::string& path) {
    // A folder opens for reading too, but holds no data.
    std::error_code ec;
    // With an error code a failed query does not throw but counts as "not a folder", and the open
    // below then decides.
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

// The reference of an entry, nullptr when its owner is gone.
std::string* Reference(Project& project, const MissingFile& e) {
    // Indices are tested against the model as it is now, since the owner may have been removed
    // after the check. Only the range is tested, so entries must be used before zones, units or
    // ports are reordered.
    if (e.Zone < 0 || e.Zone >= static_cast<int>(project.ZoneList.size()))
        return nullptr;
    zon& z = project.ZoneList[size_t(e.Zone)];
    auto first = [](TextList& list) -> std::string* {
        if (list.empty())
            list.emplace_back();
        return &list[0];
    };
    // Unit is tested before Port; with both at -1 the reference belongs to the zone itself.
    if (e.Unit >= 0) {
        if (e.Unit >= static_cast<int>(z.FunctionUnits.size()))
            return nullptr;
        fenhet& f = z.FunctionUnits[size_t(e.Unit)];
        if (e.Kind == "Strålad emission")
            return first(f.Emission);
        if (e.Kind == "Strålad tålighet")
            return first(f.Susceptibility);
        if (e.Kind == "Radioegenskaper")
            return &f.RadioFile;
        return nullptr;
    }
    if (e.Port >= 0) {
        if (e.Port >= static_cast<int>(z.Ports.size()) || e.Kind != "Filter")
            return nullptr;
        return &z.Ports[size_t(e.Port)].FilterFile;
    }
    if (e.Kind == "EMP")
        return &z.EmpFile;
    if (e.Kind == "Radio")
        return &z.RadioFile;
    if (e.Kind == "Åska")
        return &z.LightningFile;
    if (e.Kind == "Radar")
        return first(z.RadarFiles);
    if (e.Kind == "Radiobakgrund")
        return &z.RadioBackgroundFile;
    return nullptr;
}

} // namespace

const std::vector<FileKind>& FileKinds() {
    using F = DataLibraryFolders;
    // FilterEntry counts from 1 into FileCheckFilter(): the 6 of "Strålad emission" is the sixth
    // line there, "Strålad emission - mätdata (*.ref)". A line inserted in that filter shifts the
    // numbers that follow and means renumbering here.
    static const std::vector<FileKind> kinds = {
        {"EMP", "*.emp", 1, &F::PathEMP, nullptr},
        {"Radio", "*.sre", 2, &F::PathRadiotransGen, &F::PathRadiotransMeas},
        {"Åska", "*.ask", 12, &F::PathLightning, nullptr},
        {"Radar", "*.rad", 13, &F::PathRadar, nullptr},
        {"Radiobakgrund", "*.itu", 14, &F::PathRadiotransGen, nullptr},
        {"Strålad emission", "*.ref", 6, &F::PathREStand, &F::PathREMeas},
        {"Strålad tålighet", "*.rsf", 4, &F::PathRS, nullptr},
        {"Radioegenskaper", "*.rae", 7, &F::PathRadio, nullptr},
        {"Filter", "*.trm", 9, &F::PathFilter, nullptr},
    };
    return kinds;
}

const FileKind* FindFileKind(const std::string& label) {
    for (const FileKind& k : FileKinds())
        if (label == k.Label)
            return &k;
    return nullptr;
}

const std::vector<std::pair<std::string, std::string>>& FileCheckFilter() {
    static const std::vector<std::pair<std::string, std::string>> filter = {
        {"EMP (*.emp)", "*.emp"},
        {"Radiosändare - generella nivåer (*.sre)", "*.sre"},
        {"Radiosändare - mätdata (*.ref)", "*.ref"},
        {"Fälttålighet (*.rsf)", "*.rsf"},
        {"Strålad emission - standard (*.sre)", "*.sre"},
        {"Strålad emission - mätdata (*.ref)", "*.ref"},
        {"Radioegenskaper (*.rae)", "*.rae"},
        {"Krets (*.ckt)", "*.ckt"},
        {"Filter (*.trm)", "*.trm"},
        {"Ledningsparametrar (*.par)", "*.par"},
        {"Kabelskärm (*.ztr)", "*.ztr"},
        {"Åska (*.ask)", "*.ask"},
        {"Radar (*.rad)", "*.rad"},
        {"Radiobakgrund (*.itu)", "*.itu"},
        {"Alla filer (*.*)", "*"},
    };
    return filter;
}

std::vector<MissingFile> FindMissingFiles(const Project& project) {
    std::vector<MissingFile> missing;
    auto test = [&](const std::string& path, const std::string& owner, const char* kind, int zone,
                    int unit, int port) {
        // An empty path differs from the unset marker and cannot be opened, so it is reported too.
        if (path == kNotDefined || Readable(path))
            return;
        missing.push_back({owner, kind, path, zone, unit, port});
    };
    // An empty list reads as unset and so gives no entry.
    auto line0 = [](const TextList& list) { return list.empty() ? std::string(kNotDefined) : list[0]; };
    const auto& zones = project.ZoneList;
    // An empty project has no outer zone to look at.
    if (!zones.empty()) {
        const zon& outer = zones[0];
        test(outer.EmpFile, outer.Name, "EMP", 0, -1, -1);
        test(outer.RadioFile, outer.Name, "Radio", 0, -1, -1);
        test(outer.LightningFile, outer.Name, "Åska", 0, -1, -1);
        test(line0(outer.RadarFiles), outer.Name, "Radar", 0, -1, -1);
        test(outer.RadioBackgroundFile, outer.Name, "Radiobakgrund", 0, -1, -1);
    }
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t u = 0; u < zones[z].FunctionUnits.size(); ++u) {
            const fenhet& f = zones[z].FunctionUnits[u];
            test(line0(f.Emission), f.Name, "Strålad emission", int(z), int(u), -1);
            test(line0(f.Susceptibility), f.Name, "Strålad tålighet", int(z), int(u), -1);
            test(f.RadioFile, f.Name, "Radioegenskaper", int(z), int(u), -1);
        }
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t p = 0; p < zones[z].Ports.size(); ++p) {
            const eport& e = zones[z].Ports[p];
            test(e.FilterFile, e.Name, "Filter", int(z), -1, int(p));
        }
    return missing;
}

bool ReplaceReference(Project& project, const MissingFile& entry, const std::string& path) {
    std::string* reference = Reference(project, entry);
    if (!reference)
        return false;
    *reference = path;
    return true;
}

std::string StoredFileName(const std::string& path) {
    // Both separators and the colon count on every platform, as stored paths may come from another
    // one: "C:\lib\a.emp" gives "a.emp". A path that ends in a separator gives an empty name.
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FindInKindFolders(const MissingFile& entry, const DataLibraryFolders& folders) {
    const FileKind* kind = FindFileKind(entry.Kind);
    if (!kind)
        return {};
    const std::string name = StoredFileName(entry.Path);
    if (name.empty())
        return {};
    // A file present in both folders is taken from First.
    for (auto folder : {kind->First, kind->Second}) {
        if (!folder)
            continue;
        // Folder and name are joined with nothing between them, so each folder text must end with
        // its own separator.
        const std::string candidate = folders.*folder + name;
        if (Readable(candidate))
            return candidate;
    }
    return {};
}
