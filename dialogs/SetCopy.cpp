/*
 * Copies a zone or function unit into a text clipboard and saves or loads that text as a file.
 * Activation lists the project's objects of the chosen type in ListBox1, with rows_ holding the
 * zone and unit indices behind each line. A copy turns the current row into text, stores it in
 * Clipboard and calls Copied; the labels and the save command then work from Clipboard alone. The
 * text stays as it was when copied, whatever later happens to the object.
 */
#include "dialogs/SetCopy.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Q;
using forms::Str;
using forms::Tr;

TSetCopy* SetCopy = nullptr;

TSetCopy::TSetCopy(QWidget* parent) : Form(parent) {
    setObjectName("SetCopy");
    SetCaption(Tr("Copy object", "Kopiera objekt"));
    SetHelpContext(42);
    auto* body = new QVBoxLayout;
    Label1 =
        forms::Make<QLabel>(this, "Label1", Tr("List object of type:", "Lista objekt av typ:"));
    body->addWidget(Label1);
    Combo = forms::Make<QComboBox>(this, "Combo");
    // The item order is tied to the object kinds: FormActivate uses kZoneObject as an index, and
    // FillObjectList compares the index with kFunitObject.
    Combo->addItems({Tr("Zone", "Zon").q(), Tr("Functional unit", "Funktionsenhet").q()});
    body->addWidget(Combo);
    Label2 = forms::Make<QLabel>(
        this, "Label2",
        Tr("Select in list object to copy", "Markera i listan vilket objekt som skall kopieras"));
    body->addWidget(Label2);
    ListBox1 = forms::Make<QListWidget>(this, "ListBox1");
    ListBox1->setMinimumHeight(ListBox1->fontMetrics().height() * 10);
    body->addWidget(ListBox1, 1);
    GroupBox1 = forms::Make<QGroupBox>(this, "GroupBox1", Tr("Information", "Information"));
    auto* info = new QVBoxLayout(GroupBox1);
    Label3 = forms::Make<QLabel>(this, "Label3", Str(555));
    Label4 = forms::Make<QLabel>(this, "Label4");
    Label4->setWordWrap(true);
    Label4->hide();
    info->addWidget(Label3);
    info->addWidget(Label4);
    body->addWidget(GroupBox1);

    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    OKBtn = forms::AddButton(*this, buttons, "OKBtn", Tr("Copy", "Kopiera"));
    SetDefaultButton(OKBtn);
    Button1 =
        forms::AddButton(*this, buttons, "Button1", Tr("Save copy in file", "Spara urklipp i fil"));
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Close", "Stäng"), forms::mrOk);
    CancelBtn =
        forms::AddButton(*this, buttons, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    SetCancelButton(CancelBtn);
    HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", OKBtn);
    buttons->addStretch(1);

    // activated fires on a user's choice and not on setCurrentIndex, which is why FormActivate
    // fills the list itself.
    connect(Combo, &QComboBox::activated, this, [this] { ComboChange(); });
    connect(OKBtn, &QPushButton::clicked, this, &TSetCopy::OKBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TSetCopy::Button1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSetCopy::ListBox1DblClick);
}

// Starts over with zones and a fresh list, so the indices in rows_ match the project as it is now.
void TSetCopy::FormActivate() {
    Combo->setCurrentIndex(kZoneObject);
    FillObjectList();
    ShowClipboardState();
}

void TSetCopy::FormShow() {
    Button1->setFocus();
}

void TSetCopy::ComboChange() {
    FillObjectList();
}

// rows_ and ListBox1 must stay the same line for line, since OKBtnClick uses the list's row as an
// index into rows_. Without a program both end up empty.
void TSetCopy::FillObjectList() {
    ListBox1->clear();
    rows_.clear();
    if (forms::ProgramServices* program = forms::Program())
        rows_ = CopyListRows(program->EditedProject(),
                             Combo->currentIndex() == kFunitObject ? kFunitObject : kZoneObject);
    for (const CopyListRow& row : rows_)
        ListBox1->addItem(Q(row.Text));
}

void TSetCopy::OKBtnClick() {
    // currentRow is -1 when nothing is selected; the range test below then skips the copy and the
    // old clipboard stays.
    const int row = ListBox1->currentRow();
    forms::ProgramServices* program = forms::Program();
    if (program && row >= 0 && row < int(rows_.size())) {
        Project& project = program->EditedProject();
        const CopyListRow& r = rows_[size_t(row)];
        // A negative Unit marks a row for the zone itself: Zone 2 with Unit -1 copies zone 2
        // whole, Zone 2 with Unit 0 copies unit 0 of that zone.
        Clipboard =
            r.Unit < 0 ? ZoneCopyText(project, r.Zone) : FenhetCopyText(project, r.Zone, r.Unit);
        if (Copied)
            Copied();
    }
    ShowClipboardState();
}

void TSetCopy::ListBox1DblClick() {
    OKBtnClick();
    SetModalResult(forms::mrOk);
}

void TSetCopy::ShowClipboardState() {
    const ClipboardSummary s = DescribeClipboard(Clipboard);
    if (s.Message != 0)
        Label3->setText(Str(s.Message));
    Label4->setText(Str(557) + Q(s.Name));
    Label4->setVisible(!Clipboard.empty());
}

void TSetCopy::Button1Click() {
    OKBtn->setFocus();
    if (Clipboard.empty()) {
        forms::ErrorBox(Str(559));
        return;
    }
    // The kind is read from the text, not from Combo, because the clipboard may come from an
    // earlier choice or a loaded file. It picks the start folder, filter and extension: a function
    // unit gets the second filter and fen.
    const bool unit = CopyTextKind(Clipboard) == kFunitObject;
    forms::ProgramServices* program = forms::Program();
    const std::string folder = !program ? std::string()
                               : unit   ? program->LibraryFolders().PathModulesFunit
                                        : program->LibraryFolders().PathModulesZone;
    const auto choice = forms::SaveFile({
        .filter = Tr("Zone (*.zon)|*.zon|Functional unit (*.fen)|*.fen",
                     "Zon (*.zon)|*.zon|Funktionsenhet (*.fen)|*.fen")
                      .q(),
        .filterIndex = unit ? 2 : 1,
        .folder = Q(folder),
        .fileName = Q(DescribeClipboard(Clipboard).Name),
        .defaultExt = unit ? "fen" : "zon",
        .overwritePrompt = true,
    });
    if (!choice)
        return;
    const std::string path = forms::S(choice->path());
    const std::string reason = SaveClipboardFile(path, Clipboard);
    if (!reason.empty())
        forms::ErrorBox(path + ": " + reason);
}

bool TSetCopy::LoadClipboard(const std::filesystem::path& path) {
    // Read into a local string first, so a failed load cannot leave part of a text in Clipboard.
    // Copied is not called here.
    std::string text, error;
    if (!LoadClipboardFile(path, text, error)) {
        forms::ErrorBox(path.string() + ": " + error);
        return false;
    }
    Clipboard = std::move(text);
    return true;
}
