/*
 * Ten fixed-size buttons share one grid and pass clicks, wheel turns and keys on to the canvas.
 * Floating, a drag of one edge goes from resizeEvent through SnapPalette to ApplyLayout, which
 * rearranges the grid and sets that layout's size; a drag that fits none is undone. The layouts
 * count sizes with kFrame, the window has Chrome() instead, and the two are converted wherever
 * they meet. The arranging_ flag keeps the palette's own resizes from being taken for the user's.
 */
#include "canvas/ToolBox.h"

#include "canvas/Canvas.h"
#include "canvas/Cursors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace {

constexpr int kButton = 25;
// The room around the buttons that the layouts' sizes count: a small caption
// and a thin frame. The palette's own caption and frame come instead.
const QSize kFrame(7, 23);

// An entry's index matters: 0 to 6 are cast to TCanvas::Tool, while 7 to 9 are picked out by
// number in Picture() and the constructor.
struct Button {
    const char* Name;
    const char* Short;
    const char* Long;
};
// The tools in ring order, then the three view buttons.
const Button kButtons[10] = {
    {"norit", "Pointer", "Inactivate drawing tools"},
    {"rvzon", "Zone", "Drawing tool for zone"},
    {"rvfenhet", "Functional unit", "Drawing tool for functional unit"},
    {"rvkenhet", "Coupling unit", "Drawing tool for coupling unit"},
    {"rvsenhet", "Cable", "Drawing tool for cable"},
    {"rvep", "Port", "Drawing tool for port"},
    {"rvknut", "Junction", "Drawing tool for junction"},
    {"zoomin", "Zoom in", "Make drawing area larger"},
    {"zoomout", "Zoom out", "Make drawing area smaller"},
    {"reset", "Adjust to drawing area", "Adjust scale to screen (+Shift: Scale sets to 1)"},
};
// Where each button of kButtons comes in the palette's reading order.
constexpr int kSlot[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 1};

QIcon Picture(int button) {
    QPixmap picture(kButton - 4, kButton - 4);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect box(3, 3, 14, 14);
    if (button < 7) {
        if (button == 0) { // an arrow pointer
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawPolygon(
                QPolygon({{5, 2}, {5, 16}, {8, 13}, {11, 19}, {13, 18}, {10, 12}, {14, 12}}));
        } else {
            DrawGlyph(p, TCanvas::ToolCursor(TCanvas::Tool(button)), box);
        }
        return QIcon(picture);
    }
    p.setPen(QPen(Qt::black, 1));
    if (button == 9) { // four corners: fit
        for (const QPoint c :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            // The signs turn both strokes inwards: at the top right corner (16, 3) they are -1 and
            // 1, so the strokes end at (12, 3) and (16, 7).
            const int sx = c.x() == box.left() ? 1 : -1, sy = c.y() == box.top() ? 1 : -1;
            p.drawLine(c, c + QPoint(4 * sx, 0));
            p.drawLine(c, c + QPoint(0, 4 * sy));
        }
        p.drawRect(box.adjusted(5, 5, -5, -5));
        return QIcon(picture);
    }
    // A magnifier with plus or minus.
    p.drawEllipse(QRect(2, 2, 11, 11));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(12, 12, 18, 18);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(5, 7, 10, 7);
    if (button == 7)
        p.drawLine(7, 5, 7, 10);
    return QIcon(picture);
}

} // namespace

// Each size holds the buttons exactly, with the grid's margins and kFrame: two rows of five need 5
// x 25 + 2 + 7 = 134 by 2 x 25 + 2 + 23 = 75.
QSize PaletteSize(PaletteLayout layout) {
    switch (layout) {
    case PaletteLayout::OneRow:
        return {259, 50};
    case PaletteLayout::TwoRows:
        return {134, 75};
    case PaletteLayout::TwoColumns:
        return {59, 150};
    case PaletteLayout::OneColumn:
        return {34, 275};
    }
    return {134, 75};
}

