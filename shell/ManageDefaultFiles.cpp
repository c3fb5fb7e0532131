/*
 * Lets the user edit the default data file of nine kinds in two lists, kinds on the left and file
 * names on the right. FormShow copies the settings from MainForm into the lists, and
 * ChangeBtnClick and the Delete and Backspace keys edit only the list texts and set Changed.
 * OkBtnClick writes the texts back, so leaving by another way keeps the old settings. The row
 * number ties everything together: it indexes kRows, both lists and the file filters.
 */
#include "shell/ManageDefaultFiles.h"
#include "platform/forms/Kit.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "shell/MainForm.h"
#include "shell/PairedLists.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>

using forms::Tr;

TManageDefaultFiles* ManageDefaultFiles = nullptr;

namespace {

// Ties one kind to its message number, the setting that holds its file and the library folder
// where browsing begins. The last two are pointers to members applied to MainForm, so that object
// has to provide both structs.
struct Row {
    int KindMessage;
    std::string DefaultDataFiles::*Setting;
    std::string DataLibraryFolders::*Folder;
};
// The order must match the filter texts below, because the row number also selects the filter. The
// count of nine is repeated in OkBtnClick, so a new kind means changing both places and both
// filter texts.
const Row kRows[9] = {
    {499, &DefaultDataFiles::DefaultZoneShieldFile, &DataLibraryFolders::PathZoneshield},
    {518, &DefaultDataFiles::DefaultRadioTransmitterFile, &DataLibraryFolders::PathRadiotransGen},
    {419, &DefaultDataFiles::DefaultRadioBackgroundFile, &DataLibraryFolders::PathRadiotransGen},
    {874, &DefaultDataFiles::DefaultEmissionFile, &DataLibraryFolders::PathRE},
    {877, &DefaultDataFiles::DefaultImmunityFile, &DataLibraryFolders::PathRS},
    {884, &DefaultDataFiles::DefaultRadioPropertiesFile, &DataLibraryFolders::PathRadio},
    {519, &DefaultDataFiles::DefaultEquivalentFile, &DataLibraryFolders::PathPorts},
    {873, &DefaultDataFiles::DefaultFilterFile, &DataLibraryFolders::PathFilter},
    {17, &DefaultDataFiles::DefaultCableFile, &DataLibraryFolders::PathCablePara},
};

// Nine pairs in the order of kRows, then "All files" as the tenth, which no row selects by
// default.
const char* const kFilter =
    "Zone shield (*.ska)|*.ska|Radio transmitter (*.sre)|*.sre|Background level radio "
    "(*.itu)|*.itu|Radiated emission (*.ref)|*.ref|Radiated susceptibility (*.rsf)|*.rsf"
    "|Radio properties (*.rae)|*.rae|Computed equivalent (*.mat)|*.mat"
    "|Measured filter (*.trm)|*.trm|Cable parameter file (*.par)|*.par|All files (*.*)|*.*";
// Must keep the same order as the English text, as one index serves both languages.
const char* const kFilterSv =
    "Skalskydd (*.ska)|*.ska|Radiosändare (*.sre)|*.sre|Bakgrundsnivå radio (*.itu)|*.itu"
    "|Fältemission (*.ref)|*.ref|Fälttålighet (*.rsf)|*.rsf"
    "|Radioegenskaper (*.rae)|*.rae|Beräknad ekvivalent (*.mat)|*.mat"
    "|Uppmätt filter (*.trm)|*.trm|Kabelparameterfil (*.par)|*.par|Alla filer (*.*)|*.*";

} // namespace

