/*
 * Writes an image as a GIF of one frame in two passes over the pixels. The first counts colours
 * and builds the palette, the second turns each row into palette indices for giflib. Once the file
 * is open a failure only clears a flag, so the colour map and the file are still released at the
 * end.
 */
#include "platform/chart/GifWriter.h"

#include <gif_lib.h>

#include <QFile>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace chart {

namespace {

// Squared distance orders colours just as the true one does; the largest value, 3 * 255 * 255 =
// 195075, fits an int.
int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

QString WriteGif(const QImage& source, const QString& file) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return QStringLiteral("Empty picture");
    std::unordered_map<QRgb, long> counts;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<QRgb, long>> byCount(counts.begin(), counts.end());
    // Ties are broken by colour value, because the hash map's order is arbitrary and would
    // otherwise decide which colours get in.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second > b.second || (a.second == b.second && a.first < b.first);
    });
    const int colours = int(std::min<size_t>(256, byCount.size()));
    std::unordered_map<QRgb, GifByteType> index;
    // Always 256 entries, since giflib accepts only powers of two; unused ones stay black.
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    for (int i = 0; i < colours; ++i) {
        const QRgb c = byCount[size_t(i)].first;
        palette[size_t(i)] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        index[c] = GifByteType(i);
    }
    // A colour outside the palette is searched for once and then remembered in index. On equal
    // distance the lower index wins, which is the more frequent colour.
    const auto lookup = [&](QRgb c) {
        if (auto it = index.find(c); it != index.end())
            return it->second;
        int best = 0;
        for (int i = 1; i < colours; ++i)
            if (Distance(c, byCount[size_t(i)].first) < Distance(c, byCount[size_t(best)].first))
                best = i;
        return index[c] = GifByteType(best);
    };

    const QByteArray name = QFile::encodeName(file);
    int error = 0;
    GifFileType* gif = EGifOpenFileName(name.constData(), false, &error);
    if (!gif)
        return QStringLiteral("The file %1 could not be written: %2")
            .arg(file, GifErrorString(error));
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifByteType> row(static_cast<size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            row[size_t(x)] = lookup(line[x] | 0xff000000u);
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok ? QString() : QStringLiteral("The file %1 could not be written").arg(file);
}

} // namespace chart
