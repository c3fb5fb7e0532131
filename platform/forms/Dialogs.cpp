/*
 * Puts up modal boxes and returns the user's answer, with the same three-way choice behind each
 * one. A call describes what it would show in an Interaction and hands it to the installed Script
 * if there is one; failing that, with no usable screen, it logs to stderr and returns a harmless
 * answer; otherwise it builds the real Qt dialog and runs it. The script is asked before the
 * screen is tested, so scripted answers also work on the offscreen platform. Results travel back
 * as modal result numbers, as optionals, or through reference arguments that are written only once
 * the user has accepted a real dialog.
 */
#include "platform/forms/Dialogs.h"

#include "platform/base/Messages.h"
#include "platform/forms/Kit.h"
#include "platform/forms/ModalStack.h"
#include "platform/forms/Printing.h"
#include "platform/forms/Script.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <memory>

namespace forms {

namespace {

// A message box button's answer, kept on the button.
constexpr const char* kResultProperty = "formsResult";

// Enter's button order, and the buttons' order in a box.
constexpr int kButtonOrder[] = {mrYes,    mrNo,     mrOk,  mrAbort,   mrRetry,
                                mrIgnore, mrCancel, mrAll, mrNoToAll, mrYesToAll};

// True when no person can answer a dialog: no widgets at all, or a platform
// without a screen.
bool NoScreen() {
    // The cast fails both when no application object exists and when it is a QCoreApplication or
    // QGuiApplication, neither of which can show widgets. It comes first so that the platform name
    // is asked for only when a QApplication is there.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The answer is only wording for the log; each caller returns its own value, so the two have to be
// kept in step by hand.
void ReportNoScreen(const Interaction& seen, const std::string& answer) {
    std::cerr << "forms: nobody can answer the " << Describe(seen)
              << " (no test script and no screen); answered " << answer << '\n';
}

// The active modal widget goes first, so that a box raised from inside a modal form belongs to
// that form and not to a window it blocks. The result can be null when no window is active, and
// the dialog then has no parent.
QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Reduces an extension to its bare letters by peeling from the left: "*.txt" loses the star, then
// the dot, and gives "txt". "*.*" becomes ".*" and then "*", which the last test clears, so an
// empty result means that nothing is to be added.
QString NormalisedExt(const QString& defaultExt) {
    QString ext = defaultExt.trimmed();
    if (ext.startsWith(QLatin1Char('*')))
        ext.remove(0, 1);
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext == QLatin1String("*"))
        ext.clear();
    return ext;
}

// Copies a request into the record a script sees. Fields that matter to just one kind are filled
// for that kind alone; for the other they keep the defaults of Interaction.
Interaction FileInteraction(Interaction::Kind kind, const FileRequest& r) {
    Interaction seen;
    seen.kind = kind;
    seen.caption = r.caption;
    seen.filter = r.filter;
    seen.filterIndex = r.filterIndex;
    seen.folder = r.folder;
    seen.fileName = r.fileName;
    seen.defaultExt = r.defaultExt;
    if (kind == Interaction::Kind::OpenFile) {
        seen.preview = r.preview;
        seen.multiSelect = r.multiSelect;
        seen.mustExist = r.mustExist;
    } else {
        seen.overwritePrompt = r.overwritePrompt;
    }
    return seen;
}

// A read-only pane right of the file list that follows the selection; it
// closes with the dialog.
void AddPreviewPane(QFileDialog& dialog, const FilePreview& preview) {
    // The pane needs a grid layout to sit in. Without one the dialog is left as it was, with no
    // preview.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* pane = new QPlainTextEdit(&dialog);
    pane->setObjectName("PreviewMemo");
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setMinimumWidth(pane->fontMetrics().averageCharWidth() * 30);
    pane->hide();
    // The column count is one past the last column in use, so the pane gets a new column at the
    // right edge and spans all the existing rows.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    dialog.resize(dialog.sizeHint().width() + pane->minimumWidth(), dialog.sizeHint().height());
    // Captures the pane pointer and a copy of the preview function, since it runs long after this
    // function has returned. An empty path counts as no file without asking the preview; no text
    // hides the pane and empties it, so old text cannot show up again.
    const auto show = [pane, preview](const QString& path) {
        const std::optional<QString> text = path.isEmpty() ? std::nullopt : preview(path);
        pane->setVisible(text.has_value());
        pane->setPlainText(text.value_or(QString()));
    };
    // The pane is the context object of the connection, so the connection ends when the pane is
    // destroyed with its dialog.
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane, show);
    // A selection the dialog makes itself reaches only its file-name field.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(name, &QLineEdit::textChanged, pane, [&dialog, show](const QString& n) {
            // The field holds a name relative to the folder shown, while the preview expects a
            // full path. An absolute name passes through absoluteFilePath unchanged.
            show(n.isEmpty() ? QString() : dialog.directory().absoluteFilePath(n));
        });
}

