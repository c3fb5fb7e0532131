/*
 * Drives the plot window's analysis commands (Fourier transform and its inverse, curve calculator,
 * moving average, norms) through their dialogs, with no user present. A test first queues what the
 * dialogs and message boxes should contain and how to answer them, then calls the menu handler,
 * which runs the queued steps. Results are read from the chart the command adds to, or from the
 * result window the plot keeps a pointer to. The plot variant is static state shared by the tests,
 * so the solver test has to put it back.
 */
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAnalysis.h"
#include "results/forms/VisaGrafNorms.h"
#include "results/forms/VisaGrafSelectFFT.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using forms::CurrentScript;
using std::numbers::pi;

// Expected texts are loaded by number from the string table, so a reworded string does not break a
// test, while a message with the wrong number does.
std::string Str(int n) {
    return base::LoadStr(n);
}

class VisaGrafAnalyses : public ::testing::Test {
protected:
    // A dialog or message that was queued but never appeared would otherwise go unnoticed; this
    // check turns it into a failure of the test that queued it.
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    chart::Series* AddCurve(TVisaGraf& g, const char* title, std::vector<double> x,
                            std::vector<double> y) {
        chart::Series* s = g.Chart1->AddSeries(title);
        s->SetXY(std::move(x), std::move(y));
        return s;
    }
    // 2·cos(2π·5n/64 + π/6) at Δx = 1 ms.
    chart::Series* AddCosine(TVisaGraf& g) {
        std::vector<double> x(64), y(64);
        for (int n = 0; n < 64; ++n) {
            x[size_t(n)] = n * 1e-3;
            y[size_t(n)] = 2 * std::cos(2 * pi * 5 * n / 64 + pi / 6);
        }
        return AddCurve(g, "V1", x, y);
    }
    // Must be called before the menu handler, since the lambda runs while the dialog is showing.
    // The curve selection is left at its default, so a test that wants another curve queues its
    // own form.
    void ChooseFFT(bool amplitude) {
        CurrentScript().ExpectForm<TVisaGrafSelectFFT>([amplitude](TVisaGrafSelectFFT& d) {
            (amplitude ? d.Amplitude : d.Complex)->setChecked(true);
            // The dB option applies to amplitudes, so it has to be disabled as soon as the complex
            // output is chosen.
            EXPECT_EQ(d.dB->isEnabled(), amplitude);
            forms::Click(d, "Button1");
        });
    }
    // The numbers are combo box positions, which follow the order of the curves in the chart. The
    // lambda copies its arguments because it runs after this function has returned; captured
    // references would dangle by then.
    void ChooseIFFT(bool amplitude, int first, int second) {
        CurrentScript().ExpectForm<TVisaGrafSelectIFFT>([=](TVisaGrafSelectIFFT& d) {
            (amplitude ? d.Amplitude : d.Complex)->setChecked(true);
            // The solver's dialog names its own labels.
            EXPECT_EQ(d.Label1->text().toStdString(),
                      TVisaGraf::Solver() ? (amplitude ? "Amplitude data:" : "Real-part data:")
                                          : Str(amplitude ? 839 : 841));
            d.ComboBox1->setCurrentIndex(first);
            d.ComboBox2->setCurrentIndex(second);
            forms::Click(d, "Button1");
        });
    }
    // A member, so each test gets a new plot. It is destroyed with the fixture, after TearDown has
    // run.
    TVisaGraf graf{nullptr};
};

