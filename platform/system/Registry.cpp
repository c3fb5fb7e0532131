#include "platform/system/Registry.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/system/WorkingFolders.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

QString ToQ(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string FromQ(const QString& text) {
    return text.toStdString();
}

// The stored spelling of `name` among `names`: the exact one first, else the
// first that differs only in case, else `name` itself (a new entry).
QString Match(const QStringList& names, const QString& name) {
    if (names.contains(name))
        return name;
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return name;
}

std::optional<int> ParseIntText(const std::string& text) {
    return base::ParseInt(base::TrimBlanks(text));
}

namespace fs = std::filesystem;

// The settings file's bytes; a missing file has none. False with the reason
// when the file is there but cannot be read.
bool ReadSettings(const QString& path, std::string& bytes, std::string& reason) {
    bytes.clear();
    std::error_code ec;
    if (fs::status(path.toStdString(), ec).type() == fs::file_type::not_found)
        return true;
    return base::ReadFile(path.toStdString(), bytes, reason);
}

// A private working copy of the settings file for QSettings to parse and
// rewrite; only Sync puts it in place, through the one atomic write. It lies
// beside the file under the name of the file's temporary files, so that the
// next write of the file removes it when a killed run left it; in the
// system's temporary folder only when the file's folder takes no new file
// (nothing can be saved there then). Empty text on success, else the reason,
// naming the folder.
std::string MakeWorkingCopy(const std::string& bytes, const QString& file, QString& copy) {
    const fs::path target = file.toStdString();
    std::string where = "its folder " + target.parent_path().string();
    const auto failed = [&](const std::string& reason) {
        return "its working copy couldn't be written in " + where + ": " + reason;
    };
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string reason;
    fs::path path = base::NewTemporaryFile(target.string() + ".tmp", reason);
    if (path.empty()) {
        const fs::path folder = fs::temp_directory_path(ec);
        if (ec)
            return failed(reason);
        where = "the temporary folder " + folder.string();
        path = base::NewTemporaryFile((folder / "yrla-settings-").string(), reason);
        if (path.empty())
            return failed(reason);
    }
    reason = base::WriteFileAtomic(path, bytes);
    if (!reason.empty()) {
        fs::remove(path, ec);
        return failed(reason);
    }
    copy = QString::fromStdString(path.string());
    return {};
}

// Where a store that could not be opened keeps its values: nothing can be
// created under /dev/null, so QSettings reads nothing there and its writes
// on destruction go nowhere.
const QString kNowhere = "/dev/null/settings.ini";

// The working copy, locked while its store lives (no other copy's clean-up
// takes it for a leftover then) and removed once QSettings (which may write
// it on destruction) is gone.
struct WorkingCopyFile {
    QString path;
    int lock = -1;
    // Locks the file now at `path`: an atomic rewrite puts a new one there.
    void Lock() {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB);
        if (lock >= 0)
            ::close(lock);
        lock = fd;
    }
    ~WorkingCopyFile() {
        if (!path.isEmpty())
            QFile::remove(path);
        if (lock >= 0)
            ::close(lock);
    }
};

// The files whose store could not be opened in this process, with why: the
// program runs on its defaults, and a later store that could open the file
// would save those defaults over it. And the first failure, until told.
std::mutex g_unopenedMutex;
std::map<QString, std::string> g_unopened; // file -> why
std::string g_untold;
bool g_told = false;
// The kept copy of the first damaged settings file, until told.
std::string g_untoldDamaged;
bool g_damagedTold = false;

// Why the store of `file` was not opened earlier in this process.
std::optional<std::string> UnopenedBefore(const QString& file) {
    const std::lock_guard lock(g_unopenedMutex);
    const auto it = g_unopened.find(file);
    return it == g_unopened.end() ? std::nullopt : std::optional(it->second);
}

void RememberUnopened(const QString& file, const std::string& reason, const std::string& text) {
    const std::lock_guard lock(g_unopenedMutex);
    g_unopened.emplace(file, reason);
    if (!g_told && g_untold.empty())
        g_untold = text;
}

} // namespace

struct Registry::Impl {
    QString file;
    std::string published; // the file's bytes as last read or written here
    // Why the store could not be opened (message 972 and `why`): it then
    // reads its defaults and never writes the file.
    std::string unopened, why;
    WorkingCopyFile copy;
    QSettings settings;
    bool damaged = false;

    explicit Impl(const QString& path)
        : file(path), copy{Open()},
          settings(copy.path.isEmpty() ? kNowhere : copy.path, QSettings::IniFormat) {
        if (!copy.path.isEmpty())
            copy.Lock();
        // QSettings then rewrites the copy in place, which keeps its lock.
        // (Written whole or not is the atomic write's part, in Sync.)
        settings.setAtomicSyncRequired(false);
    }

