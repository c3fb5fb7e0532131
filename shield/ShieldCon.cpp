/*
 * Asks how a cable shield is grounded and turns the answer into a resistance, an inductance and a
 * capacitance. FormShow fills the fields from these three values, the radio buttons choose which
 * panel shows through ShowKind, and OkBtnClick checks the input and stores the result. The chosen
 * kind itself is not stored, so on reopening it is worked out from the values.
 */
#include "shield/ShieldCon.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "shield/ShieldForms.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using shieldforms::NumberIn;
using shieldforms::Refuse;

TShieldCon* ShieldCon = nullptr;

namespace {

// The permeability of free space: a pigtail's inductance per metre.
constexpr double kMu0 = 1.2566370614359173e-6;

} // namespace

TShieldCon::TShieldCon(QWidget* parent) : Form(parent) {
    setObjectName("ShieldCon");
    SetCaption(Tr("Connection of cable shield", "Anslutning av kabelskärm"));
    SetHelpContext(53);
    auto* GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Grounding", "Jordning"));
    ideal = Make<QRadioButton>(this, "ideal", Tr("Ideal connection", "Ideal anslutning"));
    pigtail = Make<QRadioButton>(this, "pigtail", "\"Pigtail\"");
    impedans = Make<QRadioButton>(this, "impedans", Tr("Impedance", "Impedans"));
    // Adding the buttons to this layout makes GroupBox1 their parent. Qt lets only one radio
    // button of a parent be checked, which ShowKind relies on to clear the others.
    auto* kinds = new QVBoxLayout(GroupBox1);
    for (QRadioButton* r : {ideal, pigtail, impedans})
        kinds->addWidget(r);
    ideal->setChecked(true);

    Label4 = Make<QLabel>(this, "Label4", Tr("Impedance = 0", "Impedans = 0"));
    PanelPig1 = Make<QWidget>(this, "PanelPig1");
    lengtht = shieldforms::NumField(PanelPig1, "lengtht", "10m");
    auto* pig = new QFormLayout(PanelPig1);
    pig->addRow(Make<QLabel>(PanelPig1, "Label1", Tr("Length [m]", "Längd [m]")), lengtht);
    PanelRLC1 = Make<QWidget>(this, "PanelRLC1");
    r1t = shieldforms::NumField(PanelRLC1, "r1t");
    l1t = shieldforms::NumField(PanelRLC1, "l1t");
    c1t = shieldforms::NumField(PanelRLC1, "c1t");
    Button5 = Make<QPushButton>(PanelRLC1, "Button5", QString(QChar(0x221E)));
    Button5->setToolTip(Tr("Infinite resistance", "Oändlig resistans"));
    Button5->setStatusTip(Tr("Gives infinite resistance", "Ger oändlig resistans"));
    auto* rRow = new QHBoxLayout;
    rRow->addWidget(r1t, 1);
    rRow->addWidget(Button5);
    auto* rlc = new QFormLayout(PanelRLC1);
    rlc->addRow(Make<QLabel>(PanelRLC1, "Label5", "R [ohm]"), rRow);
    rlc->addRow(Make<QLabel>(PanelRLC1, "Label6", "L [H]"), l1t);
    rlc->addRow(Make<QLabel>(PanelRLC1, "Label7", "C [F]"), c1t);
    ImageIdeal = Make<QLabel>(
        this, "ImageIdeal",
        Tr("Shield connected directly to ground", "Skärmen ansluten direkt till jord"));
    ImagePig = Make<QLabel>(this, "ImagePig",
                            Tr("Shield connected through a wire to ground",
                               "Skärmen ansluten via en ledare till jord"));
    ImageImp = Make<QLabel>(this, "ImageImp",
                            Tr("Shield connected through R, L and C to ground",
                               "Skärmen ansluten via R, L och C till jord"));

    auto* body = new QVBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(Label4);
    body->addWidget(PanelPig1);
    body->addWidget(PanelRLC1);
    for (QLabel* image : {ImageIdeal, ImagePig, ImageImp})
        body->addWidget(image);
    body->addStretch();
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HelpBtn = b.Help;
    CancelBtn->setObjectName("CancelBtn");

    connect(ideal, &QRadioButton::clicked, this, &TShieldCon::idealClick);
    connect(pigtail, &QRadioButton::clicked, this, &TShieldCon::pigtailClick);
    connect(impedans, &QRadioButton::clicked, this, &TShieldCon::impedansClick);
    connect(Button5, &QPushButton::clicked, this, &TShieldCon::Button5Click);
    // Qt calls slots in the order they were connected, so OkBtnClick runs after any slot
    // AddDialogButtons connected to the button.
    connect(OkBtn, &QPushButton::clicked, this, &TShieldCon::OkBtnClick);
    ShowKind(ideal);
}

