/*
 * Runs a form from showing to closing, and holds the button results and help lookup that go with
 * it. RunModalLoop registers the form on a stack of open modal interactions, shows it and spins a
 * nested event loop. Setting a result queues a check, and the check closes the form if it is on
 * top of the stack and FormCloseQuery agrees. EndModal then hides the form and stops the loop. The
 * flags modalRunning_ and closing_ tell the hide, close and result code which stage the form is
 * in, so the order in which they are set matters.
 */
#include "platform/forms/Form.h"

#include <QLayout>
#include "platform/forms/Kit.h"

#include "platform/forms/Controls.h"
#include "platform/forms/InputHold.h"
#include "platform/forms/ModalStack.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <stdexcept>
#include <vector>

namespace forms {

// The position in the table is the result's value, so the order must follow the mr constants: 2
// gives "mrCancel", while 11 or -1 falls through to "modal result 11" or "modal result -1".
std::string ModalResultName(int result) {
    static const char* const names[] = {"mrNone",  "mrOk",      "mrCancel",  "mrAbort",
                                        "mrRetry", "mrIgnore",  "mrYes",     "mrNo",
                                        "mrAll",   "mrNoToAll", "mrYesToAll"};
    if (result >= 0 && result < int(std::size(names)))
        return names[result];
    return "modal result " + std::to_string(result);
}

namespace detail {

namespace {
// An entry is null when its form was destroyed while open, or when the scope was given no form. It
// still counts in ModalDepth until its own scope pops it.
std::vector<QPointer<Form>>& Stack() {
    static std::vector<QPointer<Form>> stack;
    return stack;
}
} // namespace

ModalScope::ModalScope(Form* form) {
    // Must come before the push: input is dropped only while the modal depth equals the depth
    // noted by the innermost hold, and the push changes that depth.
    DropInputBeforeModal();
    Stack().push_back(form);
    if (qGuiApp && QGuiApplication::overrideCursor()) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        cursorPushed_ = true;
    }
}

ModalScope::~ModalScope() {
    if (cursorPushed_)
        QGuiApplication::restoreOverrideCursor();
    // Popped before TopModalForm is asked, so that the form underneath gets the check. pop_back
    // takes whatever is last, so scopes have to end in the reverse order of their start.
    Stack().pop_back();
    // A result set while the nested interaction was open closes the form once
    // the handler that opened it has returned (it may still set mrNone).
    if (Form* top = TopModalForm())
        FormDriver::ScheduleCloseCheck(*top);
}

bool IsTopModal(const Form* form) {
    return !Stack().empty() && Stack().back() == form;
}

// Null with an empty stack and also when the top entry has no living form. IsTopModal is then
// false for the forms below, which keeps them open.
Form* TopModalForm() {
    return Stack().empty() ? nullptr : Stack().back().data();
}

std::size_t ModalDepth() {
    return Stack().size();
}

// Gives a button its modal result. It remembers on `released` (which comes
// before every `clicked` slot) how often the form's result had been written,
// so on `clicked` it knows whether a handler that ran before it set a result
// of its own, which then wins, as it would had the button gone first.
class ButtonResult : public QObject {
public:
    // The binding is a child of its button: it dies with the button, and BindingOf finds it among
    // the children.
    ButtonResult(QAbstractButton* button, int result) : QObject(button), result_(result) {
        connect(button, &QAbstractButton::released, this, [this, button] {
            if (Form* form = FormOf(button)) {
                armed_ = true;
                writesAtRelease_ = form->resultWrites_;
            }
        });
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            Form* form = FormOf(button);
            // With 4 writes noted at release, a handler that sets mrNone makes it 5, and result_
            // is not applied. Counting writes catches this even when the handler writes the value
            // already there. Without a preceding release armed_ is false and result_ is applied.
            const bool handlerSetResult = armed_ && form && form->resultWrites_ != writesAtRelease_;
            armed_ = false;
            if (form && !handlerSetResult)
                form->SetModalResult(result_);
        });
    }

    int result_;

private:
    static Form* FormOf(QWidget* w) {
        // Searched at each click, not once, so a button moved to another parent acts on the
        // nearest form that encloses it then.
        for (w = w->parentWidget(); w; w = w->parentWidget())
            if (auto* form = qobject_cast<Form*>(w))
                return form;
        return nullptr;
    }

    bool armed_ = false;
    std::uint64_t writesAtRelease_ = 0;
};

