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

#include <QDockWidget>
#include <QPointer>

// Orders follow the program's form creation order.
void AddDialogForms() {
    AddStartUpForms({
        {3, "TEditZon", [] { return EditZon = forms::Create<TEditZon>(); }},
        {4, "TVisaZonLista",
         [] {
             VisaZonLista = forms::Create<TVisaZonLista>();
             if (MainForm)
                 AttachOverview(*MainForm, *VisaZonLista);
             return VisaZonLista;
         }},
        {5, "TEditPort", [] { return EditPort = forms::Create<TEditPort>(); }},
        {6, "TEditFE", [] { return EditFE = forms::Create<TEditFE>(); }},
        {8, "TEditKnut", [] { return EditKnut = forms::Create<TEditKnut>(); }},
        {9, "TEditSe", [] { return EditSe = forms::Create<TEditSe>(); }},
        {11, "TEditObject", [] { return EditObject = forms::Create<TEditObject>(); }},
        {14, "TOKRightDlg", [] { return OKRightDlg = forms::Create<TOKRightDlg>(); }},
    });
}

QDockWidget* AttachOverview(TMainForm& form, TVisaZonLista& overview) {
    auto* dock = new QDockWidget(overview.Caption(), &form);
    dock->setObjectName("VisaZonLista");
    overview.setWindowFlags(Qt::Widget);
    dock->setWidget(&overview);
    overview.show();
    form.RegisterToolWindow(dock);
    QPointer<TVisaZonLista> tree(&overview);
    form.Model.Hooks.RefreshOverview = [dock, tree] {
        if (tree && dock->isVisible())
            tree->Button1Click();
    };
    QObject::connect(dock, &QDockWidget::visibilityChanged, &overview, [tree](bool visible) {
        if (tree && visible)
            tree->Button1Click();
    });
    return dock;
}
