#pragma once
// The window shown while the solver starts (not when the main program starts
// it): it fades in where the window system can make windows translucent,
// stays 3.5 s, then shrinks around its centre and closes itself.
#include <QWidget>

class QTimer;

namespace quill {

class TSplash : public QWidget {
    Q_OBJECT

public:
    // `fades`: whether the window system can change a window's opacity.
    explicit TSplash(bool fades, QWidget* parent = nullptr);

    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr;
    int Opacity = 20; // percent

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    // The place while the window shrinks.
    QRect Shrinking() const { return shrinking_; }

private:
    bool fades_;
    QRect shrinking_;
};

// Whether the running window system honours window opacity.
bool WindowsCanFade();

} // namespace quill
