/*
 * Gives the form list a factory for each of the three circuit dialogs, the points dialog being
 * filled with a small sample circuit.
 */
#include "circuit/analysis/Forms.h"

#include "circuit/analysis/DefSpiceBerPkt.h"
#include "circuit/analysis/SpicePresVal.h"
#include "circuit/analysis/SpiceResTabell.h"
#include "platform/forms/Kit.h"

void ListCircuitAnalysisForms() {
    forms::ListForms({
        {"TDefSpiceBerPkt",
         [] {
             auto* f = forms::Create<TDefSpiceBerPkt>();
             f->RefreshPoints({"R 1 1 2 1 100 R1", "C 2 1 2 0 1E-6 0 C_load",
                               "V 1 0 1 1 8 1 0 0 0 0 0 V_step", "X 2 1 3 1 0"});
             f->Points.MoveRight({0, 1});
             // Refreshing again with the same lines exercises the case where two points have
             // already been chosen.
             f->RefreshPoints({"R 1 1 2 1 100 R1", "C 2 1 2 0 1E-6 0 C_load",
                               "V 1 0 1 1 8 1 0 0 0 0 0 V_step", "X 2 1 3 1 0"});
             return f;
         }},
        {"TSpicePresVal", [] { return forms::Create<TSpicePresVal>(); }},
        {"TSpiceResTabell", [] { return forms::Create<TSpiceResTabell>(); }},
    });
}
