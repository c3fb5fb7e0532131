/*
 * Answers the computation run's questions by filling long-lived forms, showing them modally and
 * copying the controls into plain choice structures. Each form is created at its first use and
 * then reused, which is how its settings last from one run to the next. Values that belong to a
 * single run, such as limits and proposals, are therefore written before each showing.
 */
#include "analysis/forms/FormRunDialogs.h"

#include "analysis/forms/ControlComp.h"
#include "analysis/forms/DefSpiceFreq.h"
#include "analysis/forms/SetSampl.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QRadioButton>

namespace analysis {

namespace {
using forms::Q;
} // namespace

FormRunDialogs::FormRunDialogs(FrequencyDialog frequencies)
    : frequencies_(std::move(frequencies)) {}

// Defined here, where the three form classes are complete; the header only forward-declares them,
// and unique_ptr needs the full type to delete its object.
FormRunDialogs::~FormRunDialogs() = default;

TControlComp& FormRunDialogs::ControlComp() {
    if (!controlComp_) {
        controlComp_ = std::make_unique<TControlComp>();
        controlComp_->EnsureCreated();
    }
    return *controlComp_;
}

TSetSampl& FormRunDialogs::SetSampl() {
    if (!setSampl_) {
        setSampl_ = std::make_unique<TSetSampl>();
        setSampl_->EnsureCreated();
    }
    return *setSampl_;
}

void FormRunDialogs::Error(const std::string& text) {
    forms::ErrorBox(Q(text));
}

bool FormRunDialogs::Question(const std::string& text) {
    return forms::AskYesNo(Q(text), Q(base::Msg(2)));
}

TDefSpiceFreq& FormRunDialogs::DefSpiceFreq() {
    if (!defSpiceFreq_) {
        defSpiceFreq_ = std::make_unique<TDefSpiceFreq>();
        defSpiceFreq_->EnsureCreated();
    }
    return *defSpiceFreq_;
}

SamplingChoice FormRunDialogs::Sampling(bool timeEnabled, bool frequencyEnabled, bool preferTime,
                                        int suggestedPoints, double suggestedTotalTime,
                                        int mostAxisPoints) {
    TSetSampl& f = SetSampl();
    f.MostAxisPoints = mostAxisPoints;
    f.ProposedPoints = suggestedPoints;
    f.ProposedTotalTime = suggestedTotalTime;
    // With both domains enabled and preferTime true, neither branch runs and the form keeps its
    // last selection. With both disabled, the frequency domain is selected.
    if (timeEnabled && !frequencyEnabled)
        f.TimeDomain->setChecked(true);
    else if (!timeEnabled || !preferTime)
        f.FreqDomain->setChecked(true);
    f.TimeDomain->setEnabled(timeEnabled);
    f.FreqDomain->setEnabled(frequencyEnabled);
    const int result = f.ShowModal();
    // The form outlives this call, so the buttons are enabled again on OK and Cancel alike.
    f.TimeDomain->setEnabled(true);
    f.FreqDomain->setEnabled(true);
    SamplingChoice choice;
    if (result != forms::mrOk)
        return choice;
    choice.Points = f.AntSamp->GetIntValue();
    choice.TotalTime = f.SampInt->GetFloatValue();
    choice.TimeDomain = f.TimeDomain->isChecked();
    choice.Ok = true;
    return choice;
}

FrequencyChoice FormRunDialogs::Frequencies(int suggestedCount, double start, double stop,
                                            int mostCount) {
    // A function given to the constructor replaces the shared form, which is then neither created
    // nor changed by this call.
    if (frequencies_)
        return frequencies_(suggestedCount, start, stop);
    TDefSpiceFreq& f = DefSpiceFreq();
    f.SuggestedCount = suggestedCount;
    f.MostFrequencies = mostCount;
    f.SuggestedStart = start;
    f.SuggestedStop = stop;
    FrequencyChoice choice;
    if (f.ShowModal() != forms::mrOk)
        return choice;
    if (f.list->isChecked()) {
        // The text comes from FrequencyList, which the form's OK has cleaned, not from the memo,
        // which may still hold words that were left out.
        choice.Spacing = FrequencyChoice::List;
        choice.ListText = f.FrequencyList.toStdString();
    } else {
        choice.Spacing =
            f.log->isChecked() ? FrequencyChoice::Logarithmic : FrequencyChoice::Linear;
        choice.Start = f.fstart->GetFloatValue();
        choice.Stop = f.fstop->GetFloatValue();
        choice.Count = f.fantal->GetIntValue();
    }
    choice.Ok = true;
    return choice;
}

// Shares one form with WarningList, so both set the lines and the caption every time. The result
// is ignored, as an error list leaves nothing to decide.
void FormRunDialogs::ErrorList(const std::vector<std::string>& lines) {
    TControlComp& f = ControlComp();
    f.SetLines(lines);
    f.SetCaption(Q(base::Msg(1)));
    f.ShowModal();
}

bool FormRunDialogs::WarningList(const std::vector<std::string>& lines) {
    TControlComp& f = ControlComp();
    f.SetLines(lines);
    f.SetCaption(Q(base::Msg(2)));
    // Closing the list in any way but OK counts as no.
    return f.ShowModal() == forms::mrOk;
}

} // namespace analysis
