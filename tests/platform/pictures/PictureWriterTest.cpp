// The picture writer: every format reads back, a failed write keeps what was
// there and says why, and new files get the user's usual mode.
#include "platform/pictures/Pictures.h"

#include "tests/support/ScopedLocale.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using pictures::Format;

// A red diagonal on grey. Two colours fit in a GIF palette, so the lossless formats can be
// compared pixel by pixel, and unequal sides show a swap of width and height.
QImage Picture() {
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    // The remainder keeps the row within 0 to 22: at x = 23 the line starts again from the top
    // row.
    for (int x = 0; x < 37; ++x)
        image.setPixel(x, x % 23, qRgb(255, 0, 0));
    return image;
}

struct FormatCase {
    Format format;
    const char* name;
};
// The tests loop over this table, so a format added here goes through reading back, failure and
// file mode alike.
const FormatCase kFormats[] = {{Format::Bmp, "a.bmp"},
                               {Format::Svg, "a.svg"},
                               {Format::Jpeg, "a.jpg"},
                               {Format::Gif, "a.gif"},
                               {Format::Png, "a.png"}};

// A file that cannot be opened gives an empty string, which fails the comparisons made with it.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names in `dir` besides `keep`.
std::vector<std::string> Others(const fs::path& dir, const std::string& keep) {
    // The iterator lists dot files too, so a hidden temporary left behind is found.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != keep)
            names.push_back(e.path().filename().string());
    return names;
}

TEST(PictureWriter, EveryFormatReadsBack) {
    QTemporaryDir dir;
    const QImage image = Picture();
    for (const FormatCase& c : kFormats) {
        const fs::path file = dir.filePath(c.name).toStdString();
        ASSERT_EQ(pictures::WritePicture(image, file, c.format), "") << c.name;
        // SVG is checked as text, its closing tag showing that the end was written; the pixel
        // checks below are for the other formats.
        if (c.format == Format::Svg) {
            EXPECT_NE(Bytes(file).find("<svg"), std::string::npos);
            EXPECT_NE(Bytes(file).find("</svg>"), std::string::npos); // complete
            continue;
        }
        QImageReader reader(QString::fromStdString(file.string()));
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << c.name << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), image.size()) << c.name;
        // JPEG is lossy, so only its size is compared. The conversion is needed because a reader
        // may return another pixel format, such as a palette for GIF.
        if (c.format == Format::Bmp || c.format == Format::Png || c.format == Format::Gif)
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << c.name;
    }
}

TEST(PictureWriter, AFailedWriteKeepsTheOldFileSaysWhyAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path plain = folder / "plain";
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // loop reads it.
    std::ofstream(plain) << "old";
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        // A target under a regular file cannot be created.
        const fs::path under = plain / c.name;
        // The path runs through a regular file, which fails with "Not a directory" whatever rights
        // the user has.
        const std::string reason = pictures::WritePicture(Picture(), under, c.format);
        EXPECT_NE(reason.find(under.string()), std::string::npos) << reason;
        EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
        EXPECT_EQ(Bytes(plain), "old");
        // Nothing to write: the file that is there stays whole.
        const fs::path old = folder / c.name;
        std::ofstream(old) << "old picture";
        EXPECT_NE(pictures::WritePicture(QImage(), old, c.format), "");
        EXPECT_EQ(Bytes(old), "old picture");
        EXPECT_FALSE(SaveBitmapToFile(QImage(), old.string(), 4));
        EXPECT_EQ(Bytes(old), "old picture");
        // Removed so that at the end any name besides "plain" is something a write left behind.
        fs::remove(old);
    }
    EXPECT_EQ(Others(folder, "plain"), std::vector<std::string>());
}

TEST(PictureWriter, NewFilesTakeTheUsualModeAndOldFilesKeepTheirs) {
    QTemporaryDir dir;
    // The mask holds for the whole process, so the former one is put back at the end.
    const mode_t saved = ::umask(027);
    for (const FormatCase& c : kFormats) {
        const fs::path file = dir.filePath(c.name).toStdString();
        ASSERT_EQ(pictures::WritePicture(Picture(), file, c.format), "") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // 0666 without the mask's 027 is 0640.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
        // 0604 is not what the mask would give, so a rewrite that took the mode of a new file
        // would show.
        ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
        ASSERT_EQ(pictures::WritePicture(Picture(), file, c.format), "") << c.name;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u) << c.name;
    }
    ::umask(saved);
}

// A suffix in capitals is known in a locale whose "I" has no single-byte
// lower case.
TEST(PictureWriter, CanvasTypeOfACapitalSuffixInATurkishLocale) {
    // The locale must be in force before PictureType is called, since the lower-casing is what is
    // tested.
    testsupport::ScopedLocale turkish("tr_TR.UTF-8");
    if (!turkish.Active())
        GTEST_SKIP() << "no tr_TR.UTF-8 locale";
    EXPECT_EQ(PictureType("a.GIF"), 4);
    EXPECT_EQ(PictureType("a.Gif"), 4);
}

TEST(PictureWriter, CanvasTypesAndPrintSize) {
    // Only the last suffix of the file name counts: a dot in a folder's name or a bare "gif" gives
    // 0, as does png, which has no canvas type.
    struct Case {
        const char* name;
        int type;
    } const types[] = {{"x/y.Bmp", 1}, {"a.svg", 2}, {"a.JPG", 3},     {"a.gif", 4},
                       {"x.emf", 0},   {"x.png", 0}, {"dir.gif/x", 0}, {"gif", 0}};
    for (const Case& c : types)
        EXPECT_EQ(PictureType(c.name), c.type) << c.name;
    std::string reason;
    // Type 5 is outside the 1 to 4 that PictureType gives here: the call fails with a reason and
    // creates no file, though the name ends in a format the writer knows.
    EXPECT_FALSE(SaveBitmapToFile(Picture(), "/tmp/never.png", 5, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(fs::exists("/tmp/never.png"));
}

} // namespace
