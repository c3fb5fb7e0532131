// The cable forms in the form kit's list, with sample data where they show some.
#include "cable/BerTraParSkrmEd.h"
#include "cable/DefFlatadSkrm.h"
#include "cable/DefTra.h"
#include "cable/DefTraType.h"
#include "cable/ImpLC.h"
#include "cable/ShowCablePar.h"
#include "common/NumEdit.h"
#include "platform/forms/Kit.h"

// Registers a maker for each cable form under its class name. The makers are lambdas, so a form
// and its sample data come into being only when its entry is called, and each call gives a new
// form.
void ListCableForms() {
    forms::ListForms({
        {"TDefTra", [] { return forms::Create<TDefTra>(); }},
        {"TDefTraType", [] { return forms::Create<TDefTraType>(); }},
        {"TImpLC",
         [] {
             auto* f = forms::Create<TImpLC>();
             f->Memo1->setPlainText("4.5E-7  1.1E-7\n1.1E-7  4.5E-7");
             return f;
         }},
        {"TDefFlatadSkrm",
         [] {
             auto* f = forms::Create<TDefFlatadSkrm>();
             // The diameter is a plain member that the opener supplies, in mm; the braid values go
             // in as text, as a user would type them.
             f->OuterDiameter = 3.204;
             f->diam->SetText("0.127");
             f->vinkel->SetText("30");
             f->antcar->SetText("16");
             f->anttrad->SetText("7");
             return f;
         }},
        {"TBerTraParSkrmEd",
         [] {
             auto* f = forms::Create<TBerTraParSkrmEd>();
             cable::ShieldValues s;
             s.ri = 5, s.t = 0.36, s.ti = 0.5, s.typ = cable::BraidedShield;
             s.diam = 0.09, s.vinkel = 30, s.antcar = 16, s.anttrad = 7, s.namn = "Outer shield";
             f->Fill(s);
             return f;
         }},
        {"TShowCablePar",
         [] {
             auto* f = forms::Create<TShowCablePar>();
             Eigen::MatrixXd c(2, 2), l(2, 2), z(2, 2);
             // The coupling terms are negative in the capacitance matrix and positive in the
             // inductance matrix, as usual for lines with a common reference. All three matrices
             // are symmetric.
             c << 9.86e-11, -4.1e-11, -4.1e-11, 9.86e-11;
             l << 3.1e-7, 1.3e-7, 1.3e-7, 3.1e-7;
             z << 92.9, 39.0, 39.0, 92.9;
             f->Results = {c, l, z, Eigen::Vector2d(2.1e8, 2.2e8), c, z};
             f->RowNames = {"Wire 1", "Wire 2"};
             f->ShowParameters();
             return f;
         }},
    });
}
