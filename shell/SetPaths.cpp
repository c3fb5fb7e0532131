/*
 * Shows the data folders as captions beside paths and lets the user change or reset them. Both
 * lists are filled in the order of DataFolderTable, so one row number serves as index into the
 * lists, the table and changed_. Change and Reset alter just the list text and the flags;
 * OkBtnClick then copies the flagged rows to the main window and the store.
 */
#include "shell/SetPaths.h"
#include "platform/forms/Kit.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/Registry.h"
#include "shell/MainForm.h"
#include "shell/PairedLists.h"
#include "shell/Settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>

using forms::Tr;

TSetPaths* SetPaths = nullptr;

TSetPaths::TSetPaths(QWidget* parent) : Form(parent) {
    setObjectName("SetPaths");
    SetCaption(Tr("Paths", "Sökvägar"));
    resize(200, 250); // a starting size: the layout keeps every text whole
    SetHelpContext(113);
    auto* layout = new QGridLayout(this);
    // The call also sets ListBox1 and ListBox2 through its reference parameters. A double click in
    // either list does the same as the Change button.
    auto* splitter = MakePairedLists(this, {"Panel5", Tr("  Contents:", "  Innehåll:"), "ListBox1"},
                                     {"Panel6", Tr("  Folder:", "  Mapp:"), "ListBox2"}, ListBox1,
                                     ListBox2, [this] { ChangeBtnClick(); });
    layout->addWidget(splitter, 0, 0, 1, 5);
    const auto button = [&](const char* name, const char* en, const char* svText, int column) {
        auto* b = new QPushButton(Tr(en, svText), this);
        b->setObjectName(name);
        layout->addWidget(b, 1, column);
        return b;
    };
    connect(button("ChangeBtn", "Change...", "Ändra...", 0), &QPushButton::clicked, this,
            &TSetPaths::ChangeBtnClick);
    connect(button("SetDefPathBtn", "Reset", "Återställ", 1), &QPushButton::clicked, this,
            &TSetPaths::SetDefPathBtnClick);
    const forms::DialogButtons row =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    row.Help->setObjectName("HlpBtn");
    // OK, Cancel and Help take columns 2, 3 and 4 after Change and Reset, which is why the
    // splitter spans five columns.
    for (int column = 2; QPushButton * b : {row.Ok, row.Cancel, row.Help})
        layout->addWidget(b, 1, column++);
    connect(row.Ok, &QPushButton::clicked, this, &TSetPaths::OkBtnClick);
}

// The leading :: is needed, since the member function hides the free function of the same name.
void TSetPaths::LoadPaths() {
    sys::Registry store;
    ::LoadPaths(store, *MainForm, MainForm->DataRoot, MainForm->ProgramFolder);
}

// Writes the whole set of folders, unlike OkBtnClick, which writes the flagged rows.
void TSetPaths::SavePaths() {
    sys::Registry store;
    ::SavePaths(store, *MainForm);
}

void TSetPaths::FormShow() {
    ListBox1->clear();
    ListBox2->clear();
    for (const auto& e : DataFolderTable())
        ListBox1->addItem(QString::fromStdString(base::LoadStr(e.CaptionMessage)));
    // Must come before the second list is filled, because that list shows the main window's fields
    // which this call refreshes from the store.
    LoadPaths();
    for (const auto& e : DataFolderTable())
        ListBox2->addItem(QString::fromStdString(MainForm->*e.Field));
    ListBox1->setCurrentRow(0);
    ListBox2->setCurrentRow(0);
    changed_.fill(false);
}

void TSetPaths::ChangeBtnClick() {
    // The row is -1 when no line is current.
    const int row = ListBox2->currentRow();
    if (row < 0)
        return;
    // Both sides of the comparison go through FolderText, so "/data/x" and "/data/x/" count as the
    // same folder.
    const QString old =
        QString::fromStdString(FolderText(ListBox2->item(row)->text().trimmed().toStdString()));
    const auto chosen = forms::ChooseFolder(base::LoadStr(296), old);
    // A cancelled choice falls back to the old folder and sets no flag. The comparison is with the
    // text now in the row, so going back to an earlier folder leaves the flag set.
    const QString now = chosen ? QString::fromStdString(FolderText(chosen->toStdString())) : old;
    if (now != old)
        changed_[size_t(row)] = true;
    ListBox2->item(row)->setText(now);
}

void TSetPaths::SetDefPathBtnClick() {
    if (forms::MessageBox(base::LoadStr(616), base::LoadStr(2), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    int row = 0;
    for (const auto& e : DataFolderTable()) {
        ListBox2->item(row)->setText(
            QString::fromStdString(DefaultFolder(e, MainForm->DataRoot, MainForm->ProgramFolder)));
        // Rows that already showed their default are flagged too, so OK stores the default for the
        // full table.
        changed_[size_t(row++)] = true;
    }
}

void TSetPaths::OkBtnClick() {
    sys::Registry store;
    int row = 0;
    for (const auto& e : DataFolderTable()) {
        // An unflagged row may show the root in place of a stored folder that was not found.
        // Skipping it keeps the stored value for when the folder is back.
        if (changed_[size_t(row)]) {
            MainForm->*e.Field = FolderText(ListBox2->item(row)->text().toStdString());
            store.WriteString("Paths", e.Value, MainForm->*e.Field);
        }
        ++row;
    }
    // Sync returns an empty text on success. On failure the main window already has the new
    // folders, and the user is told the reason.
    if (const std::string reason = store.Sync(); !reason.empty())
        forms::ErrorBox(reason);
}
