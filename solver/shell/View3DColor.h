#pragma once
// "Colors": the structure view's twelve colours and their stored default.
#include "platform/forms/Form.h"

#include <array>

class QPushButton;

namespace quill {

struct StructureColors;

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
