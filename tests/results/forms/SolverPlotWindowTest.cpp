/*
 * Exercises the plot window in its solver variant: its looks and stored settings, import of data
 * files, axis, title, curve and analysis dialogs, the inverse transform and saving. The variant is
 * a static setting that the fixture selects before building the window and restores afterwards, so
 * the windows a test creates are solver windows. Commands are fired through named menu actions,
 * and each file choice, dialog, font or message they bring up must be queued in CurrentScript()
 * beforehand, in the order it will appear. Dialog handlers click and check while the dialog is
 * open; the checks after the trigger look at the chart that results.
 */
#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafAltLegend.h"
#include "results/forms/VisaGrafAnalysis.h"
#include "results/forms/VisaGrafAxis.h"
#include "results/forms/VisaGrafLineStyle.h"
#include "results/forms/VisaGrafSelectCol.h"
#include "results/forms/VisaGrafSelectDelete.h"
#include "results/forms/VisaGrafSelectFFT.h"
#include "results/forms/VisaGrafTitle.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "tests/support/LastLineCases.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using forms::CurrentScript;

// Holds the window by pointer and not by value, because it may be built only after the variant is
// chosen and must be gone before the variant changes back.
class SolverPlotWindow : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path().toStdString());
        // The variant has to be set before the constructor runs on the next line, so that the
        // window is built as the solver's.
        TVisaGraf::SetVariant(curvetools::PlotVariant::Solver);
        graf = std::make_unique<TVisaGraf>(nullptr);
    }
    void TearDown() override {
        CurrentScript().VerifyAllConsumed();
        // Destroyed while the solver variant and the temporary folder root still apply, the same
        // conditions it was built under.
        graf.reset();
        TVisaGraf::SetVariant(curvetools::PlotVariant::Main);
        sys::WorkingFolders::UseRoot({});
    }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        // An empty result means the write succeeded; any other text is the error and appears in
        // the failure output.
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    // QAction::trigger() does nothing on a disabled action, so tests refresh the menu states first
    // where an item depends on the curves. An unknown name gives a null pointer.
    QAction* Item(TVisaGraf& g, const char* name) { return g.findChild<QAction*>(name); }
    // The import command with `file` chosen; `dialog` answers the column dialog.
    void Import(const QString& file, std::function<void(TVisaGrafSelectCol&)> dialog = nullptr) {
        // The file choice comes before the column dialog, so the two are queued in that order.
        CurrentScript().ExpectOpenFile().Answer(file);
        // Without a handler no column dialog is expected, which is the case of a plain file with
        // just two columns.
        if (dialog)
            CurrentScript().ExpectForm<TVisaGrafSelectCol>(dialog);
        Item(*graf, "Importcurvedatafromfile1")->trigger();
    }
    // Needs at least one curve in the chart; imports append, so the last series is the one just
    // read.
    const chart::Series& Last() const {
        return *graf->Chart1->SeriesAt(graf->Chart1->SeriesCount() - 1);
    }

    QTemporaryDir dir;
    std::unique_ptr<TVisaGraf> graf;
};

TEST_F(SolverPlotWindow, LooksAndColoursOfTheSolversWindow) {
    EXPECT_EQ(graf->windowTitle(), "Plot");
    EXPECT_TRUE(graf->StayOnTop());
    EXPECT_TRUE(graf->windowFlags() & Qt::WindowStaysOnTopHint);
    std::vector<QColor> colours;
    // Four curves are added because the first and fourth colours are the ones checked: red and
    // blue.
    for (int i = 0; i < 4; ++i)
        colours.push_back(graf->Chart1->AddSeries("c")->color);
    EXPECT_EQ(colours[0], QColor(255, 0, 0));
    EXPECT_EQ(colours[3], QColor(0, 0, 255));
    // With a curve on the right axis, the missing right-axis item can't be put down to an unused
    // axis.
    graf->Chart1->SeriesAt(1)->vertAxis = chart::AxisId::Right;
    graf->UpdateMenuStates();
    for (const char* name : {"MenuEditDataPoint", "EditRightYaxis", "Hjlp1"})
        EXPECT_FALSE(Item(*graf, name)->isVisible()) << name;
    EXPECT_TRUE(Item(*graf, "EditXaxis")->shortcut().isEmpty());
}

