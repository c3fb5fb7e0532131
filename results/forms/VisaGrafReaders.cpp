// The plot window's value readers, the keys that steer them, the presses on
// the chart's parts and the cursor shapes. The cross hair is an overlay that
// is toggled like an inverting pen, so the content is never redrawn for it.
#include "results/forms/VisaGraf.h"

#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"
#include "results/forms/VisaGrafEditDataPoint.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// The position labels and the difference labels share this, so both show the same precision.
QString ReadOut(double value) {
    return QString::fromStdString(base::FormatG(value, 5));
}

// y at x on the segment (x0, y0)–(x1, y1), straight on the scales of the
// axes; 0 where a scale has no value (zero width, a logarithm of a value ≤ 0).
double Interpolate(double x0, double y0, double x1, double y1, double x, bool logX, bool logY) {
    // On a logarithmic axis the interpolation runs on exponents: between x = 1 and x = 100, the
    // value x = 10 becomes 1 between 0 and 2, halfway, so y going linearly from 0 to 4 gives 2.
    if (logX) {
        // Written as a negated test so that NaN, which fails every comparison, also ends here with
        // 0.
        if (!(x0 > 0 && x1 > 0 && x > 0))
            return 0;
        x0 = std::log10(x0);
        x1 = std::log10(x1);
        x = std::log10(x);
    }
    if (logY) {
        if (!(y0 > 0 && y1 > 0))
            return 0;
        y0 = std::log10(y0);
        y1 = std::log10(y1);
    }
    // Two points at the same x would otherwise divide by zero.
    if (x1 - x0 == 0)
        return 0;
    const double y = y0 + (y1 - y0) / (x1 - x0) * (x - x0);
    // With logY the line was drawn between exponents, so the result is raised back to a plain
    // value.
    return logY ? std::pow(10.0, y) : y;
}

} // namespace

// Makes the warning strip and the read-out row, both hidden at first. Chart1AfterDraw shows the
// strip when it is needed, and ToggleReader shows the row. The reader methods write to these
// labels unchecked, so this must have run before them.
void TVisaGraf::BuildPanels() {
    using forms::Named;
    using forms::Tr;
    WarningPanel = Named(new QWidget(this), "WarningPanel");
    WarningPanel->setAutoFillBackground(true);
    WarningPanel->setPalette(QPalette(Qt::white));
    WarningPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* warning = new QHBoxLayout(WarningPanel);
    warning->setContentsMargins(0, 0, 4, 0);
    LegendWarning = Named(new QLabel(Tr("Warning! All curves are not shown in legend ",
                                        "Varning! Alla kurvor visas inte i legenden "),
                                     WarningPanel),
                          "LegendWarning");
    LegendWarning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LegendWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    warning->addWidget(LegendWarning);
    WarningPanel->hide();

    CursorPanel = Named(new QWidget(this), "CursorPanel");
    CursorPanel->setAutoFillBackground(true);
    CursorPanel->setPalette(QPalette(Qt::white));
    auto* row = new QHBoxLayout(CursorPanel);
    row->setContentsMargins(6, 2, 6, 2);
    // Appends to the row as it creates, so the order of the calls below is the order on screen
    // from left to right.
    const auto label = [this, row](const char* name, const char* text) {
        auto* l = Named(new QLabel(QString::fromUtf8(text), CursorPanel), name);
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: blue"));
        row->addWidget(l);
        return l;
    };
    Label1 = label("Label1", "X:");
    xv = label("xv", "xv");
    Label2 = label("Label2", "Y:");
    yv = label("yv", "yv");
    dxlabel = label("dxlabel", "dX:");
    dxm = label("dxm", "NA");
    dylabel = label("dylabel", "dY:");
    dym = label("dym", "NA");
    // A minimum width keeps the neighbouring labels from shifting as the numbers change length.
    for (QLabel* l : {xv, yv, dxm, dym})
        l->setMinimumWidth(90);
    row->addStretch(1);
    ShowReferenceLabels(false);
    CursorPanel->hide();
}

