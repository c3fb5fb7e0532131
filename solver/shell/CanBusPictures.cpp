#include "solver/shell/CanBusPictures.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using forms::Tr;

namespace {

// The drawings are made for a font about 16 pixels high and grow with a larger one.
double FontScale(const QWidget& w) {
    return std::max(1.0, QFontMetricsF(w.font()).height() / 16.0);
}

QSize Scaled(QSizeF units, const QWidget& w) {
    return (units * FontScale(w)).toSize();
}

// Drawing units to widget pixels: the drawing centred in `area`, its shape kept.
QTransform Fit(QSizeF units, QRectF area) {
    const double s = std::min(area.width() / units.width(), area.height() / units.height());
    QTransform t;
    t.translate(area.center().x() - s * units.width() / 2,
                area.center().y() - s * units.height() / 2);
    t.scale(s, s);
    return t;
}

// The text font of a drawing, in drawing units.
QFont DrawingFont(const QWidget& w, int size = 12) {
    QFont f = w.font();
    f.setPixelSize(size);
    return f;
}

void SetUpPainter(QPainter& p, const QWidget& w) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(w.palette().color(QPalette::WindowText), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
}

// Circuit symbols on vertical branches, optionally mirrored left to right;
// labels stay readable and move to the other side. The wires are stroked as
// one path at the end, so that leads meeting end to end show no seam.
class Sketch {
public:
    Sketch(QPainter& p, double width, bool mirror) : p_(p), width_(width), mirror_(mirror) {}
    ~Sketch() { p_.drawPath(wires_); }
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    QPointF At(double x, double y) const { return {mirror_ ? width_ - x : x, y}; }

    void Line(double x1, double y1, double x2, double y2) {
        if (wires_.elementCount() == 0 || wires_.currentPosition() != At(x1, y1))
            wires_.moveTo(At(x1, y1));
        wires_.lineTo(At(x2, y2));
    }
    void Dot(double x, double y) {
        const QBrush keep = p_.brush();
        p_.setBrush(p_.pen().color());
        p_.drawEllipse(At(x, y), 2.5, 2.5);
        p_.setBrush(keep);
    }
    // A text beside (x, y): Qt::AlignLeft starts it there, Qt::AlignRight
    // ends it there (sides swapped when mirrored); vertically as `vertical`.
    void Text(double x, double y, const QString& text, Qt::Alignment side,
              Qt::Alignment vertical = Qt::AlignVCenter) {
        if (mirror_ && side != Qt::AlignHCenter)
            side = side == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
        const QPointF at = At(x, y);
        const double w = 400, h = 100;
        const double left = side == Qt::AlignLeft    ? at.x()
                            : side == Qt::AlignRight ? at.x() - w
                                                     : at.x() - w / 2;
        const double top = vertical == Qt::AlignBottom ? at.y() - h
                           : vertical == Qt::AlignTop  ? at.y()
                                                       : at.y() - h / 2;
        p_.drawText(QRectF(left, top, w, h), int(side | vertical), text);
    }

