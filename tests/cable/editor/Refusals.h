#pragma once
// Runs a dialog's OK on a table of bad entries: each must show its message
// under "Error !", keep the dialog open and leave the focus where it belongs.
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <span>

template <class Dialog> struct Refusal {
    const char* what;
    std::function<void(Dialog&)> set;
    int message;
    const char* focus; // nullptr: the focus stays on OK
};

// Shows `dialog` once per case, starting from `reset`, presses `ok` and checks
// the refusal; the dialog is then cancelled.
template <class Dialog>
void ExpectRefusals(Dialog& dialog, std::span<const Refusal<Dialog>> cases,
                    const std::function<void(Dialog&)>& reset, const char* ok, const char* cancel) {
    for (const Refusal<Dialog>& c : cases) {
        forms::CurrentScript().ExpectForm<Dialog>([&](Dialog& d) {
            reset(d);
            c.set(d);
            QWidget& okButton = forms::Find<QWidget>(d, ok);
            okButton.setFocus();
            forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(c.message));
            forms::Click(d, ok);
            EXPECT_EQ(d.ModalResult(), forms::mrNone) << c.what;
            EXPECT_EQ(d.focusWidget(), c.focus ? &forms::Find<QWidget>(d, c.focus) : &okButton)
                << c.what;
            forms::Click(d, cancel);
        });
        EXPECT_EQ(dialog.ShowModal(), forms::mrCancel) << c.what;
    }
}
