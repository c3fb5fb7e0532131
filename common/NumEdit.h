#pragma once
// The one-line numeric edit field of the dialogs: reads numbers with an
// engineering prefix letter (1G, 10m, 60M), either decimal mark and blanks
// around them; shows values in engineering notation; tests an optional range.
// It never shows a message: it sets ErrorFlag and ErrorText, moves the focus to
// itself, and the dialog that asked shows the text.
#include <QLineEdit>
#include <QString>
#include <optional>

// Engineering text of a value: a mantissa of 1 to 999.x and a prefix letter for
// an exponent that is a multiple of 3 ("1.5k", "100u", "250E-15"), written with
// the user's decimal separator.
QString EngFormat(double x);

// The suffix of a multiple-of-3 exponent: "T" "G" "M" "k" "" "m" "u" "n" "p",
// any other exponent as "E<exponent>" ("E15", "E-15").
QString EngSuffix(int exponent);

// The user's decimal mark.
char UserDecimalSeparator();

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(double FloatMin READ FloatMin WRITE SetFloatMin)
    Q_PROPERTY(double FloatMax READ FloatMax WRITE SetFloatMax)
    Q_PROPERTY(int IntMin READ IntMin WRITE SetIntMin)
    Q_PROPERTY(int IntMax READ IntMax WRITE SetIntMax)
    Q_PROPERTY(bool GreaterThanMin READ GreaterThanMin WRITE SetGreaterThanMin)
    Q_PROPERTY(bool SmallerThanMax READ SmallerThanMax WRITE SetSmallerThanMax)
    Q_PROPERTY(bool RangeCheck READ RangeCheck WRITE SetRangeCheck)
    Q_PROPERTY(bool FormatEngineering READ FormatEngineering WRITE SetFormatEngineering)

public:
    explicit TNumEdit(QWidget* parent = nullptr);
    ~TNumEdit() override;

    // State of the most recent read; the value getters and range tests clear it first.
    bool ErrorFlag = false;
    QString ErrorText;
    double LastFloat = 0;
    double LastInt = 0; // an int kept in a double

    // The text as a float (with RangeCheck also range-tested); 0 when unreadable.
    double GetFloatValue();
    // The text as an int (with RangeCheck also range-tested); 0 when unreadable.
    int GetIntValue();
    // True when the text converts and lies within FloatMin / FloatMax.
    bool GetWithinFloatRange();
    // True when the text converts to an int and lies within IntMin / IntMax.
    bool GetWithinIntRange();

    // Neither clears the flag first; on failure both set it and return 0.
    double ConvertToFloat(const QString& text, bool focusOnError);
    // The text as a float without range test or focus; none when unreadable
    // (ErrorFlag then says so too).
    std::optional<double> TypedNumber();
    int ConvertToInt(const QString& text);

    QString GetText() const;
    // Shows the text, in engineering notation when FormatEngineering is set and
    // the text reads as a number; anything else is shown as it is.
    void SetText(const QString& s);
    // Rewrites the current text in engineering notation when it reads as a number.
    void SetFormatEng();

    double FloatMin() const { return floatMin_; }
    void SetFloatMin(double value) { floatMin_ = value; }
    double FloatMax() const { return floatMax_; }
    void SetFloatMax(double value) { floatMax_ = value; }
    int IntMin() const { return intMin_; }
    void SetIntMin(int value) { intMin_ = value; }
    int IntMax() const { return intMax_; }
    void SetIntMax(int value) { intMax_ = value; }
    bool GreaterThanMin() const { return greaterThanMin_; }
    void SetGreaterThanMin(bool value) { greaterThanMin_ = value; }
    bool SmallerThanMax() const { return smallerThanMax_; }
    void SetSmallerThanMax(bool value) { smallerThanMax_ = value; }
    bool RangeCheck() const { return rangeCheck_; }
    void SetRangeCheck(bool value) { rangeCheck_ = value; }
    bool FormatEngineering() const { return formatEngineering_; }
    void SetFormatEngineering(bool value) { formatEngineering_ = value; }
    // Integers only as plain decimal digits with an optional sign: no decimal
    // mark, no exponent, no prefix letter.
    bool PlainIntegers() const { return plainIntegers_; }
    void SetPlainIntegers(bool value) { plainIntegers_ = value; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Show(const QString& s);
    void Fail(int message, bool focus);
    void FocusIfPossible();
    QString RangeText(const QString& min, const QString& max) const;

    double floatMin_ = -1e38;
    double floatMax_ = 1e38;
    int intMin_ = -1000;
    int intMax_ = 1000;
    bool plainIntegers_ = false;
    bool greaterThanMin_ = true;
    bool smallerThanMax_ = true;
    bool rangeCheck_ = false;
    bool formatEngineering_ = true;
};