    // Vertical two-terminal parts from y1 down to y2, the body in the middle.
    void Resistor(double x, double y1, double y2, const QString& name) {
        const double m = (y1 + y2) / 2, half = 13;
        Line(x, y1, x, m - half);
        Line(x, m + half, x, y2);
        const QPointF a = At(x - 6, m - half), b = At(x + 6, m + half);
        wires_.addRect(QRectF(a, b).normalized());
        Text(x + 11, m, name, Qt::AlignLeft);
    }
    void Inductor(double x, double y1, double y2, const QString& name) {
        const double m = (y1 + y2) / 2, r = 4, turns = 3, top = m - r * turns;
        Line(x, y1, x, top);
        Line(x, top + 2 * r * turns, x, y2);
        for (int k = 0; k < turns; ++k) {
            const QPointF c = At(x, top + r + 2 * r * k);
            // The right half of each loop (the left one when mirrored).
            const QRectF loop(c.x() - r, c.y() - r, 2 * r, 2 * r);
            wires_.arcMoveTo(loop, 90);
            wires_.arcTo(loop, 90, mirror_ ? 180 : -180);
        }
        Text(x + 11, m, name, Qt::AlignLeft);
    }
    void Capacitor(double x, double y1, double y2, const QString& name) {
        const double m = (y1 + y2) / 2, gap = 3, w = 10;
        Line(x, y1, x, m - gap);
        Line(x, m + gap, x, y2);
        const QPen keep = p_.pen();
        QPen plate = keep;
        plate.setWidthF(2);
        p_.setPen(plate);
        for (double y : {m - gap, m + gap})
            p_.drawLine(At(x - w, y), At(x + w, y));
        p_.setPen(keep);
        Text(x + 14, m, name, Qt::AlignLeft);
    }
    // A voltage source, its plus at the top or at the bottom.
    void Source(double x, double y1, double y2, const QString& name, bool plusTop) {
        const double m = (y1 + y2) / 2, r = 11;
        Line(x, y1, x, m - r);
        Line(x, m + r, x, y2);
        wires_.addEllipse(At(x, m), r, r);
        const double plus = plusTop ? m - 5 : m + 5, minus = plusTop ? m + 5 : m - 5;
        Line(x - 3, plus, x + 3, plus);
        Line(x, plus - 3, x, plus + 3);
        Line(x - 3, minus, x + 3, minus);
        Text(x + 15, m, name, Qt::AlignLeft);
    }
    void Ground(double x, double y) {
        Line(x - 11, y, x + 11, y);
        Line(x - 7, y + 4, x + 7, y + 4);
        Line(x - 3, y + 8, x + 3, y + 8);
    }

    // A bus wire from x1 to x2 at y, named over its end at x2.
    void Wire(double x1, double x2, double y, const QString& name) {
        Line(x1, y, x2, y);
        Text(x2, y - 3, name, x2 > x1 ? Qt::AlignRight : Qt::AlignLeft, Qt::AlignBottom);
    }

