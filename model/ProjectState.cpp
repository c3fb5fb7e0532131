#include "model/ProjectFile.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SamePath(const fs::path& a, const fs::path& b) {
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(a, ec1);
    const fs::path cb = fs::weakly_canonical(b, ec2);
    if (ec1 || ec2)
        return a.lexically_normal() == b.lexically_normal();
    return ca == cb;
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

} // namespace

// Reads and parses a file into a new project object; this one is untouched.
Result Project::ReadProjectFileAside(const fs::path& path, Project& fresh) const {
    std::string bytes, reason;
    if (!base::ReadFile(path, bytes, reason)) {
        Result r = Result::Message(30);
        r.Text += ": " + path.string();
        return r;
    }
    fresh.Settings = Settings;
    fresh.seenPath_ = path;
    fresh.seen_ = base::StampOfBytes(bytes);
    Result r = ParseProjectFile(bytes, fresh);
    // Which file, and where in it, reading stopped.
    if (r.Number == 36)
        r.Text = base::NamingFileAndLine(r.Text, path.string(), size_t(std::max(r.Line, 0))) +
                 (r.Why.empty() ? "" : ": " + r.Why);
    return r;
}

void Project::TakeReadProject(Project&& fresh, const fs::path& path) {
    ZoneList = std::move(fresh.ZoneList);
    Header = std::move(fresh.Header);
    NodeCounter = fresh.NodeCounter;
    seenPath_ = std::move(fresh.seenPath_);
    seen_ = fresh.seen_;
    ProjectUntitled = false;
    // Any other file starts the undo copies afresh: with both gone, the
    // rotation below writes the model as the single copy, once.
    if (!BinFolder.empty() && !SamePath(path, UndoFile1())) {
        RemoveQuietly(UndoFile1());
        RemoveQuietly(UndoFile2());
    }
    (void)SetModified(false, true);
    if (Hooks.FitView)
        Hooks.FitView();
}

Result Project::ReadProjectFile(const fs::path& path) {
    Project fresh;
    const Result r = ReadProjectFileAside(path, fresh);
    if (!r.ok())
        return r;
    TakeReadProject(std::move(fresh), path);
    return Result::Ok();
}

Result Project::SetModified(bool modified, bool refreshTree) {
    ProjectSaved = !modified;
    const bool marked = !Caption.empty() && Caption.back() == '*';
    if (modified && !marked)
        Caption.push_back('*');
    else if (!modified && marked)
        Caption.pop_back();
    if (refreshTree && Hooks.RefreshOverview)
        Hooks.RefreshOverview();
    Result written = Result::Ok();
    if (!BinFolder.empty()) {
        // Only a present copy 1 becomes copy 2; without it (its last write
        // failed) an older copy 2 would undo more than the latest change.
        if (base::PathExists(UndoFile1())) {
            RemoveQuietly(UndoFile2());
            std::error_code ec;
            fs::rename(UndoFile1(), UndoFile2(), ec);
        } else {
            RemoveQuietly(UndoFile2());
        }
        written = WriteWorkingCopy(UndoFile1(), kUndoCopy);
    }
    if (modified && Hooks.RefillLists)
        Hooks.RefillLists();
    return written;
}

Result Project::SaveBackupProject() const {
    return WriteWorkingCopy(BackupFile(), kRecoveryCopy);
}

Result Project::WriteWorkingCopy(const fs::path& path, CopyKind kind) const {
    Result r = WriteProjectFile(path);
    // Said once a run of failures: an edit that fails like the one before
    // stays quiet.
    if (r.ok())
        copyFailing_[kind] = false;
    else if (!copyFailing_[kind]) {
        copyFailing_[kind] = true;
        if (Hooks.CopyNotSaved)
            Hooks.CopyNotSaved(r.Text);
    }
    return r;
}

bool Project::UndoAvailable() const {
    return !BinFolder.empty() && base::PathExists(UndoFile2());
}

Result Project::UndoLatestChange() {
    if (!UndoAvailable())
        return Result::Ok();
    // Read aside first: a copy that cannot be read leaves everything as it was.
    Project fresh;
    const Result r = ReadProjectFileAside(UndoFile2(), fresh);
    if (!r.ok())
        return r;
    const bool untitled = ProjectUntitled;
    // The user's file is still the one last read or written, not the copy.
    const fs::path seenPath = seenPath_;
    const base::FileStamp seen = seen_;
    TakeReadProject(std::move(fresh), UndoFile2());
    ProjectUntitled = untitled;
    seenPath_ = seenPath;
    seen_ = seen;
    if (Caption.empty() || Caption.back() != '*') {
        Caption.push_back('*');
        ProjectSaved = false;
    }
    return Result::Ok();
}

std::vector<fs::path> RecoveryCandidates(const fs::path& binFolder) {
    struct Copy {
        fs::path Path;
        fs::file_time_type Time;
    };
    std::vector<Copy> copies;
    for (const char* name : {"backup.pro", "undo.~1", "undo.~2"}) {
        const fs::path p = binFolder / name;
        if (!base::PathExists(p))
            continue;
        std::error_code ec;
        const auto t = fs::last_write_time(p, ec);
        copies.push_back({p, ec ? fs::file_time_type::min() : t});
    }
    // Newest first; of two as new, the recovery copy before the undo copies.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.Time > b.Time; });
    std::vector<fs::path> paths;
    for (const Copy& c : copies)
        paths.push_back(c.Path);
    return paths;
}

fs::path KeepAsRecoveryCopy(const fs::path& binFolder, const fs::path& copy) {
    const fs::path backup = binFolder / "backup.pro";
    if (copy == backup)
        return backup;
    std::string bytes, reason;
    if (!base::ReadFile(copy, bytes, reason) || !base::WriteFileAtomic(backup, bytes).empty())
        return copy;
    return backup;
}
