// The wire solver's program. When the main program starts it minimised with
// "CloseApp", the run needs no window: it reads, checks and runs the project
// and ends with 0 only when the run completed. Otherwise the main window opens
// (after the splash, unless the main program started it) and a caller's run
// follows its first showing.
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/Registry.h"
#include "solver/engine/Cavity.h"
#include "solver/project/CallerRun.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/SettingsDialog.h"
#include "solver/shell/SolverSettingsStore.h"
#include "solver/shell/Splash.h"

#include <QCoreApplication>
#include <QPointer>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const quill::CallerArguments caller = quill::ParseCallerArguments(args);
    if (caller.caller && caller.minimized && caller.closeApp) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("Quillex");
        sys::Registry store(sys::kSolverKey);
        const quill::SolverSettings settings = LoadSolverSettings(store);
        for (const std::string& notice : sys::Registry::UntoldStartNotices())
            std::cerr << notice << '\n';
        // A cavity project needs the library here as much as in the window.
        engine::LoadGreensLibrary();
        const int code = quill::RunCallerWithoutWindow(caller, settings, std::cerr);
        engine::UnloadGreensLibrary();
        // Without a window the settings' failure is told where the run's are.
        if (const std::string why = store.Sync(); !why.empty())
            std::cerr << why << '\n';
        return code;
    }
    forms::Application app(argc, argv);
    QApplication::setApplicationName("Quillex");
#ifdef QUILLEX_VERSION
    QApplication::setApplicationVersion(QUILLEX_VERSION);
#endif
    // The splash only when a person starts the program.
    QPointer<quill::TSplash> splash;
    if (!caller.caller) {
        splash = new quill::TSplash(quill::WindowsCanFade());
        splash->show();
        QApplication::processEvents();
    }
    sys::Registry store(sys::kSolverKey);
    quill::SolverSettings settings = LoadSolverSettings(store);
    engine::LoadGreensLibrary();
    TMain main(settings);
    main.Caller = caller;
    auto save = [&] { TellSettingsFailure(SaveSolverSettings(store, settings)); };
    main.SettingsDialog->RecentCleared = save;
    RestoreMainBounds(store, main);
    // The plot window reads its own when it opens; the 3D views take theirs.
    main.StayOnTopAtStart = RestoreStayOnTop(store);
    main.show();
    if (splash)
        splash->raise(); // also where no window manager keeps it on top
    for (const std::string& notice : sys::Registry::UntoldStartNotices())
        forms::WarningBox(QString::fromStdString(notice));
    const int code = app.exec();
    StoreMainBounds(store, main);
    save();
    engine::UnloadGreensLibrary();
    return main.CallerExitCode.value_or(code);
}
