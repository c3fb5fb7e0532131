/*
 * Holds one chart that fills the window and the pop-up menu through which it is copied, printed,
 * saved and kept on top. A derived window fills the menu with the protected Add functions; until
 * the stay-on-top item is added, StayOnTop() answers false. That item's tick is the state that is
 * stored, and SetStayOnTop() keeps the tick and the window flag in step. Pictures and clipboard
 * copies are drawn with the inner bevel switched off for the moment.
 */
#include "solver/shell/ChartWindow.h"

#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/pictures/ChoosePicture.h"
#include "platform/pictures/Pictures.h"
#include "platform/system/Registry.h"
#include "results/forms/VisaGraf.h"
#include "solver/shell/SolverSettingsStore.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// The save dialog's types in its order: the metafiles of old are written as
// SVG and PDF.
constexpr const char* kExtensions[] = {".svg", ".pdf", ".bmp", ".jpg"};

// Gives the type's position counted from 1, or 0 for a name without a dot or with an extension not
// in the list. Only the text after the last dot counts: "a.b.PDF" becomes ".pdf" and gives 2.
int ChartPictureType(const std::string& name) {
    const QString file = QString::fromStdString(name);
    if (!file.contains('.'))
        return 0;
    const QString suffix = QStringLiteral(".") + file.section('.', -1).toLower();
    for (int i = 0; i < 4; ++i)
        if (suffix == QLatin1String(kExtensions[i]))
            return i + 1;
    return 0;
}

} // namespace

TSolverChartWindow::TSolverChartWindow(const char* stayOnTopValue, QWidget* parent)
    : Form(parent), stayOnTopValue_(stayOnTopValue) {
    setWindowFlag(Qt::Window, true);
    Chart1 = new chart::Chart(this);
    Chart1->setObjectName("Chart1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal carries a point in the chart's own coordinates, while a menu opens at screen
    // coordinates.
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });
}

QAction* TSolverChartWindow::AddItem(const char* name, const char* caption,
                                     const std::function<void()>& handler) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    return a;
}

void TSolverChartWindow::AddSeparator(const char* name) {
    PopupMenu1->addSeparator()->setObjectName(name);
}

void TSolverChartWindow::AddStayOnTopItem() {
    Stayontop1 = PopupMenu1->addAction(QStringLiteral("Stay on top"));
    Stayontop1->setObjectName("Stayontop1");
    Stayontop1->setCheckable(true);
    // Qt has flipped the tick before triggered arrives. From off it is now on, is set back to off
    // here, and Stayontop1Click() then turns it and the window flag on together. setChecked() does
    // not emit triggered, so this does not call itself.
    connect(Stayontop1, &QAction::triggered, this, [this] {
        Stayontop1->setChecked(!Stayontop1->isChecked()); // the handler toggles
        Stayontop1Click();
    });
    SetStayOnTop(true);
}

bool TSolverChartWindow::StayOnTop() const {
    return Stayontop1 && Stayontop1->isChecked();
}

void TSolverChartWindow::SetStayOnTop(bool onTop) {
    if (Stayontop1)
        Stayontop1->setChecked(onTop);
    // Has to be read before the flag changes, since afterwards the window counts as hidden; a
    // window not yet shown stays that way.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window.
    if (shown)
        show();
}

void TSolverChartWindow::Stayontop1Click() {
    SetStayOnTop(!StayOnTop());
}

void TSolverChartWindow::ReadStayOnTop() {
    sys::Registry store(sys::kSolverKey);
    SetStayOnTop(store.OpenKey("Startup").ReadBool(stayOnTopValue_, false));
}

void TSolverChartWindow::WriteStayOnTop() {
    sys::Registry store(sys::kSolverKey);
    store.OpenKey("Startup").WriteBool(stayOnTopValue_, StayOnTop());
    TellSettingsFailure(store.Sync());
}

void TSolverChartWindow::CopyChart(bool vector) {
    Chart1->BevelInner = chart::Bevel::None;
    Chart1->CopyToClipboard(vector);
    Chart1->BevelInner = chart::Bevel::Lowered;
    Chart1->Invalidate();
}

void TSolverChartWindow::PrintChart(const QMarginsF& percent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setColorMode(QPrinter::Color);
    forms::PrintPreview(printer, [this, percent](QPrinter& p) {
        QPainter painter;
        if (!painter.begin(&p))
            return false;
        // Only the size of the printable area is taken: the painter's origin already lies at its
        // top left corner.
        const QRect page(QPoint(0, 0), p.pageLayout().paintRectPixels(p.resolution()).size());
        // With a page 2000 wide and margins of 10 and 5 per cent left and right, the chart starts
        // at 200 and is 2000 * 85 / 100 = 1700 wide.
        const QRect area(int(page.width() * percent.left() / 100),
                         int(page.height() * percent.top() / 100),
                         int(page.width() * (100 - percent.left() - percent.right()) / 100),
                         int(page.height() * (100 - percent.top() - percent.bottom()) / 100));
        Chart1->RenderFitted(painter, area);
        return painter.end();
    });
}

std::string TSolverChartWindow::WriteChartPicture(const std::string& name) {
    const chart::Bevel inner = Chart1->BevelInner;
    Chart1->BevelInner = chart::Bevel::None;
    const QString reason = Chart1->Export(QString::fromStdString(name));
    // Export() hands back its failure as text, so the bevel returns to what it was after a failed
    // export too.
    Chart1->BevelInner = inner;
    return reason.toStdString();
}

void TSolverChartWindow::SaveChart() {
    // The filter, the extension list and the numbers from ChartPictureType() follow one order; a
    // new type must be put at the same place in each.
    const auto chosen = pictures::ChoosePictureFile(
        {.Caption = forms::Text("Save in file..."),
         .Filter = "SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf|Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg",
         .Extensions = {std::begin(kExtensions), std::end(kExtensions)},
         .Folder = TVisaGraf::UserFilesFolder(),
         .TypeOf = ChartPictureType,
         .RefuseType =
             [] { forms::MessageBox("Wrong type of file", "Error !", forms::Icon::Warning); },
         .AskOverwrite =
             [](const std::string& name) {
                 return forms::MessageBox(
                     forms::Str(664) + QString::fromStdString(name) + forms::Str(665),
                     forms::Str(4), forms::Icon::Question, forms::buttons::YesNoCancel);
             }});
    if (!chosen)
        return;
    std::string reason;
    {
        // The inner block ends the busy cursor before an error box can open.
        forms::BusyCursor busy;
        reason = WriteChartPicture(chosen->Name);
    }
    if (!reason.empty())
        forms::ErrorBox(QString::fromStdString(reason));
}
