#pragma once
// The drawing tool palette: one exclusive button per tool, zoom in, zoom out
// and fit (Shift: zoom 1, centred). Floating, it snaps to one of four layouts.
#include <QDockWidget>
#include <optional>

class QGridLayout;
class QToolButton;
class TCanvas;

enum class PaletteLayout { OneRow, TwoRows, TwoColumns, OneColumn };

// The palette's size in a layout.
QSize PaletteSize(PaletteLayout layout);
// The layout a proposed size snaps to from the current one; none when the
// proposal fits no layout (both sides changing, or a width or height right
// on a boundary between two layouts): the size then stays.
std::optional<PaletteLayout> SnapPalette(QSize current, QSize proposed);

class TToolBox : public QDockWidget {
    Q_OBJECT

public:
    explicit TToolBox(TCanvas& canvas, QWidget* parent = nullptr);

    // The tool buttons in ring order: norit, rvzon, rvfenhet, rvkenhet, rvsenhet, rvep, rvknut.
    QToolButton* Tools[7] = {};
    QToolButton *zoomin = nullptr, *zoomout = nullptr, *reset = nullptr;
    PaletteLayout Layout = PaletteLayout::TwoRows;

    // Shows the canvas's current tool as the pressed button.
    void SyncTool();
    // Arranges the buttons for `layout`; floating, the palette takes its size.
    void ApplyLayout(PaletteLayout layout);
    // The palette's size as the layouts count it.
    QSize SizeInLayouts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Docked(bool floating);
    // What the palette adds around its buttons: its caption and frame.
    QSize Chrome() const;

    TCanvas& canvas_;
    QGridLayout* grid_ = nullptr;
    bool arranging_ = false;
    // The layout the palette has when it floats again.
    PaletteLayout floatingLayout_ = PaletteLayout::TwoRows;
    QSize chrome_;
};
