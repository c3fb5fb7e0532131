/*
 * Collects the number of time points and the total time of a computation and checks both before OK
 * closes the dialog. The two edit fields are the single source of the result: the proposal, the
 * size list and the user's typing all end up as text in them, and OkBtnClick reads that text back.
 * The radio buttons decide how large the number of points may be. Nothing is copied out on OK, so
 * the caller reads the controls themselves.
 */
#include "analysis/forms/SetSampl.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

namespace {
QString Msg(int n) {
    return QString::fromStdString(base::Msg(n));
}
} // namespace

TSetSampl::TSetSampl(QWidget* parent) : Form(parent) {
    setObjectName("SetSampl");
    SetCaption(Tr("Parameters for computation", "Tider för beräkning"));
    SetHelpContext(41);
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(Tr("Number of points:", "Antal punkter:"), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(Tr("Total time [s]:", "Total tid [s]:"), this);
    Label2->setObjectName("Label2");
    AntSamp = new TNumEdit(this);
    AntSamp->setObjectName("AntSamp");
    AntSamp->SetFormatEngineering(false);
    AntSamp->SetText("256");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // Doubles from 16 up to and including 16384, which gives eleven entries. They are shortcuts: a
    // typed count such as 1000 is accepted by OkBtnClick as well.
    for (int n = 16; n <= 16384; n *= 2)
        ComboBox1->addItem(QString::number(n));
    // Adding the first item to an empty combo box selects it, so the selection is cleared;
    // otherwise the list would show 16 beside a field that says 256.
    ComboBox1->setCurrentIndex(-1);
    SampInt = new TNumEdit(this);
    SampInt->setObjectName("SampInt");
    SampInt->SetFormatEngineering(true);
    SampInt->SetText("1u");
    Label1->setBuddy(AntSamp);
    Label2->setBuddy(SampInt);
    TimeDomain = new QRadioButton(
        Tr("Computation in time domain + FFT", "Beräkning i tidsdomän + FFT"), this);
    TimeDomain->setObjectName("TimeDomain");
    FreqDomain = new QRadioButton(
        Tr("Computation in frequency domain + IFFT", "Beräkning i frekvensdomän + IFFT"), this);
    FreqDomain->setObjectName("FreqDomain");
    // Radio buttons with the same parent exclude each other, so one of the two is on from here and
    // OkBtnClick needs to test TimeDomain alone.
    FreqDomain->setChecked(true);
    NoSuggestion =
        new QCheckBox(Tr("Use the same values next time", "Behåll värden till nästa gång"), this);
    NoSuggestion->setObjectName("NoSuggestion");
    const auto button = [this](const char* name, const QString& text) {
        return forms::Make<QPushButton>(this, name, text);
    };
    Button1 = button("Button1", Tr("Proposal", "Förslag"));
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    layout->addWidget(Label1, 0, 0);
    layout->addWidget(AntSamp, 0, 1);
    layout->addWidget(ComboBox1, 0, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(SampInt, 1, 1);
    layout->addWidget(Button1, 1, 2);
    layout->addWidget(TimeDomain, 2, 0, 1, 3);
    layout->addWidget(FreqDomain, 3, 0, 1, 3);
    layout->addWidget(NoSuggestion, 4, 0, 1, 3);
    layout->addWidget(OkBtn, 0, 3);
    layout->addWidget(CancelBtn, 1, 3);
    layout->addWidget(HelpBtn, 2, 3);

    connect(Button1, &QPushButton::clicked, this, &TSetSampl::Button1Click);
    connect(ComboBox1, &QComboBox::activated, this, &TSetSampl::ComboBox1Click);
    connect(OkBtn, &QPushButton::clicked, this, &TSetSampl::OkBtnClick);
}

// The time is written with four significant digits, so 0.00123456 becomes 0.001235, and that
// rounded text is what a later OK reads.
void TSetSampl::TakeProposal() {
    AntSamp->SetText(QString::number(ProposedPoints));
    SampInt->SetText(QString::number(ProposedTotalTime, 'g', 4));
    OkBtn->setFocus();
}

void TSetSampl::FormShow() {
    if (!NoSuggestion->isChecked())
        TakeProposal();
    OkBtn->setFocus();
}

void TSetSampl::Button1Click() {
    TakeProposal();
}

void TSetSampl::ComboBox1Click() {
    AntSamp->SetText(ComboBox1->currentText());
}

void TSetSampl::OkBtnClick() {
    // Each failure keeps the dialog open with its message.
    const auto fail = [this](const QString& text, QWidget* focus) {
        forms::ErrorBox(text);
        SetModalResult(forms::mrNone);
        if (focus)
            focus->setFocus();
    };
    // The conversion comes first because ErrorFlag is then read as its outcome; n is not used
    // before that test.
    const int n = AntSamp->GetIntValue();
    if (AntSamp->ErrorFlag)
        return fail(forms::FieldMessage(Msg(199), *AntSamp), nullptr);
    if (n < 2)
        return fail(Msg(239), AntSamp);
    // Turns the axis limit back into a number of points. With 513 places a frequency-domain run
    // may have 2 * 512 + 1 = 1025 points, since 1025 / 2 + 1 is 513 in integer division, while
    // 1026 would need 514. With a limit of 0 the result means nothing, and the next test skips it.
    const int most = TimeDomain->isChecked() ? MostAxisPoints : 2 * (MostAxisPoints - 1) + 1;
    if (MostAxisPoints > 0 && n > most)
        return fail(Tr("The number of points must not be above %1",
                       "Antalet punkter får inte vara större än %1")
                        .q()
                        .arg(most),
                    AntSamp);
    const double tmax = SampInt->GetFloatValue();
    if (SampInt->ErrorFlag)
        return fail(forms::FieldMessage(Msg(200), *SampInt), nullptr);
    if (tmax <= 0)
        return fail(Msg(749), SampInt);
}
