// The wire solver's program. When the main program starts it minimised with
// "CloseApp", the run needs no window: it reads, checks and runs the project
// and ends with 0 only when the run completed. Otherwise the main window opens.
#include "platform/forms/Application.h"
#include "platform/system/Registry.h"
#include "solver/engine/Cavity.h"
#include "solver/project/CallerRun.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/SolverSettingsStore.h"

#include <QCoreApplication>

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
        return quill::RunCallerWithoutWindow(caller, settings, std::cerr);
    }
    forms::Application app(argc, argv);
    QApplication::setApplicationName("Quillex");
    sys::Registry store(sys::kSolverKey);
    quill::SolverSettings settings = LoadSolverSettings(store);
    engine::LoadGreensLibrary();
    TMain main(settings);
    RestoreMainBounds(store, main);
    main.show();
    const int code = app.exec();
    StoreMainBounds(store, main);
    SaveSolverSettings(store, settings);
    engine::UnloadGreensLibrary();
    return code;
}
