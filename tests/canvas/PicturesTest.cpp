// Pictures of the canvas: files, the printed size, the clipboard.
#include "platform/pictures/Pictures.h"
#include "canvas/Canvas.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/SaveFaults.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <gif_lib.h>

namespace {

// Checks pictures at two levels. The first tests call SaveBitmapToFile, PictureType and PrintSize
// directly, partly with a small drawn image; the later ones trigger menu actions on a form with a
// canvas and then look at the files or the clipboard. There the answers to the dialogs are queued
// in the script before the action that opens them. The drawn image has three colours and unequal
// sides, so a GIF palette can hold it exactly and swapped axes would show.
QImage Picture() {
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    for (int x = 0; x < 37; ++x)
        image.setPixel(x, x % 23, qRgb(255, 0, 0));
    image.setPixel(5, 20, qRgb(0, 0, 255));
    return image;
}

TEST(Pictures, GifReadBackEqualsTheBitmap) {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/a.gif").toStdString();
    const QImage image = Picture();
    ASSERT_TRUE(SaveBitmapToFile(image, file, 4));
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->SWidth, 37);
    ASSERT_EQ(gif->SHeight, 23);
    const ColorMapObject* map = gif->SColorMap;
    const GifByteType* raster = gif->SavedImages[0].RasterBits;
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            // The raster holds one palette index per pixel, row after row of 37, so the blue pixel
            // (5, 20) is entry 20 * 37 + 5 = 745.
            const GifColorType c = map->Colors[raster[y * 37 + x]];
            wrong += qRgb(c.Red, c.Green, c.Blue) != image.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0);
    DGifCloseFile(gif, &error);
}

TEST(Pictures, EveryTypeWritesAReadableFile) {
    QTemporaryDir dir;
    const QImage image = Picture();
    for (const char* name : {"a.bmp", "a.jpg", "a.svg"}) {
        const std::string file = (dir.path() + "/" + name).toStdString();
        ASSERT_TRUE(SaveBitmapToFile(image, file, PictureType(file))) << name;
        EXPECT_GT(std::filesystem::file_size(file), 0u) << name;
    }
    // BMP loses nothing, so the pixels are compared; JPEG is lossy and is held to its size alone.
    EXPECT_EQ(QImage(dir.path() + "/a.bmp"), image);
    EXPECT_EQ(QImage(dir.path() + "/a.jpg").size(), image.size());
    EXPECT_FALSE(SaveBitmapToFile(image, (dir.path() + "/a.png").toStdString(), 5));
    // Case does not matter to the type, an ending that cannot be written gives 0, and a dot in a
    // folder's name does not count as an extension.
    EXPECT_EQ(PictureType("x/y.Bmp"), 1);
    EXPECT_EQ(PictureType("x.emf"), 0);
    EXPECT_EQ(PictureType("x.png"), 0);
    EXPECT_EQ(PictureType("dir.gif/x"), 0);
}

// The smaller of the two scales wins and the fraction is dropped. For 449x658 on 4800x6600 the
// scales are 10.69 and 10.03, so the height fills the page and the width is 449 * 6600 / 658 =
// 4503.65, taken as 4503.
TEST(Pictures, PrintSizeStaysOnThePage) {
    struct Case {
        int w, h, pw, ph, sw, sh;
    } cases[] = {{449, 658, 4800, 6600, 4503, 6600},
                 {658, 449, 4800, 6600, 4800, 3275},
                 {658, 449, 6600, 4800, 6600, 4503}};
    for (const Case& c : cases)
        EXPECT_EQ(PrintSize(c.w, c.h, c.pw, c.ph), QSize(c.sw, c.sh)) << c.w << "x" << c.h;
}

class PictureCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddCanvasForms();
        TMainForm& f = MakeWithProject();
        f.PBox->resize(300, 200);
        canvas = static_cast<TCanvas*>(f.Canvas);
        canvas->RedrawCanvas();
    }
    void TearDown() override {
        // The global outlives the fixture, so it is cleared before the next test.
        AttachCanvas = nullptr;
        ShellTest::TearDown();
    }
    TCanvas* canvas = nullptr;
};

