/*
 * Runs a dialog of six number fields: the constructor builds them, FormShow loads their texts from
 * the settings, and OkBtnClick checks them, writes them back and publishes them in Values. Field,
 * setting name and value belong together by their index alone. Values is set by a successful OK
 * and not by FormShow, so until the first OK it holds zeros, whatever the fields show.
 */
#include "excitation/SetDefaultGenPara.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TSetDefaultGenPara* SetDefaultGenPara = nullptr;

namespace {

// k counts from 0 but the stored names from 1: k = 0 gives "DefaultGenP1" and k = 5 gives
// "DefaultGenP6".
std::string ValueName(size_t k) {
    return "DefaultGenP" + std::to_string(k + 1);
}

} // namespace

TSetDefaultGenPara::TSetDefaultGenPara(QWidget* parent) : Form(parent) {
    setObjectName("SetDefaultGenPara");
    SetCaption(forms::Tr("Generator parameters", "Generatorparametrar"));
    SetHelpContext(118);
    auto* rows = new QFormLayout;
    for (size_t k = 0; k < NumEdit.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        NumEdit[k] = forms::Make<TNumEdit>(this, ("NumEdit" + n).c_str());
        rows->addRow(forms::Make<QLabel>(this, ("Label" + n).c_str(),
                                         QString::fromStdString("Parameter " + n)),
                     NumEdit[k]);
    }
    QBoxLayout* column = forms::LayOutBeside(*this, rows);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HelpBtn = b.Help;
    column->addStretch();
    connect(OkBtn, &QPushButton::clicked, this, &TSetDefaultGenPara::OkBtnClick);
}

void TSetDefaultGenPara::FormShow() {
    sys::Registry registry;
    for (size_t k = 0; k < NumEdit.size(); ++k)
        NumEdit[k]->SetText(forms::Q(registry.ReadString("Circuit", ValueName(k), "0")));
    OkBtn->setFocus();
}

void TSetDefaultGenPara::OkBtnClick() {
    // Every field is read before the first write, so one without a number leaves both the settings
    // and Values as they were.
    std::array<double, 6> values{};
    for (size_t k = 0; k < NumEdit.size(); ++k) {
        const std::optional<double> v = NumEdit[k]->TypedNumber();
        if (!v) {
            forms::ErrorBox(forms::Str(200));
            NumEdit[k]->setFocus();
            // Without a modal result the dialog stays open for the correction.
            SetModalResult(forms::mrNone);
            return;
        }
        values[k] = *v;
    }
    sys::Registry registry;
    for (size_t k = 0; k < values.size(); ++k)
        registry.WriteString("Circuit", ValueName(k), base::FloatToStr(values[k]));
    // The values stay the opener's even when the settings file cannot be written.
    if (const std::string error = registry.Sync(); !error.empty())
        forms::WarningBox(
            forms::Q("The generator parameters could not be saved in the settings: " + error));
    Values = values;
}
