/*
 * Runs a presenter of calculation results on small files and checks the curves, tables, axes and
 * messages it makes. Column files, with time or frequency in the first column, go straight to the
 * Show calls; .mat files go through the conversions or through PresentResult, which writes the
 * column files and opens the windows. A time file has one column for each curve, a frequency file
 * a real and an imaginary one. Windows stay with the presenter, so a second Show call adds curves
 * to those already there. An expected message must be queued in the script before the call that
 * raises it.
 */
#include "results/forms/PlotResult.h"

#include <QAbstractButton>

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Script.h"
#include "platform/matrix/MatFile.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/FrekvensTabell.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"

#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QComboBox>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Each test gets its own folder and presenter. An expected message that never came fails the test
// in TearDown, so a test that queues one needs no check of its own.
class PlotResult : public ::testing::Test {
protected:
    void SetUp() override { sys::WorkingFolders::UseRoot(dir.path().toStdString()); }
    void TearDown() override {
        forms::CurrentScript().VerifyAllConsumed();
        // The folder still exists at this point; it is removed when the fixture is destroyed,
        // after TearDown.
        sys::WorkingFolders::UseRoot({});
    }
    QString Write(const char* name, const std::string& text) {
        const QString file = dir.filePath(name);
        // An empty answer means that the file was written.
        EXPECT_EQ(base::WriteFileAtomic(file.toStdString(), text), "");
        return file;
    }
    // The result file of a time run: the node voltages `vt` of the nodes
    // `nollber` does not mark, the currents `it` of those `logIber` marks.
    QString TimeRunResult(const Eigen::VectorXd& t, const Eigen::MatrixXd& vt,
                          const Eigen::MatrixXd& it, const Eigen::VectorXd& nollber,
                          const Eigen::VectorXd& logIber) {
        matrix::MatVariables vars;
        // The frequency, sinusoid and DC parts are stored under their names but empty, so that the
        // result holds time data alone.
        for (const char* name :
             {"f", "Vf", "Ifr", "fsinus", "Vsinus", "Isinus", "V_DC", "I_DC", "fper"})
            vars.Set(name, matrix::MatValue());
        vars.Set("typ", matrix::MatValue::Text("Resultat"));
        vars.Set("Svep", matrix::MatValue::Scalar(0));
        vars.Set("Vper", matrix::MatValue::Cell(0, 0, {}));
        vars.Set("Iper", matrix::MatValue::Cell(0, 0, {}));
        vars.Set("t", matrix::MatValue::Double(t));
        vars.Set("Vt", matrix::MatValue::Double(vt));
        vars.Set("It", matrix::MatValue::Double(it));
        // A 1 marks a node that has no column in vt. With nollber (0, 1, 0) and two columns in vt,
        // the columns belong to the first and third node, and three curves are still drawn.
        vars.Set("nollber", matrix::MatValue::Logical(nollber));
        // Without currents the marks are stored as an empty value, not as a logical array of
        // length zero.
        vars.Set("logIber", logIber.size() > 0 ? matrix::MatValue::Logical(logIber)
                                               : matrix::MatValue());
        const QString mat = dir.filePath("result.mat");
        matrix::SaveMat(mat.toStdString(), vars, matrix::MatSaveMode::Write);
        return mat;
    }
    QTemporaryDir dir;
    TPlotResult presenter;
};

// Trailing zeros are dropped, and the exponent has neither a plus sign nor a leading zero. The
// rounded value decides the form: 9999.6 becomes 10000 at four digits and so is written 1E4, while
// 1234.4 stays 1234. At the small end 0.0001234 is still written out and 0.00001234 is not.
TEST(TableValues, FourSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.0001234, "0.0001234"},
                          {0.00001234, "1.234E-5"},
                          {1234.4, "1234"},
                          {123456, "1.235E5"},
                          {0, "0"},
                          {std::sqrt(2.0), "1.414"},
                          {45.0, "45"},
                          {-2.5e-7, "-2.5E-7"},
                          {9999.6, "1E4"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatTableValue(c.value).toStdString(), c.text) << c.value;
}

