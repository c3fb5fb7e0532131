// The folders dialog (showing and Cancel write nothing; OK writes the lines
// changed), the defaults dialog and the default-files dialog.
#include "ShellFixture.h"

#include "platform/forms/Controls.h"
#include "platform/system/Registry.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/SetPaths.h"
#include "shell/SetStartUpValues.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace {

// Opens the registry anew on each call, so the names are those stored at that moment. The list is
// empty while "Paths" holds nothing.
std::vector<std::string> PathValues() {
    sys::Registry store;
    return store.ValueNames("Paths");
}

} // namespace

// One dialog object is shown twice, first closed by CancelBtn and then by OkBtn without an edit.
// The store is looked at after both, so a write by either one fails the test.
TEST_F(ShellTest, ShowingAndCancellingThePathsWritesNothing) {
    auto& f = Make();
    TSetPaths paths;
    // The handler has to be queued before ShowModal, which runs it while the dialog is open and
    // returns after the click that closes it.
    Script().ExpectForm<TSetPaths>([](TSetPaths& d) {
        EXPECT_EQ(d.ListBox1->count(), 23);
        EXPECT_EQ(d.ListBox1->item(8)->text().toStdString(), Msg(878));
        EXPECT_EQ(d.ListBox2->count(), 23);
        forms::Click(d, "CancelBtn");
    });
    paths.ShowModal();
    Script().ExpectForm<TSetPaths>([](TSetPaths& d) { forms::Click(d, "OkBtn"); });
    paths.ShowModal();
    EXPECT_TRUE(PathValues().empty());
    EXPECT_EQ(f.PathCablePara, root.string() + "/"); // no library: the root
}

// Row 8 gets a new folder, while row 2 is touched but ends with its old value. Exactly one name
// may then be stored, so writing the full list would fail here.
TEST_F(ShellTest, OkWritesOnlyTheChangedFolder) {
    auto& f = Make();
    fs::create_directories(root / "mine");
    TSetPaths paths;
    Script().ExpectForm<TSetPaths>([&](TSetPaths& d) {
        d.ListBox2->setCurrentRow(8);
        // Queued before the click, because the folder browser opens and takes its answer inside
        // Click.
        forms::CurrentScript().ExpectFolder().WithCaption(Msg(296)).Answer(
            QString::fromStdString((root / "mine").string()));
        forms::Click(d, "ChangeBtn");
        // A line without its trailing "/" and the browser cancelled: no change.
        d.ListBox2->setCurrentRow(2);
        // Takes the "/" off the row by hand. With no library the row stood at the root with its
        // "/", so once the dialog has put that back, OK sees the old value and stores nothing for
        // it.
        d.ListBox2->item(2)->setText(QString::fromStdString(root.string()));
        forms::CurrentScript().ExpectFolder().Cancel();
        forms::Click(d, "ChangeBtn");
        EXPECT_EQ(d.ListBox2->item(2)->text().toStdString(), root.string() + "/");
        forms::Click(d, "OkBtn");
    });
    paths.ShowModal();
    EXPECT_EQ(PathValues(), std::vector<std::string>{"Cable-para"});
    // The browser answered without a trailing "/"; the dialog adds it, and OK also hands the
    // folder to the main window.
    EXPECT_EQ(f.PathCablePara, (root / "mine").string() + "/");
}

// The library folders are not created here, so loading would fall back to the root. Reset must
// give the default paths themselves, such as root + "/Data library/EMP/", and they count as
// changes to be stored.
TEST_F(ShellTest, ResetThenOkStoresEveryDefault) {
    auto& f = Make();
    TSetPaths paths;
    Script().ExpectForm<TSetPaths>([](TSetPaths& d) {
        // The reset asks first and goes ahead on mrYes, so the answer must be waiting before the
        // click.
        forms::CurrentScript().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(616)).Answer(
            forms::mrYes);
        forms::Click(d, "SetDefPathBtn");
        forms::Click(d, "OkBtn");
    });
    paths.ShowModal();
    EXPECT_EQ(PathValues().size(), 23u);
    sys::Registry store;
    EXPECT_EQ(store.ReadString("Paths", "Cable-para"),
              (root / "Data library/Cables/Parameters/").string());
    EXPECT_EQ(f.PathEMP, (root / "Data library/EMP/").string());
}

