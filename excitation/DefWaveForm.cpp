/*
 * Lets the user choose a waveform by radio button and enter up to six parameters for it. The
 * waveform code ties everything together: it is the index into Buttons and the key for WaveformOf,
 * whose entry supplies the labels, the fields in use and the rules to check. FormShow fills the
 * form from WaveType and Params, and OK writes both back after validation. ShowWaveform decides
 * which fields are visible, and validation reads just those, so it must run whenever the choice
 * changes.
 */
#include "excitation/DefWaveForm.h"

#include "common/MultiLineButton.h"
#include "common/NumEdit.h"
#include "excitation/core/WaveformChecks.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDefWaveForm* DefWaveForm = nullptr;

namespace {

using forms::Q;
using forms::Tr;

// The formula pictures and the codes that show them.
struct Picture {
    // Becomes the object name of the label that shows the formula.
    const char* name;
    const char* formula;
};
// PictureOf returns positions in this array, so the order here and the numbers there must change
// together.
constexpr Picture kPictures[] = {
    {"trapetsbild", "A: rise ta, flat tb, fall tc"}, {"dexpbild", "A(e^(-αt) - e^(-βt))"},
    {"qexpbild", "A / (e^(-αt) + e^(βt))"},          {"dsinbild", "A·e^(-πft/Q)·sin(2πft)"},
    {"dcosbild", "A·e^(-πft/Q)·cos(2πft)"},          {"sinbild", "A·cos(2πf(t-τ))"},
};

// Codes 0 to 4 match their array positions, but code 9 maps to position 5. The -1 for other codes
// means that no formula is shown.
int PictureOf(int code) {
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 9:
        return 5;
    default:
        return -1;
    }
}

} // namespace

