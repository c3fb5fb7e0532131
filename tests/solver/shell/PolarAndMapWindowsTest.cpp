// The polar window and the near-field 2D map through the result pages'
// buttons, on hand-written result files whose values follow closed forms.
#include "solver/shell/MainWindow.h"

#include "platform/base/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "results/forms/VisaGraf.h"
#include "solver/shell/Plot2D.h"
#include "solver/shell/ResultViewers.h"
#include "solver/shell/VisaPolar.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string WriteResult(const TempDir& dir, const char* name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string FileNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The half-wave dipole's pattern cos((π/2)cosθ)/sinθ in |Eθ| at 100 and
// 300 MHz, θ 0..180 by 15 and φ 0 and 90; |Eφ| is 0.
std::string DipoleFarField() {
    std::string text = "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB\n";
    for (const char* f : {"100000000", "300000000"}) {
        text += std::string("-1 -1 ") + f + " 1 0 0 0 0\n";
        for (int t = 0; t <= 180; t += 15)
            for (int p : {0, 90}) {
                const double th = t * M_PI / 180;
                const double e =
                    t == 0 || t == 180 ? 0 : std::cos(M_PI / 2 * std::cos(th)) / std::sin(th);
                text += std::to_string(t) + " " + std::to_string(p) + " " + FileNumber(e) +
                        " 0 0 0 0 0\n";
            }
    }
    return text;
}

// The colour is painted within a pixel of `at`.
bool PaintedNear(const QImage& image, QPointF at, const QColor& colour) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy) ==
                colour)
                return true;
    return false;
}

class PolarAndMap : public ::testing::Test {
protected:
    void SetUp() override { sys::WorkingFolders::UseRoot(dir.path()); }
    void TearDown() override {
        forms::CurrentScript().VerifyAllConsumed();
        sys::WorkingFolders::UseRoot({});
    }
    void Click(TMain& w, const char* name) { w.findChild<QPushButton*>(name)->click(); }
    // "Plot E(alfa)" against theta at phi = 0 with the quantity `y`, polar or not.
    void PlotCut(TMain& w, const char* y, bool polar) {
        forms::CurrentScript().ExpectForm("PlotRadSelection", [y, polar](forms::Form& f) {
            forms::Find<QRadioButton>(f, "theta").setChecked(true);
            forms::Find<QRadioButton>(f, y).setChecked(true);
            forms::Find<QCheckBox>(f, "plotpolar").setChecked(polar);
            forms::Click(f, "OKBtn");
        });
        Click(w, "plotfarfield");
    }
    TempDir dir;
    quill::SolverSettings settings;
};

