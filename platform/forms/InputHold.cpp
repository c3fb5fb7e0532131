#include "platform/forms/InputHold.h"

#include "platform/forms/ModalStack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <vector>

namespace forms {

namespace {

// The modal depth of each hold, innermost last: a hold drops input only while
// no modal interaction opened within it is open.
std::vector<std::size_t>& Holds() {
    static std::vector<std::size_t> holds;
    return holds;
}

bool Dropping() {
    return !Holds().empty() && detail::ModalDepth() == Holds().back();
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// On the application: it sees every event before its receiver does. Input
// is dropped at the widgets, so the windows keep their own account of the
// buttons held; a shortcut, whose receiver is an action, is dropped there.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!Dropping())
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Shortcut || type == QEvent::ShortcutOverride)
            return true;
        if (type == QEvent::Close && event->spontaneous()) {
            event->ignore(); // closed by the user from the window's frame
            return true;
        }
        return IsUserInput(type) && receiver->isWidgetType();
    }
};

void Install() {
    static InputDropper* dropper = nullptr;
    if (!dropper && QCoreApplication::instance()) {
        dropper = new InputDropper;
        dropper->moveToThread(QCoreApplication::instance()->thread());
        QCoreApplication::instance()->installEventFilter(dropper);
    }
}

// What the window system holds for us now, delivered and so dropped; a
// bounded time, since timers may keep posting.
void DrainPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

InputHold::InputHold() {
    Install();
    Holds().push_back(detail::ModalDepth());
}

InputHold::~InputHold() {
    if (Dropping())
        DrainPendingEvents();
    Holds().pop_back();
}

void ProcessEventsDroppingInput() {
    const InputHold hold;
}

namespace detail {

void DropInputBeforeModal() {
    if (Dropping())
        DrainPendingEvents();
}

} // namespace detail

} // namespace forms
