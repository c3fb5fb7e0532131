#pragma once
// The overview: the whole model as a tree (zones nested as in the model, under
// each its ports, junctions, cables with their coupling units and function
// units with their ports), details of the chosen object, rename in place, edit
// and delete through the object list, fonts, copy and print. A tool window
// docked in the main window; every node holds the indexes of its object.
#include "dialogs/OKRightDlg.h"
#include "model/Objects.h"

#include <QIcon>

#include <array>
#include <optional>

class QDockWidget;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
namespace forms {
class ProgramServices;
}

class TVisaZonLista : public TOKRightDlg {
    Q_OBJECT

public:
    explicit TVisaZonLista(QWidget* parent = nullptr);
    ~TVisaZonLista() override;

    // Roles of a node: its object's indexes, its image and the not-defined marker.
    static constexpr int kNodeRole = Qt::UserRole + 1;
    static constexpr int kImageRole = Qt::UserRole + 2;
    static constexpr int kMarkerRole = Qt::UserRole + 3;

    QTreeWidget* Tree = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    // True while a node label is being edited in place.
    bool Editing = false;

    // The object a node stands for; none for an item without one.
    static std::optional<NodeData> NodeOf(const QTreeWidgetItem* item);

    void Button1Click();
    void ShowDetails();
    void EditSelected(bool deleteObject);
    void TreeEditing();
    void TreeEdited(QTreeWidgetItem* item);
    void TreeMouseDown();
    void Kopieratext1Click();
    void Skrivut1Click();
    void Font1Click();
    void Font2Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& name, int image,
                             bool marker, const NodeData& node);
    void FormDestroy();
    bool building_ = false;
    // The images of the node kinds, with and without the marker, drawn once:
    // a picture of its own for each node made the view's picture cache take
    // new entries at every rebuild.
    std::array<QIcon, 12> icons_;
};

extern TVisaZonLista* VisaZonLista;

// Docks the overview in the main window as its "VisaZonLista" tool window and
// lets the project rebuild it on every change while it is shown.
QDockWidget* AttachOverview(forms::ProgramServices& form, TVisaZonLista& overview);
