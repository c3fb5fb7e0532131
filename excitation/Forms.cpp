#include "excitation/Forms.h"

#include "dialogs/CouplingUnitEditor.h"
#include "excitation/DefEnterPlate.h"
#include "excitation/DefFaltExc.h"
#include "excitation/DefTDatFile.h"
#include "excitation/DefWaveForm.h"
#include "excitation/EditKEonS.h"
#include "excitation/PulsParamConvert.h"
#include "excitation/SetDefaultGenPara.h"
#include "model/Project.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

void CreateExcitationForms() {
    if (DefWaveForm)
        return;
    PulsParamConvert = forms::Create<TPulsParamConvert>();
    DefWaveForm = forms::Create<TDefWaveForm>();
    DefWaveForm->ShowConversions = [] {
        PulsParamConvert->show();
        PulsParamConvert->raise();
    };
    SetDefaultGenPara = forms::Create<TSetDefaultGenPara>();
    DefEnterPlate = forms::Create<TDefEnterPlate>();
    DefTDatFile = forms::Create<TDefTDatFile>();
    DefFaltExc = forms::Create<TDefFaltExc>();
    EditKEonS = forms::Create<TEditKEonS>();
    CouplingUnitEditor = [](int zone, int cable, int unit) -> TOKRightDlg* {
        EditKEonS->ZoneIndex = zone;
        EditKEonS->CableIndex = cable;
        EditKEonS->UnitIndex = unit;
        return EditKEonS;
    };
}

void DeleteExcitationForms() {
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
             f->NetCheckClick();
             return f;
         }},
        {"TDefFaltExc", [] { return forms::Create<TDefFaltExc>(); }},
        {"TDefTDatFile", [] { return forms::Create<TDefTDatFile>(); }},
        {"TEditKEonS",
         []() -> QWidget* {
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