// Shows the parts of one kind and hides those of the others. setChecked does not emit clicked, so
// the click handlers can call this without being called again.
void TShieldCon::ShowKind(QRadioButton* kind) {
    kind->setChecked(true);
    Label4->setVisible(kind == ideal);
    PanelPig1->setVisible(kind == pigtail);
    PanelRLC1->setVisible(kind == impedans);
    ImageIdeal->setVisible(kind == ideal);
    ImagePig->setVisible(kind == pigtail);
    ImageImp->setVisible(kind == impedans);
    // The panels differ in height, so the dialog is sized again for what is now visible.
    adjustSize();
}

void TShieldCon::idealClick() {
    ShowKind(ideal);
}
void TShieldCon::pigtailClick() {
    ShowKind(pigtail);
}
void TShieldCon::impedansClick() {
    ShowKind(impedans);
}

void TShieldCon::FormShow() {
    auto text = [](double v) { return QString::fromStdString(base::FloatToStr(v)); };
    r1t->SetText(text(Resistance));
    l1t->SetText(text(Inductance));
    c1t->SetText(text(Capacitance));
    // A pigtail was stored as an inductance alone, so it comes back as an impedance with its L
    // filled in. Only three zeros show the ideal connection.
    ShowKind(Resistance != 0 || Inductance != 0 || Capacitance != 0 ? impedans : ideal);
    // The number −1, whatever its text, is an infinite resistance.
    if (Resistance == -1)
        r1t->setText(forms::Str(362));
    OkBtn->setFocus();
}

void TShieldCon::Button5Click() {
    // OkBtnClick recognises infinite resistance by this same text, so both have to use the same
    // message.
    r1t->setText(forms::Str(362));
}

// Stores the three values only after every check for the chosen kind has passed; a refused input
// leaves the earlier ones as they were.
void TShieldCon::OkBtnClick() {
    auto refuse = [this](int message, QWidget* focus = nullptr) {
        Refuse(message, focus);
        // Takes back the OK result, so the dialog stays open for a correction.
        SetModalResult(forms::mrNone);
    };
    if (ideal->isChecked()) {
        Resistance = Inductance = Capacitance = 0;
        return;
    }
    if (pigtail->isChecked()) {
        const std::optional<double> length = NumberIn(lengtht);
        if (!length)
            return refuse(200);
        if (*length < 0)
            return refuse(360, lengtht);
        Resistance = 0;
        // A length of 0.01 m gives about 1.257E-8 H. A length of 0 is accepted and gives three
        // zeros, the same as the ideal connection.
        Inductance = *length * kMu0;
        Capacitance = 0;
        return;
    }
    // Minus one stands for infinite and remains when the field holds the text for it; otherwise
    // the field must hold a number.
    std::optional<double> R = -1;
    if (r1t->text().trimmed() != forms::Str(362))
        R = NumberIn(r1t);
    const std::optional<double> L = NumberIn(l1t), C = NumberIn(c1t);
    if (!R || !L || !C)
        return refuse(200);
    if (*L < 0)
        return refuse(278);
    if (*C < 0)
        return refuse(279);
    // Every negative resistance is stored as the one value for infinite: −5 becomes −1, while 0
    // and 50 stay as typed. Negative L and C have been refused above.
    Resistance = *R < 0 ? -1 : *R;
    Inductance = *L;
    Capacitance = *C;
}