std::optional<PaletteLayout> SnapPalette(QSize current, QSize proposed) {
    const bool width = proposed.width() != current.width(),
               height = proposed.height() != current.height();
    // Equal flags mean that both sides changed or neither did, so no single side can decide.
    if (width == height)
        return std::nullopt;
    // The boundaries between one row, two rows, two columns and one column.
    const int w = proposed.width(), h = proposed.height();
    if (width) {
        if (w > 175)
            return PaletteLayout::OneRow;
        if (w > 100 && w < 175)
            return PaletteLayout::TwoRows;
        if (w > 50 && w < 100)
            return PaletteLayout::TwoColumns;
        if (w < 50)
            return PaletteLayout::OneColumn;
        return std::nullopt;
    }
    // The height of two rows, 75, is itself a boundary: from there 74 gives one row, and 76 gives
    // two rows again, which puts the palette back to its size.
    if (h < 75)
        return PaletteLayout::OneRow;
    if (h > 75 && h < 125)
        return PaletteLayout::TwoRows;
    if (h > 125 && h < 175)
        return PaletteLayout::TwoColumns;
    if (h > 175)
        return PaletteLayout::OneColumn;
    return std::nullopt;
}

TToolBox::TToolBox(TCanvas& canvas, QWidget* parent) : QDockWidget(parent), canvas_(canvas) {
    setObjectName("ToolBox");
    setWindowTitle("Drawing tools");
    auto* body = new QWidget(this);
    grid_ = new QGridLayout(body);
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(0);
    // The body's least size follows every new arrangement, smaller ones too.
    grid_->setSizeConstraint(QLayout::SetMinimumSize);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    QToolButton* buttons[10] = {};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton(body);
        const Button& text = kButtons[i];
        b->setObjectName(text.Name);
        b->setText(text.Short);
        b->setIcon(Picture(i));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        b->setFixedSize(kButton, kButton);
        // The short hint shows at the button, the long one in the status bar.
        b->setToolTip(text.Short);
        b->setStatusTip(text.Long);
        buttons[i] = b;
    }
    for (int i = 0; i < 7; ++i) {
        Tools[i] = buttons[i];
        Tools[i]->setCheckable(true);
        // The buttons listen to clicked, which setChecked() doesn't send, so SyncTool() can press
        // one without selecting the tool a second time.
        group->addButton(Tools[i], i);
        connect(Tools[i], &QToolButton::clicked, this,
                [this, i] { canvas_.SelectTool(TCanvas::Tool(i)); });
    }
    zoomin = buttons[7];
    zoomout = buttons[8];
    reset = buttons[9];
    connect(zoomin, &QToolButton::clicked, this, [this] { canvas_.zoominClick(); });
    connect(zoomout, &QToolButton::clicked, this, [this] { canvas_.zoomoutClick(); });
    connect(reset, &QToolButton::clicked, this, [this] {
        // Shift is passed in a field, so it has to be set before resetClick() runs.
        canvas_.ResetWithShift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        canvas_.resetClick();
    });
    setWidget(body);
    // Any size may be proposed, smaller than the buttons too: it snaps to a
    // layout at once.
    QDockWidget::layout()->setSizeConstraint(QLayout::SetNoConstraint);
    connect(this, &QDockWidget::topLevelChanged, this, &TToolBox::Docked);
    Docked(isFloating());
    SyncTool();
}

// The exclusive group releases the button pressed before. CurrentTool serves as an index, so the
// tool enumeration must keep the order of the buttons.
void TToolBox::SyncTool() {
    Tools[int(canvas_.CurrentTool)]->setChecked(true);
}

