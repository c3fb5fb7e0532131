#pragma once
// Scripted answers for the dialog service, for tests. A script holds the
// interactions a test expects, in order, each with its answer; the service asks
// it instead of showing a dialog. The shared Qt test main installs a fresh,
// empty script for every test and checks at the end of the test that every
// expectation was met, so no widget test ever waits for a person:
//
//   auto& script = forms::CurrentScript();
//   script.ExpectMessage().WithCaption("Confirm delete").Containing("Zone 2").Answer(forms::mrYes);
//   script.ExpectOpenFile().WithFilter("Text (*.txt)|*.txt").Answer(dir + "/a.txt");
//   script.ExpectSaveFile().Cancel();
//   script.ExpectForm<TEditZon>([](TEditZon& f) {
//       forms::Find<QLineEdit>(f, "namned").setText("Zone 2");
//       forms::Click(f, "OKBtn");
//   });
//   … run the code under test …
//   EXPECT_EQ(script.Log()[0].caption, "Confirm delete");
//
// An interaction that does not match the next expectation (another kind, or a
// text, caption or other detail that differs), or that comes when none is
// left, fails the test with a message naming it and gets the safe answer
// (Cancel, No, nothing chosen, mrCancel for a form); the expectation stays.
// Every expectation needs an answer, except a message box with one button.
#include "platform/forms/Dialogs.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

class QPrinter;

namespace forms {

// Where a script line was written, for failure messages. The compilers' own
// builtins, because clang 14's SourceLocation does not build with
// libstdc++ 12.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) {
        return SourceLocation(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }

private:
    constexpr SourceLocation(const char* file, unsigned line) : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};

class Form;

// One modal interaction as the code under test asked for it, with the answer it got.
struct Interaction {
    enum class Kind { Message, OpenFile, SaveFile, Folder, PrintSetup, Font, Colour, Form };
    Kind kind = Kind::Message;
    QString caption;
    // message box
    QString text;
    Icon icon = Icon::None;
    ButtonSet buttons = 0;
    int defaultButton = mrNone;
    // file and folder dialogs (the folder dialog uses caption and folder)
    QString filter;
    int filterIndex = 1;
    QString folder;
    QString fileName;
    QString defaultExt;
    FilePreview preview;
    bool multiSelect = false;
    bool mustExist = false;
    bool overwritePrompt = false;
    // print set-up
    bool allowPrintToFile = false;
    // font and colour boxes: the values they started from; a font box with a
    // colour row starts from `colour` too
    QFont font;
    QColor colour;
    bool withColour = false;
    // form: its objectName and its class
    QString formName;
    QString formClass;

    // The answer: the pressed button or the form's result; for the dialogs
    // mrOk (confirmed) or mrCancel.
    int result = mrNone;
    QStringList paths;     // the chosen files or folder
    bool expected = false; // it met the script's expectation
};

// `message box "Error !": "The file …"`, `form TEditZon "Properties for zone"`, …
std::string Describe(const Interaction& interaction);
const char* KindName(Interaction::Kind kind);

class Script;

class Expectation {
public:
    virtual ~Expectation();
    Interaction::Kind Kind() const { return kind_; }
    // "message box with caption "Error !" containing "boom"", for failure messages.
    std::string Describe() const;
    const SourceLocation& Where() const { return where_; }
    bool Met() const { return met_; }

protected:
    Expectation(Interaction::Kind kind, SourceLocation where) : kind_(kind), where_(where) {}
    virtual void Constraints(std::vector<std::string>& out) const;
    // What differs between this expectation and what was shown; `form` is the
    // form for a form interaction, else null.
    virtual void Mismatches(const Interaction& seen, const Form* form,
                            std::vector<std::string>& out) const;

    std::optional<QString> caption_;
    bool answered_ = false;

private:
    friend class Script;
    Interaction::Kind kind_;
    SourceLocation where_;
    bool met_ = false;
};

namespace detail {
// WithCaption for every kind, returning the derived expectation for chaining.
template <class Derived> class ExpectationBase : public Expectation {
public:
    Derived& WithCaption(const Text& caption) {
        caption_ = caption.q();
        return static_cast<Derived&>(*this);
    }

protected:
    using Expectation::Expectation;
};
} // namespace detail

