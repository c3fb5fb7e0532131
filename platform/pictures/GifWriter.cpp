/*
 * Encodes an image as GIF in two passes: the first counts colours to build the palette, the second
 * turns each row into palette indices for giflib. giflib's output arrives through Append in the
 * caller's array, which is emptied again when giflib reports a failure.
 */
#include "platform/pictures/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace pictures {

namespace {

// The squared distance orders colours as the true one would, without a root: (10, 0, 0) and (13,
// 4, 0) give 9 + 16 = 25.
int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

std::string Reason(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "GIF error " + std::to_string(error);
}

// giflib's output function: appends to the QByteArray the file was opened with.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

std::string EncodeGif(const QImage& source, QByteArray& bytes) {
    // This format makes each scan line an array of QRgb, which the casts below rely on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return "Empty picture";
    std::unordered_map<QRgb, long> counts;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The top byte is forced to opaque so that one colour has one key; the lookup of the
        // second pass must do the same.
        for (int x = 0; x < w; ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<QRgb, long>> byCount(counts.begin(), counts.end());
    // Equal counts are ordered by colour value, so the palette does not depend on the hash map's
    // order.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second > b.second || (a.second == b.second && a.first < b.first);
    });
    const int colours = int(std::min<size_t>(256, byCount.size()));
    std::unordered_map<QRgb, GifByteType> index;
    // giflib wants a power of two as the palette size; entries beyond the colours found stay
    // black.
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    for (int i = 0; i < colours; ++i) {
        const QRgb c = byCount[size_t(i)].first;
        palette[size_t(i)] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        index[c] = GifByteType(i);
    }
    const auto lookup = [&](QRgb c) {
        if (auto it = index.find(c); it != index.end())
            return it->second;
        int best = 0;
        for (int i = 1; i < colours; ++i)
            if (Distance(c, byCount[size_t(i)].first) < Distance(c, byCount[size_t(best)].first))
                best = i;
        // The answer is stored in index, so each colour outside the palette is searched for only
        // once.
        return index[c] = GifByteType(best);
    };

    bytes.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Append, &error);
    if (!gif)
        return Reason(error);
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
    if (!ok)
        error = gif->Error;
    // Closing writes the end of the file and frees gif, so it also runs after a failure, and gif
    // must not be read afterwards.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        bytes.clear();
    return ok ? std::string() : "GIF encoding failed: " + Reason(error);
}

} // namespace pictures
