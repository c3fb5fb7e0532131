// "3D plot" of the far-field page filling the pattern view from a loaded
// file, the one colour-map editor both 3D views share, its list's focus
// dot, and the views' stay-on-top choices kept over a run of the program.
#include "solver/shell/PatternLaunch.h"

#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "solver/engine/ResultFiles.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/Pattern3D.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/StructureView.h"
#include "tests/solver/shell/OwnStore.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace fs = std::filesystem;

namespace {

const std::vector<int> kDefault{0, 16711680, 32768, 255, 65535};

// A far-field file of one block at 300 MHz on theta 0..180 by `dTheta`, phi
// over `phis`: a short dipole, |Etheta| = sin(theta), gain 1.5 sin^2(theta)
// in dBi (-300 dBi on the axis, where it has none).
std::string ShortDipoleFile(const fs::path& dir, int dTheta, const std::vector<int>& phis) {
    std::string text = std::string(engine::FarFieldHeader) + "\n";
    text += engine::BlockMarker(engine::ResultKind::FarField, 300e6, 15);
    for (int t = 0; t <= 180; t += dTheta)
        for (const int p : phis) {
            const double s = std::sin(t * std::numbers::pi / 180);
            const double gain = 1.5 * s * s;
            const double fields[] = {
                double(t), double(p), s, 0, 0, 0, gain > 1e-30 ? 10 * std::log10(gain) : -300, 0};
            for (std::size_t k = 0; k < 8; ++k)
                text += engine::ResultNumber(fields[k], 15) + (k < 7 ? " " : "\n");
        }
    const std::string path = (dir / "dipole.farfield.dat").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<int> Steps(int step, int last) {
    std::vector<int> v;
    for (int x = 0; x <= last; x += step)
        v.push_back(x);
    return v;
}

void Load(TMain& w, const std::string& file) {
    w.resfarfieldfile->setText(QString::fromStdString(file));
    w.findChild<QPushButton*>("loadfarfieldfile")->click();
}

// "3D plot" answered with the radio button `choice` and OK (or Cancel).
void Plot(TMain& w, const char* choice, bool ok = true) {
    forms::CurrentScript().ExpectForm("Plot3DSelection", [choice, ok](forms::Form& f) {
        forms::Find<QRadioButton>(f, choice).setChecked(true);
        if (ok)
            forms::Click(f, "OKBtn");
        else
            f.SetModalResult(forms::mrCancel);
    });
    w.findChild<QPushButton*>("PlotRad3D")->click();
}

// The colour map as a caller shows it: with or without "Background" and the
// range it shows; answered by setting "Log scale" and OK.
void ExpectColourMap(bool background, const char* low, const char* high, bool log) {
    forms::CurrentScript().ExpectForm<quill::TPatternColorMap>([=](quill::TPatternColorMap& f) {
        EXPECT_EQ(f.BackgroundBtn->isVisibleTo(&f), background);
        EXPECT_EQ(f.min->text(), low);
        EXPECT_EQ(f.max->text(), high);
        f.logscale->setChecked(log);
        f.OkBtnClick();
    });
}

} // namespace

// The short dipole's numeric gain: the largest radius 1.5 broadside, 0 on the
// axis; equator lines in the top colour, polar ones in colour 0. Seen along x
// (rotation and elevation 360) without axes, the drawn lobe spans 200 pixels
// either side of the centre and 1.5 (2/3)/sqrt(3) * 200/1.5 = 77 up and down.
TEST(SolverPatternPlot, FarFieldPageFillsThePatternView) {
    OwnStore own;
    quill::SolverSettings settings;
    TMain w(settings);
    Load(w, ShortDipoleFile(own.dir.path(), 5, Steps(10, 360)));
    ASSERT_EQ(w.ResultViewers->ListedFarField().size(), 37u * 37u);
    Plot(w, "gain");
    auto* view = w.findChild<quill::TPattern3D*>("Pattern3D");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    const quill::PatternMesh& m = view->Pattern;
    ASSERT_EQ(m.rows, 37);
    ASSERT_EQ(m.cols, 37);
    EXPECT_NEAR(m.Scale, 1.5, 1e-12);
    EXPECT_NEAR(m.MaxRadius, 1.5, 1e-12);
    EXPECT_NEAR(m.MinRadius, 0, 1e-12);
    EXPECT_NEAR(m.y(18, 9), 1.5, 1e-12); // theta 90, phi 90
    EXPECT_NEAR(view->PatternColorLow, 0, 1e-12);
    EXPECT_NEAR(view->PatternColorHigh, 1.5, 1e-12);
    EXPECT_EQ(view->PatternColors, kDefault);

    view->showaxis->setChecked(false);
    const view3d::Scene scene = view->Scene(400, 300);
    ASSERT_EQ(scene.Items.size(), 2u * 36 * 36);
    EXPECT_EQ(scene.Items[2 * (18 * 36)].Stroke.Color, kDefault[4]); // theta 90 along phi
    EXPECT_EQ(scene.Items[0].Stroke.Color, kDefault[0]);             // at the pole

    view->Draw3D1->Options = {360, 360, 0, 100, 0, 0};
    view->Draw3D1->Bevel = false;
    QImage image(800, 600, QImage::Format_RGB32);
    {
        QPainter p(&image);
        view->Draw3D1->Render(p, image.size());
    }
    const QRgb background = image.pixel(5, 5);
    int left = 800, right = -1, top = 600, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 200, 1);
    EXPECT_NEAR(right, 600, 1);
    EXPECT_NEAR(top, 300 - 77, 1);
    EXPECT_NEAR(bottom, 300 + 77, 1);
}

