#pragma once
// The CAN-bus window's pictures: the drawing of the set-up with a hot spot
// on each of the bus's four networks, and a window per network showing its
// circuit. Each is drawn in a frame of its own units, scaled to the widget.
#include "platform/forms/Form.h"
#include "platform/forms/Kit.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// The four networks, in their order along the bus.
enum class CanBusNetwork { Termination1, Tx, Rx, Termination2 };

// The bus over the ground plane. A hot spot shows the pointing hand and a
// click on it calls Clicked.
class TCanBusSetUp : public QWidget {
    Q_OBJECT

public:
    explicit TCanBusSetUp(QWidget* parent = nullptr);

    std::function<void(CanBusNetwork)> Clicked;

    // The hot spot of `n` in widget pixels.
    QRectF HotSpot(CanBusNetwork n) const;
    std::optional<CanBusNetwork> HotSpotAt(QPointF pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<CanBusNetwork> pressed_;
};

// The circuit of one network.
class TCircuitPicture : public QWidget {
    Q_OBJECT

public:
    TCircuitPicture(CanBusNetwork network, QWidget* parent = nullptr);

    CanBusNetwork Network() const { return network_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CanBusNetwork network_;
};

// A fixed-size window on top of the others that holds one circuit.
class TCanBusPicture : public forms::Form {
    Q_OBJECT

public:
    TCanBusPicture(QWidget* parent, CanBusNetwork network, const char* name,
                   const forms::Tr& caption);

    TCircuitPicture* Picture = nullptr;
};

class TTermination1 : public TCanBusPicture {
    Q_OBJECT

public:
    explicit TTermination1(QWidget* parent = nullptr);
};

class TTx : public TCanBusPicture {
    Q_OBJECT

public:
    explicit TTx(QWidget* parent = nullptr);
};

class TRx : public TCanBusPicture {
    Q_OBJECT

public:
    explicit TRx(QWidget* parent = nullptr);
};

class TTermination2 : public TCanBusPicture {
    Q_OBJECT

public:
    explicit TTermination2(QWidget* parent = nullptr);
};
