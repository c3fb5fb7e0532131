#pragma once
// Clicks and keys as the window system delivers them, through the window's
// handle: a window that a modal one blocks ignores them, as it ignores the
// user. (forms::Click and forms::PressKey send straight to the control and
// so pass any block.)
#include <QEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's entry points for window-system input, the ones its own test library uses.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace testsupport {

inline int NextInputTime() {
    static int time = 1000;
    return time += 500; // apart enough that two clicks are no double click
}

// A left click at `at`, in the pixels of `w`.
inline void UserClick(QWidget& w, QPoint at) {
    QWindow* window = w.window()->windowHandle();
    if (!window)
        return;
    const QPointF local = w.mapTo(w.window(), QPointF(at));
    const QPointF global = w.mapToGlobal(QPointF(at));
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, NextInputTime());
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, NextInputTime());
}

// A left click in the middle of `w`.
inline void UserClick(QWidget& w) {
    UserClick(w, w.rect().center());
}

inline void UserKey(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
    QWindow* window = w.window()->windowHandle();
    if (!window)
        return;
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text, false, 1);
}

// Clicks into `field`, selects what it holds and types `text` over it.
inline void UserType(QWidget& field, const QString& text) {
    UserClick(field);
    UserKey(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        UserKey(field, upper.unicode(), Qt::NoModifier, QString(c));
    }
}

} // namespace testsupport
