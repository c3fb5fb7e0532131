#pragma once
// The orientation window: the whole system in miniature with a red mark at
// the centre of the canvas's view; dragging in it pans the canvas.
#include <QDockWidget>
#include <QImage>

class TCanvas;

class TMini : public QDockWidget {
    Q_OBJECT

public:
    explicit TMini(TCanvas& canvas, QWidget* parent = nullptr);

    QWidget* PBox = nullptr;
    QImage MiniBitmap;
    double MiniPanRatio = 5.0;
    bool MiniDragging = false;

    void DrawMiniature();
    // Main-canvas pixels per dragged pixel, from the two sizes.
    void UpdatePanRatio();
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    // Where the view centre's mark went: 0 cross, else an arrow (1 left, 2 top-left,
    // 3 bottom-left, 4 right, 5 top-right, 6 bottom-right, 7 top, 8 bottom).
    int MarkerKind = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Paints the miniature into MiniBitmap.
    void Render();

    TCanvas& canvas_;
    int lastX_ = 0, lastY_ = 0;
};