TEST_F(ShellTest, StartUpValuesApplyTrimmedPrefixesAndTheFont) {
    auto& f = Make();
    TSetStartUpValues values;
    Script().ExpectForm<TSetStartUpValues>([](TSetStartUpValues& d) {
        d.nyttzonnamn->setText("  Room");
        d.nyttkabelnamn->setText("");
        // The lowest size accepted: the next test has 1 refused.
        d.gridsize->setText("2");
        d.Trackzonwidth->setValue(7);
        d.CheckBox1->setChecked(false);
        d.CheckBox2->setChecked(true);
        // The font is set on the sample label itself, without the font dialog, so OK has to read
        // it from the label.
        QFont font("Serif", 15);
        font.setItalic(true);
        d.fontexempel->setFont(font);
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(values.ShowModal(), forms::mrOk);
    // Prefixes lose their outer blanks and get one at the end: "  Room" becomes "Room ", and an
    // empty text becomes " ". An untouched field gets the blank too, as the outer zone shows.
    EXPECT_EQ(f.Model.Settings.ZoneName, "Room ");
    EXPECT_EQ(f.Model.Settings.CableName, " ");
    EXPECT_EQ(f.Model.Settings.OuterZoneName, Msg(13) + " ");
    EXPECT_EQ(f.GridSize, 2);
    EXPECT_EQ(f.Model.Settings.ZoneLine, 7);
    EXPECT_FALSE(f.ShowWelcome);
    EXPECT_TRUE(f.Action("manuellnamn")->isChecked());
    EXPECT_TRUE(f.Model.Header.Font.Italic);
    sys::Registry store;
    // The font reaches the store on OK itself, unlike the prefixes.
    EXPECT_EQ(store.ReadInteger("Settings", "FontSize", 0), 15);
    EXPECT_TRUE(store.ReadBool("Settings", "FontItalic", false));
    EXPECT_FALSE(store.ValueExists("Settings", "ZoneName")); // at close only
}

TEST_F(ShellTest, BadGridSizesKeepTheDialogOpenAndApplyNothing) {
    auto& f = Make();
    TSetStartUpValues values;
    struct Case {
        const char* text;
        int message;
    };
    Script().ExpectForm<TSetStartUpValues>([](TSetStartUpValues& d) {
        // A valid edit made ahead of the bad sizes. It must not reach the project, so OK has to
        // check the grid size before it applies anything.
        d.nyttzonnamn->setText("Changed");
        // Whole numbers below 2 give message 180; text that is no whole number, the empty one and
        // "2.5" included, gives 181.
        for (const Case c : {Case{"1", 180}, Case{"0", 180}, Case{"-5", 180}, Case{"abc", 181},
                             Case{"", 181}, Case{"2.5", 181}}) {
            d.gridsize->setText(c.text);
            forms::CurrentScript().ExpectMessage().WithCaption(Msg(1)).WithText(Msg(c.message));
            forms::Click(d, "OkBtn");
            EXPECT_TRUE(d.isVisible()) << c.text;
        }
        // The dialog is still open after the last refusal, and ShowModal would not return without
        // this click.
        forms::Click(d, "CancelBtn");
    });
    EXPECT_EQ(values.ShowModal(), forms::mrCancel);
    EXPECT_EQ(f.Model.Settings.ZoneName, Msg(14));
    EXPECT_EQ(f.GridSize, 10);
}

TEST_F(ShellTest, YellowWarnsButStaysAndResetAndHiddenControlsWork) {
    auto& f = Make();
    TSetStartUpValues values;
    Script().ExpectForm<TSetStartUpValues>([](TSetStartUpValues& d) {
        // One click opens the colour dialog and then the warning, so both are queued beforehand in
        // that order.
        forms::CurrentScript().ExpectColour().Answer(QColor(255, 255, 0));
        forms::CurrentScript().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(166));
        forms::Click(d, "Button3");
        d.nyttzonnamn->setText("x");
        forms::Click(d, "Button8");
        EXPECT_EQ(d.nyttzonnamn->text().toStdString(), Msg(14));
        EXPECT_TRUE(d.Diagnostik->isHidden());
        // Left button with Shift, Ctrl and Alt switches the hidden controls. The event goes
        // straight to the form, and the same one is sent twice: the first shows them, the second
        // hides them again.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton,
                          Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(&d, &press);
        EXPECT_FALSE(d.Diagnostik->isHidden());
        EXPECT_FALSE(d.FilFix->isHidden());
        QCoreApplication::sendEvent(&d, &press);
        EXPECT_TRUE(d.Diagnostik->isHidden());
        forms::Click(d, "OkBtn");
    });
    values.ShowModal();
    // Red is in the lowest byte: 255, 255, 0 gives 0x00FFFF, not 0xFFFF00.
    EXPECT_EQ(f.Color, 0x00FFFF); // yellow kept
}

namespace {

class DefaultFilesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& f = Make();
        std::ofstream(Path("a.itu")) << "*x";
        f.PathRadiotransGen = root.string() + "/radio/";
        // No kept.par is created, so the tests also show that the dialog leaves a name alone when
        // its file is missing.
        f.DefaultCableFile = Path("kept.par");
    }
    // Built with the fixture, before SetUp has made the main window, so its rows must be filled at
    // show and not in the constructor.
    TManageDefaultFiles dialog;
};

} // namespace

