/*
 * Shows the whole model as a tree of zones and their contents, with a text pane describing the
 * selected object. Button1Click rebuilds the tree from the edited model and gives each item the
 * indexes of its object; details, renaming, editing and deleting all look the object up again
 * through those indexes. The tree must therefore be rebuilt when objects are added, removed or
 * reordered. During a rebuild building_ silences the tree's signals, and Editing keeps Enter and
 * Delete from acting as commands while a label is edited. The fonts of both panes are read from
 * the registry at the start and written back by the destructor.
 */
#include "dialogs/VisaZonLista.h"

#include "dialogs/EditObject.h"
#include "dialogs/EditorSupport.h"
#include "model/ObjectList.h"
#include "model/SourceText.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Printing.h"
#include "platform/forms/Program.h"
#include "platform/pictures/Pictures.h"
#include "platform/system/Registry.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

TVisaZonLista* VisaZonLista = nullptr;

namespace {

using base::LoadStr;
using forms::Q;
using forms::Tr;

// Images of the node kinds: zone, function unit, port, cable, junction,
// coupling unit; the not-defined marker is drawn over them.
QIcon NodeIcon(int image, bool marker) {
    // One colour for each image number, in the order given above; the remainder keeps the index
    // inside the table for larger numbers.
    static const QColor colours[] = {Qt::darkGreen, Qt::darkBlue, Qt::darkMagenta,
                                     Qt::darkGray,  Qt::black,    Qt::darkCyan};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(colours[image % 6]);
    p.setBrush(colours[image % 6].lighter(170));
    // Cables are drawn as a slanting line, ports and junctions as circles and the other kinds as
    // squares, so that the kinds do not differ by colour alone.
    switch (image) {
    case 3:
        p.drawLine(1, 12, 14, 3);
        break;
    case 2:
    case 4:
        p.drawEllipse(3, 3, 9, 9);
        break;
    default:
        p.drawRect(2, 2, 11, 11);
    }
    // A short red stroke with a dot below it forms an exclamation mark in the lower right part of
    // the picture.
    if (marker) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(10, 9, 10, 12);
        p.drawPoint(10, 15);
    }
    return QIcon(pm);
}

// NodeOf reads the six indexes back by position, so the order here and there must stay the same.
QVariant Pack(const NodeData& n) {
    return QVariantList{n.Zone, n.FunctionUnit, n.Port, n.Cable, n.Junction, n.CouplingUnit};
}

// A double keeps 15 significant decimal digits, so a length entered as 0.1 is shown as 0.1,
// without the tail of its binary value.
std::string Number(double v) {
    return base::FormatG(v, 15);
}

std::string FileNames(const TextList& files) {
    std::string out;
    for (const std::string& f : files)
        out += (out.empty() ? "" : ", ") + FileTitle(f, false);
    return out;
}