    // Rg in parallel with Lg in series with Cg, from the node (x, y) to
    // ground; the two branches at xa and xb, from y1 to y2.
    void GroundNetwork(double x, double y, double xa, double xb, double y1, double y2) {
        const double mid = (xa + xb) / 2, split = y1 + 36;
        Line(x, y, mid, y);
        Line(mid, y, mid, y1);
        Line(xa, y1, xb, y1);
        Dot(mid, y1);
        Resistor(xa, y1, y2, "Rg");
        Inductor(xb, y1, split, "Lg");
        Capacitor(xb, split, y2, "Cg");
        Line(xa, y2, xb, y2);
        Dot(mid, y2);
        Line(mid, y2, mid, y2 + 10);
        Ground(mid, y2 + 10);
    }

private:
    QPainter& p_;
    double width_;
    bool mirror_;
    QPainterPath wires_;
};

const QSizeF kCircuitSize(250, 250), kRxSize(284, 251), kSetUpSize(620, 220);

QSizeF CircuitSize(CanBusNetwork n) {
    return n == CanBusNetwork::Rx ? kRxSize : kCircuitSize;
}

// R1 from Hi to the centre node, R2 on to Low, the node to ground; the bus
// leaves to the right of termination 1 and to the left of termination 2.
void DrawTermination(Sketch& s) {
    const double x = 60, hi = 30, node = 95, low = 220;
    s.Wire(x, 242, hi, "Hi");
    s.Wire(x, 242, low, "Low");
    s.Dot(x, hi);
    s.Dot(x, low);
    s.Resistor(x, hi, node, "R1");
    s.Resistor(x, node, low, "R2");
    s.Dot(x, node);
    s.GroundNetwork(x, node, 130, 190, 115, 177);
}

// Hi, Z1, U1 (plus towards Hi), the centre node, U2 (plus towards the node),
// Z2, Low; the node to ground. The bus passes on both sides.
void DrawTx(Sketch& s) {
    const double x = 60, hi = 20, node = 112, low = 226;
    s.Wire(8, 242, hi, "Hi");
    s.Wire(8, 242, low, "Low");
    s.Dot(x, hi);
    s.Dot(x, low);
    s.Resistor(x, hi, 62, "Z1");
    s.Source(x, 62, node, "U1", true);
    s.Source(x, node, 162, "U2", true);
    s.Resistor(x, 162, low, "Z2");
    s.Dot(x, node);
    s.GroundNetwork(x, node, 130, 190, 128, 190);
}

// Z1 from Hi to the centre node, Z2 on to Low, Z3 across the bus, the node
// to ground, and what each Z is.
void DrawRx(Sketch& s) {
    const double x = 80, z3 = 28, hi = 20, node = 88, low = 204;
    s.Wire(8, 276, hi, "Hi");
    s.Wire(8, 276, low, "Low");
    for (double at : {z3, x}) {
        s.Dot(at, hi);
        s.Dot(at, low);
    }
    s.Resistor(z3, hi, low, "Z3");
    s.Resistor(x, hi, node, "Z1");
    s.Resistor(x, node, low, "Z2");
    s.Dot(x, node);
    s.GroundNetwork(x, node, 170, 230, 104, 166);
    s.Text(142, 222,
           Tr("Each Z: resistance in parallel with capacitance",
              "Varje Z: resistans parallellt med kapacitans"),
           Qt::AlignHCenter);
    s.Text(142, 240, QString::fromUtf8("Z1 = R1 \u2225 C1,  Z2 = R2 \u2225 C2,  Z3 = R3 \u2225 C3"),
           Qt::AlignHCenter);
}

// The set-up in an oblique view: the bus runs along y, to the right, from
// termination 1 to termination 2; x comes towards the viewer, z goes up.
// u is the place along the bus (0 to 1), depth runs from the plane's front
// edge (0) to its back edge (1), height from the plane (0) to the bus (1).
QPointF SetUpPoint(double u, double depth, double height) {
    return {105 + 370 * u + 60 * depth, 175 - 45 * depth - 80 * height};
}

constexpr double kLowDepth = 0.35, kHiDepth = 0.65;
constexpr std::array<double, 4> kPlace = {0, 0.22, 0.78, 1};

Tr NetworkName(CanBusNetwork n) {
    switch (n) {
    case CanBusNetwork::Termination1:
        return Tr("Termination 1", "Terminering 1");
    case CanBusNetwork::Tx:
        return Tr("Tx", "Tx");
    case CanBusNetwork::Rx:
        return Tr("Rx", "Rx");
    case CanBusNetwork::Termination2:
        break;
    }
    return Tr("Termination 2", "Terminering 2");
}

constexpr std::array<CanBusNetwork, 4> kNetworks = {CanBusNetwork::Termination1, CanBusNetwork::Tx,
                                                    CanBusNetwork::Rx, CanBusNetwork::Termination2};

// A network's box over the two wires, and its name above it, in drawing units.
QRectF NetworkBox(CanBusNetwork n) {
    const QPointF c = SetUpPoint(kPlace[static_cast<int>(n)], 0.5, 1);
    return {c.x() - 20, c.y() - 17, 40, 34};
}
QRectF NetworkLabel(CanBusNetwork n, const QFontMetricsF& fm) {
    const QRectF box = NetworkBox(n);
    const QString name = NetworkName(n);
    const double w = fm.horizontalAdvance(name), h = fm.height();
    return {box.center().x() - w / 2, box.top() - 4 - h, w, h};
}

// A dimension line from x1 to x2 at y with end ticks, its name in a gap in
// the middle.
void Dimension(QPainter& p, double x1, double x2, double y, const QString& name) {
    const double w = p.fontMetrics().horizontalAdvance(name) + 6, mid = (x1 + x2) / 2;
    p.drawLine(QPointF(x1, y), QPointF(mid - w / 2, y));
    p.drawLine(QPointF(mid + w / 2, y), QPointF(x2, y));
    for (double x : {x1, x2})
        p.drawLine(QPointF(x, y - 4), QPointF(x, y + 4));
    p.drawText(QRectF(mid - w / 2, y - 10, w, 20), Qt::AlignCenter, name);
}

void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - 6 * d + 3 * n);
    p.drawLine(to, to - 6 * d - 3 * n);
}

} // namespace

