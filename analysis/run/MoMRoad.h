#pragma once
// The road from the 3D view's "Compute..." to a system computation on the
// wire solver's currents: the solver dialog, every computation point, then
// the computation in its wire-solver mode.
#include "canvas/View3D.h"

class TCreateQuillexFile;
class TMainForm;

class MoMRoad : public WireSolverRoad {
public:
    explicit MoMRoad(TMainForm& form) : form_(form) {}
    bool ShowSolverDialog() override;
    void CloseSolverDialog() override;
    bool ChooseEveryPoint() override;
    void RunWireSolverAnalysis() override;

private:
    TMainForm& form_;
};

// Makes the solver dialog (once) and gives the 3D view, when there is one,
// the road through it.
TCreateQuillexFile* InstallMoMRoad(TMainForm& form);
