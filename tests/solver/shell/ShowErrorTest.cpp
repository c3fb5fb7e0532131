/*
 * Checks the message list form: the file name it proposes for saving, its use as a
 * continue-or-abort question, and the text its save command writes. Forms, file dialogs and
 * message boxes are answered by the current script, so each expectation is queued before the call
 * that opens the window.
 */
#include "solver/shell/ShowError.h"

#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Script.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

// Only the folder and the last extension are dropped: "/w/a.b.wip" keeps "a.b", and a name without
// an extension is kept whole.
TEST(ShowError, ProposedFileName) {
    const struct {
        const char* project;
        const char* name;
    } cases[] = {{"/w/name.wip", "name.messages.txt"},
                 {"Not defined", "Not defined.messages.txt"},
                 {"/w/a.b.wip", "a.b.messages.txt"},
                 {"plain", "plain.messages.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(MessagesFileName(c.project), c.name) << c.project;
}

// "Continue..." and "Abort" stand in for "OK" only while the start asks.
TEST(ShowError, ContinueOrAbort) {
    TShowError list;
    list.SetLines({"Warning: one", "", "Warning: two"});
    auto& script = forms::CurrentScript();
    script.ExpectForm<TShowError>([](TShowError& f) {
        EXPECT_FALSE(f.OkButton->isVisibleTo(&f));
        EXPECT_TRUE(f.ContButton->isVisibleTo(&f));
        forms::Click(f, "ContButton");
    });
    EXPECT_TRUE(list.AskContinue());
    script.ExpectForm<TShowError>([](TShowError& f) { forms::Click(f, "AbortButton"); });
    EXPECT_FALSE(list.AskContinue());
    // isVisibleTo reads the button's own state even when the form is off screen, where isVisible
    // would be false for both buttons.
    EXPECT_TRUE(list.OkButton->isVisibleTo(&list));
    EXPECT_FALSE(list.AbortButton->isVisibleTo(&list));
}

namespace {

// "Save in text file..." from the list's context menu (the menu key).
void SaveFromTheMenu(TShowError& list) {
    const QPoint at = list.Memo1->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, list.Memo1->mapToGlobal(at));
    // sendEvent returns after the handler has run, so the menu must already be open on the next
    // line.
    QApplication::sendEvent(list.Memo1, &menuKey);
    auto* menu = list.findChild<QMenu*>("PopupMenu1");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* save = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == "Save in text file...")
            save = item;
    ASSERT_NE(save, nullptr);
    save->trigger();
    // Unlike a click, trigger() leaves the menu open.
    menu->close();
}

} // namespace

// A long message is one message: one line in the saved file.
TEST(ShowError, SavesOneMessageALine) {
    TempDir dir;
    TShowError list;
    // The project file is never created; its name alone gives the proposed "cab.messages.txt".
    list.ProjectFile = (dir / "cab.wip").string();
    const std::string longLine(600, 'x');
    list.SetLines({"Error: a", "", longLine});
    EXPECT_EQ(list.Lines().size(), 3u);
    auto& script = forms::CurrentScript();
    script.ExpectSaveFile().WithFileName("cab.messages.txt").Answer(forms::Q((dir / "m.txt").string()));
    SaveFromTheMenu(list);
    std::string text, error;
    ASSERT_TRUE(base::ReadFile(dir / "m.txt", text, error)) << error;
    // Every entry ends in one newline, so the empty one appears as the second of two.
    EXPECT_EQ(text, "Error: a\n\n" + longLine + "\n");

    // A write that cannot happen says so.
    std::ofstream(dir / "file") << "x";
    // "file" is a regular file, so no path below it can be opened.
    script.ExpectSaveFile().Answer(forms::Q((dir / "file" / "m.txt").string()));
    script.ExpectMessage().WithCaption("Error").Containing("m.txt").Answer(forms::mrOk);
    SaveFromTheMenu(list);
}
