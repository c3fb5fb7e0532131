// The error report's mail-server settings window and the refusal of a report
// without a sender, opened from the Help menu's command.
#include "platform/forms/Controls.h"
#include "platform/system/Registry.h"
#include "shell/FelRap.h"
#include "shell/FelRapInst.h"
#include "shell/MainFormTools.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class ErrorReportSettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        form->EReceiver = "dev@example.se";
        form->EHost = "mail.old.se";
        form->EUser = "olle";
    }
    void TearDown() override {
        delete FelRap;
        FelRap = nullptr;
        ShellTest::TearDown();
    }
    // The Help menu's "Report error...": hidden in the menu, so shown for
    // the test and triggered, which runs what the menu item is wired to.
    void ChooseReportError() {
        QAction& item = forms::Find<QAction>(*form, "Felrapportering1");
        item.setVisible(true);
        ASSERT_TRUE(item.isEnabled());
        item.trigger();
        item.setVisible(false);
    }
    // The settings window's answer: check the fields, type, then press `button`.
    void ExpectSettings(QString host, QString user, QString typeHost, QString typeUser,
                        std::string button) {
        Script().ExpectForm<TFelRapInst>([=](TFelRapInst& s) {
            EXPECT_EQ(s.host->text(), host);
            EXPECT_EQ(s.userid->text(), user);
            s.host->setText(typeHost);
            s.userid->setText(typeUser);
            if (button == "Esc")
                forms::PressKey(*s.userid, Qt::Key_Escape);
            else
                forms::Click(s, button);
        });
    }
    std::string StoredEmail(const char* name) const {
        sys::Registry store;
        return store.ReadString("Email", name, "none");
    }
};

TEST_F(ErrorReportSettingsTest, HostAndUserTakenOnOkKeptOnCancel) {
    Script().ExpectForm<TFelRap>([this](TFelRap& d) {
        forms::Click(d, "Button4");
        EXPECT_EQ(form->EHost, "smtp.new.se:587");
        EXPECT_EQ(form->EUser, "anna");
        // Cancelled, by its button and by Esc: the values stay, the fields
        // keep what was typed until the report window shows again.
        forms::Click(d, "Button4");
        forms::Click(d, "Button4");
        EXPECT_EQ(form->EHost, "smtp.new.se:587");
        EXPECT_EQ(form->EUser, "anna");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        forms::Click(d, "Button1");
    });
    ExpectSettings("mail.old.se", "olle", "smtp.new.se:587", "anna", "Button1");
    ExpectSettings("smtp.new.se:587", "anna", "other.se", "bert", "Button2");
    ExpectSettings("other.se", "bert", "third.se", "cecilia", "Esc");
    ChooseReportError();
    // Shown again: the fields come from the values.
    Script().ExpectForm<TFelRap>([](TFelRap& d) {
        forms::Click(d, "Button4");
        forms::Click(d, "Button1");
    });
    ExpectSettings("smtp.new.se:587", "anna", "x", "y", "Button2");
    ChooseReportError();
    EXPECT_EQ(form->EHost, "smtp.new.se:587");
    EXPECT_EQ(form->EUser, "anna");
    // Nothing is stored until a report has been sent.
    EXPECT_EQ(StoredEmail("EHost"), "none");
    EXPECT_EQ(StoredEmail("EUser"), "none");
}

TEST_F(ErrorReportSettingsTest, EmptySenderIsRefusedAndTheWindowStays) {
    form->ESender = "";
    Script().ExpectForm<TFelRap>([](TFelRap& d) {
        d.Memo1->setPlainText("The plot window closes");
        forms::Click(d, "Button2");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        EXPECT_EQ(d.focusWidget(), d.avs);
        EXPECT_EQ(d.Memo1->toPlainText(), "The plot window closes");
        forms::Click(d, "Button1");
    });
    // Only the refusal: no password asked, no send tried (its failure would
    // give message 338).
    Script().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(331)).WithIcon(forms::Icon::Warning);
    ChooseReportError();
    EXPECT_EQ(form->ESender, "");
    EXPECT_EQ(StoredEmail("ESender"), "none");
}

} // namespace