// Takes the buttons out of the grid and puts them back at their new cells; removeWidget() doesn't
// delete them. arranging_ stays up throughout, since the resize below comes back to resizeEvent().
void TToolBox::ApplyLayout(PaletteLayout layout) {
    arranging_ = true;
    Layout = layout;
    QToolButton* buttons[10] = {Tools[0], Tools[1], Tools[2], Tools[3], Tools[4],
                                Tools[5], Tools[6], zoomin,   zoomout,  reset};
    for (QToolButton* b : buttons)
        grid_->removeWidget(b);
    for (int i = 0; i < 10; ++i) {
        // Reset (index 9) has slot 1 and so stands next to the pointer: below it in two rows, to
        // its right in two columns.
        const int k = kSlot[i];
        int row = 0, column = 0;
        switch (layout) {
        case PaletteLayout::OneRow:
            column = k;
            break;
        case PaletteLayout::TwoRows:
            column = k / 2, row = k % 2;
            break;
        case PaletteLayout::TwoColumns:
            column = k % 2, row = k / 2;
            break;
        case PaletteLayout::OneColumn:
            row = k;
            break;
        }
        grid_->addWidget(buttons[i], row, column, Qt::AlignLeft | Qt::AlignTop);
    }
    // The buttons keep to the top left corner whatever room is left over.
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->setColumnStretch(c, 0);
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->setRowStretch(r, 0);
    // Index columnCount() lies one past the last column, so an empty one takes the spare room. The
    // counts don't shrink when buttons leave, so the loops above also clear the stretch of earlier
    // arrangements.
    grid_->setColumnStretch(grid_->columnCount(), 1);
    grid_->setRowStretch(grid_->rowCount(), 1);
    // The new arrangement's limits hold before the palette takes its size.
    grid_->invalidate();
    grid_->activate();
    widget()->updateGeometry();
    if (QLayout* own = QDockWidget::layout()) {
        own->invalidate();
        own->activate();
    }
    if (isFloating()) {
        resize(PaletteSize(layout) - kFrame + Chrome());
        // Laid out and shown, the sizes tell what the caption and frame take.
        if (isVisible() && widget()->size() == widget()->minimumSize())
            chrome_ = size() - widget()->size();
    }
    arranging_ = false;
}

// chrome_ starts out invalid; until ApplyLayout has measured it, the difference of the size hints
// is used.
QSize TToolBox::Chrome() const {
    return chrome_.isValid() ? chrome_ : sizeHint() - widget()->sizeHint();
}

QSize TToolBox::SizeInLayouts() const {
    return size() - Chrome() + kFrame;
}

// The floating limits join the smallest and the largest sides of the four layouts, 34 by 50 and
// 259 by 275. Docking leaves floatingLayout_ alone, so the palette gets its last floating layout
// back when pulled loose.
void TToolBox::Docked(bool floating) {
    if (floating) {
        setMinimumSize(QSize(34, 50) - kFrame + Chrome());
        setMaximumSize(QSize(259, 275) - kFrame + Chrome());
        ApplyLayout(floatingLayout_);
    } else {
        // Docked in the top or bottom bar: one row at the bar's left end.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        ApplyLayout(PaletteLayout::OneRow);
    }
}

// Both sizes are brought to the layouts' measure before SnapPalette() holds them against its fixed
// boundaries. An event without a valid old size has nothing to compare with, and a docked size
// isn't the user's choice of layout, so both are passed over.
void TToolBox::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (arranging_ || !isFloating() || !event->oldSize().isValid())
        return;
    const QSize chrome = Chrome();
    if (const auto layout =
            SnapPalette(event->oldSize() - chrome + kFrame, event->size() - chrome + kFrame)) {
        floatingLayout_ = *layout;
        ApplyLayout(*layout);
    } else {
        arranging_ = true;
        resize(event->oldSize());
        arranging_ = false;
    }
}

void TToolBox::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy != 0)
        canvas_.WheelStep(dy < 0 ? 1 : -1);
    event->accept();
}

// Repeats of a held key are passed on here, while keyReleaseEvent() drops the repeated releases:
// the canvas gets many downs and one up.
void TToolBox::keyPressEvent(QKeyEvent* event) {
    canvas_.FormKeyDown(event->key());
    event->accept();
}

void TToolBox::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        canvas_.FormKeyUp();
    event->accept();
}
