#pragma once
// The far-field page's "3D plot": the listed block as a surface in the
// pattern view, its amplitude chosen in "3D radiation pattern".
#include "solver/shell/ResultViewers.h"
#ifndef Q_MOC_RUN
#include "solver/view3d/PatternMesh.h"
#endif

class QButtonGroup;
class TMain;

class TPlot3DSelection : public TChoiceDialog {
    Q_OBJECT

public:
    explicit TPlot3DSelection(QWidget* parent = nullptr);
    // etheta, ephi, etot, gain; the choice stays between uses.
    QButtonGroup* Selection = nullptr;
    quill::PatternAmplitude Amplitude() const;
};

namespace quill {

class TPattern3D;

// The pattern view of the main window (made once), with the program's one
// colour-map editor and the stay-on-top choice read at the start.
TPattern3D* AttachPatternView(TMain& main);

} // namespace quill
