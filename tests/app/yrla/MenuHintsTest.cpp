// A menu item another library connects at start-up loses its "not available"
// hint when that library enables it; one nobody connects keeps it.
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/Forms.h"
#include "platform/forms/Kit.h"
#include "platform/forms/StartUpForms.h"
#include "shell/MenuTable.h"
#include "tests/app/yrla/EveryForm.h"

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

// With every library attached as the program starts them, each item of the
// main window that works shows its own hint, never an empty one.
class ProgramMenus : public EveryForm {};

TEST_F(ProgramMenus, EveryEnabledItemShowsItsOwnHint) {
    int count = 0;
    const MenuEntry* table = MainMenuTable(count);
    for (int i = 0; i < count; ++i) {
        const MenuEntry& entry = table[i];
        QAction* a = form->Action(entry.Name);
        if (!a || !a->isEnabled() || !*entry.Parent || std::string(entry.EnglishCaption) == "-")
            continue;
        EXPECT_EQ(a->statusTip().toStdString(), entry.EnglishHint) << entry.Name;
    }
    // The items whose work another library attaches at start-up.
    for (const char* name : {"Berknafltpknning1", "BerknaSNRochBEP1", "Grafiskkretsdefiniering1"})
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
}

} // namespace
