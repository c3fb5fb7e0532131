#pragma once
// "3D-overview": the drawn system in the room, every zone a box of its real
// size at its real place, units, ports and cables inside; turned, tilted,
// zoomed and moved by buttons, keys, mouse or typed angles; the place from
// which objects get their height ("Object position...") and from which the
// wire solver's computation of field-induced cable currents starts.
#include "canvas/tools3d/View3DTools.h"
#include "model/Overview3D.h"
#include "platform/forms/Form.h"

#include <memory>

class QLabel;
class QPrinter;
class QSlider;
class QToolButton;
class TDraw3D;
namespace forms {
class ProgramServices;
}
class TSetZon3DPos;

// The road from "Compute..." to a system computation on the wire solver's
// currents. The wire-solver dialog's library gives one; until then the
// command stays disabled.
class WireSolverRoad {
public:
    virtual ~WireSolverRoad() = default;
    // The wire-solver dialog, modally; true when it closed after a finished
    // series whose currents were imported.
    virtual bool ShowSolverDialog() = 0;
    virtual void CloseSolverDialog() = 0;
    // Every computation point marked and stored; true when that ended with
    // OK and at least one point.
    virtual bool ChooseEveryPoint() = 0;
    // The system computation of the chosen points in the wire-solver mode,
    // with no single point and the names "?".
    virtual void RunWireSolverAnalysis() = 0;
};

class TView3D : public forms::Form, public ServedView3D {
    Q_OBJECT
public:
    explicit TView3D(QWidget* parent = nullptr);
    ~TView3D() override;

    TDraw3D* Draw3D1 = nullptr;
    QWidget* ToolPanel = nullptr;
    QToolButton *SpeedButton1 = nullptr, *ZoomIn = nullptr, *ZoomOut = nullptr, *MoveUp = nullptr,
                *MoveDown = nullptr, *MoveLeft = nullptr, *MoveRight = nullptr, *RotNeg = nullptr,
                *RotPos = nullptr, *ElevNeg = nullptr, *ElevPos = nullptr, *Print = nullptr,
                *Copy = nullptr, *SaveinFile = nullptr;
    QToolButton *VisaAxlar = nullptr, *useopengl = nullptr, *SpeedButton2 = nullptr,
                *VisaOrigo = nullptr, *VisaZon = nullptr, *VisaFE = nullptr, *VisaPort = nullptr,
                *VisaKabel = nullptr, *VisaKabelNod = nullptr, *VisaNamn = nullptr,
                *SetZonPos = nullptr, *GenCompFile = nullptr;
    QSlider* SetPerspektiv = nullptr;
    QLabel *rotation = nullptr, *elevation = nullptr;

    // The real length drawn as 200 canvas units.
    double Span = 0;

    // ServedView3D
    double ViewSpan() const override { return Span; }
    void SetViewSpan(double span) override { Span = span; }
    TDraw3D& Panel() override { return *Draw3D1; }
    bool OpenGL() const override;
    void RepaintView() override;
    // Fits the view to the model as it is now: the reset view, the real
    // positions from the drawing, a repaint.
    void Refit();

    // What the toggles ask to be drawn.
    OverviewShow Shown() const;
    // The paint: the display list of the model, the position dialog's
    // refresh, the angle labels.
    void Draw3D1Paint(class TCanvas3D& canvas);

    void SpeedButton1Click();
    void useopenglClick();
    void SpeedButton2Click();
    void VisaZonClick();
    void VisaKabelClick();
    void SetPerspektivChange();
    void SetZonPosClick();
    void GenCompFileClick();
    void PrintClick();
    void CopyClick();
    void SaveinFileClick();
    // The panel as printed: as large as the page allows.
    bool PrintTo(QPrinter& printer); // false when the painter failed
    // Writes the picture by the name's extension; empty text on success.
    std::string WritePictureFile(const std::string& name, int type);

    // Enables "Compute..." with the road to the wire solver.
    void SetWireSolverRoad(std::shared_ptr<WireSolverRoad> road);
    TSetZon3DPos& PositionDialog();

    // Key preview: every key of the window goes to the navigation.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key);

protected:
    void FormShow() override;
    void FormClose() override;
    void FormHide() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TView3DTools& Tools();
    void Reset();
    void Navigation(QToolButton* button, TView3DTools::Action action);

    std::shared_ptr<WireSolverRoad> road_;
    TSetZon3DPos* positions_ = nullptr;
    bool placed_ = false;
    bool positionsPlaced_ = false;
};

extern TView3D* View3D;

// Adds the 3D overview and its helpers to the start-up table; the overview
// answers the main window's menu command, is repainted with the canvas and
// hidden with the auxiliary windows.
void AddView3DForms();
// Lists them for the test that opens every form.
void ListView3DForms();
// Makes the overview of a main window (once) and hooks it up.
TView3D* AttachView3D(forms::ProgramServices& form);
