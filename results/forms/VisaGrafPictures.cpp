// The plot window's chart as a picture file, on paper and on the clipboard.
// Pictures are drawn at the chart's size on screen without the panel's
// bevels; afterwards the inner bevel is lowered and the outer raised.
#include "results/forms/VisaGraf.h"

#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

using forms::Str;

namespace {

// The types of the save dialog's filter, in its order; the metafiles of old
// are written as SVG and PDF.
constexpr const char* kExtensions[] = {".gif", ".jpg", ".bmp", ".svg", ".pdf"};

int PlotPictureType(const std::string& name) {
    const QString suffix = QStringLiteral(".") + forms::Q(name).section('.', -1).toLower();
    if (!forms::Q(name).contains('.'))
        return 0;
    for (int i = 0; i < 5; ++i)
        if (suffix == QLatin1String(kExtensions[i]))
            return i + 1;
    return 0;
}

// Switches the bevels off for a picture and sets them as after every
// picture when it ends, whichever way.
class PictureBevels {
public:
    explicit PictureBevels(chart::Chart& c) : chart_(c) {
        chart_.BevelInner = chart_.BevelOuter = chart::Bevel::None;
    }
    ~PictureBevels() {
        chart_.BevelInner = chart::Bevel::Lowered;
        chart_.BevelOuter = chart::Bevel::Raised;
        chart_.Invalidate();
    }
    PictureBevels(const PictureBevels&) = delete;
    PictureBevels& operator=(const PictureBevels&) = delete;

private:
    chart::Chart& chart_;
};

} // namespace

QString TVisaGraf::UserFilesFolder() {
    if (forms::Program())
        return forms::Q(forms::Program()->UserFilesFolder().string());
    // The solver has no project of the main program: the user's documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

std::string TVisaGraf::WritePlotPicture(const std::string& file, int type) {
    PictureBevels bevels(*Chart1);
    return forms::S(
        Chart1->Export(forms::Q(file), {}, type == 5 ? QStringLiteral("pdf") : QString()));
}

void TVisaGraf::SavePlotinFileClick() {
    const auto chosen = pictures::ChoosePictureFile(
        {.Caption = Solver() ? QStringLiteral("Save plot as...") : Str(522),
         .Filter = "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg|"
                   "PDF (*.pdf)|*.pdf",
         .Extensions = {std::begin(kExtensions), std::end(kExtensions)},
         .Folder = UserFilesFolder(),
         .TypeOf = PlotPictureType,
         .RefuseType = Solver() ? std::function<void()>(
                                      [] { forms::ErrorBox(QStringLiteral("Wrong type of file")); })
                                : std::function<void()>(),
         .AskOverwrite = [](const std::string& name) {
             const QString question =
                 Solver()
                     ? QStringLiteral("The file %1, already exists, overwrite?").arg(forms::Q(name))
                     : Str(664) + forms::Q(name) + Str(665);
             return forms::MessageBox(question, Str(4), forms::Icon::Question,
                                      forms::buttons::YesNoCancel);
         }});
    if (!chosen)
        return;
    std::string reason;
    {
        forms::BusyCursor busy;
        reason = WritePlotPicture(chosen->Name, chosen->Type);
    }
    if (!reason.empty())
        forms::ErrorBox(forms::Q(reason));
}

void TVisaGraf::PrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    // No printer set up: the page goes to a PDF file.
    if (forms::Program())
        pictures::UsePdfWithoutPrinter(printer, forms::Program()->UserFilesFolder() / "plot.pdf");
    forms::PrintPreview(printer, [this](QPrinter& p) {
        QPainter painter;
        if (!painter.begin(&p))
            return false;
        PrintTo(painter,
                QRect(QPoint(0, 0), p.pageLayout().paintRectPixels(p.resolution()).size()));
        return painter.end();
    });
}

void TVisaGraf::PrintTo(QPainter& painter, const QRect& page) {
    const QRect area(page.left() + int(page.width() * 0.15), page.top() + int(page.height() * 0.24),
                     int(page.width() * 0.70), int(page.height() * 0.52));
    Chart1->RenderFitted(painter, area);
}

void TVisaGraf::CopytoclipboardClick() {
    PictureBevels bevels(*Chart1);
    Chart1->CopyToClipboard(true);
}

void TVisaGraf::Copytoclipboardasbitmap1Click() {
    PictureBevels bevels(*Chart1);
    Chart1->CopyToClipboard(false);
}