// Qt's own file dialog tells a typed folder name from a file name in the
// program's working folder, not in the folder it shows: a folder typed there
// and Enter got the default extension and "<name>.pro File not found" (or,
// saving, was taken for the file). The folder is entered instead.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Entering a folder uses up the Enter: the base accept is skipped, so the dialog stays open
    // with no result set.
    void accept() override {
        if (!EnterTypedFolder())
            QFileDialog::accept();
    }

private:
    bool EnterTypedFolder() {
        // When a folder is what is being chosen, a typed folder is the answer itself and must
        // reach the base accept.
        if (fileMode() == Directory)
            return false;
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The field is looked up by the object name Qt gives it in its own dialog. If it is
        // missing or not visible, no name was typed there and the normal accept applies.
        if (!name || !name->isVisible())
            return false;
        const QString typed = name->text();
        // Qt puts quotes round the names when several files are selected, so a quote means a list
        // and not one folder name.
        if (typed.isEmpty() || typed.contains(QLatin1Char('"')))
            return false;
        // Resolved against the folder on display: with /data shown, "plans" is tested as
        // /data/plans. A name that is no existing folder goes on to the base accept as a file
        // name.
        const QFileInfo folder(directory().absoluteFilePath(typed));
        if (!folder.isDir())
            return false;
        setDirectory(folder.absoluteFilePath());
        // Without this the name would stay in the field and the next Enter would look for it again
        // inside the folder just entered.
        name->clear();
        return true;
    }
};

} // namespace

namespace detail {

// Builds the dialog without running it. The order matters for the preview: the native dialog has
// to be switched off early so that the widgets and the layout AddPreviewPane looks for exist by
// the time it is called.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileRequest& r, bool save) {
    auto made = std::make_unique<FileDialog>(DialogParent(), r.caption, r.folder);
    QFileDialog& dialog = *made;
    // A pane of our own needs the dialog's own widgets.
    if (!save && r.preview)
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters = NameFilters(r.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1, so 2 selects filters[1]. A value outside the list is ignored
        // and the dialog keeps its own initial filter.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[r.filterIndex - 1]);
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection wins over mustExist: ExistingFiles accepts existing files only, so
        // mustExist set to false has an effect only on a single choice.
        dialog.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles
                           : r.mustExist ? QFileDialog::ExistingFile
                                         : QFileDialog::AnyFile);
    }
    // setDefaultSuffix wants a bare suffix, hence the normalised form; with "*.*" no suffix is set
    // at all.
    const QString ext = NormalisedExt(r.defaultExt);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (!save && r.preview)
        AddPreviewPane(dialog, r.preview);
    return made;
}

} // namespace detail

namespace {

// Runs the real dialog; callers have already ruled out a script and a missing screen. Acceptance
// with no file selected is treated like a cancel, so a returned choice holds at least one path and
// path() can be called on it.
std::optional<FileChoice> RealFileDialog(const FileRequest& r, bool save) {
    const std::unique_ptr<QFileDialog> made = detail::MakeFileDialog(r, save);
    QFileDialog& dialog = *made;
    const QStringList filters = NameFilters(r.filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    // Repeats the default extension on the results, for paths that come back without one. A path
    // that already has a suffix is left alone, so it is never added twice.
    for (const QString& path : dialog.selectedFiles())
        choice.paths << WithDefaultExt(path, r.defaultExt);
    // Finds the chosen filter by its exact text in the same list the dialog was given. The
    // position is turned back to counting from 1; a filter that is not in the list, as when there
    // are no filters, gives -1 and the request's own index is returned.
    const int index = int(filters.indexOf(dialog.selectedNameFilter()));
    choice.filterIndex = index >= 0 ? index + 1 : r.filterIndex;
    return choice;
}

} // namespace

// Walks kButtonOrder and takes the first member of the set: Yes, No and Cancel together give
// mrYes. An empty set gives mrOk, matching the OK button that an empty set is shown with.
int FirstButton(ButtonSet buttons) {
    for (int r : kButtonOrder)
        if (buttons & ButtonOf(r))
            return r;
    return mrOk;
}

// Yes, No and Cancel together give mrCancel, Yes and No give mrNo, and Abort, Retry and Ignore
// give mrAbort. An OK-only set has none of the four and falls through to mrOk.
int SafeButton(ButtonSet buttons) {
    for (int r : {mrCancel, mrNo, mrNoToAll, mrAbort})
        if (buttons & ButtonOf(r))
            return r;
    return FirstButton(buttons);
}

int MessageBox(const Text& text, const Text& caption, Icon icon, ButtonSet buttonSet,
               int defaultButton) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    // Settled before the record is filled, so that a script sees the OK button and SafeButton
    // works on the set really shown.
    if (buttonSet == 0)
        buttonSet = buttons::OK;
    Interaction seen;
    seen.kind = Interaction::Kind::Message;
    // The text is recorded as given; break points are added only in MakeMessageBox, so a script
    // can compare it with the plain wording.
    seen.text = text;
    seen.caption = caption;
    seen.icon = icon;
    seen.buttons = buttonSet;
    seen.defaultButton = defaultButton;
    if (Script* script = InstalledScript())
        return script->AnswerMessage(seen);
    if (NoScreen()) {
        const int answer = SafeButton(buttonSet);
        ReportNoScreen(seen, ModalResultName(answer));
        return answer;
    }

