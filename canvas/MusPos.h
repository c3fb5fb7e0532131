#pragma once
// The pointer position window: where the pointer is on the drawing, in drawing
// units, and its pixel ("Rätt") next to the pixel the view gives back for
// that drawing point ("Beräknad"), which shows the rounding of the zoom.
#include <QDockWidget>

class QLabel;

class TMusPos : public QDockWidget {
    Q_OBJECT

public:
    explicit TMusPos(QWidget* parent = nullptr);

    QLabel *xkord = nullptr, *ykord = nullptr;
    QLabel *rmx = nullptr, *rmy = nullptr, *bmx = nullptr, *bmy = nullptr;

    // Pixel (X, Y) of the canvas is drawing point (x, y), which the view puts
    // back at pixel (bx, by).
    void ShowPosition(int X, int Y, int x, int y, int bx, int by);
};