TCanBusSetUp::TCanBusSetUp(QWidget* parent) : QWidget(parent) {
    setObjectName("Image1");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TCanBusSetUp::sizeHint() const {
    return Scaled(kSetUpSize, *this);
}

QRectF TCanBusSetUp::HotSpot(CanBusNetwork n) const {
    const QRectF units = NetworkBox(n)
                             .united(NetworkLabel(n, QFontMetricsF(DrawingFont(*this))))
                             .adjusted(-4, -4, 4, 4);
    return Fit(kSetUpSize, rect()).mapRect(units);
}

std::optional<CanBusNetwork> TCanBusSetUp::HotSpotAt(QPointF pos) const {
    for (CanBusNetwork n : kNetworks)
        if (HotSpot(n).contains(pos))
            return n;
    return std::nullopt;
}

void TCanBusSetUp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    SetUpPainter(p, *this);
    p.setTransform(Fit(kSetUpSize, rect()));
    p.setFont(DrawingFont(*this));
    const QColor ink = palette().color(QPalette::WindowText);

    // The ground plane.
    const QPointF plane[] = {SetUpPoint(-0.18, 0, 0), SetUpPoint(1.18, 0, 0),
                             SetUpPoint(1.18, 1, 0), SetUpPoint(-0.18, 1, 0)};
    p.setBrush(QColor(205, 210, 215));
    p.drawPolygon(plane, 4);
    p.setBrush(Qt::NoBrush);
    p.drawText(QRectF(SetUpPoint(0.42, 0.2, 0) - QPointF(100, 10), QSizeF(200, 20)),
               Qt::AlignCenter, Tr("Ground plane", "Jordplan"));

    // Where each network stands on the plane, carried to the front edge for
    // the dimensions below it.
    QPen thin(ink, 0.8, Qt::DotLine);
    p.setPen(thin);
    for (double u : kPlace) {
        p.drawLine(SetUpPoint(u, 0.5, 0), SetUpPoint(u, 0, 0));
        p.drawLine(SetUpPoint(u, 0, 0), SetUpPoint(u, 0, 0) + QPointF(0, 20));
    }
    p.setPen(QPen(ink, 1.3));
    const double front = SetUpPoint(0, 0, 0).y();
    Dimension(p, SetUpPoint(kPlace[0], 0, 0).x(), SetUpPoint(kPlace[1], 0, 0).x(), front + 14,
              "dTx");
    Dimension(p, SetUpPoint(kPlace[2], 0, 0).x(), SetUpPoint(kPlace[3], 0, 0).x(), front + 14,
              "dRx");
    Dimension(p, SetUpPoint(0, 0, 0).x(), SetUpPoint(1, 0, 0).x(), front + 34, "L");

    // The network's wires to the plane, then the bus.
    for (double u : kPlace)
        p.drawLine(SetUpPoint(u, 0.5, 1), SetUpPoint(u, 0.5, 0));
    p.setPen(QPen(QColor(180, 40, 30), 2.2));
    p.drawLine(SetUpPoint(0, kHiDepth, 1), SetUpPoint(1, kHiDepth, 1));
    p.setPen(QPen(QColor(30, 70, 170), 2.2));
    p.drawLine(SetUpPoint(0, kLowDepth, 1), SetUpPoint(1, kLowDepth, 1));
    p.setPen(QPen(ink, 1.3));
    p.drawText(QRectF(SetUpPoint(0.5, kHiDepth, 1) - QPointF(40, 22), QSizeF(80, 18)),
               Qt::AlignHCenter | Qt::AlignBottom, "Hi");
    p.drawText(QRectF(SetUpPoint(0.5, kLowDepth, 1) + QPointF(-40, 4), QSizeF(80, 18)),
               Qt::AlignHCenter | Qt::AlignTop, "Low");

    // h from the plane up to the bus, d across it.
    const QPointF foot = SetUpPoint(0.62, kLowDepth, 0), top = SetUpPoint(0.62, kLowDepth, 1);
    Arrow(p, (foot + top) / 2, top);
    Arrow(p, (foot + top) / 2, foot);
    p.drawText(QRectF(foot.x() + 5, (foot.y() + top.y()) / 2 - 10, 30, 20),
               Qt::AlignLeft | Qt::AlignVCenter, "h");
    const QPointF low = SetUpPoint(0.4, kLowDepth, 1), hi = SetUpPoint(0.4, kHiDepth, 1);
    const QPointF across = (hi - low) * 0.9;
    p.drawLine(low, low - across);
    p.drawLine(hi, hi + across);
    Arrow(p, low - across, low);
    Arrow(p, hi + across, hi);
    p.drawText(QRectF(low.x() - across.x() - 24, low.y() - across.y() - 10, 20, 20),
               Qt::AlignRight | Qt::AlignVCenter, "d");

    // The networks, each with its name: the hot spots.
    for (CanBusNetwork n : kNetworks) {
        p.setBrush(QColor(250, 235, 170));
        p.drawRect(NetworkBox(n));
        p.setBrush(Qt::NoBrush);
        p.drawText(NetworkLabel(n, QFontMetricsF(p.font())), Qt::AlignCenter, NetworkName(n));
    }

    // The axes.
    const QPointF o(34, 50);
    const QPointF axes[] = {{26, 0}, {0, -30}, {-18, 14}};
    const char* names[] = {"y", "z", "x"};
    for (int k = 0; k < 3; ++k) {
        Arrow(p, o, o + axes[k]);
        p.drawText(QRectF(o + axes[k] * 1.35 - QPointF(8, 8), QSizeF(16, 16)), Qt::AlignCenter,
                   names[k]);
    }
}