// The mode is held in the menu item's check mark, so setChecked on the item is what switches the
// reader.
bool TVisaGraf::ScreenReaderOn() const {
    return Item("ScreenMarker")->isChecked();
}

bool TVisaGraf::DataReaderOn() const {
    return Item("DataMarker")->isChecked();
}

// Mouse moves call this constantly, so the widget's cursor is set only when the shape differs. The
// closed hand of panning bypasses this method, which leaves restingCursor_ as the shape to go back
// to.
void TVisaGraf::SetRestingCursor(Qt::CursorShape shape) {
    restingCursor_ = shape;
    if (Chart1->cursor().shape() != shape)
        Chart1->setCursor(shape);
}

void TVisaGraf::ShowReferenceLabels(bool show) {
    for (QLabel* l : {dxlabel, dxm, dylabel, dym})
        l->setVisible(show);
}

// Clears the three modes without redrawing the chart or touching CrossX; hideEvent resets CrossX
// itself.
void TVisaGraf::ReadersOff() {
    for (const char* name : {"ScreenMarker", "DataMarker", "MenuEditDataPoint"})
        Item(name)->setChecked(false);
    CursorPanel->hide();
    SetRestingCursor(Qt::ArrowCursor);
    ShowReferenceLabels(false);
}

// Turns the other two modes off before toggling its own, and restarts the followed curve at index
// 0. Without curves the reader ends switched off, whatever its state was.
void TVisaGraf::ScreenMarkerClick() {
    Item("DataMarker")->setChecked(false);
    Item("MenuEditDataPoint")->setChecked(false);
    DataSeriesIndex = 0;
    if (Chart1->SeriesCount() == 0) {
        Item("ScreenMarker")->setChecked(false);
        CursorPanel->hide();
        return;
    }
    ToggleReader(Item("ScreenMarker"), Qt::CrossCursor);
}

// Follows a curve, so at least one visible curve is required; a chart whose curves are all hidden
// switches the reader off.
void TVisaGraf::DataMarkerClick() {
    Item("ScreenMarker")->setChecked(false);
    Item("MenuEditDataPoint")->setChecked(false);
    DataSeriesIndex = 0;
    bool anyVisible = false;
    for (int i = 0; i < Chart1->SeriesCount(); ++i)
        anyVisible = anyVisible || Chart1->SeriesAt(i)->active;
    if (!anyVisible) {
        Item("DataMarker")->setChecked(false);
        CursorPanel->hide();
        return;
    }
    // Series 0 exists here, because a visible curve was found above. If it is hidden, the reader
    // starts at the first visible curve after it.
    if (!Chart1->SeriesAt(0)->active)
        NextVisibleCurve();
    ToggleReader(Item("DataMarker"), Qt::SplitHCursor);
}

