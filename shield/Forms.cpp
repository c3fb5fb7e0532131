/*
 * Registers the three shielding dialogs for start-up and for the form list. The start-up functions
 * store each dialog in its global pointer, and for two of them connect a menu command that shows
 * it.
 */
#include "shield/Forms.h"

#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "shield/BerKabelTr.h"
#include "shield/BerSkal.h"
#include "shield/ShieldCon.h"

#include <QAction>

namespace {

// Enables a main-window command that shows `form`.
void Attach(const char* action, std::function<void()> run) {
    // With no running program, or no action of that name, nothing is connected and the form is
    // still created. The main window is the connection's context, so the connection ends with the
    // window.
    forms::ProgramServices* program = forms::Program();
    if (!program)
        return;
    if (QAction* a = program->Action(action)) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &program->Window(), std::move(run));
    }
}

} // namespace

// Each global is set before its command is connected, because the command's handler reads the
// pointer when triggered.
void AddShieldForms() {
    AddStartUpForms({
        {140, "TBerSkal",
         [] {
             BerSkal = forms::Create<TBerSkal>();
             Attach("Skapaparameterfilfrskalskydd1", [] { BerSkal->ShowStandAlone(); });
             return BerSkal;
         }},
        {141, "TBerKabelTr",
         [] {
             BerKabelTr = forms::Create<TBerKabelTr>();
             Attach("Skapaparameterfilfrkabelskrm1", [] { BerKabelTr->ShowModal(); });
             return BerKabelTr;
         }},
        {142, "TShieldCon", [] { return ShieldCon = forms::Create<TShieldCon>(); }},
    });
}

// Creates separate forms and leaves the globals alone. The two with a click call show a state
// other than the one the dialog starts in.
void ListShieldForms() {
    forms::ListForms({
        {"TBerSkal", [] { return forms::Create<TBerSkal>(); }},
        {"TBerSkal points",
         [] {
             auto* f = forms::Create<TBerSkal>();
             f->RadioButton3Click();
             return f;
         }},
        {"TBerKabelTr", [] { return forms::Create<TBerKabelTr>(); }},
        {"TShieldCon",
         [] {
             auto* f = forms::Create<TShieldCon>();
             f->impedansClick();
             return f;
         }},
    });
}
