/*
 * Builds the frequency dialog in code and checks the user's input before it may close. The radio
 * buttons choose between two input paths: linear and logarithmic sweeps use the three number
 * fields, a list uses the memo and its own buttons. A caller sets the Suggested values and
 * MostFrequencies before showing the form; FormShow copies the proposal into the fields, and
 * OkBtnClick validates the selected path. After OK a sweep is read from the fields themselves, a
 * list from FrequencyList, which OkBtnClick fills.
 */
#include "analysis/forms/DefSpiceFreq.h"

#include "analysis/FrequencyList.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using forms::Tr;

namespace {
QString Msg(int n) {
    return QString::fromStdString(base::LoadStr(n));
}
} // namespace

TDefSpiceFreq::TDefSpiceFreq(QWidget* parent) : Form(parent) {
    setObjectName("DefSpiceFreq");
    SetCaption(Tr("Frequencies for computation", "Frekvenser för beräkning"));
    SetHelpContext(91);
    const auto numEdit = [this](const char* name, const char* text) {
        auto* e = new TNumEdit(this);
        e->setObjectName(name);
        e->SetText(text);
        return e;
    };
    fstart = numEdit("fstart", "0");
    fstop = numEdit("fstop", "0");
    fantal = numEdit("fantal", "1");
    // A count is a whole number: OkBtnClick reads this field with GetIntValue, the other two with
    // GetFloatValue.
    fantal->SetFormatEngineering(false);
    const auto label = [this](const char* name, const QString& text) {
        return forms::Make<QLabel>(this, name, text);
    };
    Label1 = label("Label1", Tr("Start frequency [Hz]", "Startfrekvens [Hz]"));
    Label2 = label("Label2", Tr("Stop frequency [Hz]", "Stoppfrekvens [Hz]"));
    Label3 = label("Label3", Tr("Number of frequencies", "Antal frekvenser"));
    Label1->setBuddy(fstart);
    Label2->setBuddy(fstop);
    Label3->setBuddy(fantal);
    const auto radio = [this](const char* name, const QString& text) {
        return forms::Make<QRadioButton>(this, name, text);
    };
    lin = radio("lin", Tr("Linear frequency stepping", "Linjär frekvensstegning"));
    log = radio("log", Tr("Logarithmic frequency stepping", "Logaritmisk frekvensstegning"));
    list = radio("list", Tr("Frequencies from list", "Frekvenser från lista"));
    // The group is exclusive and lin starts checked, so one of the three is selected at OK. That
    // lets the code test list, then log, and take linear as the remaining case.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {lin, log, list})
        group->addButton(r);
    lin->setChecked(true);
    freklista = new QPlainTextEdit(this);
    freklista->setObjectName("freklista");
    // Tab types a tab character into the list instead of moving the focus to the next control.
    freklista->setTabChangesFocus(false);
    freklista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoSuggestion = forms::Make<QCheckBox>(
        this, "NoSuggestion", Tr("Use the same values next time", "Behåll värden till nästa gång"));
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HlpBtn = buttons.Help;
    HlpBtn->setObjectName("HlpBtn");
    ClearBtn = forms::Make<QPushButton>(this, "ClearBtn", Tr("Delete list", "Radera lista"));
    RensaBtn = forms::Make<QPushButton>(this, "RensaBtn", Tr("Clean up list", "Rensa lista"));
    SuggestBtn = forms::Make<QPushButton>(this, "SuggestBtn", Tr("Proposal", "Förslag"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(fstart, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(fstop, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(fantal, 2, 1);
    layout->addWidget(lin, 3, 0, 1, 2);
    layout->addWidget(log, 4, 0, 1, 2);
    layout->addWidget(list, 5, 0, 1, 2);
    layout->addWidget(NoSuggestion, 6, 0, 1, 2);
    layout->addWidget(freklista, 7, 0, 1, 2);
    layout->addWidget(ClearBtn, 8, 0);
    layout->addWidget(RensaBtn, 8, 1);
    layout->addWidget(OkBtn, 0, 2);
    layout->addWidget(CancelBtn, 1, 2);
    layout->addWidget(HlpBtn, 2, 2);
    layout->addWidget(SuggestBtn, 3, 2);
    // The dialog follows its size hint, so it grows and shrinks as listClick and linClick show and
    // hide the memo and its buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked comes from the user, not from setChecked. Code that changes the selection itself
    // must call linClick or listClick too, as the constructor does at its end.
    connect(lin, &QRadioButton::clicked, this, &TDefSpiceFreq::linClick);
    connect(log, &QRadioButton::clicked, this, &TDefSpiceFreq::linClick);
    connect(list, &QRadioButton::clicked, this, &TDefSpiceFreq::listClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TDefSpiceFreq::ClearBtnClick);
    connect(RensaBtn, &QPushButton::clicked, this, &TDefSpiceFreq::RensaBtnClick);
    connect(SuggestBtn, &QPushButton::clicked, this, &TDefSpiceFreq::SuggestBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TDefSpiceFreq::OkBtnClick);
    linClick();
}

// Overwrites the three sweep fields and leaves the stepping choice and the list as they are. The
// values are not checked here: with SuggestedCount still at its default 0, OK would refuse the
// count with message 734.
void TDefSpiceFreq::TakeProposal() {
    fstart->SetText(QString::fromStdString(base::FormatG(SuggestedStart, 4)));
    fstop->SetText(QString::fromStdString(base::FormatG(SuggestedStop, 4)));
    fantal->SetText(QString::number(SuggestedCount));
    OkBtn->setFocus();
}

void TDefSpiceFreq::FormShow() {
    if (!NoSuggestion->isChecked())
        TakeProposal();
    OkBtn->setFocus();
}

// Works whether or not NoSuggestion is ticked; the tick only stops the automatic proposal in
// FormShow.
void TDefSpiceFreq::SuggestBtnClick() {
    TakeProposal();
}

// Serves both lin and log, since the two sweeps use the same fields and differ only when the
// result is read.
void TDefSpiceFreq::linClick() {
    freklista->setVisible(false);
    ClearBtn->setVisible(false);
    RensaBtn->setVisible(false);
    SuggestBtn->setEnabled(true);
}

// The proposal is disabled because it fills only the sweep fields, which a list does not use.
void TDefSpiceFreq::listClick() {
    freklista->setVisible(true);
    ClearBtn->setVisible(true);
    RensaBtn->setVisible(true);
    SuggestBtn->setEnabled(false);
}

void TDefSpiceFreq::ClearBtnClick() {
    // The question matters because clear() also drops the memo's undo history; any answer but Yes
    // leaves the list untouched.
    if (forms::MessageBox(Msg(735), Msg(6), forms::Icon::Warning, forms::buttons::YesNo) ==
        forms::mrYes)
        freklista->clear();
}

void TDefSpiceFreq::RensaBtnClick() {
    const auto [list, dropped] = CleanList();
    // The memo already shows the cleaned text when the message names what was removed. If no word
    // was a frequency, the memo becomes empty.
    freklista->setPlainText(list);
    SayDropped(dropped);
}

QString TDefSpiceFreq::CleanFrequencyList() const {
    return CleanList().first;
}

// Changes neither the memo nor FrequencyList, so the clean-up button, OK and CleanFrequencyList
// can share it. The memo is split at line feeds, and an empty memo gives one empty line.
std::pair<QString, QString> TDefSpiceFreq::CleanList() const {
    std::vector<std::string> lines;
    for (const QString& line : freklista->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    const analysis::CleanedFrequencies c = analysis::CleanFrequencyList(lines);
    // One line: a long paste names its first words only.
    constexpr size_t kNamed = 10;
    QStringList dropped;
    for (size_t i = 0; i < c.Dropped.size() && i < kNamed; ++i)
        dropped << forms::Q(c.Dropped[i]);
    // The number is the total left out, not the remainder: 12 dropped words give the first ten
    // followed by "… (12)".
    if (c.Dropped.size() > kNamed)
        dropped << QStringLiteral("… (%1)").arg(c.Dropped.size());
    return {forms::Q(c.List), dropped.join(QStringLiteral(", "))};
}

void TDefSpiceFreq::SayDropped(const QString& dropped) {
    if (!dropped.isEmpty())
        forms::InfoBox(Tr("Not frequencies, left out of the list: %1",
                          "Inte frekvenser, utelämnade ur listan: %1")
                           .q()
                           .arg(dropped));
}

// With a list selected only the memo is checked, so bad text in the sweep fields does not block
// OK. For a sweep all three fields must first parse as numbers, and then their ranges are tested;
// the first failure ends the check, so the user sees one message at a time.
void TDefSpiceFreq::OkBtnClick() {
    // Each failure keeps the dialog open with its message.
    const auto fail = [this](int message, QWidget* focus) {
        // A value that is no number: which field and what it holds.
        auto* field = qobject_cast<TNumEdit*>(focus);
        // The cast gives null for the memo. Messages 199 and 200 concern unreadable numbers and
        // get the field's details; range messages such as 733 are shown as they are, even for a
        // number field.
        forms::ErrorBox(field && (message == 199 || message == 200)
                            ? forms::FieldMessage(Msg(message), *field)
                            : Msg(message));
        SetModalResult(forms::mrNone);
        focus->setFocus();
    };
    if (list->isChecked()) {
        const auto [cleaned, dropped] = CleanList();
        if (cleaned.isEmpty())
            return fail(736, freklista);
        SayDropped(dropped);
        // Set only on this path, so an OK on a sweep leaves the text of an earlier list in place.
        // Callers must look at list before using it.
        FrequencyList = cleaned;
        return;
    }
    const double start = fstart->GetFloatValue();
    if (fstart->ErrorFlag)
        return fail(200, fstart);
    const double stop = fstop->GetFloatValue();
    if (fstop->ErrorFlag)
        return fail(200, fstop);
    const int count = fantal->GetIntValue();
    if (fantal->ErrorFlag)
        return fail(199, fantal);
    if (start < 0)
        return fail(733, fstart);
    // Zero has no logarithm, so a logarithmic sweep cannot start there; a linear sweep from 0 Hz
    // is accepted.
    if (start == 0 && log->isChecked())
        return fail(221, fstart);
    if (stop < 0)
        return fail(733, fstop);
    if (count < 1)
        return fail(734, fantal);
    // The limit itself is allowed: with MostFrequencies 100, a count of 100 passes and 101 is
    // refused. The message carries the limit, so this case repeats the steps of fail instead of
    // calling it with a message number.
    if (MostFrequencies > 0 && count > MostFrequencies) {
        forms::ErrorBox(Tr("The number of frequencies must not be above %1",
                           "Antalet frekvenser får inte vara större än %1")
                            .q()
                            .arg(MostFrequencies));
        SetModalResult(forms::mrNone);
        fantal->setFocus();
    }
}