// The detail lines of an object; none when the node no longer names one.
TextList Details(const Project& p, const NodeData& n) {
    switch (ListKindOf(n)) {
    case kListZone: {
        const zon* z = ZoneOf(p, n);
        if (!z)
            return {};
        TextList out{LoadStr(593) + z->Name, LoadStr(594) + Number(z->RealSizeX) + "," +
                                                 Number(z->RealSizeY) + "," + Number(z->RealSizeZ) +
                                                 ") m"};
        // A top-level zone lists its two radio files, while a zone inside another one has a line
        // about its shield data instead.
        if (z->ParentZone < 0) {
            out.push_back(LoadStr(597) + FileTitle(z->RadioFile, false));
            out.push_back(LoadStr(599) + FileTitle(z->RadioBackgroundFile, false));
        } else {
            out.push_back(LoadStr(595) + LoadStr(z->ShieldData.empty() ? 0 : 716));
        }
        return out;
    }
    case kListUnit: {
        const fenhet* u = UnitOf(p, n);
        if (!u)
            return {};
        return {LoadStr(582) + u->Name, LoadStr(583) + FileNames(u->Emission),
                LoadStr(584) + FileNames(u->Susceptibility),
                LoadStr(585) + FileTitle(u->RadioFile, false)};
    }
    case kListPort: {
        const eport* e = PortOf(p, n);
        if (!e)
            return {};
        // A port without a function unit sits directly on a zone and is described by its filter. A
        // circuit takes precedence over a filter file, and a file name is shown only when that
        // file exists.
        if (n.FunctionUnit < 0) {
            const std::string filter = !e->Circuit.empty() ? LoadStr(716) + " " + LoadStr(724)
                                       : DataFileExists(e->FilterFile)
                                           ? FileTitle(e->FilterFile, false)
                                           : LoadStr(0);
            return {LoadStr(580) + e->Name, LoadStr(451) + filter};
        }
        TextList out{LoadStr(580) + e->Name};
        int v = 0, i = 0;
        if (e->Circuit.empty()) {
            out.push_back(LoadStr(581) + LoadStr(0));
        } else if (CountSources(e->Circuit, v, i)) {
            out.push_back(LoadStr(581) + LoadStr(68));
            for (int k = 1; k <= v; ++k)
                out.push_back(DescribeSource(e->Circuit, 'V', k));
            for (int k = 1; k <= i; ++k)
                out.push_back(DescribeSource(e->Circuit, 'I', k));
        } else {
            out.push_back(LoadStr(581) + LoadStr(67));
        }
        return out;
    }
    case kListCable: {
        const senhet* c = CableOf(p, n);
        if (!c)
            return {};
        // The number shown is one less than the stored count: a WireCount of 5 is shown as 4.
        // Counts below 2 get a text instead, by the same test that puts the marker on the cable in
        // the tree.
        return {LoadStr(591) + c->Name, LoadStr(592) + Number(c->Length) + " m",
                LoadStr(407) + (c->WireCount < 2 ? LoadStr(0) : std::to_string(c->WireCount - 1))};
    }
    case kListJunction: {
        const knut* j = JunctionOf(p, n);
        if (!j)
            return {};
        return {LoadStr(588) + j->Name, "Plint size: " + std::to_string(j->Connections.sizeY())};
    }
    case kListCouplingUnit: {
        const kenhet* k = CouplingUnitOf(p, n);
        if (!k)
            return {};
        return {LoadStr(590) + k->Name};
    }
    }
    return {};
}

// Tells the overview when a label edit begins.
class EditingDelegate : public QStyledItemDelegate {
public:
    EditingDelegate(TVisaZonLista& owner) : QStyledItemDelegate(&owner), owner_(owner) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Called before the editor exists, so the flag is already up when the first key is typed
        // into it.
        owner_.TreeEditing();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    TVisaZonLista& owner_;
};

} // namespace

