/*
 * Lets the user build differential voltages by dragging entries from a list of available voltages
 * into a plus and a minus list. The four index fields choose the computation point and must be set
 * before the dialog is shown, since FormShow fills the available list from them. Row k of the plus
 * list pairs with row k of the minus list, so the order within each list carries meaning. Drops
 * and delete keys reach the pair lists through eventFilter, which changes them itself instead of
 * leaving that to Qt. OK turns the texts into positions, and Definitions hands these on together
 * with the available list.
 */
#include "analysis/forms/DefDiffVolt.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <cctype>

using forms::Tr;

namespace {

using forms::Str;

using forms::Q;

// A blank line gives 0, which matches neither side letter.
char Letter(const std::string& line) {
    const std::string_view t = base::TrimBlanks(line);
    return t.empty() ? 0 : base::AsciiUpper(t.front());
}

// The rows come out in ascending order. DropOn takes the first as the top of the block, and
// removal walks them backwards.
std::vector<int> SelectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->isSelected())
            rows.push_back(k);
    return rows;
}

// A drag out of one of the dialog's lists names that list in its data, so a
// drop knows where its entries come from without asking the platform's drag.
const char* const kListFormat = "application/x-yrla-voltage-list";

// The process number is part of the tag because a list in another running instance could have the
// same address.
QByteArray ListTag(const QListWidget* list) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(list));
}

class VoltageList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QMimeData* data = QListWidget::mimeData(items);
        // Qt returns no data when there is nothing to drag, so there may be nothing to tag.
        if (data)
            data->setData(kListFormat, ListTag(this));
        return data;
    }
};

QListWidget* PairList(QWidget* parent, const char* name) {
    auto* l = new VoltageList(parent);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setDragEnabled(true);
    l->setAcceptDrops(true);
    l->setDragDropMode(QAbstractItemView::DragDrop);
    // After a drag that ends as a move, Qt's view removes the dragged rows itself. Copy as the
    // default leaves removal to DropOn.
    l->setDefaultDropAction(Qt::CopyAction);
    return l;
}

} // namespace