// The φ = 0 cut of |Etot| reaches the polar window as 13 points equal to the
// file's, painted through (90°, rmax); curves add while the window is open
// and start anew after it was closed; a phase is drawn cartesian.
TEST_F(PolarAndMap, FarFieldCutsGoToThePolarWindow) {
    TMain w(settings);
    w.findChild<QLineEdit*>("resfarfieldfile")
        ->setText(QString::fromStdString(WriteResult(dir, "d.farfield.dat", DipoleFarField())));
    Click(w, "loadfarfieldfile");
    w.findChild<QComboBox*>("combofarfieldfreq")->setCurrentIndex(1);
    PlotCut(w, "etotabs", true);
    ASSERT_NE(w.VisaPolar, nullptr);
    TVisaPolar& polar = *w.VisaPolar;
    EXPECT_TRUE(polar.isVisible());
    EXPECT_EQ(w.VisaGraf, nullptr);
    ASSERT_EQ(polar.Chart1->SeriesCount(), 1);
    const chart::Series* s = polar.Chart1->SeriesAt(0);
    ASSERT_NE(dynamic_cast<const chart::PolarSeries*>(s), nullptr);
    EXPECT_EQ(s->title, "abs(Etot), phi=0, 300 MHz");
    EXPECT_EQ(polar.Chart1->titleLines.value(0), "Normalised far-field");
    ASSERT_EQ(s->Count(), 13);
    for (int k = 1; k < 12; ++k) {
        const double th = 15 * k * M_PI / 180;
        EXPECT_EQ(s->X(k), 15 * k);
        EXPECT_NEAR(s->Y(k), std::cos(M_PI / 2 * std::cos(th)) / std::sin(th), 1e-14);
    }
    polar.Chart1->resize(639, 465);
    const QImage image = polar.Chart1->ToImage(polar.Chart1->size());
    const QPointF top = polar.Chart1->PolarToPixel(90, 1);
    EXPECT_NEAR(top.y(), polar.Chart1->Polar().centre.y() - polar.Chart1->Polar().ry, 1e-9);
    EXPECT_TRUE(PaintedNear(image, top, s->color));
    EXPECT_FALSE(PaintedNear(image, polar.Chart1->PolarToPixel(270, 0.5), s->color));

    PlotCut(w, "ethetaabs", true);
    EXPECT_EQ(polar.Chart1->SeriesCount(), 2);
    polar.close();
    EXPECT_EQ(polar.Chart1->SeriesCount(), 0);
    EXPECT_TRUE(polar.Chart1->IsPolar()); // an empty window still shows its circles
    PlotCut(w, "gaindb", true);
    EXPECT_EQ(polar.Chart1->SeriesCount(), 1);
    // A phase greys the box out: ticked, it still gives a cartesian curve.
    PlotCut(w, "ephiarg", true);
    EXPECT_EQ(polar.Chart1->SeriesCount(), 1);
    ASSERT_NE(w.VisaGraf, nullptr);
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesCount(), 1);
    w.VisaGraf->close();
    polar.close();
}

// With the first of two curves hidden, the legend's only entry and a double
// click edit the second; a double click without a legend press edits nothing.
TEST_F(PolarAndMap, LegendEntryEditsItsCurve) {
    TVisaPolar polar;
    polar.resize(639, 465);
    polar.AddCurve("first")->AddXY(0, 1);
    polar.AddCurve("second")->AddXY(90, 1);
    polar.Chart1->SeriesAt(0)->active = false;
    chart::Chart& c = *polar.Chart1;
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, QPointF(at), c.mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &e);
    };
    send(QEvent::MouseButtonDblClick, c.rect().center()); // no form expected
    const QPoint entry(c.width() - 60, 12);
    ASSERT_EQ(c.HitTest(entry).kind, chart::HitKind::Legend);
    send(QEvent::MouseButtonPress, entry);
    EXPECT_TRUE(polar.LegendClicked);
    EXPECT_EQ(polar.ClickedSeries, 1);
    forms::CurrentScript().ExpectForm("VisaGrafLineStyle", [](forms::Form& f) {
        forms::Find<QLineEdit>(f, "namn").setText("edited");
        forms::Click(f, "Button1");
    });
    send(QEvent::MouseButtonDblClick, c.rect().center());
    EXPECT_EQ(c.SeriesAt(1)->title, "edited");
    EXPECT_EQ(c.SeriesAt(0)->title, "first");
    EXPECT_FALSE(polar.LegendClicked);
}

// "Apply" sets the font of the axes (the angle labels round the frame are
// the bottom axis's), the title and the legend at once, with the box still
// open; Cancel then keeps what was applied.
TEST_F(PolarAndMap, FontBoxAppliesToEveryTextOfTheChart) {
    TVisaPolar polar;
    polar.AddCurve("c")->AddXY(0, 1);
    const QFont applied("Serif", 15);
    forms::CurrentScript().ExpectFont().Apply(applied).Cancel();
    polar.Font1Click();
    chart::Chart& c = *polar.Chart1;
    for (const chart::Axis* axis : {&c.BottomAxis(), &c.LeftAxis()}) {
        EXPECT_EQ(axis->labelFont, applied);
        EXPECT_EQ(axis->titleFont, applied);
    }
    EXPECT_EQ(c.titleFont, applied);
    EXPECT_EQ(c.legendFont, applied);
    const QFont chosen("Sans", 8);
    forms::CurrentScript().ExpectFont().Answer(chosen);
    polar.Font1Click();
    EXPECT_EQ(c.legendFont, chosen);
    EXPECT_EQ(c.BottomAxis().labelFont, chosen);
}

