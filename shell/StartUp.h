#pragma once
// Start-up of the main program: the splash window with its gauge while every
// form of the program is made once, in the order of the form table, a minimum
// splash time, then the message loop.
#include "platform/forms/StartUpForms.h"

#include <QDateTime>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QProgressBar;

class TSplash : public QWidget {
    Q_OBJECT

public:
    // `now` is the clock the start time and the elapsed time are read from.
    explicit TSplash(std::function<QDateTime()> now, QWidget* parent = nullptr);
    QProgressBar* Gauge = nullptr;
    // Whole milliseconds since the splash was shown; a clock gone back gives 0.
    int ElapsedMs() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QDateTime()> now_;
    QDateTime start_;
};

extern TSplash* Splash;

// The shell's forms, the main window first.
void AddShellForms();
// Lists the shell's forms in the form kit's list (the main window as it is).
void ListShellForms();

// What start-up waits with and runs; tests give their own.
struct StartUpEnvironment {
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    std::function<void(int ms)> Sleep;
    std::function<int()> RunLoop;
};

inline constexpr int kMinimumSplashMs = 3000;

// Steps 3 to 13 of start-up, inside an existing application object: splash,
// title, icon, the forms of the table, the minimum wait, the loop. Returns 0;
// an exception while starting is shown and ends the start.
int RunStartUp(StartUpEnvironment environment);

// The per-user single-instance lock: held for the life of the process.
// A lock left by a process that has died does not block.
enum class InstanceLock { Acquired, HeldByAnotherCopy, NotCreated };
// `reason` says why a lock could not be created (a full or unwritable folder).
InstanceLock AcquireInstanceLock(std::string& reason);
InstanceLock AcquireInstanceLock(const std::string& path, std::string& reason);
std::string InstanceLockPath();

// Copies the shipped data library into the user's root, never overwriting,
// each file whole or not at all, and makes sure the 23 data-library folders
// exist.
void SeedDataLibrary(const std::filesystem::path& shipped, const std::filesystem::path& root);
