#include "canvas/ToolBox.h"

#include "canvas/Canvas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Button {
    const char* Name;
    const char* Caption;
    const char* Hint;
};
const Button kTools[7] = {{"norit", "Pointer", "Select and move objects"},
                          {"rvzon", "Zone", "Draw zone"},
                          {"rvfenhet", "Unit", "Draw functional unit"},
                          {"rvkenhet", "Coupling", "Place coupling unit on cable"},
                          {"rvsenhet", "Cable", "Draw cable"},
                          {"rvep", "Port", "Place port"},
                          {"rvknut", "Junction", "Place junction"}};

} // namespace

TToolBox::TToolBox(TCanvas& canvas, QWidget* parent) : QDockWidget(parent), canvas_(canvas) {
    setObjectName("ToolBox");
    setWindowTitle("Drawing tools");
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    auto make = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QToolButton(body);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        layout->addWidget(b);
        return b;
    };
    for (int i = 0; i < 7; ++i) {
        Tools[i] = make(kTools[i].Name, kTools[i].Caption, kTools[i].Hint);
        Tools[i]->setCheckable(true);
        group->addButton(Tools[i], i);
        connect(Tools[i], &QToolButton::clicked, this, [this, i] {
            canvas_.CurrentTool = TCanvas::Tool(i);
            canvas_.Route.CableStarted = false;
        });
    }
    zoomin = make("zoomin", "+", "Zoom in|Make drawing area larger");
    zoomout = make("zoomout", "-", "Zoom out|Make drawing area smaller");
    reset = make("reset", "Fit",
                 "Adjust to drawing area|Adjust scale to screen (+Shift: Scale sets to 1)");
    connect(zoomin, &QToolButton::clicked, this, [this] { canvas_.zoominClick(); });
    connect(zoomout, &QToolButton::clicked, this, [this] { canvas_.zoomoutClick(); });
    connect(reset, &QToolButton::clicked, this, [this] {
        canvas_.ResetWithShift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        canvas_.resetClick();
    });
    setWidget(body);
    SyncTool();
}

void TToolBox::SyncTool() {
    Tools[int(canvas_.CurrentTool)]->setChecked(true);
}
