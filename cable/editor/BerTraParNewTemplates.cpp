// The cross-section editor's Templates menu: a flat ribbon cable, a coaxial
// cable and a single wire above the reference.
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/EnkelTrad.h"
#include "cable/editor/FlatKabel.h"
#include "cable/editor/KoaxKabel.h"
#include "cable/section/Templates.h"
#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using forms::Tr;

void TBerTraParNew::BuildTemplateMenu() {
    QMenu* m = MainMenu->addMenu(Tr("Templates", "Mallar"));
    m->setObjectName("Mallar1");
    // Creates one entry, names it and ties it to a member function. Returning the action lets a
    // caller adjust it further, as is done for the hidden first entry.
    const auto item = [this, m](const char* name, const Tr& text, void (TBerTraParNew::*run)()) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    item("Skrmadkabel1", Tr("Shielded cable...", "Skärmad kabel..."),
         &TBerTraParNew::Skrmadkabel1Click)
        ->setVisible(false);
    item("Flatkabel1", Tr("Flat cable...", "Flatkabel..."), &TBerTraParNew::Flatkabel1Click);
    item("Koaxialkabel1", Tr("Coaxial cable...", "Koaxialkabel..."),
         &TBerTraParNew::Koaxialkabel1Click);
    item("Enkeltrdverjordplan1",
         Tr("Single conductor over ground plane...", "Enkelledare över jordplan..."),
         &TBerTraParNew::Enkeltrdverjordplan1Click);
}

void TBerTraParNew::Skrmadkabel1Click() {
    forms::MessageBox("Inte färdigt...", "");
}

// Shows a template dialog; true when it ended with OK.
template <class T> bool TBerTraParNew::ShowTemplate(std::unique_ptr<T>& dialog) {
    const int result = Made(dialog).ShowModal();
    FocusOkOrReturn();
    if (result != forms::mrOk)
        return false;
    SelectTool(Tool::Pointer);
    return true;
}

// Every template ends here: the mark count is taken again from the lists, then the view and the
// displayed counts are adjusted to the enlarged section.
void TBerTraParNew::TemplateAdded() {
    X.MarkedCount = X.CountMarked();
    AutoZoomClick();
    ShowCounts();
}

void TBerTraParNew::Flatkabel1Click() {
    if (!ShowTemplate(flatKabel_))
        return;
    // The pointer is valid here because ShowTemplate has just shown this dialog and returned true.
    const TFlatKabel& d = *flatKabel_;
    section::FlatCable f;
    f.antled = d.antled->GetIntValue();
    f.diam = d.diam->GetFloatValue();
    f.t = d.t->GetFloatValue();
    f.eps = d.eps->GetFloatValue();
    f.cc = d.cc->GetFloatValue();
    f.sigma = d.sigma->GetFloatValue();
    f.my = d.my->GetFloatValue();
    section::AddFlatCable(X, f);
    TemplateAdded();
}

void TBerTraParNew::Koaxialkabel1Click() {
    if (!ShowTemplate(koaxKabel_))
        return;
    // This dialog hands over a finished Result, so no fields are copied one by one as for the flat
    // cable.
    section::AddCoax(X, koaxKabel_->Result);
    TemplateAdded();
}

void TBerTraParNew::Enkeltrdverjordplan1Click() {
    if (!ShowTemplate(enkelTrad_))
        return;
    section::AddSingleWire(X, enkelTrad_->Result);
    TemplateAdded();
}
