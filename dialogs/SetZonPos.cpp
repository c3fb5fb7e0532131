/*
 * Edits the size, local origin and position of a zone, or the position of a function unit, in one
 * dialog that is created on first use and then reused. EditObjectPosition reads the object's
 * values and hands them to Prepare, which fills the fields; FormShow then brings the radio buttons
 * and enabled states in line with them. Button1Click checks the typed numbers and stores them in
 * fields_, from where Values returns them to be applied. Prepare must come before each showing,
 * since the fields otherwise still hold the previous object's values.
 */
#include "dialogs/SetZonPos.h"

#include "common/NumEdit.h"
#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Make;
using forms::Tr;

TSetZonPos* SetZonPos = nullptr;

namespace {

// The limits are wide and allow negative values, as positions and offsets need; the real checks
// wait for CheckObjectPosition on OK.
TNumEdit* NumberField(QWidget* parent, const char* name) {
    auto* f = Make<TNumEdit>(parent, name);
    f->SetFormatEngineering(false);
    f->SetFloatMin(-1e38);
    f->SetFloatMax(1e38);
    return f;
}

// Writes with the user's decimal separator: 2.5 appears as 2,5 where that is a comma. A changed
// text emits textChanged, so showing a size can also run widthtChange.
void Show(TNumEdit* f, double value) {
    f->setText(forms::Q(base::FloatToStr(value, UserDecimalSeparator())));
}

} // namespace

TSetZonPos::TSetZonPos(QWidget* parent) : Form(parent) {
    setObjectName("SetZonPos");
    SetCaption(Tr("Position and size for zone", "Position och storlek för zon"));
    SetHelpContext(35);
    auto* body = new QVBoxLayout;

    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Size", "Storlek"));
    auto* sizes = new QFormLayout(GroupBox1);
    // widtht is the x size under the caption Length, and lengtht the y size under Width. Go by the
    // captions and by Size.x and Size.y for the axis, not by the field names.
    widtht = NumberField(GroupBox1, "widtht");
    lengtht = NumberField(GroupBox1, "lengtht");
    heightt = NumberField(GroupBox1, "heightt");
    sizes->addRow(Make<QLabel>(GroupBox1, "Label1", Tr("Length (x) [m] :", "Längd (x) [m] :")),
                  widtht);
    sizes->addRow(Make<QLabel>(GroupBox1, "Label2", Tr("Width (y) [m]:", "Bredd (y) [m]:")),
                  lengtht);
    sizes->addRow(Make<QLabel>(GroupBox1, "Label3", Tr("Height (z) [m]:", "Höjd (z) [m]:")),
                  heightt);
    body->addWidget(GroupBox1);

    GroupBox4 = Make<QGroupBox>(this, "GroupBox4",
                                Tr("Position relative origin in parent zone",
                                   "Position i förhållande till origo i ägarzon"));
    auto* position = new QFormLayout(GroupBox4);
    CheckBox1 = Make<QCheckBox>(GroupBox4, "CheckBox1", Tr("Lock position", "Lås positionen"));
    position->addRow(CheckBox1);
    xpost = NumberField(GroupBox4, "xpost");
    ypost = NumberField(GroupBox4, "ypost");
    zpost = NumberField(GroupBox4, "zpost");
    const char* axes[] = {"x [m]:", "y [m]:", "z [m]:"};
    const char* posLabels[] = {"Label4", "Label5", "Label6"};
    TNumEdit* posts[] = {xpost, ypost, zpost};
    for (int a = 0; a < 3; ++a) {
        PositionLabels[size_t(a)] = Make<QLabel>(GroupBox4, posLabels[a], axes[a]);
        position->addRow(PositionLabels[size_t(a)], posts[a]);
    }
    body->addWidget(GroupBox4);

    GroupBox2 = Make<QGroupBox>(this, "GroupBox2",
                                Tr("Origin for local coordinate system in zone",
                                   "Origo för lokalt kordinatsystem inuti zon"));
    auto* origin = new QVBoxLayout(GroupBox2);
    RadioButton1 = Make<QRadioButton>(GroupBox2, "RadioButton1",
                                      Tr("Lower left corner", "Nedre vänstra hörnet"));
    RadioButton2 =
        Make<QRadioButton>(GroupBox2, "RadioButton2", Tr("Centre of zone", "Centrum av zonen"));
    RadioButton3 = Make<QRadioButton>(GroupBox2, "RadioButton3", Tr("Special", "Special"));
    origin->addWidget(RadioButton1);
    origin->addWidget(RadioButton2);
    origin->addWidget(RadioButton3);
    GroupBox3 = Make<QGroupBox>(GroupBox2, "GroupBox3",
                                Tr("Distance from centre in zone", "Avstånd från centrum i zonen"));
    auto* offsets = new QFormLayout(GroupBox3);
    xofft = NumberField(GroupBox3, "xofft");
    yofft = NumberField(GroupBox3, "yofft");
    zofft = NumberField(GroupBox3, "zofft");
    const char* offLabels[] = {"Label7", "Label8", "Label9"};
    TNumEdit* offs[] = {xofft, yofft, zofft};
    for (int a = 0; a < 3; ++a) {
        OriginLabels[size_t(a)] = Make<QLabel>(GroupBox3, offLabels[a], axes[a]);
        offsets->addRow(OriginLabels[size_t(a)], offs[a]);
        offs[a]->setText("0");
    }
    origin->addWidget(GroupBox3);
    body->addWidget(GroupBox2);

    QBoxLayout* row = forms::LayOutAbove(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, row, forms::AllButtons, "Button1");
    Button1 = b.Ok;
    Button2 = b.Cancel;
    Button3 = b.Help;
    Button2->setObjectName("Button2");
    Button3->setObjectName("Button3");

    // clicked comes from the user and not from setChecked, so FormShow has to call these handlers
    // itself after setting the buttons.
    connect(RadioButton1, &QRadioButton::clicked, this, &TSetZonPos::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TSetZonPos::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TSetZonPos::RadioButton3Click);
    for (TNumEdit* f : {widtht, lengtht, heightt})
        connect(f, &QLineEdit::textChanged, this, &TSetZonPos::widthtChange);
    connect(CheckBox1, &QCheckBox::clicked, this, &TSetZonPos::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TSetZonPos::Button1Click);
}

