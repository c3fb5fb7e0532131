#pragma once
// The frame of the wire edit dialogs: a modeless tool window beside the main
// window that picks a group of wires by number range or tag, reads its own
// value fields and edits the group.
#include "platform/forms/Form.h"
#include "platform/forms/Kit.h"
#include "solver/shell/ReadField.h"

#ifndef Q_MOC_RUN
#include "solver/project/InputGrids.h"
#endif

#include <array>
#include <functional>
#include <string>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TNumEdit;

// The group: rows first to last (either order) or every wire with the tag.
struct WireGroup {
    bool byTag = false;
    int first = 1, last = 1;
    std::string tag;
};

class TWireEditDialog : public forms::Form {
    Q_OBJECT

public:
    quill::InputGrids* Grids = nullptr;
    char Mark = '.';
    std::function<void()> GridChanged;

    QRadioButton *radiowire = nullptr, *radiotag = nullptr;
    TNumEdit *startt = nullptr, *stopt = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* tagt = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    void Button1Click();
    void radiotagClick();

protected:
    // `tagMode`: the dialog can pick its wires by tag.
    TWireEditDialog(QWidget* parent, const char* name, const forms::Tr& caption,
                    const forms::Tr& action, bool tagMode = true);
    void FormShow() override;
    void Finish();

    // Reads the value fields; false after a message.
    virtual bool ReadValues() { return true; }
    // Edits the group; false when nothing changed that needs reporting.
    virtual bool Apply(const WireGroup& group) = 0;

    TNumEdit* Real(const char* name, const char* text);
    template <class T> bool Read(TNumEdit* field, T& value) { return ReadField(field, value); }
    // dx, dy, dz [m] under the value fields.
    std::array<TNumEdit*, 3> AddOffsets();
    // The rows an own-work edit takes: by tag, or first..last within the wire
    // list; nullopt when the first is outside the grid.
    std::optional<std::vector<std::size_t>> Rows(const WireGroup& group) const;

    QFormLayout* values_ = nullptr;
    QWidget* numbers_ = nullptr;
    bool tagMode_;
};
