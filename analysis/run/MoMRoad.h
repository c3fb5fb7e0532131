#pragma once
// The road from the 3D view's "Compute..." to a system computation on the
// wire solver's currents: the solver dialog, every computation point, then
// the computation in its wire-solver mode.
#include "canvas/View3D.h"

namespace forms {
class Form;
class ProgramServices;
} // namespace forms

class MoMRoad : public WireSolverRoad {
public:
    explicit MoMRoad(forms::ProgramServices& form) : form_(form) {}
    bool ShowSolverDialog() override;
    void CloseSolverDialog() override;
    bool ChooseEveryPoint() override;
    void RunWireSolverAnalysis() override;

private:
    forms::ProgramServices& form_;
};

// Makes the solver dialog (once) and gives the 3D view, when there is one,
// the road through it.
forms::Form* InstallMoMRoad(forms::ProgramServices& form);