void TSetZonPos::Prepare(const PositionFields& f) {
    fields_ = f;
    SetCaption(base::LoadStr(f.CaptionMessage) + f.Name);
    GroupBox1->setVisible(f.Zone);
    GroupBox2->setVisible(f.Zone);
    GroupBox4->setVisible(f.ShowPosition);
    if (f.ShowPosition)
        GroupBox4->setTitle(forms::Q(base::LoadStr(622) + f.OwnerName));
    CheckBox1->setChecked(f.Locked);
    Show(xpost, f.Position.x), Show(ypost, f.Position.y), Show(zpost, f.Position.z);
    if (f.Zone) {
        // Sizes go in before the origin: if the corner button is still checked from an earlier
        // showing, a changed size runs RadioButton1Click, which overwrites the offsets and sets
        // OriginMode to 0. The two lines below put the loaded values back.
        Show(widtht, f.Size.x), Show(lengtht, f.Size.y), Show(heightt, f.Size.z);
        Show(xofft, f.Origin.x), Show(yofft, f.Origin.y), Show(zofft, f.Origin.z);
        OriginMode = f.OriginMode;
    }
    OwnerSize = f.OwnerSize;
    OwnerOrigin = f.OwnerOrigin;
    // Fitted to the groups shown: a unit's dialog is the position group only.
    layout()->invalidate();
    layout()->activate();
    resize(sizeHint());
}

// OriginMode 1 is the centre, 2 is special, and any other value the lower left corner. The handler
// called next settles the offsets: the corner recomputes them from the sizes, the centre sets
// zeros, and special keeps what Prepare loaded.
void TSetZonPos::FormShow() {
    QRadioButton* chosen = OriginMode == 1   ? RadioButton2
                           : OriginMode == 2 ? RadioButton3
                                             : RadioButton1;
    chosen->setChecked(true);
    if (chosen == RadioButton1)
        RadioButton1Click();
    else if (chosen == RadioButton2)
        RadioButton2Click();
    else
        RadioButton3Click();
    CheckBox1Click();
    // Over the editor that opened it, also when shown again.
    raise();
    Button1->setFocus();
}

// Offsets are distances from the centre, so the corner lies at minus half of each size: 4 by 3 by
// 2.5 m gives -2, -1.5 and -1.25.
void TSetZonPos::RadioButton1Click() {
    // The corner follows the sizes; a size that is no number leaves its axis alone.
    TNumEdit* sizes[] = {widtht, lengtht, heightt};
    TNumEdit* offs[] = {xofft, yofft, zofft};
    for (int a = 0; a < 3; ++a) {
        if (const std::optional<double> s = sizes[a]->TypedNumber())
            Show(offs[a], -*s / 2);
        offs[a]->setEnabled(false);
        OriginLabels[size_t(a)]->setEnabled(false);
    }
    OriginMode = 0;
}

