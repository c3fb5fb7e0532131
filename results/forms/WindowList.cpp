/*
 * Shows the open result and plot windows as a tree and lets the user minimise, restore and close
 * them from there. UpdateList rebuilds everything from the owner's windows: each tree item carries
 * an index into nodes_, and that entry holds the window. Menu, keys and double clicks find the
 * window through Selected(); closing it or changing its state ends in a rebuild. Node pointers and
 * tree items die with a rebuild, so none may be kept across UpdateList. The tree's font is loaded
 * at construction and saved at destruction.
 */
#include "results/forms/WindowList.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/Registry.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/VisaGraf.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

using forms::Str;
using forms::Tr;

namespace {

// Item data slot with the item's index into nodes_.
constexpr int kNodeRole = Qt::UserRole;

// A closed window can still exist as an object, so its own flag decides; a widget of another type
// counts as open.
bool IsClosed(QWidget* w) {
    if (auto* plot = qobject_cast<TVisaGraf*>(w))
        return plot->Closed;
    if (auto* table = qobject_cast<TFrekvensTabell*>(w))
        return table->IsClosed;
    return false;
}

QIcon ImageIcon(int image) {
    QStyle* s = QApplication::style();
    switch (image) {
    case TWindowList::VoltageRoot:
    case TWindowList::CurrentRoot:
    case TWindowList::EmissionRoot:
    case TWindowList::PlotRoot:
        return s->standardIcon(QStyle::SP_DirIcon);
    case TWindowList::TableImage:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TWindowList::MinimisedState:
        return s->standardIcon(QStyle::SP_TitleBarMinButton);
    default:
        return s->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

TWindowList::TWindowList(WindowListOwner& owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    setObjectName("WindowListForm");
    setWindowTitle(Tr("Window list", "Fönsterlista"));
    Tree = forms::Make<QTreeWidget>(this, "Tree");
    Tree->setHeaderHidden(true);
    // Long captions scroll instead of being cut.
    Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Tree->header()->setStretchLastSection(false);
    Tree->setIndentation(25);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setMouseTracking(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys go to the tree itself but mouse events go to its viewport, so both are filtered.
    Tree->installEventFilter(this);
    Tree->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Tree);

    PopupMenu1 = forms::Make<QMenu>(this, "PopupMenu1");
    const auto item = [this](const char* name, const Tr& text, auto handler) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
    };
    item("Minimeramarkeratfnster1", Tr("Minimize selected window", "Minimera markerat fönster"),
         [this] { MinimizeSelected(); });
    item("terstllmarkeratfnster1", Tr("Restore selected window", "Återställ markerat fönster"),
         [this] { RestoreSelected(); });
    item("Stngmarkeratfnster1", Tr("Close selected window", "Stäng markerat fönster"),
         [this] { CloseSelected(); });
    PopupMenu1->addSeparator()->setObjectName("N1");
    item("Minimeraallafnster1", Tr("Minimize all windows", "Minimera alla fönster"),
         [this] { owner_.MinimizeAll(); });
    item("terstllallafnster1", Tr("Restore all windows", "Återställ alla fönster"),
         [this] { owner_.RestoreAll(); });
    item("Stngallafnster1", Tr("Close all windows", "Stäng alla fönster"), [this] {
        owner_.CloseAll();
        UpdateList();
    });
    PopupMenu1->addSeparator()->setObjectName("N2");
    item("Font1", Tr("Font...", "Teckensnitt..."), [this] {
        QFont f = Tree->font();
        if (forms::FontBox(f))
            Tree->setFont(f);
    });
    // For a scroll area Qt reports the position in viewport coordinates, hence the viewport's
    // mapping.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { PopupMenu1->popup(Tree->viewport()->mapToGlobal(pos)); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeDblClick(); });
    LoadFont();
}

TWindowList::~TWindowList() {
    // Tree is a child widget and is destroyed only in the QWidget destructor, after this body, so
    // it can still be read.
    SaveFont();
}

void TWindowList::LoadFont() {
    sys::Registry store;
    const sys::RegistryKey key = store.OpenKey("Settings");
    QFont f = Tree->font();
    f.setFamily(QString::fromStdString(key.ReadString("WinList_FontName", f.family().toStdString())));
    const int size = key.ReadInteger("WinList_FontSize", f.pointSize());
    // pointSize() is -1 for a font sized in pixels, so with nothing stored this check also skips
    // that default; accepted sizes are 1 to 199.
    if (size > 0 && size < 200)
        f.setPointSize(size);
    f.setBold(f.bold() || key.ReadBool("WinList_FontBold", false));
    f.setItalic(f.italic() || key.ReadBool("WinList_FontItalic", false));
    f.setUnderline(f.underline() || key.ReadBool("WinList_FontUnderLine", false));
    Tree->setFont(f);
    QPalette p = Tree->palette();
    // The colour is stored as a signed integer: opaque black, 0xFF000000, is written as -16777216
    // and turns back into the same bits here. fromRgb ignores the alpha part.
    const QRgb colour = QRgb(key.ReadInteger("WinList_FontColor", int(p.color(QPalette::Text).rgb())));
    p.setColor(QPalette::Text, QColor::fromRgb(colour));
    Tree->setPalette(p);
}

void TWindowList::SaveFont() const {
    sys::Registry store;
    sys::RegistryKey key = store.OpenKey("Settings");
    const QFont f = Tree->font();
    key.WriteString("WinList_FontName", f.family().toStdString());
    key.WriteInteger("WinList_FontSize", f.pointSize());
    key.WriteInteger("WinList_FontColor", int(Tree->palette().color(QPalette::Text).rgb()));
    key.WriteBool("WinList_FontBold", f.bold());
    key.WriteBool("WinList_FontItalic", f.italic());
    key.WriteBool("WinList_FontUnderLine", f.underline());
}

// The pointer goes into nodes_, so adding a node or calling UpdateList makes it invalid.
const TWindowList::WLNodeData* TWindowList::NodeOf(const QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const int index = item->data(0, kNodeRole).toInt();
    return index >= 0 && size_t(index) < nodes_.size() ? &nodes_[size_t(index)] : nullptr;
}

TWindowList::WLNodeData* TWindowList::Selected() {
    const WLNodeData* node = NodeOf(Tree->currentItem());
    // Roots carry Window 0 and no Wnd, so a selected heading gives null and the actions do
    // nothing.
    if (!node || node->Window != 1 || !node->Wnd)
        return nullptr;
    return const_cast<WLNodeData*>(node);
}

QTreeWidgetItem* TWindowList::AddNode(QTreeWidgetItem* parent, const WLNodeData& data) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
    item->setText(0, data.Kind == "Root" ? data.Caption : data.Caption);
    item->setIcon(0, ImageIcon(data.Image));
    // The index is taken before push_back: with nodes_ empty the first root gets 0, and its first
    // window 1.
    item->setData(0, kNodeRole, int(nodes_.size()));
    nodes_.push_back(data);
    return item;
}

void TWindowList::SetState(QTreeWidgetItem* item, int stateImage) {
    const int index = item->data(0, kNodeRole).toInt();
    if (index < 0 || size_t(index) >= nodes_.size())
        return;
    WLNodeData& node = nodes_[size_t(index)];
    node.StateImage = stateImage;
    // Any state other than MinimisedState, such as -1, brings the node's own icon back.
    item->setIcon(0, ImageIcon(stateImage == MinimisedState ? MinimisedState : node.Image));
}

void TWindowList::AddWindow(QTreeWidgetItem* root, QWidget* window, const QString& kind) {
    if (!window || IsClosed(window))
        return;
    QTreeWidgetItem* node = AddNode(
        root, {kind, window->windowTitle(), 1, window, kind == "Plot" ? PlotImage : TableImage});
    // A plot's minimised state is set in AddChildWindows, which also adds its FFT and IFFT
    // windows.
    if (auto* plot = qobject_cast<TVisaGraf*>(window))
        AddChildWindows(node, plot);
    else if (window->isMinimized())
        SetState(node, MinimisedState);
}

void TWindowList::AddChildWindows(QTreeWidgetItem* node, TVisaGraf* window) {
    SetState(node, window->isMinimized() ? MinimisedState : -1);
    // AddWindow calls back here, so a transform made from a transform window nests one level
    // deeper; the chain of windows must not lead back to itself.
    for (QWidget* child : {window->FFTWindow, window->IFFTWindow})
        if (auto* plot = qobject_cast<TVisaGraf*>(child); plot && !plot->Closed)
            AddWindow(node, plot, "Plot");
}

void TWindowList::UpdateList() {
    // Both are cleared together, since the indices in the items fit only the present nodes_. While
    // the owner is closing, the list stays empty.
    Tree->clear();
    nodes_.clear();
    if (owner_.Closing())
        return;
    const WindowListOwner::Windows w = owner_.ResultWindows();
    const auto root = [this](int message, int image) {
        return AddNode(nullptr, {"Root", Str(message), 0, nullptr, image});
    };
    // The headings are added even with no windows under them; AddWindow skips null and closed
    // windows.
    QTreeWidgetItem* voltage = root(862, VoltageRoot);
    AddWindow(voltage, w.TransVTime, "Plot");
    AddWindow(voltage, w.TransVFreq, "Plot");
    AddWindow(voltage, w.FrekvensVTabell, "Table");
    QTreeWidgetItem* current = root(863, CurrentRoot);
    AddWindow(current, w.TransITime, "Plot");
    AddWindow(current, w.TransIFreq, "Plot");
    AddWindow(current, w.FrekvensITabell, "Table");
    QTreeWidgetItem* emission = root(147, EmissionRoot);
    AddWindow(emission, w.FieldResultPlot1, "Plot");
    AddWindow(emission, w.FieldResultPlot2, "Plot");
    QTreeWidgetItem* plots = root(560, PlotRoot);
    for (const QPointer<QWidget>& p : owner_.PlotWindows())
        AddWindow(plots, p, "Plot");
    Tree->expandAll();
}

// The window's state change may rebuild the tree through the plot window's
// own report, so the tree is rebuilt here afterwards and the node found again.
void TWindowList::ChangeState(QWidget* window, Qt::WindowState state) {
    // The window may be destroyed while its state changes or the tree is rebuilt; w then turns
    // null, so the later steps test w.
    const QPointer<QWidget> w(window);
    w->setWindowState(state);
    if (auto* plot = qobject_cast<TVisaGraf*>(w.data()); plot && state == Qt::WindowNoState)
        plot->AutoScale();
    UpdateList();
    if (w)
        Reselect(w);
}

// Tree->clear() drops the current item, so without this a second key press would find nothing
// selected.
void TWindowList::Reselect(QWidget* window) {
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (const WLNodeData* node = NodeOf(*it); node && node->Wnd == window) {
            Tree->setCurrentItem(*it);
            return;
        }
}

void TWindowList::MinimizeSelected() {
    if (WLNodeData* node = Selected())
        ChangeState(node->Wnd, Qt::WindowMinimized);
}

void TWindowList::RestoreSelected() {
    if (WLNodeData* node = Selected())
        ChangeState(node->Wnd, Qt::WindowNoState);
}

void TWindowList::TakeOutOfPlotWindows(QWidget* window) {
    auto& list = owner_.PlotWindows();
    const auto it = std::find(list.begin(), list.end(), window);
    // A window that is not in the list is only closed by the callers, not destroyed.
    if (it == list.end())
        return;
    list.erase(it);
    // Nothing else refers to a free plot window taken out of the list.
    window->deleteLater();
}

// The curves and child windows go while the window still exists; taking it out of the list comes
// last because that schedules the window's deletion.
void TWindowList::ClosePlot(TVisaGraf* window) {
    window->Chart1->RemoveAllSeries();
    window->CloseChildWindows();
    window->close();
    TakeOutOfPlotWindows(window);
}

void TWindowList::CloseSelected() {
    WLNodeData* node = Selected();
    if (!node)
        return;
    if (auto* plot = qobject_cast<TVisaGraf*>(node->Wnd.data()))
        ClosePlot(plot);
    else
        node->Wnd->close();
    UpdateList();
}

// The same keys must be listed in eventFilter, which passes on no others.
void TWindowList::TreeKeyDown(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_R:
        RestoreSelected();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        CloseSelected();
        break;
    case Qt::Key_M:
        MinimizeSelected();
        break;
    case Qt::Key_U:
        UpdateList();
        break;
    default:
        break;
    }
}