TVisaZonLista::TVisaZonLista(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("VisaZonLista");
    SetCaption(Tr("Overview", "Översikt"));
    setMinimumSize(120, 150);
    // Lifts any upper size limit the base dialog may have set, so that the window can grow with
    // its dock or frame.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Bevel1->hide();
    OKBtn->setText(Tr("Close", "Stäng"));
    OKBtn->hide();
    CancelBtn->hide();

    auto* splitter = new QSplitter(Qt::Vertical, this);
    Tree = new QTreeWidget(splitter);
    Tree->setObjectName("Tree");
    Tree->setHeaderHidden(true);
    Tree->setIndentation(25);
    Tree->setMouseTracking(true);
    // A click on an item already selected, or the platform's edit key, starts renaming.
    Tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    Tree->setItemDelegate(new EditingDelegate(*this));
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Names are shown whole: a long one scrolls sideways rather than being cut.
    Tree->setTextElideMode(Qt::ElideNone);
    Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Tree->header()->setStretchLastSection(false);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1 = new QPlainTextEdit(splitter);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    splitter->setChildrenCollapsible(false);
    // The details keep room for their lines; the tree takes what the window gains.
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 4);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Stays hidden; it is there for its click, which rebuilds the tree.
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->hide();
    // The tree and its text fill the window; the base's frame and buttons stay hidden.
    layout()->setContentsMargins(0, 0, 0, 0);
    // The cast relies on the base dialog having a box layout. The splitter goes in front of the
    // base's own items and gets all the stretch.
    auto* whole = static_cast<QBoxLayout*>(layout());
    whole->insertWidget(0, splitter, 1);
    whole->setStretch(1, 0);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    // Adds one menu entry. An empty key text means no shortcut, and the handler may be a member
    // function or a lambda.
    auto item = [this](QMenu* menu, const char* name, const Tr& text, const char* keys,
                       auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (*keys)
            a->setShortcut(QKeySequence(keys));
        connect(a, &QAction::triggered, this, handler);
    };
    item(PopupMenu1, "Kopieratext1", Tr("Copy text", "Kopiera text"), "Ctrl+C",
         &TVisaZonLista::Kopieratext1Click);
    item(PopupMenu1, "Skrivut1", Tr("Print...", "Skriv ut..."), "Ctrl+P",
         &TVisaZonLista::Skrivut1Click);
    item(PopupMenu1, "Font1", Tr("Font...", "Teckensnitt..."), "", &TVisaZonLista::Font1Click);
    item(PopupMenu2, "Redigeramarkeratobjekt1",
         Tr("Edit selected object", "Redigera markerat objekt"), "",
         [this] { EditSelected(false); });
    item(PopupMenu2, "Tabortmarkeratobjekt1",
         Tr("Delete selected object", "Ta bort markerat objekt"), "",
         [this] { EditSelected(true); });
    item(PopupMenu2, "Font2", Tr("Font...", "Teckensnitt..."), "", &TVisaZonLista::Font2Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Tree->viewport()->mapToGlobal(at)); });

    connect(Button1, &QPushButton::clicked, this, &TVisaZonLista::Button1Click);
    // This signal comes for any change of an item's data, not just for a rename, so TreeEdited has
    // to sort out the others.
    connect(Tree, &QTreeWidget::itemChanged, this, &TVisaZonLista::TreeEdited);
    connect(Tree, &QTreeWidget::currentItemChanged, this, &TVisaZonLista::ShowDetails);
    // Two filters are needed: key presses are sent to the tree itself, but mouse presses go to its
    // viewport.
    Tree->installEventFilter(this);
    Tree->viewport()->installEventFilter(this);

    // The two panes' fonts as the last run left them.
    sys::Registry store;
    for (const auto& [suffix, pane] : {std::pair<const char*, QWidget*>{"1", Memo1}, {"2", Tree}}) {
        const std::string s = suffix;
        QFont f = pane->font();
        // The pane's present font serves as the default, so missing settings leave it as it is.
        // Suffix 1 belongs to the text pane and 2 to the tree.
        f.setFamily(
            Q(store.ReadString("Settings", "ZonList_FontName" + s, f.family().toStdString())));
        // A point size must be above zero, so a stored 0 or negative size becomes 1.
        f.setPointSize(
            std::max(1, store.ReadInteger("Settings", "ZonList_FontSize" + s, f.pointSize())));
        f.setBold(store.ReadBool("Settings", "ZonList_FontBold" + s, false));
        f.setItalic(store.ReadBool("Settings", "ZonList_FontItalic" + s, false));
        f.setUnderline(store.ReadBool("Settings", "ZonList_FontUnderLine" + s, false));
        pane->setFont(f);
        // Without a stored colour the palette is left alone, and the text keeps the application's
        // own colour.
        if (store.ValueExists("Settings", "ZonList_FontColor" + s)) {
            QPalette pal = pane->palette();
            pal.setColor(QPalette::Text, ColorFromTColor(store.ReadInteger(
                                             "Settings", "ZonList_FontColor" + s, 0)));
            pane->setPalette(pal);
        }
    }
}

