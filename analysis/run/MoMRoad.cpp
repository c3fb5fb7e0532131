#include "analysis/run/MoMRoad.h"

#include "analysis/forms/SetMultiBerNod.h"
#include "analysis/run/SystemAnalysis.h"
#include "shell/CreateQuillexFile.h"
#include "shell/MainForm.h"

bool MoMRoad::ShowSolverDialog() {
    TCreateQuillexFile* dialog = InstallMoMRoad(form_);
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
    return dialog->ShowModal() == forms::mrOk && dialog->CurrentsImported;
}

void MoMRoad::CloseSolverDialog() {
    // A running series ends by itself and closes the dialog then.
    if (!CreateQuillexFile || !CreateQuillexFile->isVisible() || CreateQuillexFile->Running())
        return;
    if (CreateQuillexFile->ShownModally())
        CreateQuillexFile->SetModalResult(forms::mrCancel);
    else
        CreateQuillexFile->close();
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

TCreateQuillexFile* InstallMoMRoad(TMainForm& form) {
    if (!CreateQuillexFile)
        CreateQuillexFile = forms::Create<TCreateQuillexFile>(&form);
    if (View3D)
        View3D->SetWireSolverRoad(std::make_shared<MoMRoad>(form));
    return CreateQuillexFile;
}
