/*
 * Runs the entry plate calculator: the user describes a wire mesh or a homogeneous plate, a
 * picture follows the edits, and a button computes the inductance. The widgets hold the whole
 * state, and both the picture and the calculation read them anew when they run. The mesh radio
 * button decides which fields can be used and whether the plate size counts meshes or metres. Spin
 * boxes drive the text fields beside them, and a changed text in turn refreshes the size label and
 * the picture. The formulas are called from excitation/core; this code hands over the values and
 * shows the number or the fault.
 */
#include "excitation/DefEnterPlate.h"

#include "common/NumEdit.h"
#include "excitation/FieldText.h"
#include "excitation/core/PlateInductance.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

TDefEnterPlate* DefEnterPlate = nullptr;

using forms::Q;
using forms::Tr;

namespace {

// The plate and, for a mesh, the grid it lies on.
class PlatePicture : public QWidget {
public:
    // Keeps a reference to the form and reads its widgets at paint time, so the form must have
    // built them all before the first paint.
    explicit PlatePicture(TDefEnterPlate& form) : QWidget(&form), form_(form) {
        setObjectName("PBox");
        setMinimumSize(240, 240);
        setAutoFillBackground(true);
        setStyleSheet("background: white");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const std::optional<double> w = form_.breddt->TypedNumber();
        const std::optional<double> h = form_.hojdt->TypedNumber();
        const bool mesh = form_.NetCheck->isChecked();
        const int W = width(), H = height(), cx = W / 2, cy = H / 2;
        // A size that is missing counts as 0 here, which gives the coarsest grid. The sign is
        // dropped, so -3 is drawn like 3.
        const int g = TDefEnterPlate::GridCount(w ? std::fabs(*w) : 0, h ? std::fabs(*h) : 0);
        const int dx = W / g, dy = H / g;
        if (mesh) {
            p.setPen(Qt::black);
            for (int i = 0; i < g; ++i) {
                p.drawLine(dx / 2 + dx * i, 0, dx / 2 + dx * i, H);
                p.drawLine(0, dy / 2 + dy * i, W, dy / 2 + dy * i);
            }
        }
        // Without both sizes a mesh picture ends as a bare grid and a homogeneous one as an empty
        // area.
        if (!w || !h)
            return;
        const double aw = std::fabs(*w), ah = std::fabs(*h);
        if (mesh) {
            // The outline falls on grid lines: odd counts centre on a line, even ones between.
            const auto span = [](double n, int c, int d) {
                // The lines stand half a cell in from the edge. In a 240 pixel panel with 10
                // cells, d is 24 and the lines are at 12, 36, 60, 84, 108, 132, 156. Three meshes
                // give 120 - 36 = 84 to 156; two are shifted by 12 and give 84 to 132. Both
                // outlines thus meet the lines.
                const double shift = (long(n) % 2 == 1) ? 0 : d / 2.0;
                return std::pair{int(c - shift - n * d / 2), int(c - shift + n * d / 2)};
            };
            const auto [left, right] = span(aw, cx, dx);
            const auto [top, bottom] = span(ah, cy, dy);
            const QRect r(QPoint(left, top), QPoint(right, bottom));
            // The white fill wipes out the grid under the plate first, so that the red hatching
            // does not mix with the black lines.
            p.fillRect(r, Qt::white);
            p.fillRect(r, QBrush(Qt::red, Qt::DiagCrossPattern));
            p.setPen(Qt::red);
            p.drawRect(r);
            return;
        }
        // Guards the division below. A zero width passes and is drawn as an upright line, since
        // the ratio is then 0.
        if (ah <= 0)
            return;
        const double q = aw / ah;
        int left, right, top, bottom;
        // The longer side fills the panel but for a 20 pixel margin, and the other follows from
        // the ratio. A 2 by 1 plate in a 240 by 240 panel runs from 20 to 220 across and, with 200
        // / 2 / 2 = 50 on either side of the centre, from 70 to 170 down.
        if (q >= 1) {
            left = 20;
            right = W - 20;
            top = int(cy - (W - 40) / 2.0 / q);
            bottom = int(cy + (W - 40) / 2.0 / q);
        } else {
            top = 20;
            bottom = H - 20;
            left = int(cx - (H - 40) / 2.0 * q);
            right = int(cx + (H - 40) / 2.0 * q);
        }
        p.setPen(Qt::black);
        p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
        const int nx = form_.UpDownskruvx->value(), ny = form_.UpDownskruvy->value();
        // The spin boxes start at 2, so the divisor is at least 1. The 35 is a 15 pixel inset at
        // both ends plus the 5 pixel screw: with left 20, right 220 and two screws the step is
        // 165, and the circles start at 35 and 200.
        const double sx = double(right - left - 35) / (nx - 1),
                     sy = double(bottom - top - 35) / (ny - 1);
        for (int i = 0; i < nx; ++i) {
            const int x = int(left + 15 + i * sx);
            p.drawEllipse(x, top + 5, 5, 5);
            p.drawEllipse(x, bottom - 10, 5, 5);
        }
        for (int j = 0; j < ny; ++j) {
            const int y = int(top + 15 + j * sy);
            p.drawEllipse(left + 5, y, 5, 5);
            p.drawEllipse(right - 10, y, 5, 5);
        }
    }

private:
    TDefEnterPlate& form_;
};

} // namespace

