/*
 * Settles which result choices are ticked and enabled from the files that exist, and then checks
 * the time fields on the flags this leaves.
 */
#include "circuit/run/Presentation.h"

namespace circuitrun {

namespace {

void Offer(Choice& c, bool present, bool keep) {
    // With keep set, an old tick survives even on a disabled choice, so a reader must test enabled
    // as well as checked.
    if (!keep)
        c.checked = present;
    c.enabled = present;
}

} // namespace

void ShowChoices(PresentationChoices& c, const PresentationInputs& in) {
    for (Choice* p : {&c.permtime, &c.tabell, &c.barfrek})
        Offer(*p, in.periodicFile, in.keep);
    for (Choice* p : {&c.transtime, &c.kurvfrek})
        Offer(*p, in.transientFile, in.keep);
    // The two overrides must follow Offer, as they clear a kept tick too.
    if (in.transientFile && in.curveDisabled)
        c.kurvfrek = {false, false};
    if (!in.transPlotAllowed)
        c.transtime = {false, false};
    c.timeFieldsEnabled = c.permtime.enabled && c.permtime.checked;
}

std::optional<PresentationFault> CheckPresentation(const PresentationChoices& c,
                                                   std::optional<double> maxTime,
                                                   std::optional<int> points) {
    if (!c.permtime.enabled || !c.permtime.checked)
        return std::nullopt;
    if (!maxTime)
        return PresentationFault{200, 0};
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(*maxTime > 0))
        return PresentationFault{752, 0};
    if (!points)
        return PresentationFault{199, 1};
    if (*points <= 2)
        return PresentationFault{747, 1};
    return std::nullopt;
}

} // namespace circuitrun
