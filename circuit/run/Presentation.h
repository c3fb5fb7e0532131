#pragma once
// The rules of the presentation dialog for circuit results: which choices a
// show offers and ticks, and what OK accepts.
#include <optional>

namespace circuitrun {

struct Choice {
    bool checked = false, enabled = true;
    bool operator==(const Choice&) const = default;
};

struct PresentationChoices {
    Choice transtime, permtime, tabell, barfrek, kurvfrek;
    // The maximum time, its proposal and the number of points.
    bool timeFieldsEnabled = false;
    bool operator==(const PresentationChoices&) const = default;
};

struct PresentationInputs {
    bool keep = false; // "Use the same values and settings next time"
    bool periodicFile = false, transientFile = false;
    bool curveDisabled = false, transPlotAllowed = true;
};

// The choices as a show leaves them: present files offered (ticked unless
// kept), absent ones disabled.
void ShowChoices(PresentationChoices& c, const PresentationInputs& in);

// OK's checks, made only for a periodic plot (enabled and ticked): the
// message number and the field (0 the maximum time, 1 the points) of the
// first failure, or nullopt. An empty optional value is no valid number.
struct PresentationFault {
    int message = 0;
    int field = 0;
    bool operator==(const PresentationFault&) const = default;
};
std::optional<PresentationFault> CheckPresentation(const PresentationChoices& c,
                                                   std::optional<double> maxTime,
                                                   std::optional<int> points);

} // namespace circuitrun