TEST_F(DefaultFilesTest, OkAfterAChangeStoresAllNineRows) {
    Script().ExpectForm<TManageDefaultFiles>([&](TManageDefaultFiles& d) {
        EXPECT_EQ(d.ListBox1->item(2)->text().toStdString(), Msg(419));
        d.ListBox2->setCurrentRow(2);
        // The browser has to start in the folder that belongs to the row, here the radio folder
        // given in SetUp.
        forms::CurrentScript()
            .ExpectOpenFile()
            .InFolder(QString::fromStdString(root.string() + "/radio/"))
            .Answer(QString::fromStdString(Path("a.itu")));
        forms::Click(d, "ChangeBtn");
        // The last entry of the log is the file dialog that the click has just run.
        EXPECT_EQ(forms::CurrentScript().Log().back().filterIndex, 3);
        forms::Click(d, "OkBtn");
    });
    dialog.ShowModal();
    EXPECT_EQ(form->DefaultRadioBackgroundFile, Path("a.itu"));
    EXPECT_EQ(form->DefaultCableFile, Path("kept.par"));
}

TEST_F(DefaultFilesTest, CancelOrNoChangeStoresNothing) {
    Script().ExpectForm<TManageDefaultFiles>([&](TManageDefaultFiles& d) {
        d.ListBox2->setCurrentRow(8);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(d.ListBox2, &del);
        EXPECT_EQ(d.ListBox2->item(8)->text().toStdString(), Msg(0));
        EXPECT_TRUE(d.Changed);
        forms::Click(d, "CancelBtn");
    });
    dialog.ShowModal();
    EXPECT_EQ(form->DefaultCableFile, Path("kept.par"));
    // The same object is shown again: Changed must have been reset, and the row deleted before
    // Cancel must not linger.
    Script().ExpectForm<TManageDefaultFiles>([&](TManageDefaultFiles& d) {
        EXPECT_FALSE(d.Changed);
        d.ListBox2->setCurrentRow(0); // already "Not defined"
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(d.ListBox2, &back);
        EXPECT_FALSE(d.Changed);
        // Writes to the item directly, past ChangeBtn and the keys, so Changed stays false. OK
        // goes by that flag and not by comparing texts, and stores nothing.
        d.ListBox2->item(8)->setText("typed but not a change");
        forms::Click(d, "OkBtn");
    });
    dialog.ShowModal();
    EXPECT_EQ(form->DefaultCableFile, Path("kept.par"));
}
