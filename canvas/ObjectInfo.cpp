/*
 * Shows text and a picture for one ObjectInfoContent. ShowContent copies the content, sets the
 * text and requests a repaint; the later paint event of PBox is caught by eventFilter, which has
 * PaintPicture render the stored copy into the off-screen Picture and then copies that to the
 * widget. The memo's font and colour are loaded from the settings store in the constructor and
 * written back after a font choice and on destruction. The two static function objects,
 * DrawCircuit and ReadEquivalent, can be replaced or unset from outside.
 */
#include "canvas/ObjectInfo.h"

#include "canvas/Canvas.h"
#include "canvas/ToolBox.h"
#include "model/CircuitPicture.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/Registry.h"
#include "results/queries/ekvmatfiltext2yrla/Ekvmatfiltext2yrla.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>

// The leading :: inside the lambda selects the free function. Without it the name would be looked
// up in the class first and find this member, which would then call itself without end.
std::function<void(DrawSurface&, const TextList&, int, int, bool)> TObjectInfo::DrawCircuit =
    [](DrawSurface& s, const TextList& lines, int width, int height, bool refPlaneLabel) {
        ::DrawCircuit(s, lines, width, height, refPlaneLabel);
    };
// Quiet on any fault: the window is refilled on every pointer move.
std::function<bool(const std::string&, EquivalentSummary&)> TObjectInfo::ReadEquivalent =
    [](const std::string& file, EquivalentSummary& summary) {
        try {
            const Eigen::RowVector3d f = ekvmatfiltext2yrla::EquivalentFigures(file);
            // The limits are checked before the casts below, because converting a double that does
            // not fit an int is undefined; 1e9 still fits a 32-bit int. The third figure stays a
            // double and need only be finite. A refusal here leaves the summary untouched, since
            // it is filled only afterwards.
            if (!(f.allFinite() && f(0) >= 0 && f(0) <= 1e6 && f(1) >= 0 && f(1) <= 1e9))
                return false;
            summary.Connections = int(f(0));
            summary.Frequencies = int(f(1));
            summary.HighestFrequency = f(2);
            return true;
        } catch (...) {
            return false;
        }
    };

namespace {
const char* const kSettings = "Settings";
} // namespace

TObjectInfo::TObjectInfo(forms::ProgramServices* form, QWidget* parent)
    : QDockWidget(parent), form_(form) {
    setObjectName("ObjectInfo");
    setWindowTitle(forms::Tr("Object information", "Objektinformation"));
    Splitter1 = forms::Make<QSplitter>(this, "Splitter1");
    Splitter1->setOrientation(Qt::Vertical);
    Splitter1->setChildrenCollapsible(false);
    Memo1 = forms::Make<QPlainTextEdit>(Splitter1, "Memo1");
    Memo1->setReadOnly(true);
    // Long lines (names, file lists) wrap, at a blank where there is one, so
    // that the narrow window never cuts them.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // With this policy the edit sends a signal instead of opening its built-in menu, so the
    // connection below can show PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Font1 = PopupMenu1->addAction(forms::Tr("Font...", "Teckensnitt..."));
    Font1->setObjectName("Font1");
    connect(Font1, &QAction::triggered, this, &TObjectInfo::Font1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });
    PBox = forms::Make<QWidget>(Splitter1, "PBox");
    PBox->setMinimumSize(10, 10);
    PBox->setAutoFillBackground(false);
    // PBox is a plain QWidget without a paint method of its own, so its paint events are taken
    // over in eventFilter.
    PBox->installEventFilter(this);
    Splitter1->addWidget(Memo1);
    Splitter1->addWidget(PBox);
    Splitter1->setSizes({105, 160});
    setWidget(Splitter1);
    resize(257, 270);

    sys::Registry store;
    QFont font = Memo1->font();
    font.setFamily(
        forms::Q(store.ReadString(kSettings, "ObjInfo_FontName", forms::S(font.family()))));
    // pointSize() is -1 for a font sized in pixels, and setPointSize needs a value above zero. The
    // inner max corrects the default and the outer one the stored value: a stored 0 becomes 1.
    font.setPointSize(std::max(
        1, store.ReadInteger(kSettings, "ObjInfo_FontSize", std::max(1, font.pointSize()))));
    font.setBold(store.ReadBool(kSettings, "ObjInfo_FontBold", false));
    font.setItalic(store.ReadBool(kSettings, "ObjInfo_FontItalic", false));
    font.setUnderline(store.ReadBool(kSettings, "ObjInfo_FontUnderLine", false));
    Memo1->setFont(font);
    // Until a colour has been stored, the palette keeps its own text colour instead of being
    // forced to the fallback 0.
    if (store.ValueExists(kSettings, "ObjInfo_FontColor")) {
        QPalette pal = Memo1->palette();
        pal.setColor(QPalette::Text,
                     ColorFromTColor(store.ReadInteger(kSettings, "ObjInfo_FontColor", 0)));
        Memo1->setPalette(pal);
    }
    // Must follow setFont, because the minimum height is worked out from the font's line spacing.
    KeepLinesOfText();
}