// Both panes still exist at this point: child widgets are deleted by the QWidget base destructor,
// which runs after this body.
TVisaZonLista::~TVisaZonLista() {
    FormDestroy();
}

// The value names and suffixes must match those read in the constructor, or a setting is lost
// between runs.
void TVisaZonLista::FormDestroy() {
    sys::Registry store;
    for (const auto& [suffix, pane] : {std::pair<const char*, QWidget*>{"1", Memo1}, {"2", Tree}}) {
        const std::string s = suffix;
        const QFont f = pane->font();
        store.WriteString("Settings", "ZonList_FontName" + s, f.family().toStdString());
        store.WriteInteger("Settings", "ZonList_FontSize" + s, f.pointSize());
        store.WriteInteger("Settings", "ZonList_FontColor" + s,
                           TColorFromColor(pane->palette().color(QPalette::Text)));
        store.WriteBool("Settings", "ZonList_FontBold" + s, f.bold());
        store.WriteBool("Settings", "ZonList_FontItalic" + s, f.italic());
        store.WriteBool("Settings", "ZonList_FontUnderLine" + s, f.underline());
    }
}

// Gives nothing for a null item or for one without the six packed indexes, so callers need only
// one test.
std::optional<NodeData> TVisaZonLista::NodeOf(const QTreeWidgetItem* item) {
    if (!item)
        return std::nullopt;
    const QVariantList v = item->data(0, kNodeRole).toList();
    if (v.size() != 6)
        return std::nullopt;
    return NodeData(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt(),
                    v[5].toInt());
}

