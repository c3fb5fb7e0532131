#include "analysis/run/MoMRoad.h"

#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/run/SystemAnalysis.h"
#include "canvas/View3D.h"
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"

bool MoMRoad::ShowSolverDialog() {
    // Installing gives the 3D view a new road: this one may be gone after it.
    forms::ProgramServices& program = form_;
    forms::Form* dialog = InstallMoMRoad(program);
    // The 3D view stays on top of other windows; the dialog it opens must
    // come up above it, not hidden behind it.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            dialog->raise();
            dialog->activateWindow();
        },
        Qt::QueuedConnection);
    return dialog->ShowModal() == forms::mrOk && program.WireSolver().CurrentsImported();
}

void MoMRoad::CloseSolverDialog() {
    // A running series ends by itself and closes the dialog then.
    forms::WireSolverDialog& solver = form_.WireSolver();
    forms::Form* dialog = solver.Existing();
    if (!dialog || !dialog->isVisible() || solver.Running())
        return;
    if (dialog->ShownModally())
        dialog->SetModalResult(forms::mrCancel);
    else
        dialog->close();
}

bool MoMRoad::ChooseEveryPoint() {
    TSystemAnalysis* run = SystemAnalysisOf(form_);
    if (!run)
        return false;
    // Every point, without asking: shown, all marked, closed with OK.
    TSetMultiBerNod& points = run->SetMultiBerNod();
    points.Preselect = false;
    points.show();
    points.MarkAllBtnClick();
    points.SetModalResult(forms::mrOk);
    points.close();
    return !points.Points.empty();
}

void MoMRoad::RunWireSolverAnalysis() {
    if (TSystemAnalysis* run = SystemAnalysisOf(form_))
        run->RunSystemAnalysis(-1, -1, -1, -1, false, "?", "?", true, false, false, false, true,
                               false);
}

forms::Form* InstallMoMRoad(forms::ProgramServices& form) {
    forms::Form& dialog = form.WireSolver().Dialog();
    if (View3D)
        View3D->SetWireSolverRoad(std::make_shared<MoMRoad>(form));
    return &dialog;
}
