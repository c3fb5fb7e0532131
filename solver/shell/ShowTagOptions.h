#pragma once
// "Id numbers and tags show options": which wires, sources and loads the
// structure view labels, by number or by tag.
#include "platform/forms/Form.h"

#include <functional>

class QCheckBox;
class QRadioButton;

namespace quill {

struct LabelChoice;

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

} // namespace quill
