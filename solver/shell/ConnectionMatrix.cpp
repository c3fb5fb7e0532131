/*
 * Lets the user type wires as two tables, one of points and one of connections between them, and
 * append them to the wire grid. "Add to structure" copies both tables as plain text into a
 * geo::ConnectionMatrix, and geo::AddConnections either adds the wires to Grids or returns its
 * findings. The owner must set Grids, and may set GridChanged and ShowMessages, before the button
 * has its full effect.
 */
#include "solver/shell/ConnectionMatrix.h"

#include "platform/forms/Kit.h"
#include "solver/geometry/ConnectionMatrix.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Tr;

namespace {

// Builds an empty table with one column per heading and geo::kMatrixRows rows, numbered from 1 so
// that a row's number can serve as the point number.
QTableWidget* Matrix(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = forms::Make<QTableWidget>(parent, name);
    t->setRowCount(geo::kMatrixRows);
    t->setColumnCount(static_cast<int>(headers.size()));
    t->setHorizontalHeaderLabels(headers);
    // Columns as wide as their headings at least; the last one takes the rest.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setMinimumSectionSize(t->fontMetrics().horizontalAdvance("-0.0000000"));
    for (int r = 0; r < geo::kMatrixRows; ++r)
        t->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
    return t;
}

// Removes the cells' contents but keeps the headings, the row numbers and the size of the table.
void Clear(QTableWidget* t) {
    t->clearContents();
    t->scrollToTop();
}

// Copies the table as a full rectangle, blank rows included, so that indices match the rows on
// screen. A cell never filled has no item in Qt and becomes an empty string: with only x typed in
// row 1, that row reads as the x text and two empty strings.
quill::CellTable Cells(const QTableWidget* t) {
    quill::CellTable cells(static_cast<std::size_t>(t->rowCount()),
                           std::vector<std::string>(static_cast<std::size_t>(t->columnCount())));
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            if (const QTableWidgetItem* item = t->item(r, c))
                cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    forms::S(item->text());
    return cells;
}

} // namespace

TConnectionMatrix::TConnectionMatrix(QWidget* parent) : Form(parent) {
    setObjectName("ConnectionMatrix");
    SetCaption(Tr("Coordinates and connection matrices", "Koordinat- och förbindelsematriser"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(500, 170);
    auto* points = forms::Make<QGroupBox>(this, "Panel1", Tr("Coordinates", "Koordinater"));
    StringGrid1 = Matrix(points, "StringGrid1", {"x [m]", "y [m]", "z [m]"});
    (new QVBoxLayout(points))->addWidget(StringGrid1);
    auto* wires = forms::Make<QGroupBox>(this, "Panel2", Tr("Connections", "Förbindelser"));
    StringGrid2 =
        Matrix(wires, "StringGrid2", {"End 1", "End 2", "Radius [m]", "No. basis", "Tag"});
    (new QVBoxLayout(wires))->addWidget(StringGrid2);
    Button1 =
        forms::Make<QPushButton>(this, "Button1", Tr("Add to structure", "Lägg till i strukturen"));
    Button2 = forms::Make<QPushButton>(this, "Button2", Tr("Clear coordinates", "Töm koordinater"));
    Button3 =
        forms::Make<QPushButton>(this, "Button3", Tr("Clear connections", "Töm förbindelser"));
    Button4 = forms::Make<QPushButton>(this, "Button4", Tr("Close", "Stäng"));
    SetCancelButton(Button4);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Closing only hides the dialog, so the typed tables are still there when it is shown again.
    connect(Button4, &QPushButton::clicked, this, [this] { hide(); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // The connections take six tenths of the width beside the buttons.
    auto* row = new QHBoxLayout(this);
    row->addWidget(points, 4);
    row->addWidget(wires, 6);
    row->addLayout(buttons);
    resize(820, 400);
}

// Without Grids the click does nothing. Findings mean a refusal: they go to ShowMessages and
// GridChanged is not called. After success the tables keep their text, so a second click submits
// the same rows again.
void TConnectionMatrix::Button1Click() {
    if (!Grids)
        return;
    geo::ConnectionMatrix m;
    m.coordinates = Cells(StringGrid1);
    m.connections = Cells(StringGrid2);
    const std::vector<std::string> lines = geo::AddConnections(*Grids, m, Mark);
    if (!lines.empty()) {
        if (ShowMessages)
            ShowMessages(lines);
        return;
    }
    if (GridChanged)
        GridChanged();
}

void TConnectionMatrix::Button2Click() {
    Clear(StringGrid1);
}

void TConnectionMatrix::Button3Click() {
    Clear(StringGrid2);
}