TEST_F(PictureCommandsTest, SaveCompletesTheNameAndRefusesOtherTypes) {
    Script()
        .ExpectSaveFile()
        .WithFilter("GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg")
        .Answer(Path("pic"), 2);
    form->Action("Spararitytasombildifil1")->trigger();
    EXPECT_EQ(QImage(QString::fromStdString(Path("pic.jpg"))).size(), canvas->Bitmap.Image.size());

    // The refusal names what the dialog writes, in a box with a caption.
    Script().ExpectSaveFile().Answer(Path("pic.png"), 1);
    Script()
        .ExpectMessage()
        .WithText(Msg(50) + ". " + Msg(980) + ".gif, .jpg, .bmp, .svg")
        .WithCaption(Msg(1))
        .Answer(forms::mrOk);
    form->Action("Spararitytasombildifil1")->trigger();
    EXPECT_FALSE(fs::exists(Path("pic.png")));
}

TEST_F(PictureCommandsTest, AFailedWriteSaysWhyAndKeepsNothingHalfWritten) {
    { std::ofstream(Path("plain")) << "a file, not a folder"; }
    // The path runs through a regular file, so the system itself refuses it with "Not a
    // directory". The 20 bytes found afterwards are the text written above.
    const std::string target = Path("plain") + "/pic.gif";
    Script().ExpectSaveFile().Answer(target, 1);
    Script().ExpectMessage().Containing(target).Containing("Not a directory").Answer(forms::mrOk);
    form->Action("Spararitytasombildifil1")->trigger();
    EXPECT_EQ(fs::file_size(Path("plain")), 20u);
}

TEST_F(PictureCommandsTest, NoToOverwriteAsksAgainAndKeepsTheFile) {
    { std::ofstream(Path("old.bmp")) << "keep"; }
    // Filter 3 completes old to old.bmp, which exists. After No the save dialog comes back, and
    // Cancel there ends the command.
    Script().ExpectSaveFile().Answer(Path("old"), 3);
    Script().ExpectMessage().WithCaption(Msg(4)).Answer(forms::mrNo);
    Script().ExpectSaveFile().Cancel();
    form->Action("Spararitytasombildifil1")->trigger();
    EXPECT_EQ(fs::file_size(Path("old.bmp")), 4u);
}

TEST_F(PictureCommandsTest, ClipboardAndPdfPrint) {
    form->Action("Kopieraritytatillklippbord1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), canvas->Bitmap.Image.size());

    const std::string pdf = Path("page.pdf");
    // PDF output to a named file lets the print run without a printer.
    Script().ExpectPrintSetup().WithCaption("Print - Drawing area").Accept([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    form->Action("Skrivut1")->trigger();
    EXPECT_GT(fs::file_size(pdf), 0u);
}

// Qt's PDF writer truncates its file and ignores a full disk: the earlier
// printout must survive a print that fails, and the failure must show.
TEST_F(PictureCommandsTest, PdfPrintOntoAFullDiskKeepsTheEarlierPrintout) {
    const fs::path pdf = root / "prints" / "page.pdf";
    fs::create_directories(pdf.parent_path());
    const std::string earlier(200000, 'p');
    ASSERT_EQ(base::WriteFileAtomic(pdf, earlier), "");
    Script().ExpectPrintSetup().Accept([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
    });
    Script()
        .ExpectMessage()
        .WithText(Msg(973) + pdf.string() + ": Input/output error")
        .Answer(forms::mrOk);
    // Armed only here, because the earlier printout went through WriteFileAtomic too and would
    // have met the fault instead of the print.
    base::FailNthAtomicWrite(1);
    form->Action("Skrivut1")->trigger();
    base::FailNthAtomicWrite(0);
    EXPECT_EQ(savefaults::Bytes(pdf), earlier);
    // The folder was made for this test, so a temporary file left by the failed write would show
    // in the listing.
    EXPECT_EQ(savefaults::Names(pdf.parent_path()), std::set<std::string>{"page.pdf"});
}

} // namespace
