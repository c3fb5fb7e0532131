/*
 * Hands forms::ListForms names and factories for the solver's windows, for use in a test run.
 * ListSolverShellForms lists the main window and the result dialogs itself, then calls three
 * helpers for the geometry, post-processing and view windows. A factory makes a new window per
 * call and gives the bare pointer to its caller; many also fill in sample data, so that the window
 * has something to show. Settings and projects handed to the windows are function-level statics,
 * which stay alive after the factory returns.
 */
#include "solver/shell/Forms.h"

#include "platform/forms/Kit.h"
#include "solver/shell/AboutBox.h"
#include "solver/shell/BatchSimul.h"
#include "solver/shell/CanBusPictures.h"
#include "solver/shell/ComputeFarField.h"
#include "solver/shell/ComputeRadPower.h"
#include "solver/shell/ConnectionMatrix.h"
#include "solver/shell/CopyWires.h"
#include "solver/shell/DefBilinearSurface.h"
#include "solver/shell/DefBox.h"
#include "solver/shell/DefCylinder.h"
#include "solver/shell/DefEllipse.h"
#include "solver/shell/DefHelix.h"
#include "solver/shell/DefSphere.h"
#include "solver/shell/DefTetraHedron.h"
#include "solver/shell/DefTriangle.h"
#include "solver/shell/EditBas.h"
#include "solver/shell/EditRadius.h"
#include "solver/shell/FileConversionTimeToFreq.h"
#include "solver/shell/Interpolate.h"
#include "solver/shell/Kavlo_CAN_BUS.h"
#include "solver/shell/Kavlo_HowToAdd.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/MoveWires.h"
#include "solver/shell/Pattern3D.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/PatternLaunch.h"
#include "solver/shell/Plot2D.h"
#include "solver/shell/RemoveWires.h"
#include "solver/shell/RotateWires.h"
#include "solver/shell/SelectFreq.h"
#include "solver/shell/SetGPSize.h"
#include "solver/shell/SetTag.h"
#include "solver/shell/SettingsDialog.h"
#include "solver/shell/ShowTagOptions.h"
#include "solver/shell/StructureView.h"
#include "solver/shell/SweepParam.h"
#include "solver/shell/ToolBox.h"
#include "solver/shell/View3DColor.h"
#include "solver/shell/VisaPolar.h"
#include "solver/shell/WireSurface.h"

#include "solver/shell/ResultViewers.h"
#include "solver/shell/SetGreensFunction.h"
#include "solver/shell/ShowError.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

// Builds a main window holding a small made-up structure and opens it on the given page; the four
// grid entries below pass 0 to 3. Each call makes a fresh window with the same rows, while the
// settings are shared between these windows.
TMain* GridPage(int page) {
    static quill::SolverSettings settings;
    auto* f = new TMain(settings);
    quill::InputGrids& g = f->Session.project.grids;
    // Two joined wires: the first runs along z from -0.25 to 0.25, the second leaves its end at z
    // = 0.25 and goes 0.5 along y. Counting cells from 0, cell 7 is the radius and cell 8 the
    // number of basis functions, the columns that TEditRadius and TEditBas write.
    const std::vector<std::string> wires[] = {
        {"1", "0", "0", "-0.25", "0", "0", "0.25", "0.001", "81", "dipole"},
        {"2", "0", "0", "0.25", "0", "0.5", "0.25", "0.001", "9", ""}};
    // Rows are assigned by index, not appended, so the grid must already have at least two.
    for (std::size_t r = 0; r < 2; ++r)
        g.WireGrid[r] = wires[r];
    // The first cell of each source and load row names a wire, so it has to be 1 or 2 here.
    g.VoltGrid[0] = {"1", "0.5", "1", "0", "", "feed"};
    g.CurrSourceGrid[0] = {"2", "0.25", "0.01", "0"};
    g.ImpGrid[0] = {"2", "0.5", "50", "1e-9", "0", "load.dat", "termination"};
    // Comes after the rows are set, so that the controls are loaded from the filled grids.
    f->LoadControls();
    f->ShowPage(page);
    return f;
}

