/*
 * Turns a 3D panel into a picture file, a printed page or a print preview. SavePanel asks for the
 * file and leaves the writing to WritePanel, while PreviewPanel lets the preview draw through
 * PrintPanel. WritePanel and PrintPanel both switch the panel's bevel off while they draw and on
 * again afterwards.
 */
#include "canvas/tools3d/PanelPictures.h"

#include "platform/base/Messages.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"

#include <QPrinter>

namespace panelpictures {

std::string WritePanel(TDraw3D& panel, const std::string& name, int type) {
    // Pictures keep the panel's colour, without the bevel.
    panel.Bevel = false;
    // An empty reason means success throughout. The SVG bytes are written only if the drawing
    // succeeded, and a failure of either step gets the file name put in front.
    std::string reason;
    if (type == 2) {
        QByteArray svg;
        const QSize size = panel.size();
        reason = pictures::DrawSvg(
            size, QRect(QPoint(0, 0), size), [&](QPainter& p) { panel.Render(p, size); }, svg);
        if (reason.empty())
            reason = pictures::WriteBytes(name, svg);
        if (!reason.empty())
            reason = "The file " + name + " could not be written: " + reason;
    } else {
        SaveBitmapToFile(panel.Picture(), name, type, &reason);
    }
    panel.Bevel = true;
    return reason;
}

void SavePanel(TDraw3D& panel, const forms::Text& caption, const std::filesystem::path& folder) {
    const auto chosen = pictures::ChoosePictureFile(
        {.Caption = caption,
         .Filter = "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|SVG (*.svg)|*.svg",
         .Extensions = {".gif", ".jpg", ".bmp", ".svg"},
         .Folder = QString::fromStdString(folder.string()),
         .TypeOf = PictureType,
         .RefuseType =
             [] { forms::MessageBox("Wrong type of file", base::Msg(1), forms::Icon::Warning); },
         .AskOverwrite =
             [](const std::string& name) {
                 return forms::MessageBox("The file " + name + ", already exists, overwrite?",
                                          "Confirm", forms::Icon::Question,
                                          forms::buttons::YesNoCancel);
             }});
    if (!chosen)
        return;
    std::string reason;
    {
        // The busy cursor lasts only for this block, so it is gone before an error box opens.
        forms::BusyCursor busy;
        reason = WritePanel(panel, chosen->Name, chosen->Type);
    }
    if (!reason.empty())
        forms::ErrorBox(reason);
}

bool PrintPanel(TDraw3D& panel, QPrinter& printer) {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize size = panel.size();
    const QSize fit = pictures::PrintSize(size.width(), size.height(), page.width(), page.height());
    QPainter painter;
    // With an empty fit the painter is never begun on the printer.
    if (fit.isEmpty() || !painter.begin(&printer))
        return false;
    // Render keeps drawing in panel units and the painter enlarges them: a 400 by 300 panel fitted
    // to 4000 by 3000 is scaled by 10 both ways.
    painter.scale(double(fit.width()) / size.width(), double(fit.height()) / size.height());
    panel.Bevel = false;
    panel.Render(painter, size);
    panel.Bevel = true;
    return painter.end();
}

void PreviewPanel(TDraw3D& panel, const std::filesystem::path& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    if (!pdf.empty())
        pictures::UsePdfWithoutPrinter(printer, pdf);
    // The panel is captured by reference, so it has to outlive the preview.
    forms::PrintPreview(printer, [&panel](QPrinter& p) { return PrintPanel(panel, p); });
}

} // namespace panelpictures
