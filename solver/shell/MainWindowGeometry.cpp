// The main window's geometry side: the shape generators, the wire edit
// dialogs and the whole-grid wire operations, and the one hook every change
// of the wire grid ends with.
#include "solver/shell/MainWindow.h"

#include "platform/forms/BusyCursor.h"
#include "solver/project/WireEdit.h"
#include "solver/shell/CellGridModel.h"
#include "solver/shell/ConnectionMatrix.h"
#include "solver/shell/CopyWires.h"
#include "solver/shell/DefBilinearSurface.h"
#include "solver/shell/DefBox.h"
#include "solver/shell/DefCylinder.h"
#include "solver/shell/DefEllipse.h"
#include "solver/shell/DefHelix.h"
#include "solver/shell/DefSphere.h"
#include "solver/shell/DefTetraHedron.h"
#include "solver/shell/DefTriangle.h"
#include "solver/shell/EditBas.h"
#include "solver/shell/EditRadius.h"
#include "solver/shell/Kavlo_CAN_BUS.h"
#include "solver/shell/MoveWires.h"
#include "solver/shell/RemoveWires.h"
#include "solver/shell/RotateWires.h"
#include "solver/shell/SetTag.h"
#include "solver/shell/ShowError.h"
#include "solver/shell/WireSurface.h"

#include <QLocale>

void TMain::WireGeometryDialogs() {
    for (TShapeDialog* d : std::initializer_list<TShapeDialog*>{
             new TDefTriangle(this), new TDefBilinearSurface(this), new TDefEllipse(this),
             new TDefTetraHedron(this), new TDefBox(this), new TDefCylinder(this),
             new TDefSphere(this), new TDefHelix(this)}) {
        d->Grids = &Session.project.grids;
        d->Mark = mark_;
        d->GridChanged = [this] { BodyAdded(); };
        Shapes[forms::S(d->objectName())] = d;
    }
    for (TWireEditDialog* d : std::initializer_list<TWireEditDialog*>{
             new TRemoveWires(this), new TMoveWires(this), new TRotateWires(this),
             new TCopyWires(this), new TEditRadius(this), new TEditBas(this), new TSetTag(this),
             new TWireSurface(this)}) {
        d->Grids = &Session.project.grids;
        d->Mark = mark_;
        d->GridChanged = [this] { GridChanged(); };
        WireEdits[forms::S(d->objectName())] = d;
    }
    auto* matrix = new TConnectionMatrix(this);
    matrix->Grids = &Session.project.grids;
    matrix->Mark = mark_;
    matrix->GridChanged = [this] { GridChanged(); };
    matrix->ShowMessages = [this](const std::vector<std::string>& lines) {
        ShowError->SetLines(lines);
        ShowError->ShowModal();
    };
    ConnectionMatrix = matrix;
    auto* bus = new TKavlo_CAN_BUS(this);
    bus->Grids = &Session.project.grids;
    bus->Mark = mark_;
    // The bus switches the grid to metres and the PEC plane on: the controls follow.
    bus->Added = [this] {
        LoadControls();
        BodyAdded();
    };
    CanBus = bus;
}

QWidget* TMain::GeometryTool(const std::string& form) const {
    if (const auto s = Shapes.find(form); s != Shapes.end())
        return s->second;
    if (const auto e = WireEdits.find(form); e != WireEdits.end())
        return e->second;
    return form == "ConnectionMatrix" ? ConnectionMatrix : form == "CanBus" ? CanBus : nullptr;
}

void TMain::ShowTool(QWidget* tool) {
    tool->show();
    tool->raise();
    tool->activateWindow();
}

void TMain::GridChanged() {
    // The grid's rows may have moved under the views: all four are shown anew.
    for (CellGridModel* m : models_)
        m->Reload();
    if (loading_)
        return;
    Session.NoteChange();
    RefreshState();
    if (StructureChanged)
        StructureChanged();
}

void TMain::BodyAdded() {
    GridChanged();
    // The view's extent was fitted to the structure before the body came: a
    // body beyond it, or any body in an empty view, would stay out of sight.
    if (!loading_ && StructureGrown)
        StructureGrown();
}

void TMain::DeleteDuplicatewires1Click() {
    {
        forms::BusyCursor busy;
        quill::DeleteDuplicateWires(Session.project.grids, mark_);
    }
    GridChanged();
}

void TMain::DeleteWiresInGroundPlane1Click() {
    {
        forms::BusyCursor busy;
        quill::DeleteWiresInGroundPlane(Session.project.grids, mark_);
    }
    GridChanged();
}