class MessageExpectation : public detail::ExpectationBase<MessageExpectation> {
public:
    MessageExpectation& WithText(const Text& text);
    MessageExpectation& Containing(const Text& part);
    MessageExpectation& WithIcon(Icon icon);
    MessageExpectation& WithButtons(ButtonSet buttons);
    // Presses the button of this modal result.
    MessageExpectation& Answer(int result);
    // Runs `look` while the box is open, before it is answered: what the
    // program shows behind it.
    MessageExpectation& WhileShown(std::function<void()> look);

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    void Constraints(std::vector<std::string>& out) const override;
    void Mismatches(const Interaction& seen, const Form* form,
                    std::vector<std::string>& out) const override;
    std::optional<QString> text_, part_;
    std::optional<Icon> icon_;
    std::optional<ButtonSet> buttons_;
    int answer_ = mrNone;
    std::function<void()> whileShown_;
};

class FileExpectation : public detail::ExpectationBase<FileExpectation> {
public:
    FileExpectation& WithFilter(const Text& filter); // as the caller gave it
    FileExpectation& InFolder(const Text& folder);   // the initial folder
    FileExpectation& WithFileName(const Text& name); // the initial file name
    // The dialog previews `path` as `text` (nullopt: the pane hidden).
    FileExpectation& Previewing(const Text& path, std::optional<QString> text);
    // Chooses files; filterIndex 0 keeps the caller's filter entry. The default
    // extension is added to a name without one, as the real dialog does.
    FileExpectation& Answer(const Text& path, int filterIndex = 0);
    FileExpectation& Answer(const QStringList& paths, int filterIndex = 0);
    FileExpectation& Cancel();

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    void Constraints(std::vector<std::string>& out) const override;
    void Mismatches(const Interaction& seen, const Form* form,
                    std::vector<std::string>& out) const override;
    std::optional<QString> filter_, folder_, fileName_;
    std::vector<std::pair<QString, std::optional<QString>>> previews_;
    QStringList paths_;
    int filterIndex_ = 0;
};

class FolderExpectation : public detail::ExpectationBase<FolderExpectation> {
public:
    FolderExpectation& InFolder(const Text& folder);
    FolderExpectation& Answer(const Text& folder);
    FolderExpectation& Cancel();

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    void Constraints(std::vector<std::string>& out) const override;
    void Mismatches(const Interaction& seen, const Form* form,
                    std::vector<std::string>& out) const override;
    std::optional<QString> folder_;
    std::optional<QString> answer_;
};

class PrintExpectation : public detail::ExpectationBase<PrintExpectation> {
public:
    // Confirms the dialog after `adjust` has set what the user would choose.
    PrintExpectation& Accept(std::function<void(QPrinter&)> adjust = {});
    PrintExpectation& Cancel();

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    std::function<void(QPrinter&)> adjust_;
    bool accept_ = false;
};

class FontExpectation : public detail::ExpectationBase<FontExpectation> {
public:
    // Presses "Apply" with this font before the answer (a font box with an
    // "Apply" button only); several in order.
    FontExpectation& Apply(const QFont& font);
    FontExpectation& Answer(const QFont& font);
    // Chooses a font and, in its colour row, a colour (a font box with one only).
    FontExpectation& Answer(const QFont& font, const QColor& colour);
    FontExpectation& Cancel();

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    std::vector<QFont> applied_;
    std::optional<QFont> answer_;
    std::optional<QColor> colour_;
};

class ColourExpectation : public detail::ExpectationBase<ColourExpectation> {
public:
    ColourExpectation& Answer(const QColor& colour);
    ColourExpectation& Cancel();

private:
    friend class Script;
    using ExpectationBase::ExpectationBase;
    std::optional<QColor> answer_;
};

class FormExpectation : public detail::ExpectationBase<FormExpectation> {
public:
    // Works the shown form like a user: fill controls, click a button that
    // closes it. A form still open when the callback returns fails the test
    // and is cancelled.
    FormExpectation& Then(std::function<void(Form&)> callback);
    // Ends the form with this result without touching its controls.
    FormExpectation& Answer(int result);

private:
    friend class Script;
    FormExpectation(std::string name, std::function<bool(const Form&)> matches,
                    SourceLocation where);
    void Constraints(std::vector<std::string>& out) const override;
    void Mismatches(const Interaction& seen, const Form* form,
                    std::vector<std::string>& out) const override;
    std::string name_;
    std::function<bool(const Form&)> matches_;
    std::function<void(Form&)> callback_;
    std::optional<int> answer_;
};

