#pragma once
// A push button whose caption wraps at word boundaries to the button's width,
// for long captions in little room. With MultiLine cleared it is a plain
// one-line push button.
#include <QPushButton>

class QStyleOptionButton;

class TMultiLineButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE SetMultiLine)

public:
    explicit TMultiLineButton(QWidget* parent = nullptr);
    explicit TMultiLineButton(const QString& text, QWidget* parent = nullptr);
    ~TMultiLineButton() override;

    bool MultiLine() const { return multiLine_; }
    // Also the layout's view of the button: wrapping lets it shrink to its widest
    // word and grow in height (size policy Preferred both ways, height for width);
    // one line keeps a push button's policy.
    void SetMultiLine(bool value);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Wraps() const;
    int TextFlags() const;
    QRect ContentsRect(const QStyleOptionButton& option) const;

    bool multiLine_ = true;
};
