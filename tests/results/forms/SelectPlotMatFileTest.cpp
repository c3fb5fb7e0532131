/*
 * Checks the form that opens a result MAT-file, shows the project, time and node names stamped
 * into it, and plots its curves titled by node. Tests build a small result with Result(), stamp it
 * with StampResultFile(), and then hand it to SetFileName(), which reads the stamp back; that
 * order matters because the form shows what the file held when it was named. The plotted curves
 * end up in the windows of the shared TPlotResult, where Titles() reads them. A fixed clock and a
 * private work folder make the stamp and any leftover scratch files predictable.
 */
#include "results/forms/SelectPlotMatFile.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/matrix/MatFile.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/PlotResult.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "tests/results/common/ResultFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using matrix::MatValue;
using results::test::Column;
using results::test::EmptySystemResult;
using results::test::Flags;

// Wires the form to its plot windows, settings, folders and clock by hand. The temporary folder is
// declared first, so it is destroyed last, after the form and windows that were given paths in it.
class SelectPlotMatFile : public ::testing::Test {
protected:
    void SetUp() override {
        sys::WorkingFolders::UseRoot(dir.path().toStdString());
        QDir(dir.path()).mkdir("work");
        // Scratch() lists this same folder, so a working file left behind by stamping or reading
        // shows up there.
        d.WorkFolder = (dir.path() + "/work").toStdString();
        d.Plot = &plot;
        d.Settings = &settings;
        d.DataFiles = {Path("Vt.dat"), Path("It.dat"), Path("Vf.dat"),
                       Path("If.dat"), Path("VT.dat"), Path("IT.dat")};
        // A fixed time with 59 seconds shows that the stamp drops seconds instead of rounding:
        // 14:07:59 is displayed as 14:07.
        d.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59)); };
        settings.PlotAsLog->setChecked(false);
    }
    void TearDown() override {
        forms::CurrentScript().VerifyAllConsumed();
        // Undoes the root set in SetUp, which would otherwise still point at a folder that is
        // about to be deleted.
        sys::WorkingFolders::UseRoot({});
    }
    QString Path(const char* name) const { return dir.filePath(name); }
    // A system result of `nodes` time curves (and their spectra) over 3 samples.
    QString Result(int nodes, const char* name = "result.mat") {
        matrix::MatVariables v = EmptySystemResult();
        v.Set("typ", MatValue::Text("Resultat"));
        // One zero flag for each node, so the flag vector has as many entries as the curve
        // matrices have columns.
        std::vector<double> flags(size_t(nodes), 0);
        v.Set("nollber", Flags(flags));
        // Rows must match their axis: 3 times for the 3 rows of Vt, and 2 frequencies for the 2
        // rows of Vf.
        v.Set("t", Column({0, 1e-3, 2e-3}));
        v.Set("Vt", MatValue::Double(Eigen::MatrixXd::Constant(3, nodes, 1.0)));
        v.Set("f", Column({1, 10}));
        v.Set("Vf", MatValue::Complex(Eigen::MatrixXcd::Constant(2, nodes, {3, 4})));
        const QString file = Path(name);
        matrix::SaveMat(file.toStdString(), v, matrix::MatSaveMode::Write);
        return file;
    }
    QStringList Titles(const TVisaGraf* w) const {
        QStringList t;
        for (int i = 0; i < w->Chart1->SeriesCount(); ++i)
            t << w->Chart1->SeriesAt(i)->title;
        return t;
    }
    QStringList Scratch() const {
        // Hidden files are listed too, so a scratch file whose name starts with a dot is not
        // missed.
        return QDir(dir.path() + "/work").entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    TPlotResult plot;
    TPlotSettings settings;
    TSelectPlotMatFile d;
};