TDefDiffVolt::TDefDiffVolt(const Project& project, QWidget* parent)
    : Form(parent), project_(project) {
    setObjectName("DefDiffVolt");
    SetCaption(
        Tr("Definition of differential voltages", "Definiering av differentiella spänningar"));
    SetHelpContext(100);
    resize(450, 300); // a starting size: the layout keeps every text whole
    const auto label = [this](const char* name, const QString& text) {
        return forms::Make<QLabel>(this, name, text);
    };
    Label1 = label("Label1", Tr("Available voltages in", "Tillgängliga spänningar i"));
    PortName = label("PortName", "?");
    Label2 = label("Label2", Tr("Differential voltage (+)", "Differentiell spänning (+)"));
    Label3 = label("Label3", Tr("Differential voltage (-)", "Differentiell spänning (-)"));
    Label4 = label("Label4", "-");
    AvailList = PairList(this, "AvailList");
    // The available list is a source only. Its order must stay as filled, because OK stores
    // positions in it.
    AvailList->setAcceptDrops(false);
    AvailList->setDragDropMode(QAbstractItemView::DragOnly);
    AvailList->setFlow(QListView::TopToBottom);
    AvailList->setWrapping(true);
    Sp1List = PairList(this, "Sp1List");
    Sp2List = PairList(this, "Sp2List");
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HlpBtn = buttons.Help;
    HlpBtn->setObjectName("HlpBtn");
    DeleteBtn = forms::Make<QPushButton>(this, "DeleteBtn", Tr("Delete all", "Radera alla"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(PortName, 0, 1, 1, 2);
    layout->addWidget(AvailList, 1, 0, 1, 3);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(Label3, 2, 2);
    layout->addWidget(Sp1List, 3, 0);
    layout->addWidget(Label4, 3, 1);
    layout->addWidget(Sp2List, 3, 2);
    layout->addWidget(OkBtn, 0, 3);
    layout->addWidget(CancelBtn, 1, 3, Qt::AlignTop);
    layout->addWidget(HlpBtn, 2, 3);
    layout->addWidget(DeleteBtn, 3, 3, Qt::AlignTop);
    // The plus and minus columns share the width equally.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    // Both objects are watched because key presses go to the list, while drag and drop events go
    // to its viewport.
    for (QListWidget* l : {Sp1List, Sp2List}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }
    connect(OkBtn, &QPushButton::clicked, this, &TDefDiffVolt::OkBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TDefDiffVolt::DeleteBtnClick);
    connect(AvailList, &QListWidget::itemPressed, this, &TDefDiffVolt::AvailListClick);
    connect(Sp1List, &QListWidget::itemPressed, this, &TDefDiffVolt::Sp1ListClick);
    connect(Sp2List, &QListWidget::itemPressed, this, &TDefDiffVolt::Sp2ListClick);
}

// The index is checked on each call, so the callers need only handle null.
const zon* TDefDiffVolt::Zone() const {
    if (ZoneIndex < 0 || ZoneIndex >= int(project_.ZoneList.size()))
        return nullptr;
    return &project_.ZoneList[size_t(ZoneIndex)];
}

// Only blanks separate words, and runs of them count as one: "A  12 Screen" gives "Screen".
QString TDefDiffVolt::LastWordOf(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.back();
}

// An index of -1 means not used. A port index alone names a zone port, unit and port together a
// unit port, and a junction index alone a junction. Other combinations, or an index out of range,
// leave "?".
void TDefDiffVolt::ShowPortName() {
    const zon* z = Zone();
    QString title = "?";
    if (z && UnitIndex == -1 && JunctionIndex == -1 && PortIndex >= 0 &&
        PortIndex < int(z->Ports.size())) {
        title =
            Q(z->Ports[size_t(PortIndex)].Name) + Str(655) + Q(z->Name) + Str(Inside ? 657 : 658);
    } else if (z && UnitIndex >= 0 && UnitIndex < int(z->FunctionUnits.size()) &&
               JunctionIndex == -1 && PortIndex >= 0 &&
               PortIndex < int(z->FunctionUnits[size_t(UnitIndex)].Ports.size())) {
        const fenhet& u = z->FunctionUnits[size_t(UnitIndex)];
        title = Q(u.Ports[size_t(PortIndex)].Name) + Str(656) + Q(u.Name) + Str(655) + Q(z->Name);
    } else if (z && UnitIndex == -1 && PortIndex == -1 && JunctionIndex >= 0 &&
               JunctionIndex < int(z->Junctions.size())) {
        title = Q(z->Junctions[size_t(JunctionIndex)].Name) + Str(655) + Q(z->Name);
    }
    PortName->setText(title);
}

// Chooses among the same three kinds of point as ShowPortName, so the two must be changed
// together. If no kind fits, the list stays empty.
void TDefDiffVolt::FillAvailableList() {
    AvailList->clear();
    const zon* z = Zone();
    if (!z)
        return;
    // For ports the list is first filled with "Ref." and then named from the top, so positions
    // without a name of their own remain references.
    std::vector<QString> entries;
    // Names by position; a line beyond the side's entries names nothing.
    const auto nameFromLines = [&entries](const TextList& lines, auto matches) {
        size_t k = 0;
        for (const std::string& line : lines)
            if (matches(Letter(line)) && k < entries.size())
                entries[k++] = LastWordOf(Q(std::string(base::TrimBlanks(line))));
    };
    if (UnitIndex == -1 && JunctionIndex == -1 && PortIndex >= 0 &&
        PortIndex < int(z->Ports.size())) {
        const eport& port = z->Ports[size_t(PortIndex)];
        const int n = (Inside ? port.InnerConnections : port.OuterConnections).sizeY();
        entries.assign(size_t(std::max(n, 0)), "Ref.");
        const char side = Inside ? 'A' : 'B';
        if (!port.FilterCircuit.empty()) {
            // The lines that begin with this side's letter name the positions in turn: with three
            // connections and two such lines, the third entry stays "Ref.".
            nameFromLines(port.FilterCircuit, [side](char c) { return c == side; });
        } else {
            // Without a circuit the entries are numbered and the last stays "Ref.": three
            // connections on the inside give "A1", "A2", "Ref.", or "1", "2", "Ref." when the
            // prefix is empty.
            const QString prefix = port.FilterFile == base::LoadStr(0) ? QString() : QString(side);
            for (int k = 0; k + 1 < n; ++k)
                entries[size_t(k)] = prefix + QString::number(k + 1);
        }
    } else if (UnitIndex >= 0 && UnitIndex < int(z->FunctionUnits.size()) && JunctionIndex == -1 &&
               PortIndex >= 0 &&
               PortIndex < int(z->FunctionUnits[size_t(UnitIndex)].Ports.size())) {
        const eport& port = z->FunctionUnits[size_t(UnitIndex)].Ports[size_t(PortIndex)];
        entries.assign(size_t(std::max(port.OuterConnections.sizeY(), 0)), "Ref.");
        // A unit port has no inside and outside here, so lines of both letters name positions, in
        // the order they stand.
        nameFromLines(port.Circuit, [](char c) { return c == 'A' || c == 'B'; });
    } else if (UnitIndex == -1 && PortIndex == -1 && JunctionIndex >= 0 &&
               JunctionIndex < int(z->Junctions.size())) {
        const int n = z->Junctions[size_t(JunctionIndex)].Connections.sizeY();
        // A junction's connections are all numbered from 1, with no reference entry.
        for (int k = 1; k <= n; ++k)
            entries.push_back(Str(369) + " " + QString::number(k));
    }
    for (const QString& e : entries)
        AvailList->addItem(e);
}

void TDefDiffVolt::FormShow() {
    ShowPortName();
    // The list must be filled for the present point before the check below, which looks up the
    // kept pairs in it. One missing entry clears both lists.
    FillAvailableList();
    // Pairs naming an entry this point does not offer belong to another point.
    bool stale = false;
    for (QListWidget* l : {Sp1List, Sp2List})
        for (int k = 0; k < l->count(); ++k)
            stale = stale || AvailList->findItems(l->item(k)->text(), Qt::MatchExactly).isEmpty();
    if (stale)
        DeleteBtnClick();
    OkBtn->setFocus();
}

void TDefDiffVolt::OkBtnClick() {
    // Without an entry on both sides there is no pair. The arrays then keep the values of the last
    // successful OK.
    if (Sp1List->count() == 0 || Sp2List->count() == 0) {
        forms::ErrorBox(Str(850));
        SetModalResult(forms::mrNone);
        return;
    }
    // Surplus entries in the longer list are ignored: three plus and two minus entries give two
    // voltages.
    const int n = std::min(Sp1List->count(), Sp2List->count());
    // Of equal texts (a port's "Ref." entries) the last one counts.
    const auto position = [this](const QString& text) {
        int found = -1;
        for (int k = 0; k < AvailList->count(); ++k)
            if (AvailList->item(k)->text() == text)
                found = k;
        return found;
    };
    PlusIndex.resize(n);
    MinusIndex.resize(n);
    VoltageNames.assign(size_t(n), {});
    // k counts from 1 for the arrays and is lowered by one for the lists and names. With "A1",
    // "A2", "Ref." available, a first pair of A1 and Ref. gives PlusIndex(1) = 0, MinusIndex(1) =
    // 2 and the name "A1 - Ref.".
    for (int k = 1; k <= n; ++k) {
        const QString plus = Sp1List->item(k - 1)->text(), minus = Sp2List->item(k - 1)->text();
        PlusIndex(k) = position(plus);
        MinusIndex(k) = position(minus);
        VoltageNames[size_t(k - 1)] = (plus + " - " + minus).toStdString();
    }
}

// The positions fit the available list as it stood at OK, so this has to be called before the list
// is filled for another point.
analysis::DiffVoltDefinitions TDefDiffVolt::Definitions() const {
    analysis::DiffVoltDefinitions d;
    for (int k = 1; k <= PlusIndex.size() && k <= MinusIndex.size(); ++k) {
        d.PlusIndex.push_back(PlusIndex(k));
        d.MinusIndex.push_back(MinusIndex(k));
    }
    d.VoltageNames = VoltageNames;
    for (int k = 0; k < AvailList->count(); ++k)
        d.AvailList.push_back(AvailList->item(k)->text().toStdString());
    return d;
}

// Only the lists are emptied. The index arrays and names from an earlier OK stay until the next
// one.
void TDefDiffVolt::DeleteBtnClick() {
    Sp1List->clear();
    Sp2List->clear();
}

// With the selection kept to one list, the user sees which entries a drag or a delete key will
// take.
void TDefDiffVolt::DeselectOthers(QListWidget* keep) {
    for (QListWidget* l : {AvailList, Sp1List, Sp2List})
        if (l != keep)
            l->clearSelection();
}

void TDefDiffVolt::AvailListClick() {
    DeselectOthers(AvailList);
}
void TDefDiffVolt::Sp1ListClick() {
    DeselectOthers(Sp1List);
}
void TDefDiffVolt::Sp2ListClick() {
    DeselectOthers(Sp2List);
}

// Within one list the selected entries are moved to the drop row. From another list they are added
// at the end, whatever the row.
void TDefDiffVolt::DropOn(QListWidget* target, QListWidget* source, int row) {
    const std::vector<int> rows = SelectedRows(source);
    if (rows.empty())
        return;
    // The texts are copied first, because the items themselves are deleted before the insertion.
    QStringList texts;
    for (int r : rows)
        texts << source->item(r)->text();
    if (source == target) {
        const int m = int(rows.size());
        // A drop below the last entry counts as a drop on it.
        const int t = row < 0 || row >= target->count() ? target->count() - 1 : row;
        // Moving up the block starts at the drop entry, moving down it ends there.
        const bool up = t <= rows.front();
        // Removal goes from the highest row down, so the rows still to be removed keep their
        // numbers. takeItem gives up ownership, hence the delete.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            delete target->takeItem(*it);
        // Moving rows 1 and 2 of a, b, c, d, e onto row 3 gives 3 - 2 + 1 = 2, and the result is
        // a, d, b, c, e. The clamp serves a block dropped on itself: rows 0 to 2 dropped on row 1
        // would give -1.
        const int at = std::clamp(up ? t : t - m + 1, 0, target->count());
        target->insertItems(at, texts);
        target->clearSelection();
        for (int k = 0; k < m; ++k)
            target->item(at + k)->setSelected(true);
    } else {
        target->clearSelection();
        for (const QString& s : texts) {
            target->addItem(s);
            target->item(target->count() - 1)->setSelected(true);
        }
        // Entries dragged between the pair lists move; available ones stay.
        if (source != AvailList)
            RemoveSelected(source);
    }
    // This has to come last, since RemoveSelected finds the moved entries by the source's
    // selection, which is cleared here.
    DeselectOthers(target);
}

void TDefDiffVolt::Sp1ListDragDrop(QListWidget* source, int row) {
    DropOn(Sp1List, source, row);
}
void TDefDiffVolt::Sp2ListDragDrop(QListWidget* source, int row) {
    DropOn(Sp2List, source, row);
}

// Works from the bottom row up for the same reason as in DropOn. The entries below move up, which
// changes their partners in the other list.
void TDefDiffVolt::RemoveSelected(QListWidget* list) {
    const std::vector<int> rows = SelectedRows(list);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        delete list->takeItem(*it);
}

void TDefDiffVolt::Sp1ListKeyDown(int key) {
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        RemoveSelected(Sp1List);
}
void TDefDiffVolt::Sp2ListKeyDown(int key) {
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        RemoveSelected(Sp2List);
}

QListWidget* TDefDiffVolt::SourceOf(const QMimeData* data) const {
    if (!data)
        return nullptr;
    // Data from elsewhere lacks this format and gives an empty array, which equals no tag because
    // each tag contains a colon.
    const QByteArray tag = data->data(kListFormat);
    for (QListWidget* l : {AvailList, Sp1List, Sp2List})
        if (tag == ListTag(l))
            return l;
    return nullptr;
}

// Returning true keeps an event from the list's own handling, and false lets it through, so arrow
// keys and mouse selection work as usual.
bool TDefDiffVolt::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = watched == Sp1List || watched == Sp1List->viewport()   ? Sp1List
                        : watched == Sp2List || watched == Sp2List->viewport() ? Sp2List
                                                                               : nullptr;
    if (!list)
        return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        if (list == Sp1List)
            Sp1ListKeyDown(key);
        else
            Sp2ListKeyDown(key);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        auto* e = static_cast<QDropEvent*>(event);
        if (SourceOf(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (QListWidget* source = SourceOf(e->mimeData())) {
            // The position is relative to the viewport, which is what indexAt expects. Below the
            // last entry the index is invalid and becomes row -1.
            const QModelIndex at = list->indexAt(e->position().toPoint());
            DropOn(list, source, at.isValid() ? at.row() : -1);
        }
        // The lists were changed here; the view must not move anything itself.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        return true;
    }
    default:
        return false;
    }
}
