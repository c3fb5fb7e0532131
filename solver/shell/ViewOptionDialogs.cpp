/*
 * Implements the dialogs that gather display settings for the structure view, each handing over
 * its result in its own way. The ground plane dialog keeps its sizes in its own fields and changes
 * them on OK. The label options stay open, report clicks through OnChange and are read back with
 * Read. The colour dialog works on a copy that the caller loads with SetColors and fetches with
 * GetColors.
 */
#include "solver/shell/ViewOptionDialogs.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "solver/shell/StructureView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quill {

namespace {
// Gives Cancel its modal result but leaves OK without one, because the ground plane dialog must
// first read its fields; the colour dialog sets mrOk itself. `ok` is handed back for that purpose.
QHBoxLayout* OkCancel(forms::Form& form, QPushButton*& ok) {
    ok = forms::Make<QPushButton>(&form, "OkBtn", "OK");
    auto* cancel = forms::Make<QPushButton>(&form, "CancelBtn", "Cancel");
    forms::SetButtonResult(cancel, forms::mrCancel);
    form.SetCancelButton(cancel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
} // namespace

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
    grid->addLayout(OkCancel(*this, ok), 3, 0, 1, 2);
    SetDefaultButton(ok);
    connect(autosize, &QCheckBox::clicked, this, &TSetGPSize::autosizeClick);
    connect(ok, &QPushButton::clicked, this, &TSetGPSize::OkBtnClick);
}

// Refills the fields from the stored sizes, which drops anything typed before a Cancel. The pair
// 200 and 200 is the sole mark of automatic size, so typing those numbers by hand brings the box
// up checked next time.
void TSetGPSize::FormShow() {
    autosize->setChecked(GPSizeX == 200 && GPSizeY == 200);
    xs->setText(QString::number(GPSizeX));
    ys->setText(QString::number(GPSizeY));
    // setChecked does not emit `clicked`, so the enabling has to be brought up to date here.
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
        // When x is bad, y is not read, and the one message shown is about x.
        const int y = xBad ? 0 : ys->GetIntValue();
        // One bad field keeps both sizes: x = 300 with y = 0 leaves the old pair in place, not a
        // new x beside an old y.
        TNumEdit* bad = xBad ? xs : ys->ErrorFlag ? ys : nullptr;
        // A size out of range is reported and ignored; the dialog still closes.
        if (bad)
            forms::MessageBox(bad->ErrorText, "Error !", forms::Icon::Warning);
        else
            GPSizeX = x, GPSizeY = y;
    }
    SetModalResult(forms::mrOk);
}