namespace {
// ButtonResult has no Q_OBJECT, so qobject_cast cannot recognise it; dynamic_cast can.
ButtonResult* BindingOf(const QAbstractButton* button) {
    for (QObject* child : button->children())
        if (auto* binding = dynamic_cast<ButtonResult*>(child))
            return binding;
    return nullptr;
}
} // namespace

} // namespace detail

// Keeps at most one binding per button: a second call changes the stored result in place, and
// mrNone deletes the binding, if there is one.
void SetButtonResult(QAbstractButton* button, int result) {
    if (!button)
        throw std::invalid_argument("SetButtonResult: no button");
    detail::ButtonResult* binding = detail::BindingOf(button);
    if (result == mrNone)
        delete binding;
    else if (binding)
        binding->result_ = result;
    else
        new detail::ButtonResult(button, result);
}

int ButtonResultOf(const QAbstractButton* button) {
    const detail::ButtonResult* binding = button ? detail::BindingOf(button) : nullptr;
    return binding ? binding->result_ : mrNone;
}

Form::Form(QWidget* parent) : QDialog(parent) {}

// A form deleted while its loop runs has to stop that loop, or RunModalLoop would never return to
// its caller.
Form::~Form() {
    if (loop_)
        loop_->exit();
}

int Form::ShowModal() {
    if (modalRunning_)
        throw std::logic_error(Describe(*this) + " is already shown modally");
    return detail::ShowModalForm(*this);
}

void Form::SetModalResult(int result) {
    modalResult_ = result;
    // Counts writes of mrNone too, since ButtonResult must notice a handler that refuses to close.
    ++resultWrites_;
    // While closing_ is set, a new result is only stored: FormClose can change what ShowModal
    // returns without starting a second close.
    if (result != mrNone && modalRunning_ && !closing_)
        ScheduleCloseCheck();
}

void Form::SetDefaultButton(QPushButton* button) {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != button)
            b->setDefault(false);
    if (button)
        button->setDefault(true);
}

void Form::SetCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void Form::EnsureCreated() {
    if (created_)
        return;
    // Set before the hook runs, so a FormCreate that shows the form does not enter itself again.
    created_ = true;
    FormCreate();
}

void Form::BeginModal() {
    EnsureCreated();
    // Qt ignores a change of modality on a visible window, so it is hidden first. This happens
    // before modalRunning_ is set, or hideEvent would take it for a close.
    if (isVisible())
        hide();
    // Cleared after FormCreate and before show(): a result set in FormCreate is lost, one set in
    // FormShow closes the form.
    modalResult_ = mrNone;
    closing_ = false;
    modalRunning_ = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    NotifyActivated();
}

void Form::ScheduleCloseCheck() {
    // Queued, so it runs from the event loop and not inside the caller. With the form as context
    // object, the call is dropped if the form is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { CheckClose(); }, Qt::QueuedConnection);
}

// Runs once the handler that set the result has returned, and again when a
// nested box or form is gone.
void Form::CheckClose() {
    // Several checks may be queued for one close; the later ones end here. A form that is not on
    // top is left alone, and the ModalScope above it queues a new check when it ends.
    if (!modalRunning_ || closing_ || modalResult_ == mrNone || !detail::IsTopModal(this))
        return;
    CloseModal();
}

void Form::CloseModal() {
    // Stays set until the function is left by any path, so that the hide() in EndModal does not
    // reach ForceClose through hideEvent.
    closing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    if (!FormCloseQuery()) {
        modalResult_ = mrNone;
        return;
    }
    // An exception from FormClose still ends the modal state before it travels on; otherwise the
    // loop would keep running for a form that is half closed.
    try {
        FormClose();
    } catch (...) {
        EndModal();
        throw;
    }
    EndModal();
}

// Ends the modal state without asking FormCloseQuery: the window went away
// or nobody can answer it any more.
void Form::ForceClose(int result) {
    if (!modalRunning_)
        return;
    modalResult_ = result;
    closing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    try {
        FormClose();
    } catch (...) {
        EndModal();
        throw;
    }
    EndModal();
}

