// Every form of both programs, opened as the form list opens it: no push
// button, tool button or menu item that the user can see and press is
// connected to nothing. A control whose work is missing, or that carries no
// function, is disabled (and says so) or hidden; one that stays enabled must
// do something when pressed. No control needs an exception.
#include "tests/app/yrla/EveryForm.h"

#include "platform/forms/Kit.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <string>

namespace {

// QObject::isSignalConnected and receivers are protected; member pointers
// named through a subclass reach them on any object.
struct SignalPeek : QObject {
    template <class Signal> static bool Connected(const QObject* o, Signal signal) {
        return o && (o->*(&SignalPeek::isSignalConnected))(QMetaMethod::fromSignal(signal));
    }
    static int Receivers(const QObject* o, const char* signal) {
        return o ? (o->*(&SignalPeek::receivers))(signal) : 0;
    }
};

bool Connected(const QAction* a);

bool Connected(const QAbstractButton& b) {
    if (SignalPeek::Connected(&b, &QAbstractButton::clicked) ||
        SignalPeek::Connected(&b, &QAbstractButton::pressed) ||
        SignalPeek::Connected(&b, &QAbstractButton::released) ||
        SignalPeek::Connected(&b, &QAbstractButton::toggled))
        return true;
    if (const QButtonGroup* g = b.group();
        g && (SignalPeek::Connected(g, &QButtonGroup::buttonClicked) ||
              SignalPeek::Connected(g, &QButtonGroup::idClicked) ||
              SignalPeek::Connected(g, &QButtonGroup::buttonToggled) ||
              SignalPeek::Connected(g, &QButtonGroup::idToggled)))
        return true;
    if (const auto* push = qobject_cast<const QPushButton*>(&b); push && push->menu())
        return true;
    if (const auto* tool = qobject_cast<const QToolButton*>(&b))
        return tool->menu() || Connected(tool->defaultAction());
    return false;
}

bool Connected(const QAction* a) {
    if (!a)
        return false;
    // Every menu, tool button and action group that holds the item listens to
    // its triggered() for its own upkeep; only a listener beyond those does
    // the item's work.
    int upkeep = a->actionGroup() ? 1 : 0;
    for (const QObject* o : a->associatedObjects()) {
        const auto* tool = qobject_cast<const QToolButton*>(o);
        if (qobject_cast<const QMenu*>(o) || (tool && tool->defaultAction() == a))
            ++upkeep;
    }
    if (SignalPeek::Receivers(a, SIGNAL(triggered(bool))) > upkeep ||
        SignalPeek::Receivers(a, SIGNAL(toggled(bool))) > 0)
        return true;
    if (SignalPeek::Connected(a->actionGroup(), &QActionGroup::triggered))
        return true;
    for (const QObject* o : a->associatedObjects())
        if (SignalPeek::Connected(qobject_cast<const QMenu*>(o), &QMenu::triggered) ||
            SignalPeek::Connected(qobject_cast<const QMenuBar*>(o), &QMenuBar::triggered))
            return true;
    return false;
}

// A menu the user can open: a context menu of the form, or one whose item
// sits, shown and enabled, in a menu bar or menu the user can open.
bool Reachable(const QMenu& menu, const QWidget& form, int depth = 0) {
    const QAction* item = menu.menuAction();
    const QList<QObject*> places = item->associatedObjects();
    if (places.isEmpty())
        return true; // a pop-up menu of its own
    if (!item->isVisible() || !item->isEnabled() || depth > 8)
        return false;
    for (const QObject* o : places) {
        if (const auto* parent = qobject_cast<const QMenu*>(o); parent && parent != &menu) {
            if (Reachable(*parent, form, depth + 1))
                return true;
        } else if (const auto* w = qobject_cast<const QWidget*>(o);
                   w && (w == &form || w->isVisibleTo(&form))) {
            return true;
        }
    }
    return false;
}

bool Reachable(const QAction& a, const QWidget& form) {
    if (!a.isVisible() || !a.isEnabled() || a.isSeparator() || a.menu() ||
        qobject_cast<const QWidgetAction*>(&a))
        return false;
    for (const QObject* o : a.associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(o)) {
            if (Reachable(*menu, form))
                return true;
        } else if (const auto* w = qobject_cast<const QWidget*>(o);
                   w && (w == &form || w->isVisibleTo(&form))) {
            return true;
        }
    }
    return false;
}

