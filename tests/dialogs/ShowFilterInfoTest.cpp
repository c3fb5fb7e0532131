// The measured-filter dialog: what it shows of a filter file, and that notes
// reach the file only after OK and Yes.
#include "dialogs/ShowFilterInfo.h"

#include "common/MultiLineButton.h"
#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/CloseWays.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The rewritten file in ChangedNotesWrittenOnlyAfterYes must still hold this line character for
// character.
const std::string kData = " 1.000000000e+06  9.000000000e-02  0.000000000e+00";
// Note lines start with '*', and the data line has no line end. A rewrite adds one, so even a save
// with unchanged notes would differ from this text.
const std::string kOriginal = "* Filter A\n*b\n" + kData;

class ShowFilterInfoTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        file = Path("mains.trm");
        ASSERT_EQ(base::WriteFileAtomic(file, kOriginal), "");
        // The form needs the project made above, and TearDown deletes it before the base class
        // takes that project away.
        info = forms::Create<TShowFilterInfo>();
        info->FilterFile = file;
        info->ConnectionCount = 3;
    }
    void TearDown() override {
        delete info;
        ShellTest::TearDown();
    }
    std::string Contents() const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file, text, error));
        return text;
    }
    // The form comes first in the script, the boxes it opens after it.
    void ExpectShow(std::function<void(TShowFilterInfo&)> work) {
        // The lambda holds its own copy of work, because the script calls it during ShowModal,
        // after ExpectShow has returned.
        Script().ExpectForm<TShowFilterInfo>([work](TShowFilterInfo& d) { work(d); });
    }
    int Show(std::function<void(TShowFilterInfo&)> work) {
        ExpectShow(std::move(work));
        return info->ShowModal();
    }

    std::string file;
    TShowFilterInfo* info = nullptr;
};

TEST_F(ShowFilterInfoTest, ShowsCountAndNotesAndCancelNeverWrites) {
    const int result = Show([](TShowFilterInfo& d) {
        EXPECT_EQ(d.LabelAntal->text(), "3 x 2");
        // The star alone is stripped: "* Filter A" keeps its space and shows as " Filter A", while
        // "*b" shows as "b".
        EXPECT_EQ(d.Anteckningar->toPlainText(), " Filter A\nb");
        d.Anteckningar->appendPlainText("changed");
        forms::Click(d, "Button2");
    });
    EXPECT_EQ(result, forms::mrCancel);
    EXPECT_EQ(Contents(), kOriginal);
    // A count of -1 shows string 611 in place of the "n x 2" form.
    info->ConnectionCount = -1;
    Show([](TShowFilterInfo& d) {
        EXPECT_EQ(d.LabelAntal->text(), forms::Str(611));
        forms::Click(d, "Button1");
    });
}

TEST_F(ShowFilterInfoTest, ChangedNotesWrittenOnlyAfterYes) {
    // Both rounds add a line and end with mrOk. The one "*added" at the end proves that No wrote
    // nothing and that the second show read the notes afresh; otherwise there would be two.
    for (int answer : {forms::mrNo, forms::mrYes}) {
        ExpectShow([](TShowFilterInfo& d) {
            d.Anteckningar->appendPlainText("added");
            forms::Click(d, "Button1");
        });
        Script()
            .ExpectMessage()
            .WithCaption(base::LoadStr(4))
            .WithText(base::LoadStr(612))
            .Answer(answer);
        EXPECT_EQ(info->ShowModal(), forms::mrOk);
    }
    EXPECT_EQ(Contents(), "* Filter A\n*b\n*added\n" + kData + "\n");
}

TEST_F(ShowFilterInfoTest, EveryWayOfCancellingLeavesTheFile) {
    // Each way runs on the same file, so one that wrote would also spoil the start of the next.
    for (const auto& way : testsupport::CancelWays("Button2")) {
        SCOPED_TRACE(way.name);
        const int result = Show([&](TShowFilterInfo& d) {
            d.Anteckningar->setPlainText("all new");
            way.close(d);
        });
        EXPECT_EQ(result, forms::mrCancel);
        EXPECT_EQ(Contents(), kOriginal);
    }
}

TEST_F(ShowFilterInfoTest, CreateNewEndsWithMinusOne) {
    EXPECT_EQ(Show([](TShowFilterInfo& d) { forms::Click(d, "CreateNewBtn"); }), -1);
}

} // namespace
