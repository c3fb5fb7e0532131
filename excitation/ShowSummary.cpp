/*
 * Carries an equivalent through two editable tables and back. Fill has SummaryOf turn it into rows
 * of text, which Put shows; ReadBack gathers the cells with Tables and hands them to ApplySummary.
 * OkBtnClick sends the same cells through CheckSummary and shows the outcome. Between these calls
 * the cells are the only store, and the hidden state of GenTable stands for the GeneratorsShown
 * flag.
 */
#include "excitation/ShowSummary.h"

#include "common/NumEdit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TShowSummary* ShowSummary = nullptr;

using forms::Q;
using forms::S;
using forms::Str;
using forms::Tr;

namespace {

void Headers(QTableWidget* t, const QStringList& texts) {
    t->setColumnCount(int(texts.size()));
    t->setHorizontalHeaderLabels(texts);
}

// Headers must have set the columns first, as setItem cannot place an item in a column that does
// not exist. The table owns its items and deletes the one that a new item replaces.
void FillTable(QTableWidget* t, const excitation::Table& rows) {
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
            auto* item = new QTableWidgetItem(Q(rows[size_t(r)][size_t(c)]));
            // The first two columns give the place of the entry, so they are locked; the values
            // after them stay editable.
            if (c < 2) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(Qt::cyan);
            }
            t->setItem(r, c, item);
        }
}

// A cell without an item reads as an empty string, so every row comes back with columnCount()
// entries even if FillTable was given a shorter one.
excitation::Table ReadTable(const QTableWidget* t) {
    excitation::Table rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < t->columnCount(); ++c)
            row.push_back(t->item(r, c) ? S(t->item(r, c)->text()) : std::string());
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

TShowSummary::TShowSummary(QWidget* parent) : Form(parent) {
    setObjectName("ShowSummary");
    SetCaption(Tr("Summary", "Sammanställning"));
    SetHelpContext(81);
    GenTable = forms::Make<QTableWidget>(this, "GenTable");
    ImpTable = forms::Make<QTableWidget>(this, "ImpTable");
    for (QTableWidget* t : {GenTable, ImpTable}) {
        t->verticalHeader()->hide();
        t->horizontalHeader()->setDefaultSectionSize(70);
    }
    auto* split = forms::Make<QSplitter>(this, "Splitter1");
    split->setOrientation(Qt::Vertical);
    split->addWidget(GenTable);
    split->addWidget(ImpTable);
    split->setSizes({102, 160});
    auto* body = new QVBoxLayout;
    body->addWidget(split, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::OkButton | forms::CancelButton, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HlpBtn = forms::AddHelpButton(*this, column, "HlpBtn", OkBtn);
    column->addStretch();
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->addWidget(forms::Make<QStatusBar>(this, "StatusBar1"));
    resize(687, 290);
    connect(OkBtn, &QPushButton::clicked, this, &TShowSummary::OkBtnClick);
}

void TShowSummary::FormShow() {
    Headers(GenTable, {"Rad", "Kolumn", "Generatortyp", "P1", "P2", "P3", "P4", "P5"});
    Headers(ImpTable, {"Rad", "Kolumn", "R [ohm]", "L [H]", "C [F]"});
    // 55 and 70 pixels, or wider where a header's text needs it.
    for (QTableWidget* t : {GenTable, ImpTable})
        for (int c = 0; c < t->columnCount(); ++c)
            t->setColumnWidth(c,
                              std::max(c < 2 ? 55 : 70, t->horizontalHeader()->sectionSizeHint(c)));
}

void TShowSummary::Put(const excitation::SummaryTables& t) {
    // Fill may come before the dialog is first shown, when the tables have no columns yet. Running
    // FormShow again does no harm to the cells, since the column counts stay 8 and 5.
    FormShow();
    GenTable->setVisible(t.GeneratorsShown);
    FillTable(GenTable, t.Generators);
    FillTable(ImpTable, t.Impedances);
}

excitation::SummaryTables TShowSummary::Tables() const {
    excitation::SummaryTables t;
    // isHidden tells only of the table's own state. isVisible would also be false while the dialog
    // itself is closed, and ReadBack would then lose the generators.
    t.GeneratorsShown = !GenTable->isHidden();
    if (t.GeneratorsShown)
        t.Generators = ReadTable(GenTable);
    t.Impedances = ReadTable(ImpTable);
    return t;
}

void TShowSummary::Fill(const excitation::Equivalent& e) {
    // Fill, ReadBack and the check on OK must use the same decimal separator, or the texts written
    // here would not read back as the same numbers.
    Put(excitation::SummaryOf(e, UserDecimalSeparator()));
}

void TShowSummary::ReadBack(excitation::Equivalent& e) const {
    excitation::ApplySummary(Tables(), e, UserDecimalSeparator());
}

void TShowSummary::OkBtnClick() {
    excitation::SummaryTables t = Tables();
    const int message = excitation::CheckSummary(t, UserDecimalSeparator());
    // The cells that read are shown normalised, fault or not.
    const bool shown = t.GeneratorsShown;
    FillTable(GenTable, t.Generators);
    FillTable(ImpTable, t.Impedances);
    GenTable->setVisible(shown);
    // 0 means no fault; any other value is the number of the text to show, and the dialog then
    // stays open.
    if (message != 0) {
        forms::ErrorBox(Str(message));
        SetModalResult(forms::mrNone);
    }
}