// "plot" with the bitmap entry writes plot.bmp; "plot.png" writes nothing
// and says "Wrong type of file".
TEST_F(PolarAndMap, PolarPictureTakesTheChosenTypeOrRefusesOthers) {
    TVisaPolar polar;
    polar.AddCurve("c")->AddXY(0, 1);
    auto& script = forms::CurrentScript();
    script.ExpectSaveFile().Answer(QString::fromStdString((dir / "plot").string()), 3);
    polar.Saveinfile1Click();
    EXPECT_TRUE(std::filesystem::exists(dir / "plot.bmp"));
    script.ExpectSaveFile().Answer(QString::fromStdString((dir / "plot.png").string()), 3);
    script.ExpectMessage().WithCaption("Error !").Containing("Wrong type of file");
    polar.Saveinfile1Click();
    EXPECT_FALSE(std::filesystem::exists(dir / "plot.png"));
    script.ExpectSaveFile().Answer(QString::fromStdString((dir / "plot.svg").string()), 1);
    polar.Saveinfile1Click();
    EXPECT_TRUE(std::filesystem::exists(dir / "plot.svg"));
    // Printing goes through the preview onto one page.
    const std::string pdf = (dir / "print.pdf").string();
    script.ExpectPrintSetup().Accept([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    polar.Print1Click();
    std::ifstream printed(pdf, std::ios::binary);
    std::string head(4, '\0');
    printed.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

// Each window takes its stored tick when it is made, and the main window's
// close stores it again; choosing the item twice restores the style.
TEST_F(PolarAndMap, StayOnTopIsKeptPerWindow) {
    {
        TMain w(settings);
        EXPECT_FALSE(w.SolverPolar().StayOnTop()); // nothing stored yet
        EXPECT_FALSE(w.SolverMap().StayOnTop());
        w.SolverPolar().Stayontop1->trigger();
        EXPECT_TRUE(w.SolverPolar().windowFlags() & Qt::WindowStaysOnTopHint);
        w.SolverMap().Stayontop1->trigger();
        w.SolverMap().Stayontop1->trigger();
        EXPECT_FALSE(w.SolverMap().StayOnTop());
        EXPECT_FALSE(w.SolverMap().windowFlags() & Qt::WindowStaysOnTopHint);
        w.close();
    }
    sys::Registry store(sys::kSolverKey);
    const auto startup = store.OpenKey("Startup");
    EXPECT_TRUE(startup.ReadBool("VisaPolarStayOnTop", false));
    EXPECT_FALSE(startup.ReadBool("Plot2DStayOnTop", true));
    TMain next(settings);
    EXPECT_TRUE(next.SolverPolar().StayOnTop());
    EXPECT_FALSE(next.SolverMap().StayOnTop());
}

// re(Ex) = x + 2z on the plane y = 0.1 (x, z −0.5, 0, 0.5): only xz is
// offered; the map's 9 points sit at their lattice indices, the levels run
// evenly from −1.5 to 1.5, the axes from −0.1 to 2.1.
TEST_F(PolarAndMap, NearFieldPlaneGoesToTheMapWindow) {
    TMain w(settings);
    std::string text = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
                       "-1 -1 300000000 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (double x : {-0.5, 0.0, 0.5})
        for (double z : {-0.5, 0.0, 0.5})
            text += FileNumber(x) + " 0.1 " + FileNumber(z) + " " + FileNumber(x + 2 * z) +
                    " 0 0 0 0 0 0 0 0 0 0 0\n";
    w.findChild<QLineEdit*>("resnearfieldfile")
        ->setText(QString::fromStdString(WriteResult(dir, "m.nearfield.dat", text)));
    Click(w, "loadresnearfield");
    EXPECT_TRUE(w.findChild<QPushButton*>("plotnear2d")->isEnabled());
    forms::CurrentScript().ExpectForm("PlotNearSelection2D", [](forms::Form& f) {
        EXPECT_FALSE(forms::Find<QRadioButton>(f, "xyfunc").isEnabled());
        EXPECT_FALSE(forms::Find<QRadioButton>(f, "yzfunc").isEnabled());
        EXPECT_TRUE(forms::Find<QRadioButton>(f, "xzfunc").isChecked());
        EXPECT_TRUE(forms::Find<QComboBox>(f, "comboy").isEnabled());
        EXPECT_FALSE(forms::Find<QComboBox>(f, "combox").isEnabled());
        forms::Find<QRadioButton>(f, "repart").setChecked(true);
        forms::Click(f, "OKBtn");
    });
    Click(w, "plotnear2d");
    ASSERT_NE(w.Plot2D, nullptr);
    TPlot2D& map = *w.Plot2D;
    EXPECT_TRUE(map.isVisible());
    EXPECT_EQ(map.Chart1->titleLines.value(0), "re-part(Ex), xz-plane, y=0.1, 300 MHz");
    EXPECT_EQ(map.Chart1->BottomAxis().title, "x-position (-0.5 - 0.5)");
    EXPECT_EQ(map.Chart1->LeftAxis().title, "z-position (-0.5 - 0.5)");
    const chart::ContourSeries& s = *map.Series1;
    ASSERT_EQ(s.Count(), 9);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(s.X(k), k / 3);
        EXPECT_EQ(s.ZValues()[size_t(k)], k % 3);
        EXPECT_DOUBLE_EQ(s.Y(k), -0.5 + 0.5 * (k / 3) + 2 * (-0.5 + 0.5 * (k % 3)));
    }
    ASSERT_EQ(s.levels.size(), 16u);
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_NEAR(s.levels[k].value, -1.5 + 3.0 * k / 15, 1e-12);
        EXPECT_EQ(s.levels[k].color, TPlot2D::LevelColors()[k]);
    }
    EXPECT_EQ(map.Chart1->BottomAxis().Min(), -0.1);
    EXPECT_DOUBLE_EQ(map.Chart1->BottomAxis().Max(), 2.1);
    EXPECT_FALSE(map.Chart1->LeftAxis().automatic);
    map.close();
}

// A cut whose values are all equal: all 16 levels take that value and no
// isoline is drawn.
TEST_F(PolarAndMap, EqualValuesGiveEqualLevelsAndNoIsoline) {
    TMain w(settings);
    std::string text = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
                       "-1 -1 300000000 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (const char* x : {"-0.5", "0", "0.5"})
        for (const char* z : {"-0.5", "0", "0.5"})
            text += std::string(x) + " 0.1 " + z + " 0.25 0 0 0 0 0 0 0 0 0 0 0\n";
    w.findChild<QLineEdit*>("resnearfieldfile")
        ->setText(QString::fromStdString(WriteResult(dir, "f.nearfield.dat", text)));
    Click(w, "loadresnearfield");
    forms::CurrentScript().ExpectForm("PlotNearSelection2D",
                                      [](forms::Form& f) { forms::Click(f, "OKBtn"); });
    Click(w, "plotnear2d");
    ASSERT_NE(w.Plot2D, nullptr);
    chart::Chart& c = *w.Plot2D->Chart1;
    for (const auto& level : w.Plot2D->Series1->levels)
        EXPECT_EQ(level.value, 0.25);
    c.resize(607, 398);
    const QImage image = c.ToImage(c.size());
    const QRect inside = c.PlotRect().adjusted(2, 2, -2, -2);
    int coloured = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            coloured += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(coloured, 0);
    w.Plot2D->close();
}

// Points along one axis alone give no plane: a message and no window.
TEST_F(PolarAndMap, ALineOfPointsIsNoMap) {
    TMain w(settings);
    std::string text = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
                       "-1 -1 300000000 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (const char* x : {"-0.5", "0", "0.5"})
        text += std::string(x) + " 0.1 0 1 0 0 0 0 0 0 0 0 0 0 0\n";
    w.findChild<QLineEdit*>("resnearfieldfile")
        ->setText(QString::fromStdString(WriteResult(dir, "l.nearfield.dat", text)));
    Click(w, "loadresnearfield");
    forms::CurrentScript().ExpectMessage().WithCaption("Error").Containing(
        "Not enough number of points to plot");
    Click(w, "plotnear2d");
    EXPECT_EQ(w.Plot2D, nullptr);
}

// The isoline width stays within 1 to 10; a copy leaves out the bevel and
// the window shows it again after; the zoom.
TEST_F(PolarAndMap, MapWindowLineWidthAndCopies) {
    TPlot2D map;
    map.resize(607, 398);
    for (int k = 0; k < 12; ++k)
        map.Linewidth1Click();
    EXPECT_EQ(map.Series1->penWidth, 10);
    for (int k = 0; k < 12; ++k)
        map.Decreaselinewidth1Click();
    EXPECT_EQ(map.Series1->penWidth, 1);
    map.Copytoclipboardasbitmap1Click();
    const QImage copy = QApplication::clipboard()->image();
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(map.Chart1->BevelInner, chart::Bevel::Lowered);
    EXPECT_NE(map.Chart1->ToImage(map.Chart1->size()).pixelColor(1, 1), QColor(Qt::white));
    map.Copytoclipboardasmetafile1Click();
    // A drag down and to the right zooms to the lattice cells under it; one
    // up and to the left goes back.
    map.SetLatticeRanges(11, 11);
    chart::Chart& c = *map.Chart1;
    const auto pixel = [&](double i, double j) {
        return QPoint(int(std::lround(c.ValueToPixel(chart::AxisId::Bottom, i))),
                      int(std::lround(c.ValueToPixel(chart::AxisId::Left, j))));
    };
    const QPoint from = pixel(2, 8), to = pixel(6, 2);
    map.Chart1MouseDown(from);
    map.Chart1MouseMove(to);
    map.Chart1MouseUp(to);
    EXPECT_NEAR(c.BottomAxis().Min(), 2, 0.05);
    EXPECT_NEAR(c.BottomAxis().Max(), 6, 0.05);
    EXPECT_NEAR(c.LeftAxis().Min(), 2, 0.05);
    EXPECT_NEAR(c.LeftAxis().Max(), 8, 0.05);
    map.Chart1MouseDown(to);
    map.Chart1MouseUp(from);
    EXPECT_EQ(c.BottomAxis().Min(), -0.1);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Max(), 10.1);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
    QApplication::clipboard()->clear();
}