TShowTagOptions::TShowTagOptions(QWidget* parent) : Form(parent) {
    setObjectName("ShowTagOptions");
    SetCaption("Id numbers and tags show options");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Builds one row: a check box and, when `id` is given, a pair of radio buttons that stays
    // disabled until the box is checked. The members are passed by reference or address so that
    // they are filled in here. Without `id` the tag arguments are not touched, so the current
    // source row can pass null for them.
    auto group = [&](QCheckBox*& box, const char* name, const char* text, QRadioButton** id,
                     const char* idName, QRadioButton** tag, const char* tagName) {
        box = forms::Make<QCheckBox>(this, name, text);
        grid->addWidget(box, row, 0);
        if (id) {
            // Radio buttons under one parent exclude each other, so each pair gets a holder of its
            // own. With the dialog as common parent, a choice for wires would clear the one for
            // voltage sources.
            auto* holder = new QWidget(this);
            auto* pair = new QHBoxLayout(holder);
            pair->setContentsMargins(0, 0, 0, 0);
            *id = forms::Make<QRadioButton>(holder, idName, "Id numbers");
            *tag = forms::Make<QRadioButton>(holder, tagName, "Tags");
            (*tag)->setChecked(true);
            (*id)->setEnabled(false);
            (*tag)->setEnabled(false);
            pair->addWidget(*id);
            pair->addWidget(*tag);
            grid->addWidget(holder, row, 1);
            connect(box, &QCheckBox::clicked, this, [this, box, id, tag] {
                (*id)->setEnabled(box->isChecked());
                (*tag)->setEnabled(box->isChecked());
                if (OnChange)
                    OnChange();
            });
            for (QRadioButton* b : {*id, *tag})
                connect(b, &QRadioButton::clicked, this, [this] {
                    if (OnChange)
                        OnChange();
                });
        } else {
            connect(box, &QCheckBox::clicked, this, [this] {
                if (OnChange)
                    OnChange();
            });
        }
        ++row;
    };
    group(ShowWireIdTag, "ShowWireIdTag", "Wires...", &ShowWireId, "ShowWireId", &ShowWireTag,
          "ShowWireTag");
    group(ShowVoltIdTag, "ShowVoltIdTag", "Voltage sources...", &ShowVoltId, "ShowVoltId",
          &ShowVoltTag, "ShowVoltTag");
    group(ShowCurrIdTag, "ShowCurrIdTag", "Current sources id numbers...", nullptr, nullptr,
          nullptr, nullptr);
    group(ShowImpIdTag, "ShowImpIdTag", "Impedance elements...", &ShowImpId, "ShowImpId",
          &ShowImpTag, "ShowImpTag");
    auto* close = forms::Make<QPushButton>(this, "CloseBtn", "Close");
    grid->addWidget(close, row, 1, Qt::AlignRight);
    // Hiding keeps the choices, and Read goes on answering from them.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// The radio states are copied even when their check box is off, so wireIds can be true while wires
// is false. A false wireIds, voltIds or impIds stands for tags.
void TShowTagOptions::Read(LabelChoice& c) const {
    c.wires = ShowWireIdTag->isChecked();
    c.wireIds = ShowWireId->isChecked();
    c.volt = ShowVoltIdTag->isChecked();
    c.voltIds = ShowVoltId->isChecked();
    c.curr = ShowCurrIdTag->isChecked();
    c.imp = ShowImpIdTag->isChecked();
    c.impIds = ShowImpId->isChecked();
}

const std::array<const char*, TView3DColor::kColors>& TView3DColor::Names() {
    static const std::array<const char*, kColors> names{
        "Wire",   "IdWire",      "Generator",    "Impedance",  "Connection", "Basis1",
        "Basis2", "CoordSystem", "NearFieldPtn", "Background", "Warning",    "Groundplane"};
    return names;
}

// The order must match Names and the panel list, since one index serves them all. Writing through
// the addresses changes `c` itself, which is how GetColors fills the caller's object.
std::array<int*, TView3DColor::kColors> TView3DColor::Fields(StructureColors& c) {
    return {&c.Wire,   &c.IdWire,      &c.Generator, &c.Impedance,  &c.Connection, &c.Basis1,
            &c.Basis2, &c.CoordSystem, &c.NearField, &c.Background, &c.Warning,    &c.Groundplane};
}

TView3DColor::TView3DColor(QWidget* parent) : Form(parent) {
    setObjectName("View3DColor");
    SetCaption("Colors");
    static const char* panelNames[kColors] = {
        "wirepanel",       "idwirepanel",     "generatorpanel", "impedancepanel",
        "connectionpanel", "basis1panel",     "basis2panel",    "coordpanel",
        "nearpanel",       "backgroundpanel", "warnpanel",      "groundplanepanel"};
    static const char* labels[kColors] = {"Wire",       "Id. wire",      "Generator",
                                          "Impedance",  "Connection",    "Basis fcn.",
                                          "Basis fcn.", "Coord. system", "Near-field ptn.",
                                          "Background", "Wire under GP", "Groundplane"};
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < kColors; ++k) {
        panels[std::size_t(k)] = forms::Make<QPushButton>(this, panelNames[k]);
        panels[std::size_t(k)]->setFixedWidth(60);
        panels[std::size_t(k)]->setCursor(Qt::PointingHandCursor);
        // k / 6 picks the left or right half and k % 6 the row: k = 11 puts its label in row 5,
        // column 2 and its panel in column 3. Row 6 is left for the buttons.
        grid->addWidget(new QLabel(labels[k], this), k % 6, 2 * (k / 6));
        grid->addWidget(panels[std::size_t(k)], k % 6, 2 * (k / 6) + 1);
        connect(panels[std::size_t(k)], &QPushButton::clicked, this, [this, k] { PanelClick(k); });
    }
    QPushButton* ok = nullptr;
    auto* buttons = OkCancel(*this, ok);
    forms::SetButtonResult(ok, forms::mrOk);
    SetDefaultButton(ok);
    auto* def = forms::Make<QPushButton>(this, "DefaultBtn", "Set as default");
    // Index 0 lies before the row's stretch, so this button goes to the left and OK and Cancel
    // stay at the right.
    buttons->insertWidget(0, def);
    connect(def, &QPushButton::clicked, this, &TView3DColor::DefaultBtnClick);
    grid->addLayout(buttons, 6, 0, 1, 4);
}

void TView3DColor::Paint(int k) {
    const QColor c = RgbColor(shown[std::size_t(k)]);
    panels[std::size_t(k)]->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

void TView3DColor::SetColors(const StructureColors& colors) {
    StructureColors copy = colors;
    const auto fields = Fields(copy);
    for (int k = 0; k < kColors; ++k) {
        shown[std::size_t(k)] = *fields[std::size_t(k)];
        Paint(k);
    }
}

void TView3DColor::GetColors(StructureColors& colors) const {
    const auto fields = Fields(colors);
    for (int k = 0; k < kColors; ++k)
        *fields[std::size_t(k)] = shown[std::size_t(k)];
}

// When the colour box returns false, entry and panel stay as they were. Otherwise the entry is
// stored before Paint, because Paint reads it from `shown`.
void TView3DColor::PanelClick(int k) {
    QColor c = RgbColor(shown[std::size_t(k)]);
    if (!forms::ColourBox(c))
        return;
    // Red takes bits 0 to 7, green 8 to 15 and blue 16 to 23: red 16, green 32, blue 48 becomes 16
    // + 8192 + 3145728 = 3153936.
    shown[std::size_t(k)] = c.red() | (c.green() << 8) | (c.blue() << 16);
    Paint(k);
}

void TView3DColor::DefaultBtnClick() {
    if (forms::MessageBox("Save present colors as default?", "Confirm", forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    // The entries of Names are the storage keys, so renaming one would cut it off from a value
    // stored earlier.
    sys::Registry store(sys::kSolverKey);
    for (int k = 0; k < kColors; ++k)
        store.WriteInteger("View3DColor", Names()[std::size_t(k)], shown[std::size_t(k)]);
}

} // namespace quill
