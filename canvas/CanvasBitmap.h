#pragma once
// The off-screen bitmap of the canvas: the model's drawing interface painted
// with QPainter on a QImage, GDI box conventions (right and bottom outside).
#include "model/DrawSurface.h"

#include <QColor>
#include <QImage>

// A platform colour (blue in the high byte; negative: system colour) as a QColor.
QColor PlatformColor(int color);

class CanvasBitmap : public DrawSurface {
public:
    QImage Image;

    void Resize(int width, int height);

    void Rectangle(int l, int t, int r, int b) override;
    void RoundRect(int l, int t, int r, int b, int w, int h) override;
    void Ellipse(int l, int t, int r, int b) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void SetPixel(int x, int y, int color) override;
    void FillRect(int l, int t, int r, int b) override;
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<SurfacePoint>& points) override;

private:
    int penX_ = 0, penY_ = 0;
};