TEST_F(SelectPlotMatFile, StampShowsProjectTimeAndNodesAndLeavesNoScratchFile) {
    const QString mat = Result(2);
    QDir(dir.path()).mkdir("projects");
    const QString project = Path("projects/system.pro");
    ASSERT_EQ(base::WriteFileAtomic(project.toStdString(), "x"), "");
    // The names are stamped in node order, one for each of the two columns, and the list must show
    // them in that order.
    d.StampResultFile(mat.toStdString(), project.toStdString(), {"n1", "n2"});
    d.SetFileName(mat);
    // The form is not shown in this test, and children of an unshown window report isVisible() as
    // false, so isHidden() is asked instead.
    EXPECT_FALSE(d.FileInfo->isHidden());
    EXPECT_TRUE(d.Label2->isHidden());
    EXPECT_EQ(d.LabelOrgName->text(), "Project file: system.pro");
    EXPECT_EQ(d.LabelTimeStamp->text(), "Data created: 2024-03-05; 14:07");
    ASSERT_EQ(d.NodeNames->count(), 2);
    EXPECT_EQ(d.NodeNames->item(1)->text(), "n2");
    EXPECT_TRUE(Scratch().isEmpty()) << Scratch().join(",").toStdString();

    // A rerun under the same name shows the new stamp; no project: "Not defined",
    // also in the Swedish interface.
    base::SwedishUI = true;
    // Stamped under the Swedish interface but read under the English one: the missing project must
    // still show as "Not defined".
    d.StampResultFile(mat.toStdString(), "", {"only"});
    // The flag is global, so it is put back before the form reads the file and before other tests
    // run.
    base::SwedishUI = false;
    d.SetFileName(mat);
    EXPECT_EQ(d.LabelOrgName->text(), "Project file: Not defined");
    // The new stamp replaces the old one; one name remains, not three.
    ASSERT_EQ(d.NodeNames->count(), 1);
    EXPECT_TRUE(Scratch().isEmpty());
}

TEST_F(SelectPlotMatFile, OtherFilesHideTheInformation) {
    d.SetFileName(Path("missing.mat"));
    EXPECT_TRUE(d.FileInfo->isHidden());
    EXPECT_FALSE(d.Label2->isHidden());
    const QString text = Path("notes.mat");
    // Carries the .mat ending but plain text inside, so the content and not the name decides.
    ASSERT_EQ(base::WriteFileAtomic(text.toStdString(), "not a matrix file"), "");
    d.StampResultFile(text.toStdString(), "", {"a"}); // nothing to stamp, no box
    d.SetFileName(text);
    EXPECT_TRUE(d.FileInfo->isHidden());
    EXPECT_TRUE(Scratch().isEmpty());
}

// A result file chosen through Browse: whole it shows its information; cut
// short (a full disk, a copy stopped half-way) the form says it was cut,
// naming the file, as it says what else keeps a file from being read; a
// sound file of another kind has the short text.
TEST_F(SelectPlotMatFile, BrowsingToACutResultSaysItWasCut) {
    const QString whole = Result(2);
    d.StampResultFile(whole.toStdString(), "", {"a", "b"});
    matrix::MatVariables other;
    // A readable MAT-file whose "typ" is not that of a result, for the case where only the short
    // text is expected.
    other.Set("typ", MatValue::Text("Tid"));
    const QString time = Path("time.mat");
    matrix::SaveMat(time.toStdString(), other, matrix::MatSaveMode::Write);
    std::string bytes, error;
    ASSERT_TRUE(base::ReadFile(whole.toStdString(), bytes, error));
    const QString cut = Path("cut.mat");
    // Keeping the first half of the bytes gives a file that begins correctly and breaks off.
    ASSERT_EQ(base::WriteFileAtomic(cut.toStdString(), bytes.substr(0, bytes.size() / 2)), "");
    const QString text = Path("notes.txt");
    ASSERT_EQ(base::WriteFileAtomic(text.toStdString(), "not a matrix file"), "");
    const QString brief = "File is missing or has an incompatible format";
    struct Case {
        QString file;
        bool shown;
        QStringList says; // parts of the label's text
    } const cases[] = {
        {whole, true, {}},
        {cut, false, {brief, cut, "it ends inside"}},
        {text, false, {brief, text, "is not a valid MAT-file"}},
        {time, false, {}},
    };
    // The window must be really shown here, since isVisible() below is false for children of a
    // hidden one.
    d.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        forms::CurrentScript().ExpectOpenFile().Answer(c.file);
        forms::Click(d, "BrowseBtn");
        EXPECT_EQ(d.FileInfo->isVisible(), c.shown);
        EXPECT_EQ(d.Label2->isVisible(), !c.shown);
        // Only parts are compared because the label also carries a reason and a path; the whole
        // label is printed when a part is missing.
        for (const QString& part : c.says)
            EXPECT_TRUE(d.Label2->text().contains(part)) << d.Label2->text().toStdString();
        // An empty list for a refused file means the label must be exactly the short text, with no
        // reason added.
        if (!c.shown && c.says.isEmpty())
            EXPECT_EQ(d.Label2->text().toStdString(), brief.toStdString());
    }
    d.hide();
}

