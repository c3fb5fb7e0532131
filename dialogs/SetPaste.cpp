/*
 * Pastes the object held by SetCopy's clipboard into a zone of the edited project, and wires the
 * main window's copy and paste actions. FormActivate reads the clipboard text, notes its kind in
 * PasteKind and lists the zones; Button1Click prepares a plan from the text, may ask about its
 * size and then commits it. The file commands load into the same clipboard and show the same
 * dialog, so they replace what was copied before. AttachCopyAndPaste has to run after SetCopy
 * exists, or Copied is not hooked up.
 */
#include "dialogs/SetPaste.h"

#include "dialogs/SetCopy.h"
#include "model/ObjectCopy.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Q;
using forms::Str;
using forms::Tr;

TSetPaste* SetPaste = nullptr;

namespace {

std::string ClipboardText() {
    return SetCopy ? SetCopy->Clipboard : std::string();
}

} // namespace

TSetPaste::TSetPaste(QWidget* parent) : Form(parent) {
    setObjectName("SetPaste");
    SetCaption(Tr("Paste object", "Klistra in objekt"));
    SetHelpContext(43);
    auto* body = new QVBoxLayout;
    Label3 = forms::Make<QLabel>(this, "Label3", Tr("Object in clipboard:", "Objekt i urklipp:"));
    Label4 = forms::Make<QLabel>(this, "Label4", Tr("Type of object:", "Typ av objekt:"));
    Label4->setWordWrap(true);
    Labelx = forms::Make<QLabel>(
        this, "Labelx",
        Tr("Select target zone in list", "Markera i listan i vilken zon objektet skall placeras"));
    ListBox1 = forms::Make<QListWidget>(this, "ListBox1");
    ListBox1->setMinimumHeight(ListBox1->fontMetrics().height() * 10);
    body->addWidget(Label3);
    body->addWidget(Label4);
    body->addWidget(Labelx);
    body->addWidget(ListBox1, 1);

    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    Button1 = forms::AddButton(*this, buttons, "Button1", Tr("Paste", "Klistra in"), forms::mrOk);
    SetDefaultButton(Button1);
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    SetCancelButton(Button2);
    Button3 = forms::AddHelpButton(*this, buttons, "Button3", Button1);
    buttons->addStretch(1);

    connect(Button1, &QPushButton::clicked, this, &TSetPaste::Button1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSetPaste::ListBox1DblClick);
}

void TSetPaste::FormActivate() {
    const std::string text = ClipboardText();
    const ClipboardSummary s = DescribeClipboard(text);
    // With nothing to paste the dialog cancels itself on activation, before the zone list is
    // filled.
    if (text.empty()) {
        Label3->setText(Str(555));
        Label4->hide();
        SetModalResult(forms::mrCancel);
        return;
    }
    if (s.Message != 0) {
        Label3->setText(Str(s.Message));
        PasteKind = CopyTextKind(text);
    }
    Label4->setText(Str(557) + Q(s.Name));
    Label4->show();
    // One line per zone in ZoneList order, unsorted and unfiltered, because Button1Click passes
    // the row on as the target zone: row 2 is the third zone.
    ListBox1->clear();
    if (forms::ProgramServices* program = forms::Program())
        for (const zon& z : program->EditedProject().ZoneList)
            ListBox1->addItem(Q(z.Name));
}

void TSetPaste::FormShow() {
    Button1->setFocus();
}

// Button1 carries mrOk, so a plain return lets the dialog close; setting mrNone withdraws that and
// keeps it open for another try.
void TSetPaste::Button1Click() {
    const int target = ListBox1->currentRow();
    if (target < 0) {
        forms::ErrorBox(Str(333));
        SetModalResult(forms::mrNone);
        return;
    }
    forms::ProgramServices* program = forms::Program();
    if (!program)
        return;
    Project& project = program->EditedProject();
    PastePlan plan;
    if (!PreparePaste(project, ClipboardText(), PasteKind, target, plan).ok()) {
        forms::ErrorBox(Str(554));
        SetModalResult(forms::mrNone);
        return;
    }
    // No leaves the model as it was; the dialog still closes.
    if (plan.TooLarge && !forms::AskYesNo(Str(334), Str(7)))
        return;
    // The plan is moved from here and must not be used afterwards. The project is marked modified
    // last, so a refused paste does not mark it.
    CommitPaste(project, std::move(plan));
    program->SetModified(true, true);
}

void TSetPaste::ListBox1DblClick() {
    Button1Click();
    SetModalResult(forms::mrOk);
}

namespace {

// Loads a zone or function-unit file into the clipboard and pastes it.
void PasteFromFile(forms::ProgramServices& form, bool unit) {
    if (!SetCopy || !SetPaste)
        return;
    // The unit flag sets just the starting filter, folder and extension. The user may pick the
    // other type, as FormActivate takes the kind from the loaded text.
    const auto choice = forms::OpenFile({
        .filter = Tr("Zone (*.zon)|*.zon|Functional unit (*.fen)|*.fen|All files (*.*)|*.*",
                     "Zon (*.zon)|*.zon|Funktionsenhet (*.fen)|*.fen|Alla filer (*.*)|*.*")
                      .q(),
        .filterIndex = unit ? 2 : 1,
        .folder = Q(unit ? form.LibraryFolders().PathModulesFunit
                         : form.LibraryFolders().PathModulesZone),
        .fileName = QString(),
        .defaultExt = unit ? "fen" : "zon",
    });
    if (!choice || !SetCopy->LoadClipboard(forms::S(choice->path())))
        return;
    const int result = SetPaste->ShowModal();
    form.RedrawCanvas();
    if (result == forms::mrOk)
        if (QAction* paste = form.Action("Klistrain1"))
            paste->setEnabled(true);
}

} // namespace

void AttachCopyAndPaste(forms::ProgramServices& form) {
    QAction* copy = form.Action("Kopiera1");
    QAction* paste = form.Action("Klistrain1");
    QAction* zoneFile = form.Action("Klistrainfrnfil1");
    QAction* unitFile = form.Action("KlistrainFenhetfrnfil1");
    if (!copy || !paste || !zoneFile || !unitFile)
        return;
    // The handler keeps the QAction pointer, so the action must outlive the calls to Copied.
    if (SetCopy)
        SetCopy->Copied = [paste] { paste->setEnabled(true); };
    copy->setEnabled(true);
    zoneFile->setEnabled(true);
    unitFile->setEnabled(true);
    // The window as context object ends these connections when it is destroyed; the handlers below
    // hold form by reference, so form must live as long. Calling this function twice would connect
    // the commands twice and show a dialog twice per command.
    QObject::connect(copy, &QAction::triggered, &form.Window(), [] {
        if (SetCopy)
            SetCopy->ShowModal();
    });
    QObject::connect(paste, &QAction::triggered, &form.Window(), [&form] {
        if (!SetPaste)
            return;
        SetPaste->ShowModal();
        form.RedrawCanvas();
    });
    QObject::connect(zoneFile, &QAction::triggered, &form.Window(),
                     [&form] { PasteFromFile(form, false); });
    QObject::connect(unitFile, &QAction::triggered, &form.Window(),
                     [&form] { PasteFromFile(form, true); });
}