// The rows of the block marked `value` in a result file, split here from its
// lines.
std::vector<std::vector<double>> BlockRows(const std::filesystem::path& file, double value) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    bool inside = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (std::string f; fields >> f;)
            row.push_back(base::ParseDouble(f).value_or(NAN));
        if (row.size() > 2 && row[0] == -1 && row[1] == -1)
            inside = row[2] == value;
        else if (inside)
            rows.push_back(row);
    }
    return rows;
}

// The example half-wave dipole run at 280, 290 and 300 MHz: at 300 MHz the
// φ = 0 cut of |Etot| reaches the polar window as the file's 13 directions,
// normalised within 3 % of cos((π/2)cosθ)/sinθ from 30 to 150 degrees and
// painted through (90°, rmax); the xz-plane at y = 0.1 maps its 121 points
// of |Ex| at their lattice indices.
TEST_F(PolarAndMap, ExampleDipoleInBothWindows) {
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    OpenExample(w, dir.path());
    quill::ProjectOptions& o = w.Session.project.options;
    o.startfreq = "280";
    o.stopfreq = "300";
    o.nofreq = "3";
    o.compfarfield = true;
    o.thetastart = "0";
    o.thetastop = "180";
    o.thetainc = "15";
    o.phistart = "0";
    o.phistop = "360";
    o.phiinc = "90";
    o.compnearfield = true;
    o.xstart = o.zstart = "-0.5";
    o.xstop = o.zstop = "0.5";
    o.xstep = o.zstep = "0.1";
    o.ystart = o.ystop = "0.1";
    o.ystep = "1";
    w.LoadControls();
    StartSimulation(w);

    w.findChild<QLineEdit*>("resfarfieldfile")
        ->setText(QString::fromStdString((dir / "dip.farfield.dat").string()));
    Click(w, "loadfarfieldfile");
    w.findChild<QComboBox*>("combofarfieldfreq")->setCurrentIndex(2);
    PlotCut(w, "etotabs", true);
    ASSERT_NE(w.VisaPolar, nullptr);
    const chart::Series& s = *w.VisaPolar->Chart1->SeriesAt(0);
    std::vector<std::vector<double>> cut;
    for (const auto& r : BlockRows(dir / "dip.farfield.dat", 3e8))
        if (r[1] == 0)
            cut.push_back(r);
    ASSERT_EQ(cut.size(), 13u);
    ASSERT_EQ(s.Count(), 13);
    double peak = 0;
    for (int k = 0; k < 13; ++k) {
        const auto& r = cut[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.X(k), r[0]);
        EXPECT_DOUBLE_EQ(s.Y(k), std::sqrt(r[2] * r[2] + r[4] * r[4]));
        peak = std::max(peak, s.Y(k));
    }
    for (int k = 2; k <= 10; ++k) {
        const double t = s.X(k) * M_PI / 180;
        EXPECT_NEAR(s.Y(k) / peak, std::cos(M_PI / 2 * std::cos(t)) / std::sin(t), 0.03) << s.X(k);
    }
    chart::Chart& polar = *w.VisaPolar->Chart1;
    polar.resize(639, 465);
    const QImage image = polar.ToImage(polar.size());
    const QPointF top = polar.PolarToPixel(90, peak);
    EXPECT_NEAR(top.y(), polar.Polar().centre.y() - polar.Polar().ry, 1e-9);
    EXPECT_TRUE(PaintedNear(image, top, s.color));
    w.VisaPolar->close();

    w.findChild<QLineEdit*>("resnearfieldfile")
        ->setText(QString::fromStdString((dir / "dip.nearfield.dat").string()));
    Click(w, "loadresnearfield");
    w.findChild<QComboBox*>("combonearfreq")->setCurrentIndex(2);
    forms::CurrentScript().ExpectForm("PlotNearSelection2D", [](forms::Form& f) {
        EXPECT_TRUE(forms::Find<QRadioButton>(f, "xzfunc").isChecked());
        EXPECT_FALSE(forms::Find<QRadioButton>(f, "xyfunc").isEnabled());
        forms::Find<QRadioButton>(f, "abs").setChecked(true);
        forms::Find<QRadioButton>(f, "xcomp").setChecked(true);
        forms::Click(f, "OKBtn");
    });
    Click(w, "plotnear2d");
    ASSERT_NE(w.Plot2D, nullptr);
    const TPlot2D& map = *w.Plot2D;
    EXPECT_EQ(map.Chart1->titleLines.value(0), "abs(Ex), xz-plane, y=0.1, 300 MHz");
    EXPECT_EQ(map.Chart1->BottomAxis().title, "x-position (-0.5 - 0.5)");
    EXPECT_EQ(map.Chart1->BottomAxis().Min(), -0.1);
    EXPECT_DOUBLE_EQ(map.Chart1->BottomAxis().Max(), 10.1);
    const auto rows = BlockRows(dir / "dip.nearfield.dat", 3e8);
    const chart::ContourSeries& c = *map.Series1;
    ASSERT_EQ(rows.size(), 121u);
    ASSERT_EQ(c.Count(), 121);
    double vmin = 1e99, vmax = -1e99;
    for (int k = 0; k < 121; ++k) {
        const auto& r = rows[static_cast<std::size_t>(k)];
        EXPECT_NEAR(-0.5 + 0.1 * c.X(k), r[0], 1e-9);
        EXPECT_NEAR(-0.5 + 0.1 * c.ZValues()[static_cast<std::size_t>(k)], r[2], 1e-9);
        EXPECT_DOUBLE_EQ(c.Y(k), std::hypot(r[3], r[4]));
        vmin = std::min(vmin, c.Y(k));
        vmax = std::max(vmax, c.Y(k));
    }
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(c.levels[k].value, vmin + k * (vmax - vmin) / 15, 1e-12 * vmax);
    w.Plot2D->close();
}

} // namespace