TEST_F(PlotResult, TimePlotsFromAColumnFile) {
    // The spaces round the first name must be gone in the curve's title.
    presenter.WireNames = {" a ", "b"};
    // Two rows of a time and two node values. Fields are parted by one or more spaces, and a
    // decimal comma counts as a point: 1,0e-3 is read as 0.001.
    const QString file = Write("V.dat", "   0.000000e+00   1.234000E-05  0\n   1,0e-3   2.0  0");
    presenter.ShowTimePlots(file, 2, false, true, false);
    ASSERT_NE(presenter.TransVTime, nullptr);
    chart::Chart& c = *presenter.TransVTime->Chart1;
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(0)->title.toStdString(), "a");
    EXPECT_EQ(c.SeriesAt(0)->YValues(), (std::vector<double>{1.234e-5, 2.0}));
    EXPECT_EQ(c.SeriesAt(1)->YValues(), (std::vector<double>{0, 0}));
    EXPECT_EQ(c.SeriesAt(0)->X(1), 1e-3);
    EXPECT_EQ(presenter.TransVTime->pos(), QPoint(50, 100));

    // A second fill adds after the first; "Inf" stops with string 472.
    forms::CurrentScript().ExpectMessage().WithText(base::LoadStr(472));
    // The first row is good and the second fails at its second field, so the first new curve keeps
    // one point. A time file that fails midway thus leaves its two curves in the window, unlike a
    // frequency file.
    presenter.ShowTimePlots(Write("bad.dat", "0 1 2\n1 Inf 3"), 2, false, true, false);
    ASSERT_EQ(c.SeriesCount(), 4);
    EXPECT_EQ(c.SeriesAt(2)->Count(), 2 - 1 + 0); // the points before the failing field
}