// The wire-grid editing and shape generator windows.
void ListGeometryForms() {
    forms::ListForms({
        {"TDefTriangle", [] { return new TDefTriangle; }},
        {"TDefBilinearSurface", [] { return new TDefBilinearSurface; }},
        {"TDefEllipse", [] { return new TDefEllipse; }},
        {"TDefTetraHedron", [] { return new TDefTetraHedron; }},
        {"TDefBox", [] { return new TDefBox; }},
        {"TDefCylinder", [] { return new TDefCylinder; }},
        {"TDefSphere", [] { return new TDefSphere; }},
        {"TDefHelix", [] { return new TDefHelix; }},
        {"TRemoveWires", [] { return new TRemoveWires; }},
        {"TMoveWires",
         [] {
             auto* f = new TMoveWires;
             f->radiotag->setChecked(true);
             f->tagt->setText("Helix 1");
             return f;
         }},
        {"TRotateWires", [] { return new TRotateWires; }},
        {"TCopyWires", [] { return new TCopyWires; }},
        {"TEditRadius", [] { return new TEditRadius; }},
        {"TEditBas", [] { return new TEditBas; }},
        {"TSetTag", [] { return new TSetTag; }},
        {"TWireSurface", [] { return new TWireSurface; }},
        {"TConnectionMatrix", [] { return new TConnectionMatrix; }},
        {"TKavlo_CAN_BUS", [] { return new TKavlo_CAN_BUS; }},
        {"TTermination1", [] { return new TTermination1; }},
        {"TTx", [] { return new TTx; }},
        {"TRx", [] { return new TRx; }},
        {"TTermination2", [] { return new TTermination2; }},
        {"TKavlo_HowToAdd",
         [] {
             auto* f = new TKavlo_HowToAdd;
             f->ModifyRadioBtn->setChecked(true);
             return f;
         }},
    });
}

// The field post-processing and data-file utilities.
void ListPostFieldForms() {
    forms::ListForms({
        {"TComputeFarField",
         [] {
             static quill::SolverSettings settings;
             auto* f = new TComputeFarField(settings);
             f->ComputeNearField->setChecked(true);
             return f;
         }},
        {"TComputeRadPower",
         [] {
             static quill::SolverSettings settings;
             return new TComputeRadPower(settings);
         }},
        {"TInterpolate",
         [] {
             static quill::SolverSettings settings;
             auto* f = new TInterpolate(settings);
             f->OrgFileNameEdit->setText(
                 "/home/engineer/Quillex/Measurements/cable current 12.dat");
             return f;
         }},
        {"TFileConversionTimeToFreq",
         [] {
             // The window stores only a reference to its settings; a plain local would be gone
             // once the factory returned.
             static quill::SolverSettings settings;
             auto* f = new TFileConversionTimeToFreq(settings);
             f->UhighFileName->setText("/home/engineer/Quillex/Measurements/u over 1 kohm.csv");
             return f;
         }},
    });
}

