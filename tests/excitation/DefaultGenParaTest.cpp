// The default generator parameters: shown from and stored in the settings.
#include "common/NumEdit.h"
#include "excitation/SetDefaultGenPara.h"
#include "platform/system/Registry.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Runs the default-generator dialog against the registry: its fields show the stored values, OK
// checks them all before writing, and Cancel writes nothing. One dialog object is shown twice, so
// the second showing proves that the fields are loaded anew each time.
class DefaultGenParaTest : public ShellTest {};

TEST_F(DefaultGenParaTest, ShowsStoredValuesAndStoresAllOrNone) {
    TSetDefaultGenPara d;
    d.EnsureCreated();
    Script().ExpectForm<TSetDefaultGenPara>([this](TSetDefaultGenPara& f) {
        for (TNumEdit* e : f.NumEdit)
            EXPECT_EQ(e->text(), "0");
        f.NumEdit[0]->SetText("10k");
        f.NumEdit[3]->setText("abc");
        Script().ExpectMessage().WithText("Invalid float");
        forms::Click(f, "OkBtn");
        // The first field held a valid 10k, but the bad fourth one stopped the whole write.
        EXPECT_FALSE(sys::Registry().ValueExists("Circuit", "DefaultGenP1"));
        f.NumEdit[3]->setText("2.5");
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(d.ShowModal(), forms::mrOk);
    sys::Registry r;
    EXPECT_EQ(r.ReadString("Circuit", "DefaultGenP1"), "10000");
    // Key names count from 1, so NumEdit[3] is stored as DefaultGenP4.
    EXPECT_EQ(r.ReadFloat("Circuit", "DefaultGenP4", 0), 2.5);
    EXPECT_EQ(d.Values[0], 10000);
    // Cancel writes nothing; the next showing has the stored values again.
    Script().ExpectForm<TSetDefaultGenPara>([](TSetDefaultGenPara& f) {
        EXPECT_EQ(f.NumEdit[0]->TypedNumber(), 10000);
        f.NumEdit[0]->SetText("1");
        forms::Click(f, "CancelBtn");
    });
    EXPECT_EQ(d.ShowModal(), forms::mrCancel);
    EXPECT_EQ(sys::Registry().ReadString("Circuit", "DefaultGenP1"), "10000");
}

} // namespace
