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

// The single-instance lock of a data folder, beside its working folder "Bin":
// held from the start to the orderly end, so a second copy with the same
// data folder stops whatever session or machine it runs in. The file holds
// its holder from the moment it is there (no kill leaves it empty or half
// written). A lock left by a copy that has ended on this machine does not
// block, nor does one that names no holder and that no process here holds;
// one of another machine counts as held.
enum class InstanceLock { Acquired, HeldByAnotherCopy, NotCreated };
// `reason` names the lock file and its holder when it is held, and says why
// the lock could not be taken when it is not (a full or unwritable folder, a
// lock left behind that cannot be removed). Acquired, it names a lock file
// left behind that was taken, and is empty otherwise.
InstanceLock AcquireInstanceLock(std::string& reason);
InstanceLock AcquireInstanceLock(const std::string& path, std::string& reason);
// Ends holding the lock and removes its file: another machine could not tell
// a lock left behind from a running copy.
void ReleaseInstanceLock();
std::string InstanceLockPath();

// Copies the shipped data library into the user's root, never overwriting,
// each file whole or not at all, and makes sure the 23 data-library folders
// exist.
// Returns the files it could not copy, each with the reason.
std::vector<std::string> SeedDataLibrary(const std::filesystem::path& shipped,
                                         const std::filesystem::path& root);
// The message for the files SeedDataLibrary could not copy.
std::string SeedFailureText(const std::vector<std::string>& missed);
