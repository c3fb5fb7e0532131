/*
 * Lets the user change the line colour, line width, fill colour and label font of one model object
 * in a single dialog that is reused from call to call. EditAppearance takes the object's values as
 * an Appearance, Edit loads them into the form's fields and runs the dialog, and the values reach
 * the object only after OK. While the dialog is open, a chosen colour or font goes straight into
 * the fields, but the line width stays in the slider until Button1Click copies it. Rows that the
 * object lacks are switched off for that one show.
 */
#include "dialogs/Utseende.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/paint/PainterSurface.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TUtseende* Utseende = nullptr;

namespace {

// The colour arrives as the integer form the fields hold and goes into the style sheet by its
// name. The grey border keeps the panel visible when its colour equals the dialog's background.
void Paint(QFrame* panel, int color) {
    panel->setStyleSheet(QString("background-color: %1; border: 1px solid gray;")
                             .arg(ColorFromTColor(color).name()));
}

QFrame* ColourPanel(QWidget* parent, const char* name) {
    auto* panel = Make<QFrame>(parent, name);
    panel->setMinimumSize(73, 22);
    return panel;
}

} // namespace

TUtseende::TUtseende(QWidget* parent) : Form(parent) {
    setObjectName("Utseende");
    SetCaption(Tr("Appearance", "Utseende"));
    SetHelpContext(80);
    auto* grid = new QGridLayout;
    Label1 = Make<QLabel>(this, "Label1", Tr("Line colour", "Linjefärg"));
    PanelLineColor = ColourPanel(this, "PanelLineColor");
    ChangeLineColor = Make<QPushButton>(this, "ChangeLineColor", Tr("Change", "Ändra"));
    Label4 = Make<QLabel>(this, "Label4", Tr("Line width", "Linjebredd"));
    // A black bar as high as the width in pixels, at the top of a box with room
    // for the largest width.
    auto* widthBox = Make<QWidget>(this, "LineWidthBox");
    auto* widthRows = new QVBoxLayout(widthBox);
    widthRows->setContentsMargins(0, 0, 0, 0);
    PanelLineWidth = Make<QFrame>(widthBox, "PanelLineWidth");
    PanelLineWidth->setStyleSheet("background-color: black;");
    widthRows->addWidget(PanelLineWidth);
    widthRows->addStretch();
    TrackLineWidth = Make<QSlider>(this, "TrackLineWidth");
    TrackLineWidth->setOrientation(Qt::Horizontal);
    TrackLineWidth->setRange(1, 10);
    TrackLineWidth->setSingleStep(1);
    TrackLineWidth->setPageStep(1);
    TrackLineWidth->setTickInterval(1);
    TrackLineWidth->setTickPosition(QSlider::TicksBelow);
    TrackLineWidth->setValue(5);
    // The slider's maximum of 10 gives a box at least 12 pixels high, so the row does not grow or
    // shrink while the bar changes. The range must be set before this line.
    widthBox->setMinimumHeight(TrackLineWidth->maximum() + 2);
    LabelFillColor = Make<QLabel>(this, "LabelFillColor", Tr("Fill colour", "Fyllnadsfärg"));
    PanelFillColor = ColourPanel(this, "PanelFillColor");
    ChangeFillColor = Make<QPushButton>(this, "ChangeFillColor", Tr("Change", "Ändra"));
    Label3 = Make<QLabel>(this, "Label3", Tr("Font", "Teckensnitt"));
    FName = Make<QLabel>(this, "FName", "FName");
    ChangeFont = Make<QPushButton>(this, "ChangeFont", Tr("Change", "Ändra"));
    FontZoom =
        Make<QCheckBox>(this, "FontZoom",
                        Tr("Adjust font size when zooming", "Justera teckenstorlek vid zoomning"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(PanelLineColor, 0, 1);
    grid->addWidget(ChangeLineColor, 0, 2);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(widthBox, 1, 1);
    grid->addWidget(TrackLineWidth, 1, 2);
    grid->addWidget(LabelFillColor, 2, 0);
    grid->addWidget(PanelFillColor, 2, 1);
    grid->addWidget(ChangeFillColor, 2, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(FName, 3, 1);
    grid->addWidget(ChangeFont, 3, 2);
    grid->addWidget(FontZoom, 4, 0, 1, 3);
    QBoxLayout* row = forms::LayOutAbove(*this, grid);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, row, forms::AllButtons, "Button1");
    Button1 = b.Ok;
    Button2 = b.Cancel;
    Button3 = b.Help;
    Button2->setObjectName("Button2");
    Button3->setObjectName("Button3");
    // Frames and labels have no clicked signal, so double clicks on these three reach the dialog
    // through eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(PanelLineColor), static_cast<QWidget*>(PanelFillColor),
                       static_cast<QWidget*>(FName)})
        w->installEventFilter(this);
    connect(ChangeLineColor, &QPushButton::clicked, this, &TUtseende::ChangeLineColorClick);
    connect(ChangeFillColor, &QPushButton::clicked, this, &TUtseende::ChangeFillColorClick);
    connect(ChangeFont, &QPushButton::clicked, this, &TUtseende::ChangeFontClick);
    connect(TrackLineWidth, &QSlider::valueChanged, this, &TUtseende::TrackLineWidthChange);
    connect(Button1, &QPushButton::clicked, this, &TUtseende::Button1Click);
    // The slider got its value before its signal was connected, so the bar's first height has to
    // be set by a direct call.
    TrackLineWidthChange();
}

