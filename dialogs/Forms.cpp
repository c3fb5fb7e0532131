#include "dialogs/Forms.h"

#include "dialogs/OKRightDlg.h"
#include "shell/StartUp.h"

void AddDialogForms() {
    AddStartUpForms(
        {{14, "TOKRightDlg", [] { return OKRightDlg = forms::Create<TOKRightDlg>(); }}});
}
