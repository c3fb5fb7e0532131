// A menu item another library connects at start-up loses its "not available"
// hint when that library enables it; one nobody connects keeps it.
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/Forms.h"
#include "platform/forms/Kit.h"
#include "platform/forms/StartUpForms.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>

namespace {

TEST_F(ShellTest, AStartUpFormThatConnectsAnItemGivesItItsOwnHint) {
    auto& f = Make();
    QAction* cable = f.Action("Skapaparameterfilfrtransmissionsledning1");
    ASSERT_FALSE(cable->isEnabled());
    const QString notYet = forms::Q(base::NotAvailableText());
    EXPECT_EQ(cable->statusTip(), notYet);
    AddCableEditorForms();
    for (const StartUpForm& form : StartUpForms())
        if (std::string(form.Name) == "TBerTraParNew") {
            form.Create();
            break;
        }
    ASSERT_NE(BerTraParNew, nullptr);
    EXPECT_TRUE(cable->isEnabled());
    EXPECT_EQ(cable->statusTip(), "Open window for defining cable cross section");
    EXPECT_NE(cable->toolTip(), notYet);
    EXPECT_EQ(f.Action("Grafiskkretsdefiniering1")->statusTip(), notYet);
    delete BerTraParNew;
    BerTraParNew = nullptr;
}

} // namespace
