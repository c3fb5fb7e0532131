/*
 * Creates the dialogs and ties them to the rest of the program. AddDialogForms registers the
 * start-up forms; as an entry runs, it stores its form in a global pointer and, for some, installs
 * the hooks through which other editors reach that form. ListDialogForms builds separate instances
 * filled with the project's first fitting objects or with sample data. AttachOverview puts the
 * zone overview in a dock of the main window and keeps it fresh through a project hook and the
 * dock's visibility.
 */
#include "dialogs/Forms.h"

#include "common/MultiLineButton.h"
#include "dialogs/CircuitEditing.h"

#include "cable/editor/Forms.h"
#include "common/ListFiles.h"
#include "dialogs/EditAnslutNew.h"
#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditNode.h"
#include "dialogs/EditObject.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZPort.h"
#include "dialogs/EditZon.h"
#include "dialogs/OKRightDlg.h"
#include "dialogs/SetCopy.h"
#include "dialogs/SetPaste.h"
#include "dialogs/SetZonPos.h"
#include "dialogs/ShowFilterInfo.h"
#include "dialogs/Utseende.h"
#include "dialogs/VisaEkvInfo.h"
#include "dialogs/VisaZonLista.h"
#include "environment/Forms.h"
#include "platform/base/Files.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "shield/Forms.h"

#include <QDockWidget>
#include <QPointer>

// Orders follow the program's form creation order.
void AddDialogForms() {
    AddShieldForms();
    // The environment editors choose library files through the program's chooser.
    environment::ChooseLibraryFile = [](environment::LibraryChoice& c) {
        // The hook is installed before the chooser is known to exist; without one the answer is
        // the same as for a cancelled choice.
        if (!ListFiles)
            return false;
        ListFiles->Folder = c.folder;
        ListFiles->Extension = c.extension;
        ListFiles->FileName = c.fileName;
        ListFiles->DefaultFile = c.defaultFile;
        // The choice is copied back after OK alone, so on Cancel the caller's file name and
        // default file are unchanged.
        if (ListFiles->ShowModal() != forms::mrOk)
            return false;
        c.fileName = ListFiles->FileName;
        c.defaultFile = ListFiles->DefaultFile;
        return true;
    };
    AddCableEditorForms();
    // An entry holds an order number, a class name and the function that creates the form. Hooks
    // that use a form are set inside its own entry, after the pointer is assigned, so they are not
    // in place before the form is.
    AddStartUpForms({
        {3, "TEditZon", [] { return EditZon = forms::Create<TEditZon>(); }},
        {4, "TVisaZonLista",
         [] {
             // The overview is created even when no program is set; it is then left undocked.
             VisaZonLista = forms::Create<TVisaZonLista>();
             if (forms::ProgramServices* program = forms::Program())
                 AttachOverview(*program, *VisaZonLista);
             return VisaZonLista;
         }},
        {5, "TEditPort", [] { return EditPort = forms::Create<TEditPort>(); }},
        {6, "TEditFE", [] { return EditFE = forms::Create<TEditFE>(); }},
        {8, "TEditKnut", [] { return EditKnut = forms::Create<TEditKnut>(); }},
        {9, "TEditSe", [] { return EditSe = forms::Create<TEditSe>(); }},
        {11, "TEditObject", [] { return EditObject = forms::Create<TEditObject>(); }},
        {18, "TEditZPort", [] { return EditZPort = forms::Create<TEditZPort>(); }},
        {14, "TOKRightDlg", [] { return OKRightDlg = forms::Create<TOKRightDlg>(); }},
        {22, "TEditNode", [] { return EditNode = forms::Create<TEditNode>(); }},
        {23, "TSetCopy", [] { return SetCopy = forms::Create<TSetCopy>(); }},
        {25, "TSetPaste",
         [] {
             SetPaste = forms::Create<TSetPaste>();
             if (forms::ProgramServices* program = forms::Program())
                 AttachCopyAndPaste(*program);
             return SetPaste;
         }},
        {49, "TVisaEkvInfo",
         [] {
             VisaEkvInfo = forms::Create<TVisaEkvInfo>();
             // Both hooks test the pointer at the time of the call: without the form, reading
             // gives false and the review gives mrNone.
             TEditPort::ReadEquivalentTexts = [](const std::string& mat, EquivalentTexts& t) {
                 return VisaEkvInfo && VisaEkvInfo->ReadForPort(mat, t);
             };
             TEditPort::ShowEquivalent = [](const std::string& mat, const forms::Text& cancel) {
                 return VisaEkvInfo ? VisaEkvInfo->Review(mat, cancel) : forms::mrNone;
             };
             return VisaEkvInfo;
         }},
        {72, "TEditAnslutNew",
         [] {
             EditAnslutNew = forms::Create<TEditAnslutNew>();
             TEditPort::CableConnection = [](CableConnectionRequest& request) {
                 return EditAnslutNew->Open(request);
             };
             return EditAnslutNew;
         }},
        {91, "TShowFilterInfo",
         [] {
             ShowFilterInfo = forms::Create<TShowFilterInfo>();
             // Inside the lambda ShowFilterInfo is the global form, not the static member of
             // TEditZPort with the same name. File and count must be set before ShowModal, as the
             // form is reused from call to call.
             TEditZPort::ShowFilterInfo = [](const std::string& file, int count) {
                 ShowFilterInfo->FilterFile = file;
                 ShowFilterInfo->ConnectionCount = count;
                 // A new filter is drawn in the circuit editor.
                 circuitediting::ShowAvailable(ShowFilterInfo->CreateNewBtn,
                                               bool(circuitediting::EditLines));
                 const int result = ShowFilterInfo->ShowModal();
                 // Puts the button back after the dialog closes, so the reused form does not carry
                 // this call's state into another use.
                 circuitediting::ShowAvailable(ShowFilterInfo->CreateNewBtn, true);
                 return result;
             };
             return ShowFilterInfo;
         }},
    });
}

