// The plot window worked as a user works it: each command of its menu bar
// from its menu (opened first, as a click opens it), and the chart's rubber
// band, double click and wheel through real mouse events.
#include "results/forms/VisaGraf.h"

#include "platform/base/Messages.h"
#include "platform/forms/Script.h"
#include "tests/support/MouseInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using chart::AxisId;
using forms::CurrentScript;

// Each test starts with a window of two crossing curves, a with y = x on the left axis and b with
// y = 10 - x on the right one, already fitted to their data.
class PlotWindowPressed : public ::testing::Test {
protected:
    void SetUp() override {
        graf.resize(900, 700);
        graf.Chart1->legendVisible = false;
        for (const char* title : {"a", "b"}) {
            chart::Series* s = graf.Chart1->AddSeries(title);
            for (int i = 0; i <= 10; ++i)
                s->AddXY(i, title[0] == 'a' ? i : 10 - i);
        }
        graf.Chart1->SeriesAt(1)->vertAxis = AxisId::Right;
        graf.AutoScale();
        // Waiting events, such as those of the resize, are handled first, because the tests work
        // out mouse positions from the chart's present layout.
        QApplication::processEvents();
    }
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }

    // The item as the menu bar holds it, after its menu has opened.
    QAction* FromMenu(const char* name) {
        // Goes through the bar's menus in order, each to its full depth, and stops at the first
        // item of that name. The answer is null when there is none.
        for (QAction* top : graf.MainMenu1->actions())
            if (QAction* a = InMenu(top->menu(), name))
                return a;
        return nullptr;
    }
    // Searches depth first; an item without a submenu ends the descent with null. Menus passed on
    // the way are opened too, and each is hidden again before the return, so the caller triggers
    // the item with the menus closed.
    static QAction* InMenu(QMenu* menu, const char* name) {
        if (!menu)
            return nullptr;
        menu->popup(QPoint(0, 0)); // its items are enabled as it opens
        QAction* found = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String(name))
                found = a;
            else if (QAction* inner = InMenu(a->menu(), name))
                found = inner;
            if (found)
                break;
        }
        menu->hide();
        return found;
    }
    // The result is rounded to whole pixels, so a value turned into a pixel and back can be off by
    // half a pixel. The y is a value of the left axis, not of the right one that curve b uses.
    QPoint Px(double x, double y) const {
        return QPoint(int(std::lround(graf.Chart1->ValueToPixel(AxisId::Bottom, x))),
                      int(std::lround(graf.Chart1->ValueToPixel(AxisId::Left, y))));
    }
    std::pair<double, double> Bottom() const {
        return {graf.Chart1->BottomAxis().Min(), graf.Chart1->BottomAxis().Max()};
    }
    // Goes by way of the middle, so the chart sees the pointer move with the button down more than
    // once before the release.
    void Band(QPoint from, QPoint to) {
        testsupport::MousePress(*graf.Chart1, from);
        testsupport::MouseMove(*graf.Chart1, (from + to) / 2);
        testsupport::MouseMove(*graf.Chart1, to);
        testsupport::MouseRelease(*graf.Chart1, to);
    }
    void Wheel(QPoint at, int delta) { testsupport::Wheel(*graf.Chart1, at, delta); }

    TVisaGraf graf{nullptr};
};

