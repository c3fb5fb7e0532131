#include "dialogs/Forms.h"

#include "dialogs/EditFE.h"
#include "dialogs/EditKnut.h"
#include "dialogs/EditObject.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/EditZon.h"
#include "dialogs/OKRightDlg.h"
#include "dialogs/VisaZonLista.h"
#include "shell/MainForm.h"
#include "shell/StartUp.h"

void AddDialogForms() {
    AddStartUpForms({
        {14, "TOKRightDlg", [] { return OKRightDlg = forms::Create<TOKRightDlg>(); }},
        {18, "TEditZon", [] { return EditZon = forms::Create<TEditZon>(); }},
        {19, "TEditFE", [] { return EditFE = forms::Create<TEditFE>(); }},
        {20, "TEditObject", [] { return EditObject = forms::Create<TEditObject>(); }},
        {21, "TEditPort", [] { return EditPort = forms::Create<TEditPort>(); }},
        {22, "TEditKnut", [] { return EditKnut = forms::Create<TEditKnut>(); }},
        {23, "TEditSe", [] { return EditSe = forms::Create<TEditSe>(); }},
        {24, "TVisaZonLista",
         [] {
             VisaZonLista = forms::Create<TVisaZonLista>();
             if (MainForm)
                 AttachOverview(*MainForm, *VisaZonLista);
             return VisaZonLista;
         }},
    });
}
