#pragma once
// The form kit: every form of the program is built from these pieces, so
// that all of them name their controls, word their buttons and lay out alike.
//
//   auto* name = forms::Make<QLineEdit>(this, "namned");
//   auto* rows = new QFormLayout;
//   rows->addRow(forms::Make<QLabel>(this, "Label1", forms::Tr("Name:", "Namn:")), name);
//   forms::ButtonColumn buttons = forms::LayOutBeside(*this, rows);
//   forms::DialogButtons b = forms::AddDialogButtons(*this, buttons.Layout);
//
// Controls are placed by Qt layouts, never in pixels: a text that grows with
// the font or the language widens its form instead of being cut.
#include "platform/base/Messages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QBoxLayout;
class QFontMetrics;
class QFrame;
class QLayout;
class QPushButton;
class QWidget;

class QPlainTextEdit;

class QLineEdit;

namespace forms {

// A text of the interface in both languages, English first as in the menu
// table; it reads in the language chosen at start-up. It is a Text, so every
// call that takes a text takes it, and it turns into a QString where one is
// wanted.
class Tr : public Text {
public:
    Tr(const char* english, const char* swedish)
        : Text(base::SwedishUI ? swedish : english), english_(english), swedish_(swedish) {}
    // A text pair of the Qt-free layers, {english, swedish} views of literals
    // (so each ends in a NUL).
    template <class Pair>
        requires requires(const Pair& p) {
            std::string_view(p.english);
            std::string_view(p.swedish);
        }
    explicit Tr(const Pair& pair)
        : Tr(std::string_view(pair.english).data(), std::string_view(pair.swedish).data()) {}
    const char* c_str() const { return base::SwedishUI ? swedish_ : english_; }
    std::string str() const { return c_str(); }
    const char* English() const { return english_; }
    const char* Swedish() const { return swedish_; }

private:
    const char* english_;
    const char* swedish_;
};

// The string conversions every form needs (UTF-8 both ways).
inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}
// Text number n of the message table as it stands.
inline QString Str(int n) {
    return Q(base::LoadStr(n));
}

// Asks the program's help handler for help topic `context` (0: the help
// file's start); nothing without a handler.
void ShowHelpTopic(int context);

// A control of class T named `name` (its objectName: tests and help topics
// find it by that name), without or with its text.
template <class T> T* Make(QWidget* parent, const char* name) {
    T* control = new T(parent);
    control->setObjectName(QString::fromUtf8(name));
    return control;
}
template <class T> T* Make(QWidget* parent, const char* name, const QString& text) {
    T* control = new T(text, parent);
    control->setObjectName(QString::fromUtf8(name));
    return control;
}
// Names a control made elsewhere.
template <class T> T* Named(T* control, const char* name) {
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

// A field's message names the field: `text`, ": ", the field's label (the one
// a form layout gives it, or the label whose buddy it is; without its "&" and
// its closing ":") and what it holds in quotes:
//   Invalid float: Total time [s] "1e-6x"
QString FieldMessage(const QString& text, const QLineEdit& field);

// Disables a command whose work is not available yet and says so in its hint.
void MarkNotAvailable(QWidget* control);
// The same for a menu item: disabled, its hint and tool tip say so (its menus
// show tool tips). Enabling it later, by MarkAvailable or by whoever connects
// its work, gives it back its own hint.
void MarkNotAvailable(QAction* item);
void MarkAvailable(QAction* item);
using base::NotAvailableText;

// The OK/Cancel/Help row. OK ends the form with mrOk and is pressed by Enter,
// Cancel ends it with mrCancel and is pressed by Esc; Help opens the form's
// help topic (its HelpContext when clicked) and gives OK the focus back.
enum RowButton : unsigned { OkButton = 1, CancelButton = 2, HelpButton = 4, AllButtons = 7 };
struct DialogButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
};
// Adds the chosen buttons to `row` in the order OK, Cancel, Help.
DialogButtons AddDialogButtons(Form& form, QBoxLayout* row,
                               unsigned which = OkButton | CancelButton | HelpButton,
                               const char* okName = "OKBtn");
// A Help button named `name` in `row`: opens the form's help topic (its
// HelpContext when clicked) and gives `focusAfter` the focus back.
QPushButton* AddHelpButton(Form& form, QBoxLayout* row, const char* name = "HelpBtn",
                           QWidget* focusAfter = nullptr);
// A push button named `name` in `row` that ends its form with `result`
// (mrNone: an ordinary button).
QPushButton* AddButton(Form& form, QBoxLayout* row, const char* name, const QString& text,
                       int result = mrNone);

// The two shapes of the program's dialogs: the controls on the left and the
// buttons in a column on the right, or the controls above a row of buttons
// ending at the right. The returned layout takes the buttons (a row starts
// with stretch, so they sit at the right).
QBoxLayout* LayOutBeside(Form& form, QLayout* body);
QBoxLayout* LayOutAbove(Form& form, QLayout* body);
// A sunken frame holding `body`, named `name` (the framed panel of the
// OK/Cancel dialogs).
QFrame* FramedPanel(QWidget* parent, const char* name, QLayout* body);
// A horizontal line between groups of controls.
QFrame* Separator(QWidget* parent, const char* name);

// Widens a text box to show its widest line whole, up to `maxChars` average
// characters, so that its text is neither cut nor broken inside a word.
void WidenToLines(QPlainTextEdit& box, int maxChars);

// `path` shortened in its middle to at most `width` pixels of `metrics` for
// a menu item ("/home/…/Projects/Motor drive.pro"): the folders give way
// first, so that the file's name stays whole where it can.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

// Gives a window of the main window's without a saved place its starting
// place: `offset` from the main window's top left, kept on the main window's
// screen; a saved place (a non-empty `saved`) wins.
void PlaceWindow(QWidget& window, const QWidget* mainWindow, QPoint offset,
                 const QRect& saved = {});

// Shows `tool`, one of the program's single calculator windows, modeless
// beside `opener`, a window that may be modal: as the opener's child, so that
// the opener's modality leaves it the user's input. When the opener closes,
// the tool is handed back to no parent (it lives as long as the program) and
// closed with it, or left open when `closeWithOpener` is false (beside the
// window that still waits, if one does).
void ShowToolWindow(QWidget& tool, QWidget& opener, bool closeWithOpener);

// Every form of the program, for the test that opens them all. Each library
// lists its own forms; Open makes one ready to show (with its sample data
// where it edits something) and hands it to the caller.
struct ListedForm {
    std::string Name;
    std::function<QWidget*()> Open;
};
void ListForms(const std::vector<ListedForm>& forms);
const std::vector<ListedForm>& ListedForms();

} // namespace forms
