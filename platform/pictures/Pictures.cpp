/*
 * Encodes images in memory, writes the bytes to files and prints pictures on a page. WritePicture
 * calls WriteBytes only when Encode gave no reason, so a failed encoding never touches the file.
 * SaveBitmapToFile puts the numbered picture types on top of that, and PictureType derives such a
 * number from a file name.
 */
#include "platform/pictures/Pictures.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Files.h"
#include "platform/forms/Printing.h"
#include "platform/pictures/GifWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace pictures {

namespace {

std::string WriteWithQt(const QImage& image, const char* format, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly); // in memory: WriteBytes puts the file in place
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(100);
        writer.setProgressiveScanWrite(true);
    }
    if (!writer.write(image)) {
        // Drops whatever the writer had put out before it failed.
        bytes.clear();
        return writer.errorString().toStdString();
    }
    return {};
}

} // namespace

std::string DrawSvg(QSize size, QRect viewBox, const std::function<void(QPainter&)>& paint,
                    QByteArray& bytes) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly); // in memory: WriteBytes puts the file in place
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(viewBox);
    // Declared after the generator and the buffer, so that it is destroyed before them if paint
    // throws.
    QPainter p;
    if (!p.begin(&svg))
        return "The picture could not be drawn";
    paint(p);
    // The generator writes the document when painting ends, so bytes is complete only after this
    // call.
    if (!p.end())
        return "The picture could not be drawn";
    return {};
}

std::string Encode(const QImage& image, Format format, QByteArray& bytes) {
    if (image.isNull())
        return "Empty picture";
    switch (format) {
    case Format::Bmp:
        return WriteWithQt(image, "bmp", bytes);
    case Format::Jpeg:
        return WriteWithQt(image, "jpeg", bytes);
    case Format::Png:
        return WriteWithQt(image, "png", bytes);
    case Format::Gif:
        return EncodeGif(image, bytes);
    case Format::Svg: {
        const QRect whole(0, 0, image.width(), image.height());
        // An 800 x 600 image gets the size 799 x 599 with a view box of 800 x 600; a side of one
        // pixel stays 1.
        return DrawSvg(
            QSize(std::max(1, image.width() - 1), std::max(1, image.height() - 1)), whole,
            [&](QPainter& p) { p.drawImage(whole, image); }, bytes);
    }
    }
    return "Unknown picture format";
}

std::string WriteBytes(const std::filesystem::path& file, const QByteArray& bytes) {
    // The length is passed explicitly because picture data may contain zero bytes.
    return base::WriteFileAtomic(file, std::string_view(bytes.constData(), size_t(bytes.size())));
}

std::string WritePicture(const QImage& image, const std::filesystem::path& file, Format format) {
    QByteArray bytes;
    std::string reason = Encode(image, format, bytes);
    if (reason.empty())
        reason = WriteBytes(file, bytes);
    return reason.empty() ? reason
                          : "The file " + file.string() + " could not be written: " + reason;
}

QSize PrintSize(int w, int h, int pw, int ph) {
    // Also keeps the divisions below from dividing by zero.
    if (w <= 0 || h <= 0)
        return {0, 0};
    // The smaller ratio wins: 400 x 200 on a page of 1000 x 800 gives min(2.5, 4) = 2.5, so 1000 x
    // 500. Fractions are cut off, so a very thin picture can end up with a side of 0.
    const double scale = std::min(double(pw) / w, double(ph) / h);
    return {int(scale * w), int(scale * h)};
}

void UsePdfWithoutPrinter(QPrinter& printer, const std::filesystem::path& pdf) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
}

std::string PrintPicture(QPrinter& printer, const QImage& image) {
    return forms::PrintSafely(printer, [&image](QPrinter& to) {
        // The printable area in the printer's own dots. Only its size is used, as the painter's
        // origin is already its top left corner.
        const QRect page = to.pageLayout().paintRectPixels(to.resolution());
        const QSize size = PrintSize(image.width(), image.height(), page.width(), page.height());
        QPainter p;
        if (!p.begin(&to))
            return false;
        p.drawImage(QRect(QPoint(0, 0), size), image);
        // Ending the painter here lets a failure to finish the page reach PrintSafely as false.
        return p.end();
    });
}

} // namespace pictures

bool SaveBitmapToFile(const QImage& bitmap, const std::string& fileName, int type,
                      std::string* reason) {
    using pictures::Format;
    // The order is the type number less one: type 3 takes entry 2, JPEG. It must stay in step with
    // PictureType.
    static constexpr Format kFormats[] = {Format::Bmp, Format::Svg, Format::Jpeg, Format::Gif};
    if (type < 1 || type > 4) {
        if (reason)
            *reason = "Unknown picture type";
        return false;
    }
    const std::string error = pictures::WritePicture(bitmap, fileName, kFormats[type - 1]);
    // Success stores an empty text, replacing whatever the caller had there.
    if (reason)
        *reason = error;
    return error.empty();
}

int PictureType(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    ext = base::AsciiLower(ext);
    // "Plan.JPG" gives 3, while ".jpeg" and ".png" give 0.
    return ext == ".bmp" ? 1 : ext == ".svg" ? 2 : ext == ".jpg" ? 3 : ext == ".gif" ? 4 : 0;
}