namespace {

// The first zone for which `has` holds; -1 without a main window or such a zone.
template <class Has> int FirstZone(Has has) {
    // Tested here so that callers may use forms::Program() without a test of their own once they
    // hold an index of 0 or more.
    if (!forms::Program())
        return -1;
    const auto& zones = forms::Program()->EditedProject().ZoneList;
    for (size_t z = 0; z < zones.size(); ++z)
        if (has(zones[z]))
            return int(z);
    return -1;
}

// An editor of the object in zone `zone`, or nothing when there is none.
template <class Editor, class Place> QWidget* EditorOn(int zone, Place place) {
    // Takes the -1 of FirstZone, so a project without a fitting object gives a null editor and
    // `place` is not run.
    if (zone < 0)
        return nullptr;
    auto* editor = forms::Create<Editor>();
    editor->ZoneIndex = zone;
    // Sets the remaining indices, such as the port's, after the zone; the editor is returned
    // without being shown.
    place(*editor);
    return editor;
}

} // namespace

// The instances made here are not stored in the global pointers, so the start-up forms are left
// alone.
void ListDialogForms() {
    ListShieldForms();
    environment::ListEnvironmentForms();
    forms::ListForms({
        {"TEditZon",
         [] {
             // An inner zone is preferred because the editor hides its shield, aperture and delete
             // controls for an outer one. When no zone has a parent, the first zone is taken.
             const int inner = FirstZone([](const zon& z) { return z.ParentZone >= 0; });
             return EditorOn<TEditZon>(
                 inner >= 0 ? inner : FirstZone([](const zon&) { return true; }), [](TEditZon&) {});
         }},
        {"TEditFE",
         [] {
             return EditorOn<TEditFE>(
                 FirstZone([](const zon& z) { return !z.FunctionUnits.empty(); }),
                 [](TEditFE& e) { e.FunitIndex = 0; });
         }},
        {"TEditPort",
         [] {
             // The test looks at unit 0 alone because the editor is opened on unit 0, port 0. A
             // zone whose first unit has no ports is passed over even if its second unit has some.
             const int zone = FirstZone([](const zon& z) {
                 return !z.FunctionUnits.empty() && !z.FunctionUnits[0].Ports.empty();
             });
             return EditorOn<TEditPort>(zone, [](TEditPort& e) { e.FunitIndex = e.PortIndex = 0; });
         }},
        {"TEditKnut",
         [] {
             return EditorOn<TEditKnut>(
                 FirstZone([](const zon& z) { return !z.Junctions.empty(); }),
                 [](TEditKnut& e) { e.JunctionIndex = 0; });
         }},
        {"TEditSe",
         [] {
             return EditorOn<TEditSe>(FirstZone([](const zon& z) { return !z.Cables.empty(); }),
                                      [](TEditSe& e) { e.CableIndex = 0; });
         }},
        {"TEditZPort",
         [] {
             return EditorOn<TEditZPort>(FirstZone([](const zon& z) { return !z.Ports.empty(); }),
                                         [](TEditZPort& e) { e.PortIndex = 0; });
         }},
        {"TEditObject", [] { return forms::Create<TEditObject>(); }},
        {"TEditNode", [] { return forms::Create<TEditNode>(); }},
        {"TEditAnslutNew",
         [] {
             auto* editor = forms::Create<TEditAnslutNew>();
             // The same test as for TEditPort, since the connections are opened for unit 0, port
             // 0.
             const int zone = FirstZone([](const zon& z) {
                 return !z.FunctionUnits.empty() && !z.FunctionUnits[0].Ports.empty();
             });
             if (zone >= 0) {
                 const ConnectionOpening o =
                     OpenUnitPortConnections(forms::Program()->EditedProject(), zone, 0, 0);
                 // A Message other than 0 means there is no request to use; the editor is then
                 // returned unprepared.
                 if (o.Message == 0)
                     editor->Prepare(o.Request);
             }
             return editor;
         }},
        {"TOKRightDlg", [] { return forms::Create<TOKRightDlg>(); }},
        {"TSetCopy", [] { return forms::Create<TSetCopy>(); }},
        {"TSetPaste", [] { return forms::Create<TSetPaste>(); }},
        {"TVisaEkvInfo",
         [] {
             // The show reads its texts from the working folder's exchange files.
             base::WriteFileAtomic(TVisaEkvInfo::InfoFile(),
                                   "Number of nodes: 3\nNumber of frequencies: 401\n"
                                   "Highest frequency: 400 MHz\n");
             base::WriteFileAtomic(TVisaEkvInfo::NotesFile(),
                                   "Cable harness, measured at the unit's connector\n");
             // Three names, to agree with the three nodes in the text above and the three grid
             // rows set below.
             base::WriteFileAtomic(TVisaEkvInfo::NodeNamesFile(), "Signal in\nSignal out\nRef\n");
             auto* info = forms::Create<TVisaEkvInfo>();
             info->NameGrid->setRowCount(3);
             return info;
         }},
        {"TShowFilterInfo",
         [] {
             auto* info = forms::Create<TShowFilterInfo>();
             info->FilterFile = "/a/long/folder/of/the/data/library/Filter/mains filter.trm";
             info->ConnectionCount = 3;
             return info;
         }},
        {"TUtseende", [] { return forms::Create<TUtseende>(); }},
        {"TSetZonPos",
         []() -> QWidget* {
             auto* dialog = forms::Create<TSetZonPos>();
             const int inner = FirstZone([](const zon& z) { return z.ParentZone >= 0; });
             // With outer zones alone there is no position to read, and the dialog is returned as
             // created.
             if (inner >= 0)
                 dialog->Prepare(ReadObjectPosition(forms::Program()->EditedProject(), inner, -1));
             return dialog;
         }},
        {"TVisaZonLista", [] { return forms::Create<TVisaZonLista>(); }},
    });
}

