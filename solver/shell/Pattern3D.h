#pragma once
// "3D pattern": a far-field surface drawn as a mesh coloured by radius,
// turned, tilted, zoomed and moved by buttons, keys and mouse, with a
// coordinate cross, a direction vector, its colour map, and its picture
// saved, printed or copied.
#include "platform/forms/Form.h"
#ifndef Q_MOC_RUN
#include "solver/view3d/PatternMesh.h"
#endif

#include <array>
#include <filesystem>
#include <functional>

class QSpinBox;
class QTimer;
class QToolButton;
class TDraw3D;

namespace quill {

class TPatternColorMap;

class TPattern3D : public forms::Form {
    Q_OBJECT
public:
    explicit TPattern3D(QWidget* parent = nullptr);

    enum Action { ZoomIn, ZoomOut, Left, Right, Up, Down, ElevNeg, ElevPos, RotNeg, RotPos };

    TDraw3D* Draw3D1 = nullptr;
    QWidget *Panel1 = nullptr, *PanelAngle = nullptr;
    QToolButton *SpeedButton1 = nullptr, *ZoomInBtn = nullptr, *ZoomOutBtn = nullptr,
                *ElevNegBtn = nullptr, *ElevPosBtn = nullptr, *RotNegBtn = nullptr,
                *RotPosBtn = nullptr, *MoveLeft = nullptr, *MoveRight = nullptr, *MoveUp = nullptr,
                *MoveDown = nullptr, *savebtn = nullptr, *printbtn = nullptr, *Copy = nullptr,
                *showaxis = nullptr, *DirVector = nullptr, *useopengl = nullptr, *Colors = nullptr,
                *StayOnTopBtn = nullptr;
    QSpinBox *Theta = nullptr, *Phi = nullptr;

    PatternMesh Pattern;
    std::vector<int> PatternColors;
    double PatternColorLow = 0, PatternColorHigh = 0;
    TPatternColorMap* ColorMapEditor = nullptr;
    std::function<std::filesystem::path()> UserFolder;

    // The launch's pattern shown: the colour range follows its radii as at
    // a show, also when the window is open already.
    void ShowPattern(PatternMesh mesh);
    // The stay-on-top button and the window's style.
    void SetStayOnTop(bool onTop);
    // The colour-map editor, the program's shared one when it was given.
    TPatternColorMap& Editor();

    // The display list of one paint with the centre at (cx, cy).
    view3d::Scene Scene(int cx, int cy) const;
    // One step of an action (a timer's tick), then a repaint.
    void Tick(Action action);
    QTimer& Timer(Action action) const { return *timers_[std::size_t(action)]; }
    void SpeedButton1Click();
    void DirVectorClick();
    void useopenglClick();
    void ColorsClick();
    void CopyClick();
    void printbtnClick();
    void savebtnClick();
    void StayOnTopBtnClick();
    void FormKeyDown(int key);
    void FormKeyUp();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LogScale() const;
    void FitColorRange();
    std::array<QTimer*, 10> timers_{};
};

} // namespace quill
