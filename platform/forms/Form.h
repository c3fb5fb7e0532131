#pragma once
// The base of every form. A form is a QDialog that is shown modally with
// ShowModal() (through the dialog service, so a test script can answer it)
// and ends with a modal result, or shown as a plain window with show().
//
//   class TEditZon : public forms::Form {
//   public:
//       explicit TEditZon(QWidget* parent = nullptr) : Form(parent) {
//           setObjectName("EditZon");
//           SetCaption("Properties for zone");
//           auto* ok = new QPushButton("OK", this);
//           ok->setObjectName("OKBtn");
//           forms::SetButtonResult(ok, forms::mrOk);
//           SetDefaultButton(ok);
//           auto* cancel = new QPushButton("Cancel", this);
//           cancel->setObjectName("CancelBtn");
//           forms::SetButtonResult(cancel, forms::mrCancel);
//           SetCancelButton(cancel);
//           connect(ok, &QPushButton::clicked, this, &TEditZon::OKBtnClick);
//       }
//   protected:
//       void FormShow() override;  // …
//   };
//   auto* EditZon = forms::Create<TEditZon>();   // runs FormCreate once
//   if (EditZon->ShowModal() == forms::mrOk) …
//
// Closing a modal form: a non-zero ModalResult closes it once the handler that
// set it has returned (a click handler may set mrNone again to keep the form
// open); FormCloseQuery may refuse (the result is then mrNone again);
// FormClose runs with the result known; ShowModal returns it. Esc clicks the
// cancel button (none: Esc does nothing); closing the window gives mrCancel.
#include "platform/forms/ModalResult.h"
#include "platform/forms/Text.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <utility>

class QEventLoop;
class QPushButton;

namespace forms {

namespace detail {
class FormDriver;
class ButtonResult;
} // namespace detail

class Form : public QDialog {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the form modally and returns its modal result.
    int ShowModal();

    int ModalResult() const { return modalResult_; }
    // A non-zero result on a form shown modally closes it (see above).
    void SetModalResult(int result);
    // True between ShowModal's show and its close.
    bool ShownModally() const { return modalRunning_; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const Text& caption) { setWindowTitle(caption.q()); }

    // The form's context number in the help file.
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // The button Enter presses.
    void SetDefaultButton(QPushButton* button);
    // The button Esc presses (give it mrCancel to make Esc cancel the form).
    void SetCancelButton(QAbstractButton* button);
    QAbstractButton* CancelButton() const { return cancelButton_; }

    // Runs FormCreate unless it has run. forms::Create calls it right after
    // construction; a form made otherwise gets it at the latest before it is
    // first shown.
    void EnsureCreated();

protected:
    // Hooks for the derived forms; the defaults do nothing.
    virtual void FormCreate() {}
    virtual void FormShow() {}     // each time before the form becomes visible
    virtual void FormActivate() {} // on showing and when it becomes the active window again
    virtual bool FormCloseQuery() { return true; } // false keeps the form open
    virtual void FormClose() {}                    // closing; ModalResult() holds the result
    virtual void FormHide() {}                     // after it became hidden

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    // QDialog's accept(), reject() and done(r) end the form like a result:
    // accept gives mrOk, reject mrCancel, done(r) gives r (0 as mrCancel).
    void done(int result) override;

private:
    // A form is shown modally only through ShowModal, so the script sees it.
    using QDialog::exec;

    friend class detail::FormDriver;
    friend class detail::ButtonResult;

    void BeginModal();
    void CheckClose();
    void ScheduleCloseCheck();
    void CloseModal();
    void ForceClose(int result);
    void EndModal();
    int RunModalLoop();
    void NotifyActivated();

    int modalResult_ = mrNone;
    std::uint64_t resultWrites_ = 0; // lets a button tell whether its handler set a result
    int helpContext_ = 0;
    bool created_ = false;
    bool modalRunning_ = false;
    bool closing_ = false;
    bool activeNotified_ = false;
    QPointer<QAbstractButton> cancelButton_;
    QEventLoop* loop_ = nullptr;
};

// Gives a button a modal result: clicking it sets its form's ModalResult to
// `result` before the button's own click handlers run, whatever order they were
// connected in, so a handler may set mrNone to keep the form open. mrNone
// takes the result away again.
void SetButtonResult(QAbstractButton* button, int result);
int ButtonResultOf(const QAbstractButton* button);

// F1 help on a control: the control's own context, else its form's. The
// program sets the handler that opens the help file; without one, or without
// a context, F1 goes on as any other key.
void SetControlHelpContext(QWidget* control, int context);
int HelpContextFor(const QWidget* widget);
void SetHelpHandler(std::function<void(int)> handler);
// Asks the handler for the help of `widget`; false when nothing was shown.
bool RequestHelp(const QWidget* widget);

// Makes a form and runs its FormCreate.
template <class T, class... Args> T* Create(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    form->EnsureCreated();
    return form;
}

} // namespace forms
