/*
 * Keeps a list of project files in a two-column table and runs them as one job through the Run
 * callback. The table is the list's only store: AddFiles fills it, Rows reads it into a vector
 * when the job starts, and ShowStatus writes a status change to the table row with the same index.
 * Button3Click does not return until Run does, but the hooks pump the event loop, so clicks arrive
 * in the middle of the job; running_ blocks a second start and closing meanwhile.
 */
#include "solver/shell/BatchSimul.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "solver/engine/EngineState.h"
#include "solver/engine/Simulation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Tr;

TBatchSimul::TBatchSimul(QWidget* parent) : Form(parent) {
    setObjectName("BatchSimul");
    SetCaption(Tr("Batch simulation", "Satsvis simulering"));
    StringGrid1 = forms::Make<QTableWidget>(this, "StringGrid1");
    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({Tr("Status", "Status"), Tr("Filename", "Filnamn")});
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, fontMetrics().horizontalAdvance("Computing") + 4 * fontMetrics().averageCharWidth());
    StringGrid1->setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    Button1 = forms::Make<QPushButton>(this, "Button1", Tr("Select files...", "Välj filer..."));
    Button5 = forms::Make<QPushButton>(this, "Button5", Tr("Abort batch job", "Avbryt satsvis körning"));
    Button2 = forms::Make<QPushButton>(this, "Button2", Tr("Clear file list", "Töm fillistan"));
    Button3 = forms::Make<QPushButton>(this, "Button3", Tr("Start batch job", "Starta satsvis körning"));
    Button4 = forms::Make<QPushButton>(this, "Button4", Tr("Close", "Stäng"));
    SetCancelButton(Button4);
    Button5->setVisible(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { SetModalResult(forms::mrCancel); });

    auto* row = new QHBoxLayout(this);
    row->addWidget(StringGrid1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button5, Button2, Button3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    row->addLayout(buttons);
    row->setSizeConstraint(QLayout::SetMinimumSize);
    FormShow();
}

void TBatchSimul::FormShow() {
    Button2Click();
}

void TBatchSimul::FormHide() {
    // A running job still reports by row index, so its rows have to outlive a hide.
    if (!running_)
        Button2Click();
}

bool TBatchSimul::FormCloseQuery() {
    // The job ends first: closing in the middle would leave its rows behind.
    return !running_;
}

void TBatchSimul::AddFiles(const QStringList& files) {
    // The empty last row takes the first file; a new empty row follows.
    int r = StringGrid1->rowCount() - 1;
    // One empty row plus three files gives four rows: the files go to rows 0 to 2 and row 3 stays
    // empty for the next call. The rows must exist first, as setItem ignores an index outside the
    // table.
    StringGrid1->setRowCount(StringGrid1->rowCount() + static_cast<int>(files.size()));
    for (const QString& file : files) {
        StringGrid1->setItem(r, 0, new QTableWidgetItem(quill::StatusWord(quill::BatchStatus::Pending)));
        StringGrid1->setItem(r, 1, new QTableWidgetItem(file));
        ++r;
    }
}

std::vector<quill::BatchRow> TBatchSimul::Rows() const {
    std::vector<quill::BatchRow> rows;
    // Stops before the empty last row. AddFiles gives each earlier row a filename item, so an
    // entry's index equals its table row, which ShowStatus relies on.
    for (int r = 0; r + 1 < StringGrid1->rowCount(); ++r)
        if (const QTableWidgetItem* item = StringGrid1->item(r, 1))
            rows.push_back({forms::S(item->text()), quill::BatchStatus::Pending});
    return rows;
}

void TBatchSimul::Button1Click() {
    const auto choice = forms::OpenFile({.caption = Tr("Select project files...", "Välj projektfiler..."),
                                         .filter = "Quillex project file (*.wip)|*.wip|All files (*.*)|*.*",
                                         .folder = Folder,
                                         .defaultExt = "wip",
                                         .multiSelect = true});
    if (choice)
        AddFiles(choice->paths);
}

void TBatchSimul::Button2Click() {
    // clearContents keeps the row count, and cutting to one row alone would leave the first file
    // in place, so both steps are needed.
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
}

void TBatchSimul::SetRunning(bool running) {
    running_ = running;
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setVisible(!running);
    Button5->setVisible(running);
    // Gets the button swap on screen before Button3Click goes on into the job.
    QApplication::processEvents();
}

void TBatchSimul::ShowStatus(std::size_t row, const quill::BatchRow& entry) {
    const int r = static_cast<int>(row);
    QTableWidgetItem* item = StringGrid1->item(r, 0);
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(r, 0, item);
    }
    item->setText(quill::StatusWord(entry.status));
    const QString reason = QString::fromStdString(entry.reason);
    item->setToolTip(reason);
    if (QTableWidgetItem* file = StringGrid1->item(r, 1))
        file->setToolTip(reason);
}

void TBatchSimul::Button3Click() {
    // A call arriving through processEvents could otherwise start a second job inside the first.
    if (running_)
        return;
    // Each entry starts as Pending whatever the status column shows, so a second start hands over
    // the whole list again.
    std::vector<quill::BatchRow> rows = Rows();
    SetRunning(true);
    AbortRequested = false;
    if (!rows.empty() && Run) {
        quill::BatchHooks hooks;
        hooks.checkpoint = [] { QApplication::processEvents(); };
        // rows is captured by reference: the hook shows the entry as Run has left it, and is valid
        // only during this call.
        hooks.statusChanged = [this, &rows](std::size_t r) {
            ShowStatus(r, rows[r]);
            QApplication::processEvents();
        };
        Run(rows, hooks);
    }
    SetRunning(false);
}

void TBatchSimul::Button5Click() {
    // During a job this runs nested inside Button3Click, from a processEvents call; it only sets
    // flags, and the job ends later, when Run returns.
    engine::Engine().Simul.AbortRequested = 1;
    AbortRequested = true;
}
