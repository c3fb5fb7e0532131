#include "platform/forms/Application.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenFit.h"

#include <QKeyEvent>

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
        // Fitted once its own show handlers have sized it.
        if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            const bool handled = QApplication::notify(receiver, event);
            if (widget->isWindow())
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
