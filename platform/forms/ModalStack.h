#pragma once
// Internal to the forms layer: the stack of modal interactions now open, and
// the service's access to a form's modal machinery.
#include "platform/forms/Form.h"

#include <cstddef>

namespace forms::detail {

// One open modal interaction: a form, or a box or dialog (form null). A form
// closes only while it is the innermost one, so a result set inside a nested
// box takes effect when the box is gone. While any is open, a busy cursor
// gives way to the normal one.
class ModalScope {
public:
    explicit ModalScope(Form* form = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    bool cursorPushed_ = false;
};

bool IsTopModal(const Form* form);
Form* TopModalForm();
// How many modal interactions are open now.
std::size_t ModalDepth();

class FormDriver {
public:
    static void Begin(Form& form) { form.BeginModal(); }
    static void CheckClose(Form& form) { form.CheckClose(); }
    static void ScheduleCloseCheck(Form& form) {
        if (form.modalResult_ != mrNone)
            form.ScheduleCloseCheck();
    }
    static bool Open(const Form& form) { return form.modalRunning_; }
    static void ForceClose(Form& form, int result) { form.ForceClose(result); }
    static int RunLoop(Form& form) { return form.RunModalLoop(); }
    static void SetResultQuietly(Form& form, int result) { form.modalResult_ = result; }
};

// Routes Form::ShowModal: the script, the no-screen answer or the real loop.
int ShowModalForm(Form& form);

} // namespace forms::detail
