#pragma once
// What must hold for any archive list an import reads: it is refused with a
// message, or every destination lies inside the data root (the project's
// inside the projects folder) and every archived copy beside the project.
#include "platform/base/Exception.h"
#include "shell/core/ProjectArchive.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace archivecheck {

inline bool Below(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::string p = path.lexically_normal().string();
    const std::string r = root.lexically_normal().string() + "/";
    return p.rfind(r, 0) == 0;
}

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path list = fuzzscratch::File("p.exp", bytes);
    const std::filesystem::path root = fuzzscratch::Folder() / "root";
    ImportFolders folders{root, root / "Projects", {"Data library", "DataBibliotek"}, "Unsorted"};
    ImportPlan plan;
    try {
        plan = PlanImport(fuzzscratch::Folder() / "p.pro", folders);
    } catch (const base::Exception&) {
        return {};
    }
    if (plan.Destinations.size() != plan.Archived.size() || plan.Destinations.empty())
        return "destinations and archived copies differ in number";
    if (!Below(plan.Destinations[0], folders.Projects))
        return "the project leaves the projects folder";
    for (const std::string& d : plan.Destinations)
        if (!Below(d, root))
            return "a destination leaves the data root: " + d;
    for (const std::string& a : plan.Archived)
        if (std::filesystem::path(a).parent_path() != fuzzscratch::Folder())
            return "an archived copy outside the archive folder: " + a;
    return {};
}

} // namespace archivecheck