std::string Describe(const QObject& o, const QString& text) {
    return (o.objectName().isEmpty() ? std::string(o.metaObject()->className())
                                     : o.objectName().toStdString()) +
           " \"" + text.toStdString() + "\"";
}

// What the user can press on `form` that does nothing.
std::vector<std::string> UnconnectedControls(QWidget& form) {
    std::vector<std::string> found;
    for (const QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        // A check box or radio button holds a choice the form reads later.
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
            continue;
        if (b->window() != &form || !b->isVisibleTo(&form) || !b->isEnabled())
            continue;
        if (!Connected(*b))
            found.push_back("button " + Describe(*b, b->text()));
    }
    for (const QAction* a : form.findChildren<QAction*>()) {
        if (!Reachable(*a, form))
            continue;
        if (!Connected(a))
            found.push_back("menu item " + Describe(*a, a->text()));
    }
    return found;
}

class ConnectedControls : public EveryForm {};

TEST_F(ConnectedControls, NoShownEnabledControlIsConnectedToNothing) {
    for (const forms::ListedForm& listed : forms::ListedForms()) {
        QWidget* w = listed.Open();
        ASSERT_NE(w, nullptr) << listed.Name << " did not open";
        w->show();
        QApplication::processEvents();
        for (const std::string& control : UnconnectedControls(*w))
            ADD_FAILURE() << listed.Name << ": " << control << " is connected to nothing";
        w->hide();
        if (w != form.get())
            delete w;
    }
}

// The check itself: a button or item wired to nothing is found, one wired
// to a handler, a group or a menu's own signal is not, and a hidden or
// disabled one is left alone.
TEST_F(ConnectedControls, TheCheckFindsWhatIsWiredToNothing) {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu("Menu");
    auto* wired = new QPushButton("wired", &window);
    QObject::connect(wired, &QPushButton::clicked, &window, [] {});
    forms::Make<QPushButton>(&window, "loose", "Loose");
    auto* hidden = new QPushButton("hidden", &window);
    hidden->hide();
    auto* greyed = new QPushButton("greyed", &window);
    greyed->setEnabled(false);
    auto* grouped = new QPushButton("grouped", &window);
    auto* group = new QButtonGroup(&window);
    group->addButton(grouped);
    QObject::connect(group, &QButtonGroup::idClicked, &window, [](int) {});
    QAction* item = menu->addAction("Item");
    QObject::connect(item, &QAction::triggered, &window, [] {});
    QAction* looseItem = menu->addAction("Loose item");
    looseItem->setObjectName("looseItem");
    QMenu* other = bar->addMenu("Other");
    other->addAction("Caught by its menu");
    QObject::connect(other, &QMenu::triggered, &window, [](QAction*) {});
    auto* tools = new QToolBar(&window);
    QAction* looseTool = tools->addAction("Loose tool");
    looseTool->setObjectName("looseTool");
    QObject::connect(tools->addAction("Wired tool"), &QAction::triggered, &window, [] {});
    auto* choices = new QActionGroup(&window);
    for (const char* text : {"One", "Two"})
        choices->addAction(menu->addAction(text))->setCheckable(true);
    QObject::connect(choices, &QActionGroup::triggered, &window, [](QAction*) {});
    QObject::connect(bar->addAction("Wired in the bar"), &QAction::triggered, &window, [] {});
    bar->addAction("Loose in the bar")->setObjectName("looseInBar");
    QMenu* off = bar->addMenu("Greyed menu");
    off->menuAction()->setEnabled(false);
    off->addAction("Unreachable");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(
        UnconnectedControls(window),
        (std::vector<std::string>{"button loose \"Loose\"", "menu item looseItem \"Loose item\"",
                                  "menu item looseInBar \"Loose in the bar\"",
                                  "menu item looseTool \"Loose tool\""}));
}

} // namespace
