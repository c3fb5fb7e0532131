/*
 * Builds the excitation dialogs, keeps them in global pointers and connects them to the code that
 * opens them. CreateExcitationForms makes the set and installs the hooks: the waveform dialog's
 * callback, the CouplingUnitEditor function and the menu action of the equivalent editor. These
 * hooks look the forms up through the globals when they run, so they depend on the set being
 * alive. DeleteExcitationForms takes the set down, while ListExcitationForms registers factories
 * that make separate instances and leave the globals alone.
 */
#include "excitation/Forms.h"

#include "dialogs/CouplingUnitEditor.h"
#include "excitation/DefEkvNew.h"
#include "excitation/DefEnterPlate.h"
#include "excitation/DefFaltExc.h"
#include "excitation/DefTDatFile.h"
#include "excitation/DefWaveForm.h"
#include "excitation/EditKEonS.h"
#include "excitation/PulsParamConvert.h"
#include "excitation/SetDefaultGenPara.h"
#include "excitation/ShowSummary.h"
#include "excitation/SpecEmpNew.h"
#include "model/Project.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

#include <QAction>

void CreateExcitationForms() {
    // DefWaveForm stands for the whole set: a second call does nothing until DeleteExcitationForms
    // has reset the pointer.
    if (DefWaveForm)
        return;
    PulsParamConvert = forms::Create<TPulsParamConvert>();
    DefWaveForm = forms::Create<TDefWaveForm>();
    // Beside the waveform dialog, open on after it closes.
    DefWaveForm->ShowConversions = [] {
        // Nothing is captured; both globals are read when the callback runs.
        forms::ShowToolWindow(*PulsParamConvert, *DefWaveForm, false);
    };
    SetDefaultGenPara = forms::Create<TSetDefaultGenPara>();
    DefEnterPlate = forms::Create<TDefEnterPlate>();
    DefTDatFile = forms::Create<TDefTDatFile>();
    DefFaltExc = forms::Create<TDefFaltExc>();
    EditKEonS = forms::Create<TEditKEonS>();
    // Hands out the one shared editor, not a new form. The indices are set before it is returned
    // because its FormShow looks up the unit through them, and a further call redirects the same
    // object to another unit.
    CouplingUnitEditor = [](int zone, int cable, int unit) -> TOKRightDlg* {
        EditKEonS->ZoneIndex = zone;
        EditKEonS->CableIndex = cable;
        EditKEonS->UnitIndex = unit;
        return EditKEonS;
    };
    DefEkvNew = forms::Create<TDefEkvNew>();
    ShowSummary = forms::Create<TShowSummary>();
    SpecEmpNew = forms::Create<TSpecEmpNew>();
    AttachEquivalentEditor();
}

void AttachEquivalentEditor() {
    forms::ProgramServices* program = forms::Program();
    QAction* a = program ? program->Action("Definieraelmiljekvivalentattjmframed1") : nullptr;
    // The property marks an action that is already connected. Without it, a second call would add
    // a second connection and one click would open the dialog twice.
    if (!a || a->property("equivalentEditor").toBool())
        return;
    a->setProperty("equivalentEditor", true);
    a->setVisible(true);
    forms::MarkAvailable(a);
    // The main window is the context object, so the connection ends with it. DefEkvNew is read at
    // each trigger, so a form made anew needs no new connection.
    QObject::connect(a, &QAction::triggered, &program->Window(), [] {
        // Opened on no file: the user reads one or saves a new one.
        DefEkvNew->EkvFileName.clear();
        DefEkvNew->ShowModal();
    });
}

// Each statement deletes first and then clears the pointer; deleting null does nothing, so a
// repeated call is harmless. Users go before what they use: the CouplingUnitEditor hook before
// EditKEonS, and DefWaveForm before the calculator its callback shows.
void DeleteExcitationForms() {
    delete SpecEmpNew, SpecEmpNew = nullptr;
    delete ShowSummary, ShowSummary = nullptr;
    delete DefEkvNew, DefEkvNew = nullptr;
    CouplingUnitEditor = nullptr;
    delete EditKEonS, EditKEonS = nullptr;
    delete DefFaltExc, DefFaltExc = nullptr;
    delete DefEnterPlate, DefEnterPlate = nullptr;
    delete DefTDatFile, DefTDatFile = nullptr;
    delete SetDefaultGenPara, SetDefaultGenPara = nullptr;
    delete DefWaveForm, DefWaveForm = nullptr;
    delete PulsParamConvert, PulsParamConvert = nullptr;
}

namespace {

// The first coupling unit of the program's project, as (zone, cable, unit).
bool FirstCouplingUnit(int& zone, int& cable, int& unit) {
    if (!forms::Program())
        return false;
    const auto& zones = forms::Program()->EditedProject().ZoneList;
    // Stops at the first cable that has a unit, in list order: if zone 0 has none and cable 2 of
    // zone 1 is the first with one, the result is (1, 2, 0).
    for (size_t z = 0; z < zones.size(); ++z)
        for (size_t c = 0; c < zones[z].Cables.size(); ++c)
            if (!zones[z].Cables[c].CouplingUnits.empty()) {
                zone = int(z);
                cable = int(c);
                unit = 0;
                return true;
            }
    return false;
}

} // namespace

void ListExcitationForms() {
    forms::ListForms({
        {"TDefWaveForm", [] { return forms::Create<TDefWaveForm>(); }},
        {"TDefWaveForm AM",
         [] {
             auto* f = forms::Create<TDefWaveForm>();
             f->ShowWaveform(11);
             return f;
         }},
        {"TPulsParamConvert", [] { return forms::Create<TPulsParamConvert>(); }},
        {"TSetDefaultGenPara", [] { return forms::Create<TSetDefaultGenPara>(); }},
        {"TDefEnterPlate", [] { return forms::Create<TDefEnterPlate>(); }},
        {"TDefEnterPlate homogeneous",
         [] {
             auto* f = forms::Create<TDefEnterPlate>();
             f->HomoCheck->setChecked(true);
             // setChecked emits no clicked(), so the handler is called to bring the form in line
             // with the box.
             f->NetCheckClick();
             return f;
         }},
        {"TDefFaltExc", [] { return forms::Create<TDefFaltExc>(); }},
        {"TDefEkvNew", [] { return forms::Create<TDefEkvNew>(); }},
        {"TDefEkvNew generator",
         [] {
             auto* f = forms::Create<TDefEkvNew>();
             f->NoTradUpDown->setValue(2);
             f->PBoxMouseDown(15, 139);
             return f;
         }},
        {"TShowSummary",
         [] {
             auto* f = forms::Create<TShowSummary>();
             excitation::Equivalent e;
             e.N = 2;
             e.ResizeArrays(3);
             f->Fill(e);
             return f;
         }},
        {"TSpecEmpNew", [] { return forms::Create<TSpecEmpNew>(); }},
        {"TDefTDatFile", [] { return forms::Create<TDefTDatFile>(); }},
        {"TEditKEonS",
         []() -> QWidget* {
             // This editor needs a real unit to show, so a project without one yields null. The
             // explicit return type is required because the two returns have different types.
             int zone = -1, cable = -1, unit = -1;
             if (!FirstCouplingUnit(zone, cable, unit))
                 return nullptr;
             auto* f = forms::Create<TEditKEonS>();
             f->ZoneIndex = zone;
             f->CableIndex = cable;
             f->UnitIndex = unit;
             return f;
         }},
    });
}
