// The time-function editor headless: points by the handlers the chart calls,
// the fields, and what OK saves.
#include "analysis/TimeDataFile.h"
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/DefTDatFile.h"
#include "platform/base/Files.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/support/StubProgram.h"
#include "tests/support/WindowInput.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using forms::CurrentScript;

class TimeEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        d = forms::Create<TDefTDatFile>();
    }
    void TearDown() override {
        delete d;
        delete ListFiles;
        ListFiles = nullptr;
    }
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    // A file of three points in an awkward order of digits.
    std::string Loaded() {
        const std::string file = Path("pulse.dat");
        EXPECT_EQ(base::WriteFileAtomic(file, "*note\n0 0\n1.23456789e-3 0.987654321\n2e-3 0\n"),
                  "");
        d->TdatFileName = file;
        d->FileLoaded = d->LoadTimeFile(file) != 0;
        return file;
    }
    QPoint At(double t, double y) const {
        return {int(std::lround(d->Chart1->ValueToPixel(chart::AxisId::Bottom, t))),
                int(std::lround(d->Chart1->ValueToPixel(chart::AxisId::Left, y)))};
    }
    // A press on point k, then a release (optionally dragged to (t, y)).
    void ClickPoint(int k, std::optional<std::pair<double, double>> dragTo = {}) {
        const auto& p = d->Points().points[size_t(k)];
        d->Chart1MouseDown(At(p.t, p.y), Qt::LeftButton);
        d->Chart1ClickSeries(k);
        if (dragTo)
            d->Chart1MouseMove(At(dragTo->first, dragTo->second));
        d->Chart1MouseUp();
    }
    // Shows the editor, runs `work` in it and returns the modal result.
    int Show(const std::function<void(TDefTDatFile&)>& work) {
        CurrentScript().ExpectForm<TDefTDatFile>([&](TDefTDatFile& f) { work(f); });
        return d->ShowModal();
    }

    QTemporaryDir dir;
    TDefTDatFile* d = nullptr;
};

TEST_F(TimeEditorTest, EmptyEditorAndAddedPoints) {
    Show([this](TDefTDatFile& f) {
        EXPECT_EQ(f.Chart1->BottomAxis().Max(), 3e-3);
        EXPECT_EQ(f.Chart1->LeftAxis().Min(), -1);
        EXPECT_EQ(f.dxt->TypedNumber(), 5e-4);
        EXPECT_EQ(f.dyt->TypedNumber(), 0.2);
        EXPECT_FALSE(f.LabelWarning->isVisible());
        forms::Click(f, "DefinePoint");
        f.Chart1MouseDown(At(1e-3, 0.5), Qt::LeftButton);
        f.Chart1MouseDown(At(1.01e-3, 0.51), Qt::LeftButton); // within 1 % of both spans
        EXPECT_FALSE(f.AddPoint(-1e-6, 0));
        EXPECT_EQ(f.Points().points.size(), 1u);
        EXPECT_TRUE(f.Modified);
        // Not loaded, changed: OK saves; Cancel in the save dialog keeps the editor.
        CurrentScript().ExpectSaveFile().Cancel();
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        CurrentScript()
            .ExpectSaveFile()
            .WithFilter("Time domain data (*.dat)|*.dat")
            .Answer(dir.filePath("new.dat"));
        forms::Click(f, "OkBtn");
    });
    EXPECT_EQ(d->TdatFileName, Path("new.dat"));
    analysis::TimeData back;
    EXPECT_EQ(analysis::LoadTimeFile(Path("new.dat"), back), 1);
}