TEST_F(PlotResult, FrequencyFormatsAndPhases) {
    presenter.ShortWireNames = {"a", "b"};
    // The columns are the frequency, then the real and imaginary parts of a and of b: a is 1 at 0
    // Hz and 0 at 10 Hz, b is -1 at 0 Hz and 2i at 10 Hz.
    const QString file = Write("F.dat", "0 1 0 -1 0\n10 0 0 0 2");
    for (int k = 0; k < 3; ++k)
        presenter.ShowTimePlots(Write("t.dat", "0 1"), 1, true, true, false); // unrelated window
    // Format 1 draws one curve for each node. With the scale 20 the amplitudes 1 and 0 of a become
    // 20 and 0.
    presenter.ShowFrequencyPlots(file, 2, true, true, false, false, true, 20, 1);
    chart::Chart& c = *presenter.TransVFreq->Chart1;
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(0)->YValues(), (std::vector<double>{20, 0}));
    // Format 3 draws two curves for each node, abs and arg, after the two already there: 2 and 3
    // belong to a, 4 and 5 to b.
    presenter.ShowFrequencyPlots(file, 2, true, true, false, false, true, 20, 3);
    ASSERT_EQ(c.SeriesCount(), 6);
    EXPECT_EQ(c.SeriesAt(4)->title.toStdString(), "abs(b)");
    EXPECT_EQ(c.SeriesAt(5)->title.toStdString(), "arg(b)");
    EXPECT_EQ(c.SeriesAt(5)->vertAxis, chart::AxisId::Right);
    // The phase axis stands at the right of the plot, not over the left axis.
    EXPECT_FALSE(c.RightAxis().otherSide);
    // The phase is in radians: b is -1 at 0 Hz, hence pi. At 10 Hz a is zero, which has no angle
    // and is given 0, and b is 2i, whose amplitude is 2 * 20 = 40.
    EXPECT_DOUBLE_EQ(c.SeriesAt(5)->Y(0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(c.SeriesAt(3)->Y(1), 0);
    EXPECT_DOUBLE_EQ(c.SeriesAt(4)->Y(1), 40);

    // Logarithmic amplitude into an empty window leaves out 0 Hz and zeros.
    presenter.ShowFrequencyPlots(file, 2, true, false, true, true, false, 1, 1);
    chart::Chart& ci = *presenter.TransIFreq->Chart1;
    EXPECT_TRUE(ci.BottomAxis().logarithmic);
    // Eight minor ticks divide a decade, at 2, 3 and so on up to 9 times its start.
    EXPECT_EQ(ci.BottomAxis().minorTickCount, 8);
    // Curve a loses its first row to 0 Hz and its second to the zero amplitude; b keeps its row at
    // 10 Hz.
    EXPECT_EQ(ci.SeriesAt(0)->Count(), 0);
    EXPECT_EQ(ci.SeriesAt(1)->Count(), 1);
}

// The table has a row for each node at each frequency, with the nodes running fastest: 3
// frequencies and 2 nodes make 6 rows, and row 3 is n2 at 50 Hz. The columns are name, frequency,
// amplitude and phase.
TEST_F(PlotResult, TableOfThreeFrequenciesAndTwoCurves) {
    presenter.WireNames = {"n1", "n2"};
    const QString file = Write("T.dat", "0 1 1 2 0\n50 0 1 -1 0\n100 3 4 0 0");
    presenter.ShowFrequencyTables(file, 2, false, true, false);
    QTableWidget* t = presenter.FrekvensVTabell->Tabell;
    ASSERT_EQ(t->rowCount(), 6); // the header row is the grid's own
    EXPECT_EQ(t->item(0, 0)->text().toStdString(), "n1");
    // n1 is 1 + 1i at 0 Hz, so its amplitude is 1.414 and its phase 45: the table gives degrees
    // where the plot gives radians.
    EXPECT_EQ(t->item(0, 2)->text().toStdString(), "1.414");
    EXPECT_EQ(t->item(0, 3)->text().toStdString(), "45");
    EXPECT_EQ(t->item(3, 1)->text().toStdString(), "50");
    // n2 is -1 at 50 Hz, hence 180 degrees. At 100 Hz n1 is 3 + 4i, hence 5, and n2 is zero and
    // gets the phase 0.
    EXPECT_EQ(t->item(3, 3)->text().toStdString(), "180");
    EXPECT_EQ(t->item(4, 2)->text().toStdString(), "5");
    EXPECT_EQ(t->item(5, 3)->text().toStdString(), "0");
    EXPECT_TRUE(presenter.FrekvensVTabell->CreateMinimised);
}

// The result holds one node with a sinusoid of 3 + 4i at 50 Hz and a DC value of 2, but no time
// vector, so the table conversion finds something to write and the time conversion finds nothing.
TEST_F(PlotResult, ConversionsOfAResultFile) {
    const QString mat = dir.filePath("result.mat");
    matrix::MatVariables vars;
    for (const char* name : {"t", "Vt", "It", "f", "Vf", "Ifr", "Vsinus", "Isinus", "I_DC", "fper"})
        vars.Set(name, matrix::MatValue());
    vars.Set("typ", matrix::MatValue::Text("Resultat"));
    vars.Set("Svep", matrix::MatValue::Scalar(0));
    vars.Set("Vper", matrix::MatValue::Cell(0, 0, {}));
    vars.Set("Iper", matrix::MatValue::Cell(0, 0, {}));
    vars.Set("nollber", matrix::MatValue::Logical(Eigen::VectorXd::Zero(1)));
    vars.Set("logIber", matrix::MatValue());
    vars.Set("fsinus", matrix::MatValue::Scalar(50));
    vars.Set("Vsinus", matrix::MatValue::Complex(Eigen::MatrixXcd::Constant(1, 1, {3, 4})));
    vars.Set("V_DC", matrix::MatValue::Scalar(2));
    matrix::SaveMat(mat.toStdString(), vars, matrix::MatSaveMode::Write);
    // Started at -1, which is no possible count, so the 1 and the 0 checked below are seen to be
    // written by the conversions.
    int nV = -1, nI = -1;
    EXPECT_EQ(presenter.MatToTableFile(mat, dir.filePath("VT.dat"), dir.filePath("IT.dat"), nV, nI),
              1);
    EXPECT_EQ(nV, 1);
    EXPECT_EQ(presenter.GetPhysicalScale(mat), 1);
    EXPECT_EQ(presenter.CircuitMatToTimeFile(mat, "", "", nV, nI), 0);
    EXPECT_EQ(nV, 0);
    // A system conversion leaves the counts of a file of another kind alone.
    nV = nI = 7;
    // This file does not exist. The answer is 0, as for a file without time data, but the counts
    // keep their old values, so a caller has to go by the answer and not by the counts.
    EXPECT_EQ(presenter.MatToTimeFile(dir.filePath("none.mat"), "", "", nV, nI), 0);
    EXPECT_EQ(nV, 7);
    EXPECT_EQ(nI, 7);

    TPlotSettings settings;
    // Time windows open normal, so no question about minimised windows.
    presenter.PresentResult(mat,
                            {dir.filePath("Vt.dat"), dir.filePath("It.dat"), dir.filePath("Vf.dat"),
                             dir.filePath("If.dat"), dir.filePath("VT.dat"),
                             dir.filePath("IT.dat")},
                            settings);
    ASSERT_NE(presenter.TransVTime, nullptr);
    EXPECT_EQ(presenter.TransVTime->Chart1->SeriesCount(), 1);
    EXPECT_NE(presenter.FrekvensVTabell, nullptr);
}

// A time run presented makes its curves from the conversions' tables in
// memory and writes the column files beside them: the curves are those the
// written files give, number for number, in every frequency format.
TEST_F(PlotResult, PresentedCurvesAreThoseOfTheWrittenFiles) {
    const Eigen::Index points = 64;
    Eigen::VectorXd t(points);
    Eigen::MatrixXd vt(points, 2), it(points, 2);
    // The seed is fixed, so a failing run can be repeated with the same numbers.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    // With the mantissa this gives both signs and sizes up to 1e4 and down past 1e-20. Such
    // numbers lose figures when written as text, so curves drawn from the unrounded values would
    // differ from the files.
    std::uniform_int_distribution<int> power(-20, 3);
    for (Eigen::Index i = 0; i < points; ++i) {
        t(i) = double(i) * 1.25e-9;
        for (Eigen::MatrixXd* m : {&vt, &it})
            for (Eigen::Index k = 0; k < 2; ++k)
                (*m)(i, k) = mantissa(random) * std::pow(10.0, power(random));
    }
    // The value is 1.2345675, midway between 1.234567 and 1.234568 when cut to seven figures.
    vt(3, 0) = 1234567.5e-6; // a half in the seventh figure
    // The second node is not computed: a column of zeros.
    const QString mat = TimeRunResult(t, vt, it, Eigen::Vector3d(0, 1, 0), Eigen::Vector2d(1, 1));
    const TPlotResult::Files files{dir.filePath("Vt.dat"), dir.filePath("It.dat"),
                                   dir.filePath("Vf.dat"), dir.filePath("If.dat"),
                                   dir.filePath("VT.dat"), dir.filePath("IT.dat")};
    // Formats count from 1 and the list's index from 0. The same result is presented anew for each
    // format and its column files are written over.
    for (int format : {1, 2, 3}) {
        TPlotSettings settings;
        for (QCheckBox* box : {settings.TVolt, settings.TCurr, settings.FVolt, settings.FCurr})
            box->setChecked(true);
        settings.ComboFormat->setCurrentIndex(format - 1);
        settings.ShortNames->setChecked(false);
        // One presenter shows the result itself, the other what the files hold. The order matters:
        // read can start once PresentResult has written the files.
        TPlotResult presented, read;
        presented.WireNames = read.WireNames = {"n1", "n2", "n3"};
        presented.PresentResult(mat, files, settings);
        // The flags come from the same settings and the scale from the same result, so the two
        // presenters differ in the source of their numbers alone.
        const bool log = settings.PlotAsLog->isChecked(), physical = settings.PhysSpectrum->isChecked();
        const double scale = read.GetPhysicalScale(mat);
        read.ShowTimePlots(files.vTime, 3, false, true, false);
        read.ShowTimePlots(files.iTime, 2, false, false, false);
        read.ShowFrequencyPlots(files.vFreq, 3, false, true, log, false, physical, scale, format);
        read.ShowFrequencyPlots(files.iFreq, 2, false, false, log, false, physical, scale, format);
        const auto windows = [](const TPlotResult& p) {
            return std::vector<TVisaGraf*>{p.TransVTime, p.TransITime, p.TransVFreq, p.TransIFreq};
        };
        for (size_t w = 0; w < 4; ++w) {
            TVisaGraf* a = windows(presented)[w];
            TVisaGraf* b = windows(read)[w];
            ASSERT_TRUE(a && b) << format << " " << w;
            const chart::Chart &ca = *a->Chart1, &cb = *b->Chart1;
            ASSERT_EQ(ca.SeriesCount(), cb.SeriesCount()) << format << " " << w;
            // Even places are voltages, with three nodes, and odd ones are currents, with two. It
            // is a lower bound because format 3 draws two curves for each, and it keeps the
            // comparison from passing on empty windows.
            EXPECT_GE(ca.SeriesCount(), w % 2 == 0 ? 3 : 2);
            for (int k = 0; k < ca.SeriesCount(); ++k) {
                EXPECT_EQ(ca.SeriesAt(k)->title, cb.SeriesAt(k)->title);
                EXPECT_EQ(ca.SeriesAt(k)->XValues(), cb.SeriesAt(k)->XValues())
                    << format << " " << w << " " << k;
                EXPECT_EQ(ca.SeriesAt(k)->YValues(), cb.SeriesAt(k)->YValues())
                    << format << " " << w << " " << k;
            }
        }
        // The half is read back as its file writes it, rounded to even.
        EXPECT_EQ(presented.TransVTime->Chart1->SeriesAt(0)->Y(3), 1.234568);
    }
}

// A column file that cannot be written is said, naming it, once the curves
// made beside it are shown; the other files are written all the same.
TEST_F(PlotResult, AnUnwritableColumnFileIsSaid) {
    // One node at three instants and no currents: a matrix with three rows and no columns, and an
    // empty logIber.
    const QString mat = TimeRunResult(Eigen::Vector3d(0, 1e-9, 2e-9), Eigen::Vector3d(1, 2, 3),
                                      Eigen::MatrixXd(3, 0), Eigen::VectorXd::Zero(1),
                                      Eigen::VectorXd());
    // The folder does not exist, so the write fails, while the curves are made in memory and do
    // not depend on it.
    const QString unwritable = dir.filePath("no/such/folder/Vt.dat");
    forms::CurrentScript().ExpectMessage().Containing(unwritable.toStdString());
    TPlotSettings settings;
    settings.TVolt->setChecked(true);
    presenter.PresentResult(mat,
                            {unwritable, dir.filePath("It.dat"), dir.filePath("Vf.dat"),
                             dir.filePath("If.dat"), dir.filePath("VT.dat"),
                             dir.filePath("IT.dat")},
                            settings);
    ASSERT_NE(presenter.TransVTime, nullptr);
    EXPECT_EQ(presenter.TransVTime->Chart1->SeriesAt(0)->YValues(), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Vf.dat")));
}

// The bad file begins with a good row, yet no curve or point of it may reach the window. The
// earlier curve stays as it was: 1 and 1i both have the amplitude 1.
TEST_F(PlotResult, InfInAFrequencyFileLeavesTheWindowsUntouched) {
    presenter.ShortWireNames = {"a"};
    presenter.ShowFrequencyPlots(Write("F.dat", "0 1 0\n10 0 1"), 1, true, true, false, false,
                                 false, 1, 1);
    ASSERT_NE(presenter.TransVFreq, nullptr);
    chart::Chart& c = *presenter.TransVFreq->Chart1;
    ASSERT_EQ(c.SeriesCount(), 1);
    forms::CurrentScript().ExpectMessage().WithText(base::LoadStr(472));
    presenter.ShowFrequencyPlots(Write("bad.dat", "0 1 0\n10 Inf 1"), 1, true, true, false, false,
                                 false, 1, 1);
    EXPECT_EQ(c.SeriesCount(), 1);
    EXPECT_EQ(c.SeriesAt(0)->YValues(), (std::vector<double>{1, 1}));
}

} // namespace
