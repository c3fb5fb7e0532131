/*
 * Moves settings between the store and the fields of the shell, the project and the data folders.
 * Most values are table rows that pair a stored name with a pointer to a member, and loading and
 * saving walk the same rows, so a new value of that kind needs a field and a row. LoadSettings
 * also corrects values that no longer fit, such as a lost window position or a vanished file. The
 * canvas font is loaded with the rest but saved by its own method, and the folders have their own
 * load and save functions.
 */
#include "shell/Settings.h"

#include "model/Project.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/matrix/Parallel.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"

#include <QSettings>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Section names as they stand in the store: after a change here, values already saved would no
// longer be found.
constexpr const char* kSettings = "Settings";
constexpr const char* kComputation = "Computation";

// One layout or flag value of "Settings" and where it is held.
struct IntValue {
    // The name is the key in the store, and the member pointer is applied to the object at hand,
    // as in this->*v.Field.
    const char* Name;
    int ShellSettings::*Field;
};
struct BoolValue {
    const char* Name;
    bool ShellSettings::*Field;
};
struct TextValue {
    const char* Name;
    std::string ShellSettings::*Field;
};

using S = ShellSettings;
// Visibility values in the order they are read and written.
const BoolValue kShown[] = {{"ShowAlt", &S::ShowAlt},
                            {"ShowTool", &S::ShowTool},
                            {"ShowGrid", &S::ShowGrid},
                            {"ShowMini", &S::ShowMini},
                            {"ShowObjInfo", &S::ShowObjInfo},
                            {"ShowOverview", &S::ShowOverview},
                            {"ShowWindowList", &S::ShowWindowList}};
// MainLeft is not in this table because LoadSettings has to check it against the screen.
const IntValue kLayout[] = {
    {"MainTop", &S::MainTop},
    {"MainWidth", &S::MainWidth},
    {"MainHeight", &S::MainHeight},
    {"ToolLeft", &S::ToolLeft},
    {"ToolTop", &S::ToolTop},
    {"ShowAltLeft", &S::ShowAltLeft},
    {"ShowAltTop", &S::ShowAltTop},
    {"MiniLeft", &S::MiniLeft},
    {"MiniTop", &S::MiniTop},
    {"MiniWidth", &S::MiniWidth},
    {"MiniHeight", &S::MiniHeight},
    {"ShowObjLeft", &S::ShowObjLeft},
    {"ShowObjTop", &S::ShowObjTop},
    {"ShowObjWidth", &S::ShowObjWidth},
    {"ShowObjHeight", &S::ShowObjHeight},
    {"ShowOverviewLeft", &S::ShowOverviewLeft},
    {"ShowOverviewTop", &S::ShowOverviewTop},
    {"ShowOverviewWidth", &S::ShowOverviewWidth},
    {"ShowOverviewHeight", &S::ShowOverviewHeight},
    {"WindowListLeft", &S::WindowListLeft},
    {"WindowListTop", &S::WindowListTop},
    {"WindowListWidth", &S::WindowListWidth},
    {"WindowListHeight", &S::WindowListHeight},
};
const TextValue kDocks[] = {{"ToolDock", &S::ToolDock},
                            {"MiniDock", &S::MiniDock},
                            {"ObjInfoDock", &S::ObjInfoDock},
                            {"ShowOverviewDock", &S::ShowOverviewDock},
                            {"WindowListDock", &S::WindowListDock}};
const BoolValue kSwitches[] = {{"ShowWelcome", &S::ShowWelcome},
                               {"Manuelltnamn", &S::Manuelltnamn},
                               {"ShowUnconWarn", &S::ShowUnconWarn},
                               {"ShowSaveChangedObject", &S::ShowSaveChangedObject}};

// This and LineValue are separate types because their fields belong to the project's
// ObjectSettings and not to ShellSettings.
struct NameValue {
    const char* Name;
    std::string ObjectSettings::*Field;
};
const NameValue kNames[] = {
    {"ZoneName", &ObjectSettings::ZoneName},   {"OuterZoneName", &ObjectSettings::OuterZoneName},
    {"FunitName", &ObjectSettings::FunitName}, {"EportName", &ObjectSettings::EportName},
    {"CableName", &ObjectSettings::CableName}, {"JunctionName", &ObjectSettings::JunctionName}};