// A double click on a colour panel or the font name does the same as the Change button of that
// row. The colour rows ask the button whether it is enabled, because ShowRows may have switched
// the row off; the font row has no such switch. The event is passed on to the base class in either
// case.
bool TUtseende::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == PanelLineColor && ChangeLineColor->isEnabled())
            ChangeLineColorClick();
        else if (watched == PanelFillColor && ChangeFillColor->isEnabled())
            ChangeFillColorClick();
        else if (watched == FName)
            ChangeFontClick();
    }
    return Form::eventFilter(watched, event);
}

// The argument is a bit mask of Appearance flags. Labels, buttons and the slider are greyed, but
// the colour panels and the width bar are hidden, since they would otherwise show a value the
// object does not have. With LineColour and LineWidth set, for example, the fill label and its
// button go grey and the fill panel disappears.
void TUtseende::ShowRows(unsigned rows) {
    const bool line = rows & Appearance::LineColour, width = rows & Appearance::LineWidth,
               fill = rows & Appearance::FillColour;
    Label1->setEnabled(line);
    PanelLineColor->setVisible(line);
    ChangeLineColor->setEnabled(line);
    Label4->setEnabled(width);
    PanelLineWidth->setVisible(width);
    TrackLineWidth->setEnabled(width);
    LabelFillColor->setEnabled(fill);
    PanelFillColor->setVisible(fill);
    ChangeFillColor->setEnabled(fill);
}

// Previews the family name and the colour only; size, bold, italic and underline are not applied
// to the label.
void TUtseende::ShowFontName() {
    FName->setText(FontName);
    FName->setStyleSheet(QString("color: %1;").arg(PlatformColor(FontColor).name()));
}

void TUtseende::FormShow() {
    Paint(PanelLineColor, LineColor);
    Paint(PanelFillColor, FillColor);
    ShowFontName();
    TrackLineWidth->setValue(LimitLineWidth(LineWidth));
    // A slider signals only when its value changes. If it already stands at the wanted width, say
    // 5, the line above gives no signal, so the bar is brought up to date here.
    TrackLineWidthChange();
    // Over the editor that opened it, also when shown again.
    raise();
    Button1->setFocus();
}

// The field and the panel change together, and only when the colour box reports a choice. The
// focus goes back to OK either way.
void TUtseende::ChangeLineColorClick() {
    QColor colour = ColorFromTColor(LineColor);
    if (forms::ColourBox(colour)) {
        LineColor = TColorFromColor(colour);
        Paint(PanelLineColor, LineColor);
    }
    Button1->setFocus();
}

