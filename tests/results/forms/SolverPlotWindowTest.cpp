#include "results/forms/VisaGraf.h"
#include "results/forms/VisaGrafSelectCol.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using forms::CurrentScript;

class SolverPlotWindow : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path().toStdString());
        TVisaGraf::SetVariant(curvetools::PlotVariant::Solver);
        graf = std::make_unique<TVisaGraf>(nullptr);
    }
    void TearDown() override {
        CurrentScript().VerifyAllConsumed();
        graf.reset();
        TVisaGraf::SetVariant(curvetools::PlotVariant::Main);
        sys::WorkingFolders::UseRoot({});
    }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    QAction* Item(TVisaGraf& g, const char* name) { return g.findChild<QAction*>(name); }
    // The import command with `file` chosen; `dialog` answers the column dialog.
    void Import(const QString& file,
                std::function<void(TVisaGrafSelectCol&)> dialog = nullptr) {
        CurrentScript().ExpectOpenFile().Answer(file);
        if (dialog)
            CurrentScript().ExpectForm<TVisaGrafSelectCol>(dialog);
        Item(*graf, "Importcurvedatafromfile1")->trigger();
    }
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
    for (int i = 0; i < 4; ++i)
        colours.push_back(graf->Chart1->AddSeries("c")->color);
    EXPECT_EQ(colours[0], QColor(255, 0, 0));
    EXPECT_EQ(colours[3], QColor(0, 0, 255));
    graf->Chart1->SeriesAt(1)->vertAxis = chart::AxisId::Right;
    graf->UpdateMenuStates();
    for (const char* name : {"MenuEditDataPoint", "EditRightYaxis", "Hjlp1"})
        EXPECT_FALSE(Item(*graf, name)->isVisible()) << name;
    EXPECT_TRUE(Item(*graf, "EditXaxis")->shortcut().isEmpty());
}

TEST_F(SolverPlotWindow, StayOnTopBelongsToEachWindow) {
    TVisaGraf fft(nullptr); // a transform window is a plot window of its own
    Item(fft, "Stayontop1")->trigger();
    EXPECT_FALSE(fft.StayOnTop());
    EXPECT_FALSE(fft.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(graf->StayOnTop());
    EXPECT_TRUE(graf->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SolverPlotWindow, StartAndCloseKeepTheStayOnTopSetting) {
    SolverPlotWindowStart(*graf); // nothing stored yet: not on top
    EXPECT_FALSE(graf->StayOnTop());
    Item(*graf, "Stayontop1")->trigger();
    SolverPlotWindowClose(*graf);
    TVisaGraf next(nullptr);
    next.SetStayOnTop(false);
    SolverPlotWindowStart(next);
    EXPECT_TRUE(next.StayOnTop());
    // The solver's own settings hold it, not the main program's.
    EXPECT_TRUE(sys::Registry(sys::kSolverKey).OpenKey("Startup").ReadBool("VisaGrafStayOnTop", false));
    EXPECT_FALSE(sys::Registry().OpenKey("Startup").ReadBool("VisaGrafStayOnTop", false));
}

TEST_F(SolverPlotWindow, CloseKeepsTheTransformWindows) {
    graf->Chart1->AddSeries("c")->AddXY(1, 2);
    QPointer<QWidget> fft = new QWidget;
    graf->FFTWindow = fft;
    graf->show();
    graf->close();
    EXPECT_EQ(graf->Chart1->SeriesCount(), 0);
    EXPECT_EQ(graf->FFTWindow, fft.data());
    EXPECT_TRUE(fft);
}

TEST_F(SolverPlotWindow, CommaSeparatedFileWithAHeaderLine) {
    const QString csv = Write("scope.CSV", "time,ch1,ch2\n0,1,2\n1,3,4\n2,5,6\n");
    for (int y : {3, 2}) {
        Import(csv, [y](TVisaGrafSelectCol& d) {
            EXPECT_EQ(d.SkipLinest->text(), "1");
            EXPECT_FALSE(d.Edit2->isEnabled());
            EXPECT_FALSE(d.UpDown2->isEnabled());
            EXPECT_EQ(d.Label1->text(), "File contains 3 columns of data, select how to plot.");
            d.UpDown1->setValue(y);
            forms::Click(d, "Button1");
            forms::Click(d, "Button2");
        });
        EXPECT_EQ(Last().XValues(), (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(Last().YValues(), y == 3 ? (std::vector<double>{2, 4, 6})
                                           : (std::vector<double>{1, 3, 5}));
    }
}

TEST_F(SolverPlotWindow, HeaderCountsMustBePlainIntegers) {
    const QString dat = Write("two.dat", "t v\n1 2\n3 4\n");
    Import(dat, [](TVisaGrafSelectCol& d) {
        EXPECT_EQ(d.SkipLinest->text(), "1");
        EXPECT_TRUE(d.Edit2->isEnabled());
        for (const char* text : {"1.5", "1k", "x"}) {
            d.SkipLinest->setText(text);
            CurrentScript()
                .ExpectMessage()
                .WithCaption("Error !")
                .WithText("Number of header lines must be an integer");
            forms::Click(d, "Button1");
        }
        // A negative count skips no line: the header adds nothing anyway.
        d.SkipLinest->setText("-2");
        forms::Click(d, "Button1");
        forms::Click(d, "Button2");
    });
    ASSERT_EQ(graf->Chart1->SeriesCount(), 1);
    EXPECT_EQ(Last().XValues(), (std::vector<double>{1, 3}));
    // Without a header line the two columns are added at once.
    Import(Write("plain.dat", "1 2\n3 4\n"));
    EXPECT_EQ(graf->Chart1->SeriesCount(), 2);
    CurrentScript().ExpectOpenFile().Answer(Write("words.dat", "a b\n"));
    CurrentScript().ExpectMessage().WithText("File doesn't seem to contain columns of data");
    Item(*graf, "Importcurvedatafromfile1")->trigger();
}

} // namespace
