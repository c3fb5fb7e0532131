/*
 * Holds the three hooks through which dialogs open the circuit editor, and matches a button's
 * state to whether its hook is set.
 */
#include "dialogs/CircuitEditing.h"

#include "platform/forms/Kit.h"

#include <QWidget>

namespace circuitediting {

std::function<std::optional<TextList>(const TextList&, bool)> EditList;
std::function<std::optional<TextList>(const TextList&, const std::string&, bool,
                                      const std::string&)>
    EditLines;
std::function<std::optional<std::string>(const std::string&, const std::string&)> EditFile;

void ShowAvailable(QWidget* button, bool available) {
    if (!available) {
        forms::MarkNotAvailable(button);
        return;
    }
    // Both hints are emptied too, so a button marked earlier keeps no outdated text.
    button->setEnabled(true);
    button->setToolTip(QString());
    button->setStatusTip(QString());
}

} // namespace circuitediting