    const std::unique_ptr<QMessageBox> box =
        detail::MakeMessageBox(text, caption, icon, buttonSet, defaultButton);
    box->exec();
    // The pointer belongs to the box and is read while the box still lives. It is null when the
    // box ended without a button, which then counts as the least harmful answer rather than as the
    // default one.
    const QAbstractButton* clicked = box->clickedButton();
    return clicked ? clicked->property(kResultProperty).toInt() : SafeButton(buttonSet);
}

namespace detail {

QString Wrappable(const QString& text) {
    // A run of this many characters without a blank gets break points.
    constexpr qsizetype kLongRun = 40;
    const QChar breakPoint(0x200B); // zero-width space
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // The loop has no step of its own: a blank moves i by one and the inner loop moves it to the
    // end of a run, so each character is copied once and in order.
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        // Decided once for the whole run, so a path shorter than 40 characters keeps its slashes
        // without break points.
        const bool breakUp = end - i >= kLongRun;
        for (qsizetype since = 0; i < end; ++i) {
            out += text[i];
            ++since;
            const bool separator = text[i] == '/' || text[i] == '\\';
            // The count restarts after each break: a run of 100 characters without slashes is
            // broken after 40 and 80. The last character of a run gets no break, so a run of
            // exactly 40 without slashes comes out unchanged.
            if (breakUp && i + 1 < end && (separator || since >= kLongRun)) {
                out += breakPoint;
                since = 0;
            }
        }
    }
    return out;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const Text& text, const Text& caption, Icon icon,
                                            ButtonSet buttonSet, int defaultButton) {
    // mrAll is absent because QMessageBox has no standard button for it; the loop below must
    // handle it before calling at, which throws for a missing key.
    static const std::map<int, QMessageBox::StandardButton> standard = {
        {mrOk, QMessageBox::Ok},
        {mrCancel, QMessageBox::Cancel},
        {mrAbort, QMessageBox::Abort},
        {mrRetry, QMessageBox::Retry},
        {mrIgnore, QMessageBox::Ignore},
        {mrYes, QMessageBox::Yes},
        {mrNo, QMessageBox::No},
        {mrNoToAll, QMessageBox::NoToAll},
        {mrYesToAll, QMessageBox::YesToAll}};
    static const std::map<Icon, QMessageBox::Icon> icons = {
        {Icon::None, QMessageBox::NoIcon},
        {Icon::Information, QMessageBox::Information},
        {Icon::Warning, QMessageBox::Warning},
        {Icon::Error, QMessageBox::Critical},
        {Icon::Question, QMessageBox::Question}};
    if (buttonSet == 0)
        buttonSet = buttons::OK;
    // A long file name wraps rather than running off the screen.
    auto box = std::make_unique<QMessageBox>(icons.at(icon), caption, Wrappable(text),
                                             QMessageBox::NoButton, DialogParent());
    for (int r : kButtonOrder) {
        if (!(buttonSet & ButtonOf(r)))
            continue;
        QAbstractButton* b = r == mrAll
                                 ? box->addButton(QObject::tr("&All"), QMessageBox::AcceptRole)
                                 : box->addButton(standard.at(r));
        // The modal result is stored on the button itself, so MessageBox can read the answer
        // without translating Qt's button codes back, and the custom All button works like the
        // rest.
        b->setProperty(kResultProperty, r);
        // A default that is not in the set matches no button, and the choice is then left to
        // QMessageBox.
        if (r == (defaultButton != mrNone ? defaultButton : FirstButton(buttonSet)))
            box->setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    return box;
}

} // namespace detail

