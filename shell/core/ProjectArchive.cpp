/*
 * Copies a project and its data files into one flat folder, and from such a folder back into the
 * data library. Export starts from ArchiveList, whose first two entries are the project and the
 * ".exp" list, and later steps rely on these positions. Import starts from PlanImport, whose plan
 * pairs Archived and Destinations by index; DropMissing and ApplyNewNames may change the plan
 * before ImportProjectArchive carries it out. Both ways the project is written with its references
 * changed to the new places, while the other files are copied as they are. Failures that stop the
 * work go to Error, single failed copies to Failed.
 */
#include "shell/core/ProjectArchive.h"

#include "model/Project.h"
#include "platform/base/Exception.h"
#include "platform/base/Files.h"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

const char* const kArchiveNotDefined = "Not defined";

// A query that fails counts as "no file" instead of throwing.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Replaces the last extension or adds one where there is none: "a.emp" with ".txt" gives "a.txt".
fs::path WithExtension(const std::string& path, const char* extension) {
    return fs::path(path).replace_extension(extension);
}

// A name that stays in its folder: no separator, not ".", ".." or empty.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

// A reference in a project line names a file by a path, not by a bare name.
bool LooksLikePath(const std::string& line) {
    return line.find_first_of("/\\:") != std::string::npos;
}

std::string LineEnd(const std::string& text) {
    return text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

// Ends the last line too, so the written text closes with a line end.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& eol) {
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

// Copies through the atomic writer, so a failed copy leaves no half file.
// The failure names the file whose read or write failed: the source, or the
// source and the copy it could not become.
std::string CopyFile(const fs::path& from, const fs::path& to) {
    std::string data, error;
    if (!base::ReadFile(from, data, error, base::FileKind::Data))
        return from.string() + ": " + error;
    // The error text is reused for the write result; an empty text means success.
    if (error = base::WriteFileAtomic(to, data); !error.empty())
        return from.string() + " to " + to.string() + ": " + error;
    return {};
}

std::string MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An error does not matter as long as the folder is there in the end.
    if (ec && !fs::is_directory(folder))
        return ec.message();
    return {};
}

// Is `path` inside `root`, both resolved (symbolic links followed as far as
// they exist)?
bool Inside(const fs::path& path, const fs::path& root) {
    // A path that cannot be resolved counts as outside, so callers refuse it.
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    auto pi = p.begin();
    // Compares whole components, not text, so "/data/lib2" is not inside "/data/lib". A path equal
    // to the root counts as inside.
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty())
            continue; // the trailing separator of a folder
        if (pi == p.end() || *pi != *ri)
            return false;
    }
    return true;
}

// The tail of a source path below the library folder as relative components,
// refusing anything that could step out of it.
fs::path SafeTail(const std::string& tail, const std::string& source) {
    fs::path relative;
    size_t start = 0;
    // The condition lets `start` reach the end of the text, so an empty tail or a trailing
    // separator yields an empty part, which PlainName refuses. "EMP\a.emp" becomes the components
    // "EMP" and "a.emp" on any platform.
    while (start <= tail.size()) {
        const size_t end = tail.find_first_of("/\\", start);
        const std::string part =
            tail.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!PlainName(part))
            throw base::Exception("The archive list names an unsafe path: " + source);
        relative /= part;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return relative;
}

} // namespace