TManageDefaultFiles::TManageDefaultFiles(QWidget* parent) : Form(parent) {
    setObjectName("ManageDefaultFiles");
    SetCaption(Tr("Default files", "Förhandsvalda filer"));
    resize(665, 192);
    setMinimumHeight(225);
    SetHelpContext(121);
    auto* layout = new QGridLayout(this);
    // Has to come before the event filters are installed: both list pointers are null until this
    // call fills them. The callback gives the lists the same action as the Change button.
    auto* splitter = MakePairedLists(this, {"Panel4", Tr("File type", "Filtyp"), "ListBox1"},
                                     {"Panel5", Tr("File name", "Filnamn"), "ListBox2"}, ListBox1,
                                     ListBox2, [this] { ChangeBtnClick(); });
    layout->addWidget(splitter, 0, 0, 1, 4);
    // Both lists are filtered, so the keys work whichever of them has the focus.
    ListBox1->installEventFilter(this);
    ListBox2->installEventFilter(this);
    const auto button = [&](const char* name, const char* en, const char* svText, int column) {
        auto* b = new QPushButton(Tr(en, svText), this);
        b->setObjectName(name);
        layout->addWidget(b, 1, column);
        return b;
    };
    auto* ok = forms::AddButton(*this, nullptr, "OkBtn", "OK");
    forms::SetButtonResult(ok, forms::mrOk); // not the default: Enter stays with the lists
    connect(ok, &QPushButton::clicked, this, &TManageDefaultFiles::OkBtnClick);
    auto* cancel =
        forms::AddButton(*this, nullptr, "CancelBtn", Tr("Cancel", "Avbryt"), forms::mrCancel);
    auto* help = forms::AddHelpButton(*this, nullptr, "HlpBtn");
    // OK, Cancel and Help take columns 0 to 2 of the button row, leaving column 3 for Change.
    for (int column = 0; QPushButton * b : {ok, cancel, help})
        layout->addWidget(b, 1, column++);
    connect(button("ChangeBtn", "Change...", "Ändra...", 3), &QPushButton::clicked, this,
            &TManageDefaultFiles::ChangeBtnClick);
    auto* status = new QLabel(
        Tr("Use Delete or Backspace to set selected filename to Not defined",
           "Använd Delete eller Backspace för att sätta markerat filnamn till Ej definierad"),
        this);
    status->setObjectName("StatusBar1");
    layout->addWidget(status, 2, 0, 1, 4);
}

// Rebuilds both lists from the settings whenever the form is shown, which discards edits left from
// a cancelled visit.
void TManageDefaultFiles::FormShow() {
    ListBox1->clear();
    ListBox2->clear();
    for (const Row& r : kRows) {
        ListBox1->addItem(QString::fromStdString(base::LoadStr(r.KindMessage)));
        ListBox2->addItem(QString::fromStdString(MainForm->*r.Setting));
    }
    ListBox1->setCurrentRow(0);
    ListBox2->setCurrentRow(0);
    // Cleared after filling, so that OK without an edit writes nothing.
    Changed = false;
}

// Works on the current row of the file name list; with no current row it does nothing.
void TManageDefaultFiles::ChangeBtnClick() {
    const int k = ListBox2->currentRow();
    if (k < 0)
        return;
    const QString entry = ListBox2->item(k)->text();
    // The filter number counts from 1 while rows count from 0: row 3, emission, asks for filter 4,
    // *.ref. A row showing the "not defined" text passes an empty file name, so that text is not
    // offered as a file.
    const auto choice =
        forms::OpenFile({.caption = Tr("Select file...", "Välj fil..."),
                         .filter = Tr(kFilter, kFilterSv),
                         .filterIndex = k + 1,
                         .folder = QString::fromStdString(MainForm->*kRows[k].Folder),
                         .fileName = entry.toStdString() == base::LoadStr(0) ? QString() : entry});
    if (!choice)
        return;
    ListBox2->item(k)->setText(choice->path());
    Changed = true;
}

void TManageDefaultFiles::OkBtnClick() {
    if (!Changed)
        return;
    // One change writes back all nine rows; the untouched ones still hold the text FormShow read,
    // so they keep their values.
    for (int k = 0; k < 9; ++k)
        MainForm->*kRows[k].Setting = ListBox2->item(k)->text().toStdString();
}

// Sets the selected row to the "not defined" text. A row that already has it does not count as a
// change, but the key is still used up; other keys go on to the base form.
void TManageDefaultFiles::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        const int k = ListBox2->currentRow();
        const QString notDefined = QString::fromStdString(base::LoadStr(0));
        if (k >= 0 && ListBox2->item(k)->text() != notDefined) {
            ListBox2->item(k)->setText(notDefined);
            Changed = true;
        }
        return;
    }
    Form::keyPressEvent(event);
}

// Passes the two keys straight to keyPressEvent and returns true, which keeps them from the list.
// Everything else takes the base form's normal route.
bool TManageDefaultFiles::eventFilter(QObject* watched, QEvent* event) {
    // The form sees Delete and Backspace before the lists do.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            keyPressEvent(key);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
