#include "canvas/Pictures.h"

#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// Up to 256 colours as they are; more are mapped onto a 6 × 7 × 6 colour cube.
bool WriteGif(const QImage& source, const std::string& fileName) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::map<QRgb, int> index;
    for (int y = 0; y < h && index.size() <= 256; ++y)
        for (int x = 0; x < w && index.size() <= 256; ++x)
            index.emplace(image.pixel(x, y) & 0xFFFFFF, 0);
    std::vector<GifColorType> colours;
    const bool exact = index.size() <= 256;
    if (exact) {
        for (auto& [rgb, i] : index) {
            i = int(colours.size());
            colours.push_back(
                {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
        }
    } else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.push_back(
                        {GifByteType(r * 51), GifByteType(g * 255 / 6), GifByteType(b * 51)});
    }
    while (colours.size() < 256 || (colours.size() & (colours.size() - 1)))
        colours.push_back({0, 0, 0});
    const int bits = std::max(1, int(std::log2(double(colours.size()))));
    int error = 0;
    GifFileType* gif = EGifOpenFileName(fileName.c_str(), false, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    bool ok = map && EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(std::max(w, 1)));
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            line[size_t(x)] =
                exact ? GifPixelType(index[c])
                      : GifPixelType((qRed(c) * 5 + 127) / 255 * 42 +
                                     (qGreen(c) * 6 + 127) / 255 * 6 + (qBlue(c) * 5 + 127) / 255);
        }
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    GifFreeMapObject(map);
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok;
}

} // namespace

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
        return WriteGif(bitmap, fileName);
    default:
        return false;
    }
}

QSize PrintSize(int w, int h, int pw, int ph) {
    if (w <= 0 || h <= 0)
        return {0, 0};
    const double scale = std::min(double(pw) / w, double(ph) / h);
    return {int(scale * w), int(scale * h)};
}

int PictureType(const std::string& fileName) {
    const QString ext = QString::fromStdString(std::filesystem::path(fileName).extension().string())
                            .toLower()
                            .mid(1);
    return ext == "bmp" ? 1 : ext == "svg" ? 2 : ext == "jpg" ? 3 : ext == "gif" ? 4 : 0;
}