void TVisaGraf::MenuEditDataPointClick() {
    QAction* item = Item("MenuEditDataPoint");
    // Flips the mode while there are curves; with an empty chart it always ends unchecked.
    item->setChecked(Chart1->SeriesCount() > 0 && !item->isChecked());
    SetRestingCursor(item->isChecked() ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Flips the check mark itself, so the item must still hold its old state when this is called.
// DataMarkerClick and ScreenMarkerClick do their checks on the curves first.
void TVisaGraf::ToggleReader(QAction* item, Qt::CursorShape shape) {
    const bool on = !item->isChecked();
    item->setChecked(on);
    CursorPanel->setVisible(on);
    ShowReferenceLabels(false);
    if (on) {
        SetRestingCursor(shape);
        xv->setText(QStringLiteral("0"));
        yv->setText(QStringLiteral("0"));
        // Starts the stored position at the pointer, so the arrow keys work before the mouse has
        // moved.
        readerPos_ = Chart1->mapFromGlobal(QCursor::pos());
    } else {
        SetRestingCursor(Qt::ArrowCursor);
        // Overlays do not survive a fresh picture, so the redraw removes the cross hair and a
        // reference mark left on the chart.
        Chart1->RedrawNow();
    }
}

// Walks round the curves from the one after the current, wrapping at the end. With 4 curves, index
// 2 and curve 3 hidden, it tries 3, then 0, and stops at 0 if that is visible. The n - 1 steps
// leave out the starting curve, so the index stays unchanged if no other is visible; with 0 or 1
// curves the loop does not run.
void TVisaGraf::NextVisibleCurve() {
    const int n = Chart1->SeriesCount();
    int k = std::max(DataSeriesIndex, 0);
    for (int step = 0; step < n - 1; ++step) {
        k = (k + 1) % n;
        if (Chart1->SeriesAt(k)->active) {
            DataSeriesIndex = k;
            return;
        }
    }
}

// A second call with the same coordinates erases what the first drew. CrossX and CrossY must
// therefore keep the drawn position until it has been toggled off.
void TVisaGraf::DrawCrossHair(int x, int y) {
    Chart1->ToggleOverlay({chart::Overlay::CrossHair, QRect(x, y, 1, 1), Qt::black});
}

// Resets the overlay bookkeeping after a draw. If CrossX or bandShown_ kept its old value, the
// next move would try to erase something that is gone and so draw a stray copy.
void TVisaGraf::Chart1AfterDraw() {
    // A fresh picture carries no overlays.
    CrossX = -1;
    bandShown_ = false;
    // The solver's window has no warning strip.
    WarningPanel->setVisible(!Solver() && Chart1->legendVisible && Chart1->LegendTruncated());
}

// The common path for reader updates: besides mouse moves, the arrow keys, the change of curve and
// the legend click come through here with a stored or computed position.
void TVisaGraf::Chart1MouseMove(QPoint pos, Qt::KeyboardModifiers modifiers) {
    if (panning_) {
        // Scrolls by the distance since the last move only; panLast_ has to advance each time or
        // earlier movement would be counted again.
        Chart1->ScrollBy(pos - panLast_);
        panLast_ = pos;
    }
    if (bandActive_) {
        // The old band is toggled off while bandEnd_ still holds its old corner, and only then is
        // the new one drawn.
        if (bandShown_)
            ToggleBand();
        bandEnd_ = pos;
        ToggleBand();
    }
    // Ranges as the next draw takes them, so the read-out matches the picture.
    Chart1->UpdateAutomaticAxes();
    if (ScreenReaderOn() || DataReaderOn()) {
        // Stored even when the position is outside the plot, so that the keys continue from there.
        readerPos_ = pos;
        // Erases the previous cross hair before the plot test, so none is left behind when the
        // pointer leaves the plot area. The value -1 means that no cross hair is on the picture.
        if (CrossX != -1) {
            DrawCrossHair(CrossX, CrossY);
            CrossX = -1;
        }
        if (Chart1->PlotRect().contains(pos)) {
            if (ScreenReaderOn())
                ReadScreen(pos, modifiers);
            else
                ReadData(pos, modifiers);
        }
    } else if (!panning_) {
        // Only without a reader does the pointer show which parts react to a click.
        const chart::HitKind part = Chart1->HitTest(pos).kind;
        const bool active = part == chart::HitKind::Legend || part == chart::HitKind::Axis ||
                            part == chart::HitKind::Series || part == chart::HitKind::Title;
        SetRestingCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    if (panning_)
        Chart1->setCursor(Qt::ClosedHandCursor);
}

// Differences are the current position minus the reference: with the reference at x = 2 and the
// cursor at x = 5, dX shows 3. Without Shift the labels are left as they are.
void TVisaGraf::ShowDifference(Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::ShiftModifier))
        return;
    dxm->setText(ReadOut(CursorX - RefX));
    dym->setText(ReadOut(CursorY - RefY));
}

// Reads the pointer's own position in axis values, whatever the curves do there. It uses the axes
// of the first curve, or bottom and left if there is none. Chart1MouseMove has already erased the
// old cross hair.
void TVisaGraf::ReadScreen(QPoint pos, Qt::KeyboardModifiers modifiers) {
    CrossX = pos.x();
    CrossY = pos.y();
    DrawCrossHair(CrossX, CrossY);
    const chart::Series* first = Chart1->SeriesAt(0);
    CursorX = Chart1->PixelToValue(first ? first->horizAxis : chart::AxisId::Bottom, pos.x());
    CursorY = Chart1->PixelToValue(first ? first->vertAxis : chart::AxisId::Left, pos.y());
    xv->setText(ReadOut(CursorX));
    yv->setText(ReadOut(CursorY));
    ShowDifference(modifiers);
}

// The cross hair follows the pointer's column but the curve's row. If no segment covers that x,
// the row stays at the pointer, and the y value and the labels keep what they last held.
void TVisaGraf::ReadData(QPoint pos, Qt::KeyboardModifiers modifiers) {
    const chart::Series* s = Chart1->SeriesAt(DataSeriesIndex);
    if (!s)
        return; // its curve was deleted
    CrossX = pos.x();
    CrossY = pos.y();
    CursorX = Chart1->PixelToValue(s->horizAxis, pos.x());
    // Gives the first and last point indices on display; a negative first index means there is
    // nothing to search.
    auto [i, last] = Chart1->DisplayedPoints(DataSeriesIndex);
    if (i >= 0) {
        // One point more on each side, so the read-out reaches the plot's edges.
        if (i > 0)
            --i;
        if (last < s->Count() - 1)
            ++last;
        const auto& xs = s->XValues();
        if (s->XAscending()) {
            // The only segment that can hold the value; the same one a scan finds.
            const auto above = std::upper_bound(xs.begin() + i, xs.begin() + last, CursorX);
            // With x values 0, 1, 2, 3 and the cursor at 1.5, the first value above is at index 2,
            // so i becomes 1 and last 2, and the loop tests one segment. The max keeps i in range
            // when the cursor lies before the first point.
            i = std::max(i, int(above - xs.begin()) - 1);
            last = std::min(last, i + 1);
        }
        for (; i < last; ++i) {
            const double x0 = s->X(i), x1 = s->X(i + 1);
            // Half open, so a point shared by two rising segments is read from the later one;
            // vertical steps and segments running backwards in x are passed over.
            if (!(x0 <= CursorX && CursorX < x1))
                continue;
            CursorY = Interpolate(x0, s->Y(i), x1, s->Y(i + 1), CursorX,
                                  Chart1->BottomAxis().logarithmic, Chart1->LeftAxis().logarithmic);
            xv->setText(ReadOut(CursorX));
            yv->setText(ReadOut(CursorY));
            const double row = Chart1->ValueToPixel(s->vertAxis, CursorY);
            // A value far outside the axis range can map to a huge pixel row; the clamp keeps it
            // within what an int holds, so 3e12 becomes 1000000.
            CrossY = int(std::lround(std::clamp(row, -1e6, 1e6)));
            break;
        }
    }
    DrawCrossHair(CrossX, CrossY);
    ShowDifference(modifiers);
}

// Shift sets the reference point for the differences; without Shift the arrow keys move the active
// reader one pixel at a time.
void TVisaGraf::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (!ReferenceArmed)
            return;
        // Disarmed until FormKeyUp, so the auto-repeat of a held key cannot move the reference.
        // The mark stays because its cross hair is toggled three times: by the move that drew it,
        // below, and by the next move's erase.
        ReferenceArmed = false;
        RefX = CursorX;
        RefY = CursorY;
        // Drawn once more here and again by the next move, it stays as the mark.
        if (CrossX != -1)
            DrawCrossHair(CrossX, CrossY);
        ShowReferenceLabels(true);
        dxm->setText(QStringLiteral("0"));
        dym->setText(QStringLiteral("0"));
        return;
    }
    if (!ScreenReaderOn() && !DataReaderOn())
        return;
    // Works on a copy; Chart1MouseMove stores the new position, so repeated presses add up. Keys
    // other than the arrows just repeat the read-out in place.
    QPoint p = readerPos_;
    switch (key) {
    case Qt::Key_Left:
        p.rx() -= 1;
        break;
    case Qt::Key_Right:
        p.rx() += 1;
        break;
    case Qt::Key_Up:
        p.ry() -= 1;
        break;
    case Qt::Key_Down:
        p.ry() += 1;
        break;
    default:
        break;
    }
    Chart1MouseMove(p, modifiers);
}