// Without a parent the item belongs to no tree yet, and the caller has to place it.
QTreeWidgetItem* TVisaZonLista::AddNode(QTreeWidgetItem* parent, const std::string& name, int image,
                                        bool marker, const NodeData& node) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    item->setText(0, Q(name));
    // Each image has two neighbouring slots, without and with the marker: image 3 with a marker
    // uses slot 7. An icon is drawn on its first use and then shared by later items.
    QIcon& icon = icons_[size_t(image % 6) * 2 + (marker ? 1 : 0)];
    if (icon.isNull())
        icon = NodeIcon(image, marker);
    item->setIcon(0, icon);
    item->setData(0, kNodeRole, Pack(node));
    item->setData(0, kImageRole, image);
    item->setData(0, kMarkerRole, marker);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void TVisaZonLista::Button1Click() {
    // Clearing and filling the tree sends the same signals as the user's own actions. Without this
    // flag they would be handled as renames and selections.
    building_ = true;
    Tree->clear();
    Memo1->clear();
    const Project& p = EditedModel();
    const int n = int(p.ZoneList.size());
    // Every zone node first, then the nesting: a file may list a child before
    // its parent, and no subtree may go missing for it.
    std::vector<QTreeWidgetItem*> zones;
    for (int zi = 0; zi < n; ++zi) {
        const zon& z = p.ZoneList[size_t(zi)];
        // An index of -1 means that the level does not apply, so a zone's own node has only its
        // first index set.
        QTreeWidgetItem* zn = AddNode(nullptr, z.Name, 0, false, {zi, -1, -1, -1, -1, -1});
        for (int k = 0; k < int(z.Ports.size()); ++k) {
            const eport& e = z.Ports[size_t(k)];
            // A zone's port is marked when it has neither a circuit nor an existing filter file.
            // For the ports of function units further down, the circuit alone decides.
            AddNode(zn, e.Name, 2, e.Circuit.empty() && !DataFileExists(e.FilterFile),
                    {zi, -1, k, -1, -1, -1});
        }
        for (int k = 0; k < int(z.Junctions.size()); ++k)
            AddNode(zn, z.Junctions[size_t(k)].Name, 4, false, {zi, -1, -1, -1, k, -1});
        for (int k = 0; k < int(z.Cables.size()); ++k) {
            const senhet& c = z.Cables[size_t(k)];
            QTreeWidgetItem* cn = AddNode(zn, c.Name, 3, c.WireCount < 2, {zi, -1, -1, k, -1, -1});
            // Coupling units hang below their cable, so their nodes carry both the cable's index
            // and their own.
            for (int e = 0; e < int(c.CouplingUnits.size()); ++e)
                AddNode(cn, c.CouplingUnits[size_t(e)].Name, 5, false, {zi, -1, -1, k, -1, e});
        }
        for (int u = 0; u < int(z.FunctionUnits.size()); ++u) {
            const fenhet& f = z.FunctionUnits[size_t(u)];
            QTreeWidgetItem* un = AddNode(zn, f.Name, 1, false, {zi, u, -1, -1, -1, -1});
            for (int k = 0; k < int(f.Ports.size()); ++k)
                AddNode(un, f.Ports[size_t(k)].Name, 2, f.Ports[size_t(k)].Circuit.empty(),
                        {zi, u, k, -1, -1, -1});
        }
        zones.push_back(zn);
    }
    for (int zi = 0; zi < n; ++zi) {
        // A parent chain that does not end at the top (a damaged file) is shown at the top.
        int up = p.ZoneList[size_t(zi)].ParentZone, steps = 0;
        // Climbs from parent to parent and accepts only a chain that ends at -1. With zone 1
        // inside 0 and zone 2 inside 1, the climb from 2 goes 1, 0, -1, and 2 becomes a child of
        // 1. If 0 and 1 name each other, the climb from 0 comes back to 0 and stops. The step
        // limit ends a climb that enters a loop the zone itself is not part of.
        while (up >= 0 && up < n && up != zi && steps++ < n)
            up = p.ZoneList[size_t(up)].ParentZone;
        const int parent = p.ZoneList[size_t(zi)].ParentZone;
        // Each zone is placed exactly once, under its parent or at the top, which also gives the
        // items made without a parent an owner. Inner zones come after the ports, junctions,
        // cables and units, which were added earlier.
        if (up == -1 && parent >= 0 && parent < n)
            zones[size_t(parent)]->addChild(zones[size_t(zi)]);
        else
            Tree->addTopLevelItem(zones[size_t(zi)]);
    }
    Tree->expandAll();
    // No object is selected after a rebuild, so the edit and delete commands do nothing until the
    // user picks one. This happens before the flag drops, so the text pane stays empty.
    Tree->setCurrentItem(nullptr);
    Tree->clearSelection();
    building_ = false;
}

// The text is cleared before any test, so a lost selection leaves an empty pane. The lines are
// made from the model at each selection and are not stored in the tree.
void TVisaZonLista::ShowDetails() {
    Memo1->clear();
    const auto node = NodeOf(Tree->currentItem());
    if (!node || building_)
        return;
    QStringList lines;
    for (const std::string& line : Details(EditedModel(), *node))
        lines << Q(line);
    Memo1->setPlainText(lines.join('\n'));
}

void TVisaZonLista::EditSelected(bool deleteObject) {
    QTreeWidgetItem* item = Tree->currentItem();
    const auto node = NodeOf(item);
    if (!node || !EditObject)
        return;
    const Project& p = EditedModel();
    const int kind = ListKindOf(*node);
    // Turns the node's indexes into the number by which EditObject finds the object within its
    // kind.
    const int number = ListNumber(p, *node);
    if (number < 0)
        return; // a tree older than the model
    if (deleteObject) {
        // Indexed by kind, so the order of these text numbers depends on the values of the kList
        // constants.
        static const int openings[] = {103, 105, 102, 104, 100, 101};
        const bool withCables = kind == kListZone || kind == kListUnit || kind == kListPort;
        const std::string question = LoadStr(openings[kind]) + "'" + item->text(0).toStdString() +
                                     "'" + (withCables ? LoadStr(476) : std::string(" ?"));
        // Any answer other than Yes, closing the box included, leaves the object in place.
        if (forms::MessageBox(question, LoadStr(6), forms::Icon::Question, forms::buttons::YesNo) !=
            forms::mrYes)
            return;
    }
    // The call may change the model's lists, so neither the item nor the indexes taken from it are
    // used afterwards.
    EditObject->EditObject(kind, number, deleteObject);
}