TEST_F(SolverPlotWindow, StayOnTopBelongsToEachWindow) {
    TVisaGraf fft(nullptr); // a transform window is a plot window of its own
    // Solver windows start on top, so one trigger switches this one off. The first window must
    // keep both its setting and its window flag.
    Item(fft, "Stayontop1")->trigger();
    EXPECT_FALSE(fft.StayOnTop());
    EXPECT_FALSE(fft.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(graf->StayOnTop());
    EXPECT_TRUE(graf->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SolverPlotWindow, StartAndCloseKeepTheStayOnTopSetting) {
    SolverPlotWindowStart(*graf); // nothing stored yet: not on top
    EXPECT_FALSE(graf->StayOnTop());
    // Start has just switched the window to not on top, so this trigger turns it on, the value
    // that Close then stores.
    Item(*graf, "Stayontop1")->trigger();
    SolverPlotWindowClose(*graf);
    TVisaGraf next(nullptr);
    // A new solver window is on top by default. Switching it off first makes the check below prove
    // that the stored value was read.
    next.SetStayOnTop(false);
    SolverPlotWindowStart(next);
    EXPECT_TRUE(next.StayOnTop());
    // The solver's own settings hold it, not the main program's.
    EXPECT_TRUE(
        sys::Registry(sys::kSolverKey).OpenKey("Startup").ReadBool("VisaGrafStayOnTop", false));
    // The fallback is false, so this also holds when the main program has no such entry at all.
    EXPECT_FALSE(sys::Registry().OpenKey("Startup").ReadBool("VisaGrafStayOnTop", false));
}

TEST_F(SolverPlotWindow, CloseKeepsTheTransformWindows) {
    graf->Chart1->AddSeries("c")->AddXY(1, 2);
    // QPointer turns null when its widget is destroyed, so the last check tells a living transform
    // window from a dangling pointer.
    QPointer<QWidget> fft = new QWidget;
    graf->FFTWindow = fft;
    graf->show();
    graf->close();
    // Closing empties this window's chart but leaves the transform window and the link to it
    // alone.
    EXPECT_EQ(graf->Chart1->SeriesCount(), 0);
    EXPECT_EQ(graf->FFTWindow, fft.data());
    EXPECT_TRUE(fft);
}

TEST_F(SolverPlotWindow, CommaSeparatedFileWithAHeaderLine) {
    const QString csv = Write("scope.CSV", "time,ch1,ch2\n0,1,2\n1,3,4\n2,5,6\n");
    // Column numbers count from 1 and column 1 is the time, so 3 picks ch2 (2, 4, 6) and 2 picks
    // ch1 (1, 3, 5).
    for (int y : {3, 2}) {
        Import(csv, [y](TVisaGrafSelectCol& d) {
            // The dialog proposes skipping one line, having found the header "time,ch1,ch2" above
            // the numbers.
            EXPECT_EQ(d.SkipLinest->text(), "1");
            EXPECT_FALSE(d.Edit2->isEnabled());
            EXPECT_FALSE(d.UpDown2->isEnabled());
            EXPECT_EQ(d.Label1->text(), "File contains 3 columns of data, select how to plot.");
            d.UpDown1->setValue(y);
            // Button1 adds the curve and leaves the dialog open, hence the separate click on
            // Button2 to close it.
            forms::Click(d, "Button1");
            forms::Click(d, "Button2");
        });
        EXPECT_EQ(Last().XValues(), (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(Last().YValues(),
                  y == 3 ? (std::vector<double>{2, 4, 6}) : (std::vector<double>{1, 3, 5}));
    }
}

TEST_F(SolverPlotWindow, HeaderCountsMustBePlainIntegers) {
    const QString dat = Write("two.dat", "t v\n1 2\n3 4\n");
    Import(dat, [](TVisaGrafSelectCol& d) {
        EXPECT_EQ(d.SkipLinest->text(), "1");
        EXPECT_TRUE(d.Edit2->isEnabled());
        // "1k" is refused here although number fields elsewhere accept a prefix letter; a line
        // count takes digits only. The dialog stays open after each refusal.
        for (const char* text : {"1.5", "1k", "x"}) {
            d.SkipLinest->setText(text);
            CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                "Number of header lines must be an integer");
            forms::Click(d, "Button1");
        }
        // A negative count skips no line: the header adds nothing anyway.
        d.SkipLinest->setText("-2");
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    // The three refused clicks added nothing, so only the accepted one counts.
    ASSERT_EQ(graf->Chart1->SeriesCount(), 1);
    EXPECT_EQ(Last().XValues(), (std::vector<double>{1, 3}));
    // Without a header line the two columns are added at once.
    Import(Write("plain.dat", "1 2\n3 4\n"));
    EXPECT_EQ(graf->Chart1->SeriesCount(), 2);
    const QString words = Write("words.dat", "a b\n");
    // Written out instead of calling Import(), because the message must be queued between the file
    // choice and the trigger.
    CurrentScript().ExpectOpenFile().Answer(words);
    CurrentScript().ExpectMessage().WithText("File doesn't seem to contain columns of data: " +
                                             words.toStdString() + ": no line holds numbers");
    Item(*graf, "Importcurvedatafromfile1")->trigger();
}

// Plain and comma-separated files whose last line has no line end: read when
// the line is whole, refused at that line when it is not.
TEST_F(SolverPlotWindow, ImportTakesAWholeLastLineWithoutItsLineEnd) {
    const struct {
        const char* name;
        std::string whole;
        char separator;
        std::vector<double> y;
    } files[] = {
        {"plain.dat", "1 2\n3 4.5\n", ' ', {2, 4.5}},
        {"scope.CSV", "time,ch1\n0,1\n1,3\n2,5.25\n", ',', {1, 3, 5.25}},
    };
    // Each file text is run through variants of its last line. The helper says for each whether
    // the reader must accept or refuse it.
    for (const auto& f : files)
        for (const lastline::Case& c : lastline::Cases(f.whole, f.separator)) {
            SCOPED_TRACE(std::string(f.name) + " " + c.kind);
            // The same window serves every variant, so it is emptied first; otherwise the counts
            // of 0 and 1 below would not hold.
            graf->Chart1->RemoveAllSeries();
            const QString path = Write(f.name, c.text);
            const bool csv = f.separator == ',';
            if (c.expect == lastline::Expect::Refused) {
                CurrentScript().ExpectOpenFile().Answer(path);
                // Only the start of the message is compared: the path and line number are fixed,
                // while the reason after the colon depends on the variant.
                CurrentScript().ExpectMessage().Containing(
                    "File doesn't seem to contain columns of data: " + path.toStdString() +
                    ", line " + std::to_string(lastline::LastLine(f.whole)) + ": ");
                Item(*graf, "Importcurvedatafromfile1")->trigger();
                // The good lines before the broken one must not leave a partial curve.
                EXPECT_EQ(graf->Chart1->SeriesCount(), 0);
                continue;
            }
            // The comma-separated file brings up the column dialog although it has only two
            // columns; the plain one is added directly.
            if (csv)
                Import(path, [](TVisaGrafSelectCol& d) {
                    forms::Click(d, "Button1");
                    forms::Click(d, "Button2");
                });
            else
                Import(path);
            ASSERT_EQ(graf->Chart1->SeriesCount(), 1);
            EXPECT_EQ(Last().YValues(), f.y);
        }
}

// Texts of a dialog's push buttons, in their order.
std::vector<std::string> Buttons(const QWidget& form) {
    std::vector<std::string> texts;
    // The search goes through the object tree, so the order follows how the buttons were added to
    // the dialog and not their place on screen. Because the full list is compared, an extra button
    // such as a help button fails the check.
    for (const QPushButton* b : form.findChildren<QPushButton*>())
        texts.push_back(b->text().toStdString());
    return texts;
}

TEST_F(SolverPlotWindow, AxisDialogSetsFontsAndTakesMagnitudesForALogScale) {
    chart::Series* s = graf->Chart1->AddSeries("c");
    s->AddXY(1, 2);
    s->AddXY(3, 4);
    // Copied before the dialog opens, to compare with after the cancelled font choice.
    const QFont labels = graf->Chart1->BottomAxis().labelFont;
    QFont big;
    big.setPointSize(31);
    CurrentScript().ExpectForm<TVisaGrafAxis>([&](TVisaGrafAxis& d) {
        EXPECT_EQ(d.Caption(), "X-axis");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"Title...", "Labels...", "OK", "Cancel"}));
        EXPECT_EQ(d.Label6->text(), "Fonts:");
        // The limits are shown as written, without a prefix letter.
        d.mint->SetText("-0.005");
        EXPECT_EQ(d.mint->text(), "-0.005");
        d.maxt->SetText("-2e3");
        // Ticking the logarithmic scale replaces the limits by their magnitudes: -0.005 becomes
        // 0.005 and -2e3 becomes 2000.
        forms::Click(d, "CheckBox1");
        EXPECT_EQ(d.mint->text(), "0.005");
        EXPECT_EQ(d.maxt->text(), "2000");
        // Unticking leaves them, and a text that is no number stays as typed.
        forms::Click(d, "CheckBox1");
        // Put in as raw text, as if typed, because it is no number; ticking must then leave it
        // alone while 0.005 stays 0.005.
        d.maxt->setText("-x");
        forms::Click(d, "CheckBox1");
        EXPECT_EQ(d.mint->text(), "0.005");
        EXPECT_EQ(d.maxt->text(), "-x");
        d.maxt->setText("20");
        // The rewrite of the limits leaves automatic scaling as it was.
        forms::Click(d, "CheckBox1");
        // The box was just unticked, so this negative limit is rewritten when it is ticked again
        // below, this time with automatic scaling on.
        d.mint->SetText("-0.005");
        forms::Click(d, "CheckBox2");
        ASSERT_TRUE(d.CheckBox2->isChecked());
        forms::Click(d, "CheckBox1");
        EXPECT_EQ(d.mint->text(), "0.005");
        EXPECT_TRUE(d.CheckBox2->isChecked());
        // Automatic scaling goes off again so that the limits 0.005 and 20 are the ones the axis
        // takes on OK.
        forms::Click(d, "CheckBox2");
        // The two font buttons get different answers: the title font is changed to 31 points and
        // the label font choice is cancelled, so only the first may reach the axis.
        CurrentScript().ExpectFont().Answer(big);
        forms::Click(d, "Button3");
        CurrentScript().ExpectFont().Cancel();
        forms::Click(d, "Button4");
        forms::Click(d, "Button1");
    });
    Item(*graf, "EditXaxis")->trigger();
    const chart::Axis& axis = graf->Chart1->BottomAxis();
    EXPECT_TRUE(axis.logarithmic);
    EXPECT_EQ(axis.Min(), 0.005);
    EXPECT_EQ(axis.Max(), 20);
    EXPECT_EQ(axis.titleFont.pointSize(), 31);
    EXPECT_EQ(axis.labelFont, labels);
    // The dialog was opened for the x-axis, so the other axis keeps its title font.
    EXPECT_NE(graf->Chart1->LeftAxis().titleFont.pointSize(), 31);
}

TEST_F(SolverPlotWindow, AxisDialogRefusesWithTheSolversMessages) {
    // Each row breaks one rule. Equal limits such as 5 and 5 are refused too, and a minimum of 0
    // is fine on a linear scale but not on a logarithmic one.
    const struct {
        const char *min, *max, *step;
        bool log;
        const char* message;
    } cases[] = {
        {"abc", "10", "1", false, "Invalid floating point value"},
        {"5", "5", "1", false, "Minimum must be smaller than maximum"},
        {"0", "10", "-1", false, "Step size must be greater or equal to zero"},
        {"0", "10", "1", true, "Minimum must be greater than zero when using logarithmic scale"},
    };
    CurrentScript().ExpectForm<TVisaGrafAxis>([&](TVisaGrafAxis& d) {
        EXPECT_EQ(d.Caption(), "Y-axis");
        for (const auto& c : cases) {
            // Set before the limits are written, since ticking this box rewrites the limits
            // already there.
            d.CheckBox1->setChecked(c.log);
            d.mint->setText(c.min);
            d.maxt->setText(c.max);
            d.stept->setText(c.step);
            CurrentScript().ExpectMessage().WithCaption("Error !").WithText(c.message);
            forms::Click(d, "Button1");
            // A refusal must keep the dialog open, which also lets the next row be tried in the
            // same dialog.
            EXPECT_TRUE(d.isVisible()) << c.message;
        }
        forms::Click(d, "Button2");
    });
    Item(*graf, "EditYaxis")->trigger();
    // The last row ticked the logarithmic scale, but the dialog was cancelled, so the axis must
    // not have taken it.
    EXPECT_FALSE(graf->Chart1->LeftAxis().logarithmic);
}

TEST_F(SolverPlotWindow, TitleDialogSetsTheTitleFont) {
    graf->Chart1->titleLines = QStringList{"old"};
    graf->Chart1->titleVisible = true;
    graf->resize(600, 400);
    // The search below asks what lies under each pixel, so the chart is drawn at its new size with
    // the title first.
    graf->Chart1->RedrawNow();
    // A point on the chart's title, to press it there.
    QPoint title(-1, -1);
    // Scans every second pixel. The break leaves only the inner loop, and the test on title.x()
    // then stops the outer one; (-1, -1) means not found.
    for (int y = 0; y < graf->Chart1->height() && title.x() < 0; y += 2)
        for (int x = 0; x < graf->Chart1->width(); x += 2)
            if (graf->Chart1->HitTest({x, y}).kind == chart::HitKind::Title) {
                title = {x, y};
                break;
            }
    // Without a title point the clicks would miss the title and the queued dialog would not open,
    // so the test stops here.
    ASSERT_GE(title.x(), 0);
    QFont big;
    big.setPointSize(29);
    // Cancel runs first, while the title is still "old". The other way round, a cancel could not
    // be told from a change already made.
    for (bool ok : {false, true}) {
        CurrentScript().ExpectForm<TVisaGrafTitle>([&](TVisaGrafTitle& d) {
            EXPECT_EQ(Buttons(d), (std::vector<std::string>{"OK", "Cancel", "Font..."}));
            d.Edit1->setText("new");
            CurrentScript().ExpectFont().Answer(big);
            // The font is picked in both rounds, so the cancelled round also shows that a chosen
            // font is dropped with the dialog.
            forms::Click(d, "Button3");
            forms::Click(d, ok ? "Button1" : "Button2");
        });
        // A press and a release at the same point make up the click. sendEvent() delivers each
        // directly, so the dialog has come and gone before the checks below.
        QMouseEvent down(QEvent::MouseButtonPress, title, graf->Chart1->mapToGlobal(title),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graf->Chart1, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, title, graf->Chart1->mapToGlobal(title),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graf->Chart1, &up);
        EXPECT_EQ(graf->Chart1->titleLines.value(0), ok ? "new" : "old");
        // Compares the two truth values: the size is 29 after OK and something else after Cancel.
        EXPECT_EQ(graf->Chart1->titleFont.pointSize() == 29, ok);
    }
}

TEST_F(SolverPlotWindow, CurveAndDeletionDialogsAskInTheSolversWords) {
    for (const char* name : {"a", "b"})
        graf->Chart1->AddSeries(name)->AddXY(1, 2);
    CurrentScript().ExpectForm<TVisaGrafLineStyle>([](TVisaGrafLineStyle& d) {
        EXPECT_EQ(d.Caption(), "Line properties");
        EXPECT_EQ(d.mvisible->text(), "Visible marker");
        // findChild() gives null when no such button exists, so this checks that the help button
        // is not even created.
        EXPECT_EQ(d.findChild<QPushButton*>("Button4"), nullptr) << "no help button";
        for (const auto& [field, message] :
             {std::pair{"lwidth", "Line width must be a positive integer"},
              {"msize", "Size of marker must be a positive integer"}}) {
            // The good value is put back after each refusal, so that the second round fails on the
            // marker size alone and not again on the line width.
            const QString kept = d.findChild<QLineEdit*>(field)->text();
            d.findChild<QLineEdit*>(field)->setText("x");
            CurrentScript().ExpectMessage().WithCaption("Error !").WithText(message);
            forms::Click(d, "Button1");
            d.findChild<QLineEdit*>(field)->setText(kept);
        }
        CurrentScript()
            .ExpectMessage()
            .WithCaption("Confirm")
            .WithText("The curve will be deleted and cannot be shown again, continue?")
            .Answer(forms::mrYes);
        forms::Click(d, "Button3");
    });
    // Index 1 is curve "b". Its dialog deletes it after the confirmation, leaving "a" as the only
    // curve.
    graf->Chart1ClickSeries(1);
    ASSERT_EQ(graf->Chart1->SeriesCount(), 1);
    EXPECT_EQ(graf->Chart1->SeriesAt(0)->title, "a");

    graf->UpdateMenuStates(); // as opening the menu does
    CurrentScript().ExpectForm<TVisaGrafSelectDelete>([](TVisaGrafSelectDelete& d) {
        EXPECT_EQ(d.Caption(), "Delete curves...");
        EXPECT_EQ(d.Label1->text(), "Mark curves to delete:");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"Delete", "Cancel"}));
        d.ListBox1->item(0)->setSelected(true);
        CurrentScript()
            .ExpectMessage()
            .WithCaption("Confirm")
            .WithText("Selected curves will be deleted and cannot be shown again, continue?")
            .Answer(forms::mrNo);
        // The confirmation is answered No, so the selected curve stays and the dialog is still
        // open for the click on Cancel.
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    Item(*graf, "Deletecurves1")->trigger();
    EXPECT_EQ(graf->Chart1->SeriesCount(), 1);
    CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .WithText("All curves in plot will be deleted and cannot be shown again, continue?")
        .Answer(forms::mrYes);
    Item(*graf, "Deleteallcurves")->trigger();
    EXPECT_EQ(graf->Chart1->SeriesCount(), 0);
}

TEST_F(SolverPlotWindow, AnalysisDialogsCarryTheSolversTextsAndNoHelp) {
    // Two curves of eight points, alternating between 0 and 1, give the transform and evaluation
    // dialogs something to offer.
    for (const char* name : {"a", "b"}) {
        chart::Series* s = graf->Chart1->AddSeries(name);
        for (int i = 0; i < 8; ++i)
            s->AddXY(i, i % 2);
    }
    graf->UpdateMenuStates(); // as opening the menu does
    CurrentScript().ExpectForm<TVisaGrafSelectFFT>([](TVisaGrafSelectFFT& d) {
        EXPECT_EQ(d.Caption(), "Fourier Transform - FFT");
        EXPECT_EQ(d.Amplitude->text(), "Amplitude and Phase");
        EXPECT_EQ(d.Complex->text(), "Real and Imaginary-parts");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"OK", "Cancel"}));
        forms::Click(d, "Button2");
    });
    Item(*graf, "FouriertransformFFT1")->trigger();
    CurrentScript().ExpectForm<TVisaGrafSelectIFFT>([](TVisaGrafSelectIFFT& d) {
        EXPECT_EQ(d.Caption(), "Inverse Fourier Transform - IFFT");
        // The dialog keeps its choice for the run, so an earlier test's may show.
        forms::Click(d, "Amplitude");
        EXPECT_EQ(d.Label2->text(), "Phase data:");
        forms::Click(d, "Complex");
        EXPECT_EQ(d.Label1->text(), "Real-part data:");
        EXPECT_EQ(d.Label2->text(), "Imaginary-part data:");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"OK", "Cancel"}));
        forms::Click(d, "Button2");
    });
    Item(*graf, "InverseFouriertransformIFFT1")->trigger();
    CurrentScript().ExpectForm<TVisaGrafAnalysis>([](TVisaGrafAnalysis& d) {
        EXPECT_EQ(d.Caption(), "Evaluate expression...");
        // The range is built from the curves in the chart, here two.
        EXPECT_EQ(d.Label1->text(), "Available curves D1 - D2");
        EXPECT_TRUE(d.rescale->isHidden());
        EXPECT_EQ(d.Label4->text(), "Data curves are denoted D1...");
        EXPECT_EQ(d.Label6->text(), "Text is not case sensitive");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"Add to plot", "Close"}));
        forms::Click(d, "Button2");
    });
    Item(*graf, "Algebra1")->trigger();
    CurrentScript().ExpectForm<TVisaGrafMoveAvg>([](TVisaGrafMoveAvg& d) {
        EXPECT_EQ(d.Caption(), "Moving average...");
        EXPECT_EQ(d.Label2->text(), "Enter number of samples on each side of data points:");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"Add to plot", "Close"}));
        forms::Click(d, "Button2");
    });
    Item(*graf, "Movingaverage1")->trigger();
    CurrentScript().ExpectForm<TVisaGrafAltLegend>([](TVisaGrafAltLegend& d) {
        EXPECT_EQ(d.Panel3->text(), "Selected curves are visible");
        EXPECT_EQ(Buttons(d), (std::vector<std::string>{"Close", "Select all", "Unselect all",
                                                        "Toggle all", "Line style..."}));
        // Clears any selection first, so that the click on the line style button has no curve to
        // work on and must be refused.
        d.CheckListBox1->clearSelection();
        CurrentScript().ExpectMessage().WithCaption("Error").WithText(
            "You have to select a curve in the list in order to edit line style");
        forms::Click(d, "LineStyleBtn");
        forms::Click(d, "CloseBtn");
    });
    Item(*graf, "EditLinestyle")->trigger();
}