// Releasing a key ends the difference reading and arms the reference again for the next Shift.
void TVisaGraf::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (!ReferenceArmed) {
        ShowReferenceLabels(false);
        Chart1->RedrawNow(); // takes the reference mark away
    }
    ReferenceArmed = true;
    // Tab and space pass to the next visible curve; replaying the last position updates the
    // read-out without a mouse move.
    if (DataReaderOn() && (key == Qt::Key_Tab || key == Qt::Key_Space)) {
        NextVisibleCurve();
        Chart1MouseMove(readerPos_, modifiers);
    }
}

// Axis clicks do nothing while a reader is on. Before an axis is edited the band is ended, so that
// later moves do not go on stretching it. The right axis is not editable in the solver's window,
// nor the top axis in either.
void TVisaGraf::Chart1ClickAxis(chart::AxisId axis) {
    if (ScreenReaderOn() || DataReaderOn())
        return;
    switch (axis) {
    case chart::AxisId::Left:
        bandActive_ = false;
        EditYaxisClick();
        break;
    case chart::AxisId::Right:
        if (Solver())
            break;
        bandActive_ = false;
        EditRightYaxisClick();
        break;
    case chart::AxisId::Bottom:
        bandActive_ = false;
        EditXaxisClick();
        break;
    case chart::AxisId::Top:
        break;
    }
}