void TVisaZonLista::TreeEditing() {
    Editing = true;
}

void TVisaZonLista::TreeEdited(QTreeWidgetItem* item) {
    if (building_)
        return;
    Editing = false;
    const auto node = NodeOf(item);
    if (!node)
        return;
    // Points at the name inside the model, so assigning to it renames the object; null means that
    // the indexes no longer lead to one.
    std::string* name = NameOf(EditedModel(), *node);
    const std::string text = item->text(0).toStdString();
    // A change of something other than the name also ends up here. Comparing the texts keeps it
    // from marking the project as modified.
    if (!name || *name == text)
        return;
    *name = text;
    if (forms::ProgramServices* program = forms::Program()) {
        program->SetModified(true, false);
        program->RedrawCanvas();
    }
}

void TVisaZonLista::TreeMouseDown() {
    // A press elsewhere in the tree ends a label edit. An edit that changed nothing sends no
    // itemChanged signal, so the flag is lowered here as well.
    Editing = false;
    // The main program is told only when this window sits docked; a floating or free window takes
    // the keyboard focus by itself.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()); dock && !dock->isFloating())
        if (forms::ProgramServices* program = forms::Program())
            program->SetDockedToolFocused(true);
}

bool TVisaZonLista::eventFilter(QObject* watched, QEvent* event) {
    // The press is noted but not consumed, so the tree still selects the item under the mouse.
    if (watched == Tree->viewport() && event->type() == QEvent::MouseButtonPress)
        TreeMouseDown();
    // Keys that a label editor leaves unhandled can travel up to the tree, so they count as
    // commands only when no edit is going on. Returning true keeps the tree from acting on the
    // same key.
    if (watched == Tree && event->type() == QEvent::KeyPress && !Editing) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditSelected(false);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            EditSelected(true);
            return true;
        default:
            break;
        }
    }
    return TOKRightDlg::eventFilter(watched, event);
}

void TVisaZonLista::FormShow() {
    Editing = false;
}

void TVisaZonLista::Kopieratext1Click() {
    const QString selected = Memo1->textCursor().selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (!selected.isEmpty())
        QApplication::clipboard()->setText(selected);
}

void TVisaZonLista::Skrivut1Click() {
    QPrinter printer(QPrinter::HighResolution);
    // No printer set up: the page goes to a PDF file.
    if (forms::ProgramServices* program = forms::Program())
        pictures::UsePdfWithoutPrinter(printer, program->UserFilesFolder() / "overview.pdf");
    if (!forms::PrintSetup(printer, Tr("Print - Overview", "Skriv ut - Översikt"), true))
        return;
    // Taken as the window looks now, so the print shows only the part of the tree and text that is
    // scrolled into view.
    const QPixmap image = grab();
    forms::PrintReported(printer, [&image](QPrinter& to) {
        QPainter p;
        if (!p.begin(&to))
            return false;
        const QRect page = to.pageLayout().paintRectPixels(to.resolution());
        // The picture is made as large as fits the printable area without distortion. One of 400
        // by 800 on a page of 4000 by 6000 is enlarged 7.5 times, to 3000 by 6000.
        const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(0, 0), size), image);
        return p.end();
    });
}

// Cancelling leaves the font as it was. A new font takes effect at once and is stored when the
// window is destroyed.
void TVisaZonLista::Font1Click() {
    QFont f = Memo1->font();
    if (forms::FontBox(f))
        Memo1->setFont(f);
}

void TVisaZonLista::Font2Click() {
    QFont f = Tree->font();
    if (forms::FontBox(f))
        Tree->setFont(f);
}