void TWindowList::TreeMouseDown(Qt::KeyboardModifiers modifiers) {
    if (Docked)
        owner_.SetDockedToolFocused(true);
    // itemDoubleClicked carries no modifiers, so the ones of the last press are kept for
    // TreeDblClick.
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
    CtrlDown = modifiers.testFlag(Qt::ControlModifier);
    AltDown = modifiers.testFlag(Qt::AltModifier);
}

// Shift alone closes the window after a question, Ctrl alone runs a plot's DeleteallcurvesClick
// and Alt alone does nothing. Other cases, such as Shift with Ctrl or Ctrl on a table, switch
// between minimised and normal, except that a maximised window is left alone.
void TWindowList::TreeDblClick() {
    WLNodeData* node = Selected();
    if (!node)
        return;
    QWidget* w = node->Wnd;
    auto* plot = qobject_cast<TVisaGraf*>(w);
    const bool shiftAlone = ShiftDown && !CtrlDown && !AltDown;
    const bool ctrlAlone = CtrlDown && !ShiftDown && !AltDown;
    const bool altAlone = AltDown && !ShiftDown && !CtrlDown;
    if (altAlone)
        return;
    if (shiftAlone) {
        if (!forms::AskYesNo(Str(484), Str(4)))
            return;
        if (plot)
            ClosePlot(plot);
        else
            w->close();
        UpdateList();
        return;
    }
    if (ctrlAlone && plot) {
        plot->DeleteallcurvesClick();
        return;
    }
    if (w->isMaximized())
        return;
    ChangeState(w, w->isMinimized() ? Qt::WindowNoState : Qt::WindowMinimized);
}

bool TWindowList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_R || k == Qt::Key_Delete ||
            k == Qt::Key_Backspace || k == Qt::Key_M || k == Qt::Key_U) {
            TreeKeyDown(k);
            // Returning true keeps the key from the tree, whose type-ahead search would otherwise
            // take M, R and U as text.
            return true;
        }
    }
    // Qt sends the second press as a double click event, so both types are watched. The filter
    // runs before the viewport handles the event, so the modifiers are fresh when
    // itemDoubleClicked fires. The event then goes on, so selection still works.
    if (watched == Tree->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                        event->type() == QEvent::MouseButtonDblClick))
        TreeMouseDown(static_cast<QMouseEvent*>(event)->modifiers());
    return QWidget::eventFilter(watched, event);
}