TDefWaveForm::TDefWaveForm(QWidget* parent) : Form(parent) {
    setObjectName("DefWaveForm");
    SetCaption(Tr("Waveform", "Kurvform"));
    SetHelpContext(48);

    auto* group = forms::Make<QGroupBox>(this, "RadioGroup1");
    auto* radios = new QVBoxLayout(group);
    auto* exclusive = new QButtonGroup(this);
    for (int code = 0; code < int(Buttons.size()); ++code) {
        // The result is used unchecked, so WaveformOf needs an entry for each code below the size
        // of Buttons.
        const kinds::WaveformForm* w = excitation::WaveformOf(code);
        auto* b = forms::Make<QRadioButton>(group, w->button.data(), Tr(w->caption));
        exclusive->addButton(b, code);
        radios->addWidget(b);
        Buttons[size_t(code)] = b;
        // A waveform that is not offered still gets its button, which keeps index and code equal
        // and lets FormShow select it for a stored WaveType.
        if (!w->offered) {
            b->hide();
            b->setEnabled(false);
        }
        // Qt does not emit clicked for setChecked, so code that checks a button has to call
        // ShowWaveform itself.
        connect(b, &QRadioButton::clicked, this, [this, code] { ShowWaveform(code); });
    }
    ssin = Buttons[14];
    Buttons[0]->setChecked(true);

    auto* rows = new QFormLayout;
    for (size_t k = 0; k < 6; ++k) {
        // Parameters are numbered from one in the names, so k = 0 makes Labelp1 and p1value.
        const std::string n = std::to_string(k + 1);
        Labelp[k] = forms::Make<QLabel>(this, ("Labelp" + n).c_str());
        pvalue[k] = forms::Make<TNumEdit>(this, ("p" + n + "value").c_str());
        pvalue[k]->SetText("0");
        rows->addRow(Labelp[k], pvalue[k]);
    }
    PictureBackground = forms::Make<QWidget>(this, "PictureBackground");
    PictureBackground->setAutoFillBackground(true);
    PictureBackground->setStyleSheet("background: white");
    auto* pictureLayout = new QVBoxLayout(PictureBackground);
    for (size_t k = 0; k < std::size(kPictures); ++k) {
        pictures_[k] = forms::Make<QLabel>(PictureBackground, kPictures[k].name,
                                           QString::fromUtf8(kPictures[k].formula));
        pictures_[k]->hide();
        pictureLayout->addWidget(pictures_[k]);
    }
    PictureBackground->hide();
    ConvBtn = forms::Named(
        new TMultiLineButton(
            Tr("Conversions DEXP,QEXP and DSIN", "Omvandlingar DEXP,QEXP och DSIN"), this),
        "ConvBtn");

    auto* body = new QGridLayout;
    body->addWidget(group, 0, 0, 2, 1);
    body->addLayout(rows, 0, 1);
    body->addWidget(PictureBackground, 1, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;
    column->addWidget(ConvBtn);
    column->addStretch();
    connect(OkBtn, &QPushButton::clicked, this, &TDefWaveForm::OkBtnClick);
    connect(ConvBtn, &QPushButton::clicked, this, &TDefWaveForm::ConvBtnClick);
    ShowWaveform(0);
}

// An unknown code leaves the form as it was. The visibility set here also tells ValidateParameters
// which fields to read.
void TDefWaveForm::ShowWaveform(int code) {
    const kinds::WaveformForm* w = excitation::WaveformOf(code);
    if (!w || code >= int(Buttons.size()))
        return;
    for (size_t k = 0; k < 6; ++k) {
        // UsesParameter counts from one, the arrays from zero.
        const bool used = excitation::UsesParameter(*w, int(k + 1));
        Labelp[k]->setText(Tr(w->labels[k]));
        Labelp[k]->setVisible(used);
        pvalue[k]->setVisible(used);
    }
    const int picture = PictureOf(code);
    for (size_t k = 0; k < pictures_.size(); ++k)
        pictures_[k]->setVisible(int(k) == picture);
    PictureBackground->setVisible(picture >= 0);
}

// The button group is exclusive, so at most one button is checked; -1 means none is.
int TDefWaveForm::CheckedCode() const {
    for (size_t code = 0; code < Buttons.size(); ++code)
        if (Buttons[code]->isChecked())
            return int(code);
    return -1;
}

void TDefWaveForm::FormShow() {
    // The values are read back from this text on OK, so 15 digits are asked for to lose little on
    // the way. Hidden fields are filled too.
    for (size_t k = 0; k < 6; ++k)
        pvalue[k]->SetText(Q(base::FormatG(Params[k], 15)));
    // A WaveType outside the button range keeps the choice already on the form.
    if (WaveType >= 0 && WaveType < int(Buttons.size())) {
        Buttons[size_t(WaveType)]->setChecked(true);
        ShowWaveform(WaveType);
    }
    OkBtn->setFocus();
}

bool TDefWaveForm::ValidateParameters() {
    // Starting from zero keeps values of a previously chosen waveform out of the parameters whose
    // fields are hidden.
    Params.fill(0);
    for (size_t k = 0; k < 6; ++k) {
        // Unlike isVisible, isVisibleTo(this) does not depend on the form itself being on screen,
        // only on what ShowWaveform has hidden.
        if (!pvalue[k]->isVisibleTo(this))
            continue;
        const std::optional<double> v = pvalue[k]->TypedNumber();
        if (!v) {
            forms::ErrorBox(forms::Str(200));
            pvalue[k]->setFocus();
            return false;
        }
        Params[k] = *v;
    }
    const int code = CheckedCode();
    const kinds::WaveformForm* w = excitation::WaveformOf(code);
    if (!w)
        return true;
    if (const auto fault = excitation::CheckWaveform(*w, Params)) {
        forms::ErrorBox(forms::Str(fault->message));
        // The fault names its parameter from one, so focus 1 goes to pvalue[0].
        pvalue[size_t(fault->focus - 1)]->setFocus();
        return false;
    }
    return true;
}

void TDefWaveForm::OkBtnClick() {
    if (!ValidateParameters()) {
        SetModalResult(forms::mrNone);
        return;
    }
    const int code = CheckedCode();
    // With no button checked the earlier WaveType stays.
    if (code >= 0)
        WaveType = code;
    // Uses the WaveType just stored, so the unused parameters are those of the new choice.
    if (const kinds::WaveformForm* w = excitation::WaveformOf(WaveType))
        excitation::ClearUnused(*w, Params);
}

void TDefWaveForm::ConvBtnClick() {
    // The hook is optional, so it is tested before the call; the focus returns to OK either way.
    if (ShowConversions)
        ShowConversions();
    OkBtn->setFocus();
}