void ErrorBox(const Text& text) {
    MessageBox(text, base::LoadStr(1), Icon::Warning, buttons::OK);
}

void WarningBox(const Text& text) {
    MessageBox(text, base::LoadStr(2), Icon::Warning, buttons::OK);
}

void InfoBox(const Text& text) {
    MessageBox(text, base::LoadStr(3), Icon::Information, buttons::OK);
}

// No default is named, so Enter presses Yes. Where nobody can answer, or the box ends without a
// button, SafeButton gives mrNo and the result is false.
bool AskYesNo(const Text& text, const Text& caption) {
    return MessageBox(text, caption, Icon::Question, buttons::YesNo) == mrYes;
}

std::optional<FileChoice> OpenFile(const FileRequest& request) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    // Described before anything is shown, so the script and the log line work from the same
    // record.
    const Interaction seen = FileInteraction(Interaction::Kind::OpenFile, request);
    if (Script* script = InstalledScript())
        return script->AnswerFile(seen);
    if (NoScreen()) {
        ReportNoScreen(seen, "nothing chosen");
        return std::nullopt;
    }
    return RealFileDialog(request, false);
}

std::optional<FileChoice> SaveFile(const FileRequest& request) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    const Interaction seen = FileInteraction(Interaction::Kind::SaveFile, request);
    if (Script* script = InstalledScript())
        return script->AnswerFile(seen);
    if (NoScreen()) {
        ReportNoScreen(seen, "nothing chosen");
        return std::nullopt;
    }
    return RealFileDialog(request, true);
}

// Uses a plain QFileDialog: the typed-folder handling of FileDialog is switched off in Directory
// mode anyway.
std::optional<QString> ChooseFolder(const Text& caption, const QString& initialFolder) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    Interaction seen;
    seen.kind = Interaction::Kind::Folder;
    seen.caption = caption;
    seen.folder = initialFolder;
    if (Script* script = InstalledScript())
        return script->AnswerFolder(seen);
    if (NoScreen()) {
        ReportNoScreen(seen, "nothing chosen");
        return std::nullopt;
    }
    QFileDialog dialog(DialogParent(), caption, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool PrintSetup(QPrinter& printer, const Text& caption, bool allowPrintToFile) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    Interaction seen;
    seen.kind = Interaction::Kind::PrintSetup;
    seen.caption = caption;
    seen.allowPrintToFile = allowPrintToFile;
    if (Script* script = InstalledScript())
        return script->AnswerPrintSetup(seen, printer);
    if (NoScreen()) {
        ReportNoScreen(seen, "Cancel");
        return false;
    }
    QPrintDialog dialog(&printer, DialogParent());
    // An empty caption keeps the title Qt gives the dialog.
    if (!caption.q().isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintPreview(QPrinter& printer, const std::function<bool(QPrinter&)>& paint,
                  const Text& caption) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    Interaction seen;
    seen.kind = Interaction::Kind::PrintSetup;
    seen.caption = caption;
    // Written by the print lambda and read once the dialog has closed, so a failed print turns an
    // accepted dialog into false. If several prints are made, the last one counts.
    bool printed = true;
    // Only real prints go through PrintReported. Drawing the preview calls paint directly and
    // drops its result, so a failure there does not change the return value.
    auto print = [&](QPrinter& p) { printed = PrintReported(p, paint); };
    if (Script* script = InstalledScript()) {
        // An accepting script prints straight away on the given printer, with no preview drawn, so
        // a test runs the same paint function as the program does.
        if (!script->AnswerPrintSetup(seen, printer))
            return false;
        print(printer);
        return printed;
    }
    if (NoScreen()) {
        ReportNoScreen(seen, "Cancel");
        return false;
    }
    QPrintPreviewDialog dialog(&printer, DialogParent());
    if (!caption.q().isEmpty())
        dialog.setWindowTitle(caption);
    // The preview paints on an engine of its own; only the print itself, on
    // the printer's PDF engine (a file or a CUPS printer), writes anything.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf)
            print(*p);
        else
            paint(*p);
    });
    // Cancelling gives false whatever was painted; accepting gives the outcome of the print.
    return dialog.exec() == QDialog::Accepted && printed;
}

