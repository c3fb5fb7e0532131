/*
 * Tests the numeric edit field TNumEdit and the free functions EngSuffix and EngFormat. A read
 * such as GetFloatValue converts the text, applies a scale prefix, stores the number in LastFloat
 * or LastInt, and leaves its verdict in ErrorFlag and ErrorText. In the other direction, SetText
 * and leaving the field rewrite a readable number in engineering notation. NumEditTest fixes the
 * default locale, because it decides the separator shown, and NumEditFocusTest adds a shown window
 * in which focus changes can be observed.
 */
#include "common/NumEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kInvalidFloat = "Invalid floating point value";
const QString kInvalidInt = "Invalid integer value";
// Only the beginning of the message; the tests append the relation with both bounds, such as
// "-1000 < x < 1000".
const QString kOutOfRange = "Out of range. Value should be in range: ";

// Every test starts with a "." locale and leaves the default as it found it.
class NumEditTest : public ::testing::Test {
protected:
    // The default locale is shared by the whole process, so a test that left it changed would
    // affect those that run after it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(saved_); }
    static void UseCommaLocale() {
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    }

private:
    // A default-constructed QLocale copies the default in force. The fixture is constructed before
    // SetUp runs, so this holds the locale to go back to.
    QLocale saved_;
};

struct FloatCase {
    const char* text;
    std::optional<double> value; // nullopt: the text must be refused
};

// A new field for each text keeps an earlier error from leaking into the next case. A refused text
// reads as 0.0, the same as a valid "0.000", so only ErrorFlag tells the two apart.
void CheckFloatReads(const FloatCase* begin, const FloatCase* end) {
    for (const FloatCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->text);
        TNumEdit edit;
        edit.setText(c->text);
        const double got = edit.GetFloatValue();
        EXPECT_EQ(edit.LastFloat, got);
        if (c->value) {
            EXPECT_DOUBLE_EQ(got, *c->value);
            EXPECT_FALSE(edit.ErrorFlag);
            EXPECT_TRUE(edit.ErrorText.isEmpty());
        } else {
            EXPECT_EQ(got, 0.0);
            EXPECT_TRUE(edit.ErrorFlag);
            EXPECT_EQ(edit.ErrorText, kInvalidFloat);
        }
    }
}

TEST_F(NumEditTest, ReadsFloatsWithPrefixLettersEitherSeparatorAndBlanks) {
    // Prefixes are case-sensitive: "1G" reads, "1g" doesn't. "2da" is 2 * 10, so "da" has to be
    // taken as one prefix and not as "d" with a stray letter, while "5a" leaves the number at 5.
    // The two ends of the double range differ: "1e-400" underflows to an accepted 0, but "1e308k"
    // overflows and is refused.
    const FloatCase cases[] = {
        {"1,5k", 1500},
        {"1.5k", 1500},
        {"  2.5\t ", 2.5},
        {"1G", 1e9},
        {"60M", 6e7},
        {"2T", 2e12},
        {"3h", 300},
        {"5d", 0.5},
        {"4c", 0.04},
        {"-2.5m", -0.0025},
        {"10u", 1e-5},
        {"4.7n", 4.7e-9},
        {"22p", 2.2e-11},
        {"1e-4", 1e-4},
        {"-1.5E3", -1500},
        {"+7", 7},
        {"5a", 5},
        {"2da", 20},
        {"0.000", 0},
        {"1e-400", 0},
        // The first comma is the separator, the second one is not a number.
        {"1,5,5", {}},
        {"1.5.5", {}},
        {"k", {}},
        {"", {}},
        {"   ", {}},
        {"1K", {}},
        {"1g", {}},
        {"5ak", {}},
        {"a", {}},
        {"da", {}},
        {"1 000", {}},
        {"2*3", {}},
        {"0x10", {}},
        {"1e", {}},
        {"inf", {}},
        {"nan", {}},
        // A prefix that carries the value past the double range yields no number.
        {"1e308k", {}},
    };
    CheckFloatReads(std::begin(cases), std::end(cases));
}