// A spectrum of only a constant, 1 V at 0 Hz in bins 1 Hz apart, is the
// constant Δf · 1 V = 1 V over the whole record: the bins' spacing scales the
// samples, in the solver's window as in the main program's.
TEST_F(SolverPlotWindow, InverseTransformScalesByTheBinSpacing) {
    // Amplitude 1 and phase 0 is the same number as real part 1 and imaginary part 0, so the
    // result does not depend on which form the dialog still has chosen from an earlier test.
    graf->Chart1->AddSeries("A")->SetXY({0, 1, 2}, {1, 0, 0});
    graf->Chart1->AddSeries("phi")->SetXY({0, 1, 2}, {0, 0, 0});
    graf->UpdateMenuStates(); // as opening the menu does
    CurrentScript().ExpectForm<TVisaGrafSelectIFFT>([](TVisaGrafSelectIFFT& d) {
        d.ComboBox1->setCurrentIndex(0);
        d.ComboBox2->setCurrentIndex(1);
        forms::Click(d, "Button1");
    });
    Item(*graf, "InverseFouriertransformIFFT1")->trigger();
    // The link is kept as a pointer to a base class, so it is cast back to reach the chart.
    auto* ifft = static_cast<TVisaGraf*>(graf->IFFTWindow);
    ASSERT_NE(ifft, nullptr);
    EXPECT_EQ(ifft->windowTitle(), "IFFT");
    const chart::Series& s = *ifft->Chart1->SeriesAt(0);
    // Three bins from 0 to 2 Hz give 2 · (3 − 1) = 4 samples. Bins 1 Hz apart mean a record of 1
    // s, so the samples lie 1 / 4 = 0.25 s apart: 0, 0.25, 0.5 and 0.75.
    ASSERT_EQ(s.Count(), 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(s.X(n), n * 0.25, 1e-15);
        EXPECT_NEAR(s.Y(n), 1, 1e-15);
    }
}