// The 3D views and their option dialogs.
void ListViewForms() {
    forms::ListForms({
        {"quill::TView3D",
         [] {
             static quill::SolverProject project{quill::InputGrids(10, 4, 4, 4)};
             project.grids.WireGrid[0] = {"1", "0", "0", "-0.25", "0", "0", "0.25", "0.001", "9"};
             project.grids.VoltGrid[0] = {"1", "0.5", "1", "0"};
             auto* view = new quill::TView3D;
             // The view asks for its project through this callback. The project is static, so the
             // lambda needs no capture and the pointer it returns stays valid.
             view->Project = [] { return &project; };
             view->ViewExtent = 0.25;
             view->showsources->setChecked(true);
             return view;
         }},
        {"quill::TPatternColorMap",
         [] {
             auto* f = new quill::TPatternColorMap;
             f->ShowList();
             return f;
         }},
        {"quill::TSelectFreq", [] { return new quill::TSelectFreq; }},
        {"quill::TPattern3D",
         [] {
             auto* f = new quill::TPattern3D;
             f->DirVector->setChecked(true);
             // setChecked does not emit clicked, so the click handler is called by hand.
             f->DirVectorClick();
             // A short dipole's gain, so that the picture shows a surface.
             std::vector<double> thetas, phis, r;
             for (int t = 0; t <= 180; t += 10)
                 thetas.push_back(t);
             // Both 0 and 360 are included, 19 angles in all, so the surface closes on itself.
             for (int p = 0; p <= 360; p += 20)
                 phis.push_back(p);
             // theta is the outer loop, so r holds one run of 19 phi values per theta, 361 in all.
             // The value is 1.5 times sin squared: 0 at theta 0, 0.375 at 30 and 1.5 at 90, the
             // same for each phi.
             for (const double t : thetas)
                 for (std::size_t j = 0; j < phis.size(); ++j)
                     r.push_back(1.5 * std::pow(std::sin(t * std::numbers::pi / 180), 2));
             f->Pattern = quill::MeshFromAmplitudes(thetas, phis, r);
             // The colour range spans the values, from 0 to the peak of 1.5.
             f->PatternColorLow = 0;
             f->PatternColorHigh = 1.5;
             return f;
         }},
        {"TPlot3DSelection", [] { return new TPlot3DSelection; }},
        {"quill::TSetGPSize", [] { return new quill::TSetGPSize; }},
        {"quill::TShowTagOptions", [] { return new quill::TShowTagOptions; }},
        {"quill::TView3DColor",
         [] {
             auto* f = new quill::TView3DColor;
             f->SetColors(quill::StructureColors{});
             return f;
         }},
    });
}

} // namespace

