// The pure parts of the dialog service: "|"-separated filters, default
// extensions and the buttons a box takes for Enter and for the safe answer.
#include "platform/forms/Dialogs.h"
#include "tests/support/QtPrinters.h"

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