// The colour row sits with the effects, as in the usual font boxes; the
// sample shows the colour chosen.
void detail::AddFontColourRow(QFontDialog& box, QColor& colour) {
    // Qt offers no access to these widgets, so they are found by their make-up: the effects group
    // is the first group box holding a check box, and the sample is the first line edit inside a
    // group box. Either may stay null, and the code below copes with that.
    QGroupBox* effects = nullptr;
    QLineEdit* sample = nullptr;
    for (QGroupBox* group : box.findChildren<QGroupBox*>()) {
        if (!effects && group->findChild<QCheckBox*>())
            effects = group;
        if (!sample)
            sample = group->findChild<QLineEdit*>();
    }
    // Without an effects group the row belongs to the dialog itself, so it has an owner in either
    // case and is destroyed with the box.
    auto* row = new QWidget(effects ? static_cast<QWidget*>(effects) : &box);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make<QLabel>(row, "FontColourLabel", Tr("Colour:", "Färg:")));
    auto* button = Make<QPushButton>(row, "FontColour", Tr("Change...", "Ändra..."));
    layout->addWidget(button);
    layout->addStretch();
    // Captures the widgets by value, because the click handler keeps a copy of this after the
    // function has returned.
    const auto show = [button, sample](const QColor& c) {
        QPixmap swatch(24, 12);
        swatch.fill(c);
        button->setIcon(swatch);
        if (sample) {
            QPalette palette = sample->palette();
            palette.setColor(QPalette::Text, c);
            sample->setPalette(palette);
        }
    };
    show(colour);
    // Holds the caller's colour by reference, so each new choice is written there at once, before
    // the font box itself is accepted. ShowFontBox therefore passes a working copy.
    QObject::connect(button, &QPushButton::clicked, row, [&colour, show] {
        // A separate copy goes to the colour box, so a cancel leaves both the stored colour and
        // the swatch as they were.
        QColor chosen = colour;
        if (ColourBox(chosen)) {
            colour = chosen;
            show(colour);
        }
    });
    if (effects && effects->layout())
        effects->layout()->addWidget(row);
    else if (box.layout())
        box.layout()->addWidget(row);
}

namespace {

// The one font box: with an "Apply" button when `apply` is set, with a colour
// row when `colour` is.
bool ShowFontBox(QFont& font, QColor* colour, const Text& caption,
                 const std::function<void(const QFont&)>& apply) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    Interaction seen;
    seen.kind = Interaction::Kind::Font;
    seen.caption = caption;
    seen.font = font;
    seen.withColour = colour != nullptr;
    if (colour)
        seen.colour = *colour;
    // The script gets the caller's own font and colour along with the apply function, so it can
    // change them and try out Apply without a dialog.
    if (Script* script = InstalledScript())
        return script->AnswerFont(seen, font, apply, colour);
    if (NoScreen()) {
        ReportNoScreen(seen, "Cancel");
        return false;
    }
    // With no extras the static Qt call is enough. The box built below is needed only when a
    // button or a row has to be added.
    if (!apply && !colour) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent(), caption);
        if (ok)
            font = chosen;
        return ok;
    }
    // The colour row writes into this copy, so cancelling leaves the caller's colour alone. It is
    // declared before the box and so outlives it, as the row's reference requires.
    QColor chosen = colour ? *colour : QColor();
    // Qt's own font dialog, which takes an "Apply" button and a colour row.
    QFontDialog box(font, DialogParent());
    // The Apply button and the colour row are attached to Qt's own child widgets, which a native
    // dialog would not have.
    box.setOption(QFontDialog::DontUseNativeDialog);
    box.setWindowTitle(caption);
    // The button box is looked up only when there is something to apply; a null result skips the
    // button and the dialog works without it.
    if (auto* buttons = apply ? box.findChild<QDialogButtonBox*>() : nullptr) {
        QPushButton* button = buttons->addButton(QDialogButtonBox::Apply);
        button->setText(Tr("Apply", "Verkställ"));
        // A button with the Apply role does not accept the dialog, so the user can press it
        // repeatedly and cancel later. Fonts already applied are not taken back here on Cancel.
        QObject::connect(button, &QPushButton::clicked, &box, [&] { apply(box.currentFont()); });
    }
    if (colour)
        detail::AddFontColourRow(box, chosen);
    if (box.exec() != QDialog::Accepted)
        return false;
    // Font and colour are written back together and only after acceptance, so the caller never
    // gets one without the other.
    font = box.currentFont();
    if (colour)
        *colour = chosen;
    return true;
}

} // namespace

