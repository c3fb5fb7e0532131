#pragma once
// GIF pictures through giflib: at most 256 colours, the most frequent ones
// kept exactly (a chart has few), the rest mapped to the nearest.
#include <QByteArray>
#include <QImage>

#include <string>

namespace pictures {

// The GIF file of `image` into `bytes`; empty text on success, else the reason.
std::string EncodeGif(const QImage& image, QByteArray& bytes);

} // namespace pictures
