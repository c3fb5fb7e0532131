#pragma once
// The window list: a tree of the open result and plot windows grouped by
// kind, rebuilt from its owner on every UpdateList. It holds no window: each
// node keeps a guarded pointer, so a window destroyed between two rebuilds
// leaves a node that does nothing.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TVisaGraf;

// What the list reads of the program around it and the commands it hands back.
class WindowListOwner {
public:
    virtual ~WindowListOwner() = default;
    virtual bool Closing() const = 0;
    // The result windows in list order (any may be null).
    struct Windows {
        TVisaGraf *TransVTime = nullptr, *TransVFreq = nullptr, *TransITime = nullptr,
                  *TransIFreq = nullptr, *FieldResultPlot1 = nullptr, *FieldResultPlot2 = nullptr;
        QWidget *FrekvensVTabell = nullptr, *FrekvensITabell = nullptr;
    };
    virtual Windows ResultWindows() const = 0;
    // The free plot windows the user opened, in opening order.
    virtual std::vector<QPointer<QWidget>>& PlotWindows() = 0;
    virtual void MinimizeAll() = 0;
    virtual void RestoreAll() = 0;
    virtual void CloseAll() = 0;
    // A click in the docked list: the main window skips its keys until its drawing is clicked.
    virtual void SetDockedToolFocused(bool focused) = 0;
};

class TWindowList : public QWidget {
    Q_OBJECT
public:
    explicit TWindowList(WindowListOwner& owner, QWidget* parent = nullptr);
    ~TWindowList() override;

    // The record of a node.
    struct WLNodeData {
        QString Kind;    // "Root", "Plot" or "Table"
        QString Caption; // the window's caption at the rebuild
        int Window = 0;  // 1 for a window node
        QPointer<QWidget> Wnd;
        int Image = 0;
        int StateImage = -1; // 7: minimised
    };
    enum Image { VoltageRoot = 0, CurrentRoot = 1, PlotImage = 2, TableImage = 4,
                 EmissionRoot = 5, PlotRoot = 6, MinimisedState = 7 };

    QTreeWidget* Tree;
    QMenu* PopupMenu1;
    bool ShiftDown = false, CtrlDown = false, AltDown = false;

    void UpdateList();
    void MinimizeSelected();
    void RestoreSelected();
    void CloseSelected();
    // Key presses and clicks on the tree (public for tests).
    void TreeKeyDown(int key);
    void TreeMouseDown(Qt::KeyboardModifiers modifiers);
    void TreeDblClick();
    // The record of a tree item (null for none).
    const WLNodeData* NodeOf(const QTreeWidgetItem* item) const;
    bool Docked = false; // set by the dock around it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const WLNodeData& data);
    void AddWindow(QTreeWidgetItem* root, QWidget* window, const QString& kind);
    void AddChildWindows(QTreeWidgetItem* node, TVisaGraf* window);
    WLNodeData* Selected();
    void SetState(QTreeWidgetItem* item, int stateImage);
    void ClosePlot(TVisaGraf* window);
    void ChangeState(QWidget* window, Qt::WindowState state);
    void Reselect(QWidget* window);
    void TakeOutOfPlotWindows(QWidget* window);
    void LoadFont();
    void SaveFont() const;

    WindowListOwner& owner_;
    std::vector<WLNodeData> nodes_;
};
