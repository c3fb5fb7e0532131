/*
 * Keeps one text window that reports on the edited project. ShowProjectDetails creates it at the
 * first request and stores it in the global VisaDetaljer, which the destructor clears again. At
 * each showing FormShow throws away the old text and fills the editor with the lines from
 * DetailsReportLines. The menu handlers then work on what the editor holds at that moment, so
 * printing and saving take the user's edits and not a fresh report.
 */
#include "shell/VisaDetaljer.h"

#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Printing.h"
#include "platform/forms/Program.h"
#include "shell/core/DetailsReport.h"

#include <QFontDatabase>
#include <QMenuBar>
#include <QPrinter>
#include <QTextEdit>
#include <QVBoxLayout>
#include <filesystem>

using forms::Q;
using forms::Tr;

TVisaDetaljer* VisaDetaljer = nullptr;

TVisaDetaljer::TVisaDetaljer(QWidget* parent) : Form(parent) {
    setObjectName("VisaDetaljer");
    SetCaption(QString("Details"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(608, 364);
    RichEdit1 = forms::Make<QTextEdit>(this, "RichEdit1");
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setAcceptRichText(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    RichEdit1->setFont(font);
    MainMenu1 = forms::Make<QMenuBar>(this, "MainMenu1");
    // Passing this as the context object ends the connection with the window, so a handler can't
    // run on a destroyed form. The action is returned for callers that need its state later.
    auto add = [this](QMenu* menu, const char* name, const Tr& text, auto handler) {
        QAction* a = menu->addAction(text.q());
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = MainMenu1->addMenu(Tr("&File", "&Arkiv").q());
    file->setObjectName("Arkiv1");
    add(file, "Skrivarinstllningar1", Tr("Printer setup...", "Skrivarinställningar..."),
        [] { forms::Program()->PrinterSetup(); });
    add(file, "Skrivut1", Tr("&Print", "S&kriv ut"), [this] { Skrivut1Click(); });
    file->addSeparator();
    add(file, "Sparaifil1", Tr("Save in file...", "Spara i fil..."), [this] { Sparaifil1Click(); });
    QMenu* edit = MainMenu1->addMenu(Tr("&Edit", "&Redigera").q());
    edit->setObjectName("Redigera1");
    // This action is kept in a field because its check mark is read and reset outside the
    // constructor.
    Tilltredigering1 = add(edit, "Tilltredigering1", Tr("Allow editing", "Tillåt redigering"),
                           [this] { Tilltredigering1Click(); });
    Tilltredigering1->setCheckable(true);
    edit->addSeparator();
    add(edit, "Markeraallt1", Tr("Select all", "Markera allt"), [this] { Markeraallt1Click(); });
    add(edit, "Font1", Tr("F&ont for selected text...", "&Font för markerad text..."),
        [this] { Font1Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(RichEdit1);
}

// Made on the main window, it goes with it: no one may find it afterwards.
TVisaDetaljer::~TVisaDetaljer() {
    // The test keeps a second instance from clearing a pointer that refers to another window.
    if (VisaDetaljer == this)
        VisaDetaljer = nullptr;
}

void TVisaDetaljer::FormShow() {
    const Project& model = forms::Program()->EditedProject();
    const std::string& file = model.CurrentProjectFile;
    SetCaption(Q(base::Msg(87) + std::filesystem::path(file).filename().string()));
    // The read-only state and the check mark must be reset together: setChecked does not emit
    // triggered, so Tilltredigering1Click won't bring them into step.
    RichEdit1->setReadOnly(true);
    Tilltredigering1->setChecked(false);
    RichEdit1->clear();
    QStringList lines;
    for (const std::string& line : DetailsReportLines(model))
        lines << Q(line);
    // Joining puts line ends only between lines, so three lines give two separators and
    // Sparaifil1Click splits them back into three.
    RichEdit1->setPlainText(lines.join('\n'));
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->setFocus();
}

void TVisaDetaljer::Tilltredigering1Click() {
    // The action has toggled itself: its check mark is the new state.
    RichEdit1->setReadOnly(!Tilltredigering1->isChecked());
}

void TVisaDetaljer::Skrivut1Click() {
    QPrinter printer;
    printer.setDocName(windowTitle());
    // The document reports no failure; a file printout is checked whole.
    if (forms::PrintSetup(printer, {}, true))
        forms::PrintReported(printer, [this](QPrinter& p) {
            RichEdit1->print(&p);
            return true;
        });
}

void TVisaDetaljer::Markeraallt1Click() {
    RichEdit1->selectAll();
}

// The dialog starts from the font at the cursor. With a selection the chosen font applies to it,
// without one to what is typed next. Saving goes through plain text, so these fonts reach a
// printout but not a saved file.
void TVisaDetaljer::Font1Click() {
    QFont font = RichEdit1->currentFont();
    if (forms::FontBox(font))
        RichEdit1->setCurrentFont(font);
    RichEdit1->setFocus();
}

void TVisaDetaljer::Sparaifil1Click() {
    // The filter index decides the format, not the extension in the path: 2 is the text filter,
    // and any other value saves rich text.
    const auto choice =
        forms::SaveFile({.filter = Tr("Formatted text file (*.rtf)|*.rtf|Text file (*.txt)|*.txt",
                                      "Formaterad textfil (*.rtf)|*.rtf|Textfil (*.txt)|*.txt"),
                         .folder = Q(forms::Program()->UserFilesFolder().string()),
                         .defaultExt = "*.rtf"});
    if (!choice)
        return;
    std::vector<std::string> lines;
    // An empty editor still yields one empty line here, since split keeps empty parts.
    for (const QString& line : RichEdit1->toPlainText().split('\n'))
        lines.push_back(forms::S(line));
    const std::string why =
        SaveDetailsReport(forms::S(choice->path()), lines, choice->filterIndex != 2);
    if (!why.empty())
        forms::ErrorBox(Q(forms::S(choice->path()) + ": " + why));
}

void ShowProjectDetails(forms::ProgramServices& program) {
    if (!VisaDetaljer) {
        VisaDetaljer = forms::Create<TVisaDetaljer>(&program.Window());
        program.RegisterAuxWindow("VisaDetaljer", VisaDetaljer);
    }
    // A visible window is only raised, because showing it anew would run FormShow and lose the
    // user's edits. A hidden one falls through to show and gets a new report.
    if (VisaDetaljer->isVisible()) {
        VisaDetaljer->raise();
        VisaDetaljer->activateWindow();
        return;
    }
    VisaDetaljer->show();
}
