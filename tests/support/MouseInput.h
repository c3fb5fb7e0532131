#pragma once
// Mouse events as a widget receives them from the mouse: presses, moves with
// the buttons held, releases, a double click as Qt delivers one (press,
// release, double click, release) and wheel turns, sent to the widget itself.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

inline void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(&w, &e);
}

inline void MousePress(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers mods = {}) {
    SendMouse(w, QEvent::MouseButtonPress, at, button, button, mods);
}

inline void MouseMove(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

inline void MouseRelease(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void MouseClick(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers mods = {}) {
    MousePress(w, at, button, mods);
    SendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
}

inline void MouseDoubleClick(QWidget& w, QPoint at, Qt::KeyboardModifiers mods = {}) {
    MouseClick(w, at, Qt::LeftButton, mods);
    SendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, mods);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
}

// One notch is 120; negative turns towards the user.
inline void Wheel(QWidget& w, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), w.mapToGlobal(QPointF(at)), {}, QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

} // namespace testsupport