// Bin 5 at 78.125 Hz holds 0.063 at 30°; back through the IFFT window the
// record returns times 63/64 at its own 1 ms step, in a window of the FFT
// window.
TEST_F(VisaGrafAnalyses, FFTThenIFFTThroughTheResultWindows) {
    AddCosine(graf);
    graf.setWindowTitle("Plot");
    ChooseFFT(true);
    graf.FouriertransformFFT1Click();
    auto* fft = static_cast<TVisaGraf*>(graf.FFTWindow);
    ASSERT_NE(fft, nullptr);
    EXPECT_FALSE(fft->Closed);
    EXPECT_EQ(fft->windowTitle(), "Plot - FFT");
    // One transform yields two curves, amplitude first and phase second. The inverse transform
    // below picks them by these positions.
    ASSERT_EQ(fft->Chart1->SeriesCount(), 2);
    const chart::Series* abs = fft->Chart1->SeriesAt(0);
    const chart::Series* arg = fft->Chart1->SeriesAt(1);
    EXPECT_EQ(abs->title, "Abs-FFT(V1)");
    EXPECT_EQ(arg->title, "Arg-FFT(V1)");
    EXPECT_EQ(arg->vertAxis, chart::AxisId::Right);
    EXPECT_EQ(fft->Chart1->RightAxis().title.toStdString(), Str(845));
    EXPECT_EQ(fft->Chart1->BottomAxis().title.toStdString(), Str(544));
    // A real record of 64 points has 64/2 + 1 = 33 distinct bins, from zero up to the Nyquist
    // frequency.
    ASSERT_EQ(abs->Count(), 33);
    EXPECT_NEAR(abs->X(5), 78.125, 1e-12);
    // The bins are 1/(64 · 1 ms) = 15.625 Hz apart, so bin 5 lies at 78.125 Hz. The height is
    // scaled by the span of the record, which is 63 steps and not 64: half the amplitude 2 times
    // 0.063 s gives 0.063.
    EXPECT_NEAR(abs->Y(5), 0.063, 1e-14);
    EXPECT_NEAR(arg->Y(5), 30, 1e-10);

    ChooseIFFT(true, 0, 1);
    fft->InverseFouriertransformIFFT1Click();
    auto* back = static_cast<TVisaGraf*>(fft->IFFTWindow);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->windowTitle(), "Plot - FFT - IFFT");
    ASSERT_EQ(back->Chart1->SeriesCount(), 1);
    const chart::Series* s = back->Chart1->SeriesAt(0);
    EXPECT_EQ(s->title, "IFFT 1");
    const chart::Series* source = graf.Chart1->SeriesAt(0);
    ASSERT_EQ(s->Count(), 64);
    for (int n = 0; n < 64; ++n) {
        EXPECT_NEAR(s->X(n), n * 1e-3, 1e-12);
        // The factor comes from the two scales: 0.063 s times the bin spacing of 15.625 Hz is
        // 0.984375, or 63/64. Each sample is compared with its source, so a wrong phase sign or a
        // shift would show as well.
        EXPECT_NEAR(s->Y(n), source->Y(n) * 63 / 64, 1e-12) << n;
    }
    // A second transform adds to the same window, numbered on.
    ChooseIFFT(false, 0, 1);
    // The same two curves are now read as real and imaginary part. Only the numbering is checked
    // here, as the values have no meaning in that reading.
    fft->InverseFouriertransformIFFT1Click();
    EXPECT_EQ(back->Chart1->SeriesAt(1)->title, "IFFT 2");

    // Real and imaginary parts both lie on the left axis.
    ChooseFFT(false);
    graf.FouriertransformFFT1Click();
    // The second transform goes into the window that is already open: two curves from before plus
    // two new ones. The pointer fft therefore still holds.
    ASSERT_EQ(fft->Chart1->SeriesCount(), 4);
    EXPECT_EQ(fft->Chart1->SeriesAt(2)->title, "Re-FFT(V1)");
    EXPECT_EQ(fft->Chart1->SeriesAt(3)->vertAxis, chart::AxisId::Left);

    // Closing the window frees its result windows.
    graf.close();
    // The plot clears its pointer on closing, so a later transform cannot reach the old window.
    // The local pointers fft, abs and arg must not be used from here on.
    EXPECT_EQ(graf.FFTWindow, nullptr);
}

TEST_F(VisaGrafAnalyses, IFFTRefusesUnfitCurvesAndMakesNoWindow) {
    AddCurve(graf, "a", {0, 1, 2}, {1, 1, 1});
    AddCurve(graf, "b", {0, 1}, {0, 0});
    AddCurve(graf, "c", {0, 1, 2}, {0, 0, 0});
    AddCurve(graf, "d", {0}, {1});
    AddCurve(graf, "e", {0}, {1});
    struct Case {
        bool amplitude;
        int first, second;
        std::string message;
    };
    // In order: 3 points against 2; one curve chosen twice as amplitude and phase; one curve
    // chosen twice as real and imaginary part, which has its own text; and two different curves of
    // equal length with a single point each, too few to give a step.
    const Case cases[] = {{true, 0, 1, Str(823)},
                          {true, 0, 0, Str(824)},
                          {false, 2, 2, Str(825)},
                          {true, 3, 4, base::Msg(920)}};
    for (const Case& c : cases) {
        ChooseIFFT(c.amplitude, c.first, c.second);
        CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(c.message);
        graf.InverseFouriertransformIFFT1Click();
        // Checked after each case, so that a window made by one refused input is not blamed on the
        // next.
        EXPECT_EQ(graf.IFFTWindow, nullptr);
    }
    // A curve whose last x is not after its first has no span to transform.
    AddCurve(graf, "f", {1, 1}, {1, 2});
    CurrentScript().ExpectForm<TVisaGrafSelectFFT>([](TVisaGrafSelectFFT& d) {
        // Position 5 is the curve "f" just added, the sixth in the chart.
        d.ComboBox1->setCurrentIndex(5);
        forms::Click(d, "Button1");
    });
    CurrentScript().ExpectMessage().WithText(base::Msg(919));
    graf.FouriertransformFFT1Click();
    EXPECT_EQ(graf.FFTWindow, nullptr);
}

