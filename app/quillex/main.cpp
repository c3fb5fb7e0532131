// The wire solver's program. When the main program starts it minimised with
// "CloseApp", the run needs no window: it reads, checks and runs the project
// and ends with 0 only when the run completed.
#include "platform/system/Registry.h"
#include "solver/project/CallerRun.h"
#include "solver/shell/SolverSettingsStore.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const quill::CallerArguments caller = quill::ParseCallerArguments(args);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Quillex");
    if (caller.caller && caller.minimized && caller.closeApp) {
        sys::Registry store(sys::kSolverKey);
        const quill::SolverSettings settings = LoadSolverSettings(store);
        return quill::RunCallerWithoutWindow(caller, settings, std::cerr);
    }
    std::cerr << "quillex: the main window is not available yet. A project runs with\n"
                 "  quillex YRLAisCalling <project.wip> wsMinimized CloseApp\n";
    return 2;
}