// The grid stays larger than the plate up to 19 meshes a side: 9 gives 10 cells, 10 gives 20, and
// 20 or more gives 40. The result is never 0, which the painter relies on when it divides by it.
int TDefEnterPlate::GridCount(double w, double h) {
    if (w > 19 || h > 19)
        return 40;
    if (w > 9 || h > 9)
        return 20;
    return 10;
}

TDefEnterPlate::TDefEnterPlate(QWidget* parent) : Form(parent) {
    setObjectName("DefEnterPlate");
    SetCaption(Tr("Properties for intake plate", "Utformning av intagsplåt"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto numEdit = [this](const char* name, const char* text) {
        auto* e = forms::Make<TNumEdit>(this, name);
        e->SetText(text);
        // Connected after the first text is set, so that building a field does not call
        // ShowPlateSize while breddt, hojdt or PBox may still be null.
        connect(e, &QLineEdit::textChanged, this, [this] {
            ShowPlateSize();
            PBox->update();
        });
        return e;
    };
    const auto upDown = [this](const char* name, int lo, TNumEdit* field) {
        auto* s = forms::Make<QSpinBox>(this, name);
        s->setRange(lo, 100);
        s->setValue(lo);
        // The link runs one way, from spin box to field. It is made after the start value is set,
        // so the field needs a matching first text of its own.
        connect(s, &QSpinBox::valueChanged, field,
                [field](int v) { field->SetText(QString::number(v)); });
        return s;
    };
    PBox = new PlatePicture(*this);

    auto* shield = forms::Make<QGroupBox>(this, "GroupBox1",
                                          Tr("Properties for shield", "Egenskaper för skärm"));
    auto* shieldRows = new QFormLayout(shield);
    NetCheck = forms::Make<QRadioButton>(shield, "NetCheck", Tr("Mesh shield", "Nätskärm"));
    HomoCheck = forms::Make<QRadioButton>(shield, "HomoCheck", Tr("Homogeneous", "Homogen"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(NetCheck);
    modes->addButton(HomoCheck);
    NetCheck->setChecked(true);
    shieldRows->addRow(NetCheck, HomoCheck);
    Label1 = forms::Make<QLabel>(shield, "Label1", Tr("Mesh size, [m]", "Maskstorlek, [m]"));
    maskt = numEdit("maskt", "150m");
    shieldRows->addRow(Label1, maskt);
    Label4 = forms::Make<QLabel>(shield, "Label4", Tr("Diameter, [m]", "Diameter, [m]"));
    diamt = numEdit("diamt", "10m");
    shieldRows->addRow(Label4, diamt);

    GroupBox2 = forms::Make<QGroupBox>(
        this, "GroupBox2", Tr("Properties for intake plate", "Egenskaper för intagsplåt"));
    auto* plateRows = new QFormLayout(GroupBox2);
    // Takes the pointers by reference and fills in the form's members. The first text equals the
    // lowest spin value, because nothing copies that value over at the start. The field is
    // read-only so that typing cannot make it differ from the spin box, whose value is what the
    // calculation takes.
    const auto withUpDown = [&](QLabel*& label, const char* labelName, TNumEdit*& field,
                                const char* fieldName, QSpinBox*& spin, const char* spinName,
                                int lo) {
        label = forms::Make<QLabel>(GroupBox2, labelName);
        field = numEdit(fieldName, lo == 1 ? "1" : "2");
        field->setReadOnly(true);
        spin = upDown(spinName, lo, field);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(spin);
        plateRows->addRow(label, row);
    };
    withUpDown(Label2, "Label2", breddt, "breddt", UpDownBredd, "UpDownBredd", 1);
    withUpDown(Label3, "Label3", hojdt, "hojdt", UpDownHojd, "UpDownHojd", 1);
    withUpDown(Label6, "Label6", skruvxt, "skruvxt", UpDownskruvx, "UpDownskruvx", 2);
    withUpDown(Label7, "Label7", skruvyt, "skruvyt", UpDownskruvy, "UpDownskruvy", 2);
    Label6->setText(Tr("No. of screws, width", "Antal skruv, bredd"));
    Label7->setText(Tr("No. of screws, height", "Antal skruv, höjd"));

    SizePreLabel = forms::Make<QLabel>(this, "SizePreLabel",
                                       Tr("Size for intake plate:", "Storlek för intagsplåt:"));
    SizeLabel = forms::Make<QLabel>(this, "SizeLabel");
    ComputeBtn = forms::Make<QPushButton>(
        this, "ComputeBtn",
        Tr("Compute inductance for intake plate", "Beräkna induktans för intagsplåt"));
    Label5 = forms::Make<QLabel>(this, "Label5", Tr("Inductance [H]", "Induktans [H]"));
    IndValue = forms::Make<TNumEdit>(this, "IndValue");
    IndValue->SetText("0");
    IndValue->setReadOnly(true);

    auto* left = new QVBoxLayout;
    left->addWidget(shield);
    left->addWidget(GroupBox2);
    left->addWidget(ComputeBtn);
    auto* result = new QHBoxLayout;
    result->addWidget(Label5);
    result->addWidget(IndValue);
    left->addLayout(result);
    auto* right = new QVBoxLayout;
    right->addWidget(PBox);
    right->addWidget(SizePreLabel);
    right->addWidget(SizeLabel);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    OkBtn = forms::AddButton(*this, column, "OkBtn", Tr("Close", "Stäng"));
    SetCancelButton(OkBtn);
    column->addStretch();
    // The window can be shown modally or on its own. A modal one ends through its result, reported
    // as a cancel since there is nothing to accept; otherwise it is just closed.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (ShownModally())
            SetModalResult(forms::mrCancel);
        else
            close();
    });
    connect(NetCheck, &QRadioButton::clicked, this, &TDefEnterPlate::NetCheckClick);
    connect(HomoCheck, &QRadioButton::clicked, this, &TDefEnterPlate::NetCheckClick);
    connect(ComputeBtn, &QPushButton::clicked, this, &TDefEnterPlate::ComputeBtnClick);
    // The buttons are connected to clicked, which setChecked does not emit, so the starting mode
    // has to be applied by hand. It must come last, as it touches nearly all the widgets made
    // above.
    NetCheckClick();
}

// Switches the form between the two modes. It can safely be repeated, as clicking the button
// already chosen calls it again: a valid mesh count is kept.
void TDefEnterPlate::NetCheckClick() {
    const bool mesh = NetCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label4, maskt, diamt})
        w->setEnabled(mesh);
    if (mesh) {
        Label2->setText(Tr("Width, [mesh size]", "Bredd, [maskstorlek]"));
        Label3->setText(Tr("Height, [mesh size]", "Höjd, [maskstorlek]"));
        // Whole meshes only: a typed size in metres becomes one mesh.
        for (auto [field, spin] : {std::pair{breddt, UpDownBredd}, std::pair{hojdt, UpDownHojd}}) {
            const std::optional<int> n = base::ParseInt(forms::S(field->text()).c_str());
            // The count must lie in the spin box's range of 1 to 100: 12 stays 12, while 0 or 250
            // becomes 1.
            spin->setValue(n && *n >= 1 && *n <= 100 ? *n : 1);
            // Needed even though the spin box drives the field: setting the value it already has
            // emits no signal. With 250 typed and the spin box at 1, the field would otherwise
            // keep 250.
            field->SetText(QString::number(spin->value()));
        }
    } else {
        Label2->setText(Tr("Width, [m]", "Bredd, [m]"));
        Label3->setText(Tr("Height, [m]", "Höjd, [m]"));
    }
    // Metres are typed freely, so for a homogeneous plate the two size fields open up and their
    // spin boxes, which hold whole numbers, are hidden.
    breddt->setReadOnly(mesh);
    hojdt->setReadOnly(mesh);
    UpDownBredd->setVisible(mesh);
    UpDownHojd->setVisible(mesh);
    for (QWidget* w : std::initializer_list<QWidget*>{skruvxt, skruvyt, UpDownskruvx, UpDownskruvy,
                                                      Label6, Label7})
        w->setVisible(!mesh);
    SizePreLabel->setVisible(mesh);
    SizeLabel->setVisible(mesh);
    ShowPlateSize();
    PBox->update();
}

