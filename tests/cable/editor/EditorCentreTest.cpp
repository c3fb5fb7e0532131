// "Compute centre for selected conductors" in the cross-section editor's Tools
// menu, with the editor shown modally as the cable dialog shows it.
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/ShowCentrum.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/support/WindowInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

using forms::CurrentScript;

// The menu opened as the user opens it, then closed again.
void OpenMenu(QMenu& menu) {
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    menu.hide();
}

std::vector<TShowCentrum*> CentreWindows() {
    std::vector<TShowCentrum*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TShowCentrum*>(w); c && c->isVisible())
            found.push_back(c);
    return found;
}

section::cledare Circle(double x, double y, bool marked) {
    section::cledare c;
    c.x = x, c.y = y, c.r = 0.2, c.marked = marked;
    return c;
}

TEST(EditorCentre, ShownBesideTheEditorAndRefilledOnEachRequest) {
    std::unique_ptr<TBerTraParNew> editor(forms::Create<TBerTraParNew>());
    editor->PaintBox1->setFixedSize(600, 400);
    CurrentScript().ExpectForm<TBerTraParNew>([](TBerTraParNew& e) {
        QAction& centre = *e.Berknacentrumavmarkeradeledare1;
        // Nothing marked: the command is not offered, and does nothing.
        e.X.CircList = {Circle(1, 2, false), Circle(2.2346, 3.33333, false)};
        OpenMenu(*e.Verktyg1);
        EXPECT_FALSE(centre.isEnabled());
        centre.trigger();
        EXPECT_TRUE(CentreWindows().empty());
        // Both marked.
        for (section::cledare& c : e.X.CircList)
            c.marked = true;
        OpenMenu(*e.Verktyg1);
        ASSERT_TRUE(centre.isEnabled());
        centre.trigger(); // returns at once: the window is not modal
        std::vector<TShowCentrum*> shown = CentreWindows();
        ASSERT_EQ(shown.size(), 1u);
        TShowCentrum& w = *shown[0];
        EXPECT_FALSE(w.isModal());
        EXPECT_EQ(w.xvalue->text(), "1.617"); // 1.6173 to four digits
        EXPECT_EQ(w.yvalue->text(), "2.667"); // 2.666665
        // Another choice of conductors: the same window, new values.
        e.X.CircList[0].marked = false;
        e.X.CircList.push_back(Circle(-3.2346, -0.00012344, true));
        OpenMenu(*e.Verktyg1);
        centre.trigger();
        ASSERT_EQ(CentreWindows(), shown);
        EXPECT_EQ(w.xvalue->text(), "-0.5");
        EXPECT_EQ(w.yvalue->text(), "1.667");
        // Its OK, pressed as the user presses it (the window system drops
        // input to a window that a modal one blocks), closes it; the editor stays.
        testsupport::UserClick(*w.Button1);
        EXPECT_TRUE(CentreWindows().empty());
        EXPECT_TRUE(e.isVisible());
        forms::Click(e, "CancelBtn");
    });
    EXPECT_EQ(editor->ShowModal(), forms::mrCancel);
}

} // namespace