// A cut is refused before the question and makes no window; Cancel keeps the
// pattern; a new pattern in the open window takes its own colour range.
TEST(SolverPatternPlot, RefusedCancelledAndRepeated) {
    OwnStore own;
    quill::SolverSettings settings;
    TMain w(settings);
    Load(w, ShortDipoleFile(own.dir.path(), 30, {90}));
    forms::CurrentScript()
        .ExpectMessage()
        .WithCaption("Error")
        .Containing("Unsufficient number of data points to plot\n\nThe 3D plot needs the far "
                    "field over a range of phi")
        .Answer(forms::mrOk);
    w.findChild<QPushButton*>("PlotRad3D")->click();
    EXPECT_EQ(w.findChild<quill::TPattern3D*>("Pattern3D"), nullptr);

    Load(w, ShortDipoleFile(own.dir.path(), 30, {0, 90, 180}));
    Plot(w, "gain");
    auto* view = w.findChild<quill::TPattern3D*>("Pattern3D");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Pattern.rows, 7);
    EXPECT_NEAR(view->PatternColorHigh, 1.5, 1e-12);

    Load(w, ShortDipoleFile(own.dir.path(), 45, {0, 90, 180}));
    Plot(w, "etot", false);
    EXPECT_EQ(view->Pattern.rows, 7);
    EXPECT_TRUE(w.Plot3DSelection->findChild<QRadioButton*>("etot")->isChecked());
    Plot(w, "etot"); // |Etot| = |Etheta| = sin(theta)
    EXPECT_EQ(view->Pattern.rows, 5);
    EXPECT_NEAR(view->PatternColorHigh, 1, 1e-12);
}

