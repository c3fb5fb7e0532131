/*
 * Builds the common parts of the program's forms: field messages, button rows, dialog layouts,
 * framed panels, shortened paths, window placement and the list of forms. The button functions all
 * go through AddButton, which ties a button to its form's result, Enter and Esc. Menu items marked
 * as not available carry their own hint in a property until they are enabled. A tool window shown
 * beside an opener gets a keeper object, which watches the opener and releases the tool when the
 * opener is hidden. The form list is shared by the whole program and only grows.
 */
#include "platform/forms/Kit.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

namespace forms {

QString FieldMessage(const QString& text, const QLineEdit& field) {
    const QLabel* label = nullptr;
    const QWidget* window = field.window();
    // Labels from form layouts are tried first and buddies second; the first match is kept. With
    // no label the message is just the text and the quoted content.
    for (const QFormLayout* form : window->findChildren<QFormLayout*>())
        if (!label)
            label =
                qobject_cast<const QLabel*>(form->labelForField(const_cast<QLineEdit*>(&field)));
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (!label && l->buddy() == &field)
            label = l;
    QString name;
    if (label) {
        name = label->text();
        // Drops the mnemonic mark but keeps a doubled one: "&Name" becomes "Name" and "R&&D"
        // becomes "R&D". The second trim below handles a space before the colon, as in "Time :".
        name.replace(QRegularExpression("&(.)"), "\\1");
        name = name.trimmed();
        if (name.endsWith(':'))
            name.chop(1);
        name = name.trimmed();
    }
    return text + ": " + (name.isEmpty() ? QString() : name + " ") + "\"" + field.text() + "\"";
}

void MarkNotAvailable(QWidget* control) {
    control->setEnabled(false);
    control->setToolTip(Q(NotAvailableText()));
}

namespace {
// The item's own hint while the "not available" one stands in for it.
const char* const kOwnHint = "forms.ownStatusTip";
} // namespace

void MarkNotAvailable(QAction* item) {
    // Asks whether the property exists, not whether it has text, since an item's own hint may be
    // empty. Without this test a second call would save the "not available" text as the item's own
    // hint.
    const bool marked = item->property(kOwnHint).isValid();
    if (!marked)
        item->setProperty(kOwnHint, item->statusTip());
    item->setEnabled(false);
    item->setStatusTip(Q(NotAvailableText()));
    item->setToolTip(Q(NotAvailableText()));
    // Reaches the menus that hold the item now; a menu it is added to later is not switched here.
    for (QObject* menu : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(menu))
            m->setToolTipsVisible(true);
    if (marked)
        return;
    // Whoever enables the item later has connected its work.
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = QObject::connect(item, &QAction::enabledChanged, item, [item, watch](bool enabled) {
        if (!enabled)
            return;
        item->setStatusTip(item->property(kOwnHint).toString());
        // With an empty tool tip QAction falls back on its text. The invalid QVariant below
        // removes the property, so the item can be marked afresh later.
        item->setToolTip(QString());
        item->setProperty(kOwnHint, QVariant());
        QObject::disconnect(*watch);
    });
}

void MarkAvailable(QAction* item) {
    // The hint is not restored here but by the enabledChanged watcher that MarkNotAvailable
    // connected.
    item->setEnabled(true);
}

// The result also decides the keys: mrOk makes the button the default one, mrCancel the one for
// Esc. With a null row the button belongs to the form but is in no layout.
QPushButton* AddButton(Form& form, QBoxLayout* row, const char* name, const QString& text,
                       int result) {
    auto* button = Make<QPushButton>(&form, name, text);
    if (result != mrNone)
        SetButtonResult(button, result);
    if (result == mrOk)
        form.SetDefaultButton(button);
    else if (result == mrCancel)
        form.SetCancelButton(button);
    if (row)
        row->addWidget(button);
    return button;
}

DialogButtons AddDialogButtons(Form& form, QBoxLayout* row, unsigned which, const char* okName) {
    // Buttons not chosen stay null: which = 5 makes OK and Help and leaves Cancel null. Help comes
    // last because it needs the OK button to hand the focus to.
    DialogButtons b;
    if (which & OkButton)
        b.Ok = AddButton(form, row, okName, "OK", mrOk);
    if (which & CancelButton)
        b.Cancel = AddButton(form, row, "CancelBtn", Tr("Cancel", "Avbryt"), mrCancel);
    if (which & HelpButton)
        b.Help = AddHelpButton(form, row, "HelpBtn", b.Ok);
    return b;
}

QPushButton* AddHelpButton(Form& form, QBoxLayout* row, const char* name, QWidget* focusAfter) {
    QPushButton* help = AddButton(form, row, name, Tr("&Help", "&Hjälp"));
    QObject::connect(help, &QPushButton::clicked, &form,
                     [&form, focus = QPointer<QWidget>(focusAfter)] {
                         ShowHelpTopic(form.HelpContext());
                         if (focus)
                             focus->setFocus();
                     });
    return help;
}

QBoxLayout* LayOutBeside(Form& form, QLayout* body) {
    // Constructing the layout on the form installs it there, so the form must not have a layout
    // yet. The stretch of 1 gives spare room to the body; the button column keeps its own width.
    auto* outer = new QHBoxLayout(&form);
    outer->addLayout(body, 1);
    auto* column = new QVBoxLayout;
    outer->addLayout(column);
    return column;
}

QBoxLayout* LayOutAbove(Form& form, QLayout* body) {
    auto* outer = new QVBoxLayout(&form);
    outer->addLayout(body, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    outer->addLayout(row);
    return row;
}

QFrame* FramedPanel(QWidget* parent, const char* name, QLayout* body) {
    auto* frame = Make<QFrame>(parent, name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Installing the layout makes the frame the parent of the widgets in it, even if they were
    // created with the form as parent.
    frame->setLayout(body);
    return frame;
}

QFrame* Separator(QWidget* parent, const char* name) {
    auto* line = Make<QFrame>(parent, name);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString name = path.mid(slash + 1);
    // With width 200 and a name of 80 pixels the folders get 120. With a name of 160 only 40 are
    // left, below the limit of 56 for letters averaging 7 pixels, so the whole path is shortened
    // instead.
    const int folderRoom = width - metrics.horizontalAdvance(name);
    // A folder part shorter than a few letters tells nothing: then the name gives way too.
    if (slash < 0 || folderRoom < 8 * metrics.averageCharWidth())
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    return metrics.elidedText(path.left(slash + 1), Qt::ElideMiddle, folderRoom) + name;
}

void PlaceWindow(QWidget& window, const QWidget* mainWindow, QPoint offset, const QRect& saved) {
    if (saved.isValid() && !saved.isEmpty()) {
        window.setGeometry(saved);
        return;
    }
    // Without a main window the offset is itself the position, kept on the primary screen.
    QPoint place = offset;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (mainWindow) {
        place = mainWindow->geometry().topLeft() + offset;
        screen = mainWindow->screen();
    }
    if (screen) {
        // Kept whole on the screen when the main window is near its edge.
        const QRect area = screen->availableGeometry();
        const QSize size = window.frameGeometry().size();
        // On an area from 0 to 1919 a window 400 wide starts at 1519 at most, so 1700 becomes
        // 1519. The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires; a window wider than the area starts at its left edge.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    window.move(place);
}

namespace {

const char* const kToolKeeper = "forms.toolWindowKeeper";

// Hands a tool window back to no parent when its opener closes.
class ToolWindowKeeper : public QObject {
public:
    // The keeper is a child of the tool and a filter on the opener. ShowToolWindow finds it by
    // object name and casts on that alone, so no other child of a tool may have this name.
    ToolWindowKeeper(QWidget& tool, QWidget& opener, bool closeWithOpener)
        : QObject(&tool), tool_(tool), opener_(&opener), close_(closeWithOpener) {
        setObjectName(kToolKeeper);
        opener.installEventFilter(this);
    }
    ~ToolWindowKeeper() override {
        if (opener_)
            opener_->removeEventFilter(this);
    }
    // Hands the tool back now (its opener closes, or it goes to another).
    void HandBack() {
        if (opener_)
            opener_->removeEventFilter(this);
        opener_ = nullptr;
        // Visibility and position are read before setParent, which hides a window. A tool that
        // stays open is therefore moved back and shown again.
        const bool keepOpen = !close_ && tool_.isVisible();
        if (close_)
            tool_.close();
        const QPoint at = tool_.pos();
        tool_.setParent(nullptr, tool_.windowFlags());
        if (keepOpen) {
            tool_.move(at);
            tool_.show();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised opener (a spontaneous hide) keeps its tool.
        if (watched == opener_ && event->type() == QEvent::Hide && !event->spontaneous()) {
            HandBack();
            // The name must be gone before the ShowToolWindow call below: that function deletes
            // every keeper it finds by name, and would delete this one while it is still running.
            setObjectName(QString()); // done: the next opener makes its own
            // Left open while another window still waits (the one that
            // opened the closing one): beside that one, or it would take no input.
            if (QWidget* waiting = QApplication::activeModalWidget();
                !close_ && tool_.isVisible() && waiting && waiting != watched)
                ShowToolWindow(tool_, *waiting, false);
            deleteLater();
        }
        // The event is only watched; the opener still receives it.
        return false;
    }

private:
    QWidget& tool_;
    QPointer<QWidget> opener_;
    bool close_;
};

} // namespace

void ShowToolWindow(QWidget& tool, QWidget& opener, bool closeWithOpener) {
    QWidget* owner = opener.window();
    for (QObject* o : tool.findChildren<QObject*>(kToolKeeper, Qt::FindDirectChildrenOnly)) {
        auto* keeper = static_cast<ToolWindowKeeper*>(o);
        // Handing back is needed only when the owner changes. For the same owner the keeper is
        // just replaced, so the tool neither closes nor flickers.
        if (tool.parentWidget() != owner)
            keeper->HandBack();
        delete keeper;
    }
    if (tool.parentWidget() != owner) {
        // Read before setParent hides the tool. One still open keeps its place, a hidden one is
        // centred: owner centre (500, 400) and a 200 by 100 tool give (401, 351).
        const bool shown = tool.isVisible();
        tool.setParent(owner, tool.windowFlags() | Qt::Window);
        if (!shown)
            tool.move(owner->geometry().center() - tool.rect().center());
    }
    new ToolWindowKeeper(tool, *owner, closeWithOpener);
    tool.show();
    tool.raise();
    tool.activateWindow();
}

namespace {
std::vector<ListedForm>& FormList() {
    static std::vector<ListedForm> list;
    return list;
}
} // namespace

void ListForms(const std::vector<ListedForm>& forms) {
    for (const ListedForm& f : forms) {
        bool known = false;
        // The first entry with a name wins, also within one call, so listing the same forms twice
        // adds nothing.
        for (const ListedForm& g : FormList())
            known = known || g.Name == f.Name;
        if (!known)
            FormList().push_back(f);
    }
}

void WidenToLines(QPlainTextEdit& box, int maxChars) {
    int widest = 0;
    for (const QString& line : box.toPlainText().split('\n'))
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(line));
    // What surrounds the text: frame and document margin on both sides, the vertical scroll bar
    // and 2 pixels to spare.
    const int chrome = 2 * box.frameWidth() + 2 * int(std::ceil(box.document()->documentMargin())) +
                       box.verticalScrollBar()->sizeHint().width() + 2;
    // The limit covers the surroundings too: a line of 300 with 30 around it gives 330, while a
    // line of 900 stops at 560 for 80 characters averaging 7 pixels.
    box.setMinimumWidth(std::min(widest + chrome, maxChars * box.fontMetrics().averageCharWidth()));
}

// Returns the live list, so a later ListForms call may invalidate iterators and references into
// it.
const std::vector<ListedForm>& ListedForms() {
    return FormList();
}

} // namespace forms
