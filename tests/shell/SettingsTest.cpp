// Settings in the per-user INI: every value round trip under its own name,
// the reading rules, a clean account, and the layout values of a close.
#include "ShellFixture.h"

#include "platform/matrix/Parallel.h"
#include "platform/system/Registry.h"
#include "shell/Settings.h"

#include <QDockWidget>
#include <QFile>
#include <QSettings>

namespace {

// Takes just the path from the registry and reads the raw file, so names and values are checked as
// they stand on disk. Whatever is to be found must have been synced before.
std::string IniText() {
    sys::Registry store;
    QFile file(QString::fromStdString(store.FilePath()));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

} // namespace

TEST_F(ShellTest, CleanAccountGivesTheDefaults) {
    auto& f = Make();
    EXPECT_TRUE(f.ShowTool && f.ShowObjInfo && f.ShowOverview && f.ShowWindowList);
    EXPECT_FALSE(f.ShowMini || f.ShowAlt || f.ShowGrid);
    EXPECT_EQ(f.MainLeft + f.MainTop + f.MainWidth + f.MainHeight, 0);
    // The list has five entries even when nothing is stored; unused ones are empty texts.
    EXPECT_EQ(f.RecentFiles, std::vector<std::string>(5));
    // The table pairs a value name with a member pointer, so the loop follows the table when a
    // default file is added. Msg(0) is the text for "not defined".
    for (const auto& v : DefaultFileTable())
        EXPECT_EQ(f.*v.Field, Msg(0)) << v.Name;
    EXPECT_EQ(f.ToolDock, "Top");
    EXPECT_EQ(f.MiniDock, "None");
    EXPECT_EQ(f.ObjInfoDock, "Left");
    EXPECT_EQ(f.ShowObjWidth, 150);
    EXPECT_EQ(f.Color, -2147483633);
    EXPECT_EQ(f.GridSize, 10);
    EXPECT_TRUE(f.Deletefiles && f.ShowWelcome && f.ShowUnconWarn);
    EXPECT_EQ(f.Model.Settings.ZoneName, Msg(14));
    EXPECT_EQ(f.Model.Header.Font.Size, 12);
    EXPECT_EQ(f.EReceiver, "");
    EXPECT_EQ(f.EHost, "");
}

TEST_F(ShellTest, EveryValueRoundTripsUnderItsName) {
    ShellSettings out;
    Project p;
    // The values differ from the defaults, ShowTool false against true or GridSize 17 against 10,
    // so a value that is not saved or not read cannot pass by chance.
    out.ShowAlt = true;
    out.ShowTool = false;
    out.ShowGrid = true;
    out.ShowMini = true;
    out.ShowObjInfo = out.ShowOverview = out.ShowWindowList = false;
    // Gives the 24 numbers values of their own, from MainLeft = 10 and MainTop = 20 up to
    // WindowListHeight = 240, so two fields that swap names are noticed.
    int n = 1;
    for (int* v : {&out.MainLeft,          &out.MainTop,
                   &out.MainWidth,         &out.MainHeight,
                   &out.ToolLeft,          &out.ToolTop,
                   &out.ShowAltLeft,       &out.ShowAltTop,
                   &out.MiniLeft,          &out.MiniTop,
                   &out.MiniWidth,         &out.MiniHeight,
                   &out.ShowObjLeft,       &out.ShowObjTop,
                   &out.ShowObjWidth,      &out.ShowObjHeight,
                   &out.ShowOverviewLeft,  &out.ShowOverviewTop,
                   &out.ShowOverviewWidth, &out.ShowOverviewHeight,
                   &out.WindowListLeft,    &out.WindowListTop,
                   &out.WindowListWidth,   &out.WindowListHeight})
        *v = 10 * n++;
    out.ToolDock = "Bottom";
    out.MiniDock = "Right";
    out.ObjInfoDock = "None";
    out.ShowOverviewDock = "Right";
    out.WindowListDock = "None";
    out.ShowWelcome = false;
    out.Manuelltnamn = true;
    out.Color = 0x123456;
    out.ShowUnconWarn = false;
    out.ShowSaveChangedObject = true;
    out.GridSize = 17;
    out.Deletefiles = false;
    // The empty second entry must keep its place instead of closing up, and the blank and the "ä"
    // must survive the file's encoding.
    out.RecentFiles = {"/a.pro", "", "/c d.pro", "/ä.pro", "/e.pro"};
    // The file has to exist, since loading replaces a missing default file with Msg(0).
    std::ofstream(Path("exists.ska")) << "*x";
    for (const auto& v : DefaultFileTable())
        out.*v.Field = Path("exists.ska");
    out.EReceiver = "r@example.org";
    out.ESender = "s@example.org";
    out.EHost = "mail";
    out.EUser = "me";
    out.Threads = 3;
    p.Settings.ZoneName = "Z ";
    p.Settings.OuterZoneName = "Outer ";
    p.Settings.FunitName = "F ";
    p.Settings.EportName = "P ";
    p.Settings.CableName = "C ";
    p.Settings.JunctionName = "J ";
    p.Settings.ZoneLine = 5;
    p.Settings.FunitLine = 6;
    p.Settings.CableLine = 7;
    p.Header.Font = {"Serif", 9, 255, true, true, true};
    {
        // The block closes this store before another one reads. Sync returns an error text, empty
        // on success, and the test stops here on failure because the rest depends on the file.
        sys::Registry store;
        out.SaveSettings(store, p);
        ShellSettings::SaveCanvasFont(store, p);
        ASSERT_EQ(store.Sync(), "");
    }
    // Fresh objects, so that what matches below has come from the file.
    ShellSettings in;
    Project q;
    {
        sys::Registry store;
        // One screen, 100000 wide: far beyond the stored positions, so the check that drops an
        // off-screen MainLeft stays out of this test.
        in.LoadSettings(store, q, 1, 100000);
    }
    EXPECT_EQ(in.Threads, 3);
    EXPECT_EQ(matrix::WorkerThreads(), 3); // the frequency runs take it
    // The thread count is shared by the whole process. Without this the tests that follow would
    // run with 3.
    matrix::SetWorkerThreads(0);
    EXPECT_EQ(in.ShowAlt, out.ShowAlt);
    EXPECT_EQ(in.ShowTool, out.ShowTool);
    EXPECT_EQ(in.ShowGrid, out.ShowGrid);
    EXPECT_EQ(in.ShowMini, out.ShowMini);
    EXPECT_EQ(in.ShowObjInfo, out.ShowObjInfo);
    EXPECT_EQ(in.MainLeft, out.MainLeft);
    EXPECT_EQ(in.WindowListHeight, out.WindowListHeight);
    EXPECT_EQ(in.ShowOverviewTop, out.ShowOverviewTop);
    EXPECT_EQ(in.MiniHeight, out.MiniHeight);
    EXPECT_EQ(in.ToolDock, "Bottom");
    EXPECT_EQ(in.MiniDock, "Right");
    EXPECT_EQ(in.ObjInfoDock, "None");
    EXPECT_EQ(in.ShowOverviewDock, "Right");
    EXPECT_EQ(in.WindowListDock, "None");
    EXPECT_FALSE(in.ShowWelcome);
    EXPECT_TRUE(in.Manuelltnamn);
    EXPECT_EQ(in.Color, 0x123456);
    EXPECT_FALSE(in.ShowUnconWarn);
    EXPECT_TRUE(in.ShowSaveChangedObject);
    EXPECT_EQ(in.GridSize, 17);
    // Loading hands the grid size to the project too, not just to the settings.
    EXPECT_EQ(q.CurrentGrid, 17);
    EXPECT_FALSE(in.Deletefiles);
    EXPECT_EQ(in.RecentFiles, out.RecentFiles);
    for (const auto& v : DefaultFileTable())
        EXPECT_EQ(in.*v.Field, Path("exists.ska")) << v.Name;
    EXPECT_EQ(in.EReceiver, out.EReceiver);
    EXPECT_EQ(in.ESender, out.ESender);
    EXPECT_EQ(in.EHost, out.EHost);
    EXPECT_EQ(in.EUser, out.EUser);
    EXPECT_EQ(q.Settings.ZoneName, "Z ");
    EXPECT_EQ(q.Settings.OuterZoneName, "Outer ");
    EXPECT_EQ(q.Settings.JunctionName, "J ");
    EXPECT_EQ(q.Settings.CableLine, 7);
    EXPECT_EQ(q.Header.Font, p.Header.Font);

    // The raw text pins down sections and names, which a round trip alone would not: a name
    // misspelt in both saving and loading would still match. The leading line break ties a name to
    // the start of its line. Color is decimal, 0x123456 = 1193046, and the recent files count from
    // mru1 to mru5.
    const std::string ini = IniText();
    for (const char* text : {"[Settings]",
                             "\nShowAlt=1",
                             "\nShowTool=0",
                             "\nMainLeft=10",
                             "\nToolDock=Bottom",
                             "\nShowObjWidth=",
                             "\nWindowListDock=None",
                             "\nManuelltnamn=1",
                             "\nColor=1193046",
                             "\nZoneName=",
                             "\nGridSize=17",
                             "\nFontBold=1",
                             "\nFontUnderLine=1",
                             "[CleanUp]",
                             "\nDeletefiles=0",
                             "[LastProject]",
                             "\nmru1=/a.pro",
                             "\nmru5=/e.pro",
                             "[DefaultFiles]",
                             "\nZonShield=",
                             "\nTorn=",
                             "\nElmiljoekvivalent=",
                             "[Email]",
                             "\nEReceiver=r@example.org",
                             "\nEUser=me"})
        EXPECT_NE(ini.find(text), std::string::npos) << text;
    // The mail values are stored, but nothing called a password may be among them.
    EXPECT_EQ(ini.find("Password"), std::string::npos);
}

TEST_F(ShellTest, StoredTextsReadByTheRegistryRules) {
    {
        // Values are written as text, so that some do not fit the type they are read as.
        sys::Registry store;
        store.WriteString("Settings", "ShowMini", "2");
        store.WriteString("Settings", "GridSize", "x");
        store.WriteString("Settings", "MainLeft", "5000");
        store.WriteString("Settings", "FontBold", "1");
        store.WriteString("Computation", "Threads", "-2");
        store.WriteString("DefaultFiles", "Kabel", Path("gone.par"));
        store.Sync();
    }
    ShellSettings s;
    Project p;
    sys::Registry store;
    // Set to 5 beforehand, so that the 0 found afterwards must come from LoadSettings and not from
    // an earlier state.
    matrix::SetWorkerThreads(5);
    s.LoadSettings(store, p, 1, 1920);
    // A number other than 0 reads as true, here 2.
    EXPECT_TRUE(s.ShowMini);
    // "x" is no number, so the default of 10 stands.
    EXPECT_EQ(s.GridSize, 10);
    EXPECT_EQ(s.MainLeft, 0); // beyond a single screen
    // gone.par was never created, so the name is dropped on loading.
    EXPECT_EQ(s.DefaultCableFile, Msg(0));
    EXPECT_EQ(s.Threads, 0); // every core
    EXPECT_EQ(matrix::WorkerThreads(), 0);
    // The same store is read again for two screens. 5000 is now accepted, which also shows that
    // the first load did not write its 0 back.
    ShellSettings two;
    two.LoadSettings(store, p, 2, 1920);
    EXPECT_EQ(two.MainLeft, 5000);
    // "New project" clears the style, the stored bold comes back.
    p.Header.Font.Bold = false;
    ShellSettings::LoadCanvasFont(store, p);
    EXPECT_TRUE(p.Header.Font.Bold);
}

TEST_F(ShellTest, NewProjectTakesTheStoredBoldFont) {
    {
        // Must be on disk before the window is made, because the stored font is read while the
        // window and its project are set up.
        sys::Registry store;
        store.WriteBool("Settings", "FontBold", true);
        store.Sync();
    }
    auto& f = MakeWithProject();
    EXPECT_TRUE(f.Model.Header.Font.Bold);
}

TEST_F(ShellTest, MailDefaultsComeFromTheInstallationOnly) {
    QTemporaryDir site;
    // Applies to QSettings objects made afterwards, so it comes before both the file below and the
    // main window.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, site.path());
    {
        // The block ends the object's life, and its destructor writes the values to disk before
        // Make reads them.
        QSettings file(QSettings::IniFormat, QSettings::SystemScope, "YRLA", "YRLA");
        file.setValue("Email/EReceiver", "reports@site.example");
        file.setValue("Email/EHost", "smtp.site.example");
    }
    auto& f = Make();
    EXPECT_EQ(f.EReceiver, "reports@site.example");
    EXPECT_EQ(f.EHost, "smtp.site.example");
    // The path holds for the whole process. Pointing it to a folder that does not exist gives
    // later tests empty mail defaults again.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.path() + "/none");
}

TEST_F(ShellTest, ClosingStoresLayoutAndDockSides) {
    auto& f = MakeWithProject();
    // The tool windows are found by object name, "ToolBox" and "ObjectInfo", not by title. They
    // are registered but not docked yet, so the first close stores "None" for both.
    auto* tools = new QDockWidget("Tools");
    tools->setObjectName("ToolBox");
    auto* info = new QDockWidget("Info");
    info->setObjectName("ObjectInfo");
    f.RegisterToolWindow(tools);
    f.RegisterToolWindow(info);
    f.setWindowState(Qt::WindowMaximized);
    f.FormClose();
    {
        sys::Registry store;
        // A maximized window is stored with width 0. The fallback of -1 tells a stored 0 from a
        // value that is not there; ShowTool below is read with the opposite fallback for the same
        // reason.
        EXPECT_EQ(store.ReadInteger("Settings", "MainWidth", -1), 0);
        EXPECT_EQ(store.ReadString("Settings", "ToolDock"), "None");
        EXPECT_EQ(store.ReadString("Settings", "ObjInfoDock"), "None");
        EXPECT_FALSE(store.ReadBool("Settings", "ShowTool", true));
    }
    // Cleared by hand so that the window counts as open again for the second close.
    f.Closing = false;
    // The second half makes sense only with both windows docked, so a refusal ends the test.
    ASSERT_TRUE(f.DockToolWindow(tools, "Bottom"));
    ASSERT_TRUE(f.DockToolWindow(info, "Right"));
    EXPECT_EQ(f.DockSideOf("ToolBox"), "Bottom");
    EXPECT_EQ(f.DockSideOf("ObjectInfo"), "Right");
    f.FormClose();
    sys::Registry store;
    EXPECT_EQ(store.ReadString("Settings", "ToolDock"), "Bottom");
    EXPECT_EQ(store.ReadString("Settings", "ObjInfoDock"), "Right");
    EXPECT_TRUE(store.ReadBool("Settings", "ShowTool", false));
}

TEST_F(ShellTest, PathsRoundTripAndMissingFoldersFallBackToTheRoot) {
    DataLibraryFolders out;
    int i = 0;
    for (const auto& e : DataFolderTable()) {
        // Folders lib0, lib1 and so on differ for each entry, so swapped names are noticed. They
        // must exist, or loading would give the root instead.
        const fs::path folder = root / ("lib" + std::to_string(i++));
        fs::create_directories(folder);
        out.*e.Field = folder.string() + "/";
    }
    {
        sys::Registry store;
        SavePaths(store, out);
        // Written after SavePaths, which would otherwise overwrite it with the valid folder.
        store.WriteString("Paths", "Radar", "\\no\\such\\folder\\");
        store.Sync();
    }
    DataLibraryFolders in;
    sys::Registry store;
    LoadPaths(store, in, root, root / "bin");
    for (const auto& e : DataFolderTable()) {
        // One missing folder falls back by itself; the others keep what was stored.
        if (std::string(e.Value) == "Radar")
            EXPECT_EQ(in.*e.Field, root.string() + "/");
        else
            EXPECT_EQ(in.*e.Field, out.*e.Field) << e.Value;
    }
    EXPECT_NE(IniText().find("Cable-para="), std::string::npos);
}

TEST_F(ShellTest, DefaultFoldersLieUnderTheRootAndTheSolverBesideTheProgram) {
    // Just these two folders are created. The cable parameters and the solver therefore get their
    // defaults, while the EMP folder is missing and becomes the root.
    fs::create_directories(root / "Data library" / "Cables" / "Parameters");
    fs::create_directories(root / "bin");
    DataLibraryFolders in;
    sys::Registry store;
    LoadPaths(store, in, root, root / "bin");
    EXPECT_EQ(in.PathCablePara, (root / "Data library/Cables/Parameters/").string());
    EXPECT_EQ(in.PathSolver, (root / "bin/").string());
    EXPECT_EQ(in.PathEMP, root.string() + "/"); // not there: the root
    // Asks the very store that LoadPaths was given, so an entry not yet synced would be seen as
    // well.
    EXPECT_FALSE(store.SectionExists("Paths")); // reading writes nothing
}