// The height is three lines plus frame, contents and document margins. With a line spacing of 15
// and margins of 10 in all, the minimum is 3 * 15 + 10 = 55 pixels. Call it again whenever the
// font changes.
void TObjectInfo::KeepLinesOfText() {
    constexpr int kLines = 3;
    const int margins = Memo1->frameWidth() * 2 + Memo1->contentsMargins().top() +
                        Memo1->contentsMargins().bottom() +
                        2 * int(Memo1->document()->documentMargin());
    Memo1->setMinimumHeight(kLines * Memo1->fontMetrics().lineSpacing() + margins);
}

// Memo1 can still be read here: Qt deletes child widgets in the base class destructor, which runs
// after this body.
TObjectInfo::~TObjectInfo() {
    WriteFont();
}

void TObjectInfo::WriteFont() const {
    sys::Registry store;
    const QFont font = Memo1->font();
    store.WriteString(kSettings, "ObjInfo_FontName", forms::S(font.family()));
    store.WriteInteger(kSettings, "ObjInfo_FontSize", font.pointSize());
    store.WriteInteger(kSettings, "ObjInfo_FontColor",
                       TColorFromColor(Memo1->palette().color(QPalette::Text)));
    store.WriteBool(kSettings, "ObjInfo_FontBold", font.bold());
    store.WriteBool(kSettings, "ObjInfo_FontItalic", font.italic());
    store.WriteBool(kSettings, "ObjInfo_FontUnderLine", font.underline());
}

void TObjectInfo::ShowContent(const ObjectInfoContent& content) {
    Content = content;
    QString text;
    for (const std::string& line : Content.Lines)
        text += (text.isEmpty() ? "" : "\n") + forms::Q(line);
    Memo1->setPlainText(text);
    // update() only schedules a paint, so the picture is drawn later from the Content copy, and
    // several calls in quick succession may end in a single paint.
    PBox->update();
}

void TObjectInfo::Font1Click() {
    QFont font = Memo1->font();
    QPalette palette = Memo1->palette();
    QColor colour = palette.color(QPalette::Text);
    // The dialog works on local copies; when it returns false, neither the memo nor the stored
    // settings change.
    if (!forms::FontBox(font, colour))
        return;
    Memo1->setFont(font);
    palette.setColor(QPalette::Text, colour);
    Memo1->setPalette(palette);
    KeepLinesOfText();
    // Kept at once: the program may end without this window being destroyed.
    WriteFont();
}

void TObjectInfo::PaintPicture() {
    // At least one pixel each way, since a QImage with a zero side is a null image that cannot be
    // painted on.
    const int w = std::max(1, PBox->width()), h = std::max(1, PBox->height());
    Picture.Resize(w, h);
    Picture.Image.fill(Qt::white);
    // Picture lives on between paints, so pen and brush are set afresh each time; otherwise
    // settings left by the previous drawing would carry over into this one.
    Picture.PenColor = colours::Black;
    Picture.PenWidth = 1;
    Picture.BrushColor = colours::White;
    Picture.BrushClear = false;
    switch (Content.Shown) {
    case ObjectInfoContent::Picture::CableSection:
        DrawCableSection(Picture, Content, w, h);
        break;
    case ObjectInfoContent::Picture::Circuit:
        // Calling an empty std::function throws, so an unset hook leaves just the white
        // background.
        if (DrawCircuit)
            DrawCircuit(Picture, Content.PictureLines, w, h, Content.RefPlaneLabel);
        break;
    case ObjectInfoContent::Picture::Port:
        DrawPortPicture(Picture, Content, w, h);
        break;
    case ObjectInfoContent::Picture::None:
        break;
    }
}

bool TObjectInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PBox && event->type() == QEvent::Paint) {
        // Rendering finishes before the painter on PBox is opened. That painter is allowed only
        // during the widget's paint event, which is why the copy is made here. Returning true ends
        // the handling of the event.
        PaintPicture();
        QPainter painter(PBox);
        painter.drawImage(0, 0, Picture.Image);
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void TObjectInfo::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    emit Shown();
}

// A dock can also be hidden by its own close button, so the action's check mark is cleared here
// and not where the action is handled. While the program is closing the action is left alone.
void TObjectInfo::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    if (form_ && !form_->Closing)
        if (QAction* item = form_->Action("Visaobjektinformation1"))
            item->setChecked(false);
}

void TObjectInfo::mouseReleaseEvent(QMouseEvent* event) {
    QDockWidget::mouseReleaseEvent(event);
    // The keys go back to the drawing tools.
    auto* canvas = form_ ? qobject_cast<TCanvas*>(form_->Canvas) : nullptr;
    // Focus goes to the tool box only while it is visible; otherwise the program's main window
    // gets it.
    if (canvas && canvas->ToolBox && canvas->ToolBox->isVisible())
        canvas->ToolBox->setFocus();
    else if (form_)
        form_->Window().setFocus();
}