    // Reads the file and makes its working copy; the copy's path, or empty with
    // `unopened` set.
    QString Open() {
        if (auto before = UnopenedBefore(file)) {
            why = std::move(*before);
            unopened = Unopened();
            return {};
        }
        QString path;
        std::string reason;
        if (ReadSettings(file, published, reason))
            reason = MakeWorkingCopy(published, file, path);
        if (!reason.empty())
            Refuse(reason);
        return path;
    }

    std::string Unopened() const { return base::Msg(972) + FromQ(file) + ": " + why; }

    void Refuse(const std::string& reason) {
        why = reason;
        unopened = Unopened();
        RememberUnopened(file, why, unopened);
    }

    QStringList GroupsUnder(const QString& group) {
        settings.beginGroup(group);
        QStringList names = settings.childGroups();
        settings.endGroup();
        return names;
    }

    QStringList KeysUnder(const QString& group) {
        settings.beginGroup(group);
        QStringList names = settings.childKeys();
        settings.endGroup();
        return names;
    }

    // The QSettings group of a section ("Settings\Colours" -> "Settings/Colours"),
    // each part in its stored spelling when it exists.
    QString Group(std::string_view section) {
        QString group;
        for (const QString& part :
             ToQ(section).split(QRegularExpression("[\\\\/]"), Qt::SkipEmptyParts)) {
            const QString stored = Match(GroupsUnder(group), part);
            group = Join(group, stored);
        }
        return group;
    }

    QString Join(const QString& group, const QString& name) {
        return group.isEmpty() ? name : group + '/' + name;
    }

    // Where a value is written: its stored spelling when it exists.
    QString Key(const QString& group, std::string_view name) {
        return Join(group, Match(KeysUnder(group), ToQ(name)));
    }

    // The key of an existing value, none when the value is missing.
    std::optional<QString> Find(const QString& group, std::string_view name) {
        const QStringList keys = KeysUnder(group);
        const QString stored = Match(keys, ToQ(name));
        if (!keys.contains(stored))
            return std::nullopt;
        return Join(group, stored);
    }

    enum class Part { Value, Section };

    // QSettings::remove takes a value together with the sub-section of the
    // same name; the part not asked for is put back.
    void Remove(const QString& key, Part part) {
        QList<std::pair<QString, QVariant>> keep;
        if (part == Part::Value) {
            settings.beginGroup(key);
            for (const QString& k : settings.allKeys())
                keep.append({key + '/' + k, settings.value(k)});
            settings.endGroup();
        } else if (settings.contains(key)) {
            keep.append({key, settings.value(key)});
        }
        settings.remove(key);
        for (const auto& [k, v] : keep)
            settings.setValue(k, v);
    }

    std::optional<std::string> Read(std::string_view section, std::string_view name) {
        const auto key = Find(Group(section), name);
        if (!key)
            return std::nullopt;
        const QVariant v = settings.value(*key);
        if (!v.isValid())
            return std::nullopt;
        // An unquoted comma in a hand-edited file makes QSettings split the
        // text; join it back so "150,5" still reads as a number.
        if (v.typeId() == QMetaType::QStringList)
            return FromQ(v.toStringList().join(','));
        return FromQ(v.toString());
    }
};

Registry::Registry(std::string_view program) {
    const std::filesystem::path folder = WorkingFolders::ConfigFolder() / std::string(program);
    const QString path =
        QString::fromStdString((folder / (std::string(program) + ".ini")).string());
    d = std::make_unique<Impl>(path);
    if (d->unopened.empty() && d->settings.status() == QSettings::FormatError &&
        !d->published.empty()) {
        // QSettings rewrites the file from what it could parse: a copy of the
        // damaged file for the user first, or the file is never written.
        const std::string reason = base::WriteFileAtomic(FilePath() + ".damaged", d->published);
        if (reason.empty()) {
            d->damaged = true;
            const std::lock_guard lock(g_unopenedMutex);
            if (!g_damagedTold && g_untoldDamaged.empty())
                g_untoldDamaged = FilePath() + ".damaged";
        } else
            d->Refuse("a copy of the damaged file could not be kept: " + reason);
    }
}

Registry::~Registry() {
    Sync();
}

RegistryKey Registry::OpenKey(std::string_view section) {
    return RegistryKey(*this, section);
}

bool Registry::SectionExists(std::string_view section) const {
    const QString group = d->Group(section);
    if (group.isEmpty())
        return true;
    const qsizetype slash = group.lastIndexOf('/');
    const QString parent = slash < 0 ? QString() : group.left(slash);
    return d->GroupsUnder(parent).contains(group.mid(slash + 1));
}

bool Registry::ValueExists(std::string_view section, std::string_view name) const {
    return d->Find(d->Group(section), name).has_value();
}

std::string Registry::ReadString(std::string_view section, std::string_view name,
                                 std::string_view def) const {
    auto text = d->Read(section, name);
    return text ? *text : std::string(def);
}

int Registry::ReadInteger(std::string_view section, std::string_view name, int def) const {
    auto text = d->Read(section, name);
    if (!text)
        return def;
    return ParseIntText(*text).value_or(def);
}