// D1 = 1…5 and D2 = 4…0 on x = 0…4.
TEST_F(VisaGrafAnalyses, CalculatorAddsTheCurveAndReportsPointErrors) {
    AddCurve(graf, "one", {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
    AddCurve(graf, "two", {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0});
    // The whole exchange takes place in one showing of the dialog. Each message is queued just
    // before the click that raises it, and Button2 ends the dialog.
    CurrentScript().ExpectForm<TVisaGrafAnalysis>([this](TVisaGrafAnalysis& d) {
        EXPECT_EQ(d.Label1->text().toStdString(), Str(831) + "2");
        d.Edit1->setText("-D1");
        CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(Str(827));
        forms::Click(d, "Button1");
        EXPECT_EQ(graf.Chart1->SeriesCount(), 2);
        // An expression without any curve has no x values to be computed on, so it is refused.
        d.Edit1->setText("2*3");
        CurrentScript().ExpectMessage().WithText(Str(828));
        forms::Click(d, "Button1");
        EXPECT_EQ(graf.Chart1->SeriesCount(), 2);
        d.Edit1->setText("d1/D2");
        CurrentScript().ExpectMessage().WithText("Division by zero at x = 4");
        forms::Click(d, "Button1");
        // ASSERT returns from the lambda and not from the test, so on failure the remaining dialog
        // steps are skipped.
        ASSERT_EQ(graf.Chart1->SeriesCount(), 3);
        const chart::Series* r = graf.Chart1->SeriesAt(2);
        EXPECT_EQ(r->title, "d1/D2");
        // At x = 4 the quotient is 5/0. The point is reported but kept with the value 0, so the
        // result has as many points as its sources. The lower-case d1 is accepted and stays as
        // typed in the title.
        EXPECT_EQ(r->YValues(), (std::vector<double>{0.25, 2.0 / 3, 1.5, 4, 0}));
        d.Edit1->setText("D1+D2*D1");
        forms::Click(d, "Button1");
        // At the first point D1 = 1 and D2 = 4, which gives 1 + 4·1 = 5.
        EXPECT_EQ(graf.Chart1->SeriesAt(3)->Y(0), 5);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open for the next expression";
        forms::Click(d, "Button2");
    });
    graf.Algebra1Click();
    EXPECT_EQ(graf.Chart1->SeriesCount(), 4);
}

// The number entered is the count of neighbours on each side, so n averages 2n + 1 points and the
// result loses n points at either end.
TEST_F(VisaGrafAnalyses, MovingAverageChecksAndFollowsTheSourceAxis) {
    std::vector<double> x(11), y(11);
    for (int i = 0; i < 11; ++i) {
        x[size_t(i)] = i;
        y[size_t(i)] = i * i;
    }
    AddCurve(graf, "V1", x, y)->vertAxis = chart::AxisId::Right;
    CurrentScript().ExpectForm<TVisaGrafMoveAvg>([this](TVisaGrafMoveAvg& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), "V1");
        struct Refused {
            const char* n;
            std::string message;
        };
        // Text that is not an integer is refused first, then zero, then a window longer than the
        // curve: 6 would need 2·6 + 1 = 13 points, and there are 11.
        for (const Refused& r : {Refused{"2.5", Str(199)}, Refused{"x", Str(199)},
                                 Refused{"0", Str(834)}, Refused{"6", Str(835)}}) {
            d.ws2->setText(r.n);
            CurrentScript().ExpectMessage().WithCaption(Str(1)).WithText(r.message);
            forms::Click(d, "Button1");
            EXPECT_EQ(graf.Chart1->SeriesCount(), 1) << r.n;
        }
        d.ws2->setText("5");
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    graf.Movingaverage1Click();
    ASSERT_EQ(graf.Chart1->SeriesCount(), 2);
    const chart::Series* avg = graf.Chart1->SeriesAt(1);
    EXPECT_EQ(avg->title, "Avg(5,V1)");
    EXPECT_EQ(avg->vertAxis, chart::AxisId::Right);
    ASSERT_EQ(avg->Count(), 1);
    EXPECT_EQ(avg->X(0), 5);
    // With n = 5 the window covers all 11 points and fits just once, centred on x = 5. The squares
    // of 0 to 10 add up to 385, so the mean is 35.
    EXPECT_DOUBLE_EQ(avg->Y(0), 385.0 / 11);
}

TEST_F(VisaGrafAnalyses, NormsListEveryCurveAndRewriteOnEachUse) {
    graf.setWindowTitle("Plot");
    // Four curves for four paths: a normal one, one with a single point, one whose x does not
    // advance, and a normal one at the end to show that the failures before it do not stop the
    // list.
    AddCurve(graf, "line", {0, 2}, {0, 4});
    AddCurve(graf, "dot", {1}, {1});
    AddCurve(graf, "step", {0, 0}, {1, 2});
    AddCurve(graf, "last", {0, 1}, {0, 1});
    graf.Computestatisticsondata1Click();
    auto* norms = static_cast<TVisaGrafNorms*>(graf.NormsWindow);
    ASSERT_NE(norms, nullptr);
    EXPECT_EQ(norms->windowTitle(), "Plot - Norms");
    const QString text = norms->Memo1->toPlainText();
    // For "line" the mean of y² is (0 + 16)/2 = 8, and the trapezoid rule over the width 2 gives
    // 16. The texts are compared character by character, so spacing and spelling count.
    for (const char* line :
         {"line\nNumber of points           : 2\n", "Quadratic mean value [y2]  : 8\n",
          "Integral [y2(x)]           : 16\n", "dot\nNumber of points : 1\nTo few points",
          "step\nNumber of pints : 2\nError in computation of norms\n", "last\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    graf.Chart1->RemoveSeries(0);
    graf.Computestatisticsondata1Click();
    // The window is reused and its text replaced, not appended to, so the removed curve disappears
    // from the list.
    EXPECT_EQ(graf.NormsWindow, norms);
    EXPECT_FALSE(norms->Memo1->toPlainText().contains("line"));
}

// The solver's window: its words, the phase on the left axis, captions of
// their own, a moving average that copies for n = 0 and stays on the left.
TEST_F(VisaGrafAnalyses, SolverVariantFollowsItsOwnRules) {
    TVisaGraf::SetVariant(curvetools::PlotVariant::Solver);
    // Restores the variant in a destructor, so that it also happens when a failed ASSERT leaves
    // the test early. Otherwise the tests that follow would run under the solver's rules.
    struct Restore {
        ~Restore() { TVisaGraf::SetVariant(curvetools::PlotVariant::Main); }
    } restore;
    graf.setWindowTitle("Plot");
    AddCosine(graf)->vertAxis = chart::AxisId::Right;
    ChooseFFT(true);
    graf.FouriertransformFFT1Click();
    auto* fft = static_cast<TVisaGraf*>(graf.FFTWindow);
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(fft->windowTitle(), "FFT");
    EXPECT_TRUE(fft->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(fft->Chart1->SeriesAt(1)->vertAxis, chart::AxisId::Left);
    EXPECT_NEAR(fft->Chart1->SeriesAt(0)->Y(5), 0.063, 1e-14);

    AddCurve(graf, "short", {0, 1}, {1, 1});
    // Position 0 is the cosine with 64 points and position 1 is "short" with 2, hence the message
    // about unequal counts.
    ChooseIFFT(true, 0, 1);
    CurrentScript().ExpectMessage().WithText(
        "Input data curves must contain the same number of points");
    graf.InverseFouriertransformIFFT1Click();

    CurrentScript().ExpectForm<TVisaGrafMoveAvg>([this](TVisaGrafMoveAvg& d) {
        for (const char* bad : {"1.5", "1k"}) {
            d.ws2->setText(bad);
            CurrentScript().ExpectMessage().WithText("Invalid integer value");
            forms::Click(d, "Button1");
        }
        d.ws2->setText("-1");
        CurrentScript().ExpectMessage().WithText("Number of points should be a positive integer");
        forms::Click(d, "Button1");
        EXPECT_EQ(graf.Chart1->SeriesCount(), 2);
        // Zero neighbours make a window of 2·0 + 1 = 1 point, so each mean is the point itself.
        // The main variant refuses this input.
        d.ws2->setText("0");
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    graf.Movingaverage1Click();
    ASSERT_EQ(graf.Chart1->SeriesCount(), 3);
    const chart::Series* copy = graf.Chart1->SeriesAt(2);
    EXPECT_EQ(copy->title, "Avg(0,V1)");
    // The source was put on the right axis above, so this shows that the solver's result does not
    // follow it.
    EXPECT_EQ(copy->vertAxis, chart::AxisId::Left);
    EXPECT_EQ(copy->YValues(), graf.Chart1->SeriesAt(0)->YValues());

    graf.Computestatisticsondata1Click();
    auto* norms = static_cast<TVisaGrafNorms*>(graf.NormsWindow);
    EXPECT_EQ(norms->windowTitle(), "Norms");
    EXPECT_TRUE(
        norms->Memo1->toPlainText().contains("short\nNo. of points  : 2\nMin[x]         : 0\n"));
}

} // namespace