class Script {
public:
    // Receives each failure; `file` and `line` point at the expectation
    // concerned (file is null when there is none).
    using FailureHandler =
        std::function<void(const std::string& message, const char* file, int line)>;

    Script(); // empty and strict; failures go to stderr until OnFailure
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void OnFailure(FailureHandler handler);

    using Loc = SourceLocation;
    MessageExpectation& ExpectMessage(Loc where = Loc::current());
    FileExpectation& ExpectOpenFile(Loc where = Loc::current());
    FileExpectation& ExpectSaveFile(Loc where = Loc::current());
    FolderExpectation& ExpectFolder(Loc where = Loc::current());
    PrintExpectation& ExpectPrintSetup(Loc where = Loc::current());
    FontExpectation& ExpectFont(Loc where = Loc::current());
    ColourExpectation& ExpectColour(Loc where = Loc::current());
    // A form whose objectName or class name (with or without its namespace) is `name`.
    FormExpectation& ExpectForm(std::string name, std::function<void(Form&)> then = {},
                                Loc where = Loc::current());
    // A form of class T (or derived from it); the callback gets it as a T.
    template <class T, class F> FormExpectation& ExpectForm(F then, Loc where = Loc::current()) {
        return AddForm(
            TypeName(typeid(T)),
            [](const Form& f) { return dynamic_cast<const T*>(&f) != nullptr; },
            [then = std::move(then)](Form& f) mutable { then(static_cast<T&>(f)); }, where);
    }

    // Every interaction so far, in the order they began.
    const std::vector<Interaction>& Log() const { return log_; }
    // Number of expectations not met yet.
    int Pending() const;
    // Reports each expectation not met as a failure and forgets them all.
    void VerifyAllConsumed();
    // Reports a failure through the handler.
    void Fail(const std::string& message, const Loc* where = nullptr);

    // The service's side (Dialogs.cpp and Form.cpp call these).
    int AnswerMessage(Interaction seen);
    std::optional<FileChoice> AnswerFile(Interaction seen);
    std::optional<QString> AnswerFolder(Interaction seen);
    bool AnswerPrintSetup(Interaction seen, QPrinter& printer);
    // `colour` is the font box's colour row, or null for a box without one.
    bool AnswerFont(Interaction seen, QFont& font,
                    const std::function<void(const QFont&)>& apply = {}, QColor* colour = nullptr);
    bool AnswerColour(Interaction seen, QColor& colour);
    int AnswerForm(Form& form);

    static std::string TypeName(const std::type_info& type);

private:
    template <class E> E& Add(E* expectation);
    // A font or colour answer: the value when the script accepts, else false.
    // `taken` sees the expectation once it has matched, before the answer.
    template <class E, class Value>
    bool AnswerValue(const Interaction& seen, Value& value,
                     const std::function<void(const E&)>& taken = {});
    FormExpectation& AddForm(std::string name, std::function<bool(const Form&)> matches,
                             std::function<void(Form&)> then, Loc where);
    // Logs the interaction and returns the expectation it meets, or null after
    // reporting why it meets none.
    Expectation* Take(const Interaction& seen, const Form* form, std::size_t& logIndex);
    void Unanswered(const Expectation& e, const Interaction& seen);

    std::vector<std::unique_ptr<Expectation>> expected_;
    std::size_t next_ = 0;
    std::vector<Interaction> log_;
    FailureHandler onFailure_;
};

// The script the service asks; nullptr (the default) shows the real dialogs.
void InstallScript(Script* script);
Script* InstalledScript();
// The installed script; throws std::logic_error when there is none.
Script& CurrentScript();

// Installs a script for a scope and puts the previous one back.
class ScopedScript {
public:
    explicit ScopedScript(Script& script);
    ~ScopedScript();
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;

private:
    Script* previous_;
};

} // namespace forms
