#pragma once
// The drawing interface on a QImage through one open QPainter, so that a
// whole frame of the cross-section is drawn without reopening the painter for
// every shape. Boxes as the interface counts them: right and bottom outside.
#include "model/DrawSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

class PainterSurface : public DrawSurface {
public:
    // Text in `pointSize` points of the interface's font.
    explicit PainterSurface(QImage& image, int pointSize = 8);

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

    // A platform colour (blue in the high byte) as a QColor.
    static QColor Colour(int color);

private:
    void SetUp();

    QImage& image_;
    QPainter painter_;
    QFont font_;
    QFontMetrics metrics_;
    int penX_ = 0, penY_ = 0;
};
