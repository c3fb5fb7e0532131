/*
 * Answers modal boxes, dialogs and forms from a prepared list instead of a user. The Expect
 * methods append expectations to a Script, and the builder methods on those set what must be seen
 * and what to reply. The Answer methods of Script describe the interaction being shown and hand it
 * to Take, which logs it and compares it with the next expectation in line; only a match moves the
 * line on. The reply is then checked against what the interaction allows, and the outcome goes
 * into the log entry. A deviation is reported through Fail and gives the caller a fallback answer.
 */
#include "platform/forms/Script.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalStack.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <bit>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <stdexcept>

namespace forms {

namespace {

// The script that answers now, or nullptr. It is not owned: a script clears it when destroyed
// while installed.
Script* g_script = nullptr;

std::string Quoted(const QString& s) {
    return '"' + s.toStdString() + '"';
}

// The separator goes in only once there is some text, so empty parts at the front leave none: "a"
// and "b" with "/" give "a/b", while "" and "b" give "b".
std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

const char* IconName(Icon icon) {
    switch (icon) {
    case Icon::None:
        return "no icon";
    case Icon::Information:
        return "information icon";
    case Icon::Warning:
        return "warning icon";
    case Icon::Error:
        return "error icon";
    case Icon::Question:
        return "question icon";
    }
    return "icon";
}

std::string ButtonNames(ButtonSet buttons) {
    // Indexed by modal result, so the order must follow the result numbers; entry 0 stands for no
    // result and the loop skips it. A set of OK and Cancel gives "buttons OK/Cancel".
    static const char* const names[] = {"",    "OK", "Cancel", "Abort",     "Retry",     "Ignore",
                                        "Yes", "No", "All",    "No to all", "Yes to all"};
    std::vector<std::string> out;
    for (int r = 1; r < int(std::size(names)); ++r)
        if (buttons & ButtonOf(r))
            out.push_back(names[r]);
    return "buttons " + Join(out, "/");
}

// Makes two spellings of one folder compare equal: "/a/b/" and "/a/./b" both become "/a/b".
QString CleanFolder(const QString& folder) {
    return folder.isEmpty() ? folder : QDir::cleanPath(folder);
}

// Cuts at the last "::", so "forms::Form" gives "Form"; a name without one comes back whole.
std::string Unqualified(const std::string& name) {
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The no-answer failure text is the same for every kind.
std::string NoAnswer(const Interaction& seen) {
    return "the script gives no answer for the " + Describe(seen);
}

} // namespace

const char* KindName(Interaction::Kind kind) {
    switch (kind) {
    case Interaction::Kind::Message:
        return "message box";
    case Interaction::Kind::OpenFile:
        return "open-file dialog";
    case Interaction::Kind::SaveFile:
        return "save-file dialog";
    case Interaction::Kind::Folder:
        return "folder dialog";
    case Interaction::Kind::PrintSetup:
        return "print set-up dialog";
    case Interaction::Kind::Font:
        return "font dialog";
    case Interaction::Kind::Colour:
        return "colour dialog";
    case Interaction::Kind::Form:
        return "form";
    }
    // Reached only by a value outside the enumeration; with no default above, a compiler can warn
    // when a new kind lacks its case.
    return "interaction";
}

// Builds the text that failure messages use for what was shown, such as: message box "Save":
// "Overwrite?". Empty parts are left out, and a form's object name is added only when it differs
// from its class.
std::string Describe(const Interaction& seen) {
    std::string out = KindName(seen.kind);
    if (seen.kind == Interaction::Kind::Form) {
        out += ' ' + seen.formClass.toStdString();
        if (!seen.formName.isEmpty() && seen.formName != seen.formClass)
            out += " (" + seen.formName.toStdString() + ')';
    }
    if (!seen.caption.isEmpty())
        out += ' ' + Quoted(seen.caption);
    switch (seen.kind) {
    case Interaction::Kind::Message:
        out += ": " + Quoted(seen.text);
        break;
    case Interaction::Kind::OpenFile:
    case Interaction::Kind::SaveFile:
    case Interaction::Kind::Folder: {
        std::vector<std::string> details;
        if (!seen.filter.isEmpty())
            details.push_back("filter " + Quoted(seen.filter));
        if (!seen.folder.isEmpty())
            details.push_back("folder " + Quoted(seen.folder));
        if (!seen.fileName.isEmpty())
            details.push_back("file name " + Quoted(seen.fileName));
        if (!details.empty())
            out += " (" + Join(details, ", ") + ')';
        break;
    }
    default:
        break;
    }
    return out;
}

// --- expectations ---------------------------------------------------------

Expectation::~Expectation() = default;

// Lists only the constraints that were set, which the virtual Constraints collects; without any,
// the kind's name stands alone.
std::string Expectation::Describe() const {
    std::vector<std::string> constraints;
    Constraints(constraints);
    std::string out = KindName(kind_);
    if (!constraints.empty())
        out += " with " + Join(constraints, ", ");
    return out;
}

void Expectation::Constraints(std::vector<std::string>& out) const {
    if (caption_)
        out.push_back("caption " + Quoted(*caption_));
}

// Adds one reason for each constraint that is set and not met. An expectation without constraints
// adds none and so accepts whatever has its kind; Take treats an empty list as a match.
void Expectation::Mismatches(const Interaction& seen, const Form*,
                             std::vector<std::string>& out) const {
    if (caption_ && seen.caption != *caption_)
        out.push_back("its caption is " + Quoted(seen.caption) + ", not " + Quoted(*caption_));
}

MessageExpectation& MessageExpectation::WithText(const Text& text) {
    text_ = text.q();
    return *this;
}

MessageExpectation& MessageExpectation::Containing(const Text& part) {
    part_ = part.q();
    return *this;
}

MessageExpectation& MessageExpectation::WithIcon(Icon icon) {
    icon_ = icon;
    return *this;
}

MessageExpectation& MessageExpectation::WithButtons(ButtonSet buttons) {
    buttons_ = buttons;
    return *this;
}

// The separate flag tells a chosen answer from none at all, since an unanswered box is treated
// differently in AnswerMessage.
MessageExpectation& MessageExpectation::Answer(int result) {
    answer_ = result;
    answered_ = true;
    return *this;
}

MessageExpectation& MessageExpectation::WhileShown(std::function<void()> look) {
    whileShown_ = std::move(look);
    return *this;
}

void MessageExpectation::Constraints(std::vector<std::string>& out) const {
    Expectation::Constraints(out);
    if (text_)
        out.push_back("text " + Quoted(*text_));
    if (part_)
        out.push_back("text containing " + Quoted(*part_));
    if (icon_)
        out.push_back(IconName(*icon_));
    if (buttons_)
        out.push_back(ButtonNames(*buttons_));
}

void MessageExpectation::Mismatches(const Interaction& seen, const Form* form,
                                    std::vector<std::string>& out) const {
    Expectation::Mismatches(seen, form, out);
    // The text shown is not repeated here, because Take puts this reason after a description that
    // already quotes it. An exact text and a contained part may both be set, and then both must
    // hold.
    if (text_ && seen.text != *text_)
        out.push_back("its text is not " + Quoted(*text_));
    if (part_ && !seen.text.contains(*part_))
        out.push_back("its text does not contain " + Quoted(*part_));
    if (icon_ && seen.icon != *icon_)
        out.push_back(std::string("it has the ") + IconName(seen.icon) + ", not the " +
                      IconName(*icon_));
    if (buttons_ && seen.buttons != *buttons_)
        out.push_back("it has " + ButtonNames(seen.buttons) + ", not " + ButtonNames(*buttons_));
}

FileExpectation& FileExpectation::WithFilter(const Text& filter) {
    filter_ = filter.q();
    return *this;
}

FileExpectation& FileExpectation::InFolder(const Text& folder) {
    folder_ = folder.q();
    return *this;
}

FileExpectation& FileExpectation::WithFileName(const Text& name) {
    fileName_ = name.q();
    return *this;
}

// Adds one preview to check and may be called several times. A missing text means that no preview
// pane is expected for this path, which differs from a pane with empty text.
FileExpectation& FileExpectation::Previewing(const Text& path, std::optional<QString> text) {
    previews_.emplace_back(path.q(), std::move(text));
    return *this;
}

FileExpectation& FileExpectation::Answer(const Text& path, int filterIndex) {
    return Answer(QStringList{path.q()}, filterIndex);
}

// A filter index of 0 or less keeps the one the dialog came with. An empty list of paths has the
// same effect as Cancel.
FileExpectation& FileExpectation::Answer(const QStringList& paths, int filterIndex) {
    paths_ = paths;
    filterIndex_ = filterIndex;
    answered_ = true;
    return *this;
}

// An answered expectation without paths is how AnswerFile recognises a cancelled dialog.
FileExpectation& FileExpectation::Cancel() {
    paths_.clear();
    answered_ = true;
    return *this;
}

void FileExpectation::Constraints(std::vector<std::string>& out) const {
    Expectation::Constraints(out);
    if (filter_)
        out.push_back("filter " + Quoted(*filter_));
    if (folder_)
        out.push_back("folder " + Quoted(*folder_));
    if (fileName_)
        out.push_back("file name " + Quoted(*fileName_));
    for (const auto& [path, text] : previews_)
        out.push_back("preview of " + Quoted(path));
}

void FileExpectation::Mismatches(const Interaction& seen, const Form* form,
                                 std::vector<std::string>& out) const {
    Expectation::Mismatches(seen, form, out);
    if (filter_ && seen.filter != *filter_)
        out.push_back("its filter is " + Quoted(seen.filter) + ", not " + Quoted(*filter_));
    // Compared in cleaned form, but reported as given, so the message shows the spellings in use.
    if (folder_ && CleanFolder(seen.folder) != CleanFolder(*folder_))
        out.push_back("it starts in " + Quoted(seen.folder) + ", not in " + Quoted(*folder_));
    if (fileName_ && seen.fileName != *fileName_)
        out.push_back("its file name is " + Quoted(seen.fileName) + ", not " + Quoted(*fileName_));
    for (const auto& [path, text] : previews_) {
        // One report is enough: without a preview function, each further path would fail for the
        // same reason.
        if (!seen.preview) {
            out.push_back("it has no preview");
            break;
        }
        // The dialog's own preview function runs here, while matching, and so before the answer is
        // looked at.
        const std::optional<QString> shown = seen.preview(path);
        const auto describe = [](const std::optional<QString>& t) {
            return t ? Quoted(*t) : std::string("no pane");
        };
        if (shown != text)
            out.push_back("it previews " + Quoted(path) + " as " + describe(shown) + ", not " +
                          describe(text));
    }
}

FolderExpectation& FolderExpectation::InFolder(const Text& folder) {
    folder_ = folder.q();
    return *this;
}

FolderExpectation& FolderExpectation::Answer(const Text& folder) {
    answer_ = folder.q();
    answered_ = true;
    return *this;
}

// Answered but without a folder means cancelled; not answered at all is a failure in AnswerFolder.
FolderExpectation& FolderExpectation::Cancel() {
    answer_.reset();
    answered_ = true;
    return *this;
}

void FolderExpectation::Constraints(std::vector<std::string>& out) const {
    Expectation::Constraints(out);
    if (folder_)
        out.push_back("folder " + Quoted(*folder_));
}

void FolderExpectation::Mismatches(const Interaction& seen, const Form* form,
                                   std::vector<std::string>& out) const {
    Expectation::Mismatches(seen, form, out);
    if (folder_ && CleanFolder(seen.folder) != CleanFolder(*folder_))
        out.push_back("it starts in " + Quoted(seen.folder) + ", not in " + Quoted(*folder_));
}

// The adjustment may be empty; the printer is then accepted as it stands.
PrintExpectation& PrintExpectation::Accept(std::function<void(QPrinter&)> adjust) {
    adjust_ = std::move(adjust);
    accept_ = true;
    answered_ = true;
    return *this;
}

PrintExpectation& PrintExpectation::Cancel() {
    adjust_ = {};
    accept_ = false;
    answered_ = true;
    return *this;
}

// Queues a font for the Apply button; several are applied in the order given. This alone is no
// answer, so the expectation still needs Answer or Cancel.
FontExpectation& FontExpectation::Apply(const QFont& font) {
    applied_.push_back(font);
    return *this;
}

FontExpectation& FontExpectation::Answer(const QFont& font) {
    answer_ = font;
    // Drops the colour of an earlier answer, so the last call alone decides.
    colour_.reset();
    answered_ = true;
    return *this;
}

FontExpectation& FontExpectation::Answer(const QFont& font, const QColor& colour) {
    // Must come before the colour is set, because it clears the colour.
    Answer(font);
    colour_ = colour;
    return *this;
}

FontExpectation& FontExpectation::Cancel() {
    answer_.reset();
    colour_.reset();
    answered_ = true;
    return *this;
}

ColourExpectation& ColourExpectation::Answer(const QColor& colour) {
    answer_ = colour;
    answered_ = true;
    return *this;
}

ColourExpectation& ColourExpectation::Cancel() {
    answer_.reset();
    answered_ = true;
    return *this;
}

// The name serves the messages only; whether a form is the expected one is decided by the function
// passed with it.
FormExpectation::FormExpectation(std::string name, std::function<bool(const Form&)> matches,
                                 SourceLocation where)
    : ExpectationBase(Interaction::Kind::Form, where), name_(std::move(name)),
      matches_(std::move(matches)) {}

// Replaces an earlier Answer. An empty callback leaves the expectation unanswered again.
FormExpectation& FormExpectation::Then(std::function<void(Form&)> callback) {
    callback_ = std::move(callback);
    answer_.reset();
    answered_ = bool(callback_);
    return *this;
}

FormExpectation& FormExpectation::Answer(int result) {
    // AnswerForm looks at the callback first, so one left from an earlier Then would win over this
    // result.
    callback_ = {};
    answer_ = result;
    answered_ = true;
    return *this;
}

void FormExpectation::Constraints(std::vector<std::string>& out) const {
    // Put before the inherited constraints, so the text starts with the name: form with name
    // About, caption "About".
    out.push_back("name " + name_);
    Expectation::Constraints(out);
}

void FormExpectation::Mismatches(const Interaction& seen, const Form* form,
                                 std::vector<std::string>& out) const {
    if (!form || !matches_(*form))
        out.push_back("it is not a " + name_);
    Expectation::Mismatches(seen, form, out);
}

// --- the script -----------------------------------------------------------

Script::Script() = default;

// Leaves no dangling global pointer behind; when another script is installed by now, that one
// stays.
Script::~Script() {
    if (g_script == this)
        g_script = nullptr;
}

void Script::OnFailure(FailureHandler handler) {
    onFailure_ = std::move(handler);
}

// Appends the new expectation at the end of the line. The list holds pointers, so the returned
// reference stays good while more are added.
template <class E> E& Script::Add(E* expectation) {
    expected_.emplace_back(expectation);
    return *expectation;
}

MessageExpectation& Script::ExpectMessage(Loc where) {
    return Add(new MessageExpectation(Interaction::Kind::Message, where));
}

FileExpectation& Script::ExpectOpenFile(Loc where) {
    return Add(new FileExpectation(Interaction::Kind::OpenFile, where));
}

FileExpectation& Script::ExpectSaveFile(Loc where) {
    return Add(new FileExpectation(Interaction::Kind::SaveFile, where));
}

FolderExpectation& Script::ExpectFolder(Loc where) {
    return Add(new FolderExpectation(Interaction::Kind::Folder, where));
}

PrintExpectation& Script::ExpectPrintSetup(Loc where) {
    return Add(new PrintExpectation(Interaction::Kind::PrintSetup, where));
}

FontExpectation& Script::ExpectFont(Loc where) {
    return Add(new FontExpectation(Interaction::Kind::Font, where));
}

ColourExpectation& Script::ExpectColour(Loc where) {
    return Add(new ColourExpectation(Interaction::Kind::Colour, where));
}

FormExpectation& Script::ExpectForm(std::string name, std::function<void(Form&)> then, Loc where) {
    // Captures a copy of the name, since the original is moved from in the call below. The object
    // name is tried first, then the C++ type and Qt's class name, both with and without namespace:
    // "About" matches a form of type forms::About. For a class without Q_OBJECT, Qt's name is that
    // of its nearest base that has it, so a base's name can match too.
    auto matches = [name](const Form& f) {
        if (f.objectName().toStdString() == name)
            return true;
        const std::string type = TypeName(typeid(f));
        const std::string meta = f.metaObject()->className();
        return type == name || Unqualified(type) == name || meta == name ||
               Unqualified(meta) == name;
    };
    return AddForm(std::move(name), std::move(matches), std::move(then), where);
}

FormExpectation& Script::AddForm(std::string name, std::function<bool(const Form&)> matches,
                                 std::function<void(Form&)> then, Loc where) {
    auto& e = Add(new FormExpectation(std::move(name), std::move(matches), where));
    // Without a callback the form stays unanswered until the caller uses Then or Answer on the
    // result.
    if (then)
        e.Then(std::move(then));
    return e;
}

// With five expectations and two met, this gives 3. The difference cannot go below zero, as next_
// never passes the end of the list.
int Script::Pending() const {
    return int(expected_.size() - next_);
}

// Reports each expectation left over and moves past it, so a second call does not report them
// again.
void Script::VerifyAllConsumed() {
    for (; next_ < expected_.size(); ++next_) {
        const Expectation& e = *expected_[next_];
        Fail("the expected " + e.Describe() + " was never shown", &e.Where());
    }
}

// Without a handler the text goes to the error stream and the source position is dropped. Unless a
// handler throws, control returns to the caller, which therefore has to supply an answer of its
// own.
void Script::Fail(const std::string& message, const Loc* where) {
    if (onFailure_)
        onFailure_(message, where ? where->file_name() : nullptr, where ? int(where->line()) : 0);
    else
        std::cerr << "forms script: " << message << '\n';
}

// Gives the matching expectation, or nullptr after reporting a failure. The log entry is made
// first, so logIndex is valid in both cases. Callers keep the index rather than a reference,
// because a callback may open further interactions that add to the log.
Expectation* Script::Take(const Interaction& seen, const Form* form, std::size_t& logIndex) {
    log_.push_back(seen);
    logIndex = log_.size() - 1;
    if (next_ >= expected_.size()) {
        Fail("unexpected " + Describe(seen));
        return nullptr;
    }
    Expectation& e = *expected_[next_];
    std::vector<std::string> differences;
    // Only expectations of the same kind are compared in detail. This test also carries the
    // callers' static casts: the expectation returned has the kind they asked for.
    if (e.Kind() == seen.kind)
        e.Mismatches(seen, form, differences);
    if (e.Kind() != seen.kind || !differences.empty()) {
        std::string message =
            "unexpected " + Describe(seen) + "; the script expects next: " + e.Describe();
        if (!differences.empty())
            message += " (" + Join(differences, "; ") + ')';
        Fail(message, &e.Where());
        // The expectation stays next in line, so an extra box in between does not use it up and a
        // later one can still meet it.
        return nullptr;
    }
    // Moved on before the answer is given, so that a box opened from within a callback meets the
    // following expectation and not this one again.
    ++next_;
    e.met_ = true;
    log_[logIndex].expected = true;
    return &e;
}

void Script::Unanswered(const Expectation& e, const Interaction& seen) {
    Fail(NoAnswer(seen), &e.Where());
}

// Starts from the fallback button and replaces it only by an answer the box really offers. A box
// that met no expectation, lacks a needed answer or is answered with a button it does not have
// gets the fallback.
int Script::AnswerMessage(Interaction seen) {
    std::size_t i = 0;
    auto* e = static_cast<MessageExpectation*>(Take(seen, nullptr, i));
    // Runs before the answer is worked out, and even when none was set.
    if (e && e->whileShown_)
        e->whileShown_();
    int answer = SafeButton(seen.buttons);
    if (e && !e->answered_) {
        // A box with a single button leaves nothing to choose, so the script need not name an
        // answer.
        if (std::popcount(seen.buttons) == 1)
            answer = FirstButton(seen.buttons);
        else
            Unanswered(*e, seen);
    } else if (e && !(seen.buttons & ButtonOf(e->answer_))) {
        Fail("the script answers " + ModalResultName(e->answer_) + " to the " + Describe(seen) +
                 ", which has no such button",
             &e->Where());
    } else if (e) {
        answer = e->answer_;
    }
    log_[i].result = answer;
    return answer;
}

std::optional<FileChoice> Script::AnswerFile(Interaction seen) {
    std::size_t i = 0;
    auto* e = static_cast<FileExpectation*>(Take(seen, nullptr, i));
    // Logged as cancelled from the start, so the early returns below need not set it; only a
    // completed choice changes it to mrOk.
    log_[i].result = mrCancel;
    if (!e)
        return std::nullopt;
    if (!e->answered_) {
        Unanswered(*e, seen);
        return std::nullopt;
    }
    if (e->paths_.isEmpty())
        return std::nullopt;
    if (e->paths_.size() > 1 && !seen.multiSelect) {
        Fail("the script chooses " + std::to_string(e->paths_.size()) + " files in the " +
                 Describe(seen) + ", which lets the user choose one",
             &e->Where());
        return std::nullopt;
    }
    FileChoice choice;
    for (const QString& path : e->paths_) {
        // The extension is dealt with before the existence test, so the path tested is the very
        // path returned.
        const QString chosen = WithDefaultExt(path, seen.defaultExt);
        if (seen.mustExist && !QFileInfo::exists(chosen)) {
            Fail("the script chooses " + Quoted(chosen) + " in the " + Describe(seen) +
                     ", which accepts only existing files",
                 &e->Where());
            // One missing file discards the whole choice, including the paths already collected.
            return std::nullopt;
        }
        choice.paths << chosen;
    }
    // With a scripted index of 0 the dialog's index is kept; with 2 the result is 2.
    choice.filterIndex = e->filterIndex_ > 0 ? e->filterIndex_ : seen.filterIndex;
    log_[i].result = mrOk;
    log_[i].paths = choice.paths;
    return choice;
}

std::optional<QString> Script::AnswerFolder(Interaction seen) {
    std::size_t i = 0;
    auto* e = static_cast<FolderExpectation*>(Take(seen, nullptr, i));
    log_[i].result = mrCancel;
    if (!e)
        return std::nullopt;
    if (!e->answered_) {
        Unanswered(*e, seen);
        return std::nullopt;
    }
    if (!e->answer_)
        return std::nullopt;
    // A path that exists but is a file is refused as well.
    if (!QFileInfo(*e->answer_).isDir()) {
        Fail("the script chooses " + Quoted(*e->answer_) + " in the " + Describe(seen) +
                 ", which is not an existing folder",
             &e->Where());
        return std::nullopt;
    }
    log_[i].result = mrOk;
    log_[i].paths = QStringList{*e->answer_};
    return *e->answer_;
}

bool Script::AnswerPrintSetup(Interaction seen, QPrinter& printer) {
    std::size_t i = 0;
    auto* e = static_cast<PrintExpectation*>(Take(seen, nullptr, i));
    log_[i].result = mrCancel;
    if (!e)
        return false;
    if (!e->answered_) {
        Unanswered(*e, seen);
        return false;
    }
    if (!e->accept_)
        return false;
    // Works on the caller's printer itself, and only after acceptance, so a cancelled set-up
    // leaves the printer untouched.
    if (e->adjust_)
        e->adjust_(printer);
    log_[i].result = mrOk;
    return true;
}

// The part shared by font and colour boxes. E must keep its answer as an optional Value, where
// empty means cancelled. The caller's value is written only when one was chosen.
template <class E, class Value>
bool Script::AnswerValue(const Interaction& seen, Value& value,
                         const std::function<void(const E&)>& taken) {
    std::size_t i = 0;
    auto* e = static_cast<E*>(Take(seen, nullptr, i));
    log_[i].result = mrCancel;
    if (!e)
        return false;
    // Called before the answer is examined, so fonts are applied even when the script then cancels
    // the box, as a user could do.
    if (taken)
        taken(*e);
    if (!e->answered_) {
        Unanswered(*e, seen);
        return false;
    }
    if (!e->answer_)
        return false;
    value = *e->answer_;
    log_[i].result = mrOk;
    return true;
}

bool Script::AnswerFont(Interaction seen, QFont& font,
                        const std::function<void(const QFont&)>& apply, QColor* colour) {
    // Held back here until the box is known to be accepted; a cancelled box must not change the
    // caller's colour.
    std::optional<QColor> chosenColour;
    const bool chosen = AnswerValue<FontExpectation>(seen, font, [&](const FontExpectation& e) {
        // Neither failure here stops the answer: a font chosen by the script is still returned.
        if (!e.applied_.empty() && !apply)
            Fail("the script presses Apply on a font box without an Apply button", &e.Where());
        else
            for (const QFont& f : e.applied_)
                apply(f);
        if (e.colour_ && !colour)
            Fail("the script chooses a colour in a font box without a colour row", &e.Where());
        else
            chosenColour = e.colour_;
    });
    // A colour is kept only when the caller passed a place for it, or when the script named none,
    // so the pointer is not null here.
    if (chosen && chosenColour)
        *colour = *chosenColour;
    return chosen;
}

bool Script::AnswerColour(Interaction seen, QColor& colour) {
    return AnswerValue<ColourExpectation>(seen, colour);
}

// Takes a form through its modal life without waiting for a user: begin, callback or fixed result,
// pending events, close check. Whatever happens in between, the form is not left open by choice:
// one still open at the end is reported if need be and then forced shut.
int Script::AnswerForm(Form& form) {
    using detail::FormDriver;
    Interaction seen;
    seen.kind = Interaction::Kind::Form;
    seen.caption = form.Caption();
    seen.formName = form.objectName();
    seen.formClass = QString::fromStdString(TypeName(typeid(form)));
    std::size_t i = 0;
    auto* e = static_cast<FormExpectation*>(Take(seen, &form, i));
    if (!e) {
        // The form was never begun, so the result is written directly, with no close check.
        FormDriver::SetResultQuietly(form, mrCancel);
        log_[i].result = mrCancel;
        return mrCancel;
    }

    // The callback, the events or the closing may delete the form, so each later step asks this
    // pointer first.
    QPointer<Form> alive(&form);
    const std::string what = Describe(seen);
    bool failed = false; // one failure is enough to explain a form left open
    // Turns an exception into a reported failure, so the closing steps and the log entry still
    // follow.
    auto guarded = [&](const char* step, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& ex) {
            Fail(std::string(step) + " of the " + what + " threw: " + ex.what(), &e->Where());
            failed = true;
        } catch (...) {
            Fail(std::string(step) + " of the " + what + " threw", &e->Where());
            failed = true;
        }
    };
    {
        // Puts the form on the modal stack until the block ends. The closing steps must stay
        // inside, since a form closes only while it is the innermost interaction.
        detail::ModalScope scope(&form);
        guarded("showing", [&] { FormDriver::Begin(form); });
        // Showing may itself have closed or deleted the form, and then there is nothing left to
        // answer.
        if (alive && FormDriver::Open(form)) {
            if (e->callback_)
                guarded("the script's callback", [&] { e->callback_(form); });
            else if (e->answer_)
                form.SetModalResult(*e->answer_);
            else
                Unanswered(*e, seen);
        }
        guarded("closing", [&] {
            // Work queued by the callback is done before the close check. It may delete the form,
            // hence the test that follows.
            ProcessPendingEvents();
            if (alive)
                FormDriver::CheckClose(form);
        });
        if (alive && FormDriver::Open(form)) {
            // An unanswered form or a step that threw has been reported already, so a second
            // message is left out; the forced closing happens in any case.
            if (e->answered_ && !failed)
                Fail("the " + what +
                         " is still open after the script's callback (modal result mrNone); "
                         "close it there, e.g. by clicking a button that has a modal result",
                     &e->Where());
            guarded("closing", [&] { FormDriver::ForceClose(form, mrCancel); });
        }
    }
    // A form deleted on the way has no result to read and counts as cancelled.
    const int result = alive ? form.ModalResult() : mrCancel;
    log_[i].result = result;
    return result;
}

// Gives the readable C++ name, "forms::Form" for "N5forms4FormE", or the raw name when that cannot
// be had. The buffer comes from malloc, so free releases it; on failure it is null, which free
// accepts.
std::string Script::TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

// Replaces whichever script is installed; nullptr leaves none. The caller keeps ownership.
void InstallScript(Script* script) {
    g_script = script;
}

Script* InstalledScript() {
    return g_script;
}

// For callers that need a script: throws where InstalledScript would return nullptr.
Script& CurrentScript() {
    if (!g_script)
        throw std::logic_error("no forms::Script is installed");
    return *g_script;
}

// Remembers the script in force before replacing it, so scopes can be nested.
ScopedScript::ScopedScript(Script& script) : previous_(g_script) {
    g_script = &script;
}

// Scopes must end in the reverse order of their making, and the earlier script must still exist,
// since its pointer is put back as it was.
ScopedScript::~ScopedScript() {
    g_script = previous_;
}

} // namespace forms
