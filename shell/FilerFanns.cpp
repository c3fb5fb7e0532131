/*
 * Shows the name conflicts of an import in a three-column grid and ends with mrOk or mrCancel.
 * SetConflicts fills the grid and keeps its own copy of the list. Conflicts lays the third column
 * over that copy, so the list must be set before the form is shown and fetched after it closes. An
 * empty new name is the agreed sign for overwriting: Button1Click produces it for each row, and
 * Button3Click asks before letting it through.
 */
#include "shell/FilerFanns.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Q;
using forms::S;
using forms::Tr;

TFilerFanns* FilerFanns = nullptr;

TFilerFanns::TFilerFanns(QWidget* parent) : Form(parent) {
    setObjectName("FilerFanns");
    SetCaption(Tr("Name conflict", "Namnkonflikt"));
    SetHelpContext(64);
    setMinimumSize(535, 236);
    resize(781, 467);
    auto* body = new QVBoxLayout;
    body->addWidget(forms::Make<QLabel>(
        this, "Label1",
        Tr("The following files are already existing in YRLA folders:",
           "Följande filer finns redan i YRLA:s filstruktur:")));
    StringGrid1 = forms::Make<QTableWidget>(this, "StringGrid1");
    StringGrid1->setColumnCount(3);
    StringGrid1->setHorizontalHeaderLabels(
        {Tr("Path", "Sökväg").q(), Tr("File name", "Filnamn").q(),
         Tr("New file name", "Nytt filnamn").q()});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(200);
    body->addWidget(StringGrid1, 1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    auto* overwrite = forms::AddButton(
        *this, row, "Button1", Tr("Overwrite all (use file name)", "Skriv över alla (använd filnamn)"),
        forms::mrOk);
    SetDefaultButton(overwrite);
    // Gets no modal result, unlike its neighbours: Button3Click must be able to refuse and keep
    // the form open, so it sets mrOk itself.
    auto* rename = forms::AddButton(*this, row, "Button3",
                                    Tr("Save files with new names", "Spara filer med nytt namn"));
    SetCancelButton(forms::AddButton(*this, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel));
    forms::AddHelpButton(*this, row, "HlpBtn", overwrite);
    connect(overwrite, &QPushButton::clicked, this, &TFilerFanns::Button1Click);
    connect(rename, &QPushButton::clicked, this, &TFilerFanns::Button3Click);
}

// Made on the main window, it goes with it: no one may find it afterwards.
TFilerFanns::~TFilerFanns() {
    if (FilerFanns == this)
        FilerFanns = nullptr;
}

// Row r of the grid stands for conflicts_[r], and Conflicts relies on that index, so rows must not
// be sorted or removed.
void TFilerFanns::SetConflicts(const std::vector<NameConflict>& conflicts) {
    conflicts_ = conflicts;
    StringGrid1->setRowCount(int(conflicts.size()));
    for (int r = 0; r < int(conflicts.size()); ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(Q(c == 0 ? conflicts[size_t(r)].Folder
                                                       : conflicts[size_t(r)].Name));
            // Only the new name is the user's to edit.
            item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
            StringGrid1->setItem(r, c, item);
        }
        StringGrid1->setItem(r, 2, new QTableWidgetItem(Q(conflicts[size_t(r)].NewName)));
    }
    // The folder and the name are shown whole; the grid scrolls when they are long.
    StringGrid1->resizeColumnToContents(0);
    StringGrid1->resizeColumnToContents(1);
    // Starts the user in the first cell that can be edited; an empty list has no row 0 to go to.
    if (!conflicts.empty())
        StringGrid1->setCurrentCell(0, 2);
}

// Surrounding blanks are cut, so " a.pro " comes back as "a.pro" and a name of blanks alone as
// empty. A row without an item keeps the name given to SetConflicts.
std::vector<NameConflict> TFilerFanns::Conflicts() const {
    std::vector<NameConflict> result = conflicts_;
    for (int r = 0; r < int(result.size()); ++r)
        if (const QTableWidgetItem* item = StringGrid1->item(r, 2))
            result[size_t(r)].NewName = S(item->text().trimmed());
    return result;
}

// Only blanks the third column, after which Conflicts returns an empty NewName for each row.
void TFilerFanns::Button1Click() {
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        if (QTableWidgetItem* item = StringGrid1->item(r, 2))
            item->setText({});
}

// The question about empty names comes before the check of the typed ones. After No, or after a
// refusal, the form stays open with the names as typed.
void TFilerFanns::Button3Click() {
    const std::vector<NameConflict> named = Conflicts();
    const bool someUnnamed = std::any_of(named.begin(), named.end(),
                                         [](const NameConflict& c) { return c.NewName.empty(); });
    if (someUnnamed &&
        forms::MessageBox(Tr("Files without a new name will be overwritten with name from the "
                             "column 'Filename'. Continue?",
                             "Filer utan nytt namn kommer att skrivas över med namnet i kolumnen "
                             "'Filnamn'. Fortsätta?"),
                          forms::Str(2), forms::Icon::Warning, forms::buttons::YesNo) != forms::mrYes)
        return;
    if (const std::string why = NewNameRefusal(named); !why.empty()) {
        forms::ErrorBox(Q(why));
        return;
    }
    SetModalResult(forms::mrOk);
}