void TCanBusSetUp::mouseMoveEvent(QMouseEvent* event) {
    setCursor(HotSpotAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TCanBusSetUp::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? HotSpotAt(event->position()) : std::nullopt;
    QWidget::mousePressEvent(event);
}

void TCanBusSetUp::mouseReleaseEvent(QMouseEvent* event) {
    // A click: pressed and released on the same hot spot.
    const auto spot = std::exchange(pressed_, std::nullopt);
    if (event->button() == Qt::LeftButton && spot && spot == HotSpotAt(event->position()) &&
        Clicked)
        Clicked(*spot);
    QWidget::mouseReleaseEvent(event);
}

TCircuitPicture::TCircuitPicture(CanBusNetwork network, QWidget* parent)
    : QWidget(parent), network_(network) {
    setObjectName("Image1");
    if (network == CanBusNetwork::Rx) {
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        setPalette(white);
    }
}

QSize TCircuitPicture::sizeHint() const {
    return Scaled(CircuitSize(network_), *this);
}

void TCircuitPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    SetUpPainter(p, *this);
    const QSizeF units = CircuitSize(network_);
    p.setTransform(Fit(units, rect()));
    p.setFont(DrawingFont(*this));
    Sketch s(p, units.width(), network_ == CanBusNetwork::Termination2);
    switch (network_) {
    case CanBusNetwork::Termination1:
    case CanBusNetwork::Termination2:
        DrawTermination(s);
        break;
    case CanBusNetwork::Tx:
        DrawTx(s);
        break;
    case CanBusNetwork::Rx:
        p.setFont(DrawingFont(*this, 11));
        DrawRx(s);
        break;
    }
}

TCanBusPicture::TCanBusPicture(QWidget* parent, CanBusNetwork network, const char* name,
                               const Tr& caption)
    : Form(parent) {
    setObjectName(name);
    SetCaption(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Picture = new TCircuitPicture(network, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Picture);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

TTermination1::TTermination1(QWidget* parent)
    : TCanBusPicture(parent, CanBusNetwork::Termination1, "Termination1",
                     Tr("Termination 1", "Terminering 1")) {}

TTx::TTx(QWidget* parent)
    : TCanBusPicture(parent, CanBusNetwork::Tx, "Tx", Tr("Transmitter, Tx", "Sändare, Tx")) {}

TRx::TRx(QWidget* parent)
    : TCanBusPicture(parent, CanBusNetwork::Rx, "Rx", Tr("Receiver, Rx", "Mottagare, Rx")) {}

TTermination2::TTermination2(QWidget* parent)
    : TCanBusPicture(parent, CanBusNetwork::Termination2, "Termination2",
                     Tr("Termination 2", "Terminering 2")) {}
