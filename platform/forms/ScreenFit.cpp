#include "platform/forms/ScreenFit.h"

#include "platform/forms/Form.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace forms {

namespace {

const char* const kWrapped = "forms.screenScroll";

// The smallest size the window's layout and its own minimum allow.
QSize Smallest(const QWidget& w) {
    return w.minimumSizeHint().expandedTo(w.minimumSize()).expandedTo(QSize(0, 0));
}

bool Fits(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// Holds a window's controls at the size they would like; once shortened it
// needs only their width and a scroll bar's.
class ScreenScrollArea : public QScrollArea {
public:
    explicit ScreenScrollArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName("ScreenScroll");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The focus goes to the controls, and the area follows it there.
        setFocusPolicy(Qt::NoFocus);
    }
    bool Short() const { return short_; }
    void Shorten() {
        short_ = true;
        updateGeometry();
    }
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint().expandedTo(Smallest(*widget())) + QSize(short_ ? Bar() : 0, 0);
    }
    QSize minimumSizeHint() const override {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        const QSize content = Smallest(*widget());
        if (!short_)
            return content;
        return {content.width() + Bar(), QScrollArea::minimumSizeHint().height()};
    }

private:
    int Bar() const { return verticalScrollBar()->sizeHint().width(); }
    bool short_ = false;
};

// A widget of its own for the layout of `holder`, in a scroll area that
// takes its place.
ScreenScrollArea* MoveLayoutIntoScrollArea(QWidget& holder) {
    QLayout* layout = holder.layout();
    if (!layout)
        return nullptr;
    // Margins follow from the widget a layout is on; they stay as they were.
    layout->setContentsMargins(layout->contentsMargins());
    auto* content = new QWidget;
    content->setObjectName("ScreenScrollContent");
    content->setLayout(layout);
    auto* scroll = new ScreenScrollArea(&holder);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(&holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->show(); // now, not once the events are processed: the window is being shown
    return scroll;
}

// Moves the controls of `window` into a scroll area: a main window's central
// widget, a form's layout, or the layout of Qt's colour and font boxes, which
// hold their smallest size fixed (so a box larger than its screen keeps its
// buttons off it). Null for other windows (Qt's other boxes size themselves).
ScreenScrollArea* WrapInScrollArea(QWidget& window) {
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        if (!main->centralWidget())
            return nullptr;
        auto* scroll = new ScreenScrollArea(main);
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
        scroll->show();
        return scroll;
    }
    if (qobject_cast<Form*>(&window))
        return MoveLayoutIntoScrollArea(window);
    if (qobject_cast<QColorDialog*>(&window) || qobject_cast<QFontDialog*>(&window)) {
        QLayout* layout = window.layout();
        if (!layout)
            return nullptr;
        // The fixed size goes with the layout into the scroll area.
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return MoveLayoutIntoScrollArea(window);
    }
    return nullptr;
}

// Gives the controls of `window` less than `room` where it can: its scroll
// areas scroll, else all its controls do; with `resize` the window then takes
// the size it likes within the room.
void ScrollWithin(QWidget& window, QSize room, bool resize) {
    for (QScrollArea* area : window.findChildren<QScrollArea*>())
        if (auto* s = dynamic_cast<ScreenScrollArea*>(area);
            s && !s->Short() && s->window() == &window) {
            s->Shorten();
            // The widgets between (a dock's, say) take their smaller size now.
            for (QWidget* w = s->parentWidget(); w && w != &window; w = w->parentWidget())
                if (QLayout* l = w->layout())
                    l->activate();
        }
    if (QLayout* l = window.layout())
        l->activate();
    if (Fits(Smallest(window), room) || window.property(kWrapped).toBool())
        return;
    ScreenScrollArea* scroll = WrapInScrollArea(window);
    if (!scroll)
        return;
    window.setProperty(kWrapped, true);
    scroll->Shorten();
    window.layout()->activate();
    // Never wider than the room, though its controls then scroll sideways.
    if (Smallest(window).width() > room.width())
        scroll->setMinimumWidth(std::max(0, scroll->minimumSizeHint().width() -
                                                (Smallest(window).width() - room.width())));
    if (!resize)
        return;
    const QSize size = window.sizeHint().boundedTo(room).expandedTo(Smallest(window));
    // A window of fixed size keeps its size where it fits, and grows by the scroll bar.
    window.setMaximumSize(window.maximumSize().expandedTo(size));
    window.resize(size);
}

// `value` moved so that [value, value + length) lies in [low, high), or at
// `low` when it is longer.
int Clamp(int value, int length, int low, int high) {
    return std::max(low, std::min(value, high - length));
}

} // namespace

QRect AvailableArea(const QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

bool SmallestFitsScreen(const QWidget& window) {
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return true;
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return Fits(Smallest(window), area.size() - (frame.size() - inner.size()));
}

void FitToScreen(QWidget& window) {
    if (!window.isWindow())
        return;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return;
    if (window.windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize room = area.size().shrunkBy(margins);

    // Qt decides anew at each showing where a window it placed goes and how
    // large one nobody sized is: so does the fit.
    const bool moved = window.testAttribute(Qt::WA_Moved);
    const bool resized = window.testAttribute(Qt::WA_Resized);
    // A maximised window is sized by the window manager, but never below its
    // smallest size: that must fit too, or the window stands off the screen.
    const bool maximised = window.windowState() & Qt::WindowMaximized;
    if (!Fits(Smallest(window), room))
        ScrollWithin(window, room, !maximised);
    // A smallest size of the window's own (its design size) gives way too.
    if (const QSize own = window.minimumSize(); !Fits(own, room)) {
        const QSize lower = own.boundedTo(room).expandedTo(window.minimumSizeHint());
        if (lower != own)
            window.setMinimumSize(lower);
    }
    const QSize size = window.size().boundedTo(room).expandedTo(Smallest(window));
    if (size != window.size())
        window.resize(size);
    window.setAttribute(Qt::WA_Resized, resized);
    // A window whose inside stands on the area stays where it is (the frame a
    // window manager adds is its to place).
    if (area.contains(QRect(inner.topLeft(), size)))
        return;
    const QSize outer = size.grownBy(margins);
    const QPoint place(Clamp(frame.left(), outer.width(), area.left(), area.left() + area.width()),
                       Clamp(frame.top(), outer.height(), area.top(), area.top() + area.height()));
    window.move(place);
    window.setAttribute(Qt::WA_Moved, moved);
}

void ScrollWhenShort(QWidget& holder) {
    MoveLayoutIntoScrollArea(holder);
}

} // namespace forms
