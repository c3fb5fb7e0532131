/*
 * Lays out a one-row dialog with a frequency list, which starts without entries, and an OK button
 * whose result is mrOk.
 */
#include "solver/shell/SelectFreq.h"

#include "platform/forms/Kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quill {

TSelectFreq::TSelectFreq(QWidget* parent) : Form(parent) {
    setObjectName("SelectFreq");
    SetCaption("Select frequency");
    combocurrfreq = forms::Named(new QComboBox(this), "combocurrfreq");
    auto* ok = forms::Make<QPushButton>(this, "OkBtn", "OK");
    forms::SetButtonResult(ok, forms::mrOk);
    SetDefaultButton(ok);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel("Frequency [MHz]", this));
    // The stretch of 1 gives the list the spare width when the dialog grows.
    row->addWidget(combocurrfreq, 1);
    row->addWidget(ok);
}

} // namespace quill
