// The font box with a colour row: the script's answers, what it records, and
// the real dialog's colour row, pressed as a user does.
#include "TestForms.h"

#include "platform/forms/ScreenFit.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace forms;
using ::testing::HasSubstr;

TEST(FontColourBox, FontAndColourChangeOnlyWhenConfirmed) {
    QFont font("Sans", 10);
    QColor colour(Qt::black);
    const QFont serif("Serif", 14), mono("Mono", 9);
    auto& script = CurrentScript();
    script.ExpectFont().Answer(serif, QColor(200, 0, 150));
    script.ExpectFont().Answer(mono); // the colour row left as it was
    script.ExpectFont().Cancel();

    EXPECT_TRUE(FontBox(font, colour, "Label"));
    EXPECT_EQ(font, serif);
    EXPECT_EQ(colour, QColor(200, 0, 150));
    EXPECT_TRUE(FontBox(font, colour));
    EXPECT_EQ(font, mono);
    EXPECT_EQ(colour, QColor(200, 0, 150));
    EXPECT_FALSE(FontBox(font, colour));
    EXPECT_EQ(font, mono);
    EXPECT_EQ(colour, QColor(200, 0, 150));

    // Each box started from the font and the colour as they then stood.
    ASSERT_EQ(script.Log().size(), 3u);
    EXPECT_TRUE(script.Log()[0].withColour);
    EXPECT_EQ(script.Log()[0].colour, QColor(Qt::black));
    EXPECT_EQ(script.Log()[0].caption, "Label");
    EXPECT_EQ(script.Log()[2].colour, QColor(200, 0, 150));
    EXPECT_EQ(script.Log()[2].font, mono);
}

TEST(FontColourBox, AColourForABoxWithoutAColourRowFails) {
    OwnScript own;
    QFont font("Sans", 10);
    own.script.ExpectFont().Answer(QFont("Serif", 14), Qt::red);

    EXPECT_TRUE(FontBox(font));
    EXPECT_EQ(font, QFont("Serif", 14));
    ASSERT_EQ(own.failures.size(), 1u);
    EXPECT_THAT(own.failures[0], HasSubstr("without a colour row"));
    EXPECT_FALSE(own.script.Log()[0].withColour);
}

// The row the real box shows: its button asks the colour box, starting from the
// colour held; a chosen colour shows on the button and in the sample text.
TEST(FontColourBox, TheRealBoxsColourButtonChoosesThroughTheColourBox) {
    QFontDialog box(QFont("Sans", 10));
    box.setOption(QFontDialog::DontUseNativeDialog);
    QColor colour(0, 0, 128);
    detail::AddFontColourRow(box, colour);
    auto* button = box.findChild<QPushButton*>("FontColour");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(box.findChild<QLabel*>("FontColourLabel")->text(), "Colour:");
    EXPECT_EQ(button->icon().pixmap(24, 12).toImage().pixelColor(5, 5), QColor(0, 0, 128));
    // The sample is the line edit in a group box, not one of the family, style or size edits.
    QLineEdit* sample = nullptr;
    for (QLineEdit* edit : box.findChildren<QLineEdit*>())
        if (edit->parentWidget() && edit->parentWidget()->inherits("QGroupBox"))
            sample = edit;
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(0, 0, 128));

    auto& script = CurrentScript();
    script.ExpectColour().Cancel();
    script.ExpectColour().Answer(QColor(200, 0, 150));
    Click(box, "FontColour");
    EXPECT_EQ(colour, QColor(0, 0, 128));
    Click(box, "FontColour");
    EXPECT_EQ(script.Log()[1].colour, QColor(0, 0, 128));
    EXPECT_EQ(colour, QColor(200, 0, 150));
    EXPECT_EQ(button->icon().pixmap(24, 12).toImage().pixelColor(5, 5), QColor(200, 0, 150));
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(200, 0, 150));
}

// The colour box opens whole inside its screen, on the smallest screens at
// twice the scale too (CMakeLists.txt runs it there); where its controls
// need more, they scroll and each button can be scrolled onto the screen.
TEST(FontColourBox, TheRealColourBoxFitsItsScreen) {
    QColorDialog box(QColor(0, 0, 128));
    box.setOption(QColorDialog::DontUseNativeDialog);
    box.show();
    QApplication::processEvents();
    const QRect area = AvailableArea(box);
    ASSERT_FALSE(area.isEmpty());
    EXPECT_TRUE(area.contains(box.frameGeometry()))
        << box.frameGeometry().width() << "x" << box.frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    auto* scroll = box.findChild<QScrollArea*>("ScreenScroll");
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        if (scroll)
            scroll->ensureWidgetVisible(button, 0, 0);
        const QRect on(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(area.contains(on)) << button->text().toStdString();
    }
    box.hide();
}
