#pragma once
// The system computation run's dialogs on the forms service, so a test script
// answers them like any other box or form.
#include "analysis/SystemRun.h"

#include <functional>
#include <memory>

class TControlComp;
class TDefSpiceFreq;
class TSetSampl;

namespace analysis {

class FormRunDialogs : public RunDialogs {
public:
    // The frequencies of a sweep; without one given, the shared frequency dialog.
    using FrequencyDialog =
        std::function<FrequencyChoice(int suggestedCount, double start, double stop)>;
    explicit FormRunDialogs(FrequencyDialog frequencies = {});
    ~FormRunDialogs() override;

    void Error(const std::string& text) override;
    bool Question(const std::string& text) override;
    // Time enabled alone selects the time domain, frequency alone or `preferTime`
    // false selects the frequency domain; otherwise the last choice stays.
    SamplingChoice Sampling(bool timeEnabled, bool frequencyEnabled, bool preferTime,
                            int suggestedPoints, double suggestedTotalTime,
                            int mostAxisPoints) override;
    FrequencyChoice Frequencies(int suggestedCount, double start, double stop,
                                int mostCount) override;
    void ErrorList(const std::vector<std::string>& lines) override;
    bool WarningList(const std::vector<std::string>& lines) override;

    // The long-lived forms, which keep their state between runs.
    TControlComp& ControlComp();
    TSetSampl& SetSampl();
    TDefSpiceFreq& DefSpiceFreq();

private:
    FrequencyDialog frequencies_;
    std::unique_ptr<TControlComp> controlComp_;
    std::unique_ptr<TSetSampl> setSampl_;
    std::unique_ptr<TDefSpiceFreq> defSpiceFreq_;
};

} // namespace analysis
