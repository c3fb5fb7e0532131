// The presentation and result-table dialogs, which no command opens yet.
#include "circuit/analysis/SpicePresVal.h"
#include "circuit/analysis/SpiceResTabell.h"
#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Script.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

namespace {

// These tests drive two dialogs through their controls and check what the user would see. Each
// test creates its form, sets the inputs before showing it, and deletes it at the end, since
// closing only hides it. What a modal dialog or message must do is scripted before the call that
// opens it.
QString Text(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

TEST(SpicePresValTest, ShowOffersThePresentFilesAndOkChecksThePeriodicPlot) {
    TempDir dir;
    const QString periodic = QString::fromStdString((dir / "perm.dat").string());
    QFile file(periodic);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Left empty: the file only has to exist for its plot to be offered, while the missing one
    // below is disabled.
    file.close();
    TSpicePresVal* f = forms::Create<TSpicePresVal>();
    f->PermFileName = periodic;
    f->TransFileName = QString::fromStdString((dir / "missing.dat").string());
    f->SuggestedMaxTime = 1.23456e-3;
    // Queued first because ShowModal returns only once this handler has closed the dialog.
    forms::CurrentScript().ExpectForm<TSpicePresVal>([](TSpicePresVal& f) {
        EXPECT_EQ(f.TransFileName, Text(0));
        EXPECT_TRUE(f.permtime->isChecked() && f.permtime->isEnabled());
        EXPECT_TRUE(f.tabell->isChecked() && f.barfrek->isChecked());
        EXPECT_FALSE(f.transtime->isEnabled() || f.transtime->isChecked());
        EXPECT_FALSE(f.kurvfrek->isEnabled());
        EXPECT_TRUE(f.maxtt->isEnabled());
        // The tolerance is tight enough to reject the unrounded 1.23456e-3, which is 4.4e-7 away.
        EXPECT_NEAR(f.maxtt->GetFloatValue(), 1.235e-3, 1e-12); // four digits
        // Too few points: the message, the dialog stays, the field has the focus.
        f.nopt->SetText("2");
        forms::CurrentScript().ExpectMessage().WithCaption("Error !").WithText(Text(747));
        forms::Click(f, "OkBtn");
        EXPECT_TRUE(f.isVisible());
        f.nopt->SetText("100");
        // Unticking the periodic plot takes its fields away.
        f.permtime->click();
        EXPECT_FALSE(f.maxtt->isEnabled());
        EXPECT_FALSE(f.nopt->isEnabled());
        f.permtime->click();
        forms::Click(f, "OkBtn");
    });
    EXPECT_EQ(f->ShowModal(), forms::mrOk);
    delete f;
}

TEST(SpiceResTabellTest, CloseAndCtrlQCloseAndColumnsShareTheWidth) {
    TSpiceResTabell* f = forms::Create<TSpiceResTabell>();
    f->Tabell->setColumnCount(4);
    f->resize(800, 300);
    f->show();
    // Lets pending resize and layout events run, so the widths read below are final.
    QApplication::processEvents();
    const int width = f->Tabell->viewport()->width();
    // Columns 1 to 3 split what column 0 and a 30-pixel reserve leave: 780 wide with a 90-pixel
    // first column gives 660 / 3 = 220.
    const int each = (width - 30 - f->Tabell->columnWidth(0)) / 3;
    EXPECT_EQ(f->Tabell->columnWidth(1), each);
    EXPECT_EQ(f->Tabell->columnWidth(3), each);
    auto* key = f->findChild<QAction*>("CloseKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Triggering the action bypasses the keyboard, hence the separate shortcut check above.
    key->trigger();
    EXPECT_FALSE(f->isVisible());
    f->show();
    forms::Click(*f, "OkBtn");
    EXPECT_FALSE(f->isVisible());
    delete f;
}

} // namespace