struct LineValue {
    const char* Name;
    int ObjectSettings::*Field;
};
const LineValue kLines[] = {{"ZoneLine", &ObjectSettings::ZoneLine},
                            {"FunitLine", &ObjectSettings::FunitLine},
                            {"CableLine", &ObjectSettings::CableLine}};

// The position in this list is the position in RecentFiles, so mru1 goes with element 0.
const char* const kMru[] = {"mru1", "mru2", "mru3", "mru4", "mru5"};

} // namespace

// Pairs the stored name of each default data file with its field. The count is part of the type,
// and a row left out without lowering it would leave an entry with a null name and a null member
// pointer at the end.
const std::array<DefaultFileValue, 13>& DefaultFileTable() {
    using D = DefaultDataFiles;
    static const std::array<DefaultFileValue, 13> table{{
        {"ZonShield", &D::DefaultZoneShieldFile},
        {"Aska", &D::DefaultLightningFile},
        {"EMP", &D::DefaultEMPFile},
        {"Radio", &D::DefaultRadioTransmitterFile},
        {"Radar", &D::DefaultRadarFile},
        {"RadioBakgr", &D::DefaultRadioBackgroundFile},
        {"Faltemission", &D::DefaultEmissionFile},
        {"Falttalighet", &D::DefaultImmunityFile},
        {"Radioegenskaper", &D::DefaultRadioPropertiesFile},
        {"Elmiljoekvivalent", &D::DefaultEquivalentFile},
        {"Filter", &D::DefaultFilterFile},
        {"Kabel", &D::DefaultCableFile},
        {"Torn", &D::DefaultTowerFile},
    }};
    return table;
}

// Most fields are passed as their own default, so a value not in the store leaves the field as it
// was. MainLeft, GridSize, Deletefiles and Threads have fixed defaults instead.
void ShellSettings::LoadSettings(sys::Registry& store, Project& project, int screens,
                                 int screenWidth) {
    for (const auto& v : kShown)
        this->*v.Field = store.ReadBool(kSettings, v.Name, this->*v.Field);
    MainLeft = store.ReadInteger(kSettings, "MainLeft", 0);
    // With a single screen 1920 wide, a stored left edge of 2500 would put the window out of
    // sight, so it becomes 0. With two or more screens the position may lie on another one and is
    // kept.
    if (screens < 2 && screenWidth < MainLeft)
        MainLeft = 0;
    for (const auto& v : kLayout)
        this->*v.Field = store.ReadInteger(kSettings, v.Name, this->*v.Field);
    for (const auto& v : kDocks)
        this->*v.Field = store.ReadString(kSettings, v.Name, this->*v.Field);
    for (const auto& v : kSwitches)
        this->*v.Field = store.ReadBool(kSettings, v.Name, this->*v.Field);
    Color = store.ReadInteger(kSettings, "Color", Color);
    for (const auto& v : kLines)
        project.Settings.*v.Field = store.ReadInteger(kSettings, v.Name, project.Settings.*v.Field);
    for (const auto& v : kNames)
        project.Settings.*v.Field = store.ReadString(kSettings, v.Name, project.Settings.*v.Field);
    GridSize = store.ReadInteger(kSettings, "GridSize", 10);
    // The project starts on the same grid size as the shell.
    project.CurrentGrid = GridSize;

    LoadCanvasFont(store, project);
    Deletefiles = store.ReadBool("CleanUp", "Deletefiles", true);

    // Gives the list five elements whatever it held before, so the indexing below stays in range.
    RecentFiles.assign(5, std::string());
    for (int i = 0; i < 5; ++i)
        RecentFiles[size_t(i)] = store.ReadString("LastProject", kMru[i]);

    // This text marks a default file that is not set. It is both the fallback for a name missing
    // from the store and what replaces a file that no longer exists, so a later SaveSettings
    // writes it in place of the old path.
    const std::string notDefined = base::LoadStr(0);
    for (const auto& v : DefaultFileTable())
        this->*v.Field = store.ReadString("DefaultFiles", v.Name, notDefined);
    for (const auto& v : DefaultFileTable())
        if (!base::FileExistsAnySeparator(this->*v.Field))
            this->*v.Field = notDefined;

    // The installation's receiver and host serve as fallbacks, and a value stored for the user
    // goes before them. Sender and user name have no such fallback.
    std::string receiver, host;
    InstallationMailDefaults(receiver, host);
    EReceiver = store.ReadString("Email", "EReceiver", receiver);
    ESender = store.ReadString("Email", "ESender");
    EHost = store.ReadString("Email", "EHost", host);
    EUser = store.ReadString("Email", "EUser");

    // A negative count becomes 0, so -3 is treated like a missing value. The result is handed to
    // the matrix code at once and needs no restart.
    Threads = std::max(0, store.ReadInteger(kComputation, "Threads", 0));
    matrix::SetWorkerThreads(Threads);
}

