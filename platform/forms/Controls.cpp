/*
 * Operates a form's controls from code: finds one by name, clicks it or presses a key on it, then
 * runs the events this queued. Input is sent through Qt's event system rather than by calling
 * handlers directly. A lookup or click that cannot be done throws ControlError, worded with the
 * help of Describe.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/Form.h"
#include "platform/forms/ModalStack.h"
#include "platform/forms/Script.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

namespace {

// Registered at run time, so it cannot clash with another registered event type.
const QEvent::Type kClickEvent = QEvent::Type(QEvent::registerEventType());

// Clicks the button from inside the event system, where the application
// catches what a handler throws, as for a real mouse click.
class ClickFilter : public QObject {
public:
    explicit ClickFilter(QAbstractButton& button) : button_(button) {
        button_.installEventFilter(this);
    }
    // Other events return false and go on to the button as usual; the click event stops here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != kClickEvent)
            return false;
        button_.click();
        return true;
    }

private:
    QAbstractButton& button_;
};

} // namespace

// A form gives its type, its object name if that differs, and its title: type TMain, name Main and
// title Setup read TMain (Main) "Setup". Other objects give the class name and the quoted object
// name.
std::string Describe(const QObject& object) {
    std::string out;
    if (auto* form = qobject_cast<const Form*>(&object)) {
        out = Script::TypeName(typeid(*form));
        if (!form->objectName().isEmpty() && form->objectName().toStdString() != out)
            out += " (" + form->objectName().toStdString() + ')';
        if (!form->windowTitle().isEmpty())
            out += " \"" + form->windowTitle().toStdString() + '"';
        return out;
    }
    out = object.metaObject()->className();
    if (!object.objectName().isEmpty())
        out += " \"" + object.objectName().toStdString() + '"';
    return out;
}

namespace detail {

// Searches all descendants whatever their type, so a name shared by two objects is an error even
// if only one has the wanted type, and a wrong type gets its own message.
QObject& FindObject(const QObject& root, std::string_view name, const QMetaObject& type) {
    const QString qname = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QList<QObject*> found = root.findChildren<QObject*>(qname);
    const std::string quoted = '"' + std::string(name) + '"';
    if (found.isEmpty())
        throw ControlError("no control " + quoted + " in " + Describe(root));
    if (found.size() > 1)
        throw ControlError(std::to_string(found.size()) + " controls are named " + quoted + " in " +
                           Describe(root));
    QObject* object = found.front();
    if (!type.cast(object))
        throw ControlError("control " + quoted + " in " + Describe(root) + " is a " +
                           object->metaObject()->className() + ", not a " + type.className());
    return *object;
}

} // namespace detail

void Click(QAbstractButton& button) {
    // Visibility is judged relative to the window, so a window not yet shown does not block the
    // click, but a hidden parent inside it does. A button both disabled and hidden is reported as
    // disabled.
    if (!button.isVisibleTo(button.window()) || !button.isEnabled()) {
        const char* why = !button.isEnabled() ? "disabled" : "hidden";
        throw ControlError("cannot click " + Describe(button) + " in " +
                           Describe(*button.window()) + ": it is " + why);
    }
    {
        // The filter lives only for this block; sendEvent returns after the handlers have run, and
        // its destruction then removes it from the button.
        ClickFilter filter(button);
        QEvent click(kClickEvent);
        QCoreApplication::sendEvent(&button, &click);
    }
    ProcessPendingEvents();
}

void Click(const QObject& root, std::string_view name) {
    Click(Find<QAbstractButton>(root, name));
}

// Text is filled in as a keyboard would: Key_A gives "a", or "A" with Shift. Keys such as the
// arrows carry none.
void PressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QStringLiteral("\x1b");
    else if (key >= 0x20 && key < 0x7f)
        text = modifiers & Qt::ShiftModifier ? QString(QChar(key)) : QString(QChar(key)).toLower();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&target, &release);
    ProcessPendingEvents();
}

// The modal form is looked up after the queue has run, since those events may have opened or
// closed one.
void ProcessPendingEvents() {
    QCoreApplication::processEvents();
    if (Form* top = detail::TopModalForm())
        detail::FormDriver::CheckClose(*top);
}

} // namespace forms