TEST_F(NumEditTest, CommaLocaleReadsBothSeparators) {
    UseCommaLocale();
    // Either separator reads, whatever the locale, but one number can't contain both, in either
    // order.
    const FloatCase cases[] = {
        {"1,5k", 1500}, {"1.5k", 1500}, {"-0.25m", -0.00025}, {"1.5,5", {}}, {"1,5.5", {}},
    };
    CheckFloatReads(std::begin(cases), std::end(cases));
}

TEST_F(NumEditTest, ReadsIntsWithUpwardPrefixesOnly) {
    // The value is judged after scaling: "1.5k" is the whole number 1500 and passes, "2.5" is
    // refused. It must also fit an int: "2G" is below 2147483647, "3G" is not. "5a" and "2da" are
    // refused here although the float read takes them. The smallest int is written as a difference
    // because 2147483648 itself is no int literal.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"3k", 3000},
        {"1.5k", 1500},
        {"1,5k", 1500},
        {" -7 ", -7},
        {"2h", 200},
        {"2G", 2000000000},
        {"1e3", 1000},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2.5", {}},
        {"3m", {}},
        {"5a", {}},
        {"2da", {}},
        {"3e9", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"3G", {}},
        {"1T", {}},
        {"k", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNumEdit edit;
        edit.setText(c.text);
        const int got = edit.GetIntValue();
        EXPECT_EQ(edit.LastInt, double(got));
        if (c.value) {
            EXPECT_EQ(got, *c.value);
            EXPECT_FALSE(edit.ErrorFlag);
            EXPECT_TRUE(edit.ErrorText.isEmpty());
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_TRUE(edit.ErrorFlag);
            EXPECT_EQ(edit.ErrorText, kInvalidInt);
        }
    }
}

