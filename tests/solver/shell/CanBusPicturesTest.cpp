// The CAN-bus window's set-up drawing: each hot spot lies over its network,
// shows the pointing hand and opens that network's circuit window on a
// click; closing the window closes the circuits left open.
#include "solver/shell/CanBusPictures.h"
#include "solver/shell/Kavlo_CAN_BUS.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

void Send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void MoveTo(QWidget& w, QPointF at) {
    Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

// Pressed at `from`, released at `to`.
void Click(QWidget& w, QPointF from, QPointF to) {
    MoveTo(w, from);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    MoveTo(w, to);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct Spot {
    CanBusNetwork network;
    TCanBusPicture* TKavlo_CAN_BUS::*window;
    const char* caption;
};

const Spot kSpots[] = {
    {CanBusNetwork::Termination1, &TKavlo_CAN_BUS::Termination1, "Termination 1"},
    {CanBusNetwork::Tx, &TKavlo_CAN_BUS::Tx, "Transmitter, Tx"},
    {CanBusNetwork::Rx, &TKavlo_CAN_BUS::Rx, "Receiver, Rx"},
    {CanBusNetwork::Termination2, &TKavlo_CAN_BUS::Termination2, "Termination 2"},
};

// A point of the drawing on no hot spot: the bus between Tx and Rx.
QPointF Between(const TCanBusSetUp& image) {
    return (image.HotSpot(CanBusNetwork::Tx).center() + image.HotSpot(CanBusNetwork::Rx).center()) /
           2;
}

std::vector<TCanBusPicture*> Pictures(TKavlo_CAN_BUS& bus) {
    return {bus.Termination1, bus.Tx, bus.Rx, bus.Termination2};
}

} // namespace

// A click on a hot spot opens its circuit, on top and without blocking; a
// press that leaves the spot before the release opens nothing.
TEST(CanBusPictures, EachHotSpotOpensItsCircuit) {
    TKavlo_CAN_BUS bus;
    bus.show();
    TCanBusSetUp& image = *bus.Image1;
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.caption);
        TCanBusPicture* wanted = bus.*s.window;
        const QPointF at = image.HotSpot(s.network).center();
        Click(image, at, Between(image));
        EXPECT_FALSE(wanted->isVisible());
        Click(image, at, at);
        for (TCanBusPicture* p : Pictures(bus))
            EXPECT_EQ(p->isVisible(), p == wanted) << p->objectName().toStdString();
        EXPECT_EQ(wanted->windowTitle(), s.caption);
        EXPECT_EQ(wanted->Picture->Network(), s.network);
        EXPECT_FALSE(wanted->isModal());
        EXPECT_TRUE(wanted->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(bus.isVisible());
        wanted->close();
    }
}

// The pointing hand over every hot spot, the arrow elsewhere, also after the
// window has grown and the drawing with it.
TEST(CanBusPictures, TheCursorShowsTheHotSpots) {
    TKavlo_CAN_BUS bus;
    bus.show();
    TCanBusSetUp& image = *bus.Image1;
    for (const QSize size : {image.size(), image.size() * 2}) {
        image.resize(size);
        for (const Spot& s : kSpots) {
            SCOPED_TRACE(s.caption);
            MoveTo(image, image.HotSpot(s.network).center());
            EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
            MoveTo(image, Between(image));
            EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
        }
        MoveTo(image, QPointF(1, 1));
        EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    }
}

// Each hot spot covers its network's box as painted, and every box painted
// lies in a hot spot.
TEST(CanBusPictures, TheHotSpotsLieOverThePaintedNetworks) {
    TKavlo_CAN_BUS bus;
    bus.show();
    TCanBusSetUp& image = *bus.Image1;
    const QImage picture = image.grab().toImage();
    const QRgb box = QColor(250, 235, 170).rgb();
    const qreal ratio = picture.devicePixelRatio();
    int inSpots[4] = {}, outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != box)
                continue;
            const auto spot = image.HotSpotAt(QPointF(x, y) / ratio);
            spot ? ++inSpots[static_cast<int>(*spot)] : ++outside;
        }
    for (int n = 0; n < 4; ++n)
        EXPECT_GT(inSpots[n], 100) << kSpots[n].caption;
    EXPECT_EQ(outside, 0);
}

// Closing the set-up window, by its button or its frame, closes the circuits
// that are open; the others stay closed.
TEST(CanBusPictures, ClosingTheSetUpClosesTheCircuits) {
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Close button" : "window frame");
        TKavlo_CAN_BUS bus;
        bus.show();
        TCanBusSetUp& image = *bus.Image1;
        for (CanBusNetwork n : {CanBusNetwork::Tx, CanBusNetwork::Termination2}) {
            const QPointF at = image.HotSpot(n).center();
            Click(image, at, at);
        }
        ASSERT_TRUE(bus.Tx->isVisible());
        ASSERT_TRUE(bus.Termination2->isVisible());
        if (byButton)
            bus.CloseBtn->click();
        else
            bus.close();
        EXPECT_FALSE(bus.isVisible());
        for (TCanBusPicture* p : Pictures(bus))
            EXPECT_FALSE(p->isVisible()) << p->objectName().toStdString();
    }
}
