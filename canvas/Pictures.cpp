/*
 * Writes a canvas bitmap to disk in one of four formats and works out sizes for printing.
 * PictureType turns a file name into the type number that SaveBitmapToFile expects; its 0 for an
 * unknown extension ends in the default branch there, which writes nothing and returns false.
 */
#include "canvas/Pictures.h"

#include "platform/chart/GifWriter.h"

#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>


bool SaveBitmapToFile(const QImage& bitmap, const std::string& fileName, int type) {
    const QString name = QString::fromStdString(fileName);
    switch (type) {
    case 1:
        return bitmap.save(name, "BMP");
    case 2: {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(QSize(std::max(1, bitmap.width() - 1), std::max(1, bitmap.height() - 1)));
        svg.setViewBox(QRect(0, 0, bitmap.width(), bitmap.height()));
        QPainter p;
        if (!p.begin(&svg))
            return false;
        p.drawImage(QRect(0, 0, bitmap.width(), bitmap.height()), bitmap);
        return p.end();
    }
    case 3: {
        QImageWriter writer(name, "JPEG");
        writer.setQuality(100);
        writer.setProgressiveScanWrite(true);
        return writer.write(bitmap);
    }
    case 4:
        return chart::WriteGif(bitmap, name).isEmpty();
    default:
        return false;
    }
}

QSize PrintSize(int w, int h, int pw, int ph) {
    if (w <= 0 || h <= 0)
        return {0, 0};
    // The tighter side decides: 400 x 200 on a page of 1000 x 1000 gives min(2.5, 5) = 2.5, so
    // 1000 x 500. The casts round down.
    const double scale = std::min(double(pw) / w, double(ph) / h);
    return {int(scale * w), int(scale * h)};
}

int PictureType(const std::string& fileName) {
    const QString ext = QString::fromStdString(std::filesystem::path(fileName).extension().string())
                            .toLower()
                            .mid(1);
    // The lower-casing makes ".JPG" type 3, while ".jpeg" is not listed and gives 0.
    return ext == "bmp" ? 1 : ext == "svg" ? 2 : ext == "jpg" ? 3 : ext == "gif" ? 4 : 0;
}