// The overloads differ only in what they pass on: an empty function means no Apply button and a
// null colour pointer means no colour row.
bool FontBox(QFont& font, const Text& caption) {
    return ShowFontBox(font, nullptr, caption, {});
}

bool FontBox(QFont& font, const Text& caption, const std::function<void(const QFont&)>& apply) {
    return ShowFontBox(font, nullptr, caption, apply);
}

bool FontBox(QFont& font, QColor& colour, const Text& caption) {
    return ShowFontBox(font, &colour, caption, {});
}

bool ColourBox(QColor& colour, const Text& caption) {
    detail::ModalScope scope; // scripted or real, it is a nested modal level
    Interaction seen;
    seen.kind = Interaction::Kind::Colour;
    seen.caption = caption;
    seen.colour = colour;
    if (Script* script = InstalledScript())
        return script->AnswerColour(seen, colour);
    if (NoScreen()) {
        ReportNoScreen(seen, "Cancel");
        return false;
    }
    const QColor chosen = QColorDialog::getColor(colour, DialogParent(), caption);
    // QColorDialog reports a cancel as an invalid colour, so it must be tested before the caller's
    // value is overwritten.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

QStringList NameFilters(const QString& filter) {
    if (filter.trimmed().isEmpty())
        return {};
    // Without a bar the text is already in Qt's form and is only split, so its patterns stay as
    // written, "*.*" included.
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // A description's own "(*.txt)" goes; "(version 2)" stays.
    static const QRegularExpression trailingPatterns(
        QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Goes through descriptions and patterns in pairs: "Text (*.txt)|*.txt;*.csv|All|*.*" gives
    // "Text (*.txt *.csv)" and "All (*)". A last part without a partner is dropped. Each pair
    // yields exactly one entry, which keeps filterIndex pointing at the right one.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // An entry with no patterns matches any file instead of being left out, as leaving it out
        // would shift the index of the entries after it.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        QString description = parts[i];
        description.remove(trailingPatterns);
        description = description.trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        // An entry without a description is shown as its bare patterns, such as "*.txt *.csv".
        result << (description.isEmpty() ? list : description + QStringLiteral(" (") + list + ')');
    }
    return result;
}

QString WithDefaultExt(const QString& name, const QString& defaultExt) {
    const QString ext = NormalisedExt(defaultExt);
    // Any suffix counts as an extension, not just the default one: with "txt", "report" becomes
    // "report.txt", while "v1.2" has the suffix "2" and stays as it is.
    if (ext.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + ext;
}

void ShowException(const std::exception& e) {
    MessageBox(QString::fromUtf8(e.what()), base::LoadStr(1), Icon::Error, buttons::OK);
}

// Rethrows to recover the type of the exception, so the pointer must hold one. A standard
// exception goes to the other overload for its text; anything else carries no readable text and
// gets a fixed message.
void ShowException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        ShowException(ex);
    } catch (...) {
        MessageBox("Unknown exception", base::LoadStr(1), Icon::Error, buttons::OK);
    }
}

// Trimming serves only to detect blank text; what is shown keeps its own spaces and line breaks.
void MatlabPrintHandler(const std::string& text) {
    const QString q = QString::fromStdString(text);
    if (!q.trimmed().isEmpty())
        MessageBox(q, base::LoadStr(1), Icon::Warning, buttons::OK);
}

namespace detail {

// Takes the script, the missing screen and the real event loop in the same order as the boxes
// above, with the form itself handed to the script.
int ShowModalForm(Form& form) {
    if (Script* script = InstalledScript())
        return script->AnswerForm(form);
    if (NoScreen()) {
        Interaction seen;
        seen.kind = Interaction::Kind::Form;
        seen.caption = form.Caption();
        seen.formName = form.objectName();
        // typeid on the reference gives the class of the actual form rather than Form, so the log
        // names the dialog concerned.
        seen.formClass = QString::fromStdString(Script::TypeName(typeid(form)));
        ReportNoScreen(seen, "mrCancel");
        // The form's own result is set as well as the return value, so code that reads either one
        // sees the same cancel.
        FormDriver::SetResultQuietly(form, mrCancel);
        return mrCancel;
    }
    return FormDriver::RunLoop(form);
}

} // namespace detail

} // namespace forms
