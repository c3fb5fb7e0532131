#include "common/NumEdit.h"

#include "common/NumberText.h"

#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"

#include <QFocusEvent>
#include <QLocale>

#include <cmath>
#include <optional>
#include <string>

// The number parser works on single bytes, so a mark outside ASCII (some
// locales use one) falls back to ".".
char UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > 0x20 && point[0].unicode() < 0x7f)
        return char(point[0].unicode());
    return '.';
}

namespace {

constexpr int kInvalidFloat = 9990;
constexpr int kInvalidInt = 9991;
constexpr int kOutOfRange = 9992;
constexpr int kStrictBoth = 9993;
constexpr int kStrictMin = 9994;
constexpr int kStrictMax = 9995;
constexpr int kStrictNone = 9996;

QString Text(int message) {
    return QString::fromStdString(base::LoadStr(message));
}

bool StartsLikeNumber(const QString& s) {
    if (s.isEmpty())
        return false;
    const QChar c = s[0];
    return c == u'-' || (c >= u'0' && c <= u'9');
}

} // namespace

QString EngSuffix(int exponent) {
    switch (exponent) {
    case 12:
        return QStringLiteral("T");
    case 9:
        return QStringLiteral("G");
    case 6:
        return QStringLiteral("M");
    case 3:
        return QStringLiteral("k");
    case 0:
        return QString();
    case -3:
        return QStringLiteral("m");
    case -6:
        return QStringLiteral("u");
    case -9:
        return QStringLiteral("n");
    case -12:
        return QStringLiteral("p");
    default:
        return QStringLiteral("E") + QString::number(exponent);
    }
}

QString EngFormat(double x) {
    const char sep = UserDecimalSeparator();
    if (x == 0)
        return QStringLiteral("0");
    if (!std::isfinite(x))
        return QString::fromStdString(base::FloatToStr(x, sep));
    // The extended-precision third lies slightly above 1/3; rounding the product
    // to double before the floor puts exact powers of 1000 (1000, 1e-3, 1e-12)
    // into their own group instead of the one below.
    const long double third = 1.0L / 3.0L;
    const double groupLog = double(std::log10(std::fabs((long double)x)) * third);
    const int e = 3 * int(std::floor(groupLog));
    // Dividing by 10^e, or multiplying by 10^-e, keeps common values clean
    // (1e-4 gives 100, not 100.00000000000001); long double holds 10^324.
    const long double m = e > 0 ? (long double)x / PowerOfTen(e) : (long double)x * PowerOfTen(-e);
    return QString::fromStdString(base::FloatToStr(double(m), sep)) + EngSuffix(e);
}

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    resize(49, height());
}

TNumEdit::~TNumEdit() = default;

std::optional<double> TNumEdit::TypedNumber() {
    ErrorFlag = false;
    const double v = ConvertToFloat(text(), false);
    if (ErrorFlag)
        return std::nullopt;
    return v;
}

double TNumEdit::GetFloatValue() {
    ErrorFlag = false;
    ErrorText.clear();
    if (rangeCheck_)
        GetWithinFloatRange();
    else
        LastFloat = ConvertToFloat(text(), true);
    return LastFloat;
}

int TNumEdit::GetIntValue() {
    ErrorFlag = false;
    ErrorText.clear();
    if (rangeCheck_)
        GetWithinIntRange();
    else
        LastInt = ConvertToInt(text());
    return int(LastInt);
}

bool TNumEdit::GetWithinFloatRange() {
    ErrorFlag = false;
    ErrorText.clear();
    LastFloat = ConvertToFloat(text(), true);
    if (ErrorFlag)
        return false;
    const double v = LastFloat;
    const bool aboveMax = smallerThanMax_ ? v >= floatMax_ : v > floatMax_;
    const bool belowMin = greaterThanMin_ ? v <= floatMin_ : v < floatMin_;
    if (!aboveMax && !belowMin)
        return true;
    const char sep = UserDecimalSeparator();
    ErrorFlag = true;
    ErrorText = RangeText(QString::fromStdString(base::FloatToStr(floatMin_, sep)),
                          QString::fromStdString(base::FloatToStr(floatMax_, sep)));
    FocusIfPossible();
    return false;
}

bool TNumEdit::GetWithinIntRange() {
    ErrorFlag = false;
    ErrorText.clear();
    LastInt = ConvertToInt(text());
    if (ErrorFlag)
        return false;
    const double v = LastInt;
    const bool aboveMax = smallerThanMax_ ? v >= double(intMax_) : v > double(intMax_);
    const bool belowMin = greaterThanMin_ ? v <= double(intMin_) : v < double(intMin_);
    if (!aboveMax && !belowMin)
        return true;
    ErrorFlag = true;
    ErrorText = RangeText(QString::number(intMin_), QString::number(intMax_));
    FocusIfPossible();
    return false;
}

double TNumEdit::ConvertToFloat(const QString& text, bool focusOnError) {
    if (const std::optional<double> v = ReadEngFloat(text.toStdString(), UserDecimalSeparator()))
        return *v;
    Fail(kInvalidFloat, focusOnError);
    return 0;
}

int TNumEdit::ConvertToInt(const QString& text) {
    if (const std::optional<int> v =
            plainIntegers_ ? base::ParseInt(base::TrimBlanks(text.toStdString())) : ReadEngInt(text.toStdString(), UserDecimalSeparator()))
        return *v;
    Fail(kInvalidInt, true);
    return 0;
}

QString TNumEdit::GetText() const {
    return text();
}

void TNumEdit::SetText(const QString& s) {
    // Texts such as "?" or "" are placeholders, never numbers: shown as they are.
    if (!formatEngineering_ || !StartsLikeNumber(s)) {
        Show(s);
        return;
    }
    if (const std::optional<double> x = ReadEngFloat(s.toStdString(), UserDecimalSeparator())) {
        Show(EngFormat(*x));
    } else {
        // Showing a text is not a read: it leaves no error behind.
        Show(s);
        ErrorFlag = false;
        ErrorText.clear();
    }
}

void TNumEdit::SetFormatEng() {
    const QString current = text();
    if (const std::optional<double> x = ReadEngFloat(current.toStdString(), UserDecimalSeparator())) {
        SetText(EngFormat(*x));
    } else {
        // Unreadable text stays for the dialog to reject when it reads the value.
        SetText(current);
        ErrorFlag = false;
        ErrorText.clear();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    // Only leaving the field normalises it; a context menu or a switch to
    // another window leaves the typing alone.
    const Qt::FocusReason reason = event->reason();
    if (formatEngineering_ && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason)
        SetFormatEng();
    QLineEdit::focusOutEvent(event);
}

// Rewriting an unchanged text would only lose the cursor position and the undo steps.
void TNumEdit::Show(const QString& s) {
    if (s != text())
        setText(s);
}

void TNumEdit::Fail(int message, bool focus) {
    ErrorFlag = true;
    ErrorText = Text(message);
    if (focus)
        FocusIfPossible();
}

void TNumEdit::FocusIfPossible() {
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

QString TNumEdit::RangeText(const QString& min, const QString& max) const {
    int relation = kStrictNone;
    if (greaterThanMin_ && smallerThanMax_)
        relation = kStrictBoth;
    else if (greaterThanMin_)
        relation = kStrictMin;
    else if (smallerThanMax_)
        relation = kStrictMax;
    return Text(kOutOfRange) + min + Text(relation) + max;
}
