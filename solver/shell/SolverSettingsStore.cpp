/*
 * Moves the solver's settings between their struct and the registry store. Loading starts from
 * defaults, lays the stored values over them and clamps the result; saving writes the values back
 * and returns the store's own failure text, which TellSettingsFailure can show.
 */
#include "solver/shell/SolverSettingsStore.h"

#include "platform/forms/Dialogs.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kLastProject = "LastProject";

// Leaves out ShowKavloMeny, so a save keeps whatever the store holds for it. LoadSolverSettings
// writes that value once, when it creates the section.
void WriteValues(sys::Registry& store, const quill::SolverSettings& s) {
    store.WriteInteger(kSettings, "FilePrecision", s.FilePrecision);
    store.WriteBool(kSettings, "Showsummary", s.Showsummary);
    store.WriteBool(kSettings, "Showtime", s.Showtime);
    store.WriteBool(kSettings, "Showoutbar", s.Showoutbar);
    store.WriteBool(kSettings, "Showtoolbox", s.Showtoolbox);
    store.WriteInteger(kSettings, "WireGridRowCount", s.WireGridRowCount);
    store.WriteInteger(kSettings, "VoltGridRowCount", s.VoltGridRowCount);
    store.WriteInteger(kSettings, "CurrGridRowCount", s.CurrGridRowCount);
    store.WriteInteger(kSettings, "ImpGridRowCount", s.ImpGridRowCount);
    store.WriteString(kSettings, "Projectfolder", s.Projectfolder);
}

} // namespace

std::string DefaultSolverProjectFolder() {
    return (sys::WorkingFolders::DataRoot() / "Quillex" / "Projects").string();
}

quill::SolverSettings LoadSolverSettings(sys::Registry& store) {
    quill::SolverSettings d;
    d.Projectfolder = DefaultSolverProjectFolder();
    if (!store.SectionExists(kSettings)) {
        WriteValues(store, d);
        store.WriteBool(kSettings, "ShowKavloMeny", d.ShowKavloMeny);
    }
    // Each read has its default as fallback, so a section that lacks some values still gives a
    // complete struct.
    quill::SolverSettings s = d;
    s.FilePrecision = store.ReadInteger(kSettings, "FilePrecision", d.FilePrecision);
    s.Showsummary = store.ReadBool(kSettings, "Showsummary", d.Showsummary);
    s.Showtime = store.ReadBool(kSettings, "Showtime", d.Showtime);
    s.Showoutbar = store.ReadBool(kSettings, "Showoutbar", d.Showoutbar);
    s.Showtoolbox = store.ReadBool(kSettings, "Showtoolbox", d.Showtoolbox);
    s.WireGridRowCount = store.ReadInteger(kSettings, "WireGridRowCount", d.WireGridRowCount);
    s.VoltGridRowCount = store.ReadInteger(kSettings, "VoltGridRowCount", d.VoltGridRowCount);
    s.CurrGridRowCount = store.ReadInteger(kSettings, "CurrGridRowCount", d.CurrGridRowCount);
    s.ImpGridRowCount = store.ReadInteger(kSettings, "ImpGridRowCount", d.ImpGridRowCount);
    s.Projectfolder = store.ReadString(kSettings, "Projectfolder", d.Projectfolder);
    // The fallback above covers a missing value only; a folder stored as empty text is replaced
    // here.
    if (s.Projectfolder.empty())
        s.Projectfolder = d.Projectfolder;
    // The default folder is made at once: a file box started in a folder that
    // is not there offers the folder's name as the file's.
    if (s.Projectfolder == d.Projectfolder) {
        // With an error code the call does not throw, so a folder that cannot be made does not
        // stop the loading.
        std::error_code ignored;
        std::filesystem::create_directories(s.Projectfolder, ignored);
    }
    s.ShowKavloMeny = store.ReadBool(kSettings, "ShowKavloMeny", false);
    // The names count from 1: index 0 is "mru1". SaveSolverSettings must use the same numbering.
    for (std::size_t i = 0; i < s.RecentProjects.size(); ++i)
        s.RecentProjects[i] = store.ReadString(kLastProject, "mru" + std::to_string(i + 1));
    s.Clamp();
    return s;
}

std::string SaveSolverSettings(sys::Registry& store, const quill::SolverSettings& s) {
    WriteValues(store, s);
    for (std::size_t i = 0; i < s.RecentProjects.size(); ++i)
        store.WriteString(kLastProject, "mru" + std::to_string(i + 1), s.RecentProjects[i]);
    return store.Sync();
}

// The last reason is remembered between calls. For the reasons A, A, empty, A the box appears at
// the first and the fourth call, as a success in between resets the memory.
void TellSettingsFailure(const std::string& reason) {
    static std::string told;
    if (!reason.empty() && reason != told)
        forms::ErrorBox(QString::fromStdString(reason));
    told = reason;
}