void TDefEnterPlate::ShowPlateSize() {
    if (!NetCheck->isChecked())
        return;
    const std::optional<double> a = maskt->TypedNumber();
    const std::optional<double> w = breddt->TypedNumber(), h = hojdt->TypedNumber();
    if (!a || !w || !h) {
        SizeLabel->clear();
        SizePreLabel->clear();
        return;
    }
    // Meshes times mesh size gives the two sides in metres: 3 by 2 meshes of 0.15 show as 0.45 x
    // 0.3.
    SizeLabel->setText(excitation::General(std::fabs(*w) * *a, 4) + " x " +
                       excitation::General(std::fabs(*h) * *a, 4) + " [m^2]");
}

void TDefEnterPlate::ComputeBtnClick() {
    std::variant<double, excitation::PlateFault> r;
    // Typed values are passed on as optionals, so an unreadable field reaches the calculation as
    // missing and is dealt with there. A homogeneous plate takes its size from the fields, a mesh
    // from the spin boxes.
    if (HomoCheck->isChecked())
        r = excitation::HomogeneousPlateInductance(breddt->TypedNumber(), hojdt->TypedNumber(),
                                                   UpDownskruvx->value(), UpDownskruvy->value());
    else
        r = excitation::MeshPlateInductance(maskt->TypedNumber(), diamt->TypedNumber(),
                                            UpDownBredd->value(), UpDownHojd->value());
    if (const auto* fault = std::get_if<excitation::PlateFault>(&r)) {
        forms::ErrorBox(forms::Str(fault->message));
        TNumEdit* fields[] = {breddt, hojdt, maskt, diamt};
        // The fault's focus is used as an index, so this array must keep the order of that
        // enumeration. The result field still shows the previous value after a fault.
        fields[int(fault->focus)]->setFocus();
        return;
    }
    const double L = std::get<double>(r);
    // An infinite or undefined result is shown as a question mark instead of a number.
    IndValue->SetText(std::isfinite(L) ? excitation::General(L, 4) : QString("?"));
    IndValue->selectAll();
    IndValue->setFocus();
}