QDockWidget* AttachOverview(forms::ProgramServices& form, TVisaZonLista& overview) {
    auto* dock = new QDockWidget(overview.Caption(), &form.Window());
    dock->setObjectName("VisaZonLista");
    // A form is a window of its own; with these flags it can sit inside the dock. Changing the
    // flags hides a widget, hence the explicit show() after it has been placed.
    overview.setWindowFlags(Qt::Widget);
    dock->setWidget(&overview);
    overview.show();
    form.RegisterToolWindow(dock);
    // The hook is stored in the project and may be called after the overview is gone. The guarded
    // pointer then turns null, where a plain one would dangle.
    QPointer<TVisaZonLista> tree(&overview);
    form.EditedProject().Hooks.RefreshOverview = [dock, tree] {
        // The tree is tested first: the dock is its parent and deletes it, so once the dock is
        // gone the tree is null and the dock is not touched. A hidden overview is not refreshed,
        // which saves rebuilding it unseen.
        if (tree && dock->isVisible())
            tree->Button1Click();
    };
    // Catches up on the refreshes skipped while hidden. With the overview as context object, the
    // connection ends when it is destroyed.
    QObject::connect(dock, &QDockWidget::visibilityChanged, &overview, [tree](bool visible) {
        if (tree && visible)
            tree->Button1Click();
    });
    return dock;
}
