/*
 * Shows the figures of a coming simulation run in five boxes and lets the user go on or stop. The
 * constructor builds empty value labels once, through two small helpers that create a box and add
 * a captioned row to it. Fill then writes one run summary into those labels and marks the memory
 * rows in red where the summary says memory is short. Nothing is computed or started here: the
 * user's answer leaves the form as the result tied to the button pressed.
 */
#include "solver/shell/Summary.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label starts empty and keeps its text from Fill. The parent must be the box that carries the
// form layout, so that label and row belong to the same widget.
QLabel* Value(QFormLayout* form, const char* caption, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    form->addRow(caption, label);
    return label;
}

// The empty style sheet matters as much as the red one: it takes the marking off again when the
// form is filled a second time with a run that fits.
void Emphasise(QLabel* label, bool red) {
    label->setStyleSheet(red ? "color: red; font-weight: bold;" : "");
}

} // namespace

TSummary::TSummary(QWidget* parent) : Form(parent) {
    setObjectName("Summary");
    SetCaption("Simulation parameters");
    // The box is taken as a reference to the member pointer, so one call sets the member and hands
    // back the layout for its rows.
    auto group = [this](QGroupBox*& box, const char* title, const char* name) {
        box = new QGroupBox(title, this);
        box->setObjectName(name);
        return new QFormLayout(box);
    };
    QFormLayout* f = group(GroupBox1, "Structure", "GroupBox1");
    now = Value(f, "Number of wires:", "now", GroupBox1);
    nocon = Value(f, "Number of connections:", "nocon", GroupBox1);
    nobas = Value(f, "Number of unknowns:", "nobas", GroupBox1);
    labelgp = Value(f, "Groundplane at z=0:", "labelgp", GroupBox1);
    noimp = Value(f, "Number of impedance elements:", "noimp", GroupBox1);
    f = group(GroupBox2, "Excitation", "GroupBox2");
    nofreq = Value(f, "Number of frequencies:", "nofreq", GroupBox2);
    novolt = Value(f, "Number of voltage sources:", "novolt", GroupBox2);
    nocurr = Value(f, "Number of current sources:", "nocurr", GroupBox2);
    planewave = Value(f, "Plane wave excitation:", "planewave", GroupBox2);
    f = group(GroupBoxCavity, "Cavity", "GroupBoxCavity");
    lxl = Value(f, "Lx (m):", "lxl", GroupBoxCavity);
    lyl = Value(f, "Ly (m):", "lyl", GroupBoxCavity);
    lzl = Value(f, "Lz (m):", "lzl", GroupBoxCavity);
    ql = Value(f, "Q-factor:", "ql", GroupBoxCavity);
    f = group(GroupBoxOut, "Output", "GroupBoxOut");
    nofar = Value(f, "Number of far-field directions:", "nofar", GroupBoxOut);
    nonear = Value(f, "Number of near-field points:", "nonear", GroupBoxOut);
    nocur = Value(f, "Saving current for no. of wires:", "nocur", GroupBoxOut);
    savespar = Value(f, "Saving S-parameters:", "savespar", GroupBoxOut);
    f = group(GroupBoxMem, "Memory", "GroupBoxMem");
    mem = Value(f, "Approximate memory requirement for simulation:", "mem", GroupBoxMem);
    availmem = Value(f, "Available physical memory: ", "availmem", GroupBoxMem);
    totmem = Value(f, "Total physical memory:", "totmem", GroupBoxMem);

    compute = new QPushButton("Compute...", this);
    compute->setObjectName("compute");
    // Compute answers mrOk and Abort mrCancel.
    forms::SetButtonResult(compute, forms::mrOk);
    SetDefaultButton(compute);
    abort = new QPushButton("Abort", this);
    abort->setObjectName("abort");
    forms::SetButtonResult(abort, forms::mrCancel);
    SetCancelButton(abort);

    auto* groups = new QVBoxLayout;
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBoxCavity, GroupBoxOut, GroupBoxMem})
        groups->addWidget(box);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(compute);
    buttons->addWidget(abort);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    // The stretch of 1 gives spare width to the boxes, while the button column keeps its natural
    // width.
    top->addLayout(groups, 1);
    top->addLayout(buttons);
}

// Counts arrive as integers and are formatted here; the other texts are shown just as the summary
// words them.
void TSummary::Fill(const engine::RunSummary& s) {
    auto number = [](int v) { return QString::number(v); };
    now->setText(number(s.now));
    nocon->setText(number(s.nocon));
    nobas->setText(number(s.nobas));
    labelgp->setText(QString::fromStdString(s.labelgp));
    noimp->setText(number(s.noimp));
    nofreq->setText(number(s.nofreq));
    novolt->setText(number(s.novolt));
    nocurr->setText(number(s.nocurr));
    planewave->setText(QString::fromStdString(s.planewave));
    GroupBoxCavity->setVisible(s.cavity);
    lxl->setText(QString::fromStdString(s.lxl));
    lyl->setText(QString::fromStdString(s.lyl));
    lzl->setText(QString::fromStdString(s.lzl));
    ql->setText(QString::fromStdString(s.ql));
    nofar->setText(number(s.nofar));
    nonear->setText(QString::fromStdString(s.nonear));
    nocur->setText(number(s.nocur));
    savespar->setText(QString::fromStdString(s.savespar));
    mem->setText(QString::fromStdString(s.mem));
    // The unit is appended here, so the number must already be in megabytes: 2048 reads "2048 MB".
    availmem->setText(QString::number(s.availmem) + " MB");
    totmem->setText(QString::number(s.totmem) + " MB");
    // One flag colours both the need and the available memory, since the shortage lies between
    // those two; the total has a flag of its own.
    Emphasise(mem, s.memShort);
    Emphasise(availmem, s.memShort);
    Emphasise(totmem, s.totmemShort);
}
