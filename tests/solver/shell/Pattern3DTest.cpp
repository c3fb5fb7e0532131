// The pattern window's surface, navigation limits, colour range and the
// pictures both 3D views write.
#include "solver/shell/Pattern3D.h"

#include "platform/chart/Draw3D.h"
#include "platform/forms/Script.h"
#include "solver/shell/StructureView.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPrinter>
#include <QSvgRenderer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A short dipole's gain 1.5 sin^2(theta), theta 0..180 by 5, phi 0..360 by 10.
quill::PatternMesh ShortDipole() {
    std::vector<double> thetas, phis, r;
    for (int t = 0; t <= 180; t += 5)
        thetas.push_back(t);
    for (int f = 0; f <= 360; f += 10)
        phis.push_back(f);
    for (double t : thetas)
        for (std::size_t j = 0; j < phis.size(); ++j)
            r.push_back(1.5 * std::pow(std::sin(t * M_PI / 180), 2));
    return quill::MeshFromAmplitudes(thetas, phis, r);
}

} // namespace

TEST(SolverPattern3D, ShowsTheSurfaceAndKeepsItsZoomFloor) {
    quill::TPattern3D w;
    w.Pattern = ShortDipole();
    w.show();
    EXPECT_NEAR(w.PatternColorHigh, 1.5, 1e-12); // the range follows the radii at a show
    EXPECT_NEAR(w.PatternColorLow, 0, 1e-12);
    EXPECT_EQ(w.Scene(400, 300).Items.size(), 2u * 36 * 36 + 6); // mesh and the axes cross
    for (int k = 0; k < 20; ++k)
        w.Tick(quill::TPattern3D::ZoomOut);
    EXPECT_EQ(w.Draw3D1->Options.Zoom, 20);
    w.Tick(quill::TPattern3D::ZoomIn);
    EXPECT_EQ(w.Draw3D1->Options.Zoom, 30);
    for (int k = 0; k < 100; ++k)
        w.Tick(quill::TPattern3D::RotNeg);
    EXPECT_EQ(w.Draw3D1->Options.Rotation, 270);
    w.SpeedButton1Click();
    EXPECT_EQ(w.Draw3D1->Options, (view3d::ViewOptions{320, 340, 0, 100, 0, 0}));
    w.close();
    EXPECT_EQ(w.Pattern.rows, 0); // closing empties the pattern
}

// Both views: a name without extension takes the filter's (and "No" to
// replacing it asks again, keeping the file), another type is refused, an
// upper-case GIF reads back as the panel, SVG parses, the copy is on white,
// and the buttons are off under OpenGL.
TEST(SolverPattern3D, PicturesOfBothViews) {
    TempDir dir;
    quill::TPattern3D pattern;
    pattern.Pattern = ShortDipole();
    pattern.UserFolder = [&dir] { return dir.path(); };
    pattern.show();
    pattern.Draw3D1->Color = QColor(10, 20, 30);
    quill::TView3D structure;
    structure.UserFolder = [&dir] { return dir.path(); };
    const std::pair<TDraw3D*, std::function<void()>> views[] = {
        {pattern.Draw3D1, [&] { pattern.savebtnClick(); }},
        {structure.Draw3D1, [&] { structure.savebtnClick(); }}};
    for (const auto& [panel, save] : views) {
        for (const char* f : {"picture.jpg", "PICTURE.GIF", "picture.svg", "picture.png"})
            fs::remove(dir.path() / f);
        const std::string base = (dir.path() / "picture").string();
        forms::CurrentScript().ExpectSaveFile().Answer(base, 2);
        save();
        EXPECT_TRUE(fs::exists(base + ".jpg"));
        // Again without extension: "No" opens the dialog anew and keeps the file.
        std::ofstream(base + ".jpg", std::ios::binary) << "kept";
        forms::CurrentScript().ExpectSaveFile().Answer(base, 2);
        forms::CurrentScript()
            .ExpectMessage()
            .WithCaption("Confirm")
            .Containing("already exists, overwrite?")
            .Answer(forms::mrNo);
        forms::CurrentScript().ExpectSaveFile().Cancel();
        save();
        std::ifstream kept(base + ".jpg", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

        forms::CurrentScript().ExpectSaveFile().Answer(base + ".png", 1);
        forms::CurrentScript().ExpectMessage().Containing("Wrong type of file").Answer(forms::mrOk);
        save();
        EXPECT_FALSE(fs::exists(base + ".png"));

        forms::CurrentScript().ExpectSaveFile().Answer((dir.path() / "PICTURE.GIF").string(), 1);
        save();
        const QImage gif(QString::fromStdString((dir.path() / "PICTURE.GIF").string()));
        panel->Bevel = false;
        const QImage shown = panel->Picture().convertToFormat(QImage::Format_RGB32);
        panel->Bevel = true;
        EXPECT_EQ(gif.convertToFormat(QImage::Format_RGB32), shown);

        forms::CurrentScript().ExpectSaveFile().Answer(base + ".svg", 4);
        save();
        QSvgRenderer svg(QString::fromStdString(base + ".svg"));
        EXPECT_TRUE(svg.isValid());
    }
    // Printed to a PDF file.
    const std::pair<const char*, std::function<void()>> prints[] = {
        {"pattern.pdf", [&] { pattern.printbtnClick(); }},
        {"structure.pdf", [&] { structure.printbtnClick(); }}};
    for (const auto& [name, print] : prints) {
        const std::string pdf = (dir.path() / name).string();
        forms::CurrentScript().ExpectPrintSetup().Accept([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
        print();
        std::ifstream in(pdf, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        EXPECT_EQ(head, "%PDF") << name;
    }
    pattern.CopyClick();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.pixelColor(copied.width() - 3, copied.height() - 3), QColor(Qt::white));
    EXPECT_EQ(pattern.Draw3D1->Color, QColor(10, 20, 30));
    pattern.useopengl->click();
    EXPECT_FALSE(pattern.savebtn->isEnabled());
    EXPECT_FALSE(pattern.Copy->isEnabled());
    structure.useopengl->click();
    EXPECT_FALSE(structure.printbtn->isEnabled());
}
