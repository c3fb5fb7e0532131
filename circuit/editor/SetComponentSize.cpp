/*
 * Wraps one spin box for the grid size in a form; the result is not copied anywhere, so whoever
 * shows the form reads UpDown1 itself.
 */
#include "circuit/editor/SetComponentSize.h"

#include "platform/forms/Kit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TSetComponentSize::TSetComponentSize(QWidget* parent) : Form(parent) {
    setObjectName("SetComponentSize");
    SetCaption(forms::Tr("Grid size", "Gridstorlek"));
    SetHelpContext(97);
    auto* rows = new QFormLayout;
    UpDown1 = forms::Make<QSpinBox>(this, "UpDown1");
    // Steps count from the current value: a preset of 45 goes to 55, not 50, so presets should be
    // multiples of 10.
    UpDown1->setRange(30, 100);
    UpDown1->setSingleStep(10);
    // Stepped only, never typed.
    UpDown1->findChild<QLineEdit*>()->setReadOnly(true);
    rows->addRow(forms::Make<QLabel>(this, "Label1",
                                     forms::Tr("Grid size in pixels", "Gridstorlek i pixels")),
                 UpDown1);
    QBoxLayout* column = forms::LayOutBeside(*this, rows);
    OkBtn = forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn").Ok;
    column->addStretch();
}

void TSetComponentSize::FormShow() {
    OkBtn->setFocus();
}
