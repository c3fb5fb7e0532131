#include "dialogs/Forms.h"

#include "dialogs/EditKnut.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "dialogs/OKRightDlg.h"
#include "shell/StartUp.h"

void AddDialogForms() {
    AddStartUpForms({
        {14, "TOKRightDlg", [] { return OKRightDlg = forms::Create<TOKRightDlg>(); }},
        {24, "TEditPort", [] { return EditPort = forms::Create<TEditPort>(); }},
        {25, "TEditKnut", [] { return EditKnut = forms::Create<TEditKnut>(); }},
        {26, "TEditSe", [] { return EditSe = forms::Create<TEditSe>(); }},
    });
}
