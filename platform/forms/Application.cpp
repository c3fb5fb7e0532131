#include "platform/forms/Application.h"

#include "platform/forms/Dialogs.h"

namespace forms {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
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
