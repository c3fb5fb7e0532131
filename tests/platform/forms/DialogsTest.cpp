// The pure parts of the dialog service: "|"-separated filters, default
// extensions and the buttons a box takes for Enter and for the safe answer;
// and the file dialog's name field.
#include "platform/forms/Dialogs.h"

#include "platform/forms/Controls.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace forms;

struct FilterCase {
    const char* filter;
    QStringList qt;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << '"' << c.filter << '"'; }
};

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, BecomeQtNameFilters) {
    EXPECT_EQ(NameFilters(GetParam().filter), GetParam().qt);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Filters,
    ::testing::Values(FilterCase{"Text (*.txt)|*.txt|All (*.*)|*.*", {"Text (*.txt)", "All (*)"}},
                      FilterCase{"Project files|*.pro", {"Project files (*.pro)"}},
                      FilterCase{"Pictures (*.gif, *.jpg)|*.gif;*.jpg;*.jpeg",
                                 {"Pictures (*.gif *.jpg *.jpeg)"}},
                      FilterCase{"Output (version 2)|*.out", {"Output (version 2) (*.out)"}},
                      FilterCase{"|*.dat", {"*.dat"}}, FilterCase{"Data|", {"Data (*)"}},
                      FilterCase{"Text (*.txt);;All (*)", {"Text (*.txt)", "All (*)"}},
                      FilterCase{"", {}}));

struct ExtCase {
    const char* name;
    const char* ext;
    const char* result;
    friend void PrintTo(const ExtCase& c, std::ostream* os) {
        *os << '"' << c.name << "\" + \"" << c.ext << '"';
    }
};

class DefaultExt : public ::testing::TestWithParam<ExtCase> {};

TEST_P(DefaultExt, IsAddedOnlyToANameWithoutExtension) {
    EXPECT_EQ(WithDefaultExt(GetParam().name, GetParam().ext), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultExt,
                         ::testing::Values(ExtCase{"/p/a", "*.pro", "/p/a.pro"},
                                           ExtCase{"/p/a", ".pro", "/p/a.pro"},
                                           ExtCase{"/p/a", "pro", "/p/a.pro"},
                                           ExtCase{"/p/a.b/c", "pro", "/p/a.b/c.pro"},
                                           ExtCase{"/p/a.txt", "pro", "/p/a.txt"},
                                           ExtCase{"/p/a", "*.*", "/p/a"},
                                           ExtCase{"/p/a", "", "/p/a"}, ExtCase{"", "pro", ""}));

TEST(Buttons, EnterAndSafeAnswers) {
    struct Case {
        ButtonSet buttons;
        int first, safe;
    };
    const Case cases[] = {
        {buttons::OK, mrOk, mrOk},
        {buttons::OKCancel, mrOk, mrCancel},
        {buttons::YesNo, mrYes, mrNo},
        {buttons::YesNoCancel, mrYes, mrCancel},
        {buttons::RetryCancel, mrRetry, mrCancel},
        {buttons::AbortRetryIgnore, mrAbort, mrAbort},
        {ButtonOf(mrYesToAll) | ButtonOf(mrNoToAll) | ButtonOf(mrAll), mrAll, mrNoToAll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstButton(c.buttons), c.first) << c.buttons;
        EXPECT_EQ(SafeButton(c.buttons), c.safe) << c.buttons;
    }
}

// A folder's name typed in the file dialog's name field and Enter enter that
// folder, without a word, in the open and in the save dialog (Qt's dialog
// alone said "Projects.pro File not found", or took it for the file to save).
TEST(FileDialog, TypedFolderNameAndEnterEnterTheFolder) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "Projects";
    std::filesystem::create_directories(folder);
    for (const bool save : {false, true}) {
        QString said;
        QTimer guard; // a box of Qt's dialog would wait for a person
        QObject::connect(&guard, &QTimer::timeout, [&said] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said = box->text();
                box->done(0);
            }
        });
        guard.start(20);
        const std::unique_ptr<QFileDialog> dialog =
            detail::MakeFileDialog({.caption = "Open project",
                                    .filter = "Project file (*.pro)|*.pro",
                                    .folder = QString::fromStdString(dir.path().string()),
                                    .defaultExt = "*.pro"},
                                   save);
        dialog->show();
        auto& name = Find<QLineEdit>(*dialog, "fileNameEdit");
        testsupport::UserType(name, "Projects");
        testsupport::UserKey(name, Qt::Key_Return);
        ProcessPendingEvents();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        EXPECT_TRUE(dialog->isVisible()) << (save ? "save" : "open");
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder.string());
        EXPECT_TRUE(name.text().isEmpty()) << name.text().toStdString();
    }
}

// A message naming a long file (a deep folder of dated runs, a name of 250
// characters) wraps within the box rather than running past its edge, and
// reads as it was given once its break points are left out; a short text
// stays as it is. The box's OK answers OK.
TEST(MessageBoxView, LongFileNamesWrapWithinTheBox) {
    QString deep = "/data";
    for (int k = 0; k < 30; ++k)
        deep += "/" + QString::number(20260101 + k);
    const QString cases[] = {
        "Cannot write the result file \"" + deep + "/plate.current.dat\": No space left on device",
        "Error writing file " + QString(250, 'p') + ".wip\nThe project was not saved."};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::unique_ptr<QMessageBox> box =
            detail::MakeMessageBox(text, Text("Error"), Icon::Warning, buttons::OK, mrNone);
        box->show();
        QApplication::processEvents();
        EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const QRect laidOut = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        EXPECT_LE(laidOut.width(), label->width());
        EXPECT_EQ(box->text().remove(QChar(0x200B)), text);
        testsupport::UserClick(*box->button(QMessageBox::Ok));
        ASSERT_NE(box->clickedButton(), nullptr);
        EXPECT_EQ(box->clickedButton()->property("formsResult").toInt(), mrOk);
    }
    EXPECT_EQ(detail::Wrappable("Computation done in 2.5 seconds"),
              "Computation done in 2.5 seconds");
}