// What a click on a curve does depends on the mode, tested in this order: edit the data point,
// follow the curve with the data reader, or edit its style if the screen reader is off too. An
// index without a curve falls back to 0.
void TVisaGraf::Chart1ClickSeries(int index, int point) {
    if (!Chart1->SeriesAt(index))
        index = 0;
    bandActive_ = false;
    if (Item("MenuEditDataPoint")->isChecked()) {
        TVisaGrafEditDataPoint& editor = VisaGrafEditDataPoint();
        editor.Graf = this;
        editor.SeriesIndex = index;
        editor.PointIndex = point;
        editor.ShowModal();
    } else if (DataReaderOn())
        DataSeriesIndex = index;
    else if (!ScreenReaderOn())
        EditCurveStyle(index);
}

void TVisaGraf::Chart1ClickLegend(Qt::MouseButton button, int index) {
    chart::Series* s = Chart1->SeriesAt(index);
    if (button == Qt::RightButton && s) {
        // The right button edits the curve instead of hiding it.
        s->active = !s->active;
        Chart1->Invalidate();
        EditCurveStyle(index);
        return;
    }
    // If the followed curve is now hidden, the data reader moves on to the next visible one and
    // reads it at the stored position.
    const chart::Series* followed = Chart1->SeriesAt(DataSeriesIndex);
    if (DataReaderOn() && followed && !followed->active) {
        NextVisibleCurve();
        Chart1MouseMove(readerPos_);
    }
}

// Begins each showing with the reference armed and no cross hair recorded.
void TVisaGraf::showEvent(QShowEvent* event) {
    ReferenceArmed = true;
    CrossX = -1;
    QWidget::showEvent(event);
}

void TVisaGraf::hideEvent(QHideEvent* event) {
    // Minimising hides the window too; only a real hide ends the readers.
    if (!event->spontaneous()) {
        ReadersOff();
        CrossX = -1;
    }
    QWidget::hideEvent(event);
}

bool TVisaGraf::eventFilter(QObject* watched, QEvent* event) {
    // The window sees the chart's keys first. Releases are taken here so they
    // do not travel on to the window as well.
    if (watched == Chart1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers();
        if (key->key() == Qt::Key_Shift) // some platforms report the state before the press
            modifiers |= Qt::ShiftModifier;
        FormKeyDown(key->key(), modifiers);
        // Tab steers the data reader, it must not move the focus.
        return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
               (ScreenReaderOn() || DataReaderOn());
    }
    if (watched == Chart1 && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key can send repeated releases; passing them on would re-arm the reference while
        // Shift is still down. They are swallowed all the same.
        if (!key->isAutoRepeat())
            FormKeyUp(key->key(), key->modifiers());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