TEST_F(TimeEditorTest, UntouchedPointsKeepEveryBit) {
    const std::string file = Loaded();
    std::string before, error;
    ASSERT_TRUE(base::ReadFile(file, before, error));
    // Selecting a point and clicking beside it changes nothing: OK closes at once.
    EXPECT_EQ(Show([this](TDefTDatFile& f) {
                  ClickPoint(1);
                  EXPECT_EQ(f.Label23->text(), "2(3)");
                  f.Chart1MouseDown(At(0.5e-3, -0.5), Qt::LeftButton);
                  f.Chart1MouseUp();
                  EXPECT_FALSE(f.Modified);
                  EXPECT_EQ(f.Points().points[1].t, 1.23456789e-3);
                  forms::Click(f, "OkBtn");
              }),
              forms::mrOk);
    std::string after;
    ASSERT_TRUE(base::ReadFile(file, after, error));
    EXPECT_EQ(after, before);
}

TEST_F(TimeEditorTest, TypedTimeAndDragReorderAndTheSelectionFollows) {
    Loaded();
    Show([this](TDefTDatFile& f) {
        ClickPoint(2);
        f.xvalue->setText("0");
        f.xvalue->setModified(true);
        f.xvalueExit();
        // The point (2 ms, 0) now sits at time 0, after the old first point.
        EXPECT_EQ(f.Points().points[1].t, 0);
        EXPECT_EQ(f.SelectedIndex, 1);
        EXPECT_EQ(f.Label23->text(), "2(3)");
        // Dragged past its neighbour: in time order again, still selected.
        ClickPoint(1, std::pair{1.8e-3, 0.2});
        EXPECT_LE(f.Points().points[1].t, f.Points().points[2].t);
        EXPECT_NEAR(f.Points().points[f.SelectedIndex].t, 1.8e-3, 2e-5);
        EXPECT_TRUE(f.Modified);
        // Loaded and changed: OK asks; Cancel there keeps the editor, No closes unsaved.
        CurrentScript()
            .ExpectMessage()
            .WithText("Data have been modified, save changes?")
            .Answer(forms::mrCancel);
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        CurrentScript()
            .ExpectMessage()
            .WithText("Data have been modified, save changes?")
            .Answer(forms::mrNo);
        forms::Click(f, "OkBtn");
    });
}

TEST_F(TimeEditorTest, FailedSaveKeepsTheEditorAndTheFileName) {
    const std::string file = Loaded();
    Show([&](TDefTDatFile& f) {
        f.DeleteMarkedClick(); // nothing selected: nothing happens
        ClickPoint(0);
        f.DeleteMarkedClick();
        EXPECT_EQ(f.Points().points.size(), 2u);
        CurrentScript().ExpectMessage().Answer(forms::mrYes);
        CurrentScript().ExpectSaveFile().Answer(dir.filePath("missing/x.dat"));
        CurrentScript().ExpectMessage().Containing("missing/x.dat");
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.TdatFileName, file);
        // "Delete all" then OK: closes without saving.
        CurrentScript()
            .ExpectMessage()
            .WithText("All data points will be deleted, continue?")
            .Answer(forms::mrYes);
        forms::Click(f, "DeleteAllBtn");
        forms::Click(f, "OkBtn");
    });
    EXPECT_FALSE(d->FileLoaded);
}

TEST_F(TimeEditorTest, AutoScaleAndAxisFields) {
    Show([](TDefTDatFile& f) {
        f.AddPoint(1e-3, 0.5);
        f.AddPoint(2e-3, -0.5);
        // Points outside the axes: the warning, and a click on it rescales.
        f.ystop->SetText("0.1");
        f.ystop->editingFinished();
        EXPECT_TRUE(f.LabelWarning->isVisible());
        forms::Click(f, "LabelWarning");
        EXPECT_FALSE(f.LabelWarning->isVisible());
        EXPECT_DOUBLE_EQ(f.Chart1->BottomAxis().Min(), 0.9e-3);
        EXPECT_DOUBLE_EQ(f.Chart1->LeftAxis().Max(), 0.6);
        f.xstart->SetText("5");
        CurrentScript().ExpectMessage().WithText("Minimum value must be less than maximum");
        f.xstart->editingFinished();
        f.xstart->SetText("0");
        f.dxt->SetText("-1");
        CurrentScript().ExpectMessage().WithText("Step size must be larger or equal to zero");
        f.dxt->editingFinished();
        f.dxt->SetText("0");
        forms::Click(f, "CancelBtn");
    });
}