void ListSolverShellForms() {
    forms::ListForms({
        {"TMain",
         [] {
             // The window keeps a reference: one set of settings for the test run.
             static quill::SolverSettings settings;
             auto* f = new TMain(settings);
             f->ShowPage(8);
             return f;
         }},
        // The four grid pages with their buttons, a small structure typed in.
        {"TMain wire page", [] { return GridPage(0); }},
        {"TMain voltage-source page", [] { return GridPage(1); }},
        {"TMain current-source page", [] { return GridPage(2); }},
        {"TMain load page", [] { return GridPage(3); }},
        {"TSetGreensFunction",
         [] {
             auto* f = new TSetGreensFunction;
             f->Settings.GreenFreeSpace = false;
             f->Settings.CavityConstantQ = false;
             f->FormActivate();
             return f;
         }},
        {"TShowError",
         [] {
             auto* f = new TShowError;
             f->SetLines({"Error: Wire id. in voltage source grid row 1 is out of range", "",
                          "Simulation aborted..."});
             return f;
         }},
        {"TReadProgress",
         [] {
             auto* f = new TReadProgress;
             f->ProgressBar1->setValue(400);
             return f;
         }},
        {"TPlotSelection", [] { return MakeResultDialog("PlotSelection"); }},
        {"TPlotRadSelection",
         [] {
             auto* f = MakeResultDialog("PlotRadSelection");
             // The list is found by its text key and the pointer used at once, so the key must be
             // one that MakeResultDialog has filled in.
             for (const char* v : {"0", "90", "180", "270", "360"})
                 f->Lists["combophi"]->addItem(v);
             return f;
         }},
        {"TPlotRadFreqSelection", [] { return MakeResultDialog("PlotRadFreqSelection"); }},
        {"TPlotNearFreqSelection", [] { return MakeResultDialog("PlotNearFreqSelection"); }},
        {"TPlotNearSelection", [] { return MakeResultDialog("PlotNearSelection"); }},
        {"TPlotNearSelection2D",
         [] {
             auto* f = MakeResultDialog("PlotNearSelection2D");
             for (const char* v : {"-0.5", "-0.4", "0.1"})
                 f->Lists["comboy"]->addItem(v);
             // findChild returns null when no radio button has this object name, so the name must
             // match the dialog's exactly.
             f->findChild<QRadioButton*>("xzfunc")->setChecked(true);
             return f;
         }},
        {"TVisaPolar",
         [] {
             // The half-wave dipole's pattern in two cuts.
             auto* f = new TVisaPolar;
             // The value picks the curve's title and scales it by 1 - phase / 4: the first curve
             // peaks at 59.96, the second at 0.9 of that, about 53.96.
             for (double phase : {0.0, 0.4}) {
                 chart::PolarSeries* s = f->AddCurve(phase == 0 ? "abs(Etot), phi=0, 300 MHz"
                                                                : "abs(Etheta), phi=90, 290 MHz");
                 for (int t = 0; t <= 180; t += 15) {
                     // theta in radians. The ends are set to 0 by hand, as sin is 0 at 0 degrees
                     // and only a rounding remainder at 180, so the quotient would be infinite or
                     // meaningless. At 90 degrees the fraction is 1, and at 60 it is 0.707 /
                     // 0.866, about 0.816.
                     const double th = t * M_PI / 180;
                     s->AddXY(t, t == 0 || t == 180
                                     ? 0
                                     : 59.96 * (1 - phase / 4) * std::cos(M_PI / 2 * std::cos(th)) /
                                           std::sin(th));
                 }
             }
             return f;
         }},
        {"TPlot2D",
         [] {
             // A field falling off from a source at the lattice's middle.
             auto* f = new TPlot2D;
             // An 11 by 11 lattice with the value in the second argument. At the middle, i = j =
             // 5, it is 1 / 0.1 = 10; at a corner the distance 7.07 gives 1 / 0.807, about 1.24.
             for (int i = 0; i < 11; ++i)
                 for (int j = 0; j < 11; ++j)
                     f->Series1->AddXYZ(i, 1 / (0.1 + std::hypot(i - 5.0, j - 5.0) / 10), j);
             // Sixteen evenly spaced levels, 0.622 apart: k = 0 gives 0.667 and k = 15 gives 10,
             // the lattice's peak, so the values lie within them. levels must already have 16
             // entries.
             for (std::size_t k = 0; k < 16; ++k)
                 f->Series1->levels[k].value = 0.667 + k * (10 - 0.667) / 15;
             f->Chart1->titleLines = {"abs(Ex), xz-plane, y=0.1, 300 MHz"};
             f->Chart1->titleVisible = true;
             f->Chart1->BottomAxis().title = "x-position (-0.5 - 0.5)";
             f->Chart1->LeftAxis().title = "z-position (-0.5 - 0.5)";
             // The axes count lattice points, 0 to 10, with 0.1 to spare on both sides; the
             // positions -0.5 to 0.5 appear only in the titles.
             f->Chart1->BottomAxis().SetMinMax(-0.1, 10.1);
             f->Chart1->LeftAxis().SetMinMax(-0.1, 10.1);
             return f;
         }},
        {"TSettingsDialog",
         [] {
             static quill::SolverSettings settings;
             settings.Projectfolder = "/home/engineer/Quillex/Projects/Cable harness studies";
             return new TSettingsDialog(settings);
         }},
        {"TBatchSimul",
         [] {
             auto* f = new TBatchSimul;
             f->AddFiles({"/home/engineer/Quillex/Projects/dipole.wip",
                          "/home/engineer/Quillex/Projects/Cable harness studies/harness 12.wip"});
             return f;
         }},
        {"TSweepParam",
         [] {
             auto* f = new TSweepParam;
             f->sweepradius->setChecked(true);
             f->radiotag->setChecked(true);
             return f;
         }},
        {"quill::TAboutBox", [] { return new quill::TAboutBox; }},
        {"quill::TToolBox", [] { return new quill::TToolBox; }},
    });
    // The helpers are in the unnamed namespace and called nowhere else, so one left out here would
    // leave its windows unlisted.
    ListGeometryForms();
    ListPostFieldForms();
    ListViewForms();
}
