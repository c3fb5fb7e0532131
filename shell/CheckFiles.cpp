/*
 * Lists the project's unreadable data files and lets the user point the references elsewhere.
 * CheckClick is the centre: it searches the project afresh, fills Rows and mirrors them in the
 * grid, so a grid row number is also an index into Rows. Both replacement handlers change the
 * project through ReplaceReference, mark it modified when that succeeds and then call CheckClick
 * again. CheckFilesAndPaths must run the check before showing the window, since FormShow only sets
 * the focus.
 */
#include "shell/CheckFiles.h"

#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Q;
using forms::Tr;

TCheckFiles* CheckFiles = nullptr;

namespace {

// The dialog's filter in the "|" form, from the kinds' table.
QString DialogFilter() {
    QStringList parts;
    // Label and pattern alternate, so an entry "Data" with the pattern "*" becomes "Data|*.*";
    // filterIndex later picks one of these pairs.
    for (const auto& [label, pattern] : FileCheckFilter())
        parts << Q(label) << Q(pattern == "*" ? "*.*" : pattern);
    return parts.join('|');
}

} // namespace

TCheckFiles::TCheckFiles(QWidget* parent) : Form(parent) {
    setObjectName("CheckFiles");
    SetCaption(Tr("The following files are missing", "Följande filer saknas"));
    SetHelpContext(36);
    StringGrid1 = forms::Make<QTableWidget>(this, "StringGrid1");
    StringGrid1->setColumnCount(3);
    StringGrid1->setHorizontalHeaderLabels({"Objektnamn", "Filtyp", forms::Str(294)});
    // A double-click would otherwise open a cell editor as well as the file dialog.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setMinimumSize(400, 100);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { StringGrid1DblClick(); });
    auto* buttons = new QVBoxLayout;
    Button1 = forms::AddButton(*this, buttons, "Button1", Tr("Close", "Stäng"), forms::mrCancel);
    SetCancelButton(Button1);
    forms::AddHelpButton(*this, buttons, "Button2", Button1);
    Button3 = forms::AddButton(*this, buttons, "Button3", Tr("Replace path", "Ersätt sökväg"));
    buttons->addStretch();
    connect(Button3, &QPushButton::clicked, this, &TCheckFiles::Button3Click);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);
}

void TCheckFiles::FormShow() {
    Button1->setFocus();
}

void TCheckFiles::CheckClick() {
    forms::BusyCursor busy;
    Rows = FindMissingFiles(forms::Program()->EditedProject());
    FilesMissing = !Rows.empty();
    // Set before the cells are filled, as setItem needs an existing row; the table takes ownership
    // of the items.
    StringGrid1->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const MissingFile& m = Rows[size_t(r)];
        const std::string cells[3] = {m.ObjectName, m.Kind, m.Path};
        for (int c = 0; c < 3; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
    }
    StringGrid1->resizeColumnToContents(0);
    StringGrid1->resizeColumnToContents(1);
}

void TCheckFiles::StringGrid1DblClick() {
    const int row = StringGrid1->currentRow();
    if (row < 0 || row >= int(Rows.size()))
        return;
    // A copy, since CheckClick replaces Rows at the end.
    const MissingFile entry = Rows[size_t(row)];
    const FileKind* kind = FindFileKind(entry.Kind);
    if (!kind)
        return;
    forms::ProgramServices& program = *forms::Program();
    // The dialog opens in the library folder that the kind's member pointer First selects, with
    // the stored file name filled in.
    const auto choice = forms::OpenFile({.caption = {},
                                         .filter = DialogFilter(),
                                         .filterIndex = kind->FilterEntry,
                                         .folder = Q(program.LibraryFolders().*(kind->First)),
                                         .fileName = Q(StoredFileName(entry.Path)),
                                         .defaultExt = kind->Extension});
    if (!choice)
        return;
    if (ReplaceReference(program.EditedProject(), entry, forms::S(choice->path())))
        program.SetModified(true, true);
    // Runs even when nothing was replaced. The window stays open if the list has become empty.
    CheckClick();
}

void TCheckFiles::Button3Click() {
    {
        forms::BusyCursor busy;
        forms::ProgramServices& program = *forms::Program();
        // Rows must stay unchanged during the loop, so the new check waits until after it. Entries
        // without a find are left as they are and can turn up again.
        for (const MissingFile& entry : Rows) {
            const std::string found = FindInKindFolders(entry, program.LibraryFolders());
            if (!found.empty() && ReplaceReference(program.EditedProject(), entry, found))
                program.SetModified(true, true);
        }
    }
    // The block above has ended, so its busy cursor is gone before CheckClick sets its own.
    CheckClick();
    Button1->setFocus();
}

void CheckFilesAndPaths() {
    // Created on first use and then kept; CheckClick replaces the rows of the previous check.
    if (!CheckFiles)
        CheckFiles = forms::Create<TCheckFiles>();
    CheckFiles->CheckClick();
    if (CheckFiles->FilesMissing)
        CheckFiles->ShowModal();
    else
        forms::MessageBox(forms::Str(81), forms::Str(3), forms::Icon::Information);
}