// Each command reaches its own dialog (cancelled here) or does its work.
TEST_F(PlotWindowPressed, EveryMenuCommandDoesItsWork) {
    // Gives back a function that queues the expectation when its row is run. If it were queued
    // while the table is built, the dialogs of all rows would be waiting in the script at once.
    const auto form = [](const char* cls) {
        return [cls] { CurrentScript().ExpectForm(cls).Answer(forms::mrCancel); };
    };
    const auto font = [] {
        QFont f;
        f.setPointSize(29);
        CurrentScript().ExpectFont().Answer(f);
    };
    chart::Chart& c = *graf.Chart1;
    // The rows share one window and run in order. Deleting all curves is answered No, which keeps
    // both curves for the rows after it, and DataMarker must switch off the reader that
    // ScreenMarker has just switched on. Where the effect might already be there, expect first
    // sets the opposite: the clipboard is emptied, automatic is cleared, the title is shown.
    const struct {
        const char* item;
        std::function<void()> expect;
        std::function<bool()> done; // after the command; null: the dialog was enough
        const char* caption = nullptr;
    } cases[] = {
        {"SavePlotinFile", [] { CurrentScript().ExpectSaveFile().Cancel(); }, {}},
        {"SaveCurveInFile", form("TVisaGrafSelectCurve"), {}},
        {"Importcurvedatafromfile1", [] { CurrentScript().ExpectOpenFile().Cancel(); }, {}},
        {"Print", [] { CurrentScript().ExpectPrintSetup().Cancel(); }, {}},
        {"Copytoclipboardasbitmap1", [] { QApplication::clipboard()->clear(); },
         [] { return !QApplication::clipboard()->image().isNull(); }},
        {"Copytoclipboard", [] { QApplication::clipboard()->clear(); },
         [] { return !QApplication::clipboard()->mimeData()->formats().isEmpty(); }},
        {"EditXaxis", form("TVisaGrafAxis"), {}, "X-axis"},
        {"EditYaxis", form("TVisaGrafAxis"), {}, "Y-axis"},
        {"EditRightYaxis", form("TVisaGrafAxis"), {}, "Right Y-axis"},
        {"Autoscale1", [&c] { c.BottomAxis().automatic = false; },
         [&c] { return c.BottomAxis().automatic; }},
        {"EditLinestyle", form("TVisaGrafAltLegend"), {}},
        {"Deletecurves1", form("TVisaGrafSelectDelete"), {}},
        {"Deleteallcurves",
         [] { CurrentScript().ExpectMessage().WithText(base::LoadStr(820)).Answer(forms::mrNo); },
         [&c] { return c.SeriesCount() == 2; }},
        {"FouriertransformFFT1", form("TVisaGrafSelectFFT"), {}},
        {"InverseFouriertransformIFFT1", form("TVisaGrafSelectIFFT"), {}},
        {"Algebra1", form("TVisaGrafAnalysis"), {}},
        {"Movingaverage1", form("TVisaGrafMoveAvg"), {}},
        {"Computestatisticsondata1", [] {}, [this] { return graf.NormsWindow != nullptr; }},
        {"Xaxis1", font, [&c] { return c.BottomAxis().titleFont.pointSize() == 29; }},
        {"Siffrorxaxel1", font, [&c] { return c.BottomAxis().labelFont.pointSize() == 29; }},
        {"Yaxis1", font, [&c] { return c.LeftAxis().titleFont.pointSize() == 29; }},
        {"Siffroryaxel1", font, [&c] { return c.LeftAxis().labelFont.pointSize() == 29; }},
        {"TextRightYaxis", font, [&c] { return c.RightAxis().titleFont.pointSize() == 29; }},
        {"NumberRightYaxis", font, [&c] { return c.RightAxis().labelFont.pointSize() == 29; }},
        {"Title1", font, [&c] { return c.titleFont.pointSize() == 29; }},
        {"Legend1", font, [&c] { return c.legendFont.pointSize() == 29; }},
        {"ShowTitle", [&c] { c.titleVisible = true; }, [&c] { return !c.titleVisible; }},
        {"ScreenMarker", [] {}, [this] { return graf.ScreenReaderOn(); }},
        {"DataMarker", [] {}, [this] { return graf.DataReaderOn() && !graf.ScreenReaderOn(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        // This comes before the trigger, because the command runs its dialog to the end before it
        // returns.
        k.expect();
        QAction* a = FromMenu(k.item);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled() && a->isVisible());
        // The log also holds the dialogs of earlier rows. That it has grown shows that its last
        // entry belongs to this command.
        const std::size_t before = CurrentScript().Log().size();
        a->trigger();
        EXPECT_EQ(CurrentScript().Pending(), 0);
        // The three axis commands open the same class of dialog, so the caption is what tells
        // whether the right axis was reached.
        if (k.caption) {
            ASSERT_GT(CurrentScript().Log().size(), before);
            EXPECT_EQ(CurrentScript().Log().back().caption, k.caption);
        }
        if (k.done)
            EXPECT_TRUE(k.done());
        CurrentScript().VerifyAllConsumed();
    }
}

TEST_F(PlotWindowPressed, RubberBandZoomsAndDoubleClickUndoes) {
    // Every press here lies off both curves (y = x, and 10 - x on the right axis).
    const auto fitted = Bottom();
    // A band under 6 pixels wide is a click.
    Band(Px(3, 5), Px(3, 5) + QPoint(4, 60));
    EXPECT_TRUE(graf.ZoomStack().empty());
    EXPECT_EQ(Bottom(), fitted);

    Band(Px(1, 6), Px(9, 3));
    ASSERT_EQ(graf.ZoomStack().size(), 1u);
    const auto first = Bottom();
    // The corners of the band were rounded to whole pixels, hence a tolerance as wide as 0.05.
    EXPECT_NEAR(first.first, 1, 0.05);
    EXPECT_NEAR(first.second, 9, 0.05);
    // Px converts with the axes as they are now zoomed, so these corners are axis values again and
    // not places in the first view.
    Band(Px(2, 7), Px(4, 5));
    ASSERT_EQ(graf.ZoomStack().size(), 2u);
    EXPECT_NEAR(Bottom().first, 2, 0.05);
    EXPECT_NEAR(Bottom().second, 4, 0.05);

    // Each double click steps back one zoom; the last one refits.
    testsupport::MouseDoubleClick(*graf.Chart1, Px(3, 5));
    EXPECT_EQ(graf.ZoomStack().size(), 1u);
    // The step back to the first zoom is compared exactly; the last step computes the fit anew and
    // is compared within 1e-9.
    EXPECT_EQ(Bottom(), first);
    testsupport::MouseDoubleClick(*graf.Chart1, Px(6, 3));
    EXPECT_TRUE(graf.ZoomStack().empty());
    EXPECT_NEAR(Bottom().first, fitted.first, 1e-9);
    EXPECT_NEAR(Bottom().second, fitted.second, 1e-9);
}

TEST_F(PlotWindowPressed, WheelZoomsAboutThePointerInsideTheAxesOnly) {
    // Known ranges let the expected ends be worked out from the pointer's value alone.
    graf.Chart1->BottomAxis().SetMinMax(0, 10);
    graf.Chart1->LeftAxis().SetMinMax(0, 10);
    const QPoint p = Px(4, 6);
    // Read back from the pixel and not taken as 4, because Px has rounded it. With the pointer's
    // true value the checks can be as close as 1e-9.
    const double x = graf.Chart1->PixelToValue(AxisId::Bottom, p.x());
    Wheel(p, -120); // towards the user: out by 1.1
    // Each end moves to 1.1 times its distance from the pointer. With x = 4, the 0 goes to 4 - 4.4
    // = -0.4 and the 10 to 4 + 6.6 = 10.6.
    EXPECT_NEAR(Bottom().first, x - x * 1.1, 1e-9);
    EXPECT_NEAR(Bottom().second, x + (10 - x) * 1.1, 1e-9);
    Wheel(p, 120); // away: in, back where it was
    // Zooming in divides by the same 1.1 about the same pointer, so 4.4 shrinks to 4 and the ends
    // are 0 and 10 again.
    EXPECT_NEAR(Bottom().first, 0, 1e-9);
    EXPECT_NEAR(Bottom().second, 10, 1e-9);
    Wheel(QPoint(1, 1), -120); // outside the axes: nothing
    EXPECT_NEAR(Bottom().first, 0, 1e-9);
}

// A zoomed plot saved as SVG is cut to its frame as the GIF is: no piece of
// a curve lies outside the axes.
TEST_F(PlotWindowPressed, APictureOfAZoomedPlotIsCutToTheFrame) {
    // After this zoom the curves run on past the frame, so a picture that was not cut would show
    // them outside it.
    Band(Px(1, 6), Px(9, 3));
    ASSERT_EQ(graf.ZoomStack().size(), 1u);
    QTemporaryDir dir;
    // Taken after the zoom and in the chart's pixels. The pictures below have the chart's size, so
    // their coordinates compare with it directly.
    const QRect frame = graf.Chart1->PlotRect();
    for (const char* name : {"zoomed.gif", "zoomed.svg"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        CurrentScript().ExpectSaveFile().Answer(file);
        FromMenu("SavePlotinFile")->trigger();
        ASSERT_EQ(CurrentScript().Pending(), 0);
        // The SVG is painted onto this white ground. Loading the GIF replaces the image, which is
        // why its size is checked.
        QImage picture(graf.Chart1->size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (file.endsWith(".svg")) {
            QSvgRenderer svg(file);
            ASSERT_TRUE(svg.isValid());
            QPainter painter(&picture);
            svg.render(&painter);
        } else {
            ASSERT_TRUE(picture.load(file));
            ASSERT_EQ(picture.size(), graf.Chart1->size());
        }
        // The curves' colours (blue and green; the frame and the text are black).
        int inside = 0, outside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // A pixel counts as curve when blue or green is at least 100 and red at most 80.
                // White drops out by its red and black by having neither colour. The frame is
                // widened by one pixel on each side, so a line that touches its edge still counts
                // as inside.
                if (std::max(c.blue(), c.green()) < 100 || c.red() > 80)
                    continue;
                (frame.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside) += 1;
            }
        // Without this, a picture with no curves at all would pass the check that nothing lies
        // outside.
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
