// Cancel, Esc and the close box of the settings dialogs: whatever was changed
// in them, the settings file is as before, and so is what the main window
// would write to it and to the project.
#include "ShellFixture.h"

#include "model/ProjectFile.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/system/Registry.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/SetPaths.h"
#include "shell/SetStartUpValues.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include "tests/support/CloseWays.h"

#include <functional>

namespace {

using testsupport::CloseWay;
const std::vector<CloseWay> kCloseWays = testsupport::CancelWays();

std::string SettingsFile() {
    sys::Registry store;
    std::string text, error;
    return base::ReadFile(store.FilePath(), text, error) ? text : "(none)";
}

struct SettingsDialog {
    const char* name;
    std::function<int()> show;
    std::function<void(forms::Form&)> change;
};

class SettingsCancelTest : public ShellTest {
protected:
    // Everything the main window keeps: its settings as it writes them, with
    // the folders, and the project text.
    std::string Everything() {
        form->SaveSettings();
        sys::Registry store;
        SavePaths(store, *form);
        EXPECT_EQ(store.Sync(), "");
        return SettingsFile() + FormatProjectFile(form->Model);
    }
};

TEST_F(SettingsCancelTest, EveryWayOfCancellingChangesNoSetting) {
    MakeWithProject();
    {
        // The folders as a started program holds them (the folders dialog reads them at show).
        sys::Registry store;
        LoadPaths(store, *form, form->DataRoot, form->ProgramFolder);
    }
    fs::create_directories(root / "mine");
    std::ofstream(Path("a.itu")) << "*x";
    const QString mine = QString::fromStdString((root / "mine").string());
    const SettingsDialog dialogs[] = {
        {"folders",
         [] {
             TSetPaths d;
             return d.ShowModal();
         },
         [&](forms::Form& f) {
             auto& d = static_cast<TSetPaths&>(f);
             Script().ExpectMessage().Answer(forms::mrYes);
             forms::Click(d, "SetDefPathBtn");
             d.ListBox2->setCurrentRow(8);
             Script().ExpectFolder().Answer(mine);
             forms::Click(d, "ChangeBtn");
         }},
        {"defaults",
         [] {
             TSetStartUpValues d;
             return d.ShowModal();
         },
         [&](forms::Form& f) {
             auto& d = static_cast<TSetStartUpValues&>(f);
             for (QLineEdit* e : d.findChildren<QLineEdit*>())
                 e->setText(e->text() + "x");
             d.gridsize->setText("20");
             for (QSlider* s : d.findChildren<QSlider*>())
                 s->setValue(s->value() + 1);
             for (QCheckBox* c : d.findChildren<QCheckBox*>())
                 c->setChecked(!c->isChecked());
             Script().ExpectColour().Answer(QColor(0, 0, 255));
             forms::Click(d, "Button3");
             Script().ExpectFont().Answer(QFont("Serif", 17));
             forms::Click(d, "Button1");
         }},
        {"default files",
         [] {
             TManageDefaultFiles d;
             return d.ShowModal();
         },
         [&](forms::Form& f) {
             auto& d = static_cast<TManageDefaultFiles&>(f);
             d.ListBox2->setCurrentRow(2);
             Script().ExpectOpenFile().Answer(QString::fromStdString(Path("a.itu")));
             forms::Click(d, "ChangeBtn");
             d.ListBox2->setCurrentRow(8);
             QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QCoreApplication::sendEvent(d.ListBox2, &del);
         }},
    };
    for (const SettingsDialog& dialog : dialogs)
        for (const CloseWay& way : kCloseWays) {
            SCOPED_TRACE(std::string(dialog.name) + " " + way.name);
            const std::string before = Everything();
            const std::string file = SettingsFile();
            Script().ExpectForm<forms::Form>([&](forms::Form& d) {
                dialog.change(d);
                way.close(d);
            });
            EXPECT_EQ(dialog.show(), forms::mrCancel);
            EXPECT_EQ(SettingsFile(), file); // the dialog wrote nothing
            EXPECT_EQ(Everything(), before); // nor changed what the window writes
            Script().VerifyAllConsumed();
        }
}

} // namespace
