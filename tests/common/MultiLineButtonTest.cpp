/*
 * Tests caption wrapping by painting the button into an image and measuring the band of rows that
 * hold caption-coloured pixels. The fixture gives the caption a red enabled and a green disabled
 * colour, which the pixel tests can tell from a grey or white ground. Heights are compared in
 * units of the font's line spacing, so no test depends on a particular font size. Widgets need a
 * QApplication to exist before the fixture is built.
 */
#include "common/MultiLineButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

const QString kCaption = "Calculate the transfer impedance of the cable";
const QColor kText(255, 0, 0);
const QColor kDisabledText(0, 160, 0);
// The narrow width must break kCaption into at least three lines and the wide one must hold it on
// one, or the comparisons below lose their meaning.
constexpr int kNarrow = 90;
constexpr int kWide = 1200;

// The margin admits edge pixels blended with the ground: half red on white still differs by about
// 127. Greys have equal channels and don't count.
bool Reddish(QRgb p) {
    return qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80;
}
// The disabled green is darker, so the margin is smaller: blended half with white it differs by
// only about 80.
bool Greenish(QRgb p) {
    return qGreen(p) - qRed(p) > 60 && qGreen(p) - qBlue(p) > 60;
}

// Paints the button at the given size and returns the height of the band of
// rows that hold caption pixels (0 when there are none).
int CaptionHeight(QWidget& button, QSize size, const std::function<bool(QRgb)>& isText = Reddish) {
    button.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, which could otherwise pass for caption.
    image.fill(Qt::white);
    button.render(&image);
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isText(image.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

class MultiLineButtonTest : public ::testing::Test {
protected:
    MultiLineButtonTest() : button(kCaption) {
        QPalette palette = button.palette();
        // Active and Inactive get the same colour, so the result doesn't depend on whether the
        // window is active.
        palette.setColor(QPalette::Active, QPalette::ButtonText, kText);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, kText);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
        button.setPalette(palette);
    }

    int LineSpacing() const { return button.fontMetrics().lineSpacing(); }
    // Tall enough for any number of lines, so that only wrapping decides the band.
    int CaptionHeightWhenNarrow() {
        return CaptionHeight(button, QSize(kNarrow, 12 * LineSpacing()));
    }

    TMultiLineButton button;
};

TEST_F(MultiLineButtonTest, WrapsALongCaptionToANarrowWidth) {
    ASSERT_TRUE(button.MultiLine());
    ASSERT_TRUE(button.hasHeightForWidth());
    const int oneLine = button.heightForWidth(kWide);
    const int narrow = button.heightForWidth(kNarrow);
    // At least two more lines of text at the narrow width.
    EXPECT_GE(narrow - oneLine, 2 * LineSpacing());

    // Two lines cover at most two spacings, so a taller band proves a third line.
    EXPECT_GT(CaptionHeightWhenNarrow(), 2 * LineSpacing());
    EXPECT_LE(CaptionHeight(button, QSize(kWide, oneLine)), LineSpacing());
    // The height it asks for holds all the lines it paints.
    EXPECT_GE(narrow, CaptionHeightWhenNarrow());
}

TEST_F(MultiLineButtonTest, TogglingMultiLineSwitchesWrapping) {
    for (bool multiLine : {false, true, false, true}) {
        SCOPED_TRACE(multiLine);
        button.SetMultiLine(multiLine);
        EXPECT_EQ(button.MultiLine(), multiLine);
        EXPECT_EQ(button.property("MultiLine").toBool(), multiLine);
        EXPECT_EQ(button.hasHeightForWidth(), multiLine);
        const int band = CaptionHeightWhenNarrow();
        EXPECT_GT(band, 0);
        if (multiLine)
            EXPECT_GT(band, 2 * LineSpacing());
        else
            EXPECT_LE(band, LineSpacing());
    }
}

TEST_F(MultiLineButtonTest, ALayoutGivesTheWrappedCaptionItsHeight) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* wrapped = new TMultiLineButton(kCaption);
    auto* plain = new TMultiLineButton(kCaption);
    plain->SetMultiLine(false);
    auto* ordinary = new QPushButton(kCaption);
    layout->addWidget(wrapped);
    layout->addWidget(plain);
    layout->addWidget(ordinary);
    // The stretch takes up the spare height, so the buttons aren't stretched to fill the window.
    layout->addStretch();
    window.setFixedWidth(kNarrow + 20);
    window.resize(kNarrow + 20, 600);
    window.show();
    // The layout must have run before the sizes are read.
    QApplication::processEvents();

    EXPECT_LE(wrapped->width(), window.width());
    EXPECT_GE(wrapped->height(), wrapped->heightForWidth(wrapped->width()));
    EXPECT_GE(wrapped->height(), ordinary->height() + 2 * LineSpacing());
    // Without wrapping it behaves exactly as a push button.
    EXPECT_EQ(plain->size(), ordinary->size());
}

TEST_F(MultiLineButtonTest, CaptionKeepsTheEnabledAndDisabledColours) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        button.setEnabled(enabled);
        const QSize size(kNarrow, 12 * LineSpacing());
        EXPECT_EQ(CaptionHeight(button, size, Reddish) > 0, enabled);
        EXPECT_EQ(CaptionHeight(button, size, Greenish) > 0, !enabled);
    }
}

} // namespace
