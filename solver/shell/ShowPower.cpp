/*
 * Shows power budgets as lines of text in a read-only box that fills the window. Heading starts a
 * fresh table and AddLine appends to it, so Heading comes first in a run. ShowCentred opens the
 * window without blocking, which lets lines arrive while it is on screen.
 */
#include "solver/shell/ShowPower.h"

#include <QFontDatabase>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

TShowPower::TShowPower(QWidget* parent) : Form(parent) {
    setObjectName("ShowPower");
    SetCaption("Power budget");
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The columns are made of plain text, so they line up only in a fixed-width font and without
    // wrapping.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    RichEdit1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the text fills the window
    layout->addWidget(RichEdit1);
    // Comes last because sizeHint reads the box's font and the margins of the installed layout.
    resize(sizeHint());
}

QSize TShowPower::sizeHint() const {
    QFont bold = RichEdit1->font();
    bold.setBold(true);
    const QFontMetrics heading(bold), lines(RichEdit1->font());
    // The heading is the widest line; a character to spare.
    const int textWidth =
        heading.horizontalAdvance(engine::PowerHeadingText) + heading.averageCharWidth();
    const QMargins m = layout()->contentsMargins();
    // The text box's frame, document margins and vertical scroll bar.
    const int frame = 2 * (RichEdit1->frameWidth() +
                           static_cast<int>(std::ceil(RichEdit1->document()->documentMargin())));
    const int bar = RichEdit1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Thirteen line heights hold the heading, the empty line and ten budgets, with one over.
    QSize size(textWidth + frame + bar + m.left() + m.right(),
               13 * lines.lineSpacing() + frame + m.top() + m.bottom());
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

void TShowPower::Heading() {
    RichEdit1->clear();
    // append uses the current character format, so the weight is set before the heading and reset
    // after it.
    RichEdit1->setFontWeight(QFont::Bold);
    RichEdit1->append(engine::PowerHeadingText);
    RichEdit1->setFontWeight(QFont::Normal);
    RichEdit1->append("");
}

void TShowPower::AddLine(const engine::PowerBudget& budget) {
    const QString mark = QLocale().decimalPoint();
    // The formatter takes a single char. A German comma passes through; a mark that is longer or
    // outside ASCII, such as the Arabic one, falls back to a point.
    const char c = mark.size() == 1 && mark[0].unicode() < 128 ? mark[0].toLatin1() : '.';
    QScrollBar *across = RichEdit1->horizontalScrollBar(), *down = RichEdit1->verticalScrollBar();
    // append can scroll the box to follow new text, so both positions are saved here and restored
    // afterwards.
    const int x = across->value(), y = down->value();
    RichEdit1->setFontWeight(QFont::Normal);
    RichEdit1->append(QString::fromStdString(engine::FormatPowerLine(budget, c)));
    across->setValue(x);
    down->setValue(y);
}

void TShowPower::ShowCentred() {
    // A window already on screen stays where the user has put it.
    if (!isVisible()) {
        if (const QScreen* screen = this->screen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
    show();
}