bool Registry::ReadBool(std::string_view section, std::string_view name, bool def) const {
    auto text = d->Read(section, name);
    if (!text)
        return def;
    auto n = ParseIntText(*text);
    return n ? *n != 0 : def;
}

double Registry::ReadFloat(std::string_view section, std::string_view name, double def) const {
    auto text = d->Read(section, name);
    if (!text)
        return def;
    std::string t(base::TrimBlanks(*text));
    std::replace(t.begin(), t.end(), ',', '.');
    return base::ParseDouble(t, '.', true).value_or(def);
}

void Registry::WriteString(std::string_view section, std::string_view name,
                           std::string_view value) {
    d->settings.setValue(d->Key(d->Group(section), name), ToQ(value));
}

void Registry::WriteInteger(std::string_view section, std::string_view name, int value) {
    WriteString(section, name, std::to_string(value));
}

void Registry::WriteBool(std::string_view section, std::string_view name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

void Registry::WriteFloat(std::string_view section, std::string_view name, double value) {
    WriteString(section, name, base::FormatShortest(value));
}

void Registry::DeleteValue(std::string_view section, std::string_view name) {
    if (const auto key = d->Find(d->Group(section), name))
        d->Remove(*key, Impl::Part::Value);
}

void Registry::EraseSection(std::string_view section) {
    const QString group = d->Group(section);
    if (!group.isEmpty())
        d->Remove(group, Impl::Part::Section);
}

std::vector<std::string> Registry::ValueNames(std::string_view section) const {
    std::vector<std::string> names;
    for (const QString& n : d->KeysUnder(d->Group(section)))
        names.push_back(FromQ(n));
    return names;
}

std::vector<std::string> Registry::SectionNames(std::string_view section) const {
    std::vector<std::string> names;
    for (const QString& n : d->GroupsUnder(d->Group(section)))
        names.push_back(FromQ(n));
    return names;
}

std::string Registry::Sync() {
    const std::string failed = "The settings file \"" + FilePath() + "\" could not be written";
    // What the program meant to keep is lost, whatever kept the store from opening.
    if (!d->unopened.empty())
        return failed + ": " + d->why;
    // What another store wrote meanwhile goes into the copy first; QSettings
    // sees the change and puts this store's changes on top of it.
    std::string current, reason;
    if (!ReadSettings(d->file, current, reason))
        return failed + ": " + reason;
    // A copy beside the file fails as the file's own write would.
    const bool beside =
        fs::path(d->copy.path.toStdString()).parent_path() == fs::path(FilePath()).parent_path();
    const std::string copyFailed = failed + (beside ? ": " : ": its working copy: ");
    if (current != d->published) {
        if (reason = base::WriteFileAtomic(d->copy.path.toStdString(), current); !reason.empty())
            return copyFailed + reason;
        d->copy.Lock();
        d->published = current;
    }
    d->settings.sync();
    // QSettings saves through a temporary file of its own renamed over the
    // copy: the lock goes onto the new file, or another copy's clean-up
    // would take it for a leftover.
    d->copy.Lock();
    // QSettings keeps its first error, so a write failure after a damaged
    // file was read shows only through isWritable.
    if (d->settings.status() == QSettings::AccessError || !d->settings.isWritable())
        return failed + ".";
    std::string bytes;
    if (!base::ReadFile(d->copy.path.toStdString(), bytes, reason))
        return copyFailed + reason;
    if (bytes == d->published)
        return {};
    const fs::path path = FilePath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (reason = base::WriteFileAtomic(path, bytes); !reason.empty())
        return failed + ": " + reason;
    d->published = bytes;
    return {};
}

std::string Registry::FilePath() const {
    return FromQ(d->file);
}

bool Registry::Damaged() const {
    return d->damaged;
}

std::string Registry::OpenFailure() const {
    return d->unopened;
}

std::string Registry::UntoldOpenFailure() {
    const std::lock_guard lock(g_unopenedMutex);
    if (g_told || g_untold.empty())
        return {};
    g_told = true;
    return g_untold;
}

std::string Registry::UntoldDamagedCopy() {
    const std::lock_guard lock(g_unopenedMutex);
    if (g_damagedTold || g_untoldDamaged.empty())
        return {};
    g_damagedTold = true;
    return g_untoldDamaged;
}

void Registry::ForgetOpenFailures() {
    const std::lock_guard lock(g_unopenedMutex);
    g_unopened.clear();
    g_untold.clear();
    g_told = false;
    g_untoldDamaged.clear();
    g_damagedTold = false;
}

std::vector<std::string> Registry::UntoldStartNotices() {
    std::vector<std::string> notices;
    if (std::string unopened = UntoldOpenFailure(); !unopened.empty())
        notices.push_back(std::move(unopened));
    if (const std::string kept = UntoldDamagedCopy(); !kept.empty())
        notices.push_back(base::Msg(987) + kept);
    return notices;
}

} // namespace sys