std::string ArchiveFileName(const std::string& path) {
    // Splits by hand at both separators, because a list may be read on another platform than the
    // one that wrote it, and fs::path does not split at a backslash outside Windows.
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// ---- export

std::vector<std::string> ArchiveList(const Project& project) {
    // These two go in first and unconditionally: export reads entry 0 as the project and writes
    // the list to entry 1, and import expects the same order.
    std::vector<std::string> list;
    list.push_back(project.CurrentProjectFile);
    list.push_back(WithExtension(project.CurrentProjectFile, ".exp").string());
    auto add = [&](const std::string& path) {
        // The linear search keeps the list in the order of discovery, and a file used by several
        // objects is listed at its first use only.
        if (path == kArchiveNotDefined || std::find(list.begin(), list.end(), path) != list.end())
            return;
        list.push_back(path);
        // Companions are looked for beside the data file under the same stem: "x.emp" brings
        // "x.txt" and "x.geo" if they exist. No reference in the model leads to them, so they
        // would otherwise stay behind.
        for (const char* companion : {".txt", ".geo"})
            if (const fs::path c = WithExtension(path, companion); IsFile(c))
                list.push_back(c.string());
    };
    // An empty list stands for an unset reference, which `add` then skips.
    auto first = [](const TextList& l) { return l.empty() ? std::string(kArchiveNotDefined) : l[0]; };
    for (const zon& z : project.ZoneList) {
        add(z.EmpFile);
        add(z.RadioFile);
        add(z.LightningFile);
        add(first(z.RadarFiles));
        add(z.RadioBackgroundFile);
        for (const fenhet& f : z.FunctionUnits) {
            add(first(f.Emission));
            add(first(f.Susceptibility));
            add(f.RadioFile);
            for (const eport& p : f.Ports)
                add(p.FilterFile);
        }
        for (const eport& p : z.Ports)
            add(p.FilterFile);
        for (const senhet& c : z.Cables)
            for (const kenhet& k : c.CouplingUnits) {
                add(k.ExtraText1);
                add(k.ExtraText2);
            }
    }
    return list;
}

std::string ExportRefusal(const std::vector<std::string>& list, const fs::path& folder) {
    std::map<std::string, std::string> byName;
    for (const std::string& path : list) {
        const std::string name = ArchiveFileName(path);
        // Remembers the first path seen for each name. "/a/x.emp" and "/b/x.emp" collide, as the
        // second copy would overwrite the first; the same path listed twice does no harm and
        // passes.
        auto [at, fresh] = byName.emplace(name, path);
        if (!fresh && at->second != path)
            return "Two files of the name \"" + name + "\" cannot be filed in one folder: " +
                   at->second + " and " + path;
    }
    std::error_code ec;
    // In its own folder the copied project, with its references changed, would land on the
    // original. A folder that does not exist yet cannot be the project's own, and equivalent()
    // needs both to exist.
    if (!list.empty() && fs::exists(folder, ec) &&
        fs::equivalent(fs::path(list.front()).parent_path(), folder, ec))
        return "The project cannot be filed into its own folder: " + folder.string();
    return {};
}

// Returns the source paths from the list, not the paths of the copies that are already there.
std::vector<std::string> ExistingTargets(const std::vector<std::string>& list,
                                         const fs::path& folder) {
    std::vector<std::string> existing;
    std::error_code ec;
    for (const std::string& path : list)
        if (fs::exists(folder / ArchiveFileName(path), ec))
            existing.push_back(path);
    return existing;
}

CopyReport ExportProjectArchive(const std::vector<std::string>& list, const fs::path& folder) {
    CopyReport report;
    // ArchiveList gives at least the project and the list file, and both are indexed below.
    if (list.size() < 2) {
        report.Error = "No project to file";
        return report;
    }
    // Checked here again, before anything is created or written, so a refused export leaves the
    // disk as it was.
    if (report.Error = ExportRefusal(list, folder); !report.Error.empty())
        return report;
    if (std::string why = MakeFolder(folder); !why.empty()) {
        report.Error = folder.string() + ": " + why;
        return report;
    }
    std::string projectText, error;
    // The project is read before the list is written, so an unreadable project does not leave a
    // new list beside it.
    if (!base::ReadFile(list[0], projectText, error)) {
        report.Error = list[0] + ": " + error;
        return report;
    }
    // The list must be on disk before the loop below, which copies it into the folder as entry 1.
    if (std::string why = base::WriteFileAtomic(list[1], JoinLines(list, "\n")); !why.empty()) {
        report.Error = list[1] + ": " + why;
        return report;
    }
    // Starts at 1, because the project is written separately with changed references. A failed
    // copy is noted and the rest still go ahead.
    for (size_t k = 1; k < list.size(); ++k)
        if (std::string why = CopyFile(list[k], folder / ArchiveFileName(list[k])); !why.empty())
            report.Failed.push_back(why);
    // The copied project names the copies where it named a listed file.
    std::vector<std::string> lines = base::SplitLines(projectText);
    // Only a line that equals a listed path in full is changed. The search starts at the third
    // entry, past the project and the list file, so lines naming those stay as they are.
    for (std::string& line : lines)
        if (std::find(list.begin() + 2, list.end(), line) != list.end())
            line = (folder / ArchiveFileName(line)).string();
    const fs::path copy = folder / ArchiveFileName(list[0]);
    if (std::string why = base::WriteFileAtomic(copy, JoinLines(lines, LineEnd(projectText)));
        !why.empty())
        report.Failed.push_back(list[0] + " to " + copy.string() + ": " + why);
    return report;
}

// ---- import

ImportPlan PlanImport(const fs::path& project, const ImportFolders& folders) {
    // The list is expected beside the project under the same stem: "p.x" looks for "p.exp".
    const fs::path listFile = fs::path(project).replace_extension(".exp");
    std::string text, error;
    if (!IsFile(listFile) || !base::ReadFile(listFile, text, error))
        throw base::Exception("Files are missing (*.exp), import is not possible");
    std::vector<std::string> lines = base::SplitLines(text);
    if (lines.size() < 2)
        throw base::Exception("The archive list is incomplete: " + listFile.string());
    // Drops the list's own entry, so that from here on lines[k], Archived[k] and Destinations[k]
    // speak of the same file, with the project at 0.
    lines.erase(lines.begin() + 1);

    ImportPlan plan;
    const fs::path here = project.parent_path();
    for (const std::string& line : lines) {
        // Only the name of the source path is used: the copies lie flat beside the archived
        // project, wherever that folder is now.
        const std::string name = ArchiveFileName(line);
        if (!PlainName(name))
            throw base::Exception("The archive list names an unsafe path: " + line);
        plan.Archived.push_back((here / name).string());
    }
    plan.Destinations.push_back((folders.Projects / ArchiveFileName(lines[0])).string());
    for (size_t k = 1; k < lines.size(); ++k) {
        const std::string& source = lines[k];
        // The first occurrence of any of the library's names as a folder.
        size_t at = std::string::npos, length = 0;
        // The smallest position over all names and both separators wins. In "C:\Data
        // library\EMP\a.emp" the name "Data library" is found at 3 with length 13, so the tail
        // from 16 is "EMP\a.emp". As npos is the largest value, a failed find never passes `i <
        // at`.
        for (const std::string& name : folders.LibraryFolderNames)
            for (const char* separator : {"/", "\\"})
                if (const size_t i = source.find(name + separator); !name.empty() && i < at) {
                    at = i;
                    length = name.size() + 1;
                }
        fs::path destination;
        if (at != std::string::npos) {
            // Whichever library name matched, the file goes under the first one, so a source below
            // a folder with another of the names ends up in this library's folder. A match also
            // means that the list of names is not empty, which front() needs.
            destination = folders.DataRoot / folders.LibraryFolderNames.front() /
                          SafeTail(source.substr(at + length), source);
        } else {
            // Outside the library the source's folders are dropped and only the file name is kept.
            destination = folders.DataRoot / folders.UnsortedFolderName / ArchiveFileName(source);
            plan.Unsorted = true;
        }
        plan.Destinations.push_back(destination.string());
    }
    // Resolved, every destination must stay where it belongs.
    if (!Inside(plan.Destinations[0], folders.Projects))
        throw base::Exception("The archive list names an unsafe path: " + lines[0]);
    // The components are already plain names, but a symbolic link among the existing folders could
    // still lead out of the data root; only the resolved path shows that.
    for (size_t k = 1; k < plan.Destinations.size(); ++k)
        if (!Inside(plan.Destinations[k], folders.DataRoot))
            throw base::Exception("The archive list names an unsafe path: " + lines[k]);
    // Missing copies are only recorded, so the caller can choose between giving up and
    // DropMissing.
    for (const std::string& archived : plan.Archived)
        if (!IsFile(archived))
            plan.Missing.push_back(archived);
    return plan;
}

void DropMissing(ImportPlan& plan) {
    // The project itself cannot be left out: without it there is nothing to import.
    for (size_t k = plan.Archived.size(); k-- > 1;)
        if (!IsFile(plan.Archived[k])) {
            plan.Archived.erase(plan.Archived.begin() + long(k));
            // Both vectors lose the same index, or the following copies would go to the wrong
            // destinations.
            plan.Destinations.erase(plan.Destinations.begin() + long(k));
        }
    plan.Missing.clear();
}

std::vector<NameConflict> Conflicts(const ImportPlan& plan) {
    std::vector<NameConflict> conflicts;
    std::error_code ec;
    for (const std::string& destination : plan.Destinations) {
        if (!fs::exists(destination, ec))
            continue;
        const fs::path d(destination);
        std::string folder = d.parent_path().string();
        // Folder plus Name must give the destination text again, as ApplyNewNames compares the
        // two; a root folder already ends in "/" and gets no second one.
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        NameConflict c{folder, d.filename().string(), {}};
        // Two entries with the same destination give one conflict, so the user is asked once.
        const bool listed = std::any_of(conflicts.begin(), conflicts.end(), [&](const auto& o) {
            return o.Folder == c.Folder && o.Name == c.Name;
        });
        if (!listed)
            conflicts.push_back(c);
    }
    return conflicts;
}

std::string NewNameRefusal(const std::vector<NameConflict>& conflicts) {
    std::error_code ec;
    for (const NameConflict& c : conflicts) {
        // An empty new name means overwriting, so there is nothing to check.
        if (c.NewName.empty())
            continue;
        if (!PlainName(c.NewName))
            return "\"" + c.NewName + "\" is not a file name";
        if (fs::exists(fs::path(c.Folder) / c.NewName, ec))
            return "File with name given in the column 'New filename' already exist";
    }
    return {};
}

void ApplyNewNames(ImportPlan& plan, const std::vector<NameConflict>& conflicts) {
    for (const NameConflict& c : conflicts) {
        // A name that is not plain is passed over, and its destination stays as planned.
        if (c.NewName.empty() || !PlainName(c.NewName))
            continue;
        // Goes through all destinations without stopping at the first hit, since one conflict may
        // stand for several equal ones. This has to happen before the import, which writes the
        // destinations into the project's references.
        for (std::string& destination : plan.Destinations)
            if (destination == c.Folder + c.Name)
                destination = c.Folder + c.NewName;
    }
}

CopyReport ImportProjectArchive(const ImportPlan& plan) {
    CopyReport report;
    // The loops below index both vectors with the same k, so their sizes must agree.
    if (plan.Archived.empty() || plan.Archived.size() != plan.Destinations.size()) {
        report.Error = "No project to import";
        return report;
    }
    std::string text, error;
    if (!base::ReadFile(plan.Archived[0], text, error)) {
        report.Error = plan.Archived[0] + ": " + error;
        return report;
    }
    std::vector<std::string> lines = base::SplitLines(text);
    for (size_t k = 1; k < plan.Archived.size(); ++k) {
        const std::string name = ArchiveFileName(plan.Archived[k]);
        // References are matched by file name alone, since the archive folder may have been moved
        // after the export and its old path no longer holds. ExportRefusal lets no two files share
        // a name, so a name is enough; a bare name without a separator is taken as ordinary text
        // and left alone.
        for (std::string& line : lines)
            if (LooksLikePath(line) && ArchiveFileName(line) == name)
                line = plan.Destinations[k];
    }
    const fs::path destination = plan.Destinations[0];
    if (std::string why = MakeFolder(destination.parent_path()); !why.empty()) {
        report.Error = destination.parent_path().string() + ": " + why;
        return report;
    }
    // The project is written before the data files: if this fails, no data file has been copied.
    if (std::string why = base::WriteFileAtomic(destination, JoinLines(lines, LineEnd(text)));
        !why.empty()) {
        report.Error = destination.string() + ": " + why;
        return report;
    }
    for (size_t k = 1; k < plan.Archived.size(); ++k) {
        const fs::path to = plan.Destinations[k];
        // Each destination may lie in a different library folder, so folders are made file by
        // file, and a failure costs only that file.
        std::string why = MakeFolder(to.parent_path());
        if (!why.empty())
            why = plan.Archived[k] + " to " + to.string() + ": " + why;
        else
            why = CopyFile(plan.Archived[k], to);
        if (!why.empty())
            report.Failed.push_back(why);
    }
    return report;
}