void Form::EndModal() {
    // Cleared before hide(), so hideEvent sees a form that is no longer modal. loop_ is still null
    // if the form ends while BeginModal is showing it.
    modalRunning_ = false;
    hide();
    setWindowModality(Qt::NonModal);
    if (loop_)
        loop_->exit();
}

int Form::RunModalLoop() {
    // Declared first and so destroyed last: the stack entry outlives the loop and is popped even
    // when the form itself is gone.
    detail::ModalScope scope(this);
    BeginModal();
    QPointer<Form> self(this);
    QEventLoop loop;
    loop_ = &loop;
    // The form may already have ended during BeginModal, before loop_ was set. No exit() would
    // then come, and exec would wait for ever.
    if (modalRunning_)
        loop.exec(QEventLoop::DialogExec);
    // The form was deleted inside the loop, so no member may be touched from here on.
    if (!self)
        return mrCancel;
    loop_ = nullptr;
    if (modalRunning_) // the application is quitting
        ForceClose(mrCancel);
    return modalResult_;
}

void Form::NotifyActivated() {
    if (activeNotified_)
        return;
    activeNotified_ = true;
    FormActivate();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isVisible())
        NotifyActivated();
    else if (event->type() == QEvent::WindowDeactivate)
        activeNotified_ = false;
    return QDialog::event(event);
}

void Form::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as a minimised window restored, and
    // does not run the hooks again.
    if (!event->spontaneous()) {
        EnsureCreated();
        FormShow();
        // Qt gives a new window whose texts wrap at most two thirds of the
        // screen, which on a small screen cuts the wrapped lines: the window
        // takes the height its width needs.
        if (QLayout* l = layout(); l && l->hasHeightForWidth() && isWindow()) {
            const int need = l->totalHeightForWidth(width());
            if (height() < need)
                resize(width(), need);
        }
    }
    QDialog::showEvent(event);
}

void Form::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    activeNotified_ = false;
    // A result already waiting for its queued check is kept: a form hidden after mrOk was set
    // returns mrOk, not mrCancel.
    if (modalRunning_ && !closing_) // hidden by someone else: it is closed
        ForceClose(modalResult_ != mrNone ? modalResult_ : mrCancel);
    FormHide();
}

void Form::closeEvent(QCloseEvent* event) {
    if (modalRunning_) {
        // The window stays for now; the close goes through the queued check, so FormCloseQuery is
        // asked there and not here as well.
        event->ignore();
        if (!closing_)
            SetModalResult(mrCancel);
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Taken even without a usable cancel button, because QDialog would otherwise reject the
        // form. click() makes the button's own handlers run too.
        event->accept();
        if (cancelButton_ && cancelButton_->isVisibleTo(this) && cancelButton_->isEnabled())
            cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::done(int result) {
    if (modalRunning_) {
        SetModalResult(result == QDialog::Rejected ? mrCancel : result);
        return;
    }
    // Stored before close(), so that FormCloseQuery and FormClose of a modeless form can already
    // read it.
    modalResult_ = result == QDialog::Rejected ? mrCancel : result;
    close();
}

namespace {

const char* const kHelpContext = "helpContext";

std::function<void(int)>& HelpHandler() {
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void SetControlHelpContext(QWidget* control, int context) {
    control->setProperty(kHelpContext, context);
}

int HelpContextFor(const QWidget* widget) {
    // The nearest positive context wins: a control without one, in a group with 12, on a form with
    // 5, gives 12. The first form ends the search, even when its context is 0.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const int own = w->property(kHelpContext).toInt(); own > 0)
            return own;
        if (const auto* form = qobject_cast<const Form*>(w))
            return form->HelpContext();
    }
    return 0;
}

void SetHelpHandler(std::function<void(int)> handler) {
    HelpHandler() = std::move(handler);
}

bool RequestHelp(const QWidget* widget) {
    const int context = HelpContextFor(widget);
    if (context <= 0 || !HelpHandler())
        return false;
    HelpHandler()(context);
    return true;
}

// Unlike RequestHelp this passes 0 on to the handler.
void ShowHelpTopic(int context) {
    if (HelpHandler())
        HelpHandler()(context);
}

} // namespace forms