// Both views open one editor: "Log scale" ticked for the pattern holds for
// the structure view's next paint, and "Auto scale" shows each caller its
// own data range; only the pattern view sees "Background".
TEST(SolverPatternPlot, BothViewsShareOneColourMapEditor) {
    OwnStore own;
    quill::SolverSettings settings;
    TMain w(settings);
    quill::TView3D* structure = quill::AttachStructureView(w);
    quill::TPattern3D* pattern = quill::AttachPatternView(w);
    ASSERT_NE(structure->ColorMapEditor, nullptr);
    EXPECT_EQ(structure->ColorMapEditor, pattern->ColorMapEditor);
    EXPECT_EQ(structure->ColorMapEditor, &quill::SharedColorMap(w));

    Load(w, ShortDipoleFile(own.dir.path(), 30, {0, 90, 180}));
    Plot(w, "etheta");
    ExpectColourMap(true, "0", "1", true);
    pattern->ColorsClick();
    EXPECT_NEAR(pattern->PatternColorLow, 0.001, 1e-15); // log: 0.001 of the top

    structure->Currents.logarithmic = false;
    structure->Scene(400, 300);
    EXPECT_TRUE(structure->Currents.logarithmic);

    structure->CurrentDataMin = 0.25;
    structure->CurrentDataMax = 0.75;
    ExpectColourMap(false, "0.25", "0.75", false);
    structure->colormapClick();
    EXPECT_EQ(structure->Currents.min, 0.25);
    EXPECT_EQ(structure->Currents.max, 0.75);
    EXPECT_FALSE(pattern->ColorMapEditor->LogScale());
}

// Row 1 of the list is current: white behind a margin of 10 pixels at the
// right, where its 8 x 8 black dot stands 4 pixels below the row's top; the
// other rows have none.
TEST(SolverPatternPlot, ColourListMarksTheCurrentRow) {
    quill::TPatternColorMap f;
    f.Map.colors = kDefault;
    f.show();
    f.DrawGrid1->setCurrentRow(1);
    const QImage image = f.DrawGrid1->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    auto at = [&](int x, int y) { return QColor(image.pixel(int(x * ratio), int(y * ratio))); };
    for (int r = 0; r < 5; ++r) {
        const QRect row = f.DrawGrid1->visualItemRect(f.DrawGrid1->item(r));
        EXPECT_EQ(row.height(), 16);
        EXPECT_EQ(row.width(), 80);
        const int c = kDefault[std::size_t(4 - r)]; // the highest at the top
        EXPECT_EQ(at(row.left() + 3, row.top() + 8), QColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16))
            << r;
        EXPECT_EQ(at(row.right() - 4, row.top() + 2), QColor(Qt::white)) << r;
        for (const auto& [dx, dy] : {std::pair{-8, 4}, {-1, 4}, {-8, 11}, {-1, 11}})
            EXPECT_EQ(at(row.right() + dx, row.top() + dy), QColor(r == 1 ? Qt::black : Qt::white))
                << r << " " << dx << " " << dy;
        EXPECT_EQ(at(row.right() - 4, row.top() + 12), QColor(Qt::white)) << r;
    }
}

// The views take the choices read at the start; a click changes the window
// only; closing the main window stores both.
TEST(SolverPatternPlot, StayOnTopStoredWhenTheMainWindowCloses) {
    OwnStore own;
    quill::SolverSettings settings;
    TMain w(settings);
    w.StayOnTopAtStart = {false, false, false, true, false};
    quill::TView3D* structure = quill::AttachStructureView(w);
    quill::TPattern3D* pattern = quill::AttachPatternView(w);
    EXPECT_FALSE(structure->StayOnTopBtn->isChecked());
    EXPECT_FALSE(structure->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pattern->StayOnTopBtn->isChecked());
    EXPECT_TRUE(pattern->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    structure->StayOnTopBtn->click();
    pattern->StayOnTopBtn->click();
    EXPECT_TRUE(structure->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(pattern->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    {
        sys::Registry store(sys::kSolverKey);
        EXPECT_FALSE(store.ValueExists("Startup", "View3DStayOnTop"));
        EXPECT_FALSE(store.ValueExists("Startup", "Pattern3DStayOnTop"));
    }
    w.show();
    w.close();
    sys::Registry store(sys::kSolverKey);
    EXPECT_TRUE(store.ReadBool("Startup", "View3DStayOnTop", false));
    EXPECT_FALSE(store.ReadBool("Startup", "Pattern3DStayOnTop", true));
}
