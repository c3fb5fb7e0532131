/*
 * Takes the listed far-field rows to a surface in the 3D pattern view. A click on the plot button
 * checks the rows' lattice, asks for the amplitude, builds the mesh and moves it into the view,
 * each step ending the run if it fails or is cancelled. The view is made on first use and found
 * again by its object name. It takes its stay-on-top state from the main window's start values,
 * which are also what gets stored for a view that was never opened.
 */
#include "solver/shell/PatternLaunch.h"

#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/Pattern3D.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/SolverSettingsStore.h"
#include "solver/shell/StructureView.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QToolButton>

TPlot3DSelection::TPlot3DSelection(QWidget* parent)
    : TChoiceDialog("Plot3DSelection", "3D radiation pattern", parent) {
    Selection = AddRadios("Selection", {{"etheta", "abs(Etheta)"},
                                        {"ephi", "abs(Ephi)"},
                                        {"etot", "abs(Etot)"},
                                        {"gain", "Numeric gain"}});
    Selection->setObjectName("Selection");
    Finish();
}

quill::PatternAmplitude TPlot3DSelection::Amplitude() const {
    // checkedId() is -1 while no radio is checked; the clamp turns that into 0, so the cast never
    // gets a negative number.
    return static_cast<quill::PatternAmplitude>(std::max(0, Selection->checkedId()));
}

namespace quill {

TPattern3D* AttachPatternView(TMain& main) {
    // An existing view returns here, before the set-up below, so a stay-on-top choice changed
    // since then is not overwritten by the start value.
    if (auto* view = main.findChild<TPattern3D*>("Pattern3D", Qt::FindDirectChildrenOnly))
        return view;
    auto* view = forms::Create<TPattern3D>(&main);
    view->ColorMapEditor = &SharedColorMap(main);
    view->SetStayOnTop(main.StayOnTopAtStart[3]);
    // The folder is asked for at each call, so a project folder changed after the view was made is
    // followed.
    view->UserFolder = [&main] { return std::filesystem::path(main.ProjectFolder()); };
    return view;
}

} // namespace quill

void TMain::WirePatternPlot() {
    // Made before the button is connected, because PlotRad3DClick uses the dialog without a null
    // check.
    Plot3DSelection = new TPlot3DSelection(this);
    if (auto* b = findChild<QPushButton*>("PlotRad3D")) {
        b->setEnabled(true);
        b->setToolTip({});
        connect(b, &QPushButton::clicked, this, &TMain::PlotRad3DClick);
    }
}

void TMain::PlotRad3DClick() {
    // Gives `rows` an empty list to refer to while there are no result viewers, so the lattice
    // check needs no null case.
    static const engine::ResultRows none;
    const auto& rows = ResultViewers ? ResultViewers->ListedFarField() : none;
    // Refused before the question: too few directions, or not the lattice.
    int thetas = 0, phis = 0;
    if (const std::string refused = quill::CheckPatternLattice(rows, thetas, phis);
        !refused.empty()) {
        forms::MessageBox(refused, "Error", forms::Icon::Warning);
        return;
    }
    if (Plot3DSelection->ShowModal() != forms::mrOk)
        return;
    quill::PatternMesh mesh;
    std::string message;
    bool made;
    {
        // The inner block ends the busy cursor before a message box can open.
        forms::BusyCursor busy;
        made = quill::PatternFromFarField(rows, Plot3DSelection->Amplitude(), mesh, message);
    }
    if (!made) {
        forms::MessageBox(message, "Error", forms::Icon::Warning);
        return;
    }
    quill::AttachPatternView(*this)->ShowPattern(std::move(mesh));
}

void TMain::StoreViewsStayOnTop() {
    auto* view = findChild<quill::TView3D*>("View3D", Qt::FindDirectChildrenOnly);
    auto* pattern = findChild<quill::TPattern3D*>("Pattern3D", Qt::FindDirectChildrenOnly);
    sys::Registry store(sys::kSolverKey);
    // With no view to ask, the value read at the start is written back, so the stored choice
    // survives a session in which the view was not used.
    store.WriteBool("Startup", "View3DStayOnTop",
                    view ? view->StayOnTopBtn->isChecked() : StayOnTopAtStart[0]);
    store.WriteBool("Startup", "Pattern3DStayOnTop",
                    pattern ? pattern->StayOnTopBtn->isChecked() : StayOnTopAtStart[3]);
    TellSettingsFailure(store.Sync());
}
