// F1 on an editor's controls: each control's own topic, the rest the editor's.
#include "dialogs/EditKnut.h"
#include "dialogs/EditPort.h"
#include "dialogs/EditSe.h"
#include "platform/forms/Controls.h"
#include "tests/dialogs/EditorFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace edtest {
namespace {

// Builds the port, junction and cable editors one after another and compares the help context
// found for their child controls with fixed numbers. The test passes each editor its own number
// and extra pairs; the helper joins those to the shared table, finds each control by object name
// and finally asks about the editor itself.
struct Topic {
    const char* control;
    int context;
};

// Topics every object editor's base controls carry.
constexpr Topic kCommon[] = {
    {"OKBtn", 1002}, {"CancelBtn", 1001}, {"HelpBtn", 1003}, {"namned", 1009}, {"DeleteBtn", 1010}};

void ExpectTopics(QWidget& editor, int own, std::initializer_list<Topic> topics) {
    std::vector<Topic> all(std::begin(kCommon), std::end(kCommon));
    all.insert(all.end(), topics);
    for (const Topic& t : all) {
        auto* control = editor.findChild<QWidget*>(t.control);
        // A missing control ends this helper for the current editor, because the next line needs a
        // real widget; the calling test still goes on with the next editor.
        ASSERT_NE(control, nullptr) << t.control;
        EXPECT_EQ(forms::HelpContextFor(control), t.context) << t.control;
    }
    EXPECT_EQ(forms::HelpContextFor(&editor), own);
}

class EditorHelp : public EditorTest {};

TEST_F(EditorHelp, ControlsOpenTheirOwnTopics) {
    std::unique_ptr<TEditPort> port(forms::Create<TEditPort>());
    ExpectTopics(*port, 3, {{"ConnectionBtn", 1012}, {"utseende", 1008}, {"ReadFileBtn", 3}});
    std::unique_ptr<TEditKnut> junction(forms::Create<TEditKnut>());
    ExpectTopics(*junction, 5, {{"ConnectionBtn", 1012}, {"utseende", 1008}});
    std::unique_ptr<TEditSe> cable(forms::Create<TEditSe>());
    ExpectTopics(*cable, 4, {{"UtseendeBtn", 1007}, {"ReadFileBtn", 4}});
}

} // namespace
} // namespace edtest
