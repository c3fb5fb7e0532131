#pragma once
// GIF pictures through giflib: at most 256 colours, the most frequent ones
// kept exactly (a chart has few), the rest mapped to the nearest.
#include <QImage>
#include <QString>

namespace chart {

// Empty text on success, else the reason.
QString WriteGif(const QImage& image, const QString& file);

} // namespace chart
