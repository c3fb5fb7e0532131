/*
 * Binds three menu commands for filter and equivalent files and offers a newly computed equivalent
 * for saving. One command converts an S-matrix file to a .trm file beside it; the other two open a
 * chosen file in the shared ShowFilterInfo or VisaEkvInfo dialog. OfferComputedEquivalent is
 * called from code instead of the menu and works through files whose paths TVisaEkvInfo supplies.
 * The dialogs are shared, so a button altered for one showing is put back after it.
 */
#include "analysis/run/FilterTools.h"

#include "analysis/PortFilters.h"
#include "analysis/syrla2ytrm/Syrla2ytrm.h"
#include "common/MultiLineButton.h"
#include "dialogs/ShowFilterInfo.h"
#include "dialogs/VisaEkvInfo.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/DataFiles.h"

#include <QAction>
#include <QPushButton>

namespace fs = std::filesystem;
using forms::Tr;

// The window becomes the QObject parent and deletes this object with itself. The reference to the
// services is kept, so they must live as long as the commands can be triggered.
TFilterTools::TFilterTools(forms::ProgramServices& form) : QObject(&form.Window()), form_(form) {
    setObjectName("FilterTools");
    const std::pair<const char*, void (TFilterTools::*)()> commands[] = {
        {"Konverterafilterfiler1", &TFilterTools::Konverterafilterfiler1Click},
        {"Granskaanteckningarfruppmttfilter1",
         &TFilterTools::Granskaanteckningarfruppmttfilter1Click},
        {"Granskaanteckningarfrberknadekvivalent1",
         &TFilterTools::Granskaanteckningarfrberknadekvivalent1Click},
    };
    // An action that the window does not have is skipped and the others are still bound. Each one
    // found is enabled here, together with getting its handler.
    for (const auto& [name, handler] : commands)
        if (QAction* a = form.Action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
}

void TFilterTools::Konverterafilterfiler1Click() {
    const auto chosen = forms::OpenFile(
        {.caption = Tr("Select S-matrix file to convert to YRLA-format",
                       "Välj S-matrisfil att konvertera till YRLA-format"),
         .filter = Tr("S-matrix file (*.s)|*.s|Text file (*.txt)|*.txt|Data file (*.dat)|*.dat|"
                      "All files (*.*)|*.*",
                      "S-matrisfil (*.s)|*.s|Textfil (*.txt)|*.txt|Datafil (*.dat)|*.dat|"
                      "Alla filer (*.*)|*.*"),
         .folder = forms::Q(form_.LibraryFolders().PathFilter),
         .defaultExt = "*.s"});
    if (!chosen)
        return;
    const fs::path input = forms::S(chosen->path());
    // Only the last extension is replaced, in a copy of the path: a.b.s gives a.b.trm in the same
    // folder.
    const fs::path output = fs::path(input).replace_extension(".trm");
    const std::string name = output.filename().string();
    // With an error code the file calls return false on failure instead of throwing, so a
    // comparison that fails counts as two different files. Equal paths occur when a .trm file is
    // picked through "All files"; equivalent() also finds one file reached by two different paths.
    std::error_code ec;
    // The conversion would read its own output: a filter file is never its own input.
    if (input == output || fs::equivalent(input, output, ec)) {
        forms::ErrorBox(base::Msg(971) + "'" + name + "'");
        return;
    }
    // Any answer but Yes, closing the box included, leaves the existing file alone.
    if (fs::exists(output, ec) &&
        forms::MessageBox(base::Msg(664) + "'" + name + "'" + base::Msg(665), base::Msg(4),
                          forms::Icon::Warning, forms::buttons::YesNo) != forms::mrYes)
        return;
    bool converted = false;
    {
        // The inner block ends the busy cursor before the message box below appears.
        forms::BusyCursor busy;
        converted = matrix::RunModule([] {}, [&] { syrla2ytrm::mlfSyrla2ytrm(input, output, 0); },
                                      [] {}, forms::MatlabPrintHandler);
    }
    // Success is announced only when RunModule returned true.
    if (converted)
        forms::MessageBox(base::Msg(663) + "'" + name + "'", base::Msg(3),
                          forms::Icon::Information);
}

void TFilterTools::Granskaanteckningarfruppmttfilter1Click() {
    const auto chosen =
        forms::OpenFile({.caption = Tr("Select filter file", "Välj filterfil"),
                         .filter = Tr("Measured filter (*.trm)|*.trm|All files (*.*)|*.*",
                                      "Uppmätt filter (*.trm)|*.trm|Alla filer (*.*)|*.*"),
                         .folder = forms::Q(form_.LibraryFolders().PathFilter),
                         .defaultExt = "*.trm"});
    if (!chosen || !ShowFilterInfo)
        return;
    const std::string file = forms::S(chosen->path());
    // The count comes from the file itself, because a file opened from the menu is not tied to a
    // port here.
    ShowFilterInfo->ConnectionCount = analysis::ReadFilterPortCount(file);
    ShowFilterInfo->FilterFile = file;
    // Hidden for this review and shown again once ShowModal returns, so that later uses of the
    // same dialog still have the button.
    ShowFilterInfo->CreateNewBtn->hide();
    ShowFilterInfo->ShowModal();
    ShowFilterInfo->CreateNewBtn->show();
}

void TFilterTools::Granskaanteckningarfrberknadekvivalent1Click() {
    const auto chosen =
        forms::OpenFile({.caption = Tr("Select equivalent file", "Välj ekvivalentfil"),
                         .filter = Tr("Computed equivalent (*.mat)|*.mat|All files (*.*)|*.*",
                                      "Beräknad ekvivalent (*.mat)|*.mat|Alla filer (*.*)|*.*"),
                         .folder = forms::Q(form_.LibraryFolders().PathPorts)});
    if (!chosen || !VisaEkvInfo)
        return;
    VisaEkvInfo->Review(forms::S(chosen->path()));
}

void TFilterTools::OfferComputedEquivalent(const std::vector<std::string>& nodeNames) {
    if (!VisaEkvInfo)
        return;
    std::error_code ec;
    // Notes left by an earlier computation go first, even if there turns out to be nothing to
    // offer, so they cannot end up with a new equivalent. A missing file is no error here.
    fs::remove(TVisaEkvInfo::NotesFile(), ec);
    const fs::path equivalent = TVisaEkvInfo::TemporaryEquivalent();
    if (!fs::exists(TVisaEkvInfo::InfoFile(), ec) || !fs::exists(equivalent, ec))
        return;
    // One name per line, the last line ended too: the names A and Ref. become "A\nRef.\n".
    std::string names;
    for (const std::string& n : nodeNames)
        names += n + "\n";
    // The returned text is the reason for a failure and is empty on success. Without the names
    // file the offer stops here, as the next two calls are both given its path.
    if (const std::string why = base::WriteFileAtomic(TVisaEkvInfo::NodeNamesFile(), names);
        !why.empty()) {
        forms::ErrorBox(TVisaEkvInfo::NodeNamesFile().string() + ": " + why);
        return;
    }
    // The order matters: the notes and names are handed over together with the equivalent first,
    // and the reading call then works on the same files plus the info file.
    VisaEkvInfo->WriteEquivalentTexts(TVisaEkvInfo::NotesFile().string(),
                                      TVisaEkvInfo::NodeNamesFile().string(), equivalent.string());
    int type = -1, nodes = 0, frequencies = 0;
    double fmax = 0;
    VisaEkvInfo->ReadEquivalentTexts(
        equivalent.string(), TVisaEkvInfo::NotesFile().string(), TVisaEkvInfo::InfoFile().string(),
        TVisaEkvInfo::NodeNamesFile().string(), type, nodes, frequencies, fmax);
    // Set before ShowModal, so the dialog opens knowing that this equivalent is new and which file
    // holds it.
    VisaEkvInfo->IsNewEquivalent = true;
    VisaEkvInfo->EquivalentFile = equivalent.string();
    VisaEkvInfo->OkBtn->setText(Tr("Save", "Spara"));
    VisaEkvInfo->ShowModal();
    // The review command shows this same dialog, where the button must not say Save.
    VisaEkvInfo->OkBtn->setText("OK");
}
