/*
 * Edits the sizes GPSizeX and GPSizeY, where 200 for both stands for automatic. FormShow loads the
 * controls from these members, autosizeClick disables the size fields while the box is ticked, and
 * OkBtnClick writes the result back to the members.
 */
#include "solver/shell/SetGPSize.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quill {

TSetGPSize::TSetGPSize(QWidget* parent) : Form(parent) {
    setObjectName("SetGPSize");
    SetCaption("Groundplane size");
    autosize = forms::Make<QCheckBox>(this, "autosize", "Automatic size");
    xlabel = forms::Make<QLabel>(this, "Label1", "Size in x-dir.");
    ylabel = forms::Make<QLabel>(this, "Label2", "Size in y-dir.");
    xs = forms::Named(new TNumEdit(this), "xs");
    ys = forms::Named(new TNumEdit(this), "ys");
    for (TNumEdit* e : {xs, ys}) {
        // Above 0 and below 100000.
        e->SetIntMin(0);
        e->SetIntMax(100000);
        // With both ends excluded, the whole numbers accepted run from 1 to 99999.
        e->SetGreaterThanMin(true);
        e->SetSmallerThanMax(true);
        e->SetRangeCheck(true);
    }
    QPushButton* ok = nullptr;
    auto* grid = new QGridLayout(this);
    grid->addWidget(autosize, 0, 0, 1, 2);
    grid->addWidget(xlabel, 1, 0);
    grid->addWidget(xs, 1, 1);
    grid->addWidget(ylabel, 2, 0);
    grid->addWidget(ys, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = forms::AddDialogButtons(*this, buttons, forms::OkButton | forms::CancelButton, "OkBtn").Ok;
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(autosize, &QCheckBox::clicked, this, &TSetGPSize::autosizeClick);
    connect(ok, &QPushButton::clicked, this, &TSetGPSize::OkBtnClick);
}

void TSetGPSize::FormShow() {
    // Automatic is kept only as the pair 200 and 200, so sizes typed as 200 by 200 come up ticked
    // the next time.
    autosize->setChecked(GPSizeX == 200 && GPSizeY == 200);
    xs->setText(QString::number(GPSizeX));
    ys->setText(QString::number(GPSizeY));
    // The box is wired to clicked, which setChecked doesn't emit, so the fields are enabled or
    // disabled by this call.
    autosizeClick();
}

void TSetGPSize::autosizeClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{xs, ys, xlabel, ylabel})
        w->setEnabled(!autosize->isChecked());
}

void TSetGPSize::OkBtnClick() {
    if (autosize->isChecked()) {
        GPSizeX = GPSizeY = 200;
    } else {
        const int x = xs->GetIntValue();
        const bool xBad = xs->ErrorFlag;
        // After a bad x, y isn't read and its 0 is never stored, so one message at most appears.
        const int y = xBad ? 0 : ys->GetIntValue();
        // The flag of ys is looked at only when xs was good, that is, right after ys was read.
        TNumEdit* bad = xBad ? xs : ys->ErrorFlag ? ys : nullptr;
        // A size out of range is reported and ignored; the dialog still closes.
        if (bad)
            forms::MessageBox(bad->ErrorText, "Error !", forms::Icon::Warning);
        else
            GPSizeX = x, GPSizeY = y;
    }
    SetModalResult(forms::mrOk);
}

} // namespace quill