// Writes the settings back under the names LoadSettings reads. The font is not among them and goes
// through SaveCanvasFont.
void ShellSettings::SaveSettings(sys::Registry& store, const Project& project) const {
    // ShowGrid is passed over here and written by itself after the docks, so it is still written
    // once.
    for (const auto& v : kShown)
        if (v.Field != &S::ShowGrid)
            store.WriteBool(kSettings, v.Name, this->*v.Field);
    store.WriteInteger(kSettings, "MainLeft", MainLeft);
    for (const auto& v : kLayout)
        store.WriteInteger(kSettings, v.Name, this->*v.Field);
    for (const auto& v : kDocks)
        store.WriteString(kSettings, v.Name, this->*v.Field);
    store.WriteBool(kSettings, "ShowGrid", ShowGrid);
    for (const auto& v : kSwitches)
        store.WriteBool(kSettings, v.Name, this->*v.Field);
    store.WriteInteger(kSettings, "Color", Color);
    for (const auto& v : kLines)
        store.WriteInteger(kSettings, v.Name, project.Settings.*v.Field);
    for (const auto& v : kNames)
        store.WriteString(kSettings, v.Name, project.Settings.*v.Field);
    store.WriteInteger(kSettings, "GridSize", GridSize);

    store.WriteBool("CleanUp", "Deletefiles", Deletefiles);
    // Writes all five places even when fewer files are held. With two files, mru3 to mru5 are
    // written empty, so old entries do not come back at the next start.
    for (int i = 0; i < 5; ++i)
        store.WriteString("LastProject", kMru[i],
                          size_t(i) < RecentFiles.size() ? RecentFiles[size_t(i)] : std::string());
    for (const auto& v : DefaultFileTable())
        store.WriteString("DefaultFiles", v.Name, this->*v.Field);
    // The mail values have a method of their own, so they can also be stored without the rest.
    SaveEmailSettings(store);
    store.WriteInteger(kComputation, "Threads", Threads);
}

// A missing name or colour keeps the project's own, while a missing size becomes 12 whatever the
// project had.
void ShellSettings::LoadCanvasFont(sys::Registry& store, Project& project) {
    CanvasFont& font = project.Header.Font;
    font.Name = store.ReadString(kSettings, "FontName", font.Name);
    font.Size = store.ReadInteger(kSettings, "FontSize", 12);
    font.Color = store.ReadInteger(kSettings, "FontColor", font.Color);
    // A stored false removes nothing: the styles only add.
    if (store.ReadBool(kSettings, "FontBold", false))
        font.Bold = true;
    if (store.ReadBool(kSettings, "FontItalic", false))
        font.Italic = true;
    if (store.ReadBool(kSettings, "FontUnderLine", false))
        font.Underline = true;
}

// Takes the font from the project, so a changed font must be in the project's header before the
// call.
void ShellSettings::SaveCanvasFont(sys::Registry& store, const Project& project) {
    const CanvasFont& font = project.Header.Font;
    store.WriteString(kSettings, "FontName", font.Name);
    store.WriteInteger(kSettings, "FontSize", font.Size);
    store.WriteInteger(kSettings, "FontColor", font.Color);
    store.WriteBool(kSettings, "FontBold", font.Bold);
    store.WriteBool(kSettings, "FontItalic", font.Italic);
    store.WriteBool(kSettings, "FontUnderLine", font.Underline);
}

void ShellSettings::SaveEmailSettings(sys::Registry& store) const {
    store.WriteString("Email", "EReceiver", EReceiver);
    store.WriteString("Email", "ESender", ESender);
    store.WriteString("Email", "EHost", EHost);
    store.WriteString("Email", "EUser", EUser);
}

