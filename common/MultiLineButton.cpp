#include "common/MultiLineButton.h"

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

TMultiLineButton::TMultiLineButton(QWidget* parent) : QPushButton(parent) {
    SetMultiLine(true);
}

TMultiLineButton::TMultiLineButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    SetMultiLine(true);
}

TMultiLineButton::~TMultiLineButton() = default;

void TMultiLineButton::SetMultiLine(bool value) {
    multiLine_ = value;
    // A push button is never narrower than its one-line caption and its height is
    // fixed; a wrapping one may shrink to its widest word and needs the layout to
    // hand it the height that its width calls for.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(value ? QSizePolicy::Preferred : QSizePolicy::Minimum);
    policy.setVerticalPolicy(value ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(value);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

// An icon or a menu indicator needs the style's own label layout, which is one
// line; such buttons keep the plain look.
bool TMultiLineButton::Wraps() const {
    return multiLine_ && icon().isNull() && !menu();
}

int TMultiLineButton::TextFlags() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

QRect TMultiLineButton::ContentsRect(const QStyleOptionButton& option) const {
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QSize TMultiLineButton::minimumSizeHint() const {
    if (!Wraps())
        return QPushButton::minimumSizeHint();
    // Narrow enough for the widest word: below that the caption no longer fits.
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString& word :
         text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, word).width());
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize oneLine = QPushButton::sizeHint();
    const QSize contents(widest, metrics.height());
    QSize size = style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
    size.setHeight(oneLine.height());
    return size.boundedTo(oneLine);
}

bool TMultiLineButton::hasHeightForWidth() const {
    return Wraps();
}

int TMultiLineButton::heightForWidth(int width) const {
    if (!Wraps())
        return QPushButton::heightForWidth(width);
    const int oneLine = QPushButton::sizeHint().height();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width, oneLine);
    const int textWidth = std::max(1, ContentsRect(option).width());
    const QRect text =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, 1 << 20), TextFlags(), this->text());
    const QSize needed = style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                   QSize(textWidth, text.height()), this);
    return std::max(oneLine, needed.height());
}

void TMultiLineButton::paintEvent(QPaintEvent* event) {
    if (!Wraps()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's push button, with its label drawn wrapped: bevel (default-button
    // frame included), caption in the enabled or disabled colour, focus frame.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect contents = ContentsRect(option);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(contents, TextFlags(), option.palette,
                         option.state & QStyle::State_Enabled, option.text, QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