void TSetZonPos::RadioButton2Click() {
    TNumEdit* offs[] = {xofft, yofft, zofft};
    for (int a = 0; a < 3; ++a) {
        offs[a]->setText("0");
        offs[a]->setEnabled(false);
        OriginLabels[size_t(a)]->setEnabled(false);
    }
    OriginMode = 1;
}

// Opens the fields without changing them, so typing starts from the offsets of the earlier choice.
void TSetZonPos::RadioButton3Click() {
    TNumEdit* offs[] = {xofft, yofft, zofft};
    for (int a = 0; a < 3; ++a) {
        offs[a]->setEnabled(true);
        OriginLabels[size_t(a)]->setEnabled(true);
    }
    OriginMode = 2;
}

// With the corner chosen, the origin tracks each edit of a size: changing the length from 4 to 6
// moves x from -2 to -3. The other two choices do not depend on the sizes.
void TSetZonPos::widthtChange() {
    if (RadioButton1->isChecked())
        RadioButton1Click();
}

// The position fields can be edited while the lock is on. Switching it off greys them but keeps
// their text, which Button1Click still reads.
void TSetZonPos::CheckBox1Click() {
    const bool on = CheckBox1->isChecked();
    TNumEdit* posts[] = {xpost, ypost, zpost};
    for (int a = 0; a < 3; ++a) {
        posts[a]->setEnabled(on);
        PositionLabels[size_t(a)]->setEnabled(on);
    }
}

void TSetZonPos::Button1Click() {
    PositionEntry e;
    // isVisibleTo tells whether Prepare hid the group, whatever the state of the dialog itself.
    // Prepare shows or hides GroupBox1 and GroupBox2 together, so one test serves for both.
    e.ShowSize = e.ShowOrigin = GroupBox1->isVisibleTo(this);
    e.ShowPosition = GroupBox4->isVisibleTo(this);
    e.Special = RadioButton3->isChecked();
    e.Locked = CheckBox1->isChecked();
    e.OwnerSize = OwnerSize;
    e.OwnerOrigin = OwnerOrigin;
    // Rows are size, position and origin, columns x, y and z. triples must follow the same row
    // order, and the Group and Axis of the check index this table: Group 1, Axis 2 is zpost.
    TNumEdit* fields[3][3] = {
        {widtht, lengtht, heightt}, {xpost, ypost, zpost}, {xofft, yofft, zofft}};
    PositionEntry::Triple* triples[] = {&e.Size, &e.Position, &e.Origin};
    for (int g = 0; g < 3; ++g)
        for (int a = 0; a < 3; ++a)
            (*triples[g])[size_t(a)] = fields[g][a]->TypedNumber();
    const PositionCheck check = CheckObjectPosition(e);
    if (check.Message) {
        // A negative Group names no field; the box then shows the bare message and the focus is
        // not moved to a field.
        TNumEdit* field = check.Group >= 0 ? fields[check.Group][check.Axis] : nullptr;
        const QString text = forms::Q(base::LoadStr(check.Message));
        forms::ErrorBox(field && check.Message == 200 ? forms::FieldMessage(text, *field) : text);
        SetModalResult(forms::mrNone);
        if (field)
            field->setFocus();
        return;
    }
    // Hidden groups give back what they were handed.
    auto take = [](const PositionEntry::Triple& t, bool shown, RealPoint& into) {
        if (shown)
            into = {t[0].value_or(into.x), t[1].value_or(into.y), t[2].value_or(into.z)};
    };
    // Reached after the check has passed, so a refused OK leaves fields_ untouched. An axis
    // without a number keeps its old value: (5, none, 1) over (4, 2, 0) gives (5, 2, 1).
    take(e.Size, e.ShowSize, fields_.Size);
    take(e.Position, e.ShowPosition, fields_.Position);
    take(e.Origin, e.ShowOrigin, fields_.Origin);
    fields_.Locked = e.Locked;
    fields_.OriginMode = OriginMode;
}

PositionFields TSetZonPos::Values() const {
    return fields_;
}

bool EditObjectPosition(Project& project, int zone, int unit) {
    if (!SetZonPos)
        SetZonPos = forms::Create<TSetZonPos>();
    SetZonPos->Prepare(ReadObjectPosition(project, zone, unit));
    if (SetZonPos->ShowModal() != forms::mrOk)
        return false;
    // Values are applied after OK and not while typing, so Cancel has nothing to restore.
    ApplyObjectPosition(project, zone, unit, SetZonPos->Values());
    return true;
}