void TUtseende::ChangeFillColorClick() {
    QColor colour = ColorFromTColor(FillColor);
    if (forms::ColourBox(colour)) {
        FillColor = TColorFromColor(colour);
        Paint(PanelFillColor, FillColor);
    }
    Button1->setFocus();
}

void TUtseende::ChangeFontClick() {
    // QFont does not take a point size of zero or less as given, so such a stored size starts the
    // font box at 1.
    QFont font(FontName, std::max(1, FontSize));
    font.setBold(FontBold);
    font.setItalic(FontItalic);
    font.setUnderline(FontUnderline);
    // A system colour shows as the colour the canvas draws it in.
    const QColor shown = PlatformColor(FontColor);
    QColor colour = shown;
    if (forms::FontBox(font, colour)) {
        FontName = font.family();
        FontSize = font.pointSize();
        // A system colour stays one unless another colour was chosen.
        if (colour != shown)
            FontColor = TColorFromColor(colour);
        FontBold = font.bold();
        FontItalic = font.italic();
        FontUnderline = font.underline();
        ShowFontName();
    }
    Button1->setFocus();
}

void TUtseende::TrackLineWidthChange() {
    PanelLineWidth->setFixedHeight(TrackLineWidth->value());
    // Placed now, so the bar shows the width the slider gives at once.
    PanelLineWidth->parentWidget()->layout()->activate();
}

// Only the width is collected here, because the other handlers store their values as soon as they
// are chosen. Edit reads LineWidth after ShowModal has returned.
void TUtseende::Button1Click() {
    LineWidth = TrackLineWidth->value();
}

bool TUtseende::Edit(Appearance& a) {
    LineColor = a.LineColor;
    FillColor = a.FillColor;
    LineWidth = a.Width;
    FontSize = a.Font.FontSize;
    FontColor = a.Font.FontColor;
    FontName = forms::Q(a.Font.FontName);
    FontBold = a.Font.Bold;
    FontItalic = a.Font.Italic;
    FontUnderline = a.Font.Underline;
    // The zoom choice has no field of its own: the check box holds it from here until it is read
    // back after OK.
    FontZoom->setChecked(a.Font.ScaleFont);
    ShowRows(a.Rows);
    const bool ok = ShowModal() == forms::mrOk;
    // The form is shared, so all rows are switched on again whether the user chose OK or Cancel;
    // the mask holds for this show only.
    ShowRows(Appearance::LineColour | Appearance::LineWidth | Appearance::FillColour);
    // After Cancel the fields may still hold abandoned choices. They do no harm to the next
    // object, since each Edit call begins by overwriting them.
    if (!ok)
        return false;
    // Values of switched-off rows are written back too. Their colours are unchanged because the
    // buttons were disabled, while the width is whatever the slider held.
    a.LineColor = LineColor;
    a.FillColor = FillColor;
    a.Width = LineWidth;
    a.Font.FontSize = FontSize;
    a.Font.FontColor = FontColor;
    a.Font.FontName = forms::S(FontName);
    a.Font.Bold = FontBold;
    a.Font.Italic = FontItalic;
    a.Font.Underline = FontUnderline;
    a.Font.ScaleFont = FontZoom->isChecked();
    return true;
}

// The dialog works on a copy of the values, so the object itself is first touched by
// ApplyAppearance after OK. The form is created on the first call and kept in Utseende for the
// next ones.
template <class T> bool EditAppearance(T& object) {
    if (!Utseende)
        Utseende = forms::Create<TUtseende>();
    Appearance a = AppearanceOf(object);
    if (!Utseende->Edit(a))
        return false;
    ApplyAppearance(object, a);
    return true;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further type needs its own line, and calls to AppearanceOf and
// ApplyAppearance that accept it.
template bool EditAppearance<zon>(zon&);
template bool EditAppearance<fenhet>(fenhet&);
template bool EditAppearance<senhet>(senhet&);
template bool EditAppearance<eport>(eport&);
template bool EditAppearance<knut>(knut&);
template bool EditAppearance<kenhet>(kenhet&);
