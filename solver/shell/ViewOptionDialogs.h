#pragma once
// The structure view's display dialogs: the size of the drawn ground plane,
// the labels of wires, sources and loads, and the view's twelve colours.
#include "platform/forms/Form.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

namespace quill {

struct StructureColors;
struct LabelChoice;

// "Groundplane size": half-sizes in drawing units, 200 and 200 meaning automatic.
class TSetGPSize : public forms::Form {
    Q_OBJECT
public:
    explicit TSetGPSize(QWidget* parent = nullptr);
    QCheckBox* autosize = nullptr;
    TNumEdit *xs = nullptr, *ys = nullptr;
    QLabel *xlabel = nullptr, *ylabel = nullptr;
    int GPSizeX = 200, GPSizeY = 200;
    void autosizeClick();
    void OkBtnClick();

protected:
    void FormShow() override;
};

// "Id numbers and tags show options": read by the view at every paint.
class TShowTagOptions : public forms::Form {
    Q_OBJECT
public:
    explicit TShowTagOptions(QWidget* parent = nullptr);
    QCheckBox *ShowWireIdTag = nullptr, *ShowVoltIdTag = nullptr, *ShowCurrIdTag = nullptr,
              *ShowImpIdTag = nullptr;
    QRadioButton *ShowWireId = nullptr, *ShowWireTag = nullptr, *ShowVoltId = nullptr,
                 *ShowVoltTag = nullptr, *ShowImpId = nullptr, *ShowImpTag = nullptr;
    std::function<void()> OnChange; // the view's repaint
    void Read(LabelChoice& choice) const;
};

// "Colors": the view's colours on twelve panels; OK writes them back,
// "Set as default" stores the panels as they stand.
class TView3DColor : public forms::Form {
    Q_OBJECT
public:
    explicit TView3DColor(QWidget* parent = nullptr);
    static constexpr int kColors = 12;
    std::array<QPushButton*, kColors> panels{};
    std::array<int, kColors> shown{};
    // The registry names and the view's fields, in the order of the panels.
    static const std::array<const char*, kColors>& Names();
    static std::array<int*, kColors> Fields(StructureColors& colors);
    void SetColors(const StructureColors& colors);
    void GetColors(StructureColors& colors) const;
    void PanelClick(int k);
    void DefaultBtnClick();

private:
    void Paint(int k);
};

} // namespace quill
