#pragma once
// The picture writer of every window (canvas, plot windows, 3D views, solver):
// a picture is encoded in memory and written through the atomic file write, so
// a failure leaves an existing file as it was and says why; a new file gets
// the user's usual mode. Also the size of a printed picture and its printing.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <functional>
#include <string>

class QPainter;
class QPrinter;

namespace pictures {

enum class Format { Bmp, Svg, Jpeg, Gif, Png };

// The file of `image` in `format` into `bytes` (JPEG at quality 100,
// progressive; SVG as the image drawn on a canvas one pixel smaller than it,
// the view box the whole image). Empty text on success, else the reason.
std::string Encode(const QImage& image, Format format, QByteArray& bytes);

// An SVG file of `size` (stated in millimetres by the generator) whose view box
// is `viewBox`, drawn by `paint`. Empty text on success, else the reason.
std::string DrawSvg(QSize size, QRect viewBox, const std::function<void(QPainter&)>& paint,
                    QByteArray& bytes);

// Writes `bytes` to `file` atomically; empty text on success, else the reason.
std::string WriteBytes(const std::filesystem::path& file, const QByteArray& bytes);

// Encode and WriteBytes: "The file … could not be written: reason" on failure.
std::string WritePicture(const QImage& image, const std::filesystem::path& file, Format format);

// The picture's size on a page of pw × ph pixels: as large as the page allows
// with the aspect kept, so it never runs off the page.
QSize PrintSize(int w, int h, int pw, int ph);

// A printer that writes `pdf` when no printer is set up.
void UsePdfWithoutPrinter(QPrinter& printer, const std::filesystem::path& pdf);
// Prints `image` at the top left of the page as large as fits, through
// forms::PrintSafely: a file is replaced only by a complete printout. Empty
// text on success, else why not.
std::string PrintPicture(QPrinter& printer, const QImage& image);

} // namespace pictures

// Picture types of the canvas: 1 BMP, 2 SVG (where a metafile was written),
// 3 JPEG, 4 GIF. False when nothing could be written (the reason in `reason`
// when given); any other type writes nothing.
bool SaveBitmapToFile(const QImage& bitmap, const std::string& fileName, int type,
                      std::string* reason = nullptr);

// The type for a file name's extension (".bmp", ".svg", ".jpg", ".gif", any
// case); 0 for any other.
int PictureType(const std::string& fileName);

using pictures::PrintSize;