TEST_F(SelectPlotMatFile, ChoicesEnableThePlotAndTheFormat) {
    const QString mat = Result(1);
    d.StampResultFile(mat.toStdString(), "", {"a"});
    d.SetFileName(mat);
    EXPECT_FALSE(d.CheckTabell->isEnabled()); // no table data in this file
    EXPECT_FALSE(d.PlotBtn->isEnabled());
    // Choosing a domain is what enables the plot button; the format and the spectrum option belong
    // to the frequency domain alone.
    d.CheckFreqDomain->setChecked(true);
    EXPECT_TRUE(d.PlotBtn->isEnabled());
    EXPECT_TRUE(d.ComboFormat->isEnabled());
    EXPECT_TRUE(d.PhysSpectrum->isEnabled());
    // The spectrum option is available for format indices 0 and 2 but not for 1, so both changes
    // are stepped through.
    d.ComboFormat->setCurrentIndex(1);
    EXPECT_FALSE(d.PhysSpectrum->isEnabled());
    d.ComboFormat->setCurrentIndex(2);
    EXPECT_TRUE(d.PhysSpectrum->isEnabled());
    // No domain is left chosen, so the plot button goes off together with the format controls.
    d.CheckFreqDomain->setChecked(false);
    EXPECT_FALSE(d.ComboFormat->isEnabled());
    EXPECT_FALSE(d.PhysSpectrum->isEnabled());
    EXPECT_FALSE(d.PlotBtn->isEnabled());
    d.CheckTimeDomain->setChecked(true);
    EXPECT_TRUE(d.PlotBtn->isEnabled());
}

TEST_F(SelectPlotMatFile, PlotsTitleTheNewCurvesByNode) {
    const QString mat = Result(2);
    d.StampResultFile(mat.toStdString(), "", {"a", "b"});
    d.SetFileName(mat);
    d.CheckTimeDomain->setChecked(true);
    forms::Click(d, "PlotBtn");
    ASSERT_NE(plot.TransVTime, nullptr);
    EXPECT_EQ(Titles(plot.TransVTime), (QStringList{"a", "b"}));

    // Format 3 into a window that already holds 3 curves: curves 3 to 6.
    plot.ShortWireNames = {"x", "y", "z"};
    ASSERT_EQ(
        base::WriteFileAtomic(Path("pre.dat").toStdString(), "1 1 0 1 0 1 0\n2 1 0 1 0 1 0\n"), "");
    // Fills the window first: the file's rows hold a frequency and three pairs of values, which
    // give the 3 curves counted below.
    plot.ShowFrequencyPlots(Path("pre.dat"), 3, true, true, false, false, false, 1, 1);
    ASSERT_NE(plot.TransVFreq, nullptr);
    ASSERT_EQ(plot.TransVFreq->Chart1->SeriesCount(), 3);
    d.PlotFrequencyDomain(mat, 3);
    // Format 3 draws two curves a node, so two nodes add four. Skipping the first three leaves
    // just the new titles.
    EXPECT_EQ(Titles(plot.TransVFreq).mid(3),
              (QStringList{"abs(a)", "arg(a)", "abs(b)", "arg(b)"}));
}

TEST_F(SelectPlotMatFile, FewerCurvesThanNamesTitlesOnlyTheCurvesThere) {
    const QString mat = Result(1);
    d.StampResultFile(mat.toStdString(), "", {"a", "b", "c"});
    d.SetFileName(mat);
    d.PlotTimeDomain(mat);
    // Asserted because the pointer is dereferenced next.
    ASSERT_NE(plot.TransVTime, nullptr);
    // Names line up with the end of the curve list. Above, four titles filled curves 3 to 6; here
    // three names meet one curve, so "c" falls on curve 0 and "a" and "b", which would fall before
    // it, are dropped.
    EXPECT_EQ(Titles(plot.TransVTime), (QStringList{"c"}));
}

} // namespace
