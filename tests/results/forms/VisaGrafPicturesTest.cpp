// The plot window's pictures, print and clipboard.
#include "results/forms/VisaGraf.h"

#include "platform/base/Messages.h"
#include "platform/forms/Script.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gif_lib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

using forms::CurrentScript;

std::string Str(int n) {
    return base::LoadStr(n);
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so
// the header checks fail instead of throwing.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a window with one 50-point curve and a temporary folder. The folder is declared
// before the window, so it is removed after the window is destroyed.
class VisaGrafPictures : public ::testing::Test {
protected:
    void SetUp() override {
        chart::Series* s = graf.Chart1->AddSeries("V1");
        for (int i = 0; i < 50; ++i)
            s->AddXY(i, i % 7);
        graf.resize(420, 300);
        // Taken after the resize, as the size that pictures and clipboard images must have. The
        // assertion below stops the test body from running if the chart was not given a usable
        // width.
        size = graf.Chart1->size();
        ASSERT_GT(size.width(), 100);
    }
    void TearDown() override { CurrentScript().VerifyAllConsumed(); }
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // The inner bevel starts raised, as the first test checks, so the state after a picture is
    // this fixed pair and not the one from before.
    void ExpectBevelsAfterPicture() const {
        EXPECT_EQ(graf.Chart1->BevelInner, chart::Bevel::Lowered);
        EXPECT_EQ(graf.Chart1->BevelOuter, chart::Bevel::Raised);
    }
    QTemporaryDir dir;
    TVisaGraf graf{nullptr};
    QSize size;
};

TEST_F(VisaGrafPictures, EachTypeOpensAtTheChartsSize) {
    EXPECT_EQ(graf.Chart1->BevelInner, chart::Bevel::Raised);
    // The number selects the format, 1 to 5 in the order of the save dialog's filters, and an
    // empty result means success.
    EXPECT_EQ(graf.WritePlotPicture(Path("a.gif"), 1), "");
    int error = 0;
    // Opening reads the screen descriptor, so the size is known without decoding the image. The
    // handle must be closed by hand.
    GifFileType* gif = DGifOpenFileName(Path("a.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(QSize(gif->SWidth, gif->SHeight), size);
    DGifCloseFile(gif, &error);
    EXPECT_EQ(graf.WritePlotPicture(Path("a.jpg"), 2), "");
    EXPECT_EQ(QImage(QString::fromStdString(Path("a.jpg"))).size(), size);
    EXPECT_EQ(graf.WritePlotPicture(Path("a.bmp"), 3), "");
    const QImage bmp(QString::fromStdString(Path("a.bmp")));
    EXPECT_EQ(bmp.size(), size);
    // Drawn without the bevels: the panel's corner is white.
    EXPECT_EQ(bmp.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(graf.WritePlotPicture(Path("a.svg"), 4), "");
    QSvgRenderer svg(QString::fromStdString(Path("a.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), size);
    EXPECT_EQ(graf.WritePlotPicture(Path("a.pdf"), 5), "");
    EXPECT_EQ(Bytes(Path("a.pdf")).substr(0, 4), "%PDF");
    ExpectBevelsAfterPicture();
}

// The JPEG filter completes "plot"; "plot.jpeg" is no type of the list;
// a typed extension wins over the filter.
TEST_F(VisaGrafPictures, SaveDialogCompletesRefusesAndAsks) {
    const QString filter =
        "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg|PDF "
        "(*.pdf)|*.pdf";
    // The 2 is the chosen filter, counted from 1, so "plot" becomes plot.jpg.
    CurrentScript().ExpectSaveFile().WithFilter(filter).Answer(QString::fromStdString(Path("plot")),
                                                               2);
    graf.SavePlotinFileClick();
    EXPECT_EQ(QImage(QString::fromStdString(Path("plot.jpg"))).size(), size);

    // Refused with the formats it writes, in a box with a caption.
    for (const char* name : {"plot.jpeg", "plot.png"}) {
        CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(Path(name)), 2);
        // A refusal ends the command: no second save dialog is queued here, unlike after a
        // declined overwrite further down.
        CurrentScript()
            .ExpectMessage()
            .WithText(Str(50) + ". " + Str(980) + ".gif, .jpg, .bmp, .svg, .pdf")
            .WithCaption(Str(1))
            .Answer(forms::mrOk);
        graf.SavePlotinFileClick();
        EXPECT_FALSE(fs::exists(Path(name))) << name;
    }

    // The extension counts whatever its case: PLOT.JPG is written under that name although filter
    // 1, GIF, is chosen.
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(Path("PLOT.JPG")), 1);
    graf.SavePlotinFileClick();
    EXPECT_EQ(QImage(QString::fromStdString(Path("PLOT.JPG")), "JPEG").size(), size);

    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(Path("curve.gif")), 3);
    graf.SavePlotinFileClick();
    EXPECT_EQ(Bytes(Path("curve.gif")).substr(0, 3), "GIF");

    // No to overwriting a completed name asks again; the old file stays.
    { std::ofstream(Path("old.bmp")) << "keep"; }
    // Filter 3 completes "old" to old.bmp, which exists, so the question comes; No leads to the
    // second dialog, where "new" becomes new.bmp.
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(Path("old")), 3);
    CurrentScript().ExpectMessage().WithCaption(Str(4)).Containing("old.bmp").Answer(forms::mrNo);
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(Path("new")), 3);
    graf.SavePlotinFileClick();
    // The four bytes of "keep" show that the old file was not touched.
    EXPECT_EQ(fs::file_size(Path("old.bmp")), 4u);
    EXPECT_TRUE(fs::exists(Path("new.bmp")));
    ExpectBevelsAfterPicture();
}

TEST_F(VisaGrafPictures, AnUnwritableFolderSaysWhyAndWritesNothing) {
    { std::ofstream(Path("plain")) << "a file"; }
    // A plain file stands where the folder should be, so the write fails for every user; a
    // read-only folder could still be writable for root.
    const std::string target = Path("plain") + "/pic.bmp";
    CurrentScript().ExpectSaveFile().Answer(QString::fromStdString(target), 3);
    CurrentScript().ExpectMessage().WithCaption(Str(1)).Containing(target).Answer(forms::mrOk);
    graf.SavePlotinFileClick();
    EXPECT_EQ(fs::file_size(Path("plain")), 6u);
    ExpectBevelsAfterPicture();
}

// Nothing of the chart lands outside the margins; the chart fills their
// width or height.
TEST_F(VisaGrafPictures, PrintStaysInsideTheMargins) {
    QImage page(1000, 1400, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the scan below takes anything but white as ink.
    page.fill(Qt::white);
    QPainter painter(&page);
    graf.PrintTo(painter, page.rect());
    painter.end();
    // Grows into the bounding box of the ink: uniting an empty rectangle with a one-pixel one
    // gives that pixel, and later pixels widen it.
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    // The margins are 15% of the width (150 of 1000) and 24% of the height (336 of 1400), which
    // leaves x from 150 to 850 and y from 336 to 1064.
    EXPECT_GE(inked.left(), 150);
    EXPECT_GE(inked.top(), 336);
    EXPECT_LE(inked.right(), 850);
    EXPECT_LE(inked.bottom(), 1400 - 336);
    // A tiny chart would also keep within the margins, so it must use most of the 700 pixels
    // between them.
    EXPECT_GT(inked.width(), 600);

    const std::string pdf = Path("print.pdf");
    // Turns the output to a PDF file before printing starts, so the test needs no printer.
    CurrentScript().ExpectPrintSetup().Accept([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    graf.PrintClick();
    const std::string bytes = Bytes(pdf);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    // The last class keeps out the /Pages tree node, so only single page objects are counted and
    // the chart must fit on one page.
    const std::regex page_object("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page_object),
                            std::sregex_iterator()),
              1);
}

TEST_F(VisaGrafPictures, ClipboardHoldsSvgAndImageOrTheBitmap) {
    graf.CopytoclipboardClick();
    // The clipboard owns this data, so it is read in full before the clear below.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), size);
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
    EXPECT_TRUE(QSvgRenderer(data->data("image/svg+xml")).isValid());
    ExpectBevelsAfterPicture();
    // Emptied so that the image from the first command cannot satisfy the check of the second.
    QApplication::clipboard()->clear();
    graf.Copytoclipboardasbitmap1Click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), size);
}

} // namespace
