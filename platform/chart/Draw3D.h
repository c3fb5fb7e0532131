#pragma once
// The 3D drawing panel: a paint callback draws on integer canvas points
// (X right, Y down, Z into the screen) and the panel turns, tilts, zooms and
// shifts them by its view options. Drawn into an off-screen picture and shown
// when complete; renders into any painter (image, SVG, printer). Dragging
// with the mouse turns the view (x) and tilts it (y), a degree a pixel.
#include "platform/view3d/Projection.h"
#include "platform/view3d/Scene.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>

// What a paint callback draws with. Positions are canvas points; text is not
// zoomed; a dot is one point as wide as the pen; a sphere is a filled disc.
class TCanvas3D {
public:
    TCanvas3D(QPainter& painter, const view3d::ViewOptions& options, QSize size);

    // The centre of the drawing: the canvas point the view turns about.
    int CentreX() const { return xc_; }
    int CentreY() const { return yc_; }

    void SetPen(const view3d::Pen& pen);
    void SetBrush(int color, bool solid = true);
    void Line(const view3d::Point3& a, const view3d::Point3& b);
    void Text(const view3d::Point3& at, const QString& text, int color);
    void Dot(const view3d::Point3& at);
    void Sphere(const view3d::Point3& centre, double radius);
    void Plane(const view3d::Point3& a, const view3d::Point3& b, const view3d::Point3& c,
               const view3d::Point3& d);
    // Every primitive of the list with its own pen and brush.
    void Draw(const view3d::Scene& scene);

private:
    QPainter& p_;
    int xc_, yc_;
    view3d::Projector projector_;
    double zoom_;
};

class TDraw3D : public QWidget {
    Q_OBJECT
public:
    explicit TDraw3D(QWidget* parent = nullptr);

    view3d::ViewOptions Options;
    // The background; the copy to the clipboard paints on white instead.
    QColor Color = Qt::white;
    // The lowered outer bevel; pictures are made without it.
    bool Bevel = true;
    // Angles go round the whole circle (the OpenGL look); else they stay
    // within 270..360.
    bool FullCircle = false;

    // Called on every repaint, after the background.
    std::function<void(TCanvas3D&)> OnPaint;
    // Called after a mouse drag changed the angles.
    std::function<void()> OnViewChanged;

    // Draws the picture anew and shows it.
    void Repaint();
    // Draws the panel at `size` into `painter`.
    void Render(QPainter& painter, QSize size);
    // The panel as an image of its size.
    QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage buffer_;
    bool dirty_ = true;
    bool dragging_ = false;
    QPoint last_;
};
