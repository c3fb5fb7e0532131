/*
 * Lets the user move computation points between a list of available points and a list of chosen
 * ones. The model is Points; a move reads the selected rows, has Points change its Avail and Def
 * lists, and then rebuilds both list widgets through ShowLists. Arrow buttons, double clicks and
 * drops end in the same click handlers, so the ways of moving a point cannot differ. RefreshPoints
 * keeps the circuit lines because ">>" and "<<" hand them to the model again.
 */
#include "circuit/analysis/DefSpiceBerPkt.h"

#include "platform/forms/Kit.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using forms::Tr;

// The DragOver callback decides whether the source is welcome; while no callback is set, a drag is
// refused.
void TPointList::dragEnterEvent(QDragEnterEvent* e) {
    if (DragOver && DragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// Repeats the test of the enter event. Left to the base class, a move over the items would be
// judged by the list's own drop rules instead of by its source.
void TPointList::dragMoveEvent(QDragMoveEvent* e) {
    if (DragOver && DragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// The base class is not called, so the widget inserts no items of its own; the DragDrop callback
// does the whole move.
void TPointList::dropEvent(QDropEvent* e) {
    if (!DragOver || !DragOver(e->source())) {
        e->ignore();
        return;
    }
    // The move is the model's: the dragging list removes nothing itself, and
    // the lists are rebuilt once its drag has returned.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // This list is the timer's context, so the pending call is dropped if the list is destroyed
    // before the event loop gets to it.
    if (DragDrop)
        QTimer::singleShot(0, this, DragDrop);
}

TDefSpiceBerPkt::TDefSpiceBerPkt(QWidget* parent) : Form(parent) {
    setObjectName("DefSpiceBerPkt");
    SetCaption(Tr("Points for computation", "Punkter för beräkning"));
    SetHelpContext(90);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(500, 275);

    // Both lists get the same setup. Copy as the default action matters: after a finished move
    // action the item view would delete the dragged rows itself, behind the model's back.
    const auto list = [this](const char* name) {
        auto* l = forms::Named(new TPointList(this), name);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setDragEnabled(true);
        l->setAcceptDrops(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->setDefaultDropAction(Qt::CopyAction);
        l->setResizeMode(QListView::Adjust);
        return l;
    };
    AvailList = list("AvailList");
    DefList = list("DefList");
    AvailList->DragOver = [this](QObject* s) { return AvailListDragOver(s); };
    DefList->DragOver = [this](QObject* s) { return DefListDragOver(s); };
    // A drop here comes from the chosen list and means removal, so it runs the handler of "<".
    // That handler reads the selection of the other list, where the dragged rows are still
    // selected.
    AvailList->DragDrop = [this] { toleftClick(); };
    DefList->DragDrop = [this] { torightClick(); };
    connect(AvailList, &QListWidget::itemDoubleClicked, this, [this] { torightClick(); });
    connect(DefList, &QListWidget::itemDoubleClicked, this, [this] { toleftClick(); });

    Label1 = forms::Make<QLabel>(
        this, "Label1", Tr("Available voltages / currents", "Tillgängliga spänningar / strömmar"));
    Label2 = forms::Make<QLabel>(this, "Label2",
                                 Tr("Defined for computation", "Definierade för beräkning"));
    Label3 = forms::Make<QLabel>(
        this, "Label3",
        Tr("To define points for computation drag variables from the list \"Available voltages / "
           "currents\" to the list \"Defined for computation\". To delete selection drag in the "
           "other direction.",
           "För att definiera punkter för beräkning, dra variabler från listan \"Tillgängliga "
           "spänningar / strömmar\" till listan \"Definierade för beräkning\". För att ta bort, "
           "dra åt andra hållet."));
    Label3->setWordWrap(true);

    const auto arrow = [this](const char* name, const char* text, void (TDefSpiceBerPkt::*h)()) {
        auto* b = forms::Make<QPushButton>(this, name, QString::fromUtf8(text));
        connect(b, &QPushButton::clicked, this, h);
        return b;
    };
    toright = arrow("toright", ">", &TDefSpiceBerPkt::torightClick);
    alltoright = arrow("alltoright", ">>", &TDefSpiceBerPkt::alltorightClick);
    toleft = arrow("toleft", "<", &TDefSpiceBerPkt::toleftClick);
    alltoleft = arrow("alltoleft", "<<", &TDefSpiceBerPkt::alltoleftClick);

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 2);
    lists->addWidget(AvailList, 1, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* b : {toright, alltoright, toleft, alltoleft})
        arrows->addWidget(b);
    arrows->addStretch();
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(DefList, 1, 2);
    // The two lists share the spare width equally, while the arrow column between them keeps its
    // natural size.
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    lists->setRowStretch(1, 1);

    auto* root = new QVBoxLayout(this);
    root->addLayout(lists, 1);
    root->addWidget(Label3);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons);
    OKBtn = b.Ok;
    CancelBtn = b.Cancel;
    Button3 = b.Help;
    Button3->setObjectName("Button3");
    root->addLayout(row);
}

// CharWidth is set before the model rebuilds its lists, so that it already fits the dialog's font
// by then. It is the width of a "W", but at least 8 pixels.
void TDefSpiceBerPkt::RefreshPoints(const std::vector<std::string>& lines) {
    lines_ = lines;
    Points.CharWidth = std::max(8, fontMetrics().horizontalAdvance(QLatin1Char('W')));
    Points.RefreshPoints(lines);
    ShowLists();
}

void TDefSpiceBerPkt::Clear() {
    lines_.clear();
    Points.Clear();
    ShowLists();
}

// Gives the selected rows in ascending order. They serve as indexes into Points.Avail or
// Points.Def, since ShowLists adds one item per point in the model's order.
std::vector<size_t> TDefSpiceBerPkt::Selected(const QListWidget& list) {
    std::vector<size_t> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            rows.push_back(size_t(i));
    return rows;
}

// Clearing a widget loses its selection, so the callers say which rows are to be selected
// afterwards; without arguments both lists end with none.
void TDefSpiceBerPkt::ShowLists(const std::vector<size_t>& selectedAvail,
                                const std::vector<size_t>& selectedDef) {
    const auto fill = [](QListWidget& w, const std::vector<std::string>& points,
                         const std::vector<size_t>& selected) {
        w.clear();
        for (const std::string& p : points)
            w.addItem(QString::fromStdString(p));
        // A row beyond the end of the list is skipped.
        for (size_t i : selected)
            if (i < size_t(w.count()))
                w.item(int(i))->setSelected(true);
    };
    fill(*AvailList, Points.Avail, selectedAvail);
    fill(*DefList, Points.Def, selectedDef);
    FormResize();
}

// The rows MoveRight returns become the selection of the right list, so a following "<" works on
// them at once.
void TDefSpiceBerPkt::torightClick() {
    ShowLists({}, Points.MoveRight(Selected(*AvailList)));
}

void TDefSpiceBerPkt::toleftClick() {
    ShowLists(Points.MoveLeft(Selected(*DefList)), {});
}

void TDefSpiceBerPkt::alltorightClick() {
    Points.AllToRight(lines_);
    ShowLists();
}

void TDefSpiceBerPkt::alltoleftClick() {
    Points.AllToLeft(lines_);
    ShowLists();
}

// The column count comes from the left list's width but is used for both lists, which keeps them
// alike. With 3 columns in a viewport 300 pixels wide, a cell is 100 pixels wide.
void TDefSpiceBerPkt::FormResize() {
    columns_ = circuitrun::ColumnCount(AvailList->width(), Points.ColumnWidth);
    for (QListWidget* l :
         {static_cast<QListWidget*>(AvailList), static_cast<QListWidget*>(DefList)}) {
        l->setFlow(QListView::TopToBottom);
        l->setWrapping(columns_ > 0);
        // The width is kept at 1 or more for a very narrow list. With no columns an invalid QSize
        // takes the fixed grid away, and the items get their natural size again.
        l->setGridSize(columns_ > 0 ? QSize(std::max(1, l->viewport()->width() / columns_),
                                            l->fontMetrics().height() + 4)
                                    : QSize());
    }
}

void TDefSpiceBerPkt::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    FormResize();
}

void TDefSpiceBerPkt::FormShow() {
    FormResize();
    OKBtn->setFocus();
}
