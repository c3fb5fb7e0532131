// The main program: one instance per data folder, the shipped data library seeded
// into the user's folders, then start-up.
#include "analysis/run/SystemAnalysis.h"
#include "canvas/Canvas.h"
#include "circuit/editor/Forms.h"
#include "dialogs/Forms.h"
#include "platform/base/Messages.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/system/Help.h"
#include "platform/system/WorkingFolders.h"
#include "shell/StartUp.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    // A second copy ends at once, without a window or a message box.
    std::string reason;
    const InstanceLock lock = AcquireInstanceLock(reason);
    if (lock == InstanceLock::HeldByAnotherCopy) {
        std::cerr << "yrla: already running: " << reason << '\n';
        return 0;
    }
    // A lock file that no running copy held was taken: said, not hidden.
    if (lock == InstanceLock::Acquired && !reason.empty())
        std::cerr << "yrla: took the lock file " << reason << '\n';
    forms::Application app(argc, argv);
    if (lock == InstanceLock::NotCreated) {
        // Without its lock a later start would take this copy for none.
        const std::string text = base::LoadStr(985) + reason;
        std::cerr << "yrla: " << text << '\n';
        forms::ErrorBox(text);
        return 1;
    }
    QApplication::setApplicationName("YRLA");
    forms::SetHelpHandler([](int context) { sys::ShowHelp(context); });
    // A full disk leaves files out (never half written): the user learns which.
    if (const std::vector<std::string> missed = SeedDataLibrary(
            sys::WorkingFolders::ProgramFolder() / "data", sys::WorkingFolders::DataRoot());
        !missed.empty())
        forms::WarningBox(SeedFailureText(missed));
    AddShellForms();
    AddDialogForms();
    AddCanvasForms();
    AddComputationForms();
    AddCircuitEditorForms();
    const int code = RunStartUp({});
    ReleaseInstanceLock();
    return code;
}
