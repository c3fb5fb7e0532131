#pragma once
// The model's drawing interface painted with QPainter on a QImage, boxes as
// the interface counts them (right and bottom outside). The surface reads its
// pen, brush and font at every call. A long-lived surface (the canvas bitmap)
// opens a painter per shape unless a frame is open; a picture redrawn on every
// mouse move draws inside one Frame, so the painter opens once for all of it.
#include "platform/paint/DrawSurface.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>
#include <optional>

class QPainter;

// A platform colour (blue in the high byte; negative: a system colour) as a QColor.
QColor PlatformColor(int color);

class PainterSurface : public DrawSurface {
    QImage own_; // before Image, which may refer to it

public:
    // Paints on an image of its own.
    PainterSurface();
    // Paints on `target`, which must outlive the surface.
    explicit PainterSurface(QImage& target);
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;
    ~PainterSurface() override;

    // The image painted on. Not copied, resized or replaced while a frame is
    // open: the open painter writes into it.
    QImage& Image;

    // Makes the image `width` x `height` (at least 1 x 1) when its size differs,
    // at 96 dots per inch: the label sizes the model stores in points give the
    // pixel sizes its layout was made for, whatever the screen.
    void Resize(int width, int height);

    // Keeps one painter open on the surface's image while it lives. A frame
    // inside another leaves the outer one's painter open.
    class Frame {
    public:
        explicit Frame(PainterSurface& surface);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        PainterSurface& surface_;
        bool opened_ = false;
    };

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
    // Runs `draw` on the frame's painter, or on one opened for this call.
    template <class Draw> void Paint(Draw draw);
    // Pen and brush from the surface's state.
    void SetUp(QPainter& p) const;
    // The font and its metrics on this image for `Font`, kept while both stay.
    const QFontMetrics& Metrics();

    std::unique_ptr<QPainter> frame_;
    int penX_ = 0, penY_ = 0;

    struct FontCache {
        SurfaceFont font;
        int dotsX = 0, dotsY = 0;
        QFont qfont;
        QFontMetrics metrics;
    };
    std::optional<FontCache> fontCache_;
};