// The chart's own zoom and scroll: a band drawn down to the right zooms into
// it, a right drag scrolls, a band drawn up to the left undoes the zoom; the
// axis fields follow each, and the points stay as they were.
TEST_F(TimeEditorTest, ZoomScrollAndUndoZoomMoveTheAxisFields) {
    Show([this](TDefTDatFile& f) {
        f.AddPoint(1e-3, 0.5);
        f.AddPoint(2e-3, -0.5);
        const auto points = f.Points().points;
        const QPoint a = At(0.5e-3, 0.8), b = At(1.5e-3, -0.2);
        f.Chart1MouseDown(a, Qt::LeftButton);
        f.Chart1MouseMove(b);
        f.Chart1MouseUp();
        EXPECT_NEAR(f.Chart1->BottomAxis().Min(), 0.5e-3, 1e-5);
        EXPECT_NEAR(f.Chart1->BottomAxis().Max(), 1.5e-3, 1e-5);
        EXPECT_NEAR(f.Chart1->LeftAxis().Max(), 0.8, 1e-2);
        EXPECT_NEAR(f.xstart->TypedNumber().value_or(-1), f.Chart1->BottomAxis().Min(),
                    1e-3 * 1e-3);
        EXPECT_NEAR(f.ystop->TypedNumber().value_or(-1), f.Chart1->LeftAxis().Max(), 1e-3);
        EXPECT_TRUE(f.LabelWarning->isVisible()); // the second point is out of view
        EXPECT_TRUE(f.Chart1->Overlays().empty());

        const double span = f.Chart1->BottomAxis().Max() - f.Chart1->BottomAxis().Min();
        const double before = f.Chart1->BottomAxis().Min();
        const QPoint c = At(1e-3, 0.3);
        f.Chart1MouseDown(c, Qt::RightButton);
        f.Chart1MouseMove(c + QPoint(-40, 0));
        f.Chart1MouseUp();
        EXPECT_GT(f.Chart1->BottomAxis().Min(), before); // the view moved to later times
        EXPECT_NEAR(f.Chart1->BottomAxis().Max() - f.Chart1->BottomAxis().Min(), span, 1e-9 * span);
        EXPECT_NEAR(f.xstart->TypedNumber().value_or(-1), f.Chart1->BottomAxis().Min(),
                    1e-3 * span);

        f.Chart1MouseDown(b, Qt::LeftButton);
        f.Chart1MouseMove(a);
        f.Chart1MouseUp();
        EXPECT_FALSE(f.LabelWarning->isVisible());
        EXPECT_DOUBLE_EQ(f.Chart1->BottomAxis().Min(), 0.9e-3);
        ASSERT_EQ(f.Points().points.size(), points.size());
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(f.Points().points[k].t, points[k].t);
            EXPECT_EQ(f.Points().points[k].y, points[k].y);
        }
        forms::Click(f, "CancelBtn");
    });
}

