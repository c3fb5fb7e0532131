#include "platform/forms/Application.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenFit.h"

#include <QKeyEvent>
#include <QPointer>

namespace forms {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // F1 that no shortcut took: the help of the focused control or its form.
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1 && !key->isAutoRepeat() &&
                key->modifiers() == Qt::NoModifier && RequestHelp(static_cast<QWidget*>(receiver)))
                return true;
        }
        // A window is fitted once its own show handlers have sized it, and
        // again when its layout has made it larger or has come to need more
        // than the screen (a maximised window keeps its size).
        const bool showing = event->type() == QEvent::Show && !event->spontaneous();
        if ((showing || event->type() == QEvent::LayoutRequest) && receiver->isWidgetType()) {
            QPointer<QWidget> widget = static_cast<QWidget*>(receiver);
            const QSize before = widget->size();
            const bool handled = QApplication::notify(receiver, event);
            if (widget && widget->isWindow() &&
                (showing || (widget->isVisible() &&
                             (widget->width() > before.width() ||
                              widget->height() > before.height() || !SmallestFitsScreen(*widget)))))
                FitToScreen(*widget);
            return handled;
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The handler is abandoned; the user sees why and the program goes on.
        try {
            ShowException(std::current_exception());
        } catch (...) {
        }
    }
    return false;
}

} // namespace forms