// Reads an INI file that is common to all users of the machine. A missing file or key gives an
// empty text, so both outputs are set in every case.
void InstallationMailDefaults(std::string& receiver, std::string& host) {
    QSettings site(QSettings::IniFormat, QSettings::SystemScope, "YRLA", "YRLA");
    receiver = site.value("Email/EReceiver").toString().toStdString();
    host = site.value("Email/EHost").toString().toStdString();
}

// ---- data-library folders

const std::array<DataFolderEntry, 23>& DataFolderTable() {
    using F = DataLibraryFolders;
    // Each row holds the field, the stored name, the message with the caption and the message with
    // the default subfolder. The SetPaths form shows the rows in this order and keeps one flag for
    // each, so its flag array must have the same length.
    static const std::array<DataFolderEntry, 23> table{{
        {&F::PathProject, "Project", 870, 890},
        {&F::PathPorts, "Ports", 871, 891},
        {&F::PathEMP, "EMP", 872, 892},
        {&F::PathFilter, "Filter", 873, 893},
        {&F::PathRE, "RE", 874, 894},
        {&F::PathREMeas, "RE-meas", 875, 895},
        {&F::PathREStand, "RE-stand", 876, 896},
        {&F::PathRS, "RS", 877, 897},
        {&F::PathCablePara, "Cable-para", 878, 898},
        {&F::PathCableShield, "Cable-shield", 879, 899},
        {&F::PathCircuit, "Circuit", 880, 900},
        {&F::PathModulesZone, "Modules-zone", 881, 901},
        {&F::PathModulesFunit, "Modules-funit", 882, 902},
        {&F::PathRadar, "Radar", 883, 903},
        {&F::PathRadio, "Radio", 884, 904},
        {&F::PathRadiotransGen, "Radiotrans-gen", 885, 905},
        {&F::PathRadiotransMeas, "Radiotrans-meas", 886, 906},
        {&F::PathZoneshield, "Zoneshield", 887, 907},
        {&F::PathTestgen, "Testgen", 888, 908},
        {&F::PathLightning, "Lightning", 889, 909},
        {&F::PathTimeData, "Time-data", 911, 910},
        {&F::PathFreqData, "Freq-data", 914, 913},
        {&F::PathSolver, "Quillex", 916, 0},
    }};
    return table;
}

// Gives a folder exactly one slash at the end: "/data" and "/data//" both become "/data/". Running
// it on its own result changes nothing, so texts can be compared after it.
std::string FolderText(std::string_view folder) {
    std::string text(folder);
    // Stopping at one character keeps the root "/" whole. An empty text skips the loop and is
    // turned into "/" below.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    return text;
}

std::string DefaultFolder(const DataFolderEntry& entry, const fs::path& root,
                          const fs::path& programFolder) {
    // Message number 0 marks a folder that lies with the program and not under the data root, as
    // in the last row of the table.
    if (entry.SubPathMessage == 0)
        return FolderText(programFolder.string());
    return FolderText(sys::SubPath(root, base::LoadStr(entry.SubPathMessage)).string());
}

// Settles each folder in three steps: the stored one or else the default, then a check that it
// exists, then the root if it does not. The store is just read, so a folder that is missing for
// the moment keeps its stored value.
void LoadPaths(sys::Registry& store, DataLibraryFolders& folders, const fs::path& root,
               const fs::path& programFolder) {
    for (const auto& e : DataFolderTable()) {
        // Only a stored folder may be of the Windows form; the defaults lie
        // under the root as the system gave it.
        const std::string stored = store.ReadString("Paths", e.Value);
        std::string folder = stored.empty() ? DefaultFolder(e, root, programFolder)
                                            : FolderText(sys::FromWindowsPath(stored));
        // With an error code the check answers false for a folder that cannot be reached, where
        // the other overload would throw and end the loading.
        std::error_code ec;
        // If the stored "/mnt/lib/" is not there and the root is "/data", the field becomes
        // "/data/". The root itself is not checked.
        if (!fs::is_directory(fs::path(folder), ec))
            folder = FolderText(root.string());
        folders.*e.Field = folder;
    }
}

// Stores each field as it is now, including those that LoadPaths has set to the root, which then
// replace the earlier stored folders.
void SavePaths(sys::Registry& store, const DataLibraryFolders& folders) {
    for (const auto& e : DataFolderTable())
        store.WriteString("Paths", e.Value, folders.*e.Field);
}
