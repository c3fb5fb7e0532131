// The cross-section editor's forms in the form kit's list.
#include "cable/editor/Forms.h"

#include "cable/DefTraType.h"
#include "cable/editor/BerTraParCirkLedEd.h"
#include "cable/editor/BerTraParHorVerEd.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/BerTraParSetScale.h"
#include "cable/editor/EnkelTrad.h"
#include "cable/editor/FlatKabel.h"
#include "cable/editor/KoaxKabel.h"
#include "cable/editor/RefPlane.h"
#include "cable/editor/SetCentrum.h"
#include "cable/editor/SetRadius.h"
#include "cable/editor/ShowCentrum.h"
#include "model/CableTopology.h"
#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"

#include <filesystem>

#include <QAction>

#include <QLabel>
#include <QRadioButton>

// Pairs each class name with a function that makes a fresh form. The editor made here is separate
// from the shared BerTraParNew, which this list does not set.
void ListCableEditorForms() {
    forms::ListForms({
        {"TRefPlane",
         [] {
             auto* f = forms::Create<TRefPlane>();
             // The constructor starts with plan checked, so this changes the state, emits toggled
             // and thereby runs markClick, which shows the soil group.
             f->mark->setChecked(true); // the taller shape, with the soil fields
             return f;
         }},
        {"TBerTraParSetScale", [] { return forms::Create<TBerTraParSetScale>(); }},
        {"TSetRadius", [] { return forms::Create<TSetRadius>(); }},
        {"TSetCentrum",
         [] {
             auto* f = forms::Create<TSetCentrum>();
             // Sample texts of a realistic length, since the constructor leaves both labels at
             // "0".
             f->presxc->setText("-123.4");
             f->presyc->setText("1.235E05");
             return f;
         }},
        {"TFlatKabel", [] { return forms::Create<TFlatKabel>(); }},
        {"TKoaxKabel", [] { return forms::Create<TKoaxKabel>(); }},
        {"TEnkelTrad", [] { return forms::Create<TEnkelTrad>(); }},
        {"TShowCentrum", [] { return forms::Create<TShowCentrum>(); }},
        {"TBerTraParCirkLedEd", [] { return forms::Create<TBerTraParCirkLedEd>(); }},
        {"TBerTraParHorVerEd", [] { return forms::Create<TBerTraParHorVerEd>(); }},
        {"TBerTraParNew", [] { return forms::Create<TBerTraParNew>(); }},
    });
}

// Installs the callback that edits the chooser's file and brings the outcome back. The callback
// holds the chooser by reference and is stored in that same chooser, so it must not be copied to
// something that outlives it.
void OpenEditorFromChooser(TDefTraType& chooser) {
    chooser.ComputeFromGeometry = [&chooser](const QString& parFileName) {
        // The program's one editor, made here when the start-up did not.
        if (!BerTraParNew)
            BerTraParNew = forms::Create<TBerTraParNew>();
        TBerTraParNew* editor = BerTraParNew;
        // The text of string 0 stands for having no file, and the editor is then given an empty
        // name.
        const std::string name =
            parFileName == forms::Q(base::LoadStr(0)) ? std::string() : parFileName.toStdString();
        // Without a returned file the chooser keeps both its name and its count.
        if (const std::optional<std::string> file = editor->EditFile(name)) {
            chooser.ParFileName = forms::Q(*file);
            // A count of 0 or less leaves ConductorCount as it was, although the new file name has
            // already been taken over.
            if (const int wires = ReadWireCount(std::filesystem::path(*file)); wires > 0)
                chooser.ConductorCount = wires;
        }
    };
}

void AddCableEditorForms() {
    AddStartUpForms({
        {25, "TBerTraParNew",
         [] {
             // Sets the shared pointer that the chooser's callback tests, so that the callback
             // reuses this editor instead of making a second one.
             BerTraParNew = forms::Create<TBerTraParNew>();
             // The form is also made when there is no program or no such action; only the menu
             // connection is then left out.
             if (forms::ProgramServices* program = forms::Program())
                 if (QAction* a = program->Action("Skapaparameterfilfrtransmissionsledning1")) {
                     a->setEnabled(true);
                     // The main window is the context object, so the connection ends with it. The
                     // handler reads the global pointer when triggered, not now.
                     QObject::connect(a, &QAction::triggered, &program->Window(),
                                      [] { BerTraParNew->OpenFromMainWindow(); });
                 }
             return BerTraParNew;
         }},
        {26, "TDefTraType",
         [] {
             DefTraType = forms::Create<TDefTraType>();
             // The callback looks for the editor only when it runs, so the chooser does not need
             // the editor to exist yet.
             OpenEditorFromChooser(*DefTraType);
             return DefTraType;
         }},
    });
}
