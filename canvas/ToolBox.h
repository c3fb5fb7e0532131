#pragma once
// The drawing tool palette: one exclusive button per tool, zoom in, zoom out
// and fit (Shift: zoom 1, centred).
#include <QDockWidget>

class QToolButton;
class TCanvas;

class TToolBox : public QDockWidget {
    Q_OBJECT

public:
    explicit TToolBox(TCanvas& canvas, QWidget* parent = nullptr);

    // The tool buttons in ring order: norit, rvzon, rvfenhet, rvkenhet, rvsenhet, rvep, rvknut.
    QToolButton* Tools[7] = {};
    QToolButton *zoomin = nullptr, *zoomout = nullptr, *reset = nullptr;

    // Shows the canvas's current tool as the pressed button.
    void SyncTool();

private:
    TCanvas& canvas_;
};
