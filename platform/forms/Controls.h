#pragma once
// Finding a form's controls by their names (objectName) and working them as a
// user would. Tests use these all the time:
//
//   forms::Find<QLineEdit>(form, "namned").setText("Zone 2");
//   forms::Click(form, "OKBtn");
//   forms::PressKey(form, Qt::Key_Escape);
//
// Each fails with a ControlError naming the control and the form.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>

class QAbstractButton;
class QWidget;

namespace forms {

class ControlError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
QObject& FindObject(const QObject& root, std::string_view name, const QMetaObject& type);
} // namespace detail

// The one descendant of `root` whose objectName is `name` and that is a T.
// Throws ControlError when there is none, when it is of another class, or
// when two descendants carry the name.
template <class T = QWidget> T& Find(const QObject& root, std::string_view name) {
    return static_cast<T&>(detail::FindObject(root, name, T::staticMetaObject));
}

// Clicks a button as the user would: through the event system (so an
// exception from a handler is shown as in the program) and then lets pending
// work run (a modal form closes if its result was set). Throws ControlError
// when the button is hidden or disabled: a user could not click it.
void Click(QAbstractButton& button);
void Click(const QObject& root, std::string_view name);

// Presses and releases a key on `target` (the key goes to its parents when
// `target` ignores it, as typing does), then lets pending work run.
void PressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Lets pending events run (queued calls, timers that are due), then closes the
// innermost modal form if its result was set.
void ProcessPendingEvents();

// "TEditZon \"Properties for zone\"": a form or control for messages.
std::string Describe(const QObject& object);

} // namespace forms