TEST_F(NumEditTest, DefaultIntRangeIsStrictlyInsideMinusAndPlusThousand) {
    const struct {
        const char* text;
        bool inRange;
        int value;
    } cases[] = {
        {"1000", false, 1000},   {"999", true, 999},  {"-999", true, -999},
        {"-1000", false, -1000}, {"1k", false, 1000}, {"0", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNumEdit edit;
        // Range checking is off by default, so without this call 1000 would pass.
        edit.SetRangeCheck(true);
        edit.setText(c.text);
        // Out of range still hands out the converted value.
        EXPECT_EQ(edit.GetIntValue(), c.value);
        EXPECT_EQ(edit.ErrorFlag, !c.inRange);
        EXPECT_EQ(edit.ErrorText, c.inRange ? QString() : kOutOfRange + "-1000 < x < 1000");
        // The yes-or-no query must agree with the error state left by the read.
        EXPECT_EQ(edit.GetWithinIntRange(), c.inRange);
    }
}

TEST_F(NumEditTest, FloatRangeRelationsAndBoundTexts) {
    // A true flag excludes its bound, a false one admits it. With {false, true}, 0.5 passes and
    // 2.25 is refused. The message states both relations even when one side failed, as "-3k"
    // shows. Both bounds are exact in binary, so the cases on the bound involve no rounding.
    const struct {
        bool greaterThanMin, smallerThanMax;
        const char* text;
        const char* error; // nullptr: in range
    } cases[] = {
        {true, true, "1", nullptr},
        {true, true, "0.5", "0.5 < x < 2.25"},
        {true, true, "2.25", "0.5 < x < 2.25"},
        {true, false, "2.25", nullptr},
        {true, false, "0.5", "0.5 < x <= 2.25"},
        {true, false, "2.2500001", "0.5 < x <= 2.25"},
        {false, true, "0.5", nullptr},
        {false, true, "2.25", "0.5 <= x < 2.25"},
        {false, true, "0.4999999", "0.5 <= x < 2.25"},
        {false, false, "0.5", nullptr},
        {false, false, "2.25", nullptr},
        {false, false, "-3k", "0.5 <= x <= 2.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.greaterThanMin ? " >min" : " >=min") +
                     (c.smallerThanMax ? " <max" : " <=max"));
        TNumEdit edit;
        edit.SetRangeCheck(true);
        edit.SetFloatMin(0.5);
        edit.SetFloatMax(2.25);
        edit.SetGreaterThanMin(c.greaterThanMin);
        edit.SetSmallerThanMax(c.smallerThanMax);
        edit.setText(c.text);
        const double value = edit.GetFloatValue();
        EXPECT_EQ(value, edit.LastFloat);
        EXPECT_EQ(edit.ErrorFlag, c.error != nullptr);
        EXPECT_EQ(edit.ErrorText, c.error ? kOutOfRange + c.error : QString());
        EXPECT_EQ(edit.GetWithinFloatRange(), c.error == nullptr);
    }
}

TEST_F(NumEditTest, RangeBoundsAreWrittenWithFifteenDigitsAndTheUserSeparator) {
    // Fifteen significant digits turn 1.0 / 3.0 into 0.333333333333333, and exponents carry
    // neither a plus sign nor padding: 1E38, 1E-7.
    const struct {
        double min, max;
        const char* text;
        bool comma;
        const char* expected;
    } cases[] = {
        {-1e38, 1e38, "2e38", false, "-1E38 < x < 1E38"},
        {0, 1.0 / 3.0, "1", false, "0 < x < 0.333333333333333"},
        {1e-7, 2.5e-6, "1", false, "1E-7 < x < 2.5E-6"},
        {0.5, 2.25, "3", true, "0,5 < x < 2,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The comma locale stays set until TearDown, so a case that expects a point has to come
        // before the first comma case.
        if (c.comma)
            UseCommaLocale();
        TNumEdit edit;
        edit.SetRangeCheck(true);
        edit.SetFloatMin(c.min);
        edit.SetFloatMax(c.max);
        edit.setText(c.text);
        edit.GetFloatValue();
        EXPECT_EQ(edit.ErrorText, kOutOfRange + c.expected);
    }
}

TEST_F(NumEditTest, WithoutRangeCheckNoBoundIsTested) {
    TNumEdit edit;
    edit.SetFloatMin(10);
    edit.SetFloatMax(20);
    edit.SetIntMin(10);
    edit.SetIntMax(20);
    // 5000 lies outside 10 to 20 for both kinds of read, yet neither reports an error.
    edit.setText("5k");
    EXPECT_EQ(edit.GetFloatValue(), 5000.0);
    EXPECT_FALSE(edit.ErrorFlag);
    EXPECT_EQ(edit.GetIntValue(), 5000);
    EXPECT_FALSE(edit.ErrorFlag);
    EXPECT_TRUE(edit.ErrorText.isEmpty());
}

TEST_F(NumEditTest, ErrorStateDescribesOnlyTheLastRead) {
    TNumEdit edit;
    edit.setText("x");
    edit.GetFloatValue();
    ASSERT_TRUE(edit.ErrorFlag);
    // The conversion alone adds to the state; only a read starts afresh.
    edit.ConvertToFloat("2", false);
    EXPECT_TRUE(edit.ErrorFlag);
    EXPECT_EQ(edit.ErrorText, kInvalidFloat);
    edit.setText("2");
    EXPECT_EQ(edit.GetIntValue(), 2);
    EXPECT_FALSE(edit.ErrorFlag);
    EXPECT_TRUE(edit.ErrorText.isEmpty());

    // The same text fails as an int and passes as a float, so the error state belongs to the read
    // and not to the text.
    edit.setText("2.5");
    edit.GetIntValue();
    ASSERT_TRUE(edit.ErrorFlag);
    EXPECT_EQ(edit.GetFloatValue(), 2.5);
    EXPECT_FALSE(edit.ErrorFlag);
}

TEST_F(NumEditTest, TypedNumberStartsAfreshAndTestsNoRange) {
    TNumEdit edit;
    edit.SetRangeCheck(true);
    // 5000 exceeds this maximum, and TypedNumber still returns it without an error. For an
    // unreadable text it gives nullopt, where GetFloatValue would give 0.
    edit.SetFloatMax(1);
    edit.setText("x");
    EXPECT_EQ(edit.TypedNumber(), std::nullopt);
    EXPECT_TRUE(edit.ErrorFlag);
    edit.setText("5k");
    EXPECT_EQ(edit.TypedNumber(), 5000.0);
    EXPECT_FALSE(edit.ErrorFlag);
}

TEST_F(NumEditTest, SetTextShowsNumbersInEngineeringNotation) {
    // The exponent is brought to a multiple of three: 1e-4 becomes 100 * 1e-6, shown as "100u".
    // Beyond T and p there is no letter, so 2.5e-13 is shown as "250E-15". Digits past the
    // fifteenth are rounded away, and -0 loses its sign. "+5" and " 5" stay as they are although a
    // read would accept them. Text that can't be formatted raises no error.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"1G", "1G"},
        {"60M", "60M"},
        {"1e-4", "100u"},
        {"-1500", "-1.5k"},
        {"0", "0"},
        {"0.000", "0"},
        {"-0", "0"},
        {"1e15", "1E15"},
        {"2.5e-13", "250E-15"},
        {"1000", "1k"},
        {"0.001", "1m"},
        {"1e6", "1M"},
        {"1e12", "1T"},
        {"1e-12", "1p"},
        {"999.9999999", "999.9999999"},
        {"4.7e-9", "4.7n"},
        {"0.01", "10m"},
        {"1,5k", "1.5k"},
        {"123456.789", "123.456789k"},
        {"1e-20", "10E-21"},
        {"1.23456789012345678", "1.23456789012346"},
        // Anything not starting like a number, or not reading as one, stays.
        {"?", "?"},
        {"", ""},
        {"+5", "+5"},
        {" 5", " 5"},
        {"12abc", "12abc"},
        {"-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNumEdit edit;
        edit.SetText(c.text);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(edit.GetText(), c.shown);
        EXPECT_FALSE(edit.ErrorFlag);
    }
}

TEST_F(NumEditTest, SetTextWithoutEngineeringFormatShowsTheTextAsItIs) {
    TNumEdit edit;
    edit.SetFormatEngineering(false);
    edit.SetText("1500");
    EXPECT_EQ(edit.text(), "1500");
    // SetFormatEng reformats on request even while FormatEngineering is off; the flag only governs
    // what SetText and leaving the field do.
    edit.SetFormatEng();
    EXPECT_EQ(edit.text(), "1.5k");
}

TEST_F(NumEditTest, FailedSetTextClearsAnEarlierError) {
    TNumEdit edit;
    edit.setText("bad");
    edit.GetFloatValue();
    ASSERT_TRUE(edit.ErrorFlag);
    // The text is unreadable and is shown unchanged, but the flag from the earlier read must not
    // survive.
    edit.SetText("1,2,3");
    EXPECT_EQ(edit.text(), "1,2,3");
    EXPECT_FALSE(edit.ErrorFlag);
}

TEST_F(NumEditTest, EngSuffixes) {
    // Letters cover the exponents from -12 to 12, with none for 0; outside that range the exponent
    // itself is written after an E.
    const struct {
        int exponent;
        const char* suffix;
    } cases[] = {
        {12, "T"}, {9, "G"},   {6, "M"},    {3, "k"},      {0, ""},     {-3, "m"},       {-6, "u"},
        {-9, "n"}, {-12, "p"}, {15, "E15"}, {-15, "E-15"}, {18, "E18"}, {-300, "E-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngSuffix(c.exponent), c.suffix) << c.exponent;
}

// Splits an engineering text into mantissa and exponent by its suffix.
std::pair<double, int> SplitEngineering(const QString& text) {
    static const std::pair<char, int> letters[] = {{'T', 12}, {'G', 9},  {'M', 6},  {'k', 3},
                                                   {'m', -3}, {'u', -6}, {'n', -9}, {'p', -12}};
    for (const auto& [letter, exponent] : letters)
        if (text.endsWith(QChar(letter)))
            return {text.chopped(1).toDouble(), exponent};
    const qsizetype e = text.indexOf('E');
    if (e >= 0)
        return {text.left(e).toDouble(), text.mid(e + 1).toInt()};
    return {text.toDouble(), 0};
}

TEST_F(NumEditTest, EngFormatReadsBackAndKeepsTheMantissaInOneGroup) {
    // Values from 1e-30 to 1e30 at irregular steps, both signs, plus the exact
    // powers of 1000 where the group boundary lies.
    std::vector<double> values;
    for (int k = -300; k <= 300; ++k)
        values.push_back(std::pow(10.0, k / 10.0) * 1.2345678);
    for (int k = -10; k <= 10; ++k)
        values.push_back(std::pow(10.0, 3 * k));
    // This field serves only to call ConvertToFloat; the text it holds is never set.
    TNumEdit edit;
    for (double magnitude : values) {
        for (double x : {magnitude, -magnitude}) {
            const QString text = EngFormat(x);
            SCOPED_TRACE(text.toStdString());
            const auto [mantissa, exponent] = SplitEngineering(text);
            EXPECT_EQ(exponent % 3, 0);
            EXPECT_GE(std::fabs(mantissa), 1.0);
            // A mantissa that rounds up to 1000 has to move to the next group, as "1k" and not
            // "1000".
            EXPECT_LT(std::fabs(mantissa), 1000.0);
            // ConvertToFloat doesn't clear an earlier error, so the flag is reset by hand before
            // each conversion.
            edit.ErrorFlag = false;
            const double back = edit.ConvertToFloat(text, false);
            EXPECT_FALSE(edit.ErrorFlag);
            // Fifteen significant digits can be off by up to 5e-15 of the value, so a relative
            // tolerance of 1e-14 is enough.
            EXPECT_NEAR(back, x, std::fabs(x) * 1e-14);
        }
    }
    for (int k = -10; k <= 10; ++k)
        EXPECT_EQ(EngFormat(std::pow(10.0, 3 * k)), "1" + EngSuffix(3 * k)) << k;
}

TEST_F(NumEditTest, EngFormatUsesTheUserSeparator) {
    UseCommaLocale();
    EXPECT_EQ(EngFormat(1500), "1,5k");
    EXPECT_EQ(EngFormat(-2.5e-13), "-250E-15");
    TNumEdit edit;
    // The input uses a point and the display a comma; the read that follows must take the
    // displayed form back without loss.
    edit.SetText("4.7e-9");
    EXPECT_EQ(edit.text(), "4,7n");
    EXPECT_EQ(edit.GetFloatValue(), 4.7e-9);
}

TEST_F(NumEditTest, PropertiesAndTheirDefaults) {
    TNumEdit edit;
    const struct {
        const char* name;
        QVariant value;
    } defaults[] = {
        {"FloatMin", -1e38},   {"FloatMax", 1e38},          {"IntMin", -1000},
        {"IntMax", 1000},      {"GreaterThanMin", true},    {"SmallerThanMax", true},
        {"RangeCheck", false}, {"FormatEngineering", true},
    };
    // property() gives an invalid QVariant for a name that isn't declared, so this loop also
    // checks that the names exist.
    for (const auto& d : defaults)
        EXPECT_EQ(edit.property(d.name), d.value) << d.name;
    EXPECT_EQ(edit.width(), 49);
    EXPECT_FALSE(edit.ErrorFlag);
    EXPECT_TRUE(edit.ErrorText.isEmpty());
    EXPECT_EQ(edit.LastFloat, 0.0);
    EXPECT_EQ(edit.LastInt, 0.0);

    // Written by name, as a form description would, they govern the reads.
    ASSERT_TRUE(edit.setProperty("RangeCheck", true));
    // setProperty returns true only for a declared property; a wrong name would merely create a
    // dynamic one and return false, which stops the test here.
    ASSERT_TRUE(edit.setProperty("IntMax", 5));
    ASSERT_TRUE(edit.setProperty("SmallerThanMax", false));
    // Writing the property formats like SetText. The read below then finds 1500, above the IntMax
    // of 5, and reports "<=" because SmallerThanMax was turned off.
    ASSERT_TRUE(edit.setProperty("Text", "1500"));
    EXPECT_EQ(edit.text(), "1.5k");
    EXPECT_EQ(edit.property("Text"), "1.5k");
    edit.GetIntValue();
    EXPECT_EQ(edit.ErrorText, kOutOfRange + "-1000 < x <= 5");
}

// A shown window with the field and a second edit that holds the focus.
class NumEditFocusTest : public NumEditTest {
protected:
    void SetUp() override {
        NumEditTest::SetUp();
        window_ = std::make_unique<QWidget>();
        edit_ = new TNumEdit(window_.get());
        other_ = new QLineEdit(window_.get());
        other_->move(0, 40);
        window_->show();
        window_->activateWindow();
        QApplication::processEvents();
        // The focus starts outside the field under test, so finding it there later proves that a
        // read moved it.
        other_->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // focusWidget() names the child that holds the focus within this window, so the check
        // doesn't need the window to be the active one on the desktop.
        ASSERT_EQ(window_->focusWidget(), other_);
    }

    // Owns both edits as their parent, so the raw pointers below must not be deleted and are valid
    // only as long as the window.
    std::unique_ptr<QWidget> window_;
    TNumEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

TEST_F(NumEditFocusTest, AFailedReadMovesTheFocusToTheFieldWhenItCanTakeIt) {
    // The focus moves only if the conversion or range test fails and the field is both enabled and
    // visible. ConvertToInt moves it without being asked, while ConvertToFloat leaves it alone
    // when its second argument is false.
    const struct {
        const char* name;
        std::function<void(TNumEdit&)> act;
        bool focusMoves;
    } cases[] = {
        {"invalid float",
         [](TNumEdit& e) {
             e.setText("x");
             e.GetFloatValue();
         },
         true},
        {"invalid int",
         [](TNumEdit& e) {
             e.setText("2.5");
             e.GetIntValue();
         },
         true},
        {"int conversion alone", [](TNumEdit& e) { e.ConvertToInt("2.5"); }, true},
        {"out of range",
         [](TNumEdit& e) {
             e.SetRangeCheck(true);
             // Just above the default FloatMax of 1e38, so it reads as a number and fails the
             // range test alone.
             e.setText("1e39");
             e.GetFloatValue();
         },
         true},
        {"conversion without focus", [](TNumEdit& e) { e.ConvertToFloat("x", false); }, false},
        {"valid value",
         [](TNumEdit& e) {
             e.setText("5");
             e.GetFloatValue();
         },
         false},
        {"disabled field",
         [](TNumEdit& e) {
             e.setEnabled(false);
             e.setText("x");
             e.GetFloatValue();
         },
         false},
        {"hidden field",
         [](TNumEdit& e) {
             e.hide();
             e.setText("x");
             e.GetIntValue();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the field range-checked, disabled or hidden, so its state and the
        // focus are restored before the next one.
        edit_->SetRangeCheck(false);
        edit_->setEnabled(true);
        edit_->show();
        other_->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(window_->focusWidget(), other_);
        c.act(*edit_);
        EXPECT_EQ(window_->focusWidget(), c.focusMoves ? static_cast<QWidget*>(edit_) : other_);
    }
}

TEST_F(NumEditFocusTest, LeavingTheFieldNormalisesWhatWasTyped) {
    // Blanks around a typed number are dropped here: " 2e3 " becomes "2k", whereas SetText keeps "
    // 5" as it is. Unreadable text stays in the field and sets no error.
    const struct {
        const char* typed;
        bool engineering;
        const char* shown;
    } cases[] = {
        {"1500", true, "1.5k"}, {"0.01", true, "10m"},   {" 2e3 ", true, "2k"},
        {"abc", true, "abc"},   {"1500", false, "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit_->SetFormatEngineering(c.engineering);
        edit_->setFocus(Qt::TabFocusReason);
        edit_->setText(c.typed);
        // Taking the focus away is what triggers the reformatting; setText alone leaves "1500" as
        // typed.
        other_->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(edit_->text(), c.shown);
        EXPECT_FALSE(edit_->ErrorFlag);
    }
}

TEST_F(NumEditFocusTest, AContextMenuDoesNotReformat) {
    edit_->setText("1500");
    // A popup takes the focus only for a while, so the reason carried by the event has to keep the
    // text from being rewritten. The event is sent directly, with no menu opened.
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit_, &out);
    EXPECT_EQ(edit_->text(), "1500");
}

} // namespace
