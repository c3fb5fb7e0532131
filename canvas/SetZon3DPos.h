#pragma once
// "Position for object": one object at a time placed in three dimensions, a
// slider and a field for each of x, y and z. Changes go into the model at
// once; only what the user moves or types is written, and each change marks
// the project modified once.
#include "model/ObjectPosition3D.h"
#include "platform/forms/Form.h"

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TNumEdit;

class TSetZon3DPos : public forms::Form {
    Q_OBJECT
public:
    explicit TSetZon3DPos(QWidget* parent = nullptr);
    ~TSetZon3DPos() override;

    std::array<QRadioButton*, 5> Kinds{}; // zone, unit, port, cable node, junction
    QComboBox* ComboBox1 = nullptr;
    QSlider *xslide = nullptr, *yslide = nullptr, *zslide = nullptr;
    TNumEdit *xpost = nullptr, *ypost = nullptr, *zpost = nullptr;
    QPushButton *CloseBtn = nullptr, *HelpBtn = nullptr;

    // Asked after every change of the model (the 3D overview repaints).
    std::function<void()> OnChange;

    position3d::Kind ChosenKind() const;
    void FillObjectList();
    // Shows the chosen object's place; never writes.
    void ShowObjectPosition();
    // A user's move of slider `axis` to `step`: writes and repaints.
    void SlideChange(int axis, int step);
    // The field of `axis` was left: takes its value, or gives it the focus back.
    void PostExit(int axis);

protected:
    void FormShow() override;

private:
    QSlider* Slider(int axis) const;
    TNumEdit* Post(int axis) const;
    void Changed();

    std::vector<position3d::Entry> entries_;
    bool sliderMoved_ = false;
};

extern TSetZon3DPos* SetZon3DPos;
