#pragma once
// Pictures of the canvas: the one picture writer (BMP, SVG, JPEG, GIF) and the
// size a picture gets on a printed page.
#include <QImage>
#include <QSize>
#include <string>

// Picture types: 1 BMP, 2 SVG (where a metafile was written), 3 JPEG, 4 GIF.
// False when nothing could be written; any other type writes nothing.
bool SaveBitmapToFile(const QImage& bitmap, const std::string& fileName, int type);

// The picture's size on a page of pw × ph pixels: as large as the page allows
// with the aspect kept, so it never runs off the page.
QSize PrintSize(int w, int h, int pw, int ph);

// The type for a file name's extension (".bmp", ".svg", ".jpg", ".gif", any
// case); 0 for any other.
int PictureType(const std::string& fileName);
