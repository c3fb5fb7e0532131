/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction, if an application
 * exists both times.
 */
#include "platform/forms/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

BusyCursor::BusyCursor() : active_(qGuiApp != nullptr) {
    if (active_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    if (active_ && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace forms