TEST_F(SolverPlotWindow, SavePlotRefusesATypeAndAsksBeforeOverwriting) {
    graf->Chart1->AddSeries("c")->AddXY(1, 2);
    graf->UpdateMenuStates(); // as opening the menu does
    CurrentScript().ExpectSaveFile().WithCaption("Save plot as...").Answer(dir.filePath("p.png"));
    // The type is judged by the file name's ending, and the refusal must come before anything is
    // written.
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText("Wrong type of file");
    Item(*graf, "SavePlotinFile")->trigger();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("p.png")));

    const QString old = Write("old.bmp", "keep");
    // The name is given without an ending. The second argument picks the file type, and the
    // question that follows names old.bmp, so the ending is added before the check for an existing
    // file.
    CurrentScript().ExpectSaveFile().Answer(dir.filePath("old"), 3);
    CurrentScript()
        .ExpectMessage()
        .WithCaption("Confirm")
        .WithText("The file " + old + ", already exists, overwrite?")
        .Answer(forms::mrNo);
    // Answering No brings the save dialog up again, so a second answer has to be queued;
    // cancelling it ends the command.
    CurrentScript().ExpectSaveFile().Cancel();
    Item(*graf, "SavePlotinFile")->trigger();
    // Still the 4 bytes of "keep", so the refused overwrite did not touch the file.
    EXPECT_EQ(QFileInfo(old).size(), 4);
}

} // namespace
