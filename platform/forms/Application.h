#pragma once
// The application object of both programs and of the widget tests. An
// exception that escapes an event handler (a slot, an event) is shown in a box
// captioned "Error !" and the program goes on. Every window it shows opens
// inside the free area of its screen (forms::FitToScreen).
#include <QApplication>

namespace forms {

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace forms
