// The editor's SPICE export: the circuit into a private working file, the
// netlist module over it, the working file gone on every path.
#include "circuit/editor/DefSpice.h"

#include "circuit/schematic/CircuitFile.h"
#include "circuit/spice/Convert2spice.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/WorkingFolders.h"

#include <system_error>

void TDefSpice::KonverteratillSpicefil1Click() {
    if (!ApplyPanels() || Circuit.text.lines.empty())
        return;
    forms::FileRequest request;
    request.caption = forms::Str(523);
    request.filter = forms::Tr("Spice net list (*.cir)|*.cir", "Spice nätlista (*.cir)|*.cir");
    request.defaultExt = "cir";
    request.folder = forms::Q(DefaultFolder);
    const std::optional<forms::FileChoice> chosen = forms::SaveFile(request);
    if (!chosen)
        return;
    ExportSpiceNetlist(forms::S(chosen->path()));
}

bool TDefSpice::ExportSpiceNetlist(const std::filesystem::path& path) {
    // A unique private file: two windows never share a fixed name.
    struct WorkingFile {
        std::filesystem::path path;
        ~WorkingFile() {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove(path, ec);
        }
    } input;
    std::string error;
    input.path = base::NewTemporaryFile(
        ((forms::Program() ? forms::Program()->WorkingFolder() : sys::WorkingFolders::BinFolder()) /
         "tt")
            .string(),
        error);
    if (input.path.empty() || !(error = schematic::SaveCircuit(input.path, Circuit.text)).empty()) {
        // The module never runs on a file that does not hold this circuit.
        forms::ErrorBox(forms::Text(error));
        return false;
    }
    std::vector<std::string> unexported;
    std::string failure;
    bool done = false;
    {
        forms::BusyCursor busy; // while the module runs, not while a box waits
        const bool swedish = base::SwedishUI;
        done = matrix::RunModule(
            [] { convert2spice::InitializeModule_convert2spice(); },
            [&] { unexported = convert2spice::mlfConvert2spice(input.path, path, swedish); },
            [] { convert2spice::TerminateModule_convert2spice(); },
            [&](const std::string& text) { failure = text; });
    }
    if (!done) {
        forms::MatlabPrintHandler(failure);
        return false;
    }
    if (!unexported.empty()) {
        std::string names;
        for (const std::string& n : unexported)
            names += (names.empty() ? "" : ", ") + n;
        forms::WarningBox(forms::Tr("These components have no SPICE form and are written as "
                                    "comments (\"*\"): ",
                                    "Dessa komponenter saknar SPICE-form och skrivs som "
                                    "kommentarer (\"*\"): ")
                              .str() +
                          names);
    }
    return true;
}