// In delete mode a click on a point, as the window system delivers it,
// deletes that point; a click beside the curve deletes nothing, and with the
// mode released a click only selects. OK then offers to save what is left.
TEST_F(TimeEditorTest, AClickInDeleteModeDeletesThePointUnderIt) {
    const std::string file = Loaded();
    Show([&](TDefTDatFile& f) {
        testsupport::UserClick(*f.DeletePoint);
        ASSERT_TRUE(f.DeletePoint->isChecked());
        testsupport::UserClick(*f.Chart1, At(1.23456789e-3, 0.987654321));
        ASSERT_EQ(f.Points().points.size(), 2u);
        EXPECT_EQ(f.Points().points[0].t, 0);
        EXPECT_EQ(f.Points().points[1].t, 2e-3);
        EXPECT_TRUE(f.Modified);
        EXPECT_FALSE(f.PointSelected);
        EXPECT_FALSE(f.DeleteMarked->isEnabled());
        EXPECT_EQ(f.Series1->Count(), 2);
        testsupport::UserClick(*f.Chart1, At(1e-3, 0.5));
        EXPECT_EQ(f.Points().points.size(), 2u);
        testsupport::UserClick(*f.DeletePoint);
        ASSERT_FALSE(f.DeletePoint->isChecked());
        testsupport::UserClick(*f.Chart1, At(2e-3, 0));
        EXPECT_EQ(f.Points().points.size(), 2u);
        EXPECT_TRUE(f.PointSelected);
        EXPECT_EQ(f.Label23->text(), "2(2)");
        CurrentScript()
            .ExpectMessage()
            .WithText("Data have been modified, save changes?")
            .Answer(forms::mrYes);
        CurrentScript()
            .ExpectSaveFile()
            .WithFileName(dir.filePath("pulse"))
            .Answer(QString::fromStdString(file));
        testsupport::UserClick(*f.OkBtn);
    });
    analysis::TimeData back;
    ASSERT_EQ(analysis::LoadTimeFile(file, back), 1);
    EXPECT_EQ(back.Points, (std::vector<std::pair<double, double>>{{0, 0}, {2e-3, 0}}));
    EXPECT_EQ(back.Notes, std::vector<std::string>{"note"});
}

// "Read file" chooses in the data library's chooser, in the time-data folder
// from the generator's file and with no default file; the chosen file becomes
// the generator's and its points are shown scaled to them. Cancel there
// changes nothing.
TEST_F(TimeEditorTest, ReadFileChoosesInTheDataLibrary) {
    testsupport::StubProgram program;
    program.folders.PathTimeData = dir.path().toStdString() + "/";
    const std::string current = Loaded();
    const std::string other = Path("other.dat");
    ASSERT_EQ(base::WriteFileAtomic(other, "*other\n1 -1\n2 1\n"), "");
    Show([&](TDefTDatFile& f) {
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& c) {
            EXPECT_EQ(c.Extension, "*.dat");
            EXPECT_EQ(c.Folder, program.folders.PathTimeData);
            EXPECT_EQ(c.FileName, current);
            EXPECT_EQ(c.DefaultFile, "");
            for (int row = 0; row < c.fillista->rowCount(); ++row)
                if (c.RowFile(row) == other)
                    c.fillista->selectRow(row);
            forms::Click(c, "OKBtn");
        });
        testsupport::UserClick(*f.ReadFileBtn);
        EXPECT_EQ(CurrentScript().Pending(), 0);
        EXPECT_EQ(f.TdatFileName, other);
        ASSERT_EQ(f.Points().points.size(), 2u);
        EXPECT_EQ(f.Points().points[1].t, 2);
        EXPECT_EQ(f.Memo1->toPlainText(), "other");
        EXPECT_NEAR(f.Chart1->BottomAxis().Min(), 0.9, 1e-12);
        EXPECT_NEAR(f.Chart1->BottomAxis().Max(), 2.1, 1e-12);
        EXPECT_NEAR(f.Chart1->LeftAxis().Min(), -1.2, 1e-12);
        EXPECT_NEAR(f.Chart1->LeftAxis().Max(), 1.2, 1e-12);
        EXPECT_FALSE(f.Modified);
        CurrentScript().ExpectForm<TListFiles>([&](TListFiles& c) {
            EXPECT_EQ(c.FileName, other);
            forms::Click(c, "CancelBtn");
        });
        testsupport::UserClick(*f.ReadFileBtn);
        EXPECT_EQ(f.TdatFileName, other);
        EXPECT_EQ(f.Points().points.size(), 2u);
        // Read, not changed: OK saves nothing.
        testsupport::UserClick(*f.OkBtn);
    });
    EXPECT_EQ(d->TdatFileName, other);
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(other, text, error));
    EXPECT_EQ(text, "*other\n1 -1\n2 1\n");
}

} // namespace
